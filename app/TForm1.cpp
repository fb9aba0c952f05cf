/*
 * Runs the program's main window from login to exit. Login is prepared by girisHazirla, which
 * clears the login record and points the shared connection at the server. When the login window is
 * accepted, girisSonrasi builds the ten tabs, adapts them to the user type, shows the window and
 * starts a background task that fills the header, ticker, banner and tab captions. The connection
 * m_bagc and the login record m_sbilgi are handed to every page, so a customer change in
 * CariDegistir reaches all tabs. Every page pointer stays null until kur has run after a
 * successful login.
 */
#include "TForm1.h"

#include "AnaPencereKomutlari.h"
#include "AramaKutusu.h"
#include "ArkaPlanYukleyici.h"
#include "CikisBildirimi.h"
#include "MesgulGostergesi.h"
#include "ProgramBaslangici.h"
#include "StokKurallari.h"
#include "StokSayfasi.h"
#include "VitrinSayfasi.h"
#include "account/BakiyelerSayfasi.h"
#include "account/CariEkstreSayfasi.h"
#include "account/DosyalarSayfasi.h"
#include "account/OncekiSiparislerSayfasi.h"
#include "account/SanalPosSayfasi.h"
#include "basket/SepetSayfasi.h"
#include "downloads/Tbelgeindir.h"
#include "downloads/Tmailform.h"
#include "downloads/Tacilisreklam.h"
#include "orders/EvrakAyrintisiAcici.h"
#include "orders/SepeteEkle.h"
#include "orders/SiparisAyrintisiAcici.h"
#include "orders/SiparisTekrari.h"
#include "orders/Ttumsiparisler.h"
#include "orders/UzakCagri.h"
#include "identity/MesajGoster.h"
#include "platform/Deployment.h"
#include "platform/ProcessEnd.h"
#include "platform/ShellOpen.h"
#include "platform/Task.h"
#include "remote/CallFrame.h"
#include "remote/MemTable.h"
#include "remote/RemoteStream.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "signin/GirisAkisi.h"
#include "signin/Tgirisform.h"
#include "signin/Tkullanicikayit.h"
#include "signin/Tseccari.h"
#include "widgets/AnimatedPicture.h"
#include "widgets/CountedTabWidget.h"
#include "widgets/DataGrid.h"
#include "widgets/ScrollingNotice.h"
#include "widgets/StatusLegend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoopLocker>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Kept in the same order as the Sekme enum and the page array in kur; entry i becomes the caption
// of tab i, so reordering one list without the others mislabels tabs.
const char *const sekmeBasliklari[] = {"Stok Listesi", "Sepet", "Önceki Siparişler", "Cari Ekstre", "Yeni Stoklar",
                                       "Kampanyalı Stoklar", "Duyurular", "Bakiyeler", "Sanal Pos", "Dosyalar"};

// Draws a 12-px circle at (3,3) and a rounded handle from (14,14) to (20,20) on a transparent
// 24x24 pixmap.
QPixmap buyutecResmi()
{
    QPixmap resim(24, 24);
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 90, 180), 2.5));
    p.drawEllipse(QRectF(3, 3, 12, 12));
    p.setPen(QPen(QColor(30, 90, 180), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 14), QPointF(20, 20));
    return resim;
}

// Only the host part of the configured web site is returned, so a menu caption built from it
// carries no scheme or path.
QString webSitesiHostu()
{
    return QUrl(platform::Deployment::webSite()).host();
}

// A start-up step on its own clone of the main connection; the check shows its message.
bool adimCalistir(const DSConnection &kaynak, const CallFrame::Call &cagri)
{
    // Any std::exception from the clone or the call becomes false, so a failed start-up step does
    // not stop the steps after it.
    try {
        return CallFrame::onOwnClone(kaynak, 1, cagri);
    } catch (const std::exception &) {
        return false;
    }
}
} // namespace

// The tabs are built once the user has signed in, so the login window comes up without
// waiting for ten pages nobody can see yet.
TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    // kur and girisHazirla set the same title again.
    setWindowTitle(QStringLiteral("Parvela Online Sipariş Programı"));
}

