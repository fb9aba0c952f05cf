#pragma once

#include <QLocale>
#include <QString>

class MemTable;

// The figures of the account statement that the client works out itself.

// Running balance in the server's row order: BAKIYE := balance so far (debit minus credit),
// D := its side letter. Both columns must come with the rows; a table without them is left as
// it is. Every step is rounded to cents, so a settled account reads 0 and " ", never a debtor
// of a rounding residue.
void BakiyeHesapla(MemTable &ekstre);

// " " for a zero balance, "B" (borçlu) above 0, "A" (alacaklı) below 0.
QString yanHarfi(double bakiye);

// The balance under the statement from the footer sums as the grid shows them, read with the
// user's number format; a sum that does not read (an empty statement) counts as 0.
double dipBakiyesi(const QString &borcToplami, const QString &alacakToplami, const QLocale &yerel);

// The balance written as plain number text for the footer (no grouping, no fixed decimals).
QString dipBakiyesiMetni(double bakiye, const QLocale &yerel);

// The side letter of the footer from its value text: by sign when it reads as a number,
// "B" when it does not.
QString dipYanHarfi(const QString &deger, const QLocale &yerel);

// Which window a statement row's kind name opens.
enum HareketTuruSonucu { HicBiri = 0, TahsilatPenceresi = 1, FaturaPenceresi = 2 };
int HareketTuru(const QString &turAdi);
