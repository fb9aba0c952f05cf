#pragma once

#include "StoreDb.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

struct pg_conn;
struct pg_result;
class PgStatement;

// One PostgreSQL connection of the order store (libpq). Statements are translated once
// (PgSql) and kept ones are prepared on the server once per connection and parameter types.
// Write transactions take advisory locks (see WriteScope): by default one lock over the store,
// so writers of every server process on the same database go one at a time, as SQLite's do.
class PgDb final : public StoreDb
{
public:
    // `conninfo`: a postgresql:// address or libpq's key=value text.
    explicit PgDb(const QString &conninfo);
    ~PgDb() override;
    PgDb(const PgDb &) = delete;
    PgDb &operator=(const PgDb &) = delete;

    StoreEngine engine() const override { return StoreEngine::Postgres; }
    void exec(const char *sql) override;
    StoreStatement prepare(const QByteArray &sql) override;
    StoreStatement cached(const char *sql) override;
    qint64 lastInsertId() override;
    int changes() const override { return m_changes; }
    bool inTransaction() const override;
    bool hasTable(const char *name) override;
    void beginWrite(WriteScope scope = {}) override;
    void commit() override;
    void rollback() override;
    void rebuildSearchIndex() override {}
    TrigramFrequencies *trigramFrequencies() override { return m_trigrams; }
    StockSample *stockSample() override { return m_sample; }
    void startBulkLoad() override;
    void endBulkLoad() override;
    void finishBulkLoad() override;

    // Whether the connection can serve the next user: still open and outside a transaction.
    bool reusable() const;
    // The same for a connection that waited in the pool: the database may have ended it
    // meanwhile (a restart, an administrator), which only the socket tells without a round trip.
    bool stillOpenAfterWaiting();

    // Used by PgStatement: runs `sql` with its parameters; `keep` prepares it on the server once.
    pg_result *run(const QByteArray &sql, int count, const unsigned *types,
                   const char *const *values, const int *lengths, const int *formats, bool keep);
    void noteChanges(pg_result *result);

    // Raises with the result's error (and frees it).
    [[noreturn]] void raise(pg_result *result, const QString &context);

private:
    pg_result *execRaw(const char *sql);

    pg_conn *m_conn = nullptr;
    int m_changes = 0;
    TrigramFrequencies *m_trigrams = nullptr;
    StockSample *m_sample = nullptr;
    QHash<QByteArray, std::shared_ptr<PgStatement>> m_cache;
    // Server-side statements by text and parameter types.
    QHash<QByteArray, QByteArray> m_prepared;
};
