#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <mutex>

// Slows down guessing: after failed sign-ins a workstation and an address must wait before the
// next attempt, the wait doubling with every failure. An address gets a few free failures, as
// several dealers may share one office address.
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

    // How long the caller must still wait before trying again; 0 when it may try now.
    qint64 waitMs(const QString &workstation, const QString &address);
    void failed(const QString &workstation, const QString &address);
    // A successful sign-in clears the workstation's failures (the address keeps its own).
    void succeeded(const QString &workstation);

    void setClock(Clock clock);

    static constexpr Rule workstationRule{0, 1000, 15 * 60 * 1000};
    static constexpr Rule addressRule{5, 1000, 15 * 60 * 1000};

private:
    struct Failures
    {
        int count = 0;
        qint64 last = 0;
    };
    qint64 waitOf(const QHash<QString, Failures> &table, const QString &key, const Rule &rule, qint64 now) const;
    void note(QHash<QString, Failures> &table, const QString &key, qint64 now);
    void forgetOld(QHash<QString, Failures> &table, qint64 now);

    // Failures older than this are forgotten.
    static constexpr qint64 memoryMs = 60 * 60 * 1000;
    static constexpr int maxEntries = 100000;

    Clock m_clock;
    std::mutex m_mutex;
    QHash<QString, Failures> m_byWorkstation;
    QHash<QString, Failures> m_byAddress;
};
