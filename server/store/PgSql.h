#pragma once

#include <QByteArray>

#include <vector>

// The store's SQL (SQLite's) as PostgreSQL reads it. Two things differ in every statement:
//   - placeholders: ?N becomes $N, and a bare ? the next number (as SQLite counts them);
//   - quoted names: "NAME" becomes "name", since PostgreSQL folds unquoted names to lower case
//     while SQLite matches any case, and the views name their columns without quotes.
// Text in quotes and comments is left alone. Everything else that differs is written so that
// both engines read it (ON CONFLICT, CAST(... AS DOUBLE PRECISION), <> 0 for truth values) or
// asked of the connection (StoreDb) or of StockTextFilter.
namespace PgSql {
struct Translated
{
    QByteArray sql;
    // used[i]: whether $(i + 1) occurs; its size is the highest number used.
    std::vector<bool> used;
};
Translated translate(const QByteArray &sqliteSql);
} // namespace PgSql
