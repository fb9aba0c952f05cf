#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DSConnection;
class MemTable;
class SepetErisimi;
class TSonucBilgisi;

// "Tekrar Sipariş": the lines of a previous order go into its customer's basket again at
// today's prices. The server adds what is still sold and answers every line with whether it
// was added and why not; the user is told which lines were left out, never silently.
class SiparisTekrari
{
public:
    struct Eklenmeyen
    {
        QString barkod, stokadi, neden;
        double miktar = 0;
    };
    struct Sonuc
    {
        int eklenen = 0;
        QList<Eklenmeyen> eklenmeyenler;
    };

    // Reads the server's answer (STOK_STOKNO, BARKOD, STOKADI, MIKTAR, EKLENDI, NEDEN).
    static Sonuc oku(const MemTable &cevap);
    // What the user is told: the count added and each line left out with its reason.
    static QString mesajMetni(const Sonuc &sonuc);

    // Asks, calls SiparisTekrarla for order `idno`, tells the outcome and reloads the basket
    // when something was added. Errors are shown here, never raised. True when lines were added.
    static bool calistir(const DSConnection &bagc, const TSonucBilgisi &sbilgi, int idno,
                         SepetErisimi &sepet);
};