TForm1::~TForm1()
{
    // The start-up task hands work to this window; it must not die under it.
    m_baslangicGorevi.wait();
}

// Runs once per accepted login, from girisSonrasi, when m_bagc and m_sbilgi already hold the login
// result.
void TForm1::kur()
{
    setWindowTitle(QStringLiteral("Parvela Online Sipariş Programı"));
    auto *merkez = new QWidget(this);
    auto *dikey = new QVBoxLayout(merkez);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);

    // The pages are made before the two strips because aramaCubuguKur moves the stock page's
    // search widgets and every page's indicator into the search bar.
    m_stok = new StokSayfasi(m_bagc, m_sbilgi, this);
    m_sepet = new SepetSayfasi(m_bagc, m_sbilgi, this);
    m_yeniler = new VitrinSayfasi(VitrinSayfasi::Tur::Yeniler, m_bagc, m_sbilgi, this);
    m_kampanyali = new VitrinSayfasi(VitrinSayfasi::Tur::Kampanyali, m_bagc, m_sbilgi, this);
    m_duyurular = new DuyurularSayfasi(m_bagc, this);
    m_onceki = new OncekiSiparislerSayfasi(m_bagc, m_sbilgi, this);
    m_ekstre = new CariEkstreSayfasi(m_bagc, m_sbilgi, this);
    m_bakiyeler = new BakiyelerSayfasi(m_bagc, m_sbilgi, this);
    m_sanalpos = new SanalPosSayfasi(m_bagc, m_sbilgi, this);
    m_dosyalar = new DosyalarSayfasi(m_bagc, this);

    dikey->addWidget(ustSeritKur());
    dikey->addWidget(aramaCubuguKur());

    m_sekmeler = new CountedTabWidget(merkez);
    m_sekmeler->setAccessibleName(QStringLiteral("Sekmeler"));
    // Construction order differs from tab order; this array must follow the Sekme enum so that tab
    // index i equals enum value i, which sekmeBasligiYaz and sekmeGosterildi rely on.
    QWidget *sayfalar[SekmeSayisi] = {m_stok,       m_sepet,     m_onceki,    m_ekstre,   m_yeniler,
                                      m_kampanyali, m_duyurular, m_bakiyeler, m_sanalpos, m_dosyalar};
    for (int i = 0; i < SekmeSayisi; ++i)
        m_sekmeler->addTab(sayfalar[i], QString::fromUtf8(sekmeBasliklari[i]));
    m_sekmeler->setCurrentIndex(StokListesi);
    dikey->addWidget(m_sekmeler, 1);

    auto *lejant = new StatusLegend(merkez);
    lejant->setFixedHeight(27);
    dikey->addWidget(lejant);

    m_kayanyazi = new ScrollingNotice(merkez);
    m_kayanyazi->setFixedHeight(40);
    m_kayanyazi->setAccessibleName(QStringLiteral("Kayan duyuru"));
    dikey->addWidget(m_kayanyazi);
    setCentralWidget(merkez);

    // Connected only after the tabs are added, so the currentChanged that QTabWidget emits on the
    // first addTab starts no page load, and no load runs for the starting stock tab.
    connect(m_sekmeler, &QTabWidget::currentChanged, this, &TForm1::sekmeGosterildi);
    connect(m_stok, &StokSayfasi::baslikDegisti, this, [this](const QString &b) { sekmeBasligiYaz(StokListesi, b); });
    connect(m_sepet, &SepetSayfasi::captionChanged, this, [this](const QString &b) { sekmeBasligiYaz(Sepet, b); });
    connect(m_yeniler, &VitrinSayfasi::baslikDegisti, this, [this](const QString &b) { sekmeBasligiYaz(YeniStoklar, b); });
    connect(m_kampanyali, &VitrinSayfasi::baslikDegisti, this,
            [this](const QString &b) { sekmeBasligiYaz(KampanyaliStoklar, b); });
    m_stok->sekmeyiAc = [this] {
        if (m_sekmeler->currentIndex() != StokListesi)
            m_sekmeler->setCurrentIndex(StokListesi);
    };
    // 0 selects the campaign tab and any other value the new stock tab, e.g. sekmeAc(0) goes to
    // index 5 and sekmeAc(1) to index 4.
    m_duyurular->sekmeAc = [this](int sekme) {
        const int hedef = sekme == 0 ? KampanyaliStoklar : YeniStoklar;
        // A tab hidden for this user type (the campaign tab of type 4) is never shown by a jump.
        if (m_sekmeler->isTabVisible(hedef))
            m_sekmeler->setCurrentIndex(hedef);
    };
    // The text is written into the stock page's search box before ara is called, so the search
    // runs on it.
    m_duyurular->ara = [this](const QString &metin) {
        m_stok->araedit()->setText(metin);
        m_stok->ara();
    };
    // The basket asks the stock page whether its search is idle; m_stok is already built when this
    // runs.
    m_sepet->setSearchIdle([this] { return m_stok->aramaBosta(); });
    // The hand-overs reload the basket themselves when a line was stored.
    m_stok->sepeteEkle = [this](int satir) { StoktanSepeteEkle(this, m_bagc, m_sbilgi, *m_sepet, m_stok->stok(), satir); };
    // The showcase pages pass their own table and row; new and campaign stocks go through separate
    // hand-over functions.
    m_yeniler->sepeteEkle = [this](MemTable &tablo, int satir) {
        YenidenSepeteEkle(this, m_bagc, m_sbilgi, *m_sepet, tablo, satir);
    };
    m_kampanyali->sepeteEkle = [this](MemTable &tablo, int satir) {
        KampanyadanSepeteEkle(this, m_bagc, m_sbilgi, *m_sepet, tablo, satir);
    };
    connect(m_sepet, &SepetSayfasi::searchFocusRequested, this, &TForm1::aramayaOdaklan);
    // An order whose outcome was not confirmed makes the previous-orders page reload its list from
    // the server.
    connect(m_sepet, &SepetSayfasi::siparisSonucuBelirsiz, m_onceki, &OncekiSiparislerSayfasi::yukle);
    hesapSekmeleriniBagla();
    menuKur();
    new AnaPencereKomutlari(*this); // Ctrl+K, the tab shortcuts, "Hızlı Sipariş"
}

