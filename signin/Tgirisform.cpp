/*
 * The sign-in dialog: it builds its widgets, fills the name and password from the settings file,
 * checks the two boxes on Enter, and passes each attempt to the GirisIslemi given through
 * islemiBagla. `m_girisSuruyor` marks a running attempt and `m_bitti` a window that is done, and
 * both keep a second attempt from starting. Each way out other than success calls the process end
 * first, then bitir, which cancels the attempt and rejects without going back through the
 * overridden reject.
 */
#include "signin/Tgirisform.h"

#include "identity/MesajGoster.h"
#include "platform/ProcessEnd.h"
#include "signin/AyarDosyasi.h"
#include "signin/BuyukHarfDogrulayici.h"
#include "signin/EnterTusu.h"
#include "signin/GirisIslemi.h"
#include "signin/Kirp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

void uyar(const QString &metin, int tur = mesaj::Uyari)
{
    MesajGoster(metin, tur, mesaj::SetTamam, mesaj::DugmeTamam);
}

// The label is the box's buddy, so its mnemonic and accessibility point at the box; it is drawn
// white and bold on red.
QLabel *kutuEtiketi(const QString &metin, QWidget *kutu, QWidget *ebeveyn)
{
    auto *etiket = new QLabel(metin, ebeveyn);
    etiket->setBuddy(kutu);
    etiket->setStyleSheet(QStringLiteral("QLabel { color: white; background: #c8102e; font-weight: bold; padding: 2px; }"));
    return etiket;
}

} // namespace

Tgirisform::Tgirisform(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // kur must come first: AyarOku writes into the boxes and the check box that kur creates.
    kur();
    AyarOku();
}

Tgirisform::~Tgirisform()
{
    // The attempt stops what it runs before the window starts to come apart.
    delete m_islem;
}

void Tgirisform::kur()
{
    setWindowTitle(QStringLiteral("Giriş"));
    QFont kalin = font();
    kalin.setFamily(QStringLiteral("Tahoma"));
    kalin.setBold(true);
    setFont(kalin);

    m_RxLabel1 = new QLabel(this);
    m_RxLabel1->setAlignment(Qt::AlignCenter);
    m_RxLabel1->setWordWrap(true);
    QFont arial = kalin;
    arial.setFamily(QStringLiteral("Arial"));
    m_RxLabel1->setFont(arial);
    m_RxLabel1->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    m_RxLabel1->setText(QStringLiteral("PARVELA OTOMOTİV YEDEK PARÇA SAN. VE TİC. A.Ş.\n"
                                       "Sanayi Mah. Parça Cad. No: 12\n34000 Ümraniye / İstanbul\n"
                                       "Tel: 0216 000 00 00\nE-posta: siparis@parvela.com.tr\n"
                                       "Ümraniye V.D. 0000000000"));

    // Stands where the background picture carried the program's name.
    auto *baslik = new QLabel(QStringLiteral("PARVELA\nOnline Sipariş"), this);
    baslik->setAlignment(Qt::AlignCenter);
    QFont buyuk = kalin;
    // Doubles the point size and adds four, so a 9-point font becomes 22 points.
    buyuk.setPointSize(buyuk.pointSize() * 2 + 4);
    baslik->setFont(buyuk);
    baslik->setStyleSheet(QStringLiteral("QLabel { color: #1f3b66; }"));

    m_adi = new QLineEdit(this);
    m_adi->setValidator(new BuyukHarfDogrulayici(m_adi));
    // The filter lets eventFilter see Enter before the line edit does.
    m_adi->installEventFilter(this);

    m_sifre = new QLineEdit(this);
    m_sifre->setValidator(new BuyukHarfDogrulayici(m_sifre));
    m_sifre->setEchoMode(QLineEdit::Password);
    m_sifre->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    m_sifre->installEventFilter(this);

    m_benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    // Checked by default; AyarOku replaces this with the saved flag when a settings file exists.
    m_benihatirla->setChecked(true);

    // Enter is handled by the two boxes alone; the buttons answer to Space.
    m_Button1 = new QPushButton(QStringLiteral("Giriş"), this);
    m_Button1->setAutoDefault(false);
    m_Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    m_Button2->setAutoDefault(false);

    m_mesgul = new QProgressBar(this);
    // A range of 0 to 0 makes the bar show an endless busy animation instead of a value; it stays
    // hidden until mesgul(true).
    m_mesgul->setRange(0, 0);
    m_mesgul->setTextVisible(false);
    m_mesgul->setMaximumWidth(60);
    m_mesgul->setAccessibleName(QStringLiteral("Bağlanıyor"));
    m_mesgul->hide();

    auto *kutular = new QGridLayout;
    kutular->addWidget(kutuEtiketi(QStringLiteral(" Kullanıcı Adı:"), m_adi, this), 0, 0);
    kutular->addWidget(m_adi, 0, 1);
    kutular->addWidget(kutuEtiketi(QStringLiteral(" Şifre:"), m_sifre, this), 1, 0);
    kutular->addWidget(m_sifre, 1, 1);
    kutular->addWidget(m_benihatirla, 2, 1);

    auto *tuslar = new QHBoxLayout;
    tuslar->addWidget(m_Button1);
    tuslar->addStretch();
    tuslar->addWidget(m_mesgul);
    tuslar->addStretch();
    tuslar->addWidget(m_Button2);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(16, 16, 16, 16);
    duzen->addWidget(m_RxLabel1);
    duzen->addStretch();
    duzen->addWidget(baslik);
    duzen->addStretch();
    duzen->addLayout(kutular);
    duzen->addSpacing(12);
    duzen->addLayout(tuslar);

    setTabOrder(m_adi, m_sifre);
    setTabOrder(m_sifre, m_benihatirla);
    setTabOrder(m_benihatirla, m_Button1);
    setTabOrder(m_Button1, m_Button2);

    connect(m_Button1, &QPushButton::clicked, this, &Tgirisform::Button1Click);
    connect(m_Button2, &QPushButton::clicked, this, &Tgirisform::Button2Click);

    resize(368, 550);
    m_adi->setFocus();
}

