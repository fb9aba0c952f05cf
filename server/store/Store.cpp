#include "Store.h"

#include "PgDb.h"
#include "SqliteDb.h"
#include "StoreSchema.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <unordered_map>

namespace {
std::atomic<quint64> nextStoreId{1};

// The open stores by id, so a thread that ends can hand its connections back to a store that
// is still open; ids are never reused, so a closed store is never found again.
std::mutex registryMutex;
std::unordered_map<quint64, Store *> openStores;
} // namespace

// Per thread, the connection to each open store.
struct ThreadConnections
{
    std::unordered_map<quint64, std::unique_ptr<StoreDb>> byStore;

    // Pooled connections go back to their store while it is open; the rest close with the map,
    // after the registry's lock is released.
    ~ThreadConnections()
    {
        std::lock_guard lock(registryMutex);
        for (auto &[id, db] : byStore) {
            const auto store = openStores.find(id);
            if (store != openStores.end() && store->second->engine() == StoreEngine::Postgres)
                store->second->giveBack(std::move(db));
        }
    }
};

namespace {
thread_local ThreadConnections t_connections;
}

bool Store::isPostgresLocation(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

Store::Store(const QString &location) : Store(location, Options{})
{
}

Store::Store(const QString &location, Options options)
    : m_location(location), m_engine(isPostgresLocation(location) ? StoreEngine::Postgres : StoreEngine::Sqlite),
      m_options(options), m_id(nextStoreId++)
{
    if (m_engine == StoreEngine::Sqlite)
        QDir().mkpath(QFileInfo(location).absolutePath());
    {
        std::lock_guard lock(registryMutex);
        openStores.emplace(m_id, this);
    }
    try {
        StoreSchema::migrate(db());
    } catch (...) {
        t_connections.byStore.erase(m_id);
        std::lock_guard lock(registryMutex);
        openStores.erase(m_id);
        throw;
    }
}

Store::~Store()
{
    {
        std::lock_guard lock(registryMutex);
        openStores.erase(m_id);
    }
    t_connections.byStore.erase(m_id);
}

StoreDb &Store::db()
{
    auto &slot = t_connections.byStore[m_id];
    if (!slot)
        slot = open();
    return *slot;
}

void Store::releaseThreadConnection()
{
    if (m_engine != StoreEngine::Postgres)
        return;
    const auto it = t_connections.byStore.find(m_id);
    if (it == t_connections.byStore.end())
        return;
    std::unique_ptr<StoreDb> db = std::move(it->second);
    t_connections.byStore.erase(it);
    giveBack(std::move(db));
}

std::unique_ptr<StoreDb> Store::open()
{
    if (m_engine == StoreEngine::Sqlite)
        return std::make_unique<SqliteDb>(m_location, &m_writeLock);
    // Connections the database ended while they waited are closed, not handed out to fail; they
    // are declared before the lock, so they close after it is released.
    std::vector<std::unique_ptr<StoreDb>> ended;
    std::unique_lock lock(m_poolMutex);
    m_poolFreed.wait(lock, [this] { return !m_idle.empty() || m_open < m_options.maxConnections; });
    while (!m_idle.empty()) {
        std::unique_ptr<StoreDb> db = std::move(m_idle.back());
        m_idle.pop_back();
        if (static_cast<PgDb *>(db.get())->stillOpenAfterWaiting())
            return db;
        ended.push_back(std::move(db));
        --m_open;
    }
    ++m_open;
    lock.unlock();
    try {
        return std::make_unique<PgDb>(m_location);
    } catch (...) {
        lock.lock();
        --m_open;
        m_poolFreed.notify_one();
        throw;
    }
}

// A connection left inside a transaction (an exception between BEGIN and its end) or cut off is
// closed rather than handed to the next caller.
void Store::giveBack(std::unique_ptr<StoreDb> db)
{
    if (!db || m_engine != StoreEngine::Postgres)
        return;
    auto *pg = static_cast<PgDb *>(db.get());
    if (!pg->reusable()) {
        try {
            pg->rollback();
        } catch (...) {
        }
    }
    std::lock_guard lock(m_poolMutex);
    if (pg->reusable())
        m_idle.push_back(std::move(db));
    else
        --m_open;
    m_poolFreed.notify_one();
}
