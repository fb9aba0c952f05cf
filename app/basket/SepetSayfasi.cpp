/*
 * Drives the basket tab: a grid over the basket table, the delivery and cargo choices, the note,
 * the totals and the Gönder and Excel buttons. Basket calls go through m_servis. activate clears
 * the balance warning and fetches a new one in the background, then reloads the basket and the
 * choices. Choosing a cargo type loads its firms, and choosing a firm shows that firm's warning. A
 * tick is saved on the server before it goes into the table, and the totals are computed again
 * from the table after each change. Gönder reloads the basket, checks the choices, asks for
 * confirmation and submits.
 */
#include "app/basket/SepetSayfasi.h"

#include "widgets/ExcelKaydet.h"
#include "app/basket/SecenekGrubu.h"
#include "app/basket/SepetKolonlari.h"
#include "app/basket/SepetToplami.h"
#include "app/basket/TONAYSIP.h"
#include "identity/AmountFormat.h"
#include "identity/BaglantiKontrol.h"
#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "orders/AcilisDegerleri.h"
#include "orders/SepeteEkle.h"
#include "orders/THizliSiparis.h"
#include "orders/UzakCagri.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"
#include "remote/DSException.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The tick column; the focused field is compared with it case-insensitively to tell a tick toggle
// from a line edit.
const QString secAlani = QStringLiteral("SEC");

// A missing column reads as 0, so in a table without SEC every line counts as unticked.
int sayiKolonu(const MemTable &t, int satir, const char *kolon)
{
    const int c = t.columnIndex(QLatin1String(kolon));
    return c < 0 ? 0 : int(t.integer(satir, c));
}

// Screen width decides between the weights and size-to-content: wider than 1152 uses weights.
constexpr int genisEkranEsigi = 1153;
constexpr int genislikPayi = 30;

} // namespace

SepetSayfasi::SepetSayfasi(DSConnection &bagc, TSonucBilgisi &sbilgi, QWidget *parent)
    : QWidget(parent), m_bagc(bagc), m_sbilgi(sbilgi), m_servis(bagc, sbilgi)
{
    setObjectName(QStringLiteral("ssepet"));
    auto *duzen = new QVBoxLayout(this);
    // The upper part takes all the spare height; the lower part is capped at 240 pixels.
    duzen->addWidget(ustKisimKur(), 1);
    duzen->addWidget(altKisimKur());
    // Writes default totals so the labels have text before the first basket arrives.
    toplamlariYaz({});
}

SepetSayfasi::~SepetSayfasi()
{
    // The grid must not outlive the table it shows.
    m_grid->detach();
}

