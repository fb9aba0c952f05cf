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

// Which three characters an engine's trigram index can look up: any on SQLite's full-text table;
// on PostgreSQL letters and digits only (pg_trgm splits words at anything else, by the C locale
// of the store's cluster, so a pattern such as "1.6" has no trigram there).
bool indexable(StoreEngine engine, QStringView triple)
{
    if (engine == StoreEngine::Sqlite)
        return true;
    return std::all_of(triple.begin(), triple.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    });
}

// The two rarest of a spelling's trigrams its engine's index can look up, as written in the
// spelling: both occur in every item that holds the spelling, so they narrow the items down
// cheaply (an item that holds them apart is dropped by the exact test that goes with them).
// Empty when there is none (a spelling of fewer than three characters). Without counts, the
// first two.
QStringList rarestTrigrams(StoreDb &db, const QString &spelling)
{
    TrigramFrequencies *frequencies = db.trigramFrequencies();
    const std::u32string codePoints = spelling.toStdU32String();
    struct Candidate
    {
        qint64 items;
        QString triple;
    };
    QList<Candidate> candidates;
    for (size_t at = 0; at + 3 <= codePoints.size(); ++at) {
        const QString triple = QString::fromUcs4(codePoints.data() + at, 3);
        if (indexable(db.engine(), triple))
            candidates.append({frequencies ? frequencies->items(db, triple.toLower()) : 0, triple});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.items < b.items; });
    QStringList rarest;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, candidates.size()); ++i)
        rarest.append(candidates.at(i).triple);
    return rarest;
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

StockTextFilter::StockTextFilter(StoreDb &db, const QList<QStringList> &words, const char *stock, int firstPosition,
                                 FullText fullText)
    : m_firstPosition(firstPosition)
{
    // The trigram index narrows the items down by each word's rarest trigrams; instr then keeps
    // those that hold every word whole. A word the index cannot narrow (shorter than three
    // letters; on PostgreSQL, without three letters and digits in a row) is only tested.
    const QByteArray column = QByteArray(stock) + ".arama";
    QList<QList<QStringList>> narrowing; // per narrowed word, per spelling, its rarest trigrams
    for (const QStringList &spellings : words) {
        const QStringList used = usedSpellings(spellings);
        QList<QStringList> alternatives;
        for (const QString &spelling : used) {
            QStringList trigrams = rarestTrigrams(db, spelling);
            if (trigrams.isEmpty())
                break;
            alternatives.append(trigrams);
        }
        if (alternatives.size() == used.size())
            narrowing.append(alternatives);
    }
    if (db.engine() == StoreEngine::Postgres)
        narrowByLike(narrowing, column);
    else if (!narrowing.isEmpty() && fullText == FullText::Apart)
        m_fullTextQuery = fullTextMatch(narrowing);
    else if (!narrowing.isEmpty())
        m_condition += " AND " + QByteArray(stock) + ".stokno IN (SELECT rowid FROM stok_ara WHERE stok_ara MATCH "
                       + fullTextMatch(narrowing) + ")";
    for (const QStringList &spellings : words) {
        QByteArrayList alternatives;
        for (const QString &spelling : usedSpellings(spellings))
            alternatives.append("instr(" + column + ", " + placeholder(spelling) + ") > 0");
        m_condition += " AND (" + alternatives.join(" OR ") + ")";
    }
}

// PostgreSQL: a LIKE per trigram, which its pg_trgm index answers from that trigram's list alone.
// A word's two trigrams always take two places (a three-letter word's one twice), so a
// statement's shape depends only on which words are narrowed.
void StockTextFilter::narrowByLike(const QList<QList<QStringList>> &narrowing, const QByteArray &column)
{
    for (const QList<QStringList> &alternatives : narrowing) {
        QByteArrayList spellings;
        for (const QStringList &trigrams : alternatives)
            spellings.append("(" + column + " LIKE " + placeholder(likeAnywhere(trigrams.first())) + " AND " + column
                             + " LIKE " + placeholder(likeAnywhere(trigrams.last())) + ")");
        m_condition += " AND (" + spellings.join(" OR ") + ")";
    }
}

// SQLite: one query of the full-text table, each trigram a phrase of one token, so no position
// list is read; its placeholder.
QByteArray StockTextFilter::fullTextMatch(const QList<QList<QStringList>> &narrowing)
{
    QStringList groups;
    for (const QList<QStringList> &alternatives : narrowing) {
        QStringList spellings;
        for (const QStringList &trigrams : alternatives) {
            QStringList phrases;
            for (const QString &trigram : trigrams)
                phrases.append(ftsPhrase(trigram));
            spellings.append(QLatin1Char('(') + phrases.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
        }
        groups.append(QLatin1Char('(') + spellings.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    return placeholder(groups.join(QStringLiteral(" AND ")));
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
