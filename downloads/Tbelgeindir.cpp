/*
 * A window for one document download. Goster builds it, gives it a cloned connection and runs it
 * modally. Its first show or activation runs Indir, which hands BelgeyiIndir to a worker through
 * platform::Task. Progress from the worker is queued to the UI thread. The completion step either
 * opens the saved file and closes the window, or shows the outcome with a Kapat button. Closing
 * through reject, or destroying the window, cancels the worker, which stops after its next piece.
 */
#include "downloads/Tbelgeindir.h"

#include "downloads/BelgeIndirme.h"
#include "downloads/IndirmeIlerlemesi.h"
#include "platform/Beep.h"
#include "platform/ShellOpen.h"
#include "remote/DSConnection.h"
#include "remote/DSException.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

Tbelgeindir *Tbelgeindir::Yeni(QWidget *owner, int _y, const QString &_badi, const TSonucBilgisi &_s)
{
    return new Tbelgeindir(owner, _y, _badi, _s);
}

void Tbelgeindir::Goster(QWidget *owner, const DSConnection &bagc, const TSonucBilgisi &s, int sirano,
                         const QString &aciklama)
{
    // The window is deleted when exec returns.
    std::unique_ptr<Tbelgeindir> pencere(Yeni(owner, sirano, aciklama, s));
    // Must come before exec: the first show starts Indir, which copies m_bag into the worker, and
    // without it the worker throws the nil-connection error.
    pencere->setBag(bagc.clone());
    pencere->exec();
}

Tbelgeindir::Tbelgeindir(QWidget *owner, int y, const QString &badi, const TSonucBilgisi &s)
    : EtkinlesenPencere(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_Siranosu(y)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("Dosya İndir"));
    resize(494, 272);

    // Names come from the server: plain text, never read as markup.
    m_sLabel1 = new QLabel(this);
    m_sLabel1->setTextFormat(Qt::PlainText);
    m_sLabel1->setAlignment(Qt::AlignCenter);
    m_sLabel1->setWordWrap(true);
    QFont buyuk = m_sLabel1->font();
    buyuk.setPointSize(buyuk.pointSize() + 6);
    buyuk.setBold(true);
    m_sLabel1->setFont(buyuk);
    m_sLabel1->setText(QStringLiteral("Belge: ") + badi + QStringLiteral("\nİndiriliyor\nLütfen Bekleyiniz...!"));

    // No accessible name on the progress text, so a screen reader reads the text itself, and
    // hears each change of it.
    m_bilgi = new QLabel(this);
    m_bilgi->setTextFormat(Qt::PlainText);
    m_bilgi->setAccessibleDescription(QStringLiteral("İndirme bilgisi"));
    m_ProgressBar1 = new QProgressBar(this);
    m_ProgressBar1->setRange(0, 100);
    m_ProgressBar1->setValue(0);
    m_ProgressBar1->setTextVisible(false);
    m_ProgressBar1->setAccessibleName(QStringLiteral("İndirme durumu"));

    m_Panel1 = new QWidget(this);
    m_Button1 = new QPushButton(QStringLiteral("Kapat"), m_Panel1);
    auto *panelDuzeni = new QHBoxLayout(m_Panel1);
    panelDuzeni->setContentsMargins(0, 0, 0, 0);
    panelDuzeni->addStretch();
    panelDuzeni->addWidget(m_Button1);
    // Hidden until the download has ended without opening a file.
    m_Panel1->hide();
    connect(m_Button1, &QPushButton::clicked, this, &Tbelgeindir::Button1Click);

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(m_sLabel1, 1);
    duzen->addWidget(m_bilgi);
    duzen->addWidget(m_ProgressBar1);
    duzen->addWidget(m_Panel1);
}

Tbelgeindir::~Tbelgeindir()
{
    // The download holds its own connection and record; it only has to stop.
    m_gorev.cancel();
}

void Tbelgeindir::setBag(std::unique_ptr<DSConnection> bag)
{
    m_bag = std::move(bag);
}

