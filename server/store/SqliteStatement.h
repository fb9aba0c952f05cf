#pragma once

#include "StoreStatement.h"

struct sqlite3_stmt;
class SqliteDb;

// One prepared SQLite statement, finalized with this object.
class SqliteStatement final : public StatementEngine
{
public:
    // `alive`, when given, counts the statement while it exists.
    SqliteStatement(SqliteDb &db, sqlite3_stmt *statement, int *alive = nullptr);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bindInt(int position, qint64 value) override;
    void bindDouble(int position, double value) override;
    void bindText(int position, QByteArrayView utf8) override;
    void bindBlob(int position, QByteArrayView bytes) override;
    void bindNull(int position) override;
    bool step() override;
    void reset() override;
    void clear() override;
    int columnCount() const override;
    const char *columnName(int column) const override;
    bool isNull(int column) const override;
    qint64 int64(int column) const override;
    double real(int column) const override;
    QByteArrayView utf8(int column) const override;
    QByteArray blob(int column) const override;

private:
    void check(int code) const;

    SqliteDb *m_db;
    sqlite3_stmt *m_statement;
    int *m_alive;
    bool m_done = false; // stepped past its last row since it was prepared or reset
};
