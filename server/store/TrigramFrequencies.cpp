#include "TrigramFrequencies.h"

#include "PerStore.h"
#include "StockSample.h"
#include "StoreDb.h"

#include <QDateTime>

TrigramFrequencies &TrigramFrequencies::of(const QString &location)
{
    return perStore<TrigramFrequencies>(location);
}

qint64 TrigramFrequencies::items(StoreDb &db, const QString &trigram)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (db.engine() == StoreEngine::Postgres) {
        std::lock_guard lock(m_mutex);
        sampleIfStale(db, now);
        return m_counts.value(trigram).items;
    }
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_counts.constFind(trigram);
        if (it != m_counts.constEnd() && now - it->readAtMs < keepMs)
            return it->items;
    }
    StoreStatement q = db.cached("SELECT doc FROM temp.stok_ara_sozluk WHERE term = ?");
    q.bind(1, trigram);
    const qint64 items = q.step() ? q.int64(0) : 0;
    std::lock_guard lock(m_mutex);
    if (m_counts.size() >= maxKept)
        m_counts.clear();
    m_counts.insert(trigram, {items, now});
    return items;
}

qint64 TrigramFrequencies::itemsInAll(StoreDb &db)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::lock_guard lock(m_mutex);
    if (db.engine() == StoreEngine::Postgres) {
        sampleIfStale(db, now);
    } else if (m_itemsInAll.readAtMs < 0 || now - m_itemsInAll.readAtMs >= keepMs) {
        // Stock numbers are handed out in turn, so the highest is close to the count, and is read
        // from the end of the table's key instead of counting half a million rows.
        m_itemsInAll = {db.scalarInt("SELECT COALESCE(MAX(stokno), 0) FROM stok"), now};
    }
    return m_itemsInAll.items;
}

void TrigramFrequencies::sampleIfStale(StoreDb &db, qint64 now)
{
    if (m_sampledAtMs >= 0 && now - m_sampledAtMs < keepMs)
        return;
    // The last row, without a trigram, counts the sampled items; each item's trigrams come once.
    StoreStatement q = db.prepare("WITH s AS MATERIALIZED (SELECT arama FROM stok TABLESAMPLE SYSTEM (?))"
                                  " SELECT t, COUNT(*) FROM (SELECT unnest(show_trgm(arama)) AS t FROM s) x GROUP BY t"
                                  " UNION ALL SELECT NULL, COUNT(*) FROM s");
    q.bind(1, StockSample::percentHolding(db, StockSample::sampledItems));
    m_counts.clear();
    while (q.step()) {
        if (q.isNull(0))
            m_itemsInAll = {q.int64(1), now};
        else
            m_counts.insert(q.text(0), {q.int64(1), now});
    }
    m_sampledAtMs = now;
}
