#include "downloads/Tdosyaindir.h"

#include "downloads/IndirmeIlerlemesi.h"
#include "downloads/KurulumBaslatici.h"
#include "downloads/KurulumDogrulama.h"
#include "downloads/ProgramVersion.h"
#include "identity/Folders.h"
#include "identity/MesajGoster.h"
#include "platform/Deployment.h"
#include "platform/Http.h"
#include "platform/ProcessEnd.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {
constexpr int ZamanAsimiMs = 60000;
} // namespace

Tdosyaindir *Tdosyaindir::Yeni(QWidget *owner, int _y, const DSConnection &bag)
{
    return new Tdosyaindir(owner, _y, bag);
}

Tdosyaindir::Tdosyaindir(QWidget *owner, int y, const DSConnection &bag)
    : EtkinlesenPencere(owner, Qt::Tool | Qt::WindowTitleHint)
    , m_http(new platform::Http(this))
    , m_bag(bag.clone())
{
    setWindowTitle(QStringLiteral("Dosya İndir"));
    resize(543, 309);

    m_sLabel1 = new QLabel(this);
    m_sLabel1->setAlignment(Qt::AlignCenter);
    m_sLabel1->setWordWrap(true);
    QFont buyuk = m_sLabel1->font();
    buyuk.setPointSize(buyuk.pointSize() + 6);
    buyuk.setBold(true);
    m_sLabel1->setFont(buyuk);
    m_sLabel1->setText(QStringLiteral("Parvela Online Sipariş Programının\nYeni versiyonu indirilecektir\n"
                                      "Lütfen Bekleyiniz...!\nVersion: %1-%2")
                           .arg(y)
                           .arg(programVersion));

    m_bilgi = new QLabel(this);
    m_ProgressBar1 = new QProgressBar(this);
    m_ProgressBar1->setRange(0, 100);
    m_ProgressBar1->setValue(0);
    m_ProgressBar1->setTextVisible(false);
    m_ProgressBar1->setAccessibleName(QStringLiteral("İndirme durumu"));
    m_bilgi->setBuddy(m_ProgressBar1);
    // Its name is the progress text itself, so a screen reader reads the figures.
    m_bilgi->setTextFormat(Qt::PlainText);
    m_bilgi->setAccessibleDescription(QStringLiteral("İndirme bilgisi"));

    auto *altPanel = new QVBoxLayout;
    altPanel->addWidget(m_bilgi);
    altPanel->addWidget(m_ProgressBar1);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(m_sLabel1, 1);
    duzen->addLayout(altPanel);

    m_istek.url = kurulumAdresi();
    m_istek.connectTimeoutMs = ZamanAsimiMs;
    m_istek.readTimeoutMs = ZamanAsimiMs;
    m_istek.progress = [this](qint64 okunan, qint64 toplam) { NetHTTPClient1ReceiveData(toplam, okunan); };
    // The update web server has always seen the installer asked for as a browser asks for it.
    m_istek.headers = {
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8"},
        {"Accept-Encoding", "gzip, deflate"},
        {"Accept-Language", "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/68.0.3440.106 Safari/537.36"},
    };
}

Tdosyaindir::~Tdosyaindir()
{
    // A request still on its way is dropped before this window starts to come apart, so its
    // answer never reaches a half-destroyed window.
    delete m_http;
}

QUrl Tdosyaindir::kurulumAdresi()
{
    return QUrl(platform::Deployment::updateBaseUrl() + QStringLiteral("/exe/ParvelaSetup.exe"));
}

QString Tdosyaindir::hedefDosya() const
{
    return BelgelerKlasoru() + QStringLiteral("/ParvelaSetup.exe");
}

void Tdosyaindir::FormActivate()
{
    Indir();
}

