/*
 * The customer-selection dialog. A top bar holds an all-customers button, seven state buttons
 * whose captions are counts, and a search box. Each listing runs on a worker through
 * PencereCagrisi using a copy of the login record, fills a table of its own, and replaces the
 * shown table only if no later listing has started since. The side panel follows the focused row.
 * Seç or a double-click writes the chosen customer's number, code and name into `bilgim` and
 * accepts. Vazgeç ends the process. The context menu asks for dates and downloads one report at a
 * time, then opens the file. `bag` and `bilgim` must be set before SepetSayisiYaz, TusSonuclari or
 * any listing runs, because those dereference both. `m_bekleyen` counts outstanding calls and
 * drives the busy cursor.
 */
#include "signin/Tseccari.h"

#include "orders/Tbakiyesiparisler.h"
#include "platform/ProcessEnd.h"
#include "platform/ShellOpen.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"
#include "remote/MemTable.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"
#include "signin/BuyukHarfDogrulayici.h"
#include "signin/EnterTusu.h"
#include "signin/CariBilgileriPaneli.h"
#include "signin/CariRaporu.h"
#include "signin/PencereCagrisi.h"
#include "signin/Ttarihsec.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct DurumTanimi
{
    // The code is 1-based and indexes `m_durumTuslari[kod - 1]`, so it must lie between 1 and
    // DurumSayisi.
    int kod;
    const char *ad;
    const char *ipucu;
    QStyle::StandardPixmap simge;
};

// The top bar's state buttons, in order: code sent to CariSepetVer, control name, hint.
constexpr DurumTanimi Durumlar[Tseccari::DurumSayisi] = {
    {1, "sepettus", "Sipariş sepetinde \nstok olan carileri listeler.", QStyle::SP_DriveFDIcon},
    {2, "alinditus", "Yeni Alınan \nSiparişleri Listeler", QStyle::SP_FileDialogNewFolder},
    {3, "onaylanditus", "Onaylanan Siparişler", QStyle::SP_DialogApplyButton},
    {4, "goruldutus", "Görülen Siparişler", QStyle::SP_FileDialogContentsView},
    {5, "parcalihazirlandi", "Eksik Hazırlanan siparişler", QStyle::SP_MessageBoxWarning},
    {6, "hazirlanditus", "Hazırlanan Siparişler", QStyle::SP_DialogSaveButton},
    {7, "sevktus", "Sevk Edilen Siparişler", QStyle::SP_ArrowRight},
};

// A grid column bound to the table field `alan`, shown or hidden.
GridColumn sutun(const char *alan, bool gorunur = true)
{
    GridColumn c;
    c.field = QLatin1String(alan);
    c.visible = gorunur;
    return c;
}

// Eleven visible columns, in this order, sit between one hidden key field and the hidden detail
// fields.
QList<GridColumn> cariSutunlari()
{
    QList<GridColumn> liste;
    for (const char *ad : {"CARINO"})
        liste.append(sutun(ad, false));
    for (const char *ad : {"CARIKOD", "CARIADI", "SATICISI", "TLBAKIYE", "DURUM", "SEPET", "ALINDI", "ONAYLANDI",
                           "GORULDU", "HAZIRLANDI", "PARCALIHAZIRLANDI"})
        liste.append(sutun(ad));
    for (const char *ad : {"OZELKOD", "ANAGRUP", "ALTGRUP", "YETKILI", "ADRES1", "ADRES2", "ILCE", "IL", "VERGIDAIRESI",
                           "VERGINO", "TEL1", "TEL2", "FAX1", "FAX2", "GSM", "EMAIL", "VADE", "INDIRIM", "KOD1", "KOD2",
                           "KOD3", "KOD4", "KOD5", "VADEKONTROLGUN", "VADEKONTROLAY"})
        liste.append(sutun(ad, false));
    return liste;
}

} // namespace

Tseccari::Tseccari(QWidget *owner) : QDialog(owner)
{
    kur();
}

// Running calls hold their own connection clone and table; their answers are dropped with us.
Tseccari::~Tseccari()
{
    // The grid must not outlive the table it shows.
    m_grid->detach();
}

QToolButton *Tseccari::durumTusu(int kod) const
{
    // Returns null for a code outside 1..DurumSayisi; for example, code 3 gives
    // `m_durumTuslari[2]`.
    return kod >= 1 && kod <= DurumSayisi ? m_durumTuslari[kod - 1] : nullptr;
}

