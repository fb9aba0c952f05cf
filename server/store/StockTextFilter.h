#pragma once

#include "StoreDb.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// The substring search over the catalogue's folded text (stok.arama): every word must occur,
// a word given in several spellings in any one of them. The engine's trigram index (SQLite's
// full-text table, PostgreSQL's pg_trgm) narrows the items down by the rarest trigrams of the
// words, where walking their lists pays, and the stored text is tested for every word.
class StockTextFilter
{
public:
    // Where SQLite's full-text query goes: into condition() as the stock numbers it finds, or
    // apart (fullTextQuery()), for a query that reads the full-text table itself, in rowid order.
    // PostgreSQL has no such query.
    enum class FullText { InCondition, Apart };

    // `words` folded (SearchText::words), each with its spellings (the first the word as typed;
    // a word shorter than three letters is matched as typed only); `stock` the alias of the
    // stok table in the query; the values take the positions from `firstPosition` on.
    StockTextFilter(StoreDb &db, const QList<QStringList> &words, const char *stock, int firstPosition,
                    FullText fullText = FullText::InCondition);
    // Each word in one spelling.
    StockTextFilter(StoreDb &db, const QStringList &words, const char *stock, int firstPosition);

    // " AND ..." for each condition; empty without words.
    const QByteArray &condition() const { return m_condition; }
    // With FullText::Apart, the placeholder of the text to MATCH against stok_ara; empty when
    // there is none (no word the index can narrow, or PostgreSQL).
    const QByteArray &fullTextQuery() const { return m_fullTextQuery; }
    void bind(StoreStatement &statement) const;
    // The first position after this filter's values.
    int nextPosition() const { return m_firstPosition + int(m_values.size()); }

    // Whether any item's text holds `word` (folded, three letters or more).
    static bool anyItemHas(StoreDb &db, const QString &word);

private:
    static QStringList usedSpellings(const QStringList &spellings);
    void narrowByLike(const QList<QList<QStringList>> &narrowing, const QByteArray &column);
    QByteArray fullTextMatch(const QList<QList<QStringList>> &narrowing);
    QByteArray placeholder(const QString &value);

    QByteArray m_condition;
    QByteArray m_fullTextQuery;
    QStringList m_values;
    int m_firstPosition;
};
