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
} // namespace

StockTextFilter::StockTextFilter(StoreEngine engine, const QStringList &words, const char *stock, int firstPosition)
    : m_firstPosition(firstPosition)
{
    const QByteArray column = QByteArray(stock) + ".arama";
    auto placeholder = [this] { return "?" + QByteArray::number(m_firstPosition + m_values.size()); };
    if (engine == StoreEngine::Postgres) {
        for (const QString &word : words) {
            m_condition += " AND " + column + " LIKE " + placeholder();
            m_values.append(likeAnywhere(word));
        }
        return;
    }
    QStringList phrases;
    for (const QString &word : words)
        if (word.size() >= 3)
            phrases.append(ftsPhrase(word));
    if (!phrases.isEmpty()) {
        m_condition += " AND " + QByteArray(stock) + ".stokno IN (SELECT rowid FROM stok_ara WHERE stok_ara MATCH "
                       + placeholder() + ")";
        m_values.append(phrases.join(QStringLiteral(" AND ")));
    }
    for (const QString &word : words) {
        if (word.size() >= 3)
            continue;
        m_condition += " AND instr(" + column + ", " + placeholder() + ") > 0";
        m_values.append(word);
    }
}

void StockTextFilter::bind(StoreStatement &statement) const
{
    for (int i = 0; i < m_values.size(); ++i)
        statement.bind(m_firstPosition + i, m_values.at(i));
}
