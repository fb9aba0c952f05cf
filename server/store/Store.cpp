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

    // Connections go back to their store while it is open; the rest close with the map, after
    // the registry's lock is released.
    ~ThreadConnections()
    {
        std::lock_guard lock(registryMutex);
        for (auto &[id, db] : byStore) {
            if (const auto store = openStores.find(id); store != openStores.end())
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
    const auto it = t_connections.byStore.find(m_id);
    if (it == t_connections.byStore.end())
        return;
    // A SQLite statement reads its rows from its connection: the connection stays while the rows
    // of an answer are still being sent, and goes at the next release.
    if (m_engine == StoreEngine::Sqlite && !static_cast<SqliteDb *>(it->second.get())->idle())
        return;
    std::unique_ptr<StoreDb> db = std::move(it->second);
    t_connections.byStore.erase(it);
    giveBack(std::move(db));
}

void Store::closeIdleConnections()
{
    std::vector<std::unique_ptr<StoreDb>> closing; // closed after the lock is released
    {
        std::lock_guard lock(m_poolMutex);
        closing.swap(m_idle);
        if (m_engine == StoreEngine::Postgres)
            m_open -= int(closing.size());
    }
    m_poolFreed.notify_all();
}

std::unique_ptr<StoreDb> Store::open()
{
    if (m_engine == StoreEngine::Sqlite)
        return openSqlite();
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

// The connection used last comes first: its pages are mapped and its statements prepared, where
// one that has not served for a while must first fault the pages of its searches in again.
std::unique_ptr<StoreDb> Store::openSqlite()
{
    {
        std::lock_guard lock(m_poolMutex);
        if (!m_idle.empty()) {
            std::unique_ptr<StoreDb> db = std::move(m_idle.back());
            m_idle.pop_back();
            return db;
        }
    }
    return std::make_unique<SqliteDb>(m_location, &m_writeLock);
}

// A connection left inside a transaction (an exception between BEGIN and its end) or cut off is
// closed rather than handed to the next caller.
void Store::giveBack(std::unique_ptr<StoreDb> db)
{
    if (!db)
        return;
    if (m_engine == StoreEngine::Sqlite) {
        giveBackSqlite(std::move(db));
        return;
    }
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

// More idle connections than a busy moment needed are closed (after the lock): each holds its own
// page cache and mapping.
void Store::giveBackSqlite(std::unique_ptr<StoreDb> db)
{
    if (!static_cast<SqliteDb *>(db.get())->idle())
        return;
    std::lock_guard lock(m_poolMutex);
    if (int(m_idle.size()) < m_options.maxIdleSqliteConnections)
        m_idle.push_back(std::move(db));
}
