#pragma once

#include <QString>
#include <QStringList>

// The searchable form of catalogue text: capitals without Turkish marks (Ç→C, Ğ→G, İ/ı→I,
// Ö→O, Ş→S, Ü→U), blanks collapsed. The client already types these letters plain, so a name
// stored as "ÖN" is found with "ON".
namespace SearchText {
QString fold(const QString &text);
// The folded words of a search text, blanks dropped.
QStringList words(const QString &text);

// The form in which item codes compare: folded, with blanks, dashes, dots and slashes removed,
// so "1K0 698 151 A", "1k0-698.151/a" and "1K0698151A" are one code.
QString code(const QString &text);
// Whether a search text reads as a part code rather than words of a name: its code form has
// three or more letters and digits only, at least one of them a digit, and no word of the text
// is a plain word of three or more letters ("1K0 698 151 A" and "PVFR000012" are codes,
// "FREN 1.6" is not).
bool looksLikeCode(const QString &text);
// Whether `a` becomes `b` by changing, adding or removing at most one character.
bool withinOneEdit(QStringView a, QStringView b);
} // namespace SearchText
