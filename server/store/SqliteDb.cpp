#include "SqliteDb.h"

#include "DSException.h"
#include "SqlFunctions.h"
#include "SqliteStatement.h"
#include "TrigramFrequencies.h"
#include "VectorState.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

namespace {
// Before the first connection: without the library's memory statistics every allocation skips
// a process-wide mutex that many connections working at once would queue on.
void configureLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// Reads of the store go through a memory map: pages are read in place from the kernel's page
// cache, shared by every connection, instead of copied into each connection's own cache.
constexpr const char *mappedReads = "PRAGMA mmap_size=4294967296;";
} // namespace

SqliteDb::SqliteDb(const QString &path, std::mutex *writeLock) : m_writeLock(writeLock)
{
    configureLibraryOnce();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DSException(QStringLiteral("Veritabanı açılamadı (%1): %2").arg(path, reason),
                          QStringLiteral("EVeritabaniHatasi"));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // An acknowledged order or basket change must survive a power cut, not only a crash of the
    // server: with FULL every commit reaches the disk (the WAL is synced) before it is answered.
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    exec(mappedReads);
    // The search's trigram counts are read through a view on this connection. One that may not
    // write at all (query_only) cannot make it and searches without the counts.
    if (sqlite3_exec(m_db, TrigramFrequencies::vocabularyView, nullptr, nullptr, nullptr) == SQLITE_OK)
        m_trigrams = &TrigramFrequencies::of(QString::fromUtf8(sqlite3_db_filename(m_db, "main")));
    SqlFunctions::install(*this);
    // Reads the schema now, so the first statement of a write transaction does not parse it
    // while holding the store's write lock.
    exec("SELECT COUNT(*) FROM sqlite_schema");
}

SqliteDb::~SqliteDb()
{
    m_cache.clear();
    sqlite3_close_v2(m_db);
}

void SqliteDb::exec(const char *sql)
{
    char *error = nullptr;
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const QString reason = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        failWithLog(reason, QString::fromUtf8(sql).simplified().left(80), code);
    }
}

StoreStatement SqliteDb::prepare(const QByteArray &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        raise(QString::fromUtf8(sql).simplified().left(80));
    VectorState::clearUpperHalves(); // whatever hashing ran before; the statement's steps follow
    return StoreStatement(std::make_unique<SqliteStatement>(*this, statement, &m_oneOffsAlive));
}

StoreStatement SqliteDb::cached(const char *sql)
{
    const QByteArray key = QByteArray::fromRawData(sql, qsizetype(qstrlen(sql)));
    SqliteStatement *kept = m_cache.value(key).get();
    if (!kept) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            raise(QString::fromUtf8(sql).simplified().left(80));
        auto made = std::make_shared<SqliteStatement>(*this, statement);
        kept = made.get();
        m_cache.insert(QByteArray(sql), std::move(made));
    }
    VectorState::clearUpperHalves(); // the lookup's hashing; the statement's steps follow
    if (!kept->lend())
        return prepare(QByteArray(sql));
    return StoreStatement(*kept);
}

qint64 SqliteDb::lastInsertId()
{
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteDb::changes() const
{
    return sqlite3_changes(m_db);
}

bool SqliteDb::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

bool SqliteDb::idle() const
{
    if (inTransaction() || m_turn.owns_lock() || m_oneOffsAlive > 0)
        return false;
    return std::none_of(m_cache.begin(), m_cache.end(), [](const auto &kept) { return kept->isLent(); });
}

bool SqliteDb::hasTable(const char *name)
{
    StoreStatement q = cached("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?");
    q.bind(1, name);
    return q.step();
}

// BEGIN IMMEDIATE, so that concurrent writers never fail on a lock upgrade: writers of this
// process first queue on the store's write lock, other processes on the busy time-out. SQLite
// has one writer at a time whatever the scope.
void SqliteDb::beginWrite(WriteScope)
{
    std::unique_lock<std::mutex> turn;
    if (m_writeLock)
        turn = std::unique_lock(*m_writeLock);
    exec("BEGIN IMMEDIATE");
    m_turn = std::move(turn);
}

void SqliteDb::commit()
{
    exec("COMMIT");
    if (m_turn.owns_lock())
        m_turn.unlock();
}

void SqliteDb::rollback()
{
    // The lock goes whatever happens: the connection may already have rolled back on its own
    // (e.g. after a full disk), and then there is nothing to undo.
    struct Release
    {
        std::unique_lock<std::mutex> &turn;
        ~Release()
        {
            if (turn.owns_lock())
                turn.unlock();
        }
    } release{m_turn};
    exec("ROLLBACK");
}

void SqliteDb::rebuildSearchIndex()
{
    exec("INSERT INTO stok_ara (stok_ara) VALUES ('rebuild')");
}

void SqliteDb::finishBulkLoad()
{
    exec("PRAGMA optimize");
}

void SqliteDb::raise(const QString &context) const
{
    failWithLog(QString::fromUtf8(sqlite3_errmsg(m_db)), context, sqlite3_extended_errcode(m_db));
}

void SqliteDb::failWithLog(const QString &reason, const QString &context, int code)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        StoreDb::failWithLog(reason, context, StoreFailure::DiskFull);
    case SQLITE_READONLY:
        StoreDb::failWithLog(reason, context, StoreFailure::ReadOnly);
    default:
        StoreDb::failWithLog(reason, context, StoreFailure::Other);
    }
}
