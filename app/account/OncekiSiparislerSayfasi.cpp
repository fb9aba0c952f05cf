/*
 * Sets up the previous-orders tab on the shared list page: fixed columns, a popup menu, a Ctrl+R
 * shortcut and a double-click, plus a background load of this customer's orders by CARINO. The
 * menu items act only through the std::function hooks the main window sets. An unset hook, or no
 * focused row where one is needed, makes the item do nothing. After every load the SATICINOTU
 * column follows the customer type, and column widths are fitted again.
 */
#include "OncekiSiparislerSayfasi.h"

#include "GridKolonAyari.h"
#include "identity/TSonucBilgisi.h"
#include "orders/SiparisAltPaneli.h"
#include "orders/UzakCagri.h"
#include "remote/TServerMethods1Client.h"
#include "widgets/DataGrid.h"
#include "widgets/MultiLineCellDelegate.h"

#include <QAction>
#include <QMenu>

namespace {
// The note fields; the same list picks their multi-line delegate and fixes their width after each
// showing.
const char *const notKolonlari[] = {"VERENINNOTU", "ALANNOTU", "SATICINOTU"};

QList<GridColumn> oncekiKolonlari()
{
    struct Tanim
    {
        const char *alan;
        const char *baslik;
        bool gorunur;
        bool secicide;
    };
    // alan is the field, baslik the UTF-8 caption, gorunur whether it starts visible and secicide
    // whether the column chooser offers it; key fields such as CARINO and VERENIDNO have an empty
    // caption and both flags false.
    static const Tanim tanimlar[] = {
        {"CARINO", "", false, false},         {"IDNO", "Sipariş No", true, true},
        {"TARIH", "Tarih", true, true},       {"KUR", "Kur", false, false},
        {"KURTL", "Kur TL", false, false},    {"VERENIDNO", "", false, false},
        {"KARGO", "Kargo Türü", true, true},  {"TESLIM", "Teslim", true, true},
        {"VEREN", "Veren", true, true},       {"CARIKOD", "Cari Kod", false, true},
        {"CARIADI", "Cari Adı", false, true}, {"VERGI", "Vergi Tutarı", true, true},
        {"NETTUTAR", "Net Tutar", true, true}, {"TUTAR", "Tutar", true, true},
        {"DURUM", "Durum", true, true},       {"KARGOADI", "Kargo Adı", true, true},
        {"VERENINNOTU", "Verenin Notu", true, true}, {"ALANNOTU", "Alanın Notu", true, true},
        {"SATICINOTU", "Satıcı Notu", false, false},
    };
    QList<GridColumn> kolonlar;
    for (const Tanim &t : tanimlar) {
        GridColumn c;
        c.field = QLatin1String(t.alan);
        c.caption = QString::fromUtf8(t.baslik);
        c.visible = t.gorunur;
        c.inChooser = t.secicide;
        // A field equal to any entry of notKolonlari becomes a custom column with a multi-line
        // delegate; every other field keeps the default kind.
        for (const char *notAlani : notKolonlari) {
            if (c.field == QLatin1String(notAlani)) {
                c.kind = ColumnKind::Custom;
                c.delegate = new MultiLineCellDelegate(Qt::AlignLeft | Qt::AlignVCenter, 4);
            }
        }
        kolonlar.append(c);
    }
    return kolonlar;
}
} // namespace

OncekiSiparislerSayfasi::OncekiSiparislerSayfasi(const DSConnection &bagc, const TSonucBilgisi &sbilgi, QWidget *parent)
    : HesapListesiSayfasi(QStringLiteral("Önceki Siparişler"), bagc,
                          ArkaPlanYukleyici::HataPolitikasi::BaglantiMesajiVeBosalt, parent)
    , m_sbilgi(sbilgi)
{
    grid()->setColumns(oncekiKolonlari());
    grid()->setRowHeight(40);
    grid()->setHeaderHeight(40);

    m_poponceki = new QMenu(this);
    m_poponceki->setAccessibleName(QStringLiteral("Önceki siparişler menüsü"));
    connect(m_poponceki->addAction(QStringLiteral("Siparişi İncele")), &QAction::triggered, this,
            &OncekiSiparislerSayfasi::S1Click);
    // Beside the other action on the focused order.
    auto *tekrar = m_poponceki->addAction(QStringLiteral("Tekrar Sipariş"));
    tekrar->setObjectName(QStringLiteral("tekrarsiparis"));
    tekrar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // With the action added to the grid, this context limits Ctrl+R to the moments when the grid
    // or one of its children has the focus.
    tekrar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid()->addAction(tekrar); // the shortcut works wherever the list has the focus
    connect(tekrar, &QAction::triggered, this, &OncekiSiparislerSayfasi::tekrarSiparisClick);
    m_poponceki->addSeparator();
    connect(m_poponceki->addAction(QStringLiteral("Sipariş Bakiyeleriniz")), &QAction::triggered, this,
            &OncekiSiparislerSayfasi::SipariBakiyeleriniz1Click);
    m_poponceki->addSeparator();
    connect(m_poponceki->addAction(QStringLiteral("Tüm Siparişler")), &QAction::triggered, this,
            &OncekiSiparislerSayfasi::T1Click);
    grid()->setContextMenu(m_poponceki);
    // The double-clicked row index is ignored: S1Click reads the focused row instead.
    connect(grid(), &DataGrid::rowDoubleClicked, this, [this](int) { S1Click(); });
}

void OncekiSiparislerSayfasi::yukle()
{
    // CARINO is copied now, so the loader's lambda carries a plain int and never touches m_sbilgi
    // off the UI thread.
    const int carino = m_sbilgi.CARINO;
    yuklemeyiBaslat([carino](TServerMethods1Client &p) { return p.OncekiSiparisler2(carino); });
}

void OncekiSiparislerSayfasi::gosterildi()
{
    // Runs after every attach, so the SATICINOTU column is shown, and offered in the chooser,
    // according to the customer type at that moment.
    const bool saticiNotu = saticiNotunuGorur(m_sbilgi.MusteriTipi);
    kolonAyarla(*grid(), QStringLiteral("SATICINOTU"), saticiNotu, saticiNotu);
    // Fitting sizes every column to its content; the note columns are then set to 200 pixels, so
    // long notes wrap inside their multi-line cells instead of widening the grid.
    grid()->fitColumnsToContent();
    for (const char *alan : notKolonlari)
        grid()->setColumnWidth(QLatin1String(alan), 200);
}

void OncekiSiparislerSayfasi::S1Click()
{
    const int satir = odakliSatir();
    // odakliSatir gives -1 for no focus, a detached grid or a row past the end of the table.
    if (satir < 0 || !siparisAc)
        return;
    // The window is opened by the focused row's IDNO column, read as an int.
    HatalariRaporla([&] { siparisAc(tablo().value(satir, QStringLiteral("IDNO")).toInt()); });
}

void OncekiSiparislerSayfasi::SipariBakiyeleriniz1Click()
{
    if (bakiyeleriAc)
        bakiyeleriAc();
}

void OncekiSiparislerSayfasi::tekrarSiparisClick()
{
    const int satir = odakliSatir();
    // Same guards as S1Click: nothing happens without a focused row or without the hook set.
    if (satir < 0 || !siparisTekrarla)
        return;
    HatalariRaporla([&] { siparisTekrarla(tablo().value(satir, QStringLiteral("IDNO")).toInt()); });
}

void OncekiSiparislerSayfasi::T1Click()
{
    // 0 is passed whatever row has the focus.
    if (tumSiparisleriAc)
        tumSiparisleriAc(0);
}
