#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One line of a quick order as the user wrote it: a stock code and a quantity.
struct HizliSiparisSatiri
{
    int satirNo = 0; // 1-based line of the pasted text, for messages
    QString kod;
    double miktar = 1;
};

// Reads the text pasted or typed into the quick-order window: one "code quantity" a line.
//
// - A line holding a tab or ";" is split into cells on it (a tab first). The first cell is the
//   code, the last cell (when there are two or more) the quantity; cells in between (a
//   description column of a spreadsheet) are ignored. So a two-column spreadsheet paste is
//   "code<TAB>qty", and a code keeps its inner blanks.
// - Any other line whose last blank-separated token is a number, with two or more tokens, has
//   that number as its quantity and the rest as its code: "1K0 698 151 A 2" is code
//   "1K0 698 151 A", quantity 2, and "ABC 1,5" is 1.5 of "ABC" (the comma is a decimal mark).
// - Otherwise a comma separates cells as a tab does ("ABC,2"), and a line without one is all
//   code ("1K0 698 151 A" alone is quantity 1).
// - A missing quantity counts as 1. A quantity has "." or "," as its decimal mark; 0 or less, or
//   not a number, refuses the line with a message naming it. Blank lines are skipped.
//
// A code whose last group is a number is read as code and quantity when written alone with
// blanks: write its quantity after it, or use a tab or ";".
class HizliSiparisMetni
{
public:
    // The most distinct codes one match call takes.
    static constexpr int enFazlaKod = 1000;

    struct Sonuc
    {
        QList<HizliSiparisSatiri> satirlar;
        QStringList hatalar; // one Turkish message a refused line, naming the line
        bool gecerli() const { return hatalar.isEmpty(); }
    };

    static Sonuc ayristir(const QString &metin);

    // The distinct codes of `satirlar` in order of first appearance (what the match call takes).
    static QStringList farkliKodlar(const QList<HizliSiparisSatiri> &satirlar);

    // A quantity cell: a number with "." or "," as decimal mark, nothing else; nullopt otherwise.
    static std::optional<double> sayiOku(const QString &hucre);
};