// bakiyeleriAc and tumSiparisleriAc are built once and shared by the previous-orders page and the
// stock popup, so both open the same windows the same way.
void TForm1::hesapSekmeleriniBagla()
{
    connect(m_dosyalar, &DosyalarSayfasi::baslikDegisti, this, [this](const QString &b) { sekmeBasligiYaz(Dosyalar, b); });
    const auto bakiyeleriAc = [this] { BakiyelerSayfasi::modalAc(this, m_bagc, m_sbilgi); };
    const auto tumSiparisleriAc = [this](int stokno) { HatalariRaporla([&] { Ttumsiparisler::Ac(this, m_bagc, m_sbilgi, stokno); }); };
    m_onceki->siparisTekrarla = [this](int idno) { SiparisTekrari::calistir(m_bagc, m_sbilgi, idno, *m_sepet); };
    // The detail window gets the list's own siparisTekrarla, so repeating an order from it takes
    // the same path as from the list.
    m_onceki->siparisAc = [this](int idno) {
        SiparisAyrintisiGoster(this, m_bagc, m_sbilgi, idno, m_onceki->siparisTekrarla);
    };
    m_onceki->bakiyeleriAc = bakiyeleriAc;
    m_onceki->tumSiparisleriAc = tumSiparisleriAc;
    m_ekstre->faturaAc = [this](int idno) { FaturaAyrintisiGoster(this, m_bagc, m_sbilgi, idno); };
    m_ekstre->tahsilatAc = [this](int idno) { TahsilatAyrintisiGoster(this, m_bagc, idno); };
    // Only while the payment tab is still in front: a dealer who moved on may be in the middle of
    // another tab's work, which a change of tab would end under him.
    m_sanalpos->stokListesineDon = [this] {
        if (m_sekmeler->currentIndex() == SanalPos)
            m_sekmeler->setCurrentIndex(StokListesi);
    };
    m_dosyalar->belgeIndir = [this](int sirano, const QString &aciklama) {
        Tbelgeindir::Goster(this, m_bagc, m_sbilgi, sirano, aciklama);
    };

    // The stock list's popup: the open balances, and every order line of the focused stock.
    if (auto *bakiyeler = m_stok->popstok()->findChild<QAction *>(QStringLiteral("B1")))
        connect(bakiyeler, &QAction::triggered, this, bakiyeleriAc);
    // Popup actions are found by object name; if an action is not found, it is simply left
    // unconnected.
    if (auto *siparisler = m_stok->popstok()->findChild<QAction *>(QStringLiteral("s3"))) {
        connect(siparisler, &QAction::triggered, this, [this, tumSiparisleriAc] {
            // The row is -1 when the grid is detached, and it is checked against the table before
            // any value is read: e.g. a row of 57 in a 50-row table is dropped.
            const int satir = m_stok->grid()->isAttached() ? m_stok->grid()->currentSourceRow() : -1;
            if (satir < 0 || satir >= m_stok->stok().rowCount())
                return;
            HatalariRaporla([&] { tumSiparisleriAc(m_stok->stok().value(satir, QStringLiteral("STOK_STOKNO")).toInt()); });
        });
    }
}