QWidget *SepetSayfasi::ustKisimKur()
{
    auto *ust = new QWidget(this);
    auto *duzen = new QVBoxLayout(ust);
    duzen->setContentsMargins(0, 0, 0, 0);

    m_grid = new DataGrid(ust);
    m_grid->setObjectName(QStringLiteral("cxGrid2"));
    m_grid->setTitle(QStringLiteral("Sepet"));
    m_grid->setColumns(sepetKolonlari(0));
    m_grid->setRowHeight(40);
    m_grid->setHeaderHeight(40);
    m_grid->setFocusFrame(false);
    m_grid->setFooterItems({{QStringLiteral("SEC"), DataGrid::FooterItem::Count},
                            {QStringLiteral("VERILISTARIHI"), DataGrid::FooterItem::Count},
                            {QStringLiteral("MIKTAR"), DataGrid::FooterItem::Sum},
                            {QStringLiteral("NETTUTAR"), DataGrid::FooterItem::Sum}});
    m_grid->setWeightRule(genisEkranEsigi, genislikPayi);
    // The weight rule is measured against the screen's width, not the widget's. Before the page is
    // on a screen the primary screen is used, and with no screen at all the width is 0.
    m_grid->setReferenceWidth([this] {
        const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
        return ekran ? ekran->geometry().width() : 0;
    });
    m_grid->setLayoutOnResize(true);
    // The grid keeps a pointer to m_sepet: it is detached before the table is replaced, and again
    // in the destructor.
    m_grid->attach(&m_sepet);
    // Whether this toggles the tick or opens the line editor depends on the focused column; see
    // Deitir1Click.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { HatalariRaporla([this] { Deitir1Click(); }); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->addAction(QStringLiteral("Satır Değiştir"), this, [this] { HatalariRaporla([this] { Deitir1Click(); }); });
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("Satır Sil"), this, [this] { HatalariRaporla([this] { SatrSil1Click(); }); });
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("Hepsini Sil"), this, [this] { HatalariRaporla([this] { HepsiniSil1Click(); }); });
    m_grid->setContextMenu(m_popup);
    duzen->addWidget(m_grid, 1);

    auto *panel = new QWidget(ust);
    auto *panelDuzeni = new QHBoxLayout(panel);
    panelDuzeni->setContentsMargins(0, 0, 0, 0);
    m_hepsiniSec = new QPushButton(QStringLiteral("Hepsini Seç"), panel);
    m_secimleriKaldir = new QPushButton(QStringLiteral("Seçimleri Kaldır"), panel);
    connect(m_hepsiniSec, &QPushButton::clicked, this, [this] { HatalariRaporla([this] { Button4Click(); }); });
    connect(m_secimleriKaldir, &QPushButton::clicked, this, [this] { HatalariRaporla([this] { Button5Click(); }); });
    m_hizliSiparis = new QPushButton(QStringLiteral("Hızlı Sipariş"), panel);
    m_hizliSiparis->setObjectName(QStringLiteral("hizlisiparis"));
    connect(m_hizliSiparis, &QPushButton::clicked, this, [this] { HatalariRaporla([this] { hizliSiparisClick(); }); });
    m_lbluyarbakiye = new QLabel(panel);
    m_lbluyarbakiye->setObjectName(QStringLiteral("lbluyarbakiye"));
    // The warning itself is the label's accessible name, as it is for every value label here.
    m_lbluyarbakiye->setAccessibleDescription(QStringLiteral("Bakiye uyarısı"));
    m_lbluyarbakiye->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 16px;"));
    // Plain text, so a warning from the server is never read as markup.
    m_lbluyarbakiye->setTextFormat(Qt::PlainText);
    panelDuzeni->addWidget(m_hepsiniSec);
    panelDuzeni->addWidget(m_secimleriKaldir);
    panelDuzeni->addWidget(m_hizliSiparis);
    panelDuzeni->addWidget(m_lbluyarbakiye, 1);
    duzen->addWidget(panel);
    return ust;
}

QWidget *SepetSayfasi::altKisimKur()
{
    auto *alt = new QWidget(this);
    alt->setMaximumHeight(240); // the grid gets the rest of the height
    auto *duzen = new QHBoxLayout(alt);
    duzen->setContentsMargins(0, 0, 0, 0);

    m_teslimbox = new SecenekGrubu(QStringLiteral("Teslim Durumu"), alt);
    m_teslimbox->setObjectName(QStringLiteral("teslimbox"));
    m_boxkargo = new SecenekGrubu(QStringLiteral("Kargo Türleri"), alt);
    m_boxkargo->setObjectName(QStringLiteral("boxkargo"));
    connect(m_boxkargo, &SecenekGrubu::secildi, this, [this] { HatalariRaporla([this] { boxkargoClick(); }); });

    auto *kargoGrubu = new QGroupBox(QStringLiteral("Kargo"), alt);
    auto *kargoDuzeni = new QVBoxLayout(kargoGrubu);
    m_kargocombo = new QComboBox(kargoGrubu);
    m_kargocombo->setObjectName(QStringLiteral("kargocombo"));
    m_kargocombo->setAccessibleName(QStringLiteral("Kargo"));
    m_kargocombo->setMinimumContentsLength(18);
    connect(m_kargocombo, &QComboBox::currentIndexChanged, this, [this] { kargocomboChange(); });
    m_uyarikargo = new QLabel(kargoGrubu);
    m_uyarikargo->setObjectName(QStringLiteral("uyarikargo"));
    m_uyarikargo->setAccessibleDescription(QStringLiteral("Kargo uyarısı"));
    m_uyarikargo->setWordWrap(true);
    m_uyarikargo->setTextFormat(Qt::PlainText);
    kargoDuzeni->addWidget(m_kargocombo);
    kargoDuzeni->addWidget(m_uyarikargo, 1);

    auto *mesajGrubu = new QGroupBox(QStringLiteral("Mesaj"), alt);
    auto *mesajDuzeni = new QHBoxLayout(mesajGrubu);
    m_aciklamagir = new QPlainTextEdit(mesajGrubu);
    m_aciklamagir->setObjectName(QStringLiteral("aciklamagir"));
    m_aciklamagir->setAccessibleName(QStringLiteral("Mesaj"));
    // Tab moves the focus on instead of typing a tab character, so the page's tab order goes
    // through the note.
    m_aciklamagir->setTabChangesFocus(true);
    mesajDuzeni->addWidget(m_aciklamagir, 1);
    mesajDuzeni->addWidget(toplamlarKur());

    auto *tuslar = new QVBoxLayout;
    m_gonder = new QPushButton(QStringLiteral("Gönder"), alt);
    m_excel = new QPushButton(QStringLiteral("Excel Kaydet"), alt);
    m_gonder->setMinimumHeight(48);
    connect(m_gonder, &QPushButton::clicked, this, [this] { HatalariRaporla([this] { Button1Click(); }); });
    connect(m_excel, &QPushButton::clicked, this, [this] { HatalariRaporla([this] { Button2Click(); }); });
    tuslar->addWidget(m_gonder);
    tuslar->addWidget(m_excel);
    tuslar->addStretch();

    duzen->addWidget(m_teslimbox);
    duzen->addWidget(m_boxkargo);
    duzen->addWidget(kargoGrubu);
    duzen->addWidget(mesajGrubu, 1);
    duzen->addLayout(tuslar);
    return alt;
}

