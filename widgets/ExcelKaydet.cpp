#include "widgets/ExcelKaydet.h"

#include "identity/MesajGoster.h"
#include "widgets/XlsxExport.h"

#include <QFileDialog>
#include <QFileInfo>

void ExcelKaydet(QWidget *sahip, const DataGrid &grid, const std::function<QString()> &yolSorucu)
{
    QString yol = yolSorucu ? yolSorucu()
                            : QFileDialog::getSaveFileName(sahip, QStringLiteral("Excel Kaydet"), QString(),
                                                           QStringLiteral("Excel (*.xls*)"));
    if (yol.isEmpty())
        return;
    if (QFileInfo(yol).suffix().isEmpty())
        yol += QStringLiteral(".xlsx");
    XlsxExport disari(grid);
    if (!disari.save(yol))
        MesajGoster(disari.errorText(), mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
}
