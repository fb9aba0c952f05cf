/*
 * Folds Turkish text to an unaccented upper case and ranks names against a query. Matcher folds
 * and splits the query once, and rank folds each name, so both sides always pass through the same
 * fold.
 */
#include "widgets/TurkishMatch.h"

namespace turkish {

namespace {

QChar foldChar(QChar c)
{
    switch (c.unicode()) {
    case u'i': return QChar(u'İ');
    case u'ı': return QChar(u'I');
    case u'î': case u'Î': return QChar(u'İ');
    case u'ç': case u'Ç': return QChar(u'C');
    case u'ğ': case u'Ğ': return QChar(u'G');
    case u'ö': case u'Ö': return QChar(u'O');
    case u'ş': case u'Ş': return QChar(u'S');
    case u'ü': case u'Ü': case u'û': case u'Û': return QChar(u'U');
    case u'â': case u'Â': return QChar(u'A');
    default: return c.toUpper();
    }
}

} // namespace

QString fold(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // Leading blanks are dropped because result is still empty, and trailing ones never
            // appear because a blank is written only before the next letter: "  a  b " folds to "A
            // B".
            blank = !result.isEmpty();
            continue;
        }
        if (blank) {
            result.append(QLatin1Char(' '));
            blank = false;
        }
        result.append(foldChar(c));
    }
    return result;
}

Matcher::Matcher(const QString &query)
{
    m_words = fold(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

int Matcher::rank(const QString &name) const
{
    const QString folded = fold(name);
    int total = 0;
    for (const QString &word : m_words) {
        int best = -1;
        // Tries every occurrence, overlapping ones included, and keeps the lowest score; "KAS" in
        // "ANA KASA" is found at 4 after a space and scores 1.
        for (qsizetype at = folded.indexOf(word); at >= 0; at = folded.indexOf(word, at + 1)) {
            const int score = at == 0 ? 0 : (!folded.at(at - 1).isLetterOrNumber() ? 1 : 2);
            if (best < 0 || score < best)
                best = score;
            if (best == 0)
                break;
        }
        if (best < 0)
            return -1;
        total += best;
    }
    return total;
}

} // namespace turkish
