#pragma once

#include <QHash>
#include <QString>

#include <mutex>

class StoreDb;

// How many items of a SQLite store hold a trigram of its search index (stok_ara), read from the
// index's vocabulary when first asked and kept for a while by every connection of the process to
// the same file. A search asks the index for the rarest trigrams of each word only: a word's
// whole phrase would make the index walk the long position lists of its common trigrams.
// The counts only choose; the search itself stays exact.
class TrigramFrequencies
{
public:
    // The counts for the store file `fileName`, shared by the process.
    static TrigramFrequencies &of(const QString &fileName);

    // Makes the vocabulary view `items` reads on a connection (before or after the index exists).
    static constexpr const char *vocabularyView =
        "CREATE VIRTUAL TABLE IF NOT EXISTS temp.stok_ara_sozluk USING fts5vocab(main, 'stok_ara', 'row')";

    // Items holding `trigram` (three characters as the index folds them); 0 for one it does not
    // know. `db` is the asking thread's connection to this store.
    qint64 items(StoreDb &db, const QString &trigram);

private:
    struct Count
    {
        qint64 items;
        qint64 readAtMs;
    };

    // Counts change only as the catalogue does; older ones are read again.
    static constexpr qint64 keepMs = 10 * 60 * 1000;
    // Words are the clients' own: what they make this hold is bounded.
    static constexpr int maxKept = 20000;

    std::mutex m_mutex;
    QHash<QString, Count> m_counts;
};
