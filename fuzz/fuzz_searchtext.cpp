// The search-text folding of the order store: folded text is in plain capitals (no Turkish
// marks), single blanks between words and none at the ends; folding it again changes nothing,
// and its words joined by blanks are the folded text.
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
    return 0;
}
