/*
 * Implements the process-wide pool as one mutex-guarded vector of entries, oldest first. Every
 * method that removes entries collects them in a local vector declared before the lock guard.
 * Locals are destroyed in reverse order, so the removed connections are destroyed, and so closed,
 * only after the mutex is released. take, keep and setKeepTimeMs all run expire against the
 * current time first, so an entry past the keep time is never handed out.
 */
#include "ChannelPool.h"

#include "SocketChannel.h"

#include <QDeadlineTimer>

#include <openssl/ssl.h>

namespace {
// A monotonic clock in milliseconds. Only differences between two readings are used, so wall-clock
// changes neither shorten nor stretch the keep time.
qint64 nowMs()
{
    return QDeadlineTimer::current().deadline();
}
} // namespace

ChannelPool::ChannelPool()
{
    // Kept TLS connections are closed when the process ends; OpenSSL must still be there then,
    // so it is set up (and its own clean-up registered) before this pool.
    OPENSSL_init_ssl(0, nullptr);
}

ChannelPool::~ChannelPool() = default;

ChannelPool &ChannelPool::shared()
{
    static ChannelPool pool;
    return pool;
}

// Compacts in place and keeps the order: survivors are moved forward over the gaps, then the tail
// is erased. With a keep time of 10000 and now at 25000, an entry kept at 14000 (age 11000) is
// dropped, while one kept at 15000 (age exactly 10000) stays.
void ChannelPool::expire(qint64 now, std::vector<Entry> &dropped)
{
    auto alive = m_entries.begin();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (now - it->keptAtMs > m_keepTimeMs)
            dropped.push_back(std::move(*it));
        else
            *alive++ = std::move(*it);
    }
    m_entries.erase(alive, m_entries.end());
}

std::optional<KeptChannel> ChannelPool::take(const QString &key)
{
    std::vector<Entry> dropped; // closed after the lock is released
    std::lock_guard lock(m_mutex);
    expire(nowMs(), dropped);
    // The newest first: it is the least likely to have been closed by the server.
    for (auto i = qsizetype(m_entries.size()) - 1; i >= 0; --i) {
        if (m_entries[i].key != key)
            continue;
        Entry entry = std::move(m_entries[i]);
        m_entries.erase(m_entries.begin() + i);
        // A matching entry that is no longer quiet is removed and closed too, and the search goes
        // on to older entries under the same key.
        if (entry.kept.channel->isQuiet())
            return std::move(entry.kept);
        dropped.push_back(std::move(entry));
    }
    return std::nullopt;
}

void ChannelPool::keep(const QString &key, KeptChannel kept)
{
    // This check runs before taking the lock, so a channel refused here is closed without holding
    // the mutex.
    if (!kept.channel || !kept.channel->canCarryAnotherCall())
        return;
    std::vector<Entry> dropped;
    std::lock_guard lock(m_mutex);
    // With a keep time of zero or less nothing is stored; the channel goes away with the
    // parameter.
    if (m_keepTimeMs <= 0)
        return;
    const qint64 now = nowMs();
    expire(now, dropped);
    const auto sameKey = [&key](const Entry &e) { return e.key == key; };
    // The per-key cap is applied first, then the overall cap. With four entries already under this
    // key, the first (oldest) of them is dropped. If 16 entries still remain, the oldest overall
    // goes, so after the push at most 16 are kept.
    if (std::count_if(m_entries.begin(), m_entries.end(), sameKey) >= maxPerKey) {
        const auto oldest = std::find_if(m_entries.begin(), m_entries.end(), sameKey);
        dropped.push_back(std::move(*oldest));
        m_entries.erase(oldest);
    }
    if (int(m_entries.size()) >= maxKept) {
        dropped.push_back(std::move(m_entries.front()));
        m_entries.erase(m_entries.begin());
    }
    m_entries.push_back({key, std::move(kept), now});
}

void ChannelPool::clear()
{
    std::vector<Entry> dropped;
    std::lock_guard lock(m_mutex);
    // Swapping moves every entry into `dropped`, which closes them once the lock is gone.
    dropped.swap(m_entries);
}

void ChannelPool::setKeepTimeMs(int ms)
{
    std::vector<Entry> dropped;
    std::lock_guard lock(m_mutex);
    m_keepTimeMs = ms;
    // A shorter keep time takes effect at once on entries already kept.
    expire(nowMs(), dropped);
}

int ChannelPool::keepTimeMs() const
{
    std::lock_guard lock(m_mutex);
    return m_keepTimeMs;
}

int ChannelPool::keptCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}
