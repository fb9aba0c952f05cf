#pragma once

#include "SessionStore.h"

#include <QHash>

// Sessions in this server's memory: gone when it stops, seen by no other server process.
class MemorySessionStore final : public SessionStore
{
public:
    explicit MemorySessionStore(Lifetime lifetime = {}) : SessionStore(lifetime) {}

    QString open(int userId, const QString &workstation) override;
    std::optional<Session> find(const QString &secret) override;
    void close(const QString &secret) override;
    void closeUser(int userId) override;
    int count() override;

private:
    struct Entry
    {
        Session session;
        qint64 opened;
        qint64 lastUse;
    };
    void dropExpired(qint64 now);

    mutable std::mutex m_mutex;
    QHash<QByteArray, Entry> m_sessions;
};
