/*
 * The quick-order dialog. The user pastes codes with quantities, and a background task matches the
 * distinct codes on the server. The result appears as a preview grid, where the user picks a
 * product for lines with several candidates. The matched lines are then added to the basket in one
 * server call. The preview is held twice: m_onizleme keeps the match state and m_tablo the rows
 * the grid shows, so every change to one is copied into the other. m_eslesiyor blocks a second
 * match and adding while a match runs, and any user edit of the text discards the preview.
 */
#include "orders/THizliSiparis.h"

#include "identity/AmountFormat.h"
#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "orders/AdaySecimi.h"
#include "orders/DegerEtiketi.h"
#include "orders/PencereDugmesi.h"
#include "orders/SepetErisimi.h"
#include "orders/UzakCagri.h"
#include "remote/CallFrame.h"
#include "remote/DSConnection.h"
#include "remote/DSException.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"
#include "widgets/GridItemDelegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shown when the match task could not connect. A server error shows its own text instead.
const QString baglantiMesaji = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
// At most this many unreadable lines are listed; the rest are counted in one trailing line.
constexpr int gosterilecekHataSayisi = 15;

// Positions of the preview columns, in the order used by onizlemeTablosunuKur and satirDegerleri.
enum Kolon { SatirNo, Kod, Miktar, Sonuc, Barkod, Adi, Marka, Birim, StokDurumu, NetFiyat, Tutar };

// The result cell tinted by its kind, so the lines that need the user stand out in a long list.
class SonucHucresi : public GridItemDelegate
{
public:
    using GridItemDelegate::GridItemDelegate;

    // Lines awaiting a choice are matched by prefix, because satirDegerleri appends the candidate
    // count, as in " (3)". No-match and not-for-sale lines must equal their text exactly. A
    // selected row keeps the normal selection look.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString metin = index.data().toString();
        QColor renk;
        if (metin.startsWith(EslesmeOnizlemesi::durumMetni(EslesmeOnizlemesi::Durum::SecimBekliyor)))
            renk = QColor(0xff, 0xe0, 0x8a);
        else if (metin == EslesmeOnizlemesi::durumMetni(EslesmeOnizlemesi::Durum::EslesmeYok)
                 || metin == EslesmeOnizlemesi::durumMetni(EslesmeOnizlemesi::Durum::SatistaDegil))
            renk = QColor(0xf8, 0xb4, 0xb4);
        if (renk.isValid() && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, renk);
        GridItemDelegate::paint(painter, option, index);
    }
};

// Every column gets its Turkish caption here. SONUC gets the tinting delegate and DURUM the status
// kind.
QList<GridColumn> onizlemeKolonlari()
{
    struct Tanim
    {
        const char *alan;
        const char *baslik;
        int agirlik;
    };
    static const Tanim tanimlar[] = {
        {"SATIRNO", "Satır", 1}, {"KOD", "Kod", 3},     {"MIKTAR", "Miktar", 1},      {"SONUC", "Sonuç", 3},
        {"BARKOD", "Barkod", 2}, {"ADI", "Adı", 5},     {"MARKA", "Marka", 2},        {"BIRIM", "Birim", 1},
        {"DURUM", "Stok", 1},    {"NETFIYAT", "Net Fiyat", 2}, {"TUTAR", "Tutar", 2},
    };
    QList<GridColumn> kolonlar;
    for (const Tanim &t : tanimlar) {
        GridColumn c;
        c.field = QLatin1String(t.alan);
        c.caption = QString::fromUtf8(t.baslik);
        c.weight = t.agirlik;
        if (c.field == QLatin1String("DURUM"))
            c.kind = ColumnKind::Status;
        if (c.field == QLatin1String("SONUC")) {
            c.kind = ColumnKind::Custom;
            c.delegate = new SonucHucresi;
        }
        kolonlar.append(c);
    }
    return kolonlar;
}

