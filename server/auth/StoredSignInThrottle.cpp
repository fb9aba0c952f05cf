#include "StoredSignInThrottle.h"

#include "Store.h"

SignInThrottle::Failures StoredSignInThrottle::failuresOf(Kind kind, const QString &key)
{
    StoreStatement q = m_store.db().cached("SELECT sayi, son FROM giris_hatasi WHERE tur = ? AND anahtar = ?");
    q.bindAll(int(kind), key);
    if (!q.step())
        return {};
    return {q.int32(0), q.int64(1)};
}

// One statement, so that failures noted by several servers at once all count.
void StoredSignInThrottle::note(Kind kind, const QString &key, qint64 now)
{
    StoreDb &db = m_store.db();
    db.cached("DELETE FROM giris_hatasi WHERE son < ?").bind(1, now - memoryMs).run();
    db.cached("INSERT INTO giris_hatasi (tur, anahtar, sayi, son) VALUES (?1, ?2, 1, ?3)"
              " ON CONFLICT (tur, anahtar) DO UPDATE SET"
              " sayi = CASE WHEN ?3 - giris_hatasi.son > ?4 THEN 1 ELSE giris_hatasi.sayi + 1 END,"
              " son = GREATEST(giris_hatasi.son, ?3)")
        .bindAll(int(kind), key, now, memoryMs)
        .run();
}

void StoredSignInThrottle::forget(Kind kind, const QString &key)
{
    m_store.db().cached("DELETE FROM giris_hatasi WHERE tur = ? AND anahtar = ?").bindAll(int(kind), key).run();
}