// The strip's 116-px height matches the banner's fixed 400x116 size.
QWidget *TForm1::ustSeritKur()
{
    auto *serit = new QWidget(this);
    serit->setFixedHeight(116);
    auto *yatay = new QHBoxLayout(serit);
    yatay->setContentsMargins(4, 2, 4, 2);

    auto *logo = new QLabel(serit);
    logo->setFixedWidth(120);
    logo->setText(QStringLiteral("<b style='font-size:22px;color:#1e5ab4'>PARVELA</b>"));
    logo->setAccessibleName(QStringLiteral("Parvela logosu"));
    yatay->addWidget(logo);

    auto *bilgiler = new QGridLayout;
    const QStringList basliklar = {QStringLiteral("Kullanıcı: "), QStringLiteral("Firma: "), QStringLiteral("Temsilci: ")};
    // Pointers to the member pointers let the loop store each new value label into m_kullanicilbl,
    // m_cariadilbl and m_saticilbl in caption order.
    QLabel **degerler[] = {&m_kullanicilbl, &m_cariadilbl, &m_saticilbl};
    for (int i = 0; i < 3; ++i) {
        auto *baslik = new QLabel(basliklar.at(i), serit);
        auto *deger = new QLabel(serit);
        deger->setWordWrap(true);
        deger->setTextFormat(Qt::PlainText); // names come from the server: never read as markup
        deger->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // No accessible name, so a screen reader reads the value itself, labelled by its caption.
        deger->setAccessibleDescription(basliklar.at(i).trimmed().chopped(1));
        baslik->setBuddy(deger);
        bilgiler->addWidget(baslik, i, 0);
        bilgiler->addWidget(deger, i, 1);
        *degerler[i] = deger;
    }
    yatay->addLayout(bilgiler, 1);

    m_banner = new AnimatedPicture(serit);
    m_banner->setFixedSize(400, 116);
    m_banner->setAccessibleName(QStringLiteral("Tanıtım afişi"));
    yatay->addWidget(m_banner);

    // With MenuButtonPopup the arrow opens the menu set in menuKur, and a click on the main part
    // is connected there to pop up the same menu.
    m_genelMenuTusu = new QToolButton(serit);
    m_genelMenuTusu->setFixedWidth(84);
    m_genelMenuTusu->setText(QStringLiteral("Menü"));
    m_genelMenuTusu->setAccessibleName(QStringLiteral("Genel menü"));
    m_genelMenuTusu->setPopupMode(QToolButton::MenuButtonPopup);
    yatay->addWidget(m_genelMenuTusu);
    return serit;
}

