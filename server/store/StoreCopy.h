#pragma once

#include <QList>
#include <QString>

#include <functional>

class StoreDb;

// Copies every table of a SQLite order store into an empty PostgreSQL one of the same schema
// version, keys included, in one transaction: parents before the rows that refer to them, key
// counters moved past the copied keys before the commit. The source is read as one snapshot, so
// a server may still be writing it. Sessions and sign-in failures are not part of a SQLite store
// and start empty.
namespace StoreCopy {
struct TableCount
{
    QString table;
    qint64 rows = 0;
};
using Progress = std::function<void(const TableCount &)>;

// `from` must be a SQLite connection, `into` a PostgreSQL one. Throws DSException when the
// target already holds data or the schema versions differ.
QList<TableCount> copy(StoreDb &from, StoreDb &into, const Progress &progress = {});
} // namespace StoreCopy
