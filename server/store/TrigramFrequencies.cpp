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
    if (db.engine() == StoreEngine::Postgres)
        return sampled(db, trigram, now);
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

qint64 TrigramFrequencies::sampled(StoreDb &db, const QString &trigram, qint64 now)
{
    std::lock_guard lock(m_mutex);
    if (m_sampledAtMs < 0 || now - m_sampledAtMs >= keepMs) {
        StoreStatement q = db.prepare("SELECT t, COUNT(*) FROM (SELECT unnest(show_trgm(arama)) AS t"
                                      " FROM stok TABLESAMPLE SYSTEM (?)) s GROUP BY t");
        q.bind(1, StockSample::percentHolding(db, StockSample::sampledItems));
        m_counts.clear();
        while (q.step())
            m_counts.insert(q.text(0), {q.int64(1), now});
        m_sampledAtMs = now;
    }
    return m_counts.value(trigram).items;
}