// Must run after the pages exist; the stock page's search box, buttons and each page's indicator
// are re-parented into this bar. The customer switch stays hidden until kullaniciTipineUyarla
// shows it for types 1 and 2.
QWidget *TForm1::aramaCubuguKur()
{
    auto *cubuk = new QWidget(this);
    cubuk->setFixedHeight(35);
    auto *yatay = new QHBoxLayout(cubuk);
    yatay->setContentsMargins(4, 0, 4, 0);
    auto *buyutec = new QLabel(cubuk);
    buyutec->setPixmap(buyutecResmi());
    buyutec->setAccessibleName(QStringLiteral("Stok ara"));
    buyutec->setBuddy(m_stok->araedit());
    yatay->addWidget(buyutec);
    yatay->addWidget(m_stok->araedit());
    yatay->addWidget(m_stok->araTusu());
    yatay->addWidget(m_stok->temizleTusu());
    m_musteritus = new QToolButton(cubuk);
    m_musteritus->setText(QStringLiteral("Başka Cari Seç"));
    m_musteritus->setAccessibleName(QStringLiteral("Başka Cari Seç"));
    m_musteritus->hide();
    connect(m_musteritus, &QToolButton::clicked, this, &TForm1::CariDegistir);
    yatay->addWidget(m_musteritus);
    yatay->addWidget(m_stok->gifstokara());
    yatay->addWidget(m_yeniler->gosterge());
    yatay->addWidget(m_kampanyali->gosterge());
    yatay->addWidget(m_duyurular->gosterge());
    yatay->addWidget(m_onceki->gosterge());
    yatay->addWidget(m_ekstre->gosterge());
    yatay->addWidget(m_dosyalar->gosterge());
    yatay->addWidget(m_sanalpos->gosterge());
    yatay->addStretch(1);
    return cubuk;
}

// Needs m_genelMenuTusu from ustSeritKur, so kur calls it after the strips are built.
void TForm1::menuKur()
{
    m_genelmenu = new QMenu(this);
    m_genelmenu->setAccessibleName(QStringLiteral("Genel menü"));
    connect(m_genelmenu->addAction(QStringLiteral("Mail Gönder")), &QAction::triggered, this, [this] {
        // The unique_ptr deletes the mail window when the slot returns, after exec ends.
        std::unique_ptr<Tmailform> pencere(Tmailform::Ac(this, m_bagc, m_sbilgi));
        pencere->exec();
    });
    m_genelmenu->addSeparator();
    connect(m_genelmenu->addAction(QStringLiteral("Şifre Değiştirme İsteği")), &QAction::triggered, this, [this] {
        std::unique_ptr<Tkullanicikayit> pencere(Tkullanicikayit::Ac(this, m_sbilgi, m_bagc));
        pencere->exec();
    });
    m_genelmenu->addSeparator();
    // The caption shows only the host, while openUrl gets the full configured address; focus then
    // goes back to the stock search.
    connect(m_genelmenu->addAction(webSitesiHostu()), &QAction::triggered, this, [this] {
        platform::openUrl(QUrl(platform::Deployment::webSite()));
        aramayaOdaklan();
    });
    m_genelmenu->addSeparator();
    // Exit goes through close(), so closeEvent still asks for confirmation.
    connect(m_genelmenu->addAction(QStringLiteral("Çıkış")), &QAction::triggered, this, &QWidget::close);
    m_genelMenuTusu->setMenu(m_genelmenu);
    // A click on the button's main part opens the menu at its lower left corner, the same place
    // the arrow opens it.
    connect(m_genelMenuTusu, &QToolButton::clicked, this, [this] {
        m_genelmenu->popup(m_genelMenuTusu->mapToGlobal(QPoint(0, m_genelMenuTusu->height())));
    });
}

