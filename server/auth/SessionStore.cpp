#include "SessionStore.h"

#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QDateTime>

SessionStore::SessionStore() : SessionStore(Lifetime{})
{
}

SessionStore::SessionStore(Lifetime lifetime)
    : m_lifetime(lifetime), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

void SessionStore::setClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

QByteArray SessionStore::key(const QString &secret)
{
    return QCryptographicHash::hash(secret.toLatin1(), QCryptographicHash::Sha256);
}

bool SessionStore::expired(const Entry &e, qint64 now) const
{
    return now - e.lastUse > m_lifetime.idleMs || now - e.opened > m_lifetime.maxMs;
}

void SessionStore::dropExpired(qint64 now)
{
    m_sessions.removeIf([&](const auto &it) { return expired(it.value(), now); });
}

QString SessionStore::open(int userId, const QString &workstation)
{
    const QString secret = PasswordHash::randomHex(32);
    std::lock_guard lock(m_mutex);
    const qint64 now = m_clock();
    if (m_sessions.size() >= maxSessions)
        dropExpired(now);
    if (m_sessions.size() >= maxSessions) {
        // Still full: the longest idle session makes room.
        auto oldest = m_sessions.begin();
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        m_sessions.erase(oldest);
    }
    m_sessions.insert(key(secret), {{userId, workstation}, now, now});
    return secret;
}

std::optional<SessionStore::Session> SessionStore::find(const QString &secret)
{
    if (secret.isEmpty())
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(key(secret));
    if (it == m_sessions.end())
        return std::nullopt;
    const qint64 now = m_clock();
    if (expired(*it, now)) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    it->lastUse = now;
    return it->session;
}

void SessionStore::close(const QString &secret)
{
    std::lock_guard lock(m_mutex);
    m_sessions.remove(key(secret));
}

void SessionStore::closeUser(int userId)
{
    std::lock_guard lock(m_mutex);
    m_sessions.removeIf([userId](const auto &it) { return it.value().session.userId == userId; });
}

int SessionStore::count() const
{
    std::lock_guard lock(m_mutex);
    return int(m_sessions.size());
}
