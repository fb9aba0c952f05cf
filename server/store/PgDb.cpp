#include "PgDb.h"

#include "DSException.h"
#include "PgStatement.h"
#include "StockSample.h"
#include "TrigramFrequencies.h"
#include "VectorState.h"

#include <QDebug>

#include <libpq-fe.h>

#include <poll.h>

namespace {
// The store's advisory locks (any numbers, the same everywhere): one over the whole store, taken
// alone by a whole-store writer and shared by the narrower ones; one per customer (two-key form).
constexpr const char *beginWholeStore = "BEGIN; SELECT pg_advisory_xact_lock(7283090527)";
constexpr const char *beginRows = "BEGIN; SELECT pg_advisory_xact_lock_shared(7283090527)";
constexpr int customerLocks = 72830905;

StoreFailure failureOf(const char *sqlState)
{
    const QByteArrayView state(sqlState ? sqlState : "");
    if (state == "53100") // disk_full
        return StoreFailure::DiskFull;
    // connection_exception, and the server ending the session (shut down, crashed, starting up)
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return StoreFailure::Unreachable;
    if (state == "25006" || state == "42501") // read_only_sql_transaction, insufficient_privilege
        return StoreFailure::ReadOnly;
    return StoreFailure::Other;
}

QString contextOf(const QByteArray &sql)
{
    return QString::fromUtf8(sql).simplified().left(80);
}
} // namespace

PgDb::PgDb(const QString &conninfo)
{
    // A database that cannot be reached must fail the call, not hold its thread: libpq waits
    // without end by default, and a dead peer holds a TCP connection for a quarter of an hour.
    // These come first, so what the address itself says overrides them.
    const QByteArray address = conninfo.toUtf8();
    const char *const keywords[] = {"connect_timeout", "keepalives_idle", "keepalives_interval", "keepalives_count",
                                    "tcp_user_timeout", "dbname", nullptr};
    const char *const values[] = {"5", "30", "10", "3", "60000", address.constData(), nullptr};
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        // The address may hold a password: the log gets the reason only.
        StoreDb::failWithLog(reason, QStringLiteral("connect"), StoreFailure::Unreachable);
    }
    // What the database says outside an answer (a warning, its farewell when it ends the
    // connection) goes to the server's log with the rest, not to a bare standard error.
    PQsetNoticeProcessor(
        m_conn,
        [](void *, const char *message) {
            qWarning().noquote() << "PostgreSQL:" << QString::fromUtf8(message).trimmed();
        },
        nullptr);
    // Numbers as the client reads them, whatever the server's defaults. Kept statements are
    // planned for their values each time: how many items a LIKE pattern matches decides between
    // the trigram index and a scan, and one generic plan would scan the whole catalogue for every
    // pattern. Short statements are never worth compiling or splitting over workers; with many
    // clients the cores are busy already.
    PQclear(execRaw("SET client_encoding = 'UTF8'; SET extra_float_digits = 3; SET DateStyle = 'ISO';"
                    " SET client_min_messages = warning; SET plan_cache_mode = force_custom_plan; SET jit = off;"
                    " SET max_parallel_workers_per_gather = 0"));
    m_trigrams = &TrigramFrequencies::of(conninfo);
    m_sample = &StockSample::of(conninfo);
}

PgDb::~PgDb()
{
    m_cache.clear();
    PQfinish(m_conn);
}

pg_result *PgDb::execRaw(const char *sql)
{
    PGresult *result = PQexec(m_conn, sql);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raise(result, contextOf(sql));
    return result;
}

void PgDb::exec(const char *sql)
{
    PGresult *result = execRaw(sql);
    noteChanges(result);
    PQclear(result);
}

StoreStatement PgDb::prepare(const QByteArray &sql)
{
    return StoreStatement(std::make_unique<PgStatement>(*this, PgSql::translate(sql), false));
}

StoreStatement PgDb::cached(const char *sql)
{
    const QByteArray key = QByteArray::fromRawData(sql, qsizetype(qstrlen(sql)));
    PgStatement *kept = m_cache.value(key).get();
    if (!kept) {
        auto made = std::make_shared<PgStatement>(*this, PgSql::translate(QByteArray(sql)), true);
        kept = made.get();
        m_cache.insert(QByteArray(sql), std::move(made));
    }
    if (!kept->lend())
        return prepare(QByteArray(sql));
    return StoreStatement(*kept);
}

