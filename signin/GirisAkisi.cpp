#include "signin/GirisAkisi.h"

#include "downloads/ProgramVersion.h"
#include "downloads/Tdosyaindir.h"
#include "identity/KaliciBaglantiHatasi.h"
#include "identity/MesajGoster.h"
#include "identity/WorkstationIdentity.h"
#include "platform/Deployment.h"
#include "platform/Http.h"
#include "platform/ProcessEnd.h"
#include "remote/DSConnection.h"
#include "remote/TServerMethods1Client.h"
#include "signin/AyarDosyasi.h"
#include "signin/GirisAdresleri.h"
#include "signin/GirisBilgisi.h"
#include "signin/Kirp.h"
#include "signin/Tgirisform.h"
#include "signin/Tkullanicikayit.h"
#include "signin/Tseccari.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

const QString YanlisGiris = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");
const QString AdresYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !");

void uyar(const QString &metin, int tur = mesaj::Uyari)
{
    MesajGoster(metin, tur, mesaj::SetTamam, mesaj::DugmeTamam);
}

// What the first task finds out: the two addresses and this workstation's identifier.
struct IlkAdim
{
    TParvelaDonus donus;
    QString idsi;
};

} // namespace

void GirisAkisi::bagla(Tgirisform &pencere)
{
    pencere.islemiBagla(new GirisAkisi(pencere));
}

GirisAkisi::GirisAkisi(Tgirisform &pencere)
    : QObject(&pencere)
    , m_pencere(pencere)
    , m_http(new platform::Http(this))
{
}

GirisAkisi::~GirisAkisi()
{
    // The address look-ups poll this flag; the record fetch holds only its own copies.
    m_gorev.cancel();
    // The second address-file request goes before the window starts to come apart.
    delete m_http;
}

void GirisAkisi::iptal()
{
    m_gorev.cancel();
}

void GirisAkisi::basla()
{
    auto ilk = std::make_shared<IlkAdim>();
    m_gorev = platform::Task::run(
        this,
        [ilk](const platform::CancelFlag &iptal) {
            // The disks are read here rather than while the window comes up.
            ilk->idsi = BilgisayarIdAl();
            ilk->donus.disip = DisIpAl(iptal);
            ilk->donus.ip = SunucuAdresiAl(iptal);
        },
        [this, ilk] {
            if (m_pencere.m_bitti)
                return;
            m_pencere.m_idsi = ilk->idsi;
            m_pencere.m_Button1->setText(QStringLiteral("Giriş!"));
            m_pencere.mesgul(false);
            Devamet(ilk->donus);
        });
}

void GirisAkisi::Devamet(const TParvelaDonus &donus)
{
    if (Kirp(donus.disip).isEmpty()) {
        uyar(AdresYok, mesaj::Hata);
        m_pencere.girisiBirak();
        return;
    }
    // The address file once more; only whether it still answers matters. It runs on this
    // thread's event loop, so the window keeps painting and "Vazgeç" works while it retries.
    m_http->getWithRetry(GirisAdresleri::istek(GirisAdresleri::sunucuAdresDosyasi()), GirisAdresleri::denemeKurali(),
                         this, [this, donus](const platform::HttpResult &sonuc) {
                             if (!m_pencere.m_bitti)
                                 adresDogrulandi(donus, GirisAdresleri::govde(sonuc));
                         });
}

void GirisAkisi::adresDogrulandi(const TParvelaDonus &donus, const QString &ikinciAdres)
{
    if (ikinciAdres.isEmpty()) {
        uyar(AdresYok, mesaj::Hata);
        m_pencere.girisiBirak();
        return;
    }
    setPublishedServerAddress(donus.ip);
    TSonucBilgisi *bilgim = m_pencere.Bilgim;
    bilgim->Disip = donus.disip;
    // Inside the distributor's network the public address of the workstation is the server's.
    const bool yerelAg = bilgim->Disip == publishedServerAddress();
    m_pencere.bagim->setParam(QStringLiteral("HostName"),
                              yerelAg ? platform::Deployment::lanServerAddress() : publishedServerAddress());
    girisBilgisiniAl();
}