// The column order here must match satirDegerleri's value order, because appendRow and setValue
// work by position.
void onizlemeTablosunuKur(MemTable &t)
{
    const std::pair<const char *, ValueType> kolonlar[] = {
        {"SATIRNO", ValueType::Int32}, {"KOD", ValueType::Text},      {"MIKTAR", ValueType::Double},
        {"SONUC", ValueType::Text},    {"BARKOD", ValueType::Text},   {"ADI", ValueType::Text},
        {"MARKA", ValueType::Text},    {"BIRIM", ValueType::Text},    {"DURUM", ValueType::Int32},
        {"NETFIYAT", ValueType::Double}, {"TUTAR", ValueType::Double},
    };
    for (const auto &[ad, tur] : kolonlar)
        t.addColumn({QLatin1String(ad), tur, tur == ValueType::Text ? 200 : 0});
    t.open();
    FloatFormatla(t);
}

// Returns eleven values, one per preview column. A line without a chosen candidate fills only
// number, code, quantity and result, leaving the product columns null. With a candidate, Tutar is
// the rounded net price times the typed quantity: 12.5 × 4 gives 50.
QVariantList satirDegerleri(const EslesmeOnizlemesi::Satir &s)
{
    QString sonuc = EslesmeOnizlemesi::durumMetni(s.durum());
    if (s.durum() == EslesmeOnizlemesi::Durum::SecimBekliyor)
        sonuc += QStringLiteral(" (%1)").arg(s.adaylar.size());
    const EslesmeAdayi *a = s.secilenAday();
    if (!a)
        return {s.girdi.satirNo, s.girdi.kod, s.girdi.miktar, sonuc, QVariant(), QVariant(), QVariant(), QVariant(),
                QVariant(), QVariant(), QVariant()};
    return {s.girdi.satirNo, s.girdi.kod, s.girdi.miktar, sonuc, a->barkod, a->adi, a->marka, a->birim, a->durum,
            a->netfiyat, Yuvarla(a->netfiyat * s.girdi.miktar)};
}

// What the match task hands back to the window.
struct EslesmeIsi
{
    std::unique_ptr<DSConnection> kopya;
    // Moved into KodlariEslestir, so it is empty once the call has been made.
    std::unique_ptr<TSonucBilgisi> bilgi;
    int carino = 0;
    QString kodlar;
    MemTable sonuc;
    // False only when onOwnClone reports no connection. A caught exception sets it to true, so the
    // exception's message is shown rather than baglantiMesaji.
    bool baglandi = false;
    QString hata;
};

} // namespace

// m_tablo gets its columns in onizlemeTablosunuKur before kur attaches the grid to it. With an
// owner, the dialog is centred on the owner's top-level window.
THizliSiparis::THizliSiparis(const DSConnection &bagc, const TSonucBilgisi &sbilgi, SepetErisimi &sepet, QWidget *owner)
    : QDialog(owner), m_bagc(bagc), m_sbilgi(sbilgi), m_sepet(sepet)
{
    setWindowTitle(QStringLiteral("Hızlı Sipariş"));
    setObjectName(QStringLiteral("hizlisiparis"));
    setSizeGripEnabled(true);
    onizlemeTablosunuKur(m_tablo);
    kur();
    resize(1100, 700);
    if (owner) {
        // rect() is already 1100×700 at this point, so the centring uses the final size.
        const QRect ana = owner->window()->frameGeometry();
        move(ana.center() - rect().center());
    }
}

// m_tablo, a member, is destroyed right after this body, before the QDialog base deletes its child
// widgets, the grid among them.
THizliSiparis::~THizliSiparis()
{
    // The grid must not outlive the table it shows. A running match holds only its own state.
    m_grid->detach();
}

// exec blocks until the dialog closes, and the dialog lives on the stack, so bagc, sbilgi and
// sepet only need to outlive this call.
void THizliSiparis::Ac(QWidget *owner, const DSConnection &bagc, const TSonucBilgisi &sbilgi, SepetErisimi &sepet)
{
    THizliSiparis pencere(bagc, sbilgi, sepet, owner);
    pencere.exec();
}