pg_result *PgDb::run(const QByteArray &sql, int count, const unsigned *types,
                     const char *const *values, const int *lengths, const int *formats, bool keep)
{
    PGresult *result = nullptr;
    if (keep) {
        // One server-side statement per text and parameter types.
        QByteArray key = sql;
        key.append('\0');
        key.append(reinterpret_cast<const char *>(types), qsizetype(count * sizeof(unsigned)));
        QByteArray name = m_prepared.value(key);
        if (name.isEmpty()) {
            name = "s" + QByteArray::number(m_prepared.size() + 1);
            PGresult *made = PQprepare(m_conn, name.constData(), sql.constData(), count, types);
            if (PQresultStatus(made) != PGRES_COMMAND_OK)
                raise(made, contextOf(sql));
            PQclear(made);
            m_prepared.insert(key, name);
        }
        result = PQexecPrepared(m_conn, name.constData(), count, values, lengths, formats, 0);
    } else {
        result = PQexecParams(m_conn, sql.constData(), count, types, values, lengths, formats, 0);
    }
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raise(result, contextOf(sql));
    noteChanges(result);
    VectorState::clearUpperHalves(); // the lookups' hashing; the rows are read next
    return result;
}

void PgDb::noteChanges(pg_result *result)
{
    const char *tuples = PQcmdTuples(result);
    if (tuples && *tuples)
        m_changes = QByteArray(tuples).toInt();
    else if (PQresultStatus(result) == PGRES_COMMAND_OK)
        m_changes = 0;
}

qint64 PgDb::lastInsertId()
{
    PGresult *result = execRaw("SELECT lastval()");
    const qint64 id = QByteArray(PQgetvalue(result, 0, 0)).toLongLong();
    PQclear(result);
    return id;
}

bool PgDb::inTransaction() const
{
    return PQtransactionStatus(m_conn) != PQTRANS_IDLE;
}

bool PgDb::hasTable(const char *name)
{
    StoreStatement q = cached("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = ?");
    q.bind(1, name);
    return q.step();
}

void PgDb::beginWrite(WriteScope scope)
{
    switch (scope.kind) {
    case WriteScope::WholeStore:
        PQclear(execRaw(beginWholeStore));
        return;
    case WriteScope::Rows:
        PQclear(execRaw(beginRows));
        return;
    case WriteScope::Customer: {
        // The customer number goes in as a number the code made, never as client text.
        const QByteArray sql = QByteArray(beginRows) + "; SELECT pg_advisory_xact_lock(" + QByteArray::number(customerLocks)
                               + ", " + QByteArray::number(int(scope.carino)) + ")";
        PQclear(execRaw(sql.constData()));
        return;
    }
    }
}

// A transaction PostgreSQL already gave up (after a failed statement) answers COMMIT with
// ROLLBACK: that is a failure, never a success.
void PgDb::commit()
{
    PGresult *result = execRaw("COMMIT");
    const bool rolledBack = QByteArrayView(PQcmdStatus(result)) == "ROLLBACK";
    PQclear(result);
    if (rolledBack)
        StoreDb::failWithLog(QStringLiteral("the transaction had failed and was rolled back"), QStringLiteral("COMMIT"));
}

void PgDb::rollback()
{
    if (PQtransactionStatus(m_conn) == PQTRANS_IDLE)
        return;
    PQclear(execRaw("ROLLBACK"));
}

// The trigram index enters each entry at once in service, so no search reads through a list
// of pending ones; a bulk load lets it gather them, far quicker (a third of the time for 50,000
// items), and the VACUUM at the end enters them, marks the pages all-visible for index-only
// reads and counts the rows. Both settings are the index's own and take part in the transaction.
void PgDb::startBulkLoad()
{
    PQclear(execRaw("ALTER INDEX stok_ara SET (fastupdate = on)"));
}

void PgDb::endBulkLoad()
{
    PQclear(execRaw("SELECT parvela_anahtarlari_esitle()"));
    PQclear(execRaw("ALTER INDEX stok_ara SET (fastupdate = off)"));
}

void PgDb::finishBulkLoad()
{
    PQclear(execRaw("VACUUM (ANALYZE)")); // outside a transaction only
}

bool PgDb::reusable() const
{
    return PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) == PQTRANS_IDLE;
}

bool PgDb::stillOpenAfterWaiting()
{
    // An idle connection has nothing to read unless the server said farewell (its message comes
    // before the end of the stream, so libpq would still call the connection good) or, rarely, a
    // notice; a new connection is the safe choice either way.
    pollfd socket{PQsocket(m_conn), POLLIN, 0};
    return reusable() && ::poll(&socket, 1, 0) == 0;
}

void PgDb::raise(pg_result *result, const QString &context)
{
    const QString reason = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)).trimmed();
    // A connection that broke answers with libpq's own text and no state of the server's.
    const StoreFailure failure = PQstatus(m_conn) == CONNECTION_BAD
                                     ? StoreFailure::Unreachable
                                     : failureOf(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr);
    PQclear(result);
    StoreDb::failWithLog(reason.isEmpty() ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : reason, context,
                         failure);
}