// exec blocks until the login window closes; any result but Accepted ends the process with code 0.
void TForm1::FormCreate()
{
    // The program start sets these before its own login window; a main window made on its own
    // (as the tests do) sets them here.
    ProgramBaslangici::uygulamaAdlariniKur();
    girisHazirla();
    auto giris = std::make_unique<Tgirisform>(this);
    girisPenceresiniBagla(*giris);
    if (giris->exec() != QDialog::Accepted) {
        platform::endProcess(0);
        return; // only reached when the process end is intercepted (tests)
    }
    // The login window is destroyed before girisSonrasi builds and shows this window.
    giris.reset();
    girisSonrasi();
}

// Returns at once; everything after login runs from the login window's finished signal.
void TForm1::acikGirisPenceresiyleBasla(Tgirisform *giris)
{
    girisHazirla();
    girisPenceresiniBagla(*giris);
    // Between the login window closing and this window showing, no window is up: the program
    // must not take that for its last window closed.
    auto acikKal = std::make_shared<QEventLoopLocker>();
    // Both lambdas hold the locker, so it is released only after the queued call has run
    // girisSonrasi and the window is up, or after the process end.
    connect(giris, &QDialog::finished, this, [this, giris, acikKal](int sonuc) {
        // The window is still inside its own handlers here; it goes once they have returned.
        QMetaObject::invokeMethod(
            this,
            [this, giris, sonuc, acikKal] {
                delete giris;
                if (sonuc != QDialog::Accepted) {
                    platform::endProcess(0);
                    return; // only reached when the process end is intercepted (tests)
                }
                girisSonrasi();
            },
            Qt::QueuedConnection);
    });
}

// Called before each login so that no earlier opening-ad count or login record survives, and so
// the connection has host and port before the login window uses it.
void TForm1::girisHazirla()
{
    m_acilisadet = 0;
    setWindowTitle(QStringLiteral("Parvela Online Sipariş Programı"));

    // The workstation fields come with the server's answer (GirisBilgisiAl fills them there).
    m_sbilgi = TSonucBilgisi();

    m_bagc.setParam(QStringLiteral("HostName"), publishedServerAddress());
    m_bagc.setParam(QStringLiteral("Port"), QString::number(platform::Deployment::serverPort()));
}

void TForm1::girisPenceresiniBagla(Tgirisform &giris)
{
    giris.bagim = &m_bagc;
    giris.Bilgim = &m_sbilgi;
    GirisAkisi::bagla(giris);
}

void TForm1::girisSonrasi()
{
    // kur runs first because the user-type step and the start-up task use the pages and labels it
    // creates.
    kur();
    kullaniciTipineUyarla();
    showMaximized();
    baslangicGoreviniBaslat();
}

// Types 1 and 2 get the customer switch and adapt stock, new, campaign and basket; type 3 adapts
// only the basket; type 4 hides the campaign tab and adapts stock and new; any other type keeps
// the defaults. Hiding keeps the tab at index 5, so the enum indices stay valid.
void TForm1::kullaniciTipineUyarla()
{
    const int tip = m_sbilgi.MusteriTipi;
    if (tip == 1 || tip == 2) {
        m_musteritus->show();
        m_stok->kullaniciTipiniUygula(tip);
        m_yeniler->kullaniciTipiniUygula(tip);
        m_kampanyali->kullaniciTipiniUygula(tip);
        m_sepet->kullaniciTipineUyarla(tip);
    } else if (tip == 3) {
        m_sepet->kullaniciTipineUyarla(tip);
    } else if (tip == 4) {
        m_sekmeler->setTabVisible(KampanyaliStoklar, false);
        m_stok->kullaniciTipiniUygula(tip);
        m_yeniler->kullaniciTipiniUygula(tip);
    }
}

// Called on the UI thread, from the start-up task through runOnUiAndWait and from CariDegistir.
// The representative line joins name, phone and mail into one text.
void TForm1::AnaBilgiAl()
{
    m_kullanicilbl->setText(m_sbilgi.ADI);
    m_cariadilbl->setText(m_sbilgi.CariAdi);
    m_saticilbl->setText(m_sbilgi.SaticiAdi + QStringLiteral(" Telefonu: ") + m_sbilgi.SaticiTelefon
                         + QStringLiteral(" email: ") + m_sbilgi.SaticiMail);
}

