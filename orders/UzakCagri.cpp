/*
 * Runs a window's remote call on the task pool while the UI thread waits, then classifies and
 * reports the errors. UzakCagir shares one heap state with the task: the connection clone, the
 * success flag and any exception. After the wait, that exception is raised again on the calling
 * thread.
 */
#include "orders/UzakCagri.h"

#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "platform/Task.h"
#include "remote/DSException.h"
#include "remote/DSConnection.h"
#include "remote/TlsErrors.h"

#include <exception>
#include <memory>

bool UzakCagir(const DSConnection &bagc, int mesajGoster, const CallFrame::Call &call)
{
    struct Durum
    {
        std::unique_ptr<DSConnection> kopya;
        bool basarili = false;
        std::exception_ptr hata;
    };
    // The shared pointer keeps the state alive for both the task and this frame.
    auto durum = std::make_shared<Durum>();
    durum->kopya = bagc.clone();

    // The body only touches what `durum` holds and what `call` refers to; we wait below, so
    // the caller's references stay valid.
    const platform::TaskHandle gorev = platform::Task::run(nullptr, [durum, mesajGoster, &call] {
        try {
            durum->basarili = mesajGoster == 1 ? CallFrame::onCheckedConnection(*durum->kopya, call)
                                               : CallFrame::onOwnClone(*durum->kopya, 0, call);
        } catch (...) {
            // Any exception, of any type, is stored rather than let out of the pool thread.
            durum->hata = std::current_exception();
        }
    });
    gorev.wait();
    if (durum->hata)
        std::rethrow_exception(durum->hata);
    return durum->basarili;
}

bool aktarimHatasi(const DSException &hata)
{
    // Decided by the server-side class name: the socket, protocol and TLS error classes.
    return hata.className() == QLatin1String("EIdSocketError") || hata.className() == QLatin1String("EProtocolError")
        || hata.className() == tls::errorClass();
}

void HataRaporla(const std::exception &hata)
{
    // A DSException shows its message(), and any other exception shows its what() text read as
    // UTF-8.
    const auto *uzak = dynamic_cast<const DSException *>(&hata);
    MesajGoster(uzak ? uzak->message() : QString::fromUtf8(hata.what()), mesaj::Hata, mesaj::SetTamam,
                mesaj::DugmeTamam);
}

std::unique_ptr<TSonucBilgisi> bilgiKopyasi(const TSonucBilgisi &kaynak)
{
    auto kopya = std::make_unique<TSonucBilgisi>();
    kopya->Kopyala(kaynak);
    return kopya;
}
