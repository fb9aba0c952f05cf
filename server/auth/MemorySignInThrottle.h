/*
 * Declares the in-memory throttle, whose three tables are reached through table() and guarded by
 * m_mutex.
 */
#pragma once

#include "SignInThrottle.h"

#include <QHash>

// Sign-in failures in this server's memory.
class MemorySignInThrottle final : public SignInThrottle
{
protected:
    qint64 countUnlessWaiting(const QList<Counter> &counters, qint64 now) override;
    void note(Kind kind, const QString &key, qint64 now) override;
    void forget(Kind kind, const QString &key) override;

private:
    QHash<QString, Failures> &table(Kind kind);
    // note() with the mutex held.
    void noteLocked(Kind kind, const QString &key, qint64 now);

    // Size at which noteLocked() prunes a table of stale entries before adding one.
    static constexpr int maxEntries = 100000;
    std::mutex m_mutex;
    QHash<QString, Failures> m_byWorkstation;
    QHash<QString, Failures> m_byAddress;
    QHash<QString, Failures> m_anonymousRequests;
};
