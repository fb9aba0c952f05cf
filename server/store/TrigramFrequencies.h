#pragma once

#include <QHash>
#include <QString>

#include <mutex>

class StoreDb;

// How common each trigram of the catalogue's search text is, kept for a while by every connection
// of the process to the same store. A search asks the trigram index for the rarest trigrams of
// its words only, and only where their lists are short enough to pay (StockTextFilter): all of a
// word's trigrams would make the index walk the long lists of its common ones. The counts only
// choose; the search itself stays exact.
//  - SQLite: items per trigram, read from the full-text table's vocabulary when first asked.
//  - PostgreSQL (pg_trgm has no such counts): how many items of the catalogue's sample
//    (StockSample, about 2,500 items) hold the trigram.
class TrigramFrequencies
{
public:
    // The counts for the store at `location` (a file or a database address), shared by the process.
    static TrigramFrequencies &of(const QString &location);

    // Makes the vocabulary view `items` reads on a connection (before or after the index exists).
    static constexpr const char *vocabularyView =
        "CREATE VIRTUAL TABLE IF NOT EXISTS temp.stok_ara_sozluk USING fts5vocab(main, 'stok_ara', 'row')";

    // How many items hold `trigram` (three characters in small letters), or on PostgreSQL how
    // many sampled items do; 0 for one the store does not know. `db` is the asking thread's
    // connection to this store.
    qint64 items(StoreDb &db, const QString &trigram);
    // What `items` counts out of: about how many items the catalogue holds (SQLite), or how many
    // the sample held (PostgreSQL).
    qint64 itemsInAll(StoreDb &db);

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
    Count m_itemsInAll{0, -1};
};
