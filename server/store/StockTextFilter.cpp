#include "StockTextFilter.h"

namespace {
// A phrase of the full-text index: the word in double quotes, inner quotes doubled.
QString ftsPhrase(const QString &word)
{
    QString quoted = word;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// LIKE '%word%' with the word's own %, _ and \ taken literally.
QString likeAnywhere(const QString &word)
{
    QString escaped;
    escaped.reserve(word.size() + 4);
    for (QChar c : word) {
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

QList<QStringList> oneSpellingEach(const QStringList &words)
{
    QList<QStringList> out;
    out.reserve(words.size());
    for (const QString &word : words)
        out.append(QStringList{word});
    return out;
}
} // namespace

StockTextFilter::StockTextFilter(StoreEngine engine, const QStringList &words, const char *stock, int firstPosition)
    : StockTextFilter(engine, oneSpellingEach(words), stock, firstPosition)
{
}

StockTextFilter::StockTextFilter(StoreEngine engine, const QList<QStringList> &words, const char *stock,
                                 int firstPosition)
    : m_firstPosition(firstPosition)
{
    const QByteArray column = QByteArray(stock) + ".arama";
    if (engine == StoreEngine::Postgres) {
        for (const QStringList &spellings : words) {
            const QStringList used = spellings.first().size() < 3 ? spellings.mid(0, 1) : spellings;
            QByteArrayList alternatives;
            for (const QString &spelling : used)
                alternatives.append(column + " LIKE " + placeholder(likeAnywhere(spelling)));
            m_condition += " AND (" + alternatives.join(" OR ") + ")";
        }
        return;
    }
    QStringList groups;
    for (const QStringList &spellings : words) {
        if (spellings.first().size() < 3)
            continue;
        QStringList phrases;
        for (const QString &spelling : spellings)
            phrases.append(ftsPhrase(spelling));
        groups.append(QLatin1Char('(') + phrases.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    if (!groups.isEmpty())
        m_condition += " AND " + QByteArray(stock) + ".stokno IN (SELECT rowid FROM stok_ara WHERE stok_ara MATCH "
                       + placeholder(groups.join(QStringLiteral(" AND "))) + ")";
    for (const QStringList &spellings : words)
        if (spellings.first().size() < 3)
            m_condition += " AND instr(" + column + ", " + placeholder(spellings.first()) + ") > 0";
}

QByteArray StockTextFilter::placeholder(const QString &value)
{
    m_values.append(value);
    return "?" + QByteArray::number(m_firstPosition + m_values.size() - 1);
}

void StockTextFilter::bind(StoreStatement &statement) const
{
    for (int i = 0; i < m_values.size(); ++i)
        statement.bind(m_firstPosition + i, m_values.at(i));
}

bool StockTextFilter::anyItemHas(StoreDb &db, const QString &word)
{
    if (db.engine() == StoreEngine::Postgres) {
        StoreStatement q = db.cached("SELECT 1 FROM stok WHERE arama LIKE ? LIMIT 1");
        q.bind(1, likeAnywhere(word));
        return q.step();
    }
    StoreStatement q = db.cached("SELECT 1 FROM stok_ara WHERE stok_ara MATCH ? LIMIT 1");
    q.bind(1, ftsPhrase(word));
    return q.step();
}
