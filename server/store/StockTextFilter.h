#pragma once

#include "StoreDb.h"

#include <QByteArray>
#include <QStringList>

// The substring search over the catalogue's folded text (stok.arama): every word must occur.
// SQLite answers words of three letters or more from its trigram full-text table and shorter
// ones from the stored text; PostgreSQL answers a LIKE per word from its trigram index.
class StockTextFilter
{
public:
    // `words` folded (SearchText::words); `stock` the alias of the stok table in the query;
    // the values take the positions from `firstPosition` on.
    StockTextFilter(StoreEngine engine, const QStringList &words, const char *stock, int firstPosition);

    // " AND ..." for each condition; empty without words.
    const QByteArray &condition() const { return m_condition; }
    void bind(StoreStatement &statement) const;

private:
    QByteArray m_condition;
    QStringList m_values;
    int m_firstPosition;
};
