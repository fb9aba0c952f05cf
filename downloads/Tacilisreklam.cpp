#include "downloads/Tacilisreklam.h"

#include "downloads/TacilisreklamResmi.h"
#include "platform/Task.h"
#include "remote/CallFrame.h"
#include "remote/DSConnection.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TransferRecords.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// On the worker: the count, then the advert i (counted from 1; the server counts from 0).
// The connection check shows its message when it fails; every later error is swallowed and
// the window keeps what it showed. Title, picture and key are taken together or not at all,
// so a title never stands over another advert's picture and key.
Tacilisreklam::Yukleme ReklamYukle(DSConnection &con, int i)
{
    Tacilisreklam::Yukleme yukleme;
    try {
        CallFrame::onCheckedConnection(con, [&](TServerMethods1Client &vekil) {
            yukleme.adet = vekil.AcilisReklamAdet();
            const TAcilisEkran *reklam = vekil.AcilisREklamVer(i - 1);
            if (!reklam)
                return; // past the last advert
            QImage resim;
            if (!resim.loadFromData(HexCoz(reklam->Resim), "JPEG"))
                return;
            yukleme.reklam = Tacilisreklam::Reklam{reklam->Baslik, resim, reklam->Arama};
        });
    } catch (...) {
    }
    return yukleme;
}

} // namespace

Tacilisreklam *Tacilisreklam::Ac(QWidget *owner, const DSConnection &_c, const TSonucBilgisi &_b)
{
    auto *pencere = new Tacilisreklam(owner, _c, _b);
    pencere->REsimGoster(pencere->m_sirasi);
    return pencere;
}

Tacilisreklam::Tacilisreklam(QWidget *owner, const DSConnection &c, const TSonucBilgisi &b)
    : QDialog(owner), m_con(c.clone()), m_Bilgim(b)
{
    kur();
}

// A load still on its way keeps the connection alive by itself, and its completion is dropped.
Tacilisreklam::~Tacilisreklam() = default;

QPushButton *Tacilisreklam::dugme(const QIcon &simge, const QString &ad)
{
    auto *d = new QPushButton(simge, QString(), this);
    d->setAccessibleName(ad);
    d->setToolTip(ad);
    d->setFocusPolicy(Qt::NoFocus);
    d->setAutoDefault(false);
    return d;
}

void Tacilisreklam::kur()
{
    setWindowTitle(QStringLiteral("Reklam"));
    setFixedSize(606, 480);
    setFocusPolicy(Qt::StrongFocus);

    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(3, 10, 3, 4);
    dikey->setSpacing(0);

    m_Label1 = new QLabel(this);
    m_Label1->setAlignment(Qt::AlignCenter);
    m_Label1->setTextFormat(Qt::PlainText); // the title comes from the server: never markup
    QFont kalin = m_Label1->font();
    kalin.setBold(true);
    kalin.setPixelSize(16);
    m_Label1->setFont(kalin);
    // No accessible name, so a screen reader reads the title itself.
    m_Label1->setAccessibleDescription(QStringLiteral("Reklam başlığı"));
    dikey->addWidget(m_Label1);
    dikey->addSpacing(10);

    m_cxImage1 = new TacilisreklamResmi(this);
    m_cxImage1->setFixedSize(600, 400);
    connect(m_cxImage1, &QAbstractButton::clicked, this, &Tacilisreklam::cxImage1Click);
    dikey->addWidget(m_cxImage1);
    dikey->addLayout(altCubukKur());
}

