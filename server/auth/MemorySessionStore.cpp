/*
 * Keeps sessions in a hash keyed by the secret's digest, each public method holding m_mutex for
 * its whole use of the hash. open() makes room at maxSessions, first by dropping expired sessions
 * and then by evicting the longest idle one. find() drops an expired session as soon as it sees
 * it, and otherwise restarts its idle time.
 */
#include "MemorySessionStore.h"

// Needs m_mutex held by the caller; open() calls it under its lock.
void MemorySessionStore::dropExpired(qint64 now)
{
    m_sessions.removeIf([&](const auto &it) { return expired(it.value().opened, it.value().lastUse, now); });
}

QString MemorySessionStore::open(int userId, const QString &workstation)
{
    // The secret and the time are taken before locking, so random generation and the clock stay
    // outside the critical section.
    const QString secret = newSecret();
    const qint64 at = now();
    std::lock_guard lock(m_mutex);
    if (m_sessions.size() >= maxSessions)
        dropExpired(at);
    if (m_sessions.size() >= maxSessions) {
        // Still full: the longest idle session makes room.
        auto oldest = m_sessions.begin();
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        m_sessions.erase(oldest);
    }
    m_sessions.insert(key(secret), {{userId, workstation}, at, at});
    return secret;
}

std::optional<SessionStore::Session> MemorySessionStore::find(const QString &secret)
{
    if (secret.isEmpty())
        return std::nullopt;
    const qint64 at = now();
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(key(secret));
    if (it == m_sessions.end())
        return std::nullopt;
    if (expired(it->opened, it->lastUse, at)) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    it->lastUse = at;
    return it->session;
}

void MemorySessionStore::close(const QString &secret)
{
    std::lock_guard lock(m_mutex);
    m_sessions.remove(key(secret));
}

void MemorySessionStore::closeUser(int userId)
{
    std::lock_guard lock(m_mutex);
    m_sessions.removeIf([userId](const auto &it) { return it.value().session.userId == userId; });
}

int MemorySessionStore::count()
{
    std::lock_guard lock(m_mutex);
    return int(m_sessions.size());
}