void Tseccari::kur()
{
    setWindowTitle(QStringLiteral("Cari Seçimi"));

    m_grid = new DataGrid(this);
    m_grid->setColumns(cariSutunlari());
    m_grid->setFooterItems({{QStringLiteral("CARIKOD"), DataGrid::FooterItem::Count}});
    m_grid->setFocusFrame(false);
    m_grid->setTitle(QStringLiteral("Cariler"));
    // The row argument is ignored: CariSec reads the grid's current row.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { CariSec(); });
    connect(m_grid, &DataGrid::currentRowChanged, this, &Tseccari::odakDegisti);

    m_GroupBox1 = new CariBilgileriPaneli(this);
    // Hidden until odakDegisti has a row and a table to show.
    m_GroupBox1->hide();

    auto *bolucu = new QSplitter(Qt::Horizontal, this);
    bolucu->addWidget(m_grid);
    bolucu->addWidget(m_GroupBox1);
    // With a 3:1 stretch the grid takes three quarters of the extra width, and neither side can be
    // collapsed to nothing.
    bolucu->setStretchFactor(0, 3);
    bolucu->setStretchFactor(1, 1);
    bolucu->setChildrenCollapsible(false);

    m_Button1 = new QPushButton(QStringLiteral("Seç"), this);
    // Neither button is auto-default, so Enter does not press them.
    m_Button1->setAutoDefault(false);
    m_Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    m_Button2->setAutoDefault(false);
    connect(m_Button1, &QPushButton::clicked, this, &Tseccari::CariSec);
    connect(m_Button2, &QPushButton::clicked, this, &Tseccari::Button2Click);
    auto *alt = new QHBoxLayout;
    alt->addWidget(m_Button1);
    alt->addStretch();
    alt->addWidget(m_Button2);

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(ustCubukKur());
    duzen->addWidget(bolucu, 1);
    duzen->addLayout(alt);

    // menuKur needs `m_grid`, and `m_NEdit1` exists only after ustCubukKur, so both calls come
    // after those.
    menuKur();
    m_NEdit1->setFocus();
}

QWidget *Tseccari::ustCubukKur()
{
    auto *cubuk = new QWidget(this);
    auto *duzen = new QVBoxLayout(cubuk);
    duzen->setContentsMargins(0, 0, 0, 0);
    auto *tuslar = new QHBoxLayout;
    duzen->addLayout(tuslar);

    // All top-bar buttons share one look: fixed 155×60 with a 27-pixel font, so the count caption
    // is large enough to read.
    auto tusYap = [this, cubuk](const QString &ipucu, QStyle::StandardPixmap simge) {
        auto *tus = new QToolButton(cubuk);
        tus->setFixedSize(155, 60);
        tus->setIcon(style()->standardIcon(simge));
        tus->setIconSize(QSize(32, 32));
        tus->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tus->setFocusPolicy(Qt::StrongFocus);
        QFont f = tus->font();
        f.setPixelSize(27);
        tus->setFont(f);
        tus->setToolTip(ipucu);
        // The caption is only a count, so the hint names the button and the count is its
        // description (durumSayisiYaz).
        tus->setAccessibleName(QString(ipucu).replace(QLatin1Char('\n'), QString()));
        return tus;
    };

    m_sBitBtn2 = tusYap(QStringLiteral("Tüm Carileri Listeler"), QStyle::SP_FileDialogListView);
    m_sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    tuslar->addWidget(m_sBitBtn2);
    // Clears the search box and lists with an empty search text, then returns to the search box.
    connect(m_sBitBtn2, &QToolButton::clicked, this, [this] {
        m_NEdit1->clear();
        CariListele(QString());
        aramaKutusunaDon();
    });

    for (const DurumTanimi &d : Durumlar) {
        QToolButton *tus = tusYap(QString::fromUtf8(d.ipucu), d.simge);
        tus->setObjectName(QLatin1String(d.ad));
        // Stored by code: index 0 (code 1) gets its caption from SepetSayisiYaz, and indexes 1 to
        // 6 get theirs from TusSonuclari.
        m_durumTuslari[d.kod - 1] = tus;
        tuslar->addWidget(tus);
        const int kod = d.kod;
        connect(tus, &QToolButton::clicked, this, [this, kod] {
            DurumListele(kod);
            // Only the basket button sends focus back to the search box; the others leave it on
            // the button.
            if (kod == 1)
                aramaKutusunaDon();
        });
    }
    tuslar->addStretch();

    m_NEdit1 = new QLineEdit(cubuk);
    m_NEdit1->setValidator(new BuyukHarfDogrulayici(m_NEdit1));
    m_NEdit1->setStyleSheet(QStringLiteral("QLineEdit { background: #fffde7; }"));
    m_NEdit1->setPlaceholderText(QStringLiteral("Cari ara (Enter)"));
    m_NEdit1->setAccessibleName(QStringLiteral("Cari ara"));
    m_NEdit1->installEventFilter(this);
    duzen->addWidget(m_NEdit1);
    return cubuk;
}

