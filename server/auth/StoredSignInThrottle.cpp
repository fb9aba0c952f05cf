#include "StoredSignInThrottle.h"

#include "Store.h"
#include "Transaction.h"

namespace {
void forgetExpired(StoreDb &db, qint64 before)
{
    db.cached("DELETE FROM giris_hatasi WHERE son < ?").bind(1, before).run();
}

// One statement, so that failures noted by several servers at once all count.
void countOneMore(StoreDb &db, int kind, const QString &key, qint64 now, qint64 memoryMs)
{
    db.cached("INSERT INTO giris_hatasi (tur, anahtar, sayi, son) VALUES (?1, ?2, 1, ?3)"
              " ON CONFLICT (tur, anahtar) DO UPDATE SET"
              " sayi = CASE WHEN ?3 - giris_hatasi.son > ?4 THEN 1 ELSE giris_hatasi.sayi + 1 END,"
              " son = GREATEST(giris_hatasi.son, ?3)")
        .bindAll(kind, key, now, memoryMs)
        .run();
}
} // namespace

// Reading and counting in one transaction that holds the counted rows: an attempt on the same
// counter, from this server or another, waits for this one's count before it reads.
qint64 StoredSignInThrottle::countUnlessWaiting(const QList<Counter> &counters, qint64 now)
{
    StoreDb &db = m_store.db();
    forgetExpired(db, now - memoryMs); // outside: other callers' rows are none of this one's locks
    Transaction tx(db, WriteScope::rows());
    // Every counted counter has a row to lock, taken in the callers' common order.
    for (const Counter &counter : counters)
        if (counter.countedAhead)
            db.cached("INSERT INTO giris_hatasi (tur, anahtar, sayi, son) VALUES (?1, ?2, 0, ?3)"
                      " ON CONFLICT (tur, anahtar) DO NOTHING")
                .bindAll(int(counter.kind), counter.key, now)
                .run();
    const auto failures = [&db](const Counter &counter) {
        StoreStatement q = db.cached(counter.countedAhead
                                         ? "SELECT sayi, son FROM giris_hatasi WHERE tur = ? AND anahtar = ? FOR UPDATE"
                                         : "SELECT sayi, son FROM giris_hatasi WHERE tur = ? AND anahtar = ?");
        q.bindAll(int(counter.kind), counter.key);
        return q.step() ? Failures{q.int32(0), q.int64(1)} : Failures{};
    };
    const qint64 wait = longestWait(counters, failures, now);
    if (wait == 0)
        for (const Counter &counter : counters)
            if (counter.countedAhead)
                countOneMore(db, int(counter.kind), counter.key, now, memoryMs);
    tx.commit();
    return wait;
}

void StoredSignInThrottle::note(Kind kind, const QString &key, qint64 now)
{
    StoreDb &db = m_store.db();
    forgetExpired(db, now - memoryMs);
    countOneMore(db, int(kind), key, now, memoryMs);
}

void StoredSignInThrottle::forget(Kind kind, const QString &key)
{
    m_store.db().cached("DELETE FROM giris_hatasi WHERE tur = ? AND anahtar = ?").bindAll(int(kind), key).run();
}