void GirisAkisi::girisBilgisiniAl()
{
    // The task owns its copy of the connection and its result, so it never needs the window.
    std::shared_ptr<const DSConnection> kopya = m_pencere.bagim->clone();
    auto sonuc = std::make_shared<std::optional<GirisSonucu>>();
    auto red = std::make_shared<QString>();
    m_gorev = platform::Task::run(
        this,
        [kopya, idsi = m_pencere.m_idsi, adi = m_pencere.m_adi->text(), sifre = m_pencere.m_sifre->text(), sonuc,
         red](const platform::CancelFlag &iptal) {
            try {
                *sonuc = GirisBilgisiAl(*kopya, idsi, adi, sifre, iptal);
            } catch (const KaliciBaglantiHatasi &hata) {
                *red = hata.kullaniciMetni();
            }
        },
        [this, sonuc, red] {
            // The checks open other windows; they run once the task is over.
            QTimer::singleShot(0, this, [this, sonuc, red] {
                if (!m_pencere.m_bitti)
                    tamamlamaKontrolleri(*sonuc, *red);
            });
        });
}

void GirisAkisi::tamamlamaKontrolleri(const std::optional<GirisSonucu> &sonuc, const QString &red)
{
    Tgirisform &p = m_pencere;
    p.mesgul(false);
    if (!sonuc) {
        yenidenDenensin(red.isEmpty() ? QStringLiteral("Bağlantı Kurulamadı !")
                                       : QStringLiteral("Bağlantı Kurulamadı !\n") + red,
                        mesaj::Hata);
        return;
    }
    TSonucBilgisi *bilgim = p.Bilgim;
    bilgim->Kopyala(sonuc->kayit);

    if (bilgim->Version != programVersion) {
        std::unique_ptr<Tdosyaindir> guncelleme(Tdosyaindir::Yeni(&p, bilgim->Version, *p.bagim));
        guncelleme->exec();
    }

    // The server asks for a pause before it looks anything up, so its record knows no user: that
    // answer comes first, or a dealer who tried too fast would be taken for a new workstation.
    if (sonuc->durum == TServerMethods1Client::SonraDene) {
        yenidenDenensin(QStringLiteral("Çok fazla hatalı giriş denemesi yapıldı. Lütfen %1 saniye sonra tekrar deneyiniz !")
                            .arg(qMax(1, sonuc->bekle)));
        return;
    }
    if (!bilgim->Varmi || sonuc->durum == TServerMethods1Client::IstasyonYok) {
        std::unique_ptr<Tkullanicikayit> istek(Tkullanicikayit::Yeni(&p, *bilgim, *p.bagim));
        istek->exec();
        istek.reset();
        platform::endProcess(0);
        p.bitir();
        return;
    }

    // The server compared the name and the password.
    if (sonuc->durum == TServerMethods1Client::HataliGiris) {
        yenidenDenensin(YanlisGiris);
        return;
    }

    AyarKaydet();

    if (sonuc->durum != TServerMethods1Client::GirisTamam || bilgim->AKTIF != 1) {
        yenidenDenensin(YanlisGiris);
        return;
    }
    p.bagim->setSessionSecret(sonuc->oturum);

    if (bilgim->MusteriTipi == 1 || bilgim->MusteriTipi == 2) {
        Tseccari secim(&p);
        secim.bag = p.bagim;
        secim.bilgim = bilgim;
        secim.SepetSayisiYaz();
        secim.TusSonuclari();
        if (secim.exec() != QDialog::Accepted) {
            platform::endProcess(0);
            p.bitir();
            return;
        }
    }

    p.m_bitti = true;
    p.m_girisSuruyor = false;
    p.accept();
}

void GirisAkisi::yenidenDenensin(const QString &neden, int tur)
{
    uyar(neden, tur);
    m_pencere.girisiBirak();
    m_pencere.adiSec();
}

void GirisAkisi::AyarKaydet()
{
    QString hata;
    // A password the user did not ask to be remembered is not kept: the file holds it as text.
    const bool hatirla = m_pencere.m_benihatirla->isChecked();
    if (!AyarDosyasi().kaydet({m_pencere.m_adi->text(), hatirla ? m_pencere.m_sifre->text() : QString(), hatirla},
                              &hata)) {
        // The sign-in does not depend on the file; the user learns that it was not remembered.
        uyar(QStringLiteral("Ayarlar kaydedilemedi !\n%1").arg(hata), mesaj::Hata);
    }
}
