/*
 * Keeps one failure table per Kind, all under one mutex, so countUnlessWaiting reads every
 * counter's wait and counts the ones it lets through without another caller slipping in between.
 */
#include "MemorySignInThrottle.h"

qint64 MemorySignInThrottle::countUnlessWaiting(const QList<Counter> &counters, qint64 now)
{
    std::lock_guard lock(m_mutex);
    const qint64 wait =
        longestWait(counters, [this](const Counter &c) { return table(c.kind).value(c.key); }, now);
    if (wait > 0)
        return wait;
    for (const Counter &counter : counters)
        if (counter.countedAhead)
            noteLocked(counter.kind, counter.key, now);
    return 0;
}

void MemorySignInThrottle::note(Kind kind, const QString &key, qint64 now)
{
    std::lock_guard lock(m_mutex);
    noteLocked(kind, key, now);
}

void MemorySignInThrottle::noteLocked(Kind kind, const QString &key, qint64 now)
{
    QHash<QString, Failures> &failures = table(kind);
    // When a table reaches maxEntries, entries idle longer than memoryMs are pruned; if none are,
    // it grows past the limit.
    if (failures.size() >= maxEntries)
        failures.removeIf([now](const auto &it) { return now - it.value().last > memoryMs; });
    Failures &f = failures[key];
    // A stale count restarts, so this failure becomes the first of a new run.
    if (f.count > 0 && now - f.last > memoryMs)
        f.count = 0;
    ++f.count;
    f.last = now;
}

void MemorySignInThrottle::forget(Kind kind, const QString &key)
{
    std::lock_guard lock(m_mutex);
    table(kind).remove(key);
}

QHash<QString, SignInThrottle::Failures> &MemorySignInThrottle::table(Kind kind)
{
    switch (kind) {
    case Kind::Workstation:
        return m_byWorkstation;
    case Kind::Address:
        return m_byAddress;
    case Kind::AnonymousRequest:
        break;
    }
    return m_anonymousRequests;
}
