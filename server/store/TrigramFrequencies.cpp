#include "TrigramFrequencies.h"

#include "StoreDb.h"

#include <QDateTime>

#include <memory>

TrigramFrequencies &TrigramFrequencies::of(const QString &fileName)
{
    static std::mutex registryMutex;
    static QHash<QString, std::shared_ptr<TrigramFrequencies>> registry;
    std::lock_guard lock(registryMutex);
    std::shared_ptr<TrigramFrequencies> &frequencies = registry[fileName];
    if (!frequencies)
        frequencies = std::make_shared<TrigramFrequencies>();
    return *frequencies;
}

qint64 TrigramFrequencies::items(StoreDb &db, const QString &trigram)
{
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
