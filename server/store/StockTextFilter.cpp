#include "StockTextFilter.h"

#include "TrigramFrequencies.h"

#include <algorithm>
#include <numeric>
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

struct Trigram
{
    qint64 items; // how common it is (TrigramFrequencies), 0 without counts
    QString triple; // as written in the spelling
    qsizetype at; // where in the spelling it starts, in characters
    QString withNext; // the four characters from `at` on; empty at the spelling's end
};

// A spelling's trigrams its engine's index can look up, rarest first; in the spelling's order
// without counts. Empty for a spelling of fewer than three characters. Every item that holds the
// spelling holds each of them, so any of them narrows the items down (an item that holds them
// apart is dropped by the exact test that goes with them).
QList<Trigram> trigramsByRarity(StoreDb &db, TrigramFrequencies *frequencies, const QString &spelling)
{
    const std::u32string codePoints = spelling.toStdU32String();
    QList<Trigram> trigrams;
    for (size_t at = 0; at + 3 <= codePoints.size(); ++at) {
        const QString triple = QString::fromUcs4(codePoints.data() + at, 3);
        if (indexable(db.engine(), triple))
            trigrams.append({frequencies ? frequencies->items(db, triple.toLower()) : 0, triple, qsizetype(at),
                             at + 4 <= codePoints.size() ? QString::fromUcs4(codePoints.data() + at, 4) : QString()});
    }
    std::stable_sort(trigrams.begin(), trigrams.end(),
                     [](const Trigram &a, const Trigram &b) { return a.items < b.items; });
    return trigrams;
}

// Reading one candidate item and testing its text costs about as much as walking this many
// entries of a trigram's item list in the index (SQLite: 0.7 µs against 25 ns).
constexpr double candidateInListEntries = 28;

// Whether reading the item lists of `listEntries` entries pays for itself: the estimated
// `candidates`, of which a share `kept` would stay, cost more to read than the lists.
bool narrowingPays(double candidates, double kept, double listEntries)
{
    return candidates * (1.0 - kept) * candidateInListEntries > listEntries;
}

// A word's share of the items: those that hold the rarest trigram of any of its spellings.
double shareOf(const QList<QList<Trigram>> &spellings, double all)
{
    double share = 0;
    for (const QList<Trigram> &trigrams : spellings)
        share += double(trigrams.first().items) / all;
    return std::min(1.0, share);
}

// The trigrams of one spelling that go to the index: its rarest, and the second rarest where that
// pays. A second trigram as common as the first mostly stands in the same items (the three of
// "DOBLO"), and is left out: walking its list halved nothing, and took half the index's time.
// Two trigrams side by side go as their four characters, which the index finds only together
// in that order: "0012" of a barcode left 12,000 of 500,000 items where "001" and "012"
// anywhere left 20,000, and the search took half the time.
QStringList spellingTrigrams(const QList<Trigram> &trigrams, double candidates, double all, bool counted)
{
    const Trigram &rarest = trigrams.first();
    if (trigrams.size() < 2)
        return {rarest.triple};
    const Trigram &next = trigrams.at(1);
    if (counted
        && (next.items == rarest.items || !narrowingPays(candidates, double(next.items) / all, double(next.items))))
        return {rarest.triple};
    if (next.at == rarest.at + 1)
        return {rarest.withNext};
    if (next.at == rarest.at - 1)
        return {next.withNext};
    return {rarest.triple, next.triple};
}

// Which words go to the index, and by which trigrams (per narrowed word, per spelling; `ranked`
// gives each word's spellings' trigrams, rarest first). The rarest word always; the others, from
// the rarer on, where their lists cost less to walk than the candidates they are expected to drop
// (the words taken as independent): in "FREN BALATASI DOBLO", "FRE" (62,000 items) no longer goes
// after "DOB" and "ATA" left some 600. A word left out is still tested on every candidate.
// Without counts, every word by its first two trigrams.
QList<QList<QStringList>> narrowingTrigrams(const QList<QList<QList<Trigram>>> &ranked, qint64 itemsInAll)
{
    const bool counted = itemsInAll > 0;
    const double all = double(std::max<qint64>(itemsInAll, 1));
    QList<double> shares;
    for (const QList<QList<Trigram>> &spellings : ranked)
        shares.append(shareOf(spellings, all));
    QList<qsizetype> byShare(ranked.size());
    std::iota(byShare.begin(), byShare.end(), 0);
    std::stable_sort(byShare.begin(), byShare.end(),
                     [&shares](qsizetype a, qsizetype b) { return shares.at(a) < shares.at(b); });
    QList<bool> narrowed(ranked.size(), false);
    double candidates = all;
    for (qsizetype n = 0; n < byShare.size(); ++n) {
        const double share = shares.at(byShare.at(n));
        if (n > 0 && counted && !narrowingPays(candidates, share, share * all))
            continue;
        narrowed[byShare.at(n)] = true;
        candidates *= share;
    }
    QList<QList<QStringList>> narrowing;
    for (qsizetype w = 0; w < ranked.size(); ++w) {
        if (!narrowed.at(w))
            continue;
        QList<QStringList> chosen;
        for (const QList<Trigram> &trigrams : ranked.at(w))
            chosen.append(spellingTrigrams(trigrams, candidates, all, counted));
        narrowing.append(chosen);
    }
    return narrowing;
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
    // The trigram index narrows the items down by the rarest trigrams of the words that pay for
    // it (narrowingTrigrams); instr then keeps those that hold every word whole. A word the index
    // cannot narrow (shorter than three letters; on PostgreSQL, without three letters and digits
    // in a row) is only tested.
    const QByteArray column = QByteArray(stock) + ".arama";
    TrigramFrequencies *frequencies = db.trigramFrequencies();
    QList<QList<QList<Trigram>>> ranked; // per narrowed word, per spelling, its trigrams
    for (const QStringList &spellings : words) {
        const QStringList used = usedSpellings(spellings);
        QList<QList<Trigram>> alternatives;
        for (const QString &spelling : used) {
            QList<Trigram> trigrams = trigramsByRarity(db, frequencies, spelling);
            if (trigrams.isEmpty())
                break;
            alternatives.append(trigrams);
        }
        if (alternatives.size() == used.size())
            ranked.append(alternatives);
    }
    const QList<QList<QStringList>> narrowing =
        narrowingTrigrams(ranked, frequencies && !ranked.isEmpty() ? frequencies->itemsInAll(db) : 0);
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

// PostgreSQL: a LIKE per trigram, which its pg_trgm index answers from that trigram's list alone
// (four characters from the lists of their two trigrams). A spelling's narrowing always takes
// two places (a single trigram or four characters twice), so a statement's shape depends only on
// which words are narrowed.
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
// list is read, and four characters a phrase of two tokens side by side; its placeholder.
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
