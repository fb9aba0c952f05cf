/*
 * Shows the account statement in the grid that HesapListesiSayfasi provides. yukle starts
 * CariEkstreVer for the account; on success yuklendi fills in the running balance and formats the
 * numbers, and gosterildi fits the columns. The footer sums BORC and ALACAK, and every change of
 * the filter model rewrites the BAKIYE and D footer cells from those sums. H1Click reads the
 * focused row's kind name and IDNO and passes the number to the invoice or collection callback.
 */
#include "CariEkstreSayfasi.h"

#include "EkstreHesabi.h"
#include "identity/TSonucBilgisi.h"
#include "orders/UzakCagri.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"
#include "widgets/GridFilterProxy.h"

#include <QMenu>

namespace {
QList<GridColumn> ekstreKolonlari()
{
    const QList<QPair<const char *, const char *>> tanimlar = {
        {"CARINO", ""},    {"TARIH", "Tarih"}, {"TURADI", "Tür Adı"}, {"EVRAK", "Evrak No"},
        {"BORC", "Borç"},  {"ALACAK", "Alacak"}, {"KUR", "Kur"},     {"BAKIYE", "Bakiye"},
        {"D", ""},         {"IDNO", ""},       {"ACIKLAMA", "Açıklama"},
    };
    QList<GridColumn> kolonlar;
    for (const auto &[alan, baslik] : tanimlar) {
        GridColumn c;
        c.field = QLatin1String(alan);
        c.caption = QString::fromUtf8(baslik);
        // CARINO and IDNO are hidden and kept out of the column chooser. IDNO still stays in the
        // table for H1Click. D is visible but has an empty caption.
        const bool gizli = c.field == QLatin1String("CARINO") || c.field == QLatin1String("IDNO");
        c.visible = !gizli;
        c.inChooser = !gizli;
        kolonlar.append(c);
    }
    return kolonlar;
}
} // namespace

CariEkstreSayfasi::CariEkstreSayfasi(const DSConnection &bagc, const TSonucBilgisi &sbilgi, QWidget *parent)
    : HesapListesiSayfasi(QStringLiteral("Cari Ekstre"), bagc, ArkaPlanYukleyici::HataPolitikasi::BaglantiMesajiVeBosalt,
                          parent)
    , m_sbilgi(sbilgi)
{
    DataGrid *g = grid();
    g->setColumns(ekstreKolonlari());
    g->setRowHeight(40);
    g->setHeaderHeight(40);
    // The running balance follows the server's order; another order would make it nonsense.
    g->setSortingEnabled(false);
    g->setFooterItems({{QStringLiteral("BORC"), DataGrid::FooterItem::Sum},
                       {QStringLiteral("ALACAK"), DataGrid::FooterItem::Sum}});
    // Every recalculation of the sums (a load, a filter) is followed by the balance under them.
    QAbstractItemModel *model = g->filterModel();
    connect(model, &QAbstractItemModel::modelReset, this, &CariEkstreSayfasi::dipBakiyesiniYaz);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CariEkstreSayfasi::dipBakiyesiniYaz);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CariEkstreSayfasi::dipBakiyesiniYaz);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CariEkstreSayfasi::dipBakiyesiniYaz);
    connect(model, &QAbstractItemModel::dataChanged, this, &CariEkstreSayfasi::dipBakiyesiniYaz);
    // Called once here, so the footer shows a balance before the first load: unreadable sums count
    // as 0, giving "0" and " ".
    dipBakiyesiniYaz();

    m_popekstre = new QMenu(this);
    m_popekstre->setAccessibleName(QStringLiteral("Cari ekstre menüsü"));
    connect(m_popekstre->addAction(QStringLiteral("Hareket İncele")), &QAction::triggered, this, &CariEkstreSayfasi::H1Click);
    g->setContextMenu(m_popekstre);
    // The double-clicked row number is not used; H1Click works from the focused row.
    connect(g, &DataGrid::rowDoubleClicked, this, [this](int) { H1Click(); });
}

void CariEkstreSayfasi::yukle()
{
    const int carino = m_sbilgi.CARINO;
    yuklemeyiBaslat([carino](TServerMethods1Client &p) { return p.CariEkstreVer(carino); });
}

void CariEkstreSayfasi::yuklendi(bool basarili)
{
    // A failed load leaves the table as the loader left it, without a balance pass.
    if (!basarili)
        return;
    BakiyeHesapla(tablo());
    FloatFormatla(tablo());
}

void CariEkstreSayfasi::gosterildi()
{
    grid()->fitColumnsToContent();
}

void CariEkstreSayfasi::dipBakiyesiniYaz()
{
    // The sums are read as the footer displays them, in the table model's locale. For example,
    // with Turkish formatting, "1.250,50" and "1.000" give 250.5, written "250,5" with side letter
    // "B".
    const QLocale yerel = grid()->tableModel()->locale();
    const double d = dipBakiyesi(grid()->footerText(QStringLiteral("BORC")), grid()->footerText(QStringLiteral("ALACAK")), yerel);
    const QString metin = dipBakiyesiMetni(d, yerel);
    grid()->setFooterText(QStringLiteral("BAKIYE"), metin);
    grid()->setFooterText(QStringLiteral("D"), dipYanHarfi(metin, yerel));
}

void CariEkstreSayfasi::H1Click()
{
    // With no focused row, nothing opens.
    const int satir = odakliSatir();
    if (satir < 0)
        return;
    HatalariRaporla([&] {
        const int idno = tablo().value(satir, QStringLiteral("IDNO")).toInt();
        // Tediye and Tahsilat rows open the collection window, and kinds containing "Fatura" open
        // the invoice window. Other kinds, or an unset callback, do nothing.
        switch (HareketTuru(tablo().value(satir, QStringLiteral("TURADI")).toString())) {
        case FaturaPenceresi:
            if (faturaAc)
                faturaAc(idno);
            break;
        case TahsilatPenceresi:
            if (tahsilatAc)
                tahsilatAc(idno);
            break;
        default:
            break;
        }
    });
}
