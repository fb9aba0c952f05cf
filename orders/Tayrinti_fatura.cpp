/*
 * Builds the invoice detail window. The constructor sets up a grid footer and a bottom panel of
 * captioned values. The opener fills `fatura` and `alt`, then calls EnIyile. EnIyile attaches the
 * grid to `fatura` and sizes its columns. FaturaOzeti then copies the totals from the first row of
 * `alt` and the document data from the first grid row into the panel, sizes the window to the
 * screen, formats the amounts and redraws the grid.
 */
#include "orders/Tayrinti_fatura.h"

#include "identity/AmountFormat.h"
#include "orders/DegerEtiketi.h"
#include "orders/EvrakKolonlari.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

namespace {
// One caption and its value in a group; the caption names the value for assistive technology.
DegerEtiketi *satirEkle(QFormLayout *form, const QString &baslik, const char *ad, Qt::Alignment hiza)
{
    auto *deger = new DegerEtiketi(baslik);
    deger->setObjectName(QLatin1String(ad));
    deger->setAlignment(hiza | Qt::AlignVCenter);
    deger->setMinimumWidth(120);
    auto *yazi = new QLabel(baslik);
    yazi->setBuddy(deger);
    form->addRow(yazi, deger);
    return deger;
}
} // namespace

Tayrinti_fatura::Tayrinti_fatura(QWidget *owner)
    : EvrakPenceresi(QStringLiteral("Evrak Ayrıntısı"), faturaKolonlari(), owner)
{
    cxGrid()->setFitToWidth(true);
    // The footer shows the number of lines under OEMNO and the summed quantity under
    // STOKHAR_MIKTAR.
    cxGrid()->setFooterItems({{QStringLiteral("OEMNO"), DataGrid::FooterItem::Count},
                              {QStringLiteral("STOKHAR_MIKTAR"), DataGrid::FooterItem::Sum}});
    yerlesimiKur(nullptr, altPanelKur());
}

QWidget *Tayrinti_fatura::altPanelKur()
{
    auto *panel = new QWidget(this);
    auto *yatay = new QHBoxLayout(panel);
    yatay->setContentsMargins(0, 0, 0, 0);

    auto *bilgiler = new QGroupBox(QStringLiteral("Evrak Bilgileri"), panel);
    auto *bilgiFormu = new QFormLayout(bilgiler);
    m_tarih = satirEkle(bilgiFormu, QStringLiteral("Tarih:"), "_tarih", Qt::AlignLeft);
    m_evrakcinsi = satirEkle(bilgiFormu, QStringLiteral("Evrak Cinsi:"), "_evrakcinsi", Qt::AlignLeft);
    m_saticiadi = satirEkle(bilgiFormu, QStringLiteral("Temsilci:"), "_saticiadi", Qt::AlignLeft);
    m_evrakno = satirEkle(bilgiFormu, QStringLiteral("Evrak No:"), "_evrakno", Qt::AlignLeft);
    m_vadegun = satirEkle(bilgiFormu, QStringLiteral("Vade (Gün):"), "_vadegun", Qt::AlignLeft);

    auto *tutar = new QGroupBox(QStringLiteral("Tutar"), panel);
    auto *tutarFormu = new QFormLayout(tutar);
    m_aratoplaml = satirEkle(tutarFormu, QStringLiteral("Toplam:"), "aratoplaml", Qt::AlignRight);
    m_indiriml = satirEkle(tutarFormu, QStringLiteral("İndirim Toplam:"), "indiriml", Qt::AlignRight);
    m_nettutarl = satirEkle(tutarFormu, QStringLiteral("Ara Toplam:"), "nettutarl", Qt::AlignRight);
    m_vergil = satirEkle(tutarFormu, QStringLiteral("Vergi:"), "vergil", Qt::AlignRight);
    m_geneltoplaml = satirEkle(tutarFormu, QStringLiteral("Genel Toplam:"), "geneltoplaml", Qt::AlignRight);

    // The information group and the stretch share the spare width equally, while the totals group
    // keeps its natural width at the right edge.
    yatay->addWidget(bilgiler, 1);
    yatay->addStretch(1);
    yatay->addWidget(tutar);
    return panel;
}

void Tayrinti_fatura::EnIyile()
{
    // The grid must be attached before FaturaOzeti, because the document fields are read from the
    // grid's model and stay empty while it is detached.
    cxGrid()->attach(&fatura);
    cxGrid()->fitColumnsToContent();
    FaturaOzeti();
}

void Tayrinti_fatura::FaturaOzeti()
{
    // Raises "Field ... not found" on a table that was never loaded, as the opener expects.
    const auto toplam = [this](const char *alan) {
        const QVariant deger = alt.value(0, QLatin1String(alan));
        return formatAmount(deger.toDouble(), locale());
    };
    m_aratoplaml->setDeger(toplam("TOPLAM"));
    m_indiriml->setDeger(toplam("TOPLAMINDIRIM"));
    m_nettutarl->setDeger(toplam("MATRAH"));
    m_geneltoplaml->setDeger(toplam("KDVDAHIL"));
    m_vergil->setDeger(toplam("KDVTUTAR"));

    // The document data as the grid shows it, from the first line.
    const MemTableModel *model = cxGrid()->tableModel();
    // An invoice with no lines gets -1, so every document field shows empty text instead of
    // reading a row that does not exist.
    const int satir = fatura.rowCount() > 0 ? 0 : -1;
    const auto metin = [&](const char *alan) {
        const int kolon = cxGrid()->columnIndex(QLatin1String(alan));
        // A column the grid lacks has index -1 and also gives an empty string.
        return satir >= 0 && kolon >= 0 && cxGrid()->isAttached() ? model->displayText(satir, kolon) : QString();
    };
    m_tarih->setDeger(metin("STOKHAR_HAREKETTARIHI"));
    m_evrakcinsi->setDeger(metin("STOKHAR_HAREKETTIPI2"));
    m_saticiadi->setDeger(metin("SATICIADI"));
    m_evrakno->setDeger(metin("EVRAKNO"));
    m_vadegun->setDeger(metin("STOKHAR_VADE"));

    ekranaYerlestir();
    // The amounts in `fatura` are formatted only after the document fields were read from the
    // first row.
    FloatFormatla(fatura);
    cxGrid()->refresh();
}

void Tayrinti_fatura::ekranaYerlestir()
{
    // The window may not be on a screen yet, so the primary screen is used instead. With no screen
    // at all, the size is left unchanged.
    const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QRect alan = ekran->geometry();
    // For example, on a 1920×1080 screen the window becomes 1840×930 and its left edge moves to
    // x=40, leaving 40 pixels on each side. The vertical position is kept.
    resize(alan.width() - 80, alan.height() - 150);
    move(alan.left() + 40, y());
}
