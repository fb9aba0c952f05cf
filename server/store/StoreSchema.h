#pragma once

class StoreDb;

// The store's schema and its migrations, one text per engine and version. `schema_version`
// holds the version reached; each missing step runs in its own write transaction, so a failed
// step leaves the previous version and servers starting at once on one database migrate it
// once. A store that is already current is only read, so a server can still open (and serve
// reads from) a database it may not write.
namespace StoreSchema {
constexpr int currentVersion = 8;
void migrate(StoreDb &db);
int version(StoreDb &db);
// Fills the code index and the word dictionary from the whole catalogue, for a bulk load that
// kept their triggers quiet (ayar 'toplu_yukleme'); the tables must be empty.
void fillSearchTables(StoreDb &db);
} // namespace StoreSchema
