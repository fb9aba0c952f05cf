/*
 * Lists a customer account's open balance lines and keeps the totals and the focused line's order
 * data up to date. The grid reads `m_bakiyesepet` in place. Each load goes through `m_yukleme`,
 * and its answer replaces the table in `tabloyuKoy`, which puts the focus back on the same line
 * and refreshes the totals. A focus change fetches that line's order data through `m_ozet`. The
 * three menu actions ask the user to confirm (price change excepted), make a blocking server call,
 * then start a reload.
 */
#include "orders/Tbakiyesiparisler.h"

#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "orders/BakiyeSatiri.h"
#include "orders/ElVerilenCagri.h"
#include "orders/SiparisAltPaneli.h"
#include "orders/SiparisToplami.h"
#include "orders/Tbakiyedegistir.h"
#include "orders/Tfiyatdegistir.h"
#include "orders/UzakCagri.h"
#include "remote/DSConnection.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"
#include "widgets/StatusLegend.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Screen width above which the columns share the width by weight: wider than 1152 pixels.
constexpr int genisEkranEsigi = 1153;
constexpr int genislikPayi = 30;

} // namespace

Tbakiyesiparisler::Tbakiyesiparisler(QWidget *owner)
    : SiparisSatirPenceresi(SatirPenceresi::BakiyeSiparisler, QStringLiteral("Bakiye Siparişler"), owner)
{
    setObjectName(QStringLiteral("bakiyesiparisler"));
    m_lejant = new StatusLegend(this);
    m_alt = new SiparisAltPaneli(this);
    yerlesimiKur(m_lejant, m_alt);
    menuKur();

    // The grid reads the attached table directly, so every replacement of `m_bakiyesepet` must be
    // bracketed by detach and attach, as `tabloyuKoy` does.
    DataGrid *grid = cxGrid();
    grid->setWeightRule(genisEkranEsigi, genislikPayi);
    grid->setReferenceWidth([this] { return ekranGenisligi(); });
    grid->setLayoutOnResize(true);
    grid->attach(&m_bakiyesepet);
    // Every focus change starts an order data fetch for the newly focused row.
    connect(grid, &DataGrid::currentRowChanged, this, &Tbakiyesiparisler::SiparisOzetiGoster);
}

// Members are destroyed after this body and child widgets later in the base destructor, so
// detaching here keeps the grid from pointing at a destroyed `m_bakiyesepet`.
Tbakiyesiparisler::~Tbakiyesiparisler()
{
    // Running loads hold their own connection clone; their answers are dropped with us.
    cxGrid()->detach();
}

void Tbakiyesiparisler::menuKur()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action's handler runs inside `HatalariRaporla`. Adding the action to both the menu and
    // the grid, with a widget-with-children context, limits its shortcut to those widgets.
    const auto oge = [this](const QString &yazi, const char *ad, const QKeySequence &kisayol, void (Tbakiyesiparisler::*is)()) {
        auto *eylem = new QAction(yazi, this);
        eylem->setObjectName(QLatin1String(ad));
        eylem->setShortcut(kisayol);
        eylem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(eylem, &QAction::triggered, this, [this, is] { HatalariRaporla([this, is] { (this->*is)(); }); });
        m_menu->addAction(eylem);
        cxGrid()->addAction(eylem); // the keys work in the grid without the menu
        return eylem;
    };
    m_B1 = oge(QStringLiteral("Bakiyeyi Sil"), "B1", QKeySequence::Delete, &Tbakiyesiparisler::B1Click);
    m_B2 = oge(QStringLiteral("Bakiye Değiştir"), "B2", QKeySequence(Qt::Key_F2), &Tbakiyesiparisler::B2Click);
    m_F1 = oge(QStringLiteral("Fiyat Değiştir"), "F1", QKeySequence(Qt::CTRL | Qt::Key_F2), &Tbakiyesiparisler::F1Click);
    // Stays hidden until `KolonKurallari` is called for user type 2.
    m_F1->setVisible(false);
    cxGrid()->setContextMenu(m_menu);
}

// Example: type 1 opened `Modal` shows `ELDEKI` and `DURUM` and hides both order columns and
// `ILKFIYAT`. Type 2 opened in the tab shows all of them plus `ILKFIYAT` and the price item.
void Tbakiyesiparisler::KolonKurallari(int musteriTipi, Acilis acilis)
{
    DataGrid &grid = *cxGrid();
    const bool tip2 = musteriTipi == 2;
    kolonGorunsun(grid, QStringLiteral("ILKFIYAT"), tip2);
    m_F1->setVisible(tip2);
    if (acilis == Acilis::CariSecimi) {
        // A representative looking at another customer sees the stock and order quantities.
        for (const char *alan : {"ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"})
            kolonGorunsun(grid, QLatin1String(alan), true);
        // Returning here leaves `DURUM` as it was.
        return;
    }
    const bool temsilci = musteriTipi == 1 || musteriTipi == 2;
    kolonGorunsun(grid, QStringLiteral("ELDEKI"), temsilci);
    for (const char *alan : {"ALINANSIPARIS", "VERILENSIPARIS"})
        kolonGorunsun(grid, QLatin1String(alan), temsilci && acilis == Acilis::Sekme);
    kolonGorunsun(grid, QStringLiteral("DURUM"), musteriTipi != 3);
}