void TForm1::sekmeBasligiYaz(int sekme, const QString &baslik)
{
    m_sekmeler->setTabText(sekme, baslik);
}

void TForm1::baslangicGoreviniBaslat()
{
    // The clone is taken here so the task never reads the main connection itself.
    auto kopya = std::shared_ptr<DSConnection>(m_bagc.clone());
    // The steps run in this order on the task; each UI change is sent to the UI through
    // runOnUiAndWait. The finish callback needs m_acilisadet from AcilisReklamAdetAl, and BalonYaz
    // runs after it, so its column 3 can rewrite the announcements caption.
    m_baslangicGorevi = platform::Task::run(
        this,
        [this, kopya] {
            platform::Task::runOnUiAndWait([this] { AnaBilgiAl(); });
            KayanYaziAl(*kopya);
            BannerREsimAl(*kopya);
            AcilisReklamAdetAl(*kopya);
            BalonYaz(*kopya);
        },
        [this] {
            m_baslangicBitti = true;
            AcilisReklamGoster();
            Q_EMIT baslangicTamamlandi();
        });
}

// A failed call leaves the current ticker running; a blank text stops and clears it, then restarts
// it with no item.
void TForm1::KayanYaziAl(const DSConnection &kopya)
{
    QString metin;
    if (!adimCalistir(kopya, [&](TServerMethods1Client &p) { metin = p.KayanYaziGetir(); }))
        return;
    platform::Task::runOnUiAndWait([this, &metin] {
        m_kayanyazi->stop();
        m_kayanyazi->clear();
        if (!metin.trimmed().isEmpty())
            m_kayanyazi->addItem(metin);
        m_kayanyazi->start();
    });
}

// The call's result is not checked: gif gets a value only when the copy inside the call returns
// one, so a throw leaves it empty.
void TForm1::BannerREsimAl(const DSConnection &kopya)
{
    std::optional<QByteArray> gif;
    adimCalistir(kopya, [&](TServerMethods1Client &p) {
        qint64 boy = 0;
        RemoteStream *akis = p.BannerResimVer(boy);
        gif = KopyalaAkis(akis, boy, 1024);
    });
    if (!gif)
        return; // the built-in banner stays
    platform::Task::runOnUiAndWait([this, &gif] {
        m_banner->stop();
        m_banner->setEnabled(false);
        m_banner->setData(*gif);
        m_banner->setEnabled(true);
        m_banner->start();
    });
}

// The count is zeroed first, so a failed call leaves AcilisReklamGoster with nothing to show. E.g.
// 3 gives the caption "3=Duyurular".
void TForm1::AcilisReklamAdetAl(const DSConnection &kopya)
{
    m_acilisadet = 0;
    int adet = 0;
    if (!adimCalistir(kopya, [&](TServerMethods1Client &p) { adet = p.AcilisReklamAdet(); }))
        return;
    platform::Task::runOnUiAndWait([this, adet] {
        m_acilisadet = adet;
        sekmeBasligiYaz(Duyurular, QString::number(adet) + QStringLiteral("=Duyurular"));
    });
}

// The login record is copied on the UI thread and handed to the call as an owned object.
void TForm1::BalonYaz(const DSConnection &kopya)
{
    MemTable balon;
    auto bilgi = std::make_unique<TSonucBilgisi>(platform::Task::runOnUiAndWait([this] { return m_sbilgi; }));
    if (!adimCalistir(kopya, [&](TServerMethods1Client &p) { CopyResultSet(p.BalonGetir(std::move(bilgi)), balon); }))
        return;
    // Columns 0 to 4 map to these tabs in order; any column past the fifth is ignored, and with
    // several rows the last row's captions stay.
    static const int sekmeler[] = {Sepet, YeniStoklar, KampanyaliStoklar, Duyurular, Bakiyeler};
    for (int satir = 0; satir < balon.rowCount(); ++satir) {
        platform::Task::runOnUiAndWait([&] {
            for (int kolon = 0; kolon < std::min(5, balon.columnCount()); ++kolon)
                sekmeBasligiYaz(sekmeler[kolon], balonBasligi(kolon, balon.value(satir, kolon)));
        });
    }
}

