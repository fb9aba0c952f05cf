#pragma once

#include "StoreDb.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// The order store, created and migrated when it opens: a SQLite file, or a PostgreSQL
// database when the location is a postgresql:// (or postgres://) address. Every thread that
// touches the store gets a connection of its own, taken from the store's pool (or made) on first
// use. It goes back to the pool when the thread's call is done (releaseThreadConnection) or the
// thread ends, so a server with many open client connections holds few database connections,
// and the few it keeps stay warm. A SQLite connection goes back only once nothing of it is in use.
class Store
{
public:
    struct Options
    {
        // Most PostgreSQL connections open at once; a thread beyond them waits for one.
        int maxConnections = 32;
        // Most SQLite connections kept for the next caller; SQLite's are never waited for. Enough
        // for a busy moment's callers, so that few are closed only to be opened again.
        int maxIdleSqliteConnections = 64;
    };

    explicit Store(const QString &location);
    Store(const QString &location, Options options);
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    static bool isPostgresLocation(const QString &location);

    const QString &location() const { return m_location; }
    StoreEngine engine() const { return m_engine; }
    // This thread's connection.
    StoreDb &db();
    // This thread is done with the store for now: a pooled connection goes back.
    void releaseThreadConnection();
    // Closes the connections kept for the next callers: the next ones are opened anew, as the
    // database is opened from then on.
    void closeIdleConnections();

private:
    friend struct ThreadConnections;
    std::unique_ptr<StoreDb> open();
    std::unique_ptr<StoreDb> openSqlite();
    void giveBack(std::unique_ptr<StoreDb> db);
    void giveBackSqlite(std::unique_ptr<StoreDb> db);

    QString m_location;
    StoreEngine m_engine;
    Options m_options;
    quint64 m_id;
    std::mutex m_writeLock;

    std::mutex m_poolMutex;
    std::condition_variable m_poolFreed;
    std::vector<std::unique_ptr<StoreDb>> m_idle;
    int m_open = 0;
};