QWidget *SepetSayfasi::toplamlarKur()
{
    auto *blok = new QWidget(this);
    auto *form = new QFormLayout(blok);
    auto degerEtiketi = [&](const QString &baslik, const char *ad, bool kalin) {
        auto *deger = new QLabel(blok);
        deger->setObjectName(QLatin1String(ad));
        deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        deger->setMinimumWidth(120);
        auto *yazi = new QLabel(baslik, blok);
        yazi->setBuddy(deger);
        // No accessible name: a screen reader then reads the amount itself, kept current by
        // every setText, labelled by its caption.
        deger->setAccessibleDescription(baslik.chopped(1));
        if (kalin) {
            QFont f = yazi->font();
            f.setBold(true);
            yazi->setFont(f);
            deger->setFont(f);
        }
        form->addRow(yazi, deger);
        return deger;
    };
    m_aratoplaml = degerEtiketi(QStringLiteral("Toplam:"), "aratoplaml", false);
    m_indiriml = degerEtiketi(QStringLiteral("İndirim Toplam:"), "indiriml", false);
    m_nettutarl = degerEtiketi(QStringLiteral("Ara Toplam:"), "nettutarl", false);
    m_vergil = degerEtiketi(QStringLiteral("Vergi:"), "vergil", false);
    m_geneltoplaml = degerEtiketi(QStringLiteral("Genel Toplam:"), "geneltoplaml", true);
    return blok;
}

void SepetSayfasi::kullaniciTipineUyarla(int musteriTipi)
{
    // Replaces the columns with the set for this customer type; the constructor starts with type
    // 0.
    m_grid->setColumns(sepetKolonlari(musteriTipi));
}

// --- loading -------------------------------------------------------------------------------

void SepetSayfasi::activate()
{
    // The old warning goes at once, and the new one arrives later from the background check.
    m_lbluyarbakiye->clear();
    CariBakiyeUyariBak();
    HatalariRaporla([this] {
        SepetAl();
        TeslimKargoAl();
    });
}

