/*
 * Turns failure counts into waits and drives the sign-in steps through the backend hooks, each
 * step reading the clock once and passing that time down.
 */
#include "SignInThrottle.h"

#include <QDateTime>

#include <algorithm>

SignInThrottle::SignInThrottle() : m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

void SignInThrottle::setClock(Clock clock)
{
    std::lock_guard lock(m_clockMutex);
    m_clock = std::move(clock);
}

qint64 SignInThrottle::now() const
{
    std::lock_guard lock(m_clockMutex);
    return m_clock();
}

qint64 SignInThrottle::waitOf(const Failures &failures, const Rule &rule, qint64 now)
{
    if (failures.count <= rule.freeFailures)
        return 0;
    // With workstationRule, three failures give two doublings: 1000 << 2 = 4000 ms after the last
    // failure. From eleven failures on, 1,024,000 ms would exceed maxWaitMs, so 900,000 ms
    // applies. Capping doublings at 30 keeps the shift within qint64.
    const int doublings = std::min(failures.count - rule.freeFailures - 1, 30);
    const qint64 wait = std::min(rule.firstWaitMs << doublings, rule.maxWaitMs);
    // Only the part of the wait still remaining is returned, never less than 0.
    return std::max<qint64>(0, failures.last + wait - now);
}

qint64 SignInThrottle::longestWait(const QList<Counter> &counters,
                                  const std::function<Failures(const Counter &)> &failures, qint64 now)
{
    qint64 wait = 0;
    for (const Counter &counter : counters)
        wait = std::max(wait, waitOf(failures(counter), *counter.rule, now));
    return wait;
}

qint64 SignInThrottle::beginAttempt(const QString &workstation, const QString &address)
{
    return countUnlessWaiting({{Kind::Workstation, workstation, &workstationRule, true},
                               {Kind::Address, address, &addressRule, false}},
                              now());
}

void SignInThrottle::failed(const QString &address)
{
    note(Kind::Address, address, now());
}

void SignInThrottle::succeeded(const QString &workstation)
{
    forget(Kind::Workstation, workstation);
}

qint64 SignInThrottle::beginAnonymousRequest(const QString &address)
{
    return countUnlessWaiting({{Kind::AnonymousRequest, address, &anonymousRequestRule, true}}, now());
}
