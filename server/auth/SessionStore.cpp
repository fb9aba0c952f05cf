/*
 * Holds the clock and lifetime logic shared by both stores; the clock is swapped and read under
 * one mutex, so setClock may run while sessions are checked.
 */
#include "SessionStore.h"

#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QDateTime>

SessionStore::SessionStore(Lifetime lifetime)
    : m_lifetime(lifetime), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

void SessionStore::setClock(Clock clock)
{
    std::lock_guard lock(m_clockMutex);
    m_clock = std::move(clock);
}

qint64 SessionStore::now() const
{
    std::lock_guard lock(m_clockMutex);
    return m_clock();
}

QByteArray SessionStore::key(const QString &secret)
{
    return QCryptographicHash::hash(secret.toLatin1(), QCryptographicHash::Sha256);
}

QString SessionStore::newSecret()
{
    return PasswordHash::randomHex(32);
}

bool SessionStore::expired(qint64 opened, qint64 lastUse, qint64 now) const
{
    // Strict comparisons: a session idle for exactly idleMs is still alive.
    return now - lastUse > m_lifetime.idleMs || now - opened > m_lifetime.maxMs;
}