void SepetSayfasi::CariBakiyeUyariBak()
{
    // Each check takes a new generation number. Only the latest check may write the label, so
    // after two quick activates the first answer, arriving late, is dropped.
    const int nesil = ++m_uyariNesli;
    const int carino = m_servis.carino();
    std::shared_ptr<DSConnection> kopya(m_bagc.clone());
    QPointer<SepetSayfasi> sayfa(this);
    // No context object is passed: the worker may outlive the page, and it reaches the page only
    // through the QPointer on the UI thread.
    platform::Task::run(nullptr, [kopya, carino, sayfa, nesil] {
        if (!BaglantiKontrol(*kopya, 0))
            return; // the label stays empty
        QString metin;
        try {
            TServerMethods1Client proxy(*kopya);
            metin = proxy.CariVadeGunGecmismiBul(carino);
        } catch (...) {
            metin.clear();
        }
        // The clone is closed by the worker itself once the call is done.
        kopya->close();
        // The worker waits until the UI thread has run this, so metin, captured by reference,
        // stays alive throughout.
        platform::Task::runOnUiAndWait([&] {
            if (sayfa && sayfa->m_uyariNesli == nesil) {
                sayfa->m_lbluyarbakiye->setText(metin);
                Q_EMIT sayfa->bakiyeUyarisiGeldi();
            }
        });
    });
}

void SepetSayfasi::SepetAl()
{
    HatalariRaporla([this] { sepetiYukle(); });
}

bool SepetSayfasi::sepetiYukle()
{
    // When the service gives no table, the basket, caption and totals already shown are kept.
    std::optional<MemTable> yeni = m_servis.SepetVer();
    if (!yeni)
        return false;
    // Detaching before the move keeps the grid from reading a table that is being replaced.
    m_grid->detach();
    m_sepet = std::move(*yeni);
    m_grid->attach(&m_sepet);
    // The caption is the row count before the tab name: 3 lines give "3=Sepet".
    Q_EMIT captionChanged(QString::number(m_sepet.rowCount()) + QStringLiteral("=Sepet"));
    SepetToplamHesapla();
    return true;
}

void SepetSayfasi::TeslimKargoAl()
{
    const std::optional<SepetServisi::TeslimKargo> secenekler = m_servis.TeslimKargoVer();
    if (!secenekler)
        return;
    m_teslimbox->temizle();
    for (const SepetServisi::Secenek &s : secenekler->teslim)
        m_teslimbox->ekle(s.metin, s.id);
    // The second option by default; with fewer, the last one.
    m_teslimbox->secIndeks(std::min(1, m_teslimbox->sayi() - 1));
    m_boxkargo->temizle();
    for (const SepetServisi::Secenek &s : secenekler->kargo)
        m_boxkargo->ekle(s.metin, s.id);
    // The groups have new buttons now, so the Tab chain is rebuilt to include them.
    sekmeSirasiniKur();
}

void SepetSayfasi::sekmeSirasiniKur()
{
    // The radio buttons are made after everything else, so they would come last in the Tab
    // order: put every control back in the order the page shows them.
    QList<QWidget *> sira{m_grid->view(), m_hepsiniSec, m_secimleriKaldir, m_hizliSiparis};
    for (SecenekGrubu *grup : {m_teslimbox, m_boxkargo}) {
        for (int i = 0; i < grup->sayi(); ++i)
            sira.append(grup->dugme(i));
    }
    sira << m_kargocombo << m_aciklamagir << m_gonder << m_excel;
    // Each control is chained to the next, so the whole list becomes the Tab order.
    for (int i = 1; i < sira.size(); ++i)
        QWidget::setTabOrder(sira.at(i - 1), sira.at(i));
}

void SepetSayfasi::boxkargoClick()
{
    m_uyarikargo->clear();
    // No chosen type loads no firms, and the warning stays clear.
    if (m_boxkargo->seciliIndeks() >= 0)
        KargolarAl(m_boxkargo->seciliId());
}

void SepetSayfasi::KargolarAl(int kargoTuru)
{
    std::optional<MemTable> firmalar = m_servis.KargolarVer(kargoTuru);
    if (!firmalar)
        return;
    m_kargo = std::move(*firmalar);
    const int ad = m_kargo.columnIndex(QStringLiteral("ADI"));
    // The blank first item is index 0, meaning no firm; Button1Click refuses an index of 0 or
    // less.
    QStringList ogeler{QStringLiteral(" ")};
    for (int satir = 0; ad >= 0 && satir < m_kargo.rowCount(); ++satir)
        ogeler.append(m_kargo.text(satir, ad));
    // Refilling blocks currentIndexChanged so kargocomboChange does not run for each item added;
    // the warning is cleared here instead.
    const QSignalBlocker sessiz(m_kargocombo);
    m_kargocombo->clear();
    m_kargocombo->addItems(ogeler);
    m_uyarikargo->clear();
}

