#pragma once

class SqliteDb;

// The store's schema and its migrations. `schema_version` holds the version reached; each
// missing step runs in its own transaction, so a failed step leaves the previous version. A
// store that is already current is only read, so a server can still open (and serve reads
// from) a database it may not write.
namespace StoreSchema {
constexpr int currentVersion = 3;
void migrate(SqliteDb &db);
int version(SqliteDb &db);
// Fills the code index and the word dictionary from the whole catalogue, for a bulk load that
// kept their triggers quiet (ayar 'toplu_yukleme'); the tables must be empty.
void fillSearchTables(SqliteDb &db);
} // namespace StoreSchema