void Tbakiyesiparisler::Goster()
{
    ekranaYerlestir();
}

void Tbakiyesiparisler::sekmeyeYerlestir(QWidget *sekme)
{
    // Set before anything else so that `reject` ignores Escape from now on.
    m_gomulu = true;
    // Reparenting with `Qt::Widget` turns the dialog into a plain child of the tab.
    setParent(sekme, Qt::Widget);
    setSizeGripEnabled(false);
    Button1()->hide();
    QLayout *duzen = sekme->layout();
    // A tab without a layout gets a margin-free vertical one, so the form fills it.
    if (!duzen) {
        duzen = new QVBoxLayout(sekme);
        duzen->setContentsMargins(0, 0, 0, 0);
    }
    duzen->addWidget(this);
    show();
}

void Tbakiyesiparisler::reject()
{
    // Escape in the embedded form must not hide it inside its tab.
    if (!m_gomulu)
        SiparisSatirPenceresi::reject();
}

void Tbakiyesiparisler::KolonGenislikleri()
{
    cxGrid()->layoutColumns();
}

// --- loading -------------------------------------------------------------------------------

void Tbakiyesiparisler::BakiyeAlalim()
{
    // Without a connection or a login record nothing is asked, and the list keeps what it shows.
    if (!bagim || !bilgi)
        return;
    // The account number is copied now, so the background call never reads `bilgi` later.
    const int carino = bilgi->CARINO;
    // The queued job must call `bitti` on every outcome, or later loads in `m_yukleme` would wait;
    // both branches below call it.
    m_yukleme.iste([this, carino](std::function<void()> bitti) {
        ElVerilenCagri::arkaPlanda<MemTable>(
            this, *bagim,
            [carino](TServerMethods1Client &vekil) {
                MemTable tablo;
                CopyResultSet(vekil.BakiyelerVer(carino), tablo);
                FloatFormatla(tablo);
                return tablo;
            },
            [this, bitti](std::optional<MemTable> tablo) {
                // On an error the list keeps what it showed.
                if (tablo)
                    tabloyuKoy(std::move(*tablo));
                bitti();
            });
    });
}

// Example: the focused line has `STOKHAR_NO` 42 at row 3 and the new table has 42 at row 1, so row
// 1 becomes current. If 42 is gone, or the column is missing, row 0 does. An empty table gets no
// current row.
void Tbakiyesiparisler::tabloyuKoy(MemTable tablo)
{
    // The focused line stays focused when it is still open; otherwise the first line is.
    const int odak = odaktakiSatir();
    // Read before the swap, because afterwards row numbers refer to the new table.
    const int eskiSatirNo = odak < 0 ? -1 : BakiyeSatiri::oku(m_bakiyesepet, odak).stokharNo;
    DataGrid *grid = cxGrid();
    // Detached before the move so the grid never sees the table while it is replaced.
    grid->detach();
    m_bakiyesepet = std::move(tablo);
    grid->attach(&m_bakiyesepet);
    KolonGenislikleri();
    int hedef = 0;
    const int anahtar = m_bakiyesepet.columnIndex(QStringLiteral("STOKHAR_NO"));
    for (int satir = 0; anahtar >= 0 && eskiSatirNo >= 0 && satir < m_bakiyesepet.rowCount(); ++satir) {
        if (m_bakiyesepet.integer(satir, anahtar) == eskiSatirNo) {
            hedef = satir;
            break;
        }
    }
    if (m_bakiyesepet.rowCount() > 0)
        grid->setCurrentSourceRow(hedef);
    // The totals come from the whole new table; the order data shown is `m_asagi` as last fetched.
    BakiyeOzeti();
    Q_EMIT bakiyelerYuklendi();
}

void Tbakiyesiparisler::BakiyeOzeti()
{
    m_alt->toplamlariGoster(SiparisToplamHesapla(m_bakiyesepet));
    m_alt->siparisBilgileriniGoster(m_asagi);
}

void Tbakiyesiparisler::SiparisOzetiGoster(int satir)
{
    // Rows outside the table, such as -1 from an emptied grid, fetch nothing.
    if (satir < 0 || satir >= m_bakiyesepet.rowCount() || !bagim)
        return;
    const int idno = BakiyeSatiri::oku(m_bakiyesepet, satir).idno;
    m_ozet.iste([this, idno](std::function<void()> bitti) {
        ElVerilenCagri::arkaPlanda<TSiparisDipAyrinti>(
            this, *bagim,
            [idno](TServerMethods1Client &vekil) {
                TSiparisDipAyrinti dip;
                // A null answer leaves a default-constructed record, which then shows as empty
                // order data.
                if (const TSiparisDipAyrinti *gelen = vekil.SiparisAytintisiDip(0, idno))
                    dip.Kopyala(*gelen);
                return dip;
            },
            [this, bitti](std::optional<TSiparisDipAyrinti> dip) {
                if (dip)
                    ozetiGoster(std::move(*dip));
                bitti();
            });
    });
}

