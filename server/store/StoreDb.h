#pragma once

#include "StoreStatement.h"

#include <QByteArray>
#include <QString>

class StockSample;
class TrigramFrequencies;

// The engines the order store runs on.
enum class StoreEngine { Sqlite, Postgres };

// What a write transaction must keep out while it runs. By default every other writer, as
// SQLite always does. PostgreSQL can do with less where nothing more is needed: a change of
// one customer's basket keeps out that customer's other writers (and whole-store writers), and
// a change of single rows only whole-store writers, the rows' own locks ordering the rest; so
// writes for different customers commit together instead of one after another.
struct WriteScope
{
    enum Kind { WholeStore, Customer, Rows };
    Kind kind = WholeStore;
    qint64 carino = 0;

    static WriteScope customer(qint64 carino) { return {Customer, carino}; }
    static WriteScope rows() { return {Rows, 0}; }
};

// Why the engine refused: decides the text the client reads.
// Unreachable: the database could not be reached, or ended the connection during the call.
enum class StoreFailure { Other, DiskFull, ReadOnly, Unreachable };

// One connection of the order store, whatever the engine. Used by one thread at a time; every
// failure raises DSException ("EVeritabaniHatasi"). Statements are written in the store's SQL:
// SQLite's, with ?N placeholders; the PostgreSQL engine translates the few differences (see
// PgSql.h), and what no translation can cover is asked of the connection by name (below).
class StoreDb
{
public:
    virtual ~StoreDb() = default;

    virtual StoreEngine engine() const = 0;

    // Runs one or more statements without results or parameters.
    virtual void exec(const char *sql) = 0;
    // A new statement, destroyed when the handle goes away.
    virtual StoreStatement prepare(const QByteArray &sql) = 0;
    // A statement kept for the connection's lifetime (for hot paths and bulk inserts).
    virtual StoreStatement cached(const char *sql) = 0;

    // Convenience for a single-value query; `fallback` when there is no row or the value is null.
    qint64 scalarInt(const QByteArray &sql, qint64 fallback = 0);

    // The key the last INSERT gave its row (only for rows whose key the store made).
    virtual qint64 lastInsertId() = 0;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    virtual int changes() const = 0;
    virtual bool inTransaction() const = 0;
    virtual bool hasTable(const char *name) = 0;

    // A write transaction: one writer at a time over the whole store (across processes), so
    // that a check and the write that follows it see the same data. Used by Transaction.
    virtual void beginWrite(WriteScope scope = {}) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // After a bulk load of the catalogue: the substring search index is built in one go.
    virtual void rebuildSearchIndex() = 0;
    // How common each trigram of the search index is; null where it cannot be known.
    virtual TrigramFrequencies *trigramFrequencies() { return nullptr; }
    // Where a wide search's first rows lie in the catalogue; null where the index gives them in
    // order anyway (SQLite's full-text table).
    virtual StockSample *stockSample() { return nullptr; }
    // Inside the transaction of a bulk load into an empty store, before its rows: indexes may
    // gather their entries for the end.
    virtual void startBulkLoad() {}
    // In the same transaction, after rows were written with their keys given (demo data, a
    // copied store): key counters move past them and the indexes take new entries at once again,
    // all with the rows' commit, so a load cut off after it never leaves counters behind.
    virtual void endBulkLoad() {}
    // After that commit: the indexes are made whole and the planner learns the new sizes.
    virtual void finishBulkLoad() = 0;

    // `context` is a piece of the statement for the log.
    [[noreturn]] static void failWithLog(const QString &reason, const QString &context,
                                         StoreFailure failure = StoreFailure::Other);
};
