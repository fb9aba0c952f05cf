#include "StockSample.h"

#include "PerStore.h"
#include "StoreDb.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

StockSample &StockSample::of(const QString &location)
{
    return perStore<StockSample>(location);
}

double StockSample::percentHolding(StoreDb &db, int items)
{
    double estimate = double(db.scalarInt("SELECT reltuples::bigint FROM pg_class WHERE oid = 'stok'::regclass"));
    // A table the planner has not counted yet (-1) is counted here: a sample of all of it would
    // read every item, and the trigram counts would hold the searches up meanwhile.
    if (estimate < 0)
        estimate = double(db.scalarInt("SELECT COUNT(*) FROM stok"));
    return estimate > items ? std::max(0.01, 100 * items / estimate) : 100;
}

std::shared_ptr<const StockSample::Taken> StockSample::current(StoreDb &db)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::lock_guard lock(m_mutex);
    if (!m_taken || now - m_taken->readAtMs >= keepMs) {
        auto taken = std::make_shared<Taken>();
        const double percent = percentHolding(db, sampledItems);
        // The planner's count may lag far behind a catalogue that grew since: more items than a
        // sample holds are then not kept, and searches go without one until the next reading.
        constexpr int mostKept = 4 * sampledItems;
        StoreStatement q = db.prepare("SELECT stokno, arama FROM stok TABLESAMPLE SYSTEM (?) ORDER BY stokno LIMIT ?");
        q.bind(1, percent).bind(2, mostKept + 1);
        while (q.step())
            taken->items.push_back({q.int64(0), q.utf8(1).toByteArray()});
        if (taken->items.size() > size_t(mostKept))
            taken->items.clear();
        taken->fraction = percent / 100; // each block is read with this chance
        taken->readAtMs = now;
        m_taken = std::move(taken);
    }
    return m_taken;
}

std::optional<qint64> StockSample::firstRowsBelow(StoreDb &db, const QList<QStringList> &words, qint64 rows)
{
    if (rows <= 0 || words.isEmpty())
        return std::nullopt;
    QList<QByteArrayList> spellings;
    for (const QStringList &word : words) {
        QByteArrayList utf8;
        for (const QString &spelling : word)
            utf8.append(spelling.toUtf8());
        spellings.append(utf8);
    }
    const std::shared_ptr<const Taken> taken = current(db);
    // The sample's matches expected among the first `rows`, and two standard deviations more:
    // too few would leave the early part short, and the search would read the rest as well.
    const double expected = double(rows) * taken->fraction;
    const auto needed = qsizetype(std::ceil(expected + 2 * std::sqrt(expected))) + 1;
    qsizetype matches = 0;
    for (const Item &item : taken->items) {
        const bool holdsAll = std::all_of(spellings.begin(), spellings.end(), [&](const QByteArrayList &word) {
            return std::any_of(word.begin(), word.end(),
                               [&](const QByteArray &spelling) { return item.text.contains(spelling); });
        });
        if (holdsAll && ++matches == needed)
            return item.stokno + 1;
    }
    return std::nullopt;
}