void Tseccari::menuKur()
{
    m_PopupMenu1 = new QMenu(this);
    m_C1 = m_PopupMenu1->addAction(QStringLiteral("Cari Özeti Göster"), this, &Tseccari::C1Click);
    m_PopupMenu1->addSeparator();
    m_B1 = m_PopupMenu1->addAction(QStringLiteral("Bakiyelerini Göster"), this, &Tseccari::B1Click);
    m_PopupMenu1->addSeparator();
    m_CariAlSat = m_PopupMenu1->addAction(QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"), this,
                                          &Tseccari::CariAlSatTablosuSatcl1Click);
    m_CariToplu = m_PopupMenu1->addAction(QStringLiteral("Cari Toplu Alacak Vadeleri"), this,
                                          &Tseccari::CariTopluAlacakVadeleri1Click);
    m_grid->setContextMenu(m_PopupMenu1);
}

void Tseccari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show, so later show events keep the size the user chose.
    if (!m_gosterildi) {
        m_gosterildi = true;
        FormShow();
    }
}

void Tseccari::FormShow()
{
    // Falls back to the primary screen; with no screen at all the size and position stay
    // unchanged.
    QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QRect alan = ekran->availableGeometry();
    // Leaves 50 pixels on each side: a 1920×1040 available area gives a 1820×940 window at (50,
    // 50) from the area's corner.
    resize(alan.width() - 100, alan.height() - 100);
    move(alan.topLeft() + QPoint(50, 50));
    m_NEdit1->setFocus();
}

bool Tseccari::eventFilter(QObject *nesne, QEvent *olay)
{
    // Enter in the search box lists the matches for its text and is consumed.
    if (nesne == m_NEdit1 && EnterTusuMu(olay)) {
        CariListele(m_NEdit1->text());
        aramaKutusunaDon();
        return true;
    }
    return QDialog::eventFilter(nesne, olay);
}

void Tseccari::aramaKutusunaDon()
{
    m_NEdit1->selectAll();
    m_NEdit1->setFocus();
}

std::unique_ptr<TSonucBilgisi> Tseccari::bilgiKopyasi() const
{
    // Each worker reads this copy, not `bilgim`, which CariSec writes on the UI thread.
    auto kopya = std::make_unique<TSonucBilgisi>();
    kopya->Kopyala(*bilgim);
    return kopya;
}

void Tseccari::SepetSayisiYaz()
{
    // The counter goes up before the call and down in the callback whether or not an answer came.
    bekleyenDegisti(+1);
    PencereCagrisi::calistir<int>(
        this, PencereCagrisi::elVerilen(*bag),
        [bilgi = std::shared_ptr<TSonucBilgisi>(bilgiKopyasi())](TServerMethods1Client &vekil) {
            // Each call gets its own record built from the shared copy, because the client takes
            // it as a unique_ptr.
            return vekil.SepetSayisi(std::make_unique<TSonucBilgisi>(*bilgi));
        },
        [this](std::optional<int> sayi) {
            bekleyenDegisti(-1);
            if (sayi)
                durumSayisiYaz(m_durumTuslari[0], *sayi >= 1 ? QString::number(*sayi) : QString());
        });
}

