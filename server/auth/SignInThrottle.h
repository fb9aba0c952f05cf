#pragma once

#include <QList>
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

    // One sign-in attempt: how long the caller must still wait before trying again, or 0 when it
    // may try now. An attempt let through counts as a failure of its workstation at once, before
    // its password is checked, so attempts for one workstation made at the same moment (on any
    // server) are answered as if they came one after another instead of all passing one check.
    // The address is only checked here: an office's dealers signing in at once are not held up.
    qint64 beginAttempt(const QString &workstation, const QString &address);
    // The attempt failed: the address counts it (the workstation did already).
    void failed(const QString &address);
    // The attempt was right: the workstation's failures are cleared (the address keeps its own).
    void succeeded(const QString &workstation);

    // One request stored without a session: how long the address must still wait, or 0 when it
    // may store it now, which counts it at once (as beginAttempt does the workstation).
    qint64 beginAnonymousRequest(const QString &address);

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

    struct Counter
    {
        Kind kind;
        QString key;
        const Rule *rule;
        bool countedAhead; // counts one more failure when the caller is let through
    };
    // The longest wait `counters` ask for at `now`; when it is 0, each counter counted ahead
    // counts one more failure at `now`. Reading and counting are one step for every caller of
    // every server on the same counters.
    virtual qint64 countUnlessWaiting(const QList<Counter> &counters, qint64 now) = 0;
    // One more failure at `now`; a count older than memoryMs starts again.
    virtual void note(Kind kind, const QString &key, qint64 now) = 0;
    virtual void forget(Kind kind, const QString &key) = 0;

    // The longest wait of `counters` with their failures as `failures` gives them.
    static qint64 longestWait(const QList<Counter> &counters, const std::function<Failures(const Counter &)> &failures,
                              qint64 now);

private:
    static qint64 waitOf(const Failures &failures, const Rule &rule, qint64 now);
    qint64 now() const;

    mutable std::mutex m_clockMutex;
    Clock m_clock;
};