void SepetSayfasi::kargocomboChange()
{
    const int ad = m_kargo.columnIndex(QStringLiteral("ADI"));
    const int uyari = m_kargo.columnIndex(QStringLiteral("UYARI"));
    QString metin;
    for (int satir = 0; ad >= 0 && uyari >= 0 && satir < m_kargo.rowCount(); ++satir) {
        // Firms are matched by their shown name, so the first row with that name wins; when no row
        // matches, the warning is cleared.
        if (m_kargo.text(satir, ad) == m_kargocombo->currentText()) {
            metin = m_kargo.text(satir, uyari);
            break;
        }
    }
    m_uyarikargo->setText(metin);
}

// --- totals --------------------------------------------------------------------------------

void SepetSayfasi::SepetToplamHesapla()
{
    // The :: picks the free function of the same name, which computes the totals from the table.
    toplamlariYaz(::SepetToplamHesapla(m_sepet));
}

void SepetSayfasi::toplamlariYaz(const SepetToplamlari &t)
{
    m_aratoplaml->setText(formatAmount(t.toplam));
    m_indiriml->setText(formatAmount(t.indirim));
    m_nettutarl->setText(formatAmount(t.araToplam));
    m_vergil->setText(formatAmount(t.vergi));
    m_geneltoplaml->setText(formatAmount(t.genelToplam));
}

// --- selection marks and line changes ------------------------------------------------------

int SepetSayfasi::odaktakiSatir() const
{
    const int satir = m_grid->currentSourceRow();
    // The grid's current row is checked against the table; anything outside 0..rowCount()-1 gives
    // -1.
    return satir >= 0 && satir < m_sepet.rowCount() ? satir : -1;
}

void SepetSayfasi::Deitir1Click()
{
    const int satir = odaktakiSatir();
    if (satir < 0)
        return;
    const int sirano = sayiKolonu(m_sepet, satir, "SIRANO");
    m_sepet.setCurrentRow(satir);
    // In the SEC column the action toggles the tick; in any other column it opens the line editor
    // for this SIRANO.
    if (m_grid->currentField().compare(secAlani, Qt::CaseInsensitive) != 0) {
        SepetSatirDegistir(sirano);
        return;
    }
    // 0 becomes 1, and any other value becomes 0.
    const int yeni = sayiKolonu(m_sepet, satir, "SEC") == 0 ? 1 : 0;
    // On failure the row is left as it is; after an exception SecimKaydet has already reloaded the
    // basket.
    if (!SecimKaydet(sirano, yeni))
        return;
    m_sepet.setValue(satir, secAlani, yeni);
    m_grid->refreshRow(satir);
    SepetToplamHesapla();
}

void SepetSayfasi::SepetSatirDegistir(int sirano)
{
    ::SepetSatirDegistir(window(), m_bagc, m_sbilgi, *this, sirano);
}

