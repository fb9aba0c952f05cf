#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// The live sessions of the order server, in memory: a random secret per successful sign-in,
// valid until it has been idle too long, has grown too old, or its exit notice came.
class SessionStore
{
public:
    struct Session
    {
        int userId = 0;
        QString workstation;
    };
    struct Lifetime
    {
        qint64 idleMs = 8LL * 3600 * 1000; // a working day's pause
        qint64 maxMs = 24LL * 3600 * 1000;
    };
    using Clock = std::function<qint64()>; // milliseconds, any epoch

    SessionStore();
    explicit SessionStore(Lifetime lifetime);

    // A new session; returns its secret (256 random bits as hex).
    QString open(int userId, const QString &workstation);
    // The session of a secret, its idle time restarted; nothing for an unknown or expired one.
    std::optional<Session> find(const QString &secret);
    void close(const QString &secret);
    // Ends every session of a user (an account made inactive, a password changed).
    void closeUser(int userId);
    int count() const;

    void setClock(Clock clock);

private:
    struct Entry
    {
        Session session;
        qint64 opened;
        qint64 lastUse;
    };
    static QByteArray key(const QString &secret);
    bool expired(const Entry &e, qint64 now) const;
    void dropExpired(qint64 now);

    static constexpr int maxSessions = 20000;
    Lifetime m_lifetime;
    Clock m_clock;
    mutable std::mutex m_mutex;
    QHash<QByteArray, Entry> m_sessions; // by a digest of the secret, never the secret itself
};