void Tseccari::TusSonuclari()
{
    bekleyenDegisti(+1);
    PencereCagrisi::calistir<TTusSonuclari>(
        this, PencereCagrisi::elVerilen(*bag),
        [bilgi = std::shared_ptr<TSonucBilgisi>(bilgiKopyasi())](TServerMethods1Client &vekil) {
            TTusSonuclari sayilar;
            // When the server returns no record, `sayilar` stays default-constructed.
            if (const TTusSonuclari *gelen = vekil.TusSonuclariVer(std::make_unique<TSonucBilgisi>(*bilgi)))
                sayilar.Kopyala(*gelen);
            return sayilar;
        },
        [this](std::optional<TTusSonuclari> sayilar) {
            bekleyenDegisti(-1);
            if (!sayilar)
                return;
            // The six counts go to codes 2 to 7 in the order of Durumlar; unlike the basket, a
            // zero is shown as "0".
            const int degerler[DurumSayisi - 1] = {sayilar->Alindi,           sayilar->Onaylandi,  sayilar->Goruldu,
                                                   sayilar->ParcaliHazirlandi, sayilar->Hazirlandi, sayilar->SevkEdildi};
            for (int i = 0; i < DurumSayisi - 1; ++i)
                durumSayisiYaz(m_durumTuslari[i + 1], QString::number(degerler[i]));
        });
}

void Tseccari::durumSayisiYaz(QToolButton *tus, const QString &sayi)
{
    tus->setText(sayi);
    // The count is also the accessible description, since the accessible name holds the hint.
    tus->setAccessibleDescription(sayi);
}

void Tseccari::CariListele(const QString &aranan)
{
    listele([aranan](TServerMethods1Client &vekil, std::unique_ptr<TSonucBilgisi> bil) {
        return vekil.CariAra(std::move(bil), aranan);
    });
}

void Tseccari::DurumListele(int kod)
{
    listele([kod](TServerMethods1Client &vekil, std::unique_ptr<TSonucBilgisi> bil) {
        return vekil.CariSepetVer(std::move(bil), kod);
    });
}

void Tseccari::listele(Listeleme cagri)
{
    // Each listing takes the next generation number. If a search takes 4 and a state button then
    // takes 5, the answer for 4 is dropped even when it arrives last.
    const int kusak = ++m_listeKusagi;
    bekleyenDegisti(+1);
    // The answer goes into a table of its own; the grid switches to it in one step, so the
    // shown list is never written while a worker fills the next one.
    PencereCagrisi::calistir<std::shared_ptr<MemTable>>(
        this, PencereCagrisi::elVerilen(*bag),
        [cagri = std::move(cagri), bilgi = std::shared_ptr<TSonucBilgisi>(bilgiKopyasi())](TServerMethods1Client &vekil) {
            auto tablo = std::make_shared<MemTable>();
            // The result set is copied and formatted on the worker, into a table no one else sees
            // yet.
            CopyResultSet(cagri(vekil, std::make_unique<TSonucBilgisi>(*bilgi)), *tablo);
            FloatFormatla(*tablo);
            return tablo;
        },
        [this, kusak](std::optional<std::shared_ptr<MemTable>> tablo) {
            bekleyenDegisti(-1);
            // A failed call keeps the current list on screen.
            if (tablo && kusak == m_listeKusagi)
                tabloyuKoy(std::move(*tablo));
        });
}

void Tseccari::tabloyuKoy(std::shared_ptr<MemTable> tablo)
{
    // The grid is detached before `m_cariler` is replaced, because the assignment can free the old
    // table it points at.
    m_grid->detach();
    m_cariler = std::move(tablo);
    m_grid->attach(m_cariler.get());
    m_grid->fitColumnsToContent();
    // An empty result leaves no current row.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentViewRow(0);
}

void Tseccari::odakDegisti(int satir)
{
    // The panel hides when there is no current row or no table yet.
    if (satir < 0 || !m_cariler) {
        m_GroupBox1->hide();
        return;
    }
    m_GroupBox1->goster(*m_cariler, satir);
    m_GroupBox1->show();
}