void Tbakiyesiparisler::ozetiGoster(TSiparisDipAyrinti dip)
{
    // The seller's note is dropped unless the user type may see it, and also when no login record
    // is set.
    if (!bilgi || !saticiNotunuGorur(bilgi->MusteriTipi))
        dip.SaticiNotu.clear();
    m_asagi = std::move(dip);
    m_alt->siparisBilgileriniGoster(m_asagi);
}

// --- changes -------------------------------------------------------------------------------

int Tbakiyesiparisler::odaktakiSatir() const
{
    // Gives -1 both when the grid has no current row and when its row lies beyond the table.
    const int satir = cxGrid()->currentSourceRow();
    return satir >= 0 && satir < m_bakiyesepet.rowCount() ? satir : -1;
}

std::unique_ptr<TSonucBilgisi> Tbakiyesiparisler::bilgiKopyasi() const
{
    // Each server change takes ownership of a fresh copy of the login record through the moved
    // `unique_ptr`.
    return ::bilgiKopyasi(*bilgi);
}

void Tbakiyesiparisler::B1Click()
{
    const int odak = odaktakiSatir();
    if (odak < 0 || !bagim || !bilgi)
        return;
    const BakiyeSatiri s = BakiyeSatiri::oku(m_bakiyesepet, odak);
    // The default button is "Hayır", so Enter alone does not delete.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), mesaj::Soru, mesaj::SetEvetHayir,
                    mesaj::DugmeHayir) != mesaj::SonucEvet)
        return;
    auto k = bilgiKopyasi();
    // The call finishes before the reload is asked; the lambda's by-reference captures rely on
    // that wait.
    ElVerilenCagri::bekleyerek(*bagim, [&](TServerMethods1Client &vekil) {
        vekil.BakiyeDuzenle(std::move(k), s.stokno, s.sirano, s.stokharNo, s.miktar, s.kalan, s.barkod);
    });
    BakiyeAlalim();
}

void Tbakiyesiparisler::B2Click()
{
    const int odak = odaktakiSatir();
    if (odak < 0 || !bagim || !bilgi)
        return;
    const BakiyeSatiri s = BakiyeSatiri::oku(m_bakiyesepet, odak);
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), mesaj::Soru,
                    mesaj::SetEvetHayir, mesaj::DugmeEvet) != mesaj::SonucEvet)
        return;
    Tbakiyedegistir pencere(this);
    pencere.doldur(s, bilgi->MusteriTipi);
    if (pencere.exec() != QDialog::Accepted)
        return;
    // The dialog's quantity, 1 to 1000, is sent as both of the call's quantity arguments.
    const double yeni = pencere.adet()->value();
    auto k = bilgiKopyasi();
    ElVerilenCagri::bekleyerek(*bagim, [&](TServerMethods1Client &vekil) {
        vekil.BakiyeDegistir(std::move(k), s.stokno, s.sirano, s.stokharNo, yeni, yeni, s.barkod);
    });
    BakiyeAlalim();
    // The reload runs in the background, so this message can appear before the list shows the new
    // quantity.
    MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), mesaj::Bilgi, mesaj::SetTamam, mesaj::DugmeTamam);
}

void Tbakiyesiparisler::F1Click()
{
    const int odak = odaktakiSatir();
    // The visibility check also stops direct calls from users who are not type 2.
    if (odak < 0 || !bagim || !bilgi || !m_F1->isVisible())
        return;
    const BakiyeSatiri s = BakiyeSatiri::oku(m_bakiyesepet, odak);
    Tfiyatdegistir pencere(this);
    pencere.doldur(s.birimFiyat, s.indirimOrani);
    // Only the "Değiştir" button returns `Degistir` (1); Escape and the frame return `Vazgec`.
    if (pencere.exec() != Tfiyatdegistir::Degistir)
        return;
    const double fiyat = pencere.fiyat();
    const double oran = pencere.oran();
    auto k = bilgiKopyasi();
    ElVerilenCagri::bekleyerek(*bagim, [&](TServerMethods1Client &vekil) {
        vekil.BakiyeFiyatDegistir(std::move(k), 0, s.sirano, s.stokharNo, s.miktar, s.miktar, s.barkod, fiyat, oran);
    });
    BakiyeAlalim();
    MesajGoster(QStringLiteral("Fiyat Değiştirildi !"), mesaj::Bilgi, mesaj::SetTamam, mesaj::DugmeTamam);
}
