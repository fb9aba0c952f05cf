#include "StoreCopy.h"

#include "DSException.h"
#include "StoreDb.h"
#include "StoreSchema.h"
#include "Transaction.h"

#include <QHash>
#include <QStringList>

namespace {
enum class Kind { Integer, Real, Text, Blob };

struct Column
{
    QByteArray name;
    Kind kind;
};

[[noreturn]] void fail(const QString &text)
{
    throw DSException(text, QStringLiteral("EVeritabaniHatasi"));
}

Kind kindOf(const QByteArray &declared)
{
    const QByteArray t = declared.toUpper();
    if (t.contains("INT"))
        return Kind::Integer;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB"))
        return Kind::Real;
    if (t.contains("BLOB"))
        return Kind::Blob;
    return Kind::Text;
}

// The store's own tables: no SQLite internals, no full-text index (the target has its own), no
// version table (the target's migrations wrote it), and not the code index and word dictionary,
// which the target's triggers make from the items as they arrive.
QList<QByteArray> tablesOf(StoreDb &from)
{
    QList<QByteArray> tables;
    StoreStatement q = from.prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
                                    " AND name NOT LIKE 'stok_ara%'"
                                    " AND name NOT IN ('schema_version', 'stok_kod', 'stok_kelime') ORDER BY name");
    while (q.step())
        tables.append(q.utf8(0).toByteArray());
    return tables;
}

// Parents first, so that every reference finds its row.
QList<QByteArray> inReferenceOrder(StoreDb &from, const QList<QByteArray> &tables)
{
    QHash<QByteArray, QList<QByteArray>> parents;
    for (const QByteArray &table : tables) {
        StoreStatement q = from.prepare("SELECT \"table\" FROM pragma_foreign_key_list(?)");
        q.bind(1, QString::fromUtf8(table));
        while (q.step())
            if (const QByteArray parent = q.utf8(0).toByteArray(); parent != table)
                parents[table].append(parent);
    }
    QList<QByteArray> ordered;
    QList<QByteArray> left = tables;
    while (!left.isEmpty()) {
        const qsizetype before = left.size();
        for (qsizetype i = 0; i < left.size();) {
            bool ready = true;
            for (const QByteArray &parent : parents.value(left.at(i)))
                ready = ready && (ordered.contains(parent) || !tables.contains(parent));
            if (ready)
                ordered.append(left.takeAt(i));
            else
                ++i;
        }
        if (left.size() == before)
            fail(QStringLiteral("Tabloların başvuruları döngülü: %1").arg(QString::fromUtf8(left.join(", "))));
    }
    return ordered;
}

QList<Column> columnsOf(StoreDb &from, const QByteArray &table)
{
    QList<Column> columns;
    StoreStatement q = from.prepare("SELECT name, type FROM pragma_table_info(?) ORDER BY cid");
    q.bind(1, QString::fromUtf8(table));
    while (q.step())
        columns.append({q.utf8(0).toByteArray(), kindOf(q.utf8(1).toByteArray())});
    return columns;
}

// A read transaction on the source for the copy's length.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(StoreDb &db) : m_db(db) { m_db.exec("BEGIN"); }
    ~ReadSnapshot()
    {
        try {
            m_db.exec("ROLLBACK"); // nothing was written
        } catch (const DSException &) {
            // the copy's own error, if any, is the one to report
        }
    }
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    StoreDb &m_db;
};

qint64 copyTable(StoreDb &from, StoreDb &into, const QByteArray &table)
{
    const QList<Column> columns = columnsOf(from, table);
    QByteArrayList names;
    QByteArrayList marks;
    for (const Column &c : columns) {
        names.append('"' + c.name + '"');
        marks.append("?");
    }
    const QByteArray list = names.join(", ");
    StoreStatement read = from.prepare("SELECT " + list + " FROM \"" + table + "\"");
    StoreStatement write = into.prepare("INSERT INTO " + table + " (" + list + ") VALUES (" + marks.join(", ") + ")");
    qint64 rows = 0;
    while (read.step()) {
        for (int i = 0; i < columns.size(); ++i) {
            const int position = i + 1;
            if (read.isNull(i)) {
                write.bindNull(position);
                continue;
            }
            switch (columns.at(i).kind) {
            case Kind::Integer:
                write.bind(position, read.int64(i));
                break;
            case Kind::Real:
                write.bind(position, read.real(i));
                break;
            case Kind::Blob:
                write.bindBlob(position, read.blob(i));
                break;
            case Kind::Text:
                write.bind(position, read.text(i));
                break;
            }
        }
        write.run();
        ++rows;
    }
    return rows;
}

// A counter SQLite never lets go back (AUTOINCREMENT: basket line numbers) goes on in the target
// from where it stood. The target's counters were set past the largest key copied, which is lower
// where the newest rows were deleted, and a number must not be given twice.
void carryCounters(StoreDb &from, StoreDb &into, const QList<QByteArray> &tables)
{
    if (!from.hasTable("sqlite_sequence"))
        return;
    StoreStatement counters = from.prepare("SELECT s.name, s.seq, c.name FROM sqlite_sequence s"
                                           " JOIN pragma_table_info(s.name) c ON c.pk = 1");
    while (counters.step()) {
        const QByteArray table = counters.utf8(0).toByteArray();
        if (!tables.contains(table))
            continue;
        const QByteArray key = counters.utf8(2).toByteArray();
        into.prepare("SELECT setval(pg_get_serial_sequence('" + table + "', '" + key + "'), GREATEST(?, (SELECT MAX("
                     + key + ") FROM " + table + ")) + 1, false)")
            .bind(1, counters.int64(1))
            .run();
    }
}
} // namespace

QList<StoreCopy::TableCount> StoreCopy::copy(StoreDb &from, StoreDb &into, const Progress &progress)
{
    if (from.engine() != StoreEngine::Sqlite || into.engine() != StoreEngine::Postgres)
        fail(QStringLiteral("Kopyalama bir SQLite veritabanından bir PostgreSQL veritabanına yapılır"));
    const int fromVersion = StoreSchema::version(from);
    const int intoVersion = StoreSchema::version(into);
    if (fromVersion != intoVersion)
        fail(QStringLiteral("Şema sürümleri farklı (kaynak %1, hedef %2)").arg(fromVersion).arg(intoVersion));

    // Every table is read from one moment of the source, even while a server still writes it:
    // an order placed between two tables would otherwise be copied as order and basket both.
    ReadSnapshot snapshot(from);
    const QList<QByteArray> tables = inReferenceOrder(from, tablesOf(from));
    QList<TableCount> counts;
    Transaction tx(into);
    into.startBulkLoad();
    // Only the settings the target's migrations wrote may be there; they give way to the source's.
    for (const QByteArray &table : tables)
        if (table != "ayar" && into.scalarInt("SELECT COUNT(*) FROM (SELECT 1 FROM " + table + " LIMIT 1) t") > 0)
            fail(QStringLiteral("Hedef veritabanı boş değil (%1 tablosunda satır var)").arg(QString::fromUtf8(table)));
    for (auto it = tables.crbegin(); it != tables.crend(); ++it)
        into.exec(QByteArray("DELETE FROM " + *it).constData());
    for (const QByteArray &table : tables) {
        const TableCount count{QString::fromUtf8(table), copyTable(from, into, table)};
        counts.append(count);
        if (progress)
            progress(count);
    }
    into.endBulkLoad();
    carryCounters(from, into, tables);
    tx.commit();
    into.finishBulkLoad();
    return counts;
}
