#pragma once

#include "StoreDb.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

struct sqlite3;
class SqliteStatement;

// One SQLite connection of the order store: WAL journal, busy time-out and the store's own SQL
// functions.
class SqliteDb final : public StoreDb
{
public:
    static constexpr int busyTimeoutMs = 15000;

    // `writeLock`, when given, is shared by the connections of one process: write transactions
    // queue on it in turn instead of polling SQLite's lock with growing sleeps.
    explicit SqliteDb(const QString &path, std::mutex *writeLock = nullptr);
    ~SqliteDb() override;
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    StoreEngine engine() const override { return StoreEngine::Sqlite; }
    void exec(const char *sql) override;
    StoreStatement prepare(const QByteArray &sql) override;
    StoreStatement cached(const char *sql) override;
    qint64 lastInsertId() override;
    int changes() const override;
    bool inTransaction() const override;
    bool hasTable(const char *name) override;
    void beginWrite(WriteScope scope = {}) override;
    void commit() override;
    void rollback() override;
    void rebuildSearchIndex() override;
    TrigramFrequencies *trigramFrequencies() override { return m_trigrams; }
    void finishBulkLoad() override;

    sqlite3 *handle() const { return m_db; }
    // Nothing of this connection is in use: no transaction, and no statement handle alive (a
    // one-off, or a kept statement lent out). Only then may another thread take it over.
    bool idle() const;

    [[noreturn]] void raise(const QString &context) const;
    // `code` is SQLite's result code: it decides the text the client reads.
    [[noreturn]] static void failWithLog(const QString &reason, const QString &context, int code);

private:
    sqlite3 *m_db = nullptr;
    std::mutex *m_writeLock = nullptr;
    std::unique_lock<std::mutex> m_turn;
    TrigramFrequencies *m_trigrams = nullptr;
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> m_cache;
    int m_oneOffsAlive = 0; // statements of prepare() not yet finalized
};
