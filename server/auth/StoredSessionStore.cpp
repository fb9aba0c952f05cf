/*
 * Keeps sessions as rows of `oturum` keyed by the secret's digest, each call using the store's
 * database through cached statements and no lock of its own.
 */
#include "StoredSessionStore.h"

#include "Store.h"

QString StoredSessionStore::open(int userId, const QString &workstation)
{
    const QString secret = newSecret();
    const qint64 at = now();
    StoreDb &db = m_store.db();
    // Deletes the rows that expired() would reject, written as cut-off times on `son` and
    // `acilis`.
    db.cached("DELETE FROM oturum WHERE son < ?1 OR acilis < ?2")
        .bindAll(at - m_lifetime.idleMs, at - m_lifetime.maxMs)
        .run();
    // Still full: the longest idle sessions make room.
    db.cached("DELETE FROM oturum WHERE anahtar IN (SELECT anahtar FROM oturum ORDER BY son"
              " LIMIT GREATEST((SELECT COUNT(*) FROM oturum) - ?1 + 1, 0))")
        .bind(1, maxSessions)
        .run();
    db.cached("INSERT INTO oturum (anahtar, kullanici, bilgisayarid, acilis, son) VALUES (?, ?, ?, ?, ?)")
        .bindBlob(1, key(secret))
        .bind(2, userId)
        .bind(3, workstation)
        .bind(4, at)
        .bind(5, at)
        .run();
    return secret;
}

std::optional<SessionStore::Session> StoredSessionStore::find(const QString &secret)
{
    if (secret.isEmpty())
        return std::nullopt;
    const qint64 at = now();
    const QByteArray digest = key(secret);
    StoreDb &db = m_store.db();
    StoreStatement q = db.cached("SELECT kullanici, bilgisayarid, acilis, son FROM oturum WHERE anahtar = ?");
    q.bindBlob(1, digest);
    if (!q.step())
        return std::nullopt;
    const Session session{q.int32(0), q.text(1)};
    const qint64 opened = q.int64(2);
    const qint64 lastUse = q.int64(3);
    // The values are copied out and the statement reset before close() or the update runs another
    // statement.
    q.reset();
    if (expired(opened, lastUse, at)) {
        close(secret);
        return std::nullopt;
    }
    // With the default eight-hour idle time, this writes only after more than 28,800 ms; GREATEST
    // keeps a newer time that another server wrote.
    if (at - lastUse > m_lifetime.idleMs / 1000)
        db.cached("UPDATE oturum SET son = GREATEST(son, ?2) WHERE anahtar = ?1").bindBlob(1, digest).bind(2, at).run();
    return session;
}

void StoredSessionStore::close(const QString &secret)
{
    m_store.db().cached("DELETE FROM oturum WHERE anahtar = ?").bindBlob(1, key(secret)).run();
}

void StoredSessionStore::closeUser(int userId)
{
    m_store.db().cached("DELETE FROM oturum WHERE kullanici = ?").bind(1, userId).run();
}

int StoredSessionStore::count()
{
    return int(m_store.db().scalarInt("SELECT COUNT(*) FROM oturum"));
}
