/*
 * Turns catalogue and search text into forms that compare: fold upper-cases, maps the Turkish
 * letters to plain capitals and collapses blanks, and words, code and looksLikeCode all start from
 * its result, while withinOneEdit compares two already prepared strings.
 */
#include "SearchText.h"

#include <algorithm>

QString SearchText::fold(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'ç': case u'Ç': c = u'C'; break;
        case u'ğ': case u'Ğ': c = u'G'; break;
        case u'ı': case u'İ': case u'i': c = u'I'; break;
        case u'ö': case u'Ö': c = u'O'; break;
        case u'ş': case u'Ş': c = u'S'; break;
        case u'ü': case u'Ü': c = u'U'; break;
        default: c = c.toUpper();
        }
        // Leading blanks are dropped because blank is set only once something has been written,
        // and trailing ones vanish because the space is added only before the next character: "
        // ön  kapı " becomes "ON KAPI".
        if (c.isSpace()) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

QStringList SearchText::words(const QString &text)
{
    return fold(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString SearchText::code(const QString &text)
{
    QString out = fold(text);
    out.removeIf([](QChar c) { return c.isSpace() || c == u'-' || c == u'.' || c == u'/'; });
    return out;
}

bool SearchText::looksLikeCode(const QString &text)
{
    const QString form = code(text);
    if (form.size() < 3)
        return false;
    bool digit = false;
    for (QChar c : form) {
        if (!c.isLetterOrNumber())
            return false;
        digit = digit || c.isDigit();
    }
    if (!digit)
        return false;
    // The words of the original text are checked, so "FREN 1.6", whose code form "FREN16" holds a
    // digit, is still rejected by the plain word "FREN".
    const QStringList parts = words(text);
    return std::none_of(parts.begin(), parts.end(), [](const QString &w) {
        return w.size() >= 3 && std::all_of(w.begin(), w.end(), [](QChar c) { return c.isLetter(); });
    });
}

bool SearchText::withinOneEdit(QStringView a, QStringView b)
{
    if (a.size() > b.size())
        std::swap(a, b);
    // Lengths two or more apart need at least two edits.
    if (b.size() - a.size() > 1)
        return false;
    qsizetype i = 0;
    // The first position where the strings differ; "ABC" and "AXC" stop at 1, and the remaining
    // "C" and "C" agree, so they are one edit apart.
    while (i < a.size() && a[i] == b[i])
        ++i;
    if (i == a.size())
        return true; // equal, or b has one more character at the end
    // After the first difference the rest must agree: one substitution, or one character of b extra.
    return a.size() == b.size() ? a.mid(i + 1) == b.mid(i + 1) : a.mid(i) == b.mid(i + 1);
}
