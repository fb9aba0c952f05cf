/*
 * Brings a store's schema up to StoreSchema::currentVersion by running one SQL text per missing
 * version for the connection's engine, and records each version reached as a row of
 * schema_version. version reads the highest recorded row, or 0 when that table does not exist yet.
 * migrate compares that with currentVersion, picks the SQLite or PostgreSQL step table and applies
 * each missing step in its own Transaction. fillSearchTables runs the engine's fill script on its
 * own.
 */
#include "StoreSchema.h"

#include "DSException.h"
#include "StoreDb.h"
#include "Transaction.h"

#include <iterator>

extern const char *const schemaV1;
extern const char *const schemaV2;
extern const char *const schemaV3;
extern const char *const schemaV8;
extern const char *const searchTablesFill;
extern const char *const pgSchemaV1;
extern const char *const pgSchemaV2;
extern const char *const pgSchemaV3;
extern const char *const pgSchemaV4;
extern const char *const pgSchemaV5;
extern const char *const pgSchemaV6;
extern const char *const pgSchemaV7;
extern const char *const pgSearchTablesFill;

namespace {
// Index i takes the store from version i to i + 1; null where a version changes nothing on that
// engine.
const char *const sqliteSteps[] = {schemaV1, schemaV2, schemaV3, nullptr, nullptr, nullptr, nullptr, schemaV8};
const char *const pgSteps[] = {pgSchemaV1, pgSchemaV2, pgSchemaV3, pgSchemaV4, pgSchemaV5, pgSchemaV6, pgSchemaV7, nullptr};
// A new version means raising currentVersion and adding one entry to both tables; these checks
// stop the build until both are extended.
static_assert(std::size(sqliteSteps) == StoreSchema::currentVersion);
static_assert(std::size(pgSteps) == StoreSchema::currentVersion);
} // namespace

int StoreSchema::version(StoreDb &db)
{
    if (!db.hasTable("schema_version"))
        return 0;
    return int(db.scalarInt("SELECT MAX(version) FROM schema_version", 0));
}

void StoreSchema::migrate(StoreDb &db)
{
    int at = version(db);
    if (at == currentVersion)
        return;
    if (at > currentVersion)
        throw DSException(QStringLiteral("Veritabanı bu sunucudan yeni (şema %1, beklenen en çok %2)").arg(at).arg(currentVersion),
                          QStringLiteral("EVeritabaniHatasi"));
    const char *const *steps = db.engine() == StoreEngine::Postgres ? pgSteps : sqliteSteps;
    for (; at < currentVersion; ++at) {
        Transaction step(db);
        // Created inside the first step so a version-0 store has somewhere to record it; IF NOT
        // EXISTS makes it a no-op later.
        db.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        // Read again under the write lock because `at` may be stale: with at = 3 and the table now
        // at 5, steps 3 and 4 are skipped and only step 5 runs.
        if (version(db) > at) // another process got there first
            continue;
        // A null step still records its version, so both engines reach the same number.
        if (steps[at])
            db.exec(steps[at]);
        // Recorded in the same transaction as the step, so a failing step rolls back both.
        db.prepare("INSERT INTO schema_version (version) VALUES (?)").bind(1, at + 1).run();
        step.commit();
    }
}

void StoreSchema::fillSearchTables(StoreDb &db)
{
    db.exec(db.engine() == StoreEngine::Postgres ? pgSearchTablesFill : searchTablesFill);
}