void Tseccari::bekleyenDegisti(int fark)
{
    // The count covers all running calls. The two count calls at opening make 2, and the cursor
    // returns only after both answer.
    m_bekleyen += fark;
    if (m_bekleyen > 0)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

QString Tseccari::alan(int satir, const QString &ad) const
{
    // An empty string is returned when there is no table, no row, or no such column.
    if (!m_cariler || satir < 0)
        return QString();
    const int sutun = m_cariler->columnIndex(ad);
    return sutun < 0 ? QString() : m_cariler->text(satir, sutun);
}

int Tseccari::odakliCariNo() const
{
    const int satir = m_grid->currentSourceRow();
    // 0 means no customer: no table, no current row, or a missing or NULL CARINO. Callers treat
    // anything ≤ 0 as nothing to act on.
    if (!m_cariler || satir < 0)
        return 0;
    const int sutun = m_cariler->columnIndex(QStringLiteral("CARINO"));
    if (sutun < 0 || m_cariler->isNull(satir, sutun))
        return 0;
    return int(m_cariler->integer(satir, sutun));
}

void Tseccari::CariSec()
{
    const int carino = odakliCariNo();
    if (carino <= 0)
        return;
    const int satir = m_grid->currentSourceRow();
    // Writes into the caller's record, then accepts so the sign-in can finish with this customer.
    bilgim->CARINO = carino;
    bilgim->carikod = alan(satir, QStringLiteral("CARIKOD"));
    bilgim->CariAdi = alan(satir, QStringLiteral("CARIADI"));
    accept();
}

void Tseccari::Button2Click()
{
    // reject runs only if endProcess returns.
    platform::endProcess(0);
    reject();
}

std::optional<std::pair<QDate, QDate>> Tseccari::tarihSec(bool ikiTarih)
{
    Ttarihsec pencere(this);
    // In single-date mode the callers use only the first date; a cancelled picker gives nothing,
    // and no report is requested.
    if (!ikiTarih)
        pencere.tekTarih();
    if (pencere.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::make_pair(pencere.tarih1(), pencere.tarih2());
}

void Tseccari::C1Click()
{
    const int carino = odakliCariNo();
    if (carino <= 0)
        return;
    const QString satici = alan(m_grid->currentSourceRow(), QStringLiteral("SATICISI"));
    // Report 6 for the focused customer uses the one chosen date as both ends of the range.
    if (const auto tarih = tarihSec(false))
        RaporGoster(6, carino, tarih->first, tarih->first, satici);
}

void Tseccari::B1Click()
{
    const int satir = m_grid->currentSourceRow();
    if (satir < 0)
        return;
    // The balances of the focused customer, seen with the representative's own rights.
    TSonucBilgisi kopya;
    kopya.Kopyala(*bilgim);
    kopya.CARINO = odakliCariNo();
    // `pencere.bilgi` points at the stack copy `kopya`, which lives until the modal exec returns.
    Tbakiyesiparisler pencere(this);
    pencere.bagim = bag;
    pencere.bilgi = &kopya;
    pencere.KolonKurallari(bilgim->MusteriTipi, Tbakiyesiparisler::Acilis::CariSecimi);
    pencere.setWindowState(Qt::WindowMaximized);
    pencere.BakiyeAlalim();
    pencere.exec();
}

void Tseccari::CariAlSatTablosuSatcl1Click()
{
    if (odakliCariNo() <= 0)
        return;
    // The seller's name comes from the focused row.
    const QString satici = alan(m_grid->currentSourceRow(), QStringLiteral("SATICISI"));
    // The table is the representative's own, so it is asked for the signed-in customer.
    if (const auto tarih = tarihSec(true))
        RaporGoster(7, bilgim->CARINO, tarih->first, tarih->second, satici);
}

void Tseccari::CariTopluAlacakVadeleri1Click()
{
    // For customer type 1 the signed-in user's name is sent; for other types "." is sent. Customer
    // number 0 is passed.
    const QString satici = bilgim->MusteriTipi == 1 ? bilgim->ADI : QStringLiteral(".");
    if (const auto tarih = tarihSec(false))
        RaporGoster(6, 0, tarih->first, tarih->first, satici);
}

void Tseccari::RaporGoster(int raporno, int carino, const QDate &tarih1, const QDate &tarih2,
                           const QString &saticiadi)
{
    // A request made while a report is downloading is ignored without a message.
    if (m_raporSuruyor)
        return;
    m_raporSuruyor = true;
    bekleyenDegisti(+1);
    const RaporIstegi istek{raporno, carino, bilgim->Sirano, saticiadi, tarih1, tarih2};
    // The target file name is decided on the UI thread and handed to the worker with the request.
    const QString dosya = RaporDosyasi(raporno, carino);
    std::shared_ptr<DSConnection> kopya = bag->clone();
    // `hazir` is shared by the worker and the callback; it stays false when RaporIndir fails, so
    // no file is opened.
    auto hazir = std::make_shared<bool>(false);
    platform::Task::run(
        this, [kopya, istek, dosya, hazir] { *hazir = RaporIndir(*kopya, istek, dosya); },
        [this, dosya, hazir] {
            m_raporSuruyor = false;
            bekleyenDegisti(-1);
            if (*hazir)
                platform::openFile(dosya);
        });
}
