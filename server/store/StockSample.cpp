#include "StockSample.h"

#include "PerStore.h"
#include "StoreDb.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {
bool asciiLetterOrDigit(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Three ASCII letters or digits in small letters, packed into one number; 0 for anything else.
quint32 packedTrigram(char32_t a, char32_t b, char32_t c)
{
    if (!asciiLetterOrDigit(a) || !asciiLetterOrDigit(b) || !asciiLetterOrDigit(c))
        return 0;
    const auto small = [](char32_t x) { return quint32(x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x); };
    return small(a) << 16 | small(b) << 8 | small(c);
}
} // namespace

QHash<quint32, qint64> StockSample::countTrigrams(const std::vector<Item> &items)
{
    QHash<quint32, qint64> counts;
    std::vector<quint32> held;
    for (const Item &item : items) {
        held.clear();
        const QByteArray &t = item.text;
        for (qsizetype i = 0; i + 3 <= t.size(); ++i)
            if (const quint32 packed = packedTrigram(uchar(t[i]), uchar(t[i + 1]), uchar(t[i + 2])))
                held.push_back(packed);
        std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
        for (quint32 packed : held)
            ++counts[packed];
    }
    return counts;
}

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
        taken->itemsPerTrigram = countTrigrams(taken->items);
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

qint64 StockSample::itemsHolding(StoreDb &db, QStringView trigram)
{
    if (trigram.size() != 3)
        return 0;
    const quint32 packed = packedTrigram(trigram[0].unicode(), trigram[1].unicode(), trigram[2].unicode());
    return packed ? current(db)->itemsPerTrigram.value(packed) : 0;
}

qint64 StockSample::itemCount(StoreDb &db)
{
    return qint64(current(db)->items.size());
}
