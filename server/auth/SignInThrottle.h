#pragma once

#include <QString>

#include <functional>
#include <mutex>

// Slows down guessing: after failed sign-ins a workstation and an address must wait before the
// next attempt, the wait doubling with every failure. An address gets a few free failures, as
// several dealers may share one office address. The requests an address stores before sign-in
// (new-user and password-change requests) are slowed down the same way, so nobody fills the
// outbox anonymously. The counts are kept in the server's memory (MemorySignInThrottle) or in
// the store's database (StoredSignInThrottle), shared by every server process on it.
class SignInThrottle
{
public:
    struct Rule
    {
        int freeFailures;
        qint64 firstWaitMs;
        qint64 maxWaitMs;
    };
    using Clock = std::function<qint64()>;

    SignInThrottle();
    virtual ~SignInThrottle() = default;

    // How long the caller must still wait before trying again; 0 when it may try now.
    qint64 waitMs(const QString &workstation, const QString &address);
    void failed(const QString &workstation, const QString &address);
    // A successful sign-in clears the workstation's failures (the address keeps its own).
    void succeeded(const QString &workstation);

    // How long an address must still wait before it may store another request without a
    // session; 0 when it may now.
    qint64 anonymousRequestWaitMs(const QString &address);
    void anonymousRequestStored(const QString &address);

    void setClock(Clock clock);

    static constexpr Rule workstationRule{0, 1000, 15 * 60 * 1000};
    static constexpr Rule addressRule{5, 1000, 15 * 60 * 1000};
    // An office needs a few such requests; after six within the hour the waits begin.
    static constexpr Rule anonymousRequestRule{5, 60 * 1000, 15 * 60 * 1000};

protected:
    // Stored as numbers: never renumber.
    enum class Kind { Workstation = 1, Address = 2, AnonymousRequest = 3 };
    struct Failures
    {
        int count = 0;
        qint64 last = 0;
    };
    // Failures older than this are forgotten.
    static constexpr qint64 memoryMs = 60 * 60 * 1000;

    virtual Failures failuresOf(Kind kind, const QString &key) = 0;
    // One more failure at `now`; a count older than memoryMs starts again.
    virtual void note(Kind kind, const QString &key, qint64 now) = 0;
    virtual void forget(Kind kind, const QString &key) = 0;

private:
    static qint64 waitOf(const Failures &failures, const Rule &rule, qint64 now);
    qint64 now() const;

    mutable std::mutex m_clockMutex;
    Clock m_clock;
};