// Runs after the start-up task; a zero count or a rejected viewer ends it without a jump or
// search.
void TForm1::AcilisReklamGoster()
{
    if (m_acilisadet == 0)
        return;
    QString arama;
    {
        std::unique_ptr<Tacilisreklam> reklam(Tacilisreklam::Ac(this, m_bagc, m_sbilgi));
        if (reklam->exec() != QDialog::Accepted)
            return;
        arama = reklam->arama();
    }
    // The viewer is gone before anything starts. Its key jumps like an announcement's, so a
    // tab hidden for this user type (the campaign tab of type 4) stays hidden.
    if (arama == QStringLiteral("#KAMPANYA#"))
        m_duyurular->sekmeAc(0);
    else if (arama == QStringLiteral("#YENİ#"))
        m_duyurular->sekmeAc(1);
    else
        m_duyurular->ara(arama);
}

// The dialog has its own scope, so it is gone before the reloads; its result is not read, so the
// steps below run however it was closed.
void TForm1::CariDegistir()
{
    {
        Tseccari secim(this);
        secim.bag = &m_bagc;
        secim.bilgim = &m_sbilgi;
        secim.SepetSayisiYaz();
        secim.TusSonuclari();
        secim.exec();
    }
    // Loads still running were asked for the previous customer: none of their rows may appear.
    for (ArkaPlanYukleyici *yukleyici : findChildren<ArkaPlanYukleyici *>())
        yukleyici->iptalEt();
    // Labels, basket and stock list are reloaded for the customer now in m_sbilgi, and the view
    // returns to the stock list with the search selected.
    AnaBilgiAl();
    m_sepet->SepetAl();
    m_stok->cariDegisti();
    if (m_sekmeler->currentIndex() != StokListesi)
        m_sekmeler->setCurrentIndex(StokListesi);
    aramayaOdaklan();
}

void TForm1::aramayaOdaklan()
{
    m_stok->araedit()->selectAll();
    m_stok->araedit()->setFocus();
}

// Each tab loads its data when shown; the stock list has no case and is left as it is.
void TForm1::sekmeGosterildi(int index)
{
    // The embedded balances window lives only while its tab is shown.
    if (index != Bakiyeler)
        m_bakiyeler->gizle();
    switch (index) {
    case Sepet:
        m_sepet->activate();
        break;
    case YeniStoklar:
        m_yeniler->yukle();
        break;
    case KampanyaliStoklar:
        m_kampanyali->yukle();
        break;
    case Duyurular:
        m_duyurular->yukle();
        break;
    case OncekiSiparisler:
        m_onceki->yukle();
        break;
    case CariEkstre:
        m_ekstre->yukle();
        break;
    case Bakiyeler:
        m_bakiyeler->goster();
        break;
    case SanalPos:
        m_sanalpos->SanalPosAc();
        break;
    case Dosyalar:
        m_dosyalar->yukle();
        break;
    default:
        break;
    }
}

// m_cikisOnaylandi lets a close that follows a confirmed exit through without a second question.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_cikisOnaylandi) {
        event->accept();
        return;
    }
    const int cevap = MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mesaj::Soru,
                                  mesaj::SetEvetHayir, mesaj::DugmeEvet);
    if (cevap != mesaj::SonucEvet) {
        event->ignore();
        return;
    }
    // Set before CikisGonder, so a close arriving while it runs is accepted at once.
    m_cikisOnaylandi = true;
    CikisGonder();
    event->accept();
}

void TForm1::CikisGonder()
{
    CikisBildirimi::gonderVeBitir(m_bagc, m_sbilgi);
}
