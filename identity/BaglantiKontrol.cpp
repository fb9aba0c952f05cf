/*
 * Reopens a connection through a bounded retry loop. The two-argument form only supplies a pause
 * that sleeps the thread, so callers can pass their own. Each attempt starts from a closed
 * connection, and a close that throws never ends the loop.
 */
#include "identity/BaglantiKontrol.h"

#include "identity/CheckableConnection.h"
#include "identity/KaliciBaglantiHatasi.h"
#include "identity/MesajGoster.h"

#include <QThread>

namespace {

constexpr int MaxAttempts = 11;
constexpr int PauseMs = 500;

void closeQuietly(CheckableConnection &connection)
{
    try {
        connection.close();
    } catch (...) {
        // A connection that cannot even close is retried like one that cannot open.
    }
}

} // namespace

bool BaglantiKontrol(CheckableConnection &connection, int show)
{
    return BaglantiKontrol(connection, show, [](int ms) { QThread::msleep(ms); });
}

bool BaglantiKontrol(CheckableConnection &connection, int show, const BaglantiBekleme &pause)
{
    closeQuietly(connection);
    // failures grows only after a failed attempt. An open() that returns without throwing but
    // leaves isOpen() false counts the same as any other exception.
    for (int failures = 0; failures < MaxAttempts;) {
        try {
            connection.open();
            if (connection.isOpen())
                return true;
        } catch (const KaliciBaglantiHatasi &hata) {
            // The connection is closed first, so it is left closed whether the error is shown or
            // raised again.
            closeQuietly(connection);
            if (show != 1)
                throw;
            MesajGoster(hata.kullaniciMetni(), mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
            return false;
        } catch (...) {
        }
        closeQuietly(connection);
        ++failures;
        pause(PauseMs);
    }
    if (show == 1) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mesaj::Hata,
                    mesaj::SetTamam, mesaj::DugmeTamam);
    }
    return false;
}
