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
    if (db.engine() == StoreEngine::Postgres)
        return db.stockSample() ? db.stockSample()->itemsHolding(db, trigram) : 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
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
    if (db.engine() == StoreEngine::Postgres)
        return db.stockSample() ? db.stockSample()->itemCount(db) : 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::lock_guard lock(m_mutex);
    if (m_itemsInAll.readAtMs < 0 || now - m_itemsInAll.readAtMs >= keepMs) {
        // Stock numbers are handed out in turn, so the highest is close to the count, and is read
        // from the end of the table's key instead of counting half a million rows.
        m_itemsInAll = {db.scalarInt("SELECT COALESCE(MAX(stokno), 0) FROM stok"), now};
    }
    return m_itemsInAll.items;
}
