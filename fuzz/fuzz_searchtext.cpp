// The search-text folding of the order store: folded text is in plain capitals (no Turkish
// marks), single blanks between words and none at the ends; folding it again changes nothing,
// and its words joined by blanks are the folded text. The code form of a text (SearchText::code)
// holds no separators and does not change when taken again.
#include "FuzzCheck.h"

#include "SearchText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString folded = SearchText::fold(text);
    FUZZ_CHECK(!folded.startsWith(QLatin1Char(' ')) && !folded.endsWith(QLatin1Char(' ')));
    FUZZ_CHECK(!folded.contains(QLatin1String("  ")));
    for (const QChar c : folded) {
        FUZZ_CHECK(!c.isSpace() || c == QLatin1Char(' '));
        FUZZ_CHECK(!QStringView(u"çÇğĞıİiöÖşŞüÜ").contains(c));
    }
    FUZZ_CHECK(SearchText::fold(folded) == folded);
    const QStringList words = SearchText::words(text);
    FUZZ_CHECK(words.join(QLatin1Char(' ')) == folded);
    for (const QString &word : words)
        FUZZ_CHECK(!word.isEmpty() && !word.contains(QLatin1Char(' ')));

    // The code form has no separators left, is its own code form, and is one edit from itself
    // with one character more or less.
    const QString code = SearchText::code(text);
    for (const QChar c : code)
        FUZZ_CHECK(!c.isSpace() && c != u'-' && c != u'.' && c != u'/');
    FUZZ_CHECK(SearchText::code(code) == code);
    FUZZ_CHECK(SearchText::withinOneEdit(folded, folded));
    if (!folded.isEmpty())
        FUZZ_CHECK(SearchText::withinOneEdit(folded, folded.left(folded.size() - 1))
                   && !SearchText::withinOneEdit(folded, folded + QStringLiteral("XX")));
    return 0;
}