QHBoxLayout *Tacilisreklam::altCubukKur()
{
    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(0, 4, 0, 0);
    m_Button1 = dugme(style()->standardIcon(QStyle::SP_ArrowLeft), QStringLiteral("Önceki reklam"));
    m_Button2 = dugme(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Sonraki reklam"));
    connect(m_Button1, &QPushButton::clicked, this, &Tacilisreklam::Button1Click);
    connect(m_Button2, &QPushButton::clicked, this, &Tacilisreklam::Button2Click);
    alt->addWidget(m_Button1);
    alt->addWidget(m_Button2);

    m_gifstokara = new QProgressBar(this);
    m_gifstokara->setRange(0, 0); // turns without a known end
    m_gifstokara->setTextVisible(false);
    m_gifstokara->setFixedSize(60, 12);
    m_gifstokara->setAccessibleName(QStringLiteral("Reklam yükleniyor"));
    m_gifstokara->hide();
    alt->addWidget(m_gifstokara, 0, Qt::AlignVCenter);

    m_Label2 = new QLabel(this);
    m_Label2->setTextFormat(Qt::PlainText);
    m_Label2->setAccessibleDescription(QStringLiteral("Reklam sırası"));
    alt->addWidget(m_Label2, 1, Qt::AlignVCenter);

    m_yakinlastirma = new QSlider(Qt::Horizontal, this);
    m_yakinlastirma->setRange(TacilisreklamResmi::EnAzYuzde, TacilisreklamResmi::EnCokYuzde);
    m_yakinlastirma->setSingleStep(10);
    m_yakinlastirma->setPageStep(50);
    m_yakinlastirma->setFixedWidth(120);
    m_yakinlastirma->setFocusPolicy(Qt::NoFocus);
    m_yakinlastirma->setAccessibleName(QStringLiteral("Yakınlaştırma"));
    connect(m_yakinlastirma, &QSlider::valueChanged, m_cxImage1, &TacilisreklamResmi::setYuzde);
    alt->addWidget(m_yakinlastirma, 0, Qt::AlignVCenter);
    alt->addSpacing(8);

    m_Button1xxx = dugme(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"));
    m_Button1xxx->setText(QStringLiteral("Kapat"));
    connect(m_Button1xxx, &QPushButton::clicked, this, &QDialog::reject);
    alt->addWidget(m_Button1xxx);
    return alt;
}

void Tacilisreklam::REsimGoster(int i)
{
    // One load at a time on the window's one connection: paging during a load only moves
    // `sirasi`, and the load that ends starts the one for the advert wanted by then.
    if (m_yukleniyor)
        return;
    m_yukleniyor = true;
    m_Button1->setEnabled(false);
    m_Button2->setEnabled(false);
    m_gifstokara->show();
    auto yukleme = std::make_shared<Yukleme>();
    platform::Task::run(
        this, [con = m_con, i, yukleme] { *yukleme = ReklamYukle(*con, i); },
        [this, i, yukleme] { ReklamYuklendi(i, *yukleme); });
}

void Tacilisreklam::ReklamYuklendi(int i, const Yukleme &yukleme)
{
    m_yukleniyor = false;
    if (yukleme.adet) {
        m_adet = *yukleme.adet;
        // Paging ahead before the count was known cannot go past the last advert.
        if (m_adet > 0 && m_sirasi > m_adet)
            m_sirasi = m_adet;
    }
    if (i != m_sirasi) {
        // The user paged on meanwhile: what this load brought is not the advert wanted.
        SayacYaz();
        REsimGoster(m_sirasi);
        return;
    }
    if (yukleme.reklam) {
        m_Label1->setText(yukleme.reklam->baslik);
        m_cxImage1->setResim(yukleme.reklam->resim);
        m_yakinlastirma->setValue(TacilisreklamResmi::EnAzYuzde); // every advert starts whole
        m_arama = yukleme.reklam->arama;
        SayacYaz();
    }
    m_Button1->setEnabled(true);
    m_Button2->setEnabled(true);
    m_gifstokara->hide();
    Q_EMIT yuklemeBitti();
}

void Tacilisreklam::SayacYaz()
{
    m_Label2->setText(QString::number(m_sirasi) + QStringLiteral(" / ") + QString::number(m_adet));
}

void Tacilisreklam::Button1Click()
{
    if (m_sirasi == 1)
        return;
    --m_sirasi;
    REsimGoster(m_sirasi);
    SayacYaz();
}

void Tacilisreklam::Button2Click()
{
    // Until the first count has arrived (0) a next advert may exist.
    if (m_sirasi == m_adet)
        return;
    ++m_sirasi;
    REsimGoster(m_sirasi);
    SayacYaz();
}

bool Tacilisreklam::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        FormKeyDown(static_cast<QKeyEvent *>(e)->key());
        return true;
    }
    return QDialog::event(e);
}

void Tacilisreklam::FormKeyDown(int tus)
{
    switch (tus) {
    case Qt::Key_Left:
        Button1Click();
        break;
    case Qt::Key_Right:
        Button2Click();
        break;
    default:
        reject();
        break;
    }
}

void Tacilisreklam::cxImage1Click()
{
    if (m_arama.trimmed().isEmpty())
        reject();
    else
        accept();
}