// A mark is written into the table only once the server has it, so the ticks, the totals and the
// confirmation never count a line the order would leave out (or the other way round).
bool SepetSayfasi::SecimKaydet(int sirano, int secim)
{
    try {
        // A failed check has shown its message and sent nothing: the table is what the server holds.
        return m_servis.SecimKaydet(sirano, secim);
    } catch (const DSException &hata) {
        // A broken transfer gets its own message because the reload below follows; any other
        // DSException is reported as it is.
        if (aktarimHatasi(hata))
            MesajGoster(QStringLiteral("Seçim kaydedilirken bağlantı kesildi; sepetiniz sunucudan yeniden yükleniyor."),
                        mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
        else
            HataRaporla(hata);
    } catch (const std::exception &hata) {
        HataRaporla(hata);
    }
    // The mark may have been stored before the connection broke, or the line is gone: the basket
    // is shown as the server holds it.
    SepetAl();
    // Every exception path returns false, so callers never write the mark.
    return false;
}

void SepetSayfasi::hepsiniIsaretle(int secim)
{
    // One failure ends the walk: the lines after it would most likely fail alike, each with a message.
    for (int satir = 0; satir < m_sepet.rowCount(); ++satir) {
        m_sepet.setCurrentRow(satir);
        // One server call per line. Rows before a failure stay marked on the server, and the
        // reload inside SecimKaydet has already replaced the table the refresh below shows.
        if (!SecimKaydet(sayiKolonu(m_sepet, satir, "SIRANO"), secim))
            break;
        m_sepet.setValue(satir, secAlani, secim);
    }
    m_grid->refresh();
    SepetToplamHesapla();
    // searchFocusRequested is emitted only when the m_searchIdle hook is set and returns true.
    if (m_searchIdle && m_searchIdle())
        Q_EMIT searchFocusRequested();
}

void SepetSayfasi::Button4Click()
{
    hepsiniIsaretle(1);
}

void SepetSayfasi::Button5Click()
{
    hepsiniIsaretle(0);
}

void SepetSayfasi::SatrSil1Click()
{
    const int satir = odaktakiSatir();
    if (satir < 0)
        return;
    const int sirano = sayiKolonu(m_sepet, satir, "SIRANO");
    m_sepet.setCurrentRow(satir);
    // The line is described to the server as BARKOD-STOKADI, for example "869123-Fren Balatası".
    const QString aciklama = kolonMetni(m_sepet, satir, QStringLiteral("BARKOD")) + QLatin1Char('-') +
                             kolonMetni(m_sepet, satir, QStringLiteral("STOKADI"));
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mesaj::Soru, mesaj::SetEvetHayir,
                    mesaj::DugmeHayir) != mesaj::SonucEvet)
        return;
    // A refused delete leaves the basket as it is shown, with no reload.
    if (!m_servis.SatirSil(sirano, aciklama))
        return;
    SepetAl();
    MesajGoster(QStringLiteral("Satır silindi !"), mesaj::Bilgi, mesaj::SetTamam, mesaj::DugmeTamam);
}

void SepetSayfasi::HepsiniSil1Click()
{
    // An empty basket asks nothing and sends nothing.
    if (!KayitVarmi(m_sepet))
        return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mesaj::Soru, mesaj::SetEvetHayir,
                    mesaj::DugmeHayir) != mesaj::SonucEvet)
        return;
    if (!m_servis.HepsiniSil())
        return;
    MesajGoster(QStringLiteral("Sepet Silindi !"), mesaj::Bilgi, mesaj::SetTamam, mesaj::DugmeTamam);
    SepetAl();
}

void SepetSayfasi::hizliSiparisClick()
{
    THizliSiparis::Ac(window(), m_bagc, m_sbilgi, *this);
}

// --- export --------------------------------------------------------------------------------

void SepetSayfasi::Button2Click()
{
    ExcelKaydet(this, *m_grid, m_kayitYoluSorucu);
}

// --- the order -----------------------------------------------------------------------------

void SepetSayfasi::uyar(const QString &metin)
{
    MesajGoster(metin, mesaj::Uyari, mesaj::SetTamam, mesaj::DugmeTamam);
}

// The chosen firm's SIRANO, found by its shown name; it is 0 for the blank item or a name with no
// row.
int SepetSayfasi::kargoFirmasiSirano() const
{
    const int ad = m_kargo.columnIndex(QStringLiteral("ADI"));
    const int sirano = m_kargo.columnIndex(QStringLiteral("SIRANO"));
    for (int satir = 0; ad >= 0 && sirano >= 0 && satir < m_kargo.rowCount(); ++satir) {
        if (m_kargo.text(satir, ad) == m_kargocombo->currentText())
            return int(m_kargo.integer(satir, sirano));
    }
    return 0;
}

QString SepetSayfasi::onayMetni() const
{
    // Joined with CRLF. Tutar repeats the grand-total label's text, so the dialog shows the same
    // amount as the page.
    return QStringList{
        QStringLiteral("Kullanıcı: ") + m_sbilgi.ADI,
        QStringLiteral("Cari     : ") + m_sbilgi.CariAdi,
        QStringLiteral("Teslim   : ") + m_teslimbox->seciliMetin(),
        QStringLiteral("Kargo    : ") + m_boxkargo->seciliMetin(),
        QStringLiteral("Tutar    : ") + m_geneltoplaml->text(),
        QStringLiteral("Kargo    : ") + m_kargocombo->currentText(),
        QStringLiteral("Açıklama : ") + m_aciklamagir->toPlainText(),
    }.join(QStringLiteral("\r\n"));
}

