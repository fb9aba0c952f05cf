/*
 * Opens the customer's payment page on each showing. SanalPosAc fetches the balance on a cloned
 * connection off the UI thread, and then bakiyeGeldi builds the address and decides where it
 * opens. The embedded view is made on the first page it shows and is reused after that; if its
 * renderer ends abnormally, the last address goes to an outside browser. Every showing ends in
 * hazir, and hazir is false only for an empty balance or when no browser could be started.
 */
#include "SanalPosSayfasi.h"

#include "GomuluTarayici.h"
#include "GomuluTarayiciYukleyici.h"
#include "MesgulGostergesi.h"
#include "SanalPosAdresi.h"
#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "identity/WebHelpers.h"
#include "platform/ShellOpen.h"
#include "platform/Task.h"
#include "remote/CallFrame.h"
#include "remote/DSConnection.h"
#include "remote/TServerMethods1Client.h"

#include <QPointer>
#include <QVBoxLayout>

SanalPosSayfasi::SanalPosSayfasi(const DSConnection &bagc, const TSonucBilgisi &sbilgi, QWidget *parent)
    : QWidget(parent), m_bagc(bagc), m_sbilgi(sbilgi)
{
    setAccessibleName(QStringLiteral("Sanal Pos"));
    m_gosterge = new MesgulGostergesi(QStringLiteral("Sanal Pos"), this);
    m_duzen = new QVBoxLayout(this);
    m_duzen->setContentsMargins(0, 0, 0, 0);
}

void SanalPosSayfasi::SanalPosAc()
{
    // m_calisiyor stays set until the finishing lambda runs, so showings during the fetch start no
    // second call.
    if (m_calisiyor)
        return; // the running showing opens the same page
    m_calisiyor = true;
    m_gosterge->goster();
    // The worker writes the balance and the UI-thread lambda reads it afterwards; a shared_ptr
    // keeps it alive between the two without either holding a reference into the page.
    auto bakiye = std::make_shared<QString>();
    // The worker gets its own connection, owned by the shared_ptr, instead of sharing m_bagc with
    // the UI thread.
    auto kopya = std::shared_ptr<DSConnection>(m_bagc.clone());
    const int carino = m_sbilgi.CARINO;
    platform::Task::run(
        this,
        [kopya, carino, bakiye] {
            try {
                CallFrame::onOwnClone(*kopya, 0, [&](TServerMethods1Client &p) { *bakiye = p.CariDurumVer(carino); });
            } catch (const std::exception &) {
                // Any failure reads as an empty balance, which bakiyeGeldi turns into the
                // connection message.
                bakiye->clear();
            }
        },
        [this, bakiye] {
            m_calisiyor = false;
            m_gosterge->gizle();
            bakiyeGeldi(*bakiye);
        });
}

void SanalPosSayfasi::bakiyeGeldi(const QString &bakiye)
{
    if (bakiye.isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Hatası \nLütfen Sonra Tekrar Deneyiniz !"), mesaj::Hata, mesaj::SetTamam,
                    mesaj::DugmeTamam);
        if (stokListesineDon)
            stokListesineDon();
        Q_EMIT hazir(false);
        return;
    }
    // Kept so the renderer-crash handler in gomuluAc can reopen the same page outside.
    m_sonAdres = sanalPosAdresi(odemeSitesi(), m_sbilgi.CARINO, m_sbilgi.CariAdi, bakiye);
    // The engine is asked for its version on the first payment, not at start: loading it is
    // what the start would otherwise wait for.
    if (!GomuluTarayiciYukleyici::denendi()) {
        GomuluTarayiciYapici *yapici = GomuluTarayiciYukleyici::yapici();
        IeSurumuBildir(yapici ? yapici->motorSurumu() : 0);
    }
    // The embedded view is used only when IeSurumu() is at least 15 and the plugin loaded;
    // otherwise the result of distaAc becomes hazir.
    if (IeSurumu() >= 15 && GomuluTarayiciYukleyici::yapici()) {
        gomuluAc(m_sonAdres);
        Q_EMIT hazir(true);
        return;
    }
    Q_EMIT hazir(distaAc(m_sonAdres));
}

void SanalPosSayfasi::gomuluAc(const QUrl &adres)
{
    GomuluTarayiciYapici *yapici = GomuluTarayiciYukleyici::yapici();
    if (!m_sitem) {
        // An engine that cannot run the page hands it to a browser that can.
        m_sitem = yapici->yap(this, [sayfa = QPointer(this)] {
            if (sayfa && sayfa->m_sonAdres.isValid())
                sayfa->distaAc(sayfa->m_sonAdres);
        });
        m_sitem->setAccessibleName(QStringLiteral("Sanal Pos ödeme sayfası"));
        m_duzen->addWidget(m_sitem);
        setFocusProxy(m_sitem);
    }
    yapici->adresAc(m_sitem, adres);
}

bool SanalPosSayfasi::distaAc(const QUrl &adres)
{
    const QString chrome = ChromeYolu().trimmed();
    // Chrome is tried first, maximized, with the address passed through UrlKodla. An empty path or
    // a failed start falls through to the desktop's default handler.
    if (!chrome.isEmpty()
        && platform::startProgram(chrome, {QStringLiteral("--start-maximized"), UrlKodla(adres.toString(QUrl::FullyEncoded))}))
        return true;
    if (platform::openUrl(adres))
        return true;
    MesajGoster(QStringLiteral("Ödeme sayfası açılamadı.\nLütfen bir internet tarayıcısı kurunuz."), mesaj::Uyari,
                mesaj::SetTamam, mesaj::DugmeTamam);
    return false;
}
