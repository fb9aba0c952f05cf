#pragma once

#include "orders/HizliSiparisMetni.h"

#include <QList>
#include <QString>
#include <QStringList>

class MemTable;

// One stock item the server offered for a code.
struct EslesmeAdayi
{
    int stokno = 0;
    bool tam = true; // matched as written (false: only after removing blanks, dashes, dots)
    bool satista = true; // still sold
    QString eslesen; // caption of the field that matched
    QString barkod, finishkod, adi, marka, birim;
    int durum = 0; // stock status 0..5
    int kdv = 0;
    double fiyat = 0, indirim = 0, netfiyat = 0, kdvdahil = 0;
};

// The preview of a quick order: every pasted line with the candidates of its code and the one
// chosen. A line is matched when exactly one item is for sale, or exactly one of several is an
// exact match; with several candidates and no such one it waits for the user's choice; with
// candidates none of which is sold it is "no longer sold"; with none it has no match.
class EslesmeOnizlemesi
{
public:
    enum class Durum { Eslesti, SecimBekliyor, SatistaDegil, EslesmeYok };

    struct Satir
    {
        HizliSiparisSatiri girdi;
        QList<EslesmeAdayi> adaylar; // as the server ordered them: exact first
        int secilen = -1; // index into adaylar, -1 while none is chosen
        Durum durum() const;
        const EslesmeAdayi *secilenAday() const { return secilen >= 0 ? &adaylar.at(secilen) : nullptr; }
    };

    struct Ozet
    {
        int satir = 0, eslesti = 0, secimBekliyor = 0, satistaDegil = 0, eslesmeYok = 0;
    };

    EslesmeOnizlemesi() = default;
    // `kodlar` are the codes in the order they were sent (SIRA indexes them); `eslesmeler` the
    // server's rows. Rows of a SIRA outside `kodlar` are ignored.
    EslesmeOnizlemesi(const QList<HizliSiparisSatiri> &satirlar, const QStringList &kodlar, const MemTable &eslesmeler);

    const QList<Satir> &satirlar() const { return m_satirlar; }
    int satirSayisi() const { return int(m_satirlar.size()); }
    // The user's choice for a line; a candidate that is no longer sold cannot be chosen.
    bool sec(int satir, int aday);

    Ozet ozet() const;
    // "20 satır: 17 eşleşti, 2 seçim bekliyor, 1 eşleşme yok" (zero counts of the rarer kinds left out).
    QString ozetMetni() const;

    // The chosen lines for the bulk add: "stokno<TAB>miktar" a line, LF-separated, '.' as the
    // decimal point; lines of the same item are added up into one, in order of first appearance.
    QString topluEkleMetni() const;
    int eklenecekSatirSayisi() const;
    // The pasted lines that will not go to the basket, as they were written ("code qty").
    QStringList eklenmeyenler() const;

    static QString durumMetni(Durum durum);

private:
    QList<Satir> m_satirlar;
};