void SepetSayfasi::Button1Click()
{
    // The server orders the ticked lines of its own basket, which someone else working for this
    // customer may have changed since the last load: the checks and the confirmation go by what
    // it holds now. A reload that fails has shown why and ends here. A submission still open (its
    // answer was lost) is repeated as confirmed, under its key, so the server answers with its
    // first result; a reload would find its lines gone into the order.
    if (!m_servis.gonderimAcik() && !sepetiYukle())
        return;
    // The checks follow the page's order, and each stops at the first warning.
    if (!SeciliVarmi(m_sepet)) {
        uyar(QStringLiteral("Gönderilecek Parça Yok "));
        return;
    }
    if (m_teslimbox->seciliIndeks() < 0) {
        uyar(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"));
        return;
    }
    if (m_boxkargo->seciliIndeks() < 0) {
        uyar(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"));
        return;
    }
    // Index 0 is the blank item and -1 an empty combo; both count as no firm chosen.
    if (m_kargocombo->currentIndex() <= 0) {
        uyar(QStringLiteral("Lütfen Kargo  Seçiniz !"));
        m_kargocombo->setFocus();
        return;
    }

    // The content is taken before the dialog opens, so what is submitted is what was checked and
    // summed up above.
    const SiparisIcerigi icerik = gonderilecekler();
    // The balance warning text goes into the confirmation beside the summary.
    TONAYSIP onay(onayMetni(), m_lbluyarbakiye->text(), window());
    if (onay.exec() == QDialog::Accepted)
        SiparisGonder(icerik);
}

SiparisIcerigi SepetSayfasi::gonderilecekler() const
{
    SiparisIcerigi icerik;
    icerik.teslim = m_teslimbox->seciliId();
    icerik.kargo = m_boxkargo->seciliId();
    icerik.kargoFirmasi = kargoFirmasiSirano();
    icerik.aciklama = m_aciklamagir->toPlainText();
    const int miktar = m_sepet.columnIndex(QStringLiteral("MIKTAR"));
    for (int satir = 0; satir < m_sepet.rowCount(); ++satir) {
        // Only a SEC of exactly 1 counts as ticked; without a MIKTAR column each quantity is sent
        // as 0.0.
        if (sayiKolonu(m_sepet, satir, "SEC") == 1)
            icerik.satirlar.append({sayiKolonu(m_sepet, satir, "SIRANO"), miktar < 0 ? 0.0 : m_sepet.real(satir, miktar)});
    }
    return icerik;
}

bool SepetSayfasi::SiparisGonder(const SiparisIcerigi &icerik)
{
    // Three outcomes: sent, refused, or unknown when the answer was lost.
    switch (m_servis.SiparisKaydet(icerik)) {
    case SepetServisi::SiparisSonucu::Gonderildi:
        MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), mesaj::Bilgi, mesaj::SetTamam, mesaj::DugmeTamam);
        SepetAl();
        // The note is cleared only after a confirmed submission, so after a failure the same
        // content, note included, can be sent again.
        m_aciklamagir->clear();
        return true;
    case SepetServisi::SiparisSonucu::Gonderilmedi:
        MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
        return false;
    case SepetServisi::SiparisSonucu::Belirsiz:
        break;
    }
    // The answer was lost, not necessarily the order. What the server holds now is shown before
    // the user decides; a second "Gönder" with nothing changed repeats this submission's key, so
    // the server never orders it twice.
    MesajGoster(QStringLiteral("Sipariş gönderilirken bağlantı kesildi. Siparişiniz sunucuya ulaşmış olabilir; "
                               "sepetiniz ve önceki siparişleriniz yenileniyor, lütfen kontrol edip gerekirse "
                               "yeniden gönderin."),
                mesaj::Uyari, mesaj::SetTamam, mesaj::DugmeTamam);
    Q_EMIT siparisSonucuBelirsiz();
    // The reload shows whether the ticked lines have left the basket, that is, whether the order
    // arrived.
    SepetAl();
    return false;
}
