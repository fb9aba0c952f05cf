#include "SignInThrottle.h"

#include <QDateTime>

#include <algorithm>

SignInThrottle::SignInThrottle() : m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

void SignInThrottle::setClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

qint64 SignInThrottle::waitOf(const QHash<QString, Failures> &table, const QString &key, const Rule &rule,
                              qint64 now) const
{
    const auto it = table.constFind(key);
    if (it == table.constEnd() || it->count <= rule.freeFailures)
        return 0;
    const int doublings = std::min(it->count - rule.freeFailures - 1, 30);
    const qint64 wait = std::min(rule.firstWaitMs << doublings, rule.maxWaitMs);
    return std::max<qint64>(0, it->last + wait - now);
}

qint64 SignInThrottle::waitMs(const QString &workstation, const QString &address)
{
    std::lock_guard lock(m_mutex);
    const qint64 now = m_clock();
    return std::max(waitOf(m_byWorkstation, workstation, workstationRule, now),
                    waitOf(m_byAddress, address, addressRule, now));
}

void SignInThrottle::note(QHash<QString, Failures> &table, const QString &key, qint64 now)
{
    if (table.size() >= maxEntries)
        forgetOld(table, now);
    Failures &f = table[key];
    if (f.count > 0 && now - f.last > memoryMs)
        f.count = 0;
    ++f.count;
    f.last = now;
}

void SignInThrottle::forgetOld(QHash<QString, Failures> &table, qint64 now)
{
    table.removeIf([now](const auto &it) { return now - it.value().last > memoryMs; });
}

void SignInThrottle::failed(const QString &workstation, const QString &address)
{
    std::lock_guard lock(m_mutex);
    const qint64 now = m_clock();
    note(m_byWorkstation, workstation, now);
    note(m_byAddress, address, now);
}

void SignInThrottle::succeeded(const QString &workstation)
{
    std::lock_guard lock(m_mutex);
    m_byWorkstation.remove(workstation);
}
