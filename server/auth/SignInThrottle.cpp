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
    const int doublings = std::min(failures.count - rule.freeFailures - 1, 30);
    const qint64 wait = std::min(rule.firstWaitMs << doublings, rule.maxWaitMs);
    return std::max<qint64>(0, failures.last + wait - now);
}

qint64 SignInThrottle::waitMs(const QString &workstation, const QString &address)
{
    const qint64 at = now();
    return std::max(waitOf(failuresOf(Kind::Workstation, workstation), workstationRule, at),
                    waitOf(failuresOf(Kind::Address, address), addressRule, at));
}

void SignInThrottle::failed(const QString &workstation, const QString &address)
{
    const qint64 at = now();
    note(Kind::Workstation, workstation, at);
    note(Kind::Address, address, at);
}

void SignInThrottle::succeeded(const QString &workstation)
{
    forget(Kind::Workstation, workstation);
}

qint64 SignInThrottle::anonymousRequestWaitMs(const QString &address)
{
    return waitOf(failuresOf(Kind::AnonymousRequest, address), anonymousRequestRule, now());
}

void SignInThrottle::anonymousRequestStored(const QString &address)
{
    note(Kind::AnonymousRequest, address, now());
}
