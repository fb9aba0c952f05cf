/*
 * Wraps one prepared sqlite3_stmt for the store's statement interface: binds go through check,
 * which raises through the owning connection; step yields rows until the statement is done and
 * then keeps returning false until reset; column readers read the current row. When given a
 * counter, the statement adds itself on construction and removes itself on destruction, which
 * SqliteDb::idle reads.
 */
#include "SqliteStatement.h"

#include "SqliteDb.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(SqliteDb &db, sqlite3_stmt *statement, int *alive)
    : m_db(&db), m_statement(statement), m_alive(alive)
{
    if (m_alive)
        ++*m_alive;
}

SqliteStatement::~SqliteStatement()
{
    // Finalized before the count drops, so the connection never looks idle while the handle still
    // exists.
    sqlite3_finalize(m_statement);
    if (m_alive)
        --*m_alive;
}

void SqliteStatement::check(int code) const
{
    if (code != SQLITE_OK)
        m_db->raise(QStringLiteral("bind"));
}

void SqliteStatement::bindInt(int position, qint64 value)
{
    check(sqlite3_bind_int64(m_statement, position, value));
}

void SqliteStatement::bindDouble(int position, double value)
{
    check(sqlite3_bind_double(m_statement, position, value));
}

void SqliteStatement::bindText(int position, QByteArrayView utf8)
{
    // A view without data is bound as "" so an empty text stays an empty string and not SQL NULL.
    check(sqlite3_bind_text64(m_statement, position, utf8.data() ? utf8.data() : "", sqlite3_uint64(utf8.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::bindBlob(int position, QByteArrayView bytes)
{
    // Here a view without data passes a null pointer, which SQLite binds as NULL.
    check(sqlite3_bind_blob64(m_statement, position, bytes.data(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindNull(int position)
{
    check(sqlite3_bind_null(m_statement, position));
}

bool SqliteStatement::step()
{
    // Past its last row a statement stays done until it is reset, as on PostgreSQL. SQLite would
    // run it again from the start: a search that found nothing scanned the catalogue twice.
    if (m_done)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        m_done = true;
        return false;
    }
    // Any other result, such as busy or a constraint failure, raises with up to 80 characters of
    // the statement's SQL; raise does not return.
    m_db->raise(QString::fromUtf8(sqlite3_sql(m_statement)).simplified().left(80));
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    m_done = false;
}

void SqliteStatement::clear()
{
    reset();
    // Reset first, then every parameter goes back to NULL.
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

const char *SqliteStatement::columnName(int column) const
{
    return sqlite3_column_name(m_statement, column);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteStatement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // The view points into SQLite's memory and lasts only until the next step, reset or conversion
    // of this column.
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto *p = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    // Copied, so the bytes outlive the current row.
    return p ? QByteArray(p, sqlite3_column_bytes(m_statement, column)) : QByteArray();
}
