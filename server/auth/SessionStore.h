#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// The live sessions of the order server: a random secret per successful sign-in, valid until
// it has been idle too long, has grown too old, or its exit notice came. Kept in the server's
// memory (MemorySessionStore) or in the store's database (StoredSessionStore), which every
// server process on one PostgreSQL database shares.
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

    explicit SessionStore(Lifetime lifetime);
    virtual ~SessionStore() = default;

    // A new session; returns its secret (256 random bits as hex).
    virtual QString open(int userId, const QString &workstation) = 0;
    // The session of a secret, its idle time restarted; nothing for an unknown or expired one.
    virtual std::optional<Session> find(const QString &secret) = 0;
    virtual void close(const QString &secret) = 0;
    // Ends every session of a user (an account made inactive, a password changed).
    virtual void closeUser(int userId) = 0;
    virtual int count() = 0;

    void setClock(Clock clock);

protected:
    static constexpr int maxSessions = 20000;
    // Sessions are found by a digest of the secret, never the secret itself.
    static QByteArray key(const QString &secret);
    static QString newSecret();
    qint64 now() const;
    bool expired(qint64 opened, qint64 lastUse, qint64 now) const;

    Lifetime m_lifetime;

private:
    mutable std::mutex m_clockMutex;
    Clock m_clock;
};