void THizliSiparis::kur()
{
    auto *duzen = new QVBoxLayout(this);

    auto *metinBasligi = new QLabel(QStringLiteral("&Kodlar ve miktarlar (her satıra bir kod ve miktarı; boşluk, sekme, "
                                                   "\";\" ya da \",\" ile ayrılmış; miktar yoksa 1):"),
                                    this);
    m_metin = new QPlainTextEdit(this);
    m_metin->setObjectName(QStringLiteral("kodlar"));
    m_metin->setTabChangesFocus(true); // a pasted tab stays in the text; the Tab key moves on
    m_metin->setPlaceholderText(QStringLiteral("8690011 2\n1K0 698 151 A;4\nBLT-2040\t10"));
    m_metin->setMaximumHeight(170);
    metinBasligi->setBuddy(m_metin);
    // Text set by sepeteEkle is skipped through m_metniBiz; sepeteEkle clears the preview itself
    // afterwards. While a match runs the editor is read-only, so the user cannot change the text
    // during it.
    connect(m_metin, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_metniBiz && m_onizleme.satirSayisi() > 0)
            onizlemeyiTemizle(); // the preview no longer says what the text says
    });

    auto *ust = new QHBoxLayout;
    m_eslestir = pencereDugmesi(this, QStringLiteral("Eşleştir"), QStringLiteral("eslestir"));
    m_eslestir->setToolTip(QStringLiteral("Ctrl+Enter"));
    connect(m_eslestir, &QPushButton::clicked, this, [this] { eslestir(); });
    // Ctrl with either Return or the keypad Enter starts a match. The shortcuts belong to the
    // dialog, so they also work while focus is in the editor.
    for (const QKeySequence &tus : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(tus, this), &QShortcut::activated, this, [this] { eslestir(); });
    m_durum = new QLabel(this);
    m_durum->setTextFormat(Qt::PlainText);
    m_durum->setAccessibleDescription(QStringLiteral("Eşleştirme durumu"));
    ust->addWidget(m_eslestir);
    ust->addWidget(m_durum, 1);

    auto *onizlemeBasligi = new QLabel(QStringLiteral("Ö&nizleme (birden çok eşleşen satırda Enter ile ürün seçin):"), this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("onizleme"));
    m_grid->setTitle(QStringLiteral("Önizleme"));
    m_grid->setColumns(onizlemeKolonlari());
    m_grid->setRowHeight(28);
    m_grid->setWeightRule(0, 30);
    m_grid->setLayoutOnResize(true);
    m_grid->setFooterItems({{QStringLiteral("SATIRNO"), DataGrid::FooterItem::Count},
                            {QStringLiteral("TUTAR"), DataGrid::FooterItem::Sum}});
    // From here on the grid shows m_tablo directly, and every rebuild of its rows is wrapped in
    // detach and attach.
    m_grid->attach(&m_tablo);
    // The caption's mnemonic moves focus to the grid's view rather than to the DataGrid wrapper.
    onizlemeBasligi->setBuddy(m_grid->view());
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { secimYap(); });

    auto *alt = new QHBoxLayout;
    m_sec = pencereDugmesi(this, QStringLiteral("Ürün Seç..."), QStringLiteral("urunsec"));
    connect(m_sec, &QPushButton::clicked, this, [this] { secimYap(); });
    auto *ozetBasligi = new QLabel(QStringLiteral("Özet:"), this);
    m_ozet = new DegerEtiketi(QStringLiteral("Önizleme özeti"), this);
    m_ozet->setObjectName(QStringLiteral("ozet"));
    ozetBasligi->setBuddy(m_ozet);
    m_ekle = pencereDugmesi(this, QStringLiteral("Sepete Ekle"), QStringLiteral("sepeteekle"));
    m_kapat = pencereDugmesi(this, QStringLiteral("Kapat"), QStringLiteral("kapat"));
    connect(m_ekle, &QPushButton::clicked, this, [this] { sepeteEkle(); });
    // Kapat rejects the dialog. Only an add that leaves no line behind accepts it.
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::reject);
    alt->addWidget(m_sec);
    alt->addWidget(ozetBasligi);
    alt->addWidget(m_ozet, 1);
    alt->addWidget(m_ekle);
    alt->addWidget(m_kapat);

    duzen->addWidget(metinBasligi);
    duzen->addWidget(m_metin);
    duzen->addLayout(ust);
    duzen->addWidget(onizlemeBasligi);
    duzen->addWidget(m_grid, 1);
    duzen->addLayout(alt);

    // Text, match, preview, choice, add, close: the order the work goes in.
    QWidget::setTabOrder(m_metin, m_eslestir);
    QWidget::setTabOrder(m_eslestir, m_grid->view());
    QWidget::setTabOrder(m_grid->view(), m_sec);
    QWidget::setTabOrder(m_sec, m_ekle);
    QWidget::setTabOrder(m_ekle, m_kapat);
    // Starts from an empty preview, so the summary and the state of Sepete Ekle reflect that.
    onizlemeyiTemizle();
    m_metin->setFocus();
}

