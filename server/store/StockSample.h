#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class StoreDb;

// A sample of the catalogue's items on PostgreSQL, about 2,500 of them (stock number and search
// text), kept per store by the process and read again once stale. It serves two choices of the
// stock search, and only chooses: a stale or unlucky sample makes a search slower, never its
// answer different.
//  - PostgreSQL's trigram index gives a search's candidates in no order; where the sample shows
//    that a wide search's first rows lie early in the catalogue, the search asks for the
//    candidates of that part first.
//  - pg_trgm keeps no counts of its trigrams; the sample's stand in for them (TrigramFrequencies).
class StockSample
{
public:
    // The sample of the store at `location` (a database address), shared by the process.
    static StockSample &of(const QString &location);

    // The stock number below which, by the sample, at least `rows` items hold every word (one of
    // its spellings each, folded as the search text is), with room for the sample's error; nothing
    // when the sample cannot tell that the first rows end early. `db` is the asking thread's
    // connection to this store.
    std::optional<qint64> firstRowsBelow(StoreDb &db, const QList<QStringList> &words, qint64 rows);

    // How many sampled items hold `trigram` (three ASCII letters or digits, in either case, as
    // pg_trgm keeps them within a word); 0 for any other text.
    qint64 itemsHolding(StoreDb &db, QStringView trigram);
    // How many items the sample holds; 0 when there is none to go by.
    qint64 itemCount(StoreDb &db);

private:
    // Items in a sample of the catalogue.
    static constexpr int sampledItems = 2500;
    // The percentage of the catalogue's blocks that holds about `items` items (100 for a small
    // catalogue): for TABLESAMPLE SYSTEM.
    static double percentHolding(StoreDb &db, int items);

    struct Item
    {
        qint64 stokno;
        QByteArray text; // UTF-8
    };
    struct Taken
    {
        std::vector<Item> items; // in stock-number order
        QHash<quint32, qint64> itemsPerTrigram; // by packedTrigram
        double fraction = 0; // of the catalogue's items
        qint64 readAtMs = 0;
    };

    std::shared_ptr<const Taken> current(StoreDb &db);
    // For each trigram (packed), how many of `items` hold it, each item counted once.
    static QHash<quint32, qint64> countTrigrams(const std::vector<Item> &items);

    // Texts change only as the catalogue does; an older sample is read again.
    static constexpr qint64 keepMs = 10 * 60 * 1000;

    std::mutex m_mutex;
    std::shared_ptr<const Taken> m_taken;
};