void Tbelgeindir::FormActivate()
{
    // One download per window: an activation while it runs, or after it, is ignored.
    if (!m_indirildi && !indiriliyor())
        Indir();
}

void Tbelgeindir::Indir()
{
    m_ProgressBar1->setValue(0);
    // Each piece is shown in turn on the UI thread, while this window still exists.
    QPointer<Tbelgeindir> pencere(this);
    // Called on the worker after each piece. It only queues the update on the application object,
    // and the QPointer drops any update that arrives after the window is gone.
    BelgeIlerlemesi ilerleme = [pencere](qint64 alinan, qint64 boy) {
        QMetaObject::invokeMethod(
            qApp,
            [pencere, alinan, boy] {
                if (pencere)
                    pencere->ilerlemeGoster(alinan, boy);
            },
            Qt::QueuedConnection);
    };
    // Filled by the worker only when BelgeyiIndir returns. It stays empty when the connection is
    // missing or could not be opened and the worker step threw.
    auto sonuc = std::make_shared<std::optional<BelgeIndirmeSonucu>>();
    m_gorev = platform::Task::run(
        this,
        [bag = m_bag, sirano = m_Siranosu, s = m_s, ilerleme, sonuc](const platform::CancelFlag &iptal) {
            if (!bag)
                throw DSException(QStringLiteral("Connection cannot be nil. Make sure the connection has been opened."));
            sonuc->emplace(BelgeyiIndir(*bag, sirano, s, ilerleme, iptal));
        },
        [this, sonuc] {
            if (*sonuc) {
                indirmeBitti(**sonuc);
                return;
            }
            // The connection could not be opened: its error goes to the general error report
            // after this step; the window can then only be closed.
            m_Panel1->show();
            m_Button1->setFocus();
            // Marked done, so a later activation does not retry.
            m_indirildi = true;
        });
}

void Tbelgeindir::ilerlemeGoster(qint64 alinan, qint64 boy)
{
    m_bilgi->setText(BelgeIlerlemeMetni(alinan, boy));
    IlerlemeCubugunuAyarla(*m_ProgressBar1, alinan, boy);
}

void Tbelgeindir::indirmeBitti(const BelgeIndirmeSonucu &sonuc)
{
    switch (sonuc.durum) {
    case BelgeIndirmeSonucu::Kaydedildi:
        // Set so that later activations do not start a second download.
        m_indirildi = true;
        m_sLabel1->setText(QStringLiteral("Belge: ") + sonuc.adi + QStringLiteral("\nMasaüstüne\nİndirildi"));
        platform::beep(platform::BeepKind::Asterisk);
        BelgeAc(sonuc.yol);
        return;
    case BelgeIndirmeSonucu::Vazgecildi:
        // A cancel is asked for only by reject and the destructor, so the window is already
        // closing and needs no panel.
        return;
    case BelgeIndirmeSonucu::Bos:
        // An empty document gets no text, only the Kapat panel.
        m_bilgi->setText(QString());
        break;
    case BelgeIndirmeSonucu::BoyHatali:
        m_bilgi->setText(QStringLiteral("Belge İndirimede Hata"));
        break;
    case BelgeIndirmeSonucu::Hatali:
        m_bilgi->setText(QStringLiteral("Hata: ") + sonuc.hata);
        break;
    }
    // Every outcome other than a saved file or a cancel ends here: the Kapat panel takes the focus
    // and the window counts as done.
    m_Panel1->show();
    m_Button1->setFocus();
    m_indirildi = true;
}

void Tbelgeindir::BelgeAc(const QString &yol)
{
    platform::openFile(yol);
    accept();
}

void Tbelgeindir::Button1Click()
{
    accept();
}

void Tbelgeindir::reject()
{
    // Escape and the frame's close button end here too. The worker sees the cancel after its next
    // piece.
    m_gorev.cancel();
    QDialog::reject();
}
