/*
 * Saves a grid as an .xlsx workbook. The path comes from the caller's asker when one is given,
 * otherwise from a save dialog, and XlsxAdi turns it into the name actually written. A question is
 * asked only when that name differs from the chosen one and already exists, because the dialog
 * never saw it. XlsxExport then writes the file, and a failed save is reported with its error
 * text.
 */
#include "widgets/ExcelKaydet.h"

#include "identity/MesajGoster.h"
#include "widgets/XlsxExport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

void ExcelKaydet(QWidget *sahip, const DataGrid &grid, const std::function<QString()> &yolSorucu)
{
    QString yol = yolSorucu ? yolSorucu()
                            : QFileDialog::getSaveFileName(sahip, QStringLiteral("Excel Kaydet"), QString(),
                                                           QStringLiteral("Excel (*.xls*)"));
    if (yol.isEmpty())
        return;
    const QString kayitYolu = XlsxAdi(yol);
    // The dialog asked about the name typed; a name this turned into is asked about here.
    if (kayitYolu != yol && QFileInfo::exists(kayitYolu)
        && MesajGoster(QStringLiteral("%1 zaten var.\nDeğiştirmek istiyor musunuz?").arg(QDir::toNativeSeparators(kayitYolu)),
                       mesaj::Soru, mesaj::SetEvetHayir, mesaj::DugmeHayir)
               != mesaj::SonucEvet)
        return;
    XlsxExport disari(grid);
    if (!disari.save(kayitYolu))
        MesajGoster(QStringLiteral("Excel dosyası kaydedilemedi: %1\n%2").arg(QDir::toNativeSeparators(kayitYolu), disari.errorText()),
                    mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
}

QString XlsxAdi(const QString &yol)
{
    const QString uzanti = QFileInfo(yol).suffix();
    // Compared without case, so "Liste.XLSX" is kept exactly as typed.
    if (uzanti.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return yol;
    // chopped removes only the suffix letters and keeps the dot, so "a.xls" loses "xls" and gains
    // "xlsx".
    if (uzanti.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return yol.chopped(uzanti.size()) + QStringLiteral("xlsx");
    return yol + QStringLiteral(".xlsx");
}
