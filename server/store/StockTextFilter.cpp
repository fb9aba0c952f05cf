#include "StockTextFilter.h"

#include "TrigramFrequencies.h"

#include <algorithm>
#include <string>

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

// The phrase of the full-text index for one trigram: the index's own token, so its test needs no
// positions.
QString ftsTrigram(const std::u32string &codePoints, size_t at)
{
    return ftsPhrase(QString::fromUcs4(codePoints.data() + at, 3));
}

// The index's condition for one spelling: its two rarest trigrams, both present in every item
// that holds the spelling (items that hold them apart are dropped by the exact test that goes
// with it); empty for a spelling of fewer than three characters.
QString rareTrigrams(TrigramFrequencies &frequencies, StoreDb &db, const QString &spelling)
{
    const std::u32string codePoints = spelling.toStdU32String();
    struct Candidate
    {
        qint64 items;
        size_t at;
    };
    QList<Candidate> candidates;
    for (size_t at = 0; at + 3 <= codePoints.size(); ++at)
        candidates.append({frequencies.items(db, QString::fromUcs4(codePoints.data() + at, 3).toLower()), at});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.items < b.items; });
    QStringList terms;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, candidates.size()); ++i)
        terms.append(ftsTrigram(codePoints, candidates.at(i).at));
    return terms.join(QStringLiteral(" AND "));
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

StockTextFilter::StockTextFilter(StoreDb &db, const QStringList &words, const char *stock, int firstPosition)
    : StockTextFilter(db, oneSpellingEach(words), stock, firstPosition)
{
}

StockTextFilter::StockTextFilter(StoreDb &db, const QList<QStringList> &words, const char *stock, int firstPosition)
    : m_firstPosition(firstPosition)
{
    const QByteArray column = QByteArray(stock) + ".arama";
    if (db.engine() == StoreEngine::Postgres) {
        for (const QStringList &spellings : words) {
            QByteArrayList alternatives;
            for (const QString &spelling : usedSpellings(spellings))
                alternatives.append(column + " LIKE " + placeholder(likeAnywhere(spelling)));
            m_condition += " AND (" + alternatives.join(" OR ") + ")";
        }
        return;
    }
    // The full-text index narrows the items down by rare trigrams; instr then keeps those that
    // hold each word whole. Words shorter than three letters have no trigram and are only tested.
    TrigramFrequencies *frequencies = db.trigramFrequencies();
    QStringList groups;
    for (const QStringList &spellings : words) {
        QStringList alternatives;
        for (const QString &spelling : usedSpellings(spellings)) {
            const QString trigrams = rareTrigrams(*frequencies, db, spelling);
            if (trigrams.isEmpty()) // a spelling the index cannot narrow: the word is only tested
                break;
            alternatives.append(QLatin1Char('(') + trigrams + QLatin1Char(')'));
        }
        if (alternatives.size() == usedSpellings(spellings).size())
            groups.append(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    if (!groups.isEmpty())
        m_condition += " AND " + QByteArray(stock) + ".stokno IN (SELECT rowid FROM stok_ara WHERE stok_ara MATCH "
                       + placeholder(groups.join(QStringLiteral(" AND "))) + ")";
    for (const QStringList &spellings : words) {
        QByteArrayList alternatives;
        for (const QString &spelling : usedSpellings(spellings))
            alternatives.append("instr(" + column + ", " + placeholder(spelling) + ") > 0");
        m_condition += " AND (" + alternatives.join(" OR ") + ")";
    }
}

QStringList StockTextFilter::usedSpellings(const QStringList &spellings)
{
    // A word shorter than three letters is never widened.
    return spellings.first().size() < 3 ? spellings.mid(0, 1) : spellings;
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