// Maps the grid's current row to a preview line, giving -1 when there is no current row or it is
// past the preview's lines.
int THizliSiparis::odaktakiSatir() const
{
    const int satir = m_grid->currentSourceRow();
    return satir >= 0 && satir < m_onizleme.satirSayisi() ? satir : -1;
}

// Sepete Ekle is enabled again only if the preview has lines to add. The status text is also set
// as the label's accessible name.
void THizliSiparis::mesgul(bool mesgulMu)
{
    m_eslesiyor = mesgulMu;
    m_eslestir->setEnabled(!mesgulMu);
    m_ekle->setEnabled(!mesgulMu && m_onizleme.eklenecekSatirSayisi() > 0);
    m_metin->setReadOnly(mesgulMu);
    m_durum->setText(mesgulMu ? QStringLiteral("Eşleştiriliyor...") : QString());
    m_durum->setAccessibleName(m_durum->text());
}

void THizliSiparis::eslestir()
{
    if (m_eslesiyor)
        return; // the running match already reads this text
    const HizliSiparisMetni::Sonuc okunan = HizliSiparisMetni::ayristir(m_metin->toPlainText());
    if (!okunan.gecerli()) {
        // Example: 20 unreadable lines list the first 15 and then "... ve 5 satır daha.".
        QStringList satirlar = okunan.hatalar.mid(0, gosterilecekHataSayisi);
        if (okunan.hatalar.size() > gosterilecekHataSayisi)
            satirlar.append(QStringLiteral("... ve %1 satır daha.").arg(okunan.hatalar.size() - gosterilecekHataSayisi));
        MesajGoster(QStringLiteral("Şu satırlar okunamadı, lütfen düzeltin:\r\n") + satirlar.join(QStringLiteral("\r\n")),
                    mesaj::Uyari, mesaj::SetTamam, mesaj::DugmeTamam);
        m_metin->setFocus();
        return;
    }
    if (okunan.satirlar.isEmpty()) {
        MesajGoster(QStringLiteral("Eşleştirilecek satır yok: kodları ve miktarları yazın ya da yapıştırın."), mesaj::Uyari,
                    mesaj::SetTamam, mesaj::DugmeTamam);
        m_metin->setFocus();
        return;
    }

    // Only distinct codes go to the server. The typed lines and this code list are kept for the
    // finishing callback, which builds the preview from them together with the answer.
    const QStringList kodlar = HizliSiparisMetni::farkliKodlar(okunan.satirlar);
    // The job is shared by the work lambda and the finishing lambda, so its connection clone and
    // result stay alive until both are done with it.
    auto is = std::make_shared<EslesmeIsi>();
    // Taken on the UI thread: the task never reads the main connection or the login record.
    is->kopya = m_bagc.clone();
    is->bilgi = bilgiKopyasi(m_sbilgi);
    is->carino = m_sbilgi.CARINO;
    is->kodlar = kodlar.join(QLatin1Char('\n'));
    mesgul(true);
    // Copied into the finishing lambda, so the preview is built from the lines this request read.
    const QList<HizliSiparisSatiri> satirlar = okunan.satirlar;
    // The work lambda captures only the shared job. The finishing lambda also captures the window
    // and updates it.
    m_gorev = platform::Task::run(
        this,
        [is] {
            try {
                // onOwnClone's result says whether the clone connected; false leads to
                // baglantiMesaji.
                is->baglandi = CallFrame::onOwnClone(*is->kopya, 0, [&](TServerMethods1Client &p) {
                    CopyResultSet(p.KodlariEslestir(std::move(is->bilgi), is->carino, is->kodlar), is->sonuc);
                });
            } catch (const DSException &e) {
                is->baglandi = true;
                is->hata = e.message();
            } catch (const std::exception &e) {
                is->baglandi = true;
                is->hata = QString::fromUtf8(e.what());
            }
        },
        [this, is, satirlar, kodlar] {
            // Busy state ends before any message box, so the buttons are usable again once it
            // closes.
            mesgul(false);
            // The preview is replaced only when the task connected and set no error; on failure
            // the old preview stays.
            if (!is->baglandi || !is->hata.isEmpty()) {
                MesajGoster(is->baglandi ? is->hata : baglantiMesaji, mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
            } else {
                onizlemeyiGoster(EslesmeOnizlemesi(satirlar, kodlar, is->sonuc));
            }
            // Emitted on every outcome, success or failure.
            Q_EMIT eslesmeBitti();
        });
}

void THizliSiparis::onizlemeyiGoster(EslesmeOnizlemesi onizleme)
{
    // Detaching first keeps the grid from reading m_tablo while its rows are cleared and refilled;
    // reserveRows sizes the table once for all lines.
    m_grid->detach();
    m_onizleme = std::move(onizleme);
    m_tablo.clearRows();
    m_tablo.reserveRows(m_onizleme.satirSayisi());
    for (const EslesmeOnizlemesi::Satir &s : m_onizleme.satirlar())
        m_tablo.appendRow(satirDegerleri(s));
    m_grid->attach(&m_tablo);
    ozetiYaz();
    // The first line that needs the user, else the first line.
    int ilk = 0;
    for (int i = 0; i < m_onizleme.satirSayisi(); ++i) {
        // Example: lines that are matched, waiting and matched put the cursor on the second; when
        // all are matched it goes to the first.
        if (m_onizleme.satirlar().at(i).durum() != EslesmeOnizlemesi::Durum::Eslesti) {
            ilk = i;
            break;
        }
    }
    // With no lines, focus stays where it was.
    if (m_onizleme.satirSayisi() > 0) {
        m_grid->setCurrentSourceRow(ilk);
        m_grid->view()->setFocus();
    }
}

void THizliSiparis::onizlemeyiTemizle()
{
    // The same detach and attach bracket as onizlemeyiGoster; the text is left as it is.
    m_grid->detach();
    m_onizleme = EslesmeOnizlemesi();
    m_tablo.clearRows();
    m_grid->attach(&m_tablo);
    ozetiYaz();
}

// Updates one row in place after a choice, writing every column by position and refreshing only
// that row.
void THizliSiparis::satiriYaz(int satir)
{
    const QVariantList degerler = satirDegerleri(m_onizleme.satirlar().at(satir));
    for (int c = 0; c < degerler.size(); ++c)
        m_tablo.setValue(satir, c, degerler.at(c));
    m_grid->refreshRow(satir);
}

void THizliSiparis::ozetiYaz()
{
    // Sepete Ekle stays disabled while a match runs, even if the preview has lines to add.
    m_ozet->setDeger(m_onizleme.satirSayisi() == 0 ? QStringLiteral("Eşleştirilmedi") : m_onizleme.ozetMetni());
    m_ekle->setEnabled(!m_eslesiyor && m_onizleme.eklenecekSatirSayisi() > 0);
}

void THizliSiparis::secimYap()
{
    const int satir = odaktakiSatir();
    if (satir < 0)
        return;
    const EslesmeOnizlemesi::Satir &s = m_onizleme.satirlar().at(satir);
    if (s.adaylar.size() < 2)
        return; // one item or none: nothing to choose
    AdaySecimi secim(s, this);
    // A cancelled dialog, or a choice that sec refuses, leaves the row and the summary unchanged.
    if (secim.exec() != QDialog::Accepted || !m_onizleme.sec(satir, secim.secilen()))
        return;
    satiriYaz(satir);
    ozetiYaz();
    m_grid->view()->setFocus();
}

void THizliSiparis::sepeteEkle()
{
    if (m_eslesiyor)
        return;
    const int eklenecek = m_onizleme.eklenecekSatirSayisi();
    if (eklenecek == 0) {
        MesajGoster(QStringLiteral("Sepete eklenecek eşleşmiş satır yok."), mesaj::Uyari, mesaj::SetTamam,
                    mesaj::DugmeTamam);
        return;
    }
    const QStringList eklenmeyenler = m_onizleme.eklenmeyenler();
    // The default answer is Hayır, so pressing Enter does not add a partial list.
    if (!eklenmeyenler.isEmpty()
        && MesajGoster(QStringLiteral("%1 satır eşleşmediği, seçim beklediği ya da satışta olmadığı için eklenmeyecek.\r\n"
                                      "Eşleşen %2 ürün sepete eklensin mi?")
                           .arg(eklenmeyenler.size())
                           .arg(eklenecek),
                       mesaj::Soru, mesaj::SetEvetHayir, mesaj::DugmeHayir)
               != mesaj::SonucEvet)
        return;

    // One call adds every matched line. The text, the account number and a copy of the login
    // record are all taken before it.
    const QString satirlar = m_onizleme.topluEkleMetni();
    const int carino = m_sbilgi.CARINO;
    auto bilgi = bilgiKopyasi(m_sbilgi);
    int eklenen = 0;
    bool cagrildi = false;
    bool yanitKayboldu = false;
    // A refusal (the server's own message) is shown by the report; all or nothing, so nothing changed.
    HatalariRaporla([&] {
        try {
            cagrildi = UzakCagir(m_bagc, 1, [&](TServerMethods1Client &p) {
                eklenen = p.SepeteTopluEkle(std::move(bilgi), carino, satirlar);
            });
        } catch (const DSException &hata) {
            // Only a transfer failure is treated as a lost answer. Any other DSException is
            // rethrown and shown by HatalariRaporla.
            if (!aktarimHatasi(hata))
                throw;
            yanitKayboldu = true;
        }
    });
    if (yanitKayboldu) {
        // The answer was lost, not necessarily the lines: the server may hold them, ticked, and
        // adding the same text again would order every part twice. The text stays for the case
        // that nothing arrived; the basket shows what the server holds now.
        MesajGoster(QStringLiteral("Satırlar sepete eklenirken bağlantı kesildi. Satırlar sepetinize eklenmiş olabilir; "
                                   "sepetiniz yenileniyor, lütfen yeniden eklemeden önce sepetinizi kontrol edin."),
                    mesaj::Uyari, mesaj::SetTamam, mesaj::DugmeTamam);
        m_sepet.SepetAl();
        return;
    }
    // A failed connection check or a reported error ends here, leaving the text and the preview
    // untouched.
    if (!cagrildi)
        return;
    // `eklenen` is the server's own count, and the message shows it as returned.
    m_sepet.SepetAl();
    MesajGoster(QStringLiteral("%1 ürün sepete eklendi.").arg(eklenen), mesaj::Bilgi, mesaj::SetTamam, mesaj::DugmeTamam);
    if (eklenmeyenler.isEmpty()) {
        accept();
        return;
    }
    // What is left is for the user to correct and match again.
    m_metniBiz = true;
    m_metin->setPlainText(eklenmeyenler.join(QLatin1Char('\n')));
    m_metniBiz = false;
    onizlemeyiTemizle();
    m_metin->setFocus();
}