void Tgirisform::AyarOku()
{
    const AyarDosyasi dosya;
    // With no settings file the defaults from kur stay: empty boxes and the check box ticked.
    if (!dosya.varMi())
        return;
    const GirisAyarlari ayarlar = dosya.oku();
    m_benihatirla->setChecked(ayarlar.hatirla);
    // The name and password are filled only when the saved flag is set, so a file saved with the
    // flag off leaves both boxes empty even if it holds a name.
    if (m_benihatirla->isChecked()) {
        m_adi->setText(ayarlar.isim);
        m_sifre->setText(ayarlar.sifre);
    }
}

void Tgirisform::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown before the main window: a window of its own on the taskbar, not a child of the
    // still hidden main window.
    if (QWindow *pencere = windowHandle())
        pencere->setTransientParent(nullptr);
    // Focus is set again here because showing the window can move it.
    m_adi->setFocus();
}

void Tgirisform::paintEvent(QPaintEvent *event)
{
    QPainter boya(this);
    QLinearGradient zemin(0, 0, 0, height());
    zemin.setColorAt(0, QColor(0xe9, 0xef, 0xf7));
    zemin.setColorAt(1, QColor(0x9a, 0xb3, 0xd5));
    // The gradient runs from top to bottom and is painted before the base class, so the child
    // widgets draw over it.
    boya.fillRect(rect(), zemin);
    QDialog::paintEvent(event);
}

bool Tgirisform::eventFilter(QObject *nesne, QEvent *olay)
{
    // Enter in either box is consumed (true is returned), so the line edit never acts on it; every
    // other event goes to the base class.
    if (EnterTusuMu(olay)) {
        if (nesne == m_adi)
            return adiKeyDown();
        if (nesne == m_sifre)
            return sifreKeyDown();
    }
    return QDialog::eventFilter(nesne, olay);
}

bool Tgirisform::adiKeyDown()
{
    // Blank input (empty after Kirp) keeps focus on the name box; otherwise focus moves to the
    // password with its text selected, so typing replaces it.
    if (Kirp(m_adi->text()).isEmpty()) {
        uyar(QStringLiteral("Lütfen kullanıcı adını giriniz !"));
        adiSec();
        return true;
    }
    m_sifre->selectAll();
    m_sifre->setFocus();
    return true;
}

bool Tgirisform::sifreKeyDown()
{
    if (Kirp(m_sifre->text()).isEmpty()) {
        uyar(QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
        m_sifre->selectAll();
        m_sifre->setFocus();
        return true;
    }
    // Button1Click keeps its own guards, so Enter during a running attempt does nothing.
    Button1Click();
    return true;
}

void Tgirisform::Button1Click()
{
    // Enter in the password box starts an attempt too; two attempts at once would write the
    // same login record, so a second one is refused until the first is over.
    if (m_girisSuruyor || m_bitti)
        return;
    // The flag is set before the attempt is started, so an attempt made before the flow is handed
    // over is remembered, and islemiBagla starts it then.
    m_girisSuruyor = true;
    m_Button1->setText(QStringLiteral("Bağlanıyor..."));
    m_Button1->setEnabled(false);
    mesgul(true);
    if (m_islem)
        m_islem->basla();
}

void Tgirisform::islemiBagla(GirisIslemi *islem)
{
    m_islem = islem;
    // This starts an attempt the user began before the flow existed, unless the window has already
    // ended.
    if (m_girisSuruyor && !m_bitti)
        m_islem->basla();
}

void Tgirisform::mesgul(bool goster)
{
    m_mesgul->setVisible(goster);
}

void Tgirisform::girisiBirak()
{
    // Only the flag and the button's enabled state are reset; the caption stays as the attempt
    // last set it.
    m_girisSuruyor = false;
    m_Button1->setEnabled(true);
}

void Tgirisform::adiSec()
{
    m_adi->selectAll();
    m_adi->setFocus();
}

void Tgirisform::Button2Click()
{
    // bitir runs only if endProcess returns.
    platform::endProcess(0);
    bitir();
}

void Tgirisform::reject()
{
    Button2Click();
}

// Reached only when the process end was intercepted: stop whatever still runs and close
// without the OK result.
void Tgirisform::bitir()
{
    // `m_bitti` is set before the attempt is cancelled, so attempt callbacks that test it ignore
    // any late result. QDialog::reject is called directly because the overridden reject would lead
    // back here through Button2Click.
    m_bitti = true;
    m_girisSuruyor = false;
    if (m_islem)
        m_islem->iptal();
    QDialog::reject();
}