void Tdosyaindir::Indir()
{
    if (m_basladi)
        return;
    m_basladi = true;
    m_indiriliyor = true;
    QFile::remove(hedefDosya());
    // The digest first: without it nothing downloaded could be started, so nothing is fetched.
    auto ozet = std::make_shared<QString>();
    platform::Task::run(this, [bag = m_bag, ozet] { *ozet = KurulumOzetiAl(*bag); }, [this, ozet] { ozetGeldi(*ozet); });
}

void Tdosyaindir::ozetGeldi(const QString &ozet)
{
    if (ozet.isEmpty()) {
        m_indiriliyor = false;
        NetHTTPClient1RequestError(QStringLiteral("Kurulum dosyası doğrulanamadı; sunucudan dosyanın özeti alınamadı."));
        return;
    }
    m_beklenenOzet = ozet;
    m_http->get(m_istek, this, [this](const platform::HttpResult &sonuc) { indirmeBitti(sonuc); });
}

void Tdosyaindir::NetHTTPClient1ReceiveData(qint64 AContentLength, qint64 AReadCount)
{
    if (AContentLength <= 0)
        return;
    m_bilgi->setText(IndirmeIlerlemeMetni(AReadCount, AContentLength));
    IlerlemeCubugunuAyarla(*m_ProgressBar1, AReadCount, AContentLength);
}

void Tdosyaindir::indirmeBitti(const platform::HttpResult &sonuc)
{
    m_indiriliyor = false;
    // An error page or an empty answer is not an installer: starting it would at best fail and
    // at worst run whatever the server sent instead.
    if (!sonuc.ok()) {
        NetHTTPClient1RequestError(sonuc.errorText.isEmpty()
                                       ? QStringLiteral("HTTP %1").arg(sonuc.httpStatusCode)
                                       : sonuc.errorText);
        return;
    }
    if (sonuc.body.isEmpty()) {
        NetHTTPClient1RequestError(QStringLiteral("Sunucudan dosya gelmedi."));
        return;
    }
    // Anyone between here and the update web server could have sent another program.
    if (!KurulumOzetiTutar(sonuc.body, m_beklenenOzet)) {
        NetHTTPClient1RequestError(QStringLiteral("İndirilen kurulum dosyası doğrulanamadı; dosya değiştirilmiş olabilir."));
        return;
    }

    const QString hedef = hedefDosya();
    QDir().mkpath(QFileInfo(hedef).absolutePath());
    QSaveFile dosya(hedef);
    bool yazildi = dosya.open(QIODevice::WriteOnly);
    if (yazildi) {
        // The installer is started as a program, so it must be executable by its owner.
        dosya.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        yazildi = dosya.write(sonuc.body) == sonuc.body.size() && dosya.commit();
    }
    if (!yazildi) {
        // Nothing is started; the window may now be closed and the login goes on.
        MesajGoster(QStringLiteral("Dosya kaydedilemedi: %1\n%2").arg(hedef, dosya.errorString()), mesaj::Hata,
                    mesaj::SetTamam, mesaj::DugmeTamam);
        return;
    }
    KurulumCalistir(hedef);
}

void Tdosyaindir::KurulumCalistir(const QString &dosya)
{
    if (!KurulumBaslat(dosya, {QStringLiteral("/silent")})) {
        // Ending without a word would end every later start the same way: the dealer is told
        // which file did not start, and the program ends as after a failed download.
        NetHTTPClient1RequestError(QStringLiteral("Kurulum programı başlatılamadı: ") + QDir::toNativeSeparators(dosya));
        return;
    }
    platform::endProcess(0);
    bitir(QDialog::Accepted);
}

void Tdosyaindir::NetHTTPClient1RequestError(const QString &AError)
{
    MesajGoster(QStringLiteral("Hata Oluştu !\nHata: ") + AError, mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
    platform::endProcess(0);
    bitir(QDialog::Rejected);
}

// Reached only when the process end was intercepted.
void Tdosyaindir::bitir(int sonuc)
{
    done(sonuc);
}

void Tdosyaindir::reject()
{
    if (m_indiriliyor)
        return;
    QDialog::reject();
}
