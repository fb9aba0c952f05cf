/*
 * Builds the quick-order match preview from the pasted lines, the codes sent and the server's
 * match rows, then answers the summary, the bulk-add text and the lines left out. The constructor
 * groups the rows by SIRA into one candidate list per code, hands each line the list of its code
 * and picks a candidate when one is clear; sec can change a line's choice later. Every report
 * reads only m_satirlar and each line's secilen, so a choice made through sec shows in the next
 * call.
 */
#include "orders/EslesmeOnizlemesi.h"

#include "remote/MemTable.h"

#include <QHash>
#include <QSet>
#include <QLocale>

namespace {

// Column positions looked up once, so a large answer is read without a name search per cell.
struct Kolonlar
{
    // A field holds -1 when the answer lacks that column; the readers below then return their
    // default.
    int sira, tam, eslesen, satista, stokno, barkod, finishkod, adi, marka, birim, durum, kdv, fiyat, indirim,
        netfiyat, kdvdahil;

    explicit Kolonlar(const MemTable &t)
    {
        const auto k = [&t](const char *ad) { return t.columnIndex(QLatin1String(ad)); };
        sira = k("SIRA");
        tam = k("TAM");
        eslesen = k("ESLESEN");
        satista = k("SATISTA");
        stokno = k("STOK_STOKNO");
        barkod = k("BARKOD");
        finishkod = k("FINISHKOD");
        adi = k("ADI");
        marka = k("MARKA");
        birim = k("BIRIM");
        durum = k("DURUM");
        kdv = k("KDV");
        fiyat = k("FIYAT");
        indirim = k("INDIRIM");
        netfiyat = k("NETFIYAT");
        kdvdahil = k("KDVDAHIL");
    }
};

QString metin(const MemTable &t, int satir, int kolon)
{
    return kolon < 0 || t.isNull(satir, kolon) ? QString() : t.text(satir, kolon);
}

// `yoksa` is the value for a missing column or a null cell; tam and satista pass 1, so an answer
// without them treats every candidate as exact and sold.
qint64 tamsayi(const MemTable &t, int satir, int kolon, qint64 yoksa)
{
    return kolon < 0 || t.isNull(satir, kolon) ? yoksa : t.integer(satir, kolon);
}

double ondalik(const MemTable &t, int satir, int kolon)
{
    return kolon < 0 || t.isNull(satir, kolon) ? 0.0 : t.real(satir, kolon);
}

EslesmeAdayi adayOku(const MemTable &t, const Kolonlar &k, int satir)
{
    EslesmeAdayi a;
    a.stokno = int(tamsayi(t, satir, k.stokno, 0));
    a.tam = tamsayi(t, satir, k.tam, 1) != 0;
    a.satista = tamsayi(t, satir, k.satista, 1) != 0; // an answer without the column: all sold
    a.eslesen = metin(t, satir, k.eslesen);
    a.barkod = metin(t, satir, k.barkod);
    a.finishkod = metin(t, satir, k.finishkod);
    a.adi = metin(t, satir, k.adi);
    a.marka = metin(t, satir, k.marka);
    a.birim = metin(t, satir, k.birim);
    a.durum = int(tamsayi(t, satir, k.durum, 0));
    a.kdv = int(tamsayi(t, satir, k.kdv, 0));
    a.fiyat = ondalik(t, satir, k.fiyat);
    a.indirim = ondalik(t, satir, k.indirim);
    a.netfiyat = ondalik(t, satir, k.netfiyat);
    a.kdvdahil = ondalik(t, satir, k.kdvdahil);
    return a;
}

// The candidate chosen without asking: the only one for sale, or the only exact one of those.
int kendiligindenSecilen(const QList<EslesmeAdayi> &adaylar)
{
    // Only sold candidates count. [sold exact, sold inexact] gives 2 sold and 1 exact, so index 0;
    // [unsold exact, sold inexact] gives index 1; [sold inexact, sold inexact] gives -1.
    int satilan = -1, satilanSayisi = 0, tam = -1, tamSayisi = 0;
    for (int i = 0; i < adaylar.size(); ++i) {
        if (!adaylar.at(i).satista)
            continue;
        ++satilanSayisi;
        satilan = i;
        if (adaylar.at(i).tam) {
            ++tamSayisi;
            tam = i;
        }
    }
    if (satilanSayisi == 1)
        return satilan;
    if (tamSayisi == 1)
        return tam;
    return -1;
}

QString miktarMetni(double miktar)
{
    return QString::number(miktar, 'g', 15); // '.' whatever the locale
}

} // namespace

EslesmeOnizlemesi::Durum EslesmeOnizlemesi::Satir::durum() const
{
    // A chosen candidate wins over everything; after that, any sold candidate means a choice is
    // pending, and only a list of unsold ones gives SatistaDegil.
    if (secilen >= 0)
        return Durum::Eslesti;
    if (adaylar.isEmpty())
        return Durum::EslesmeYok;
    for (const EslesmeAdayi &a : adaylar) {
        if (a.satista)
            return Durum::SecimBekliyor;
    }
    return Durum::SatistaDegil;
}

EslesmeOnizlemesi::EslesmeOnizlemesi(const QList<HizliSiparisSatiri> &satirlar, const QStringList &kodlar,
                                     const MemTable &eslesmeler)
{
    QList<QList<EslesmeAdayi>> kodAdaylari(kodlar.size());
    const Kolonlar k(eslesmeler);
    // Without a SIRA column no row can be placed, so every line ends with no candidates.
    if (k.sira >= 0) {
        for (int r = 0; r < eslesmeler.rowCount(); ++r) {
            // A null SIRA reads as -1 and is dropped like any SIRA outside kodlar; within a code
            // the rows keep the server's order.
            const qint64 sira = tamsayi(eslesmeler, r, k.sira, -1);
            if (sira >= 0 && sira < kodlar.size())
                kodAdaylari[qsizetype(sira)].append(adayOku(eslesmeler, k, r));
        }
    }
    // If a code appears twice in kodlar, the later position wins; a line whose code is not in
    // kodlar gets no candidates.
    QHash<QString, int> kodSirasi;
    kodSirasi.reserve(kodlar.size());
    for (int i = 0; i < kodlar.size(); ++i)
        kodSirasi.insert(kodlar.at(i), i);

    m_satirlar.reserve(satirlar.size());
    for (const HizliSiparisSatiri &girdi : satirlar) {
        Satir s;
        s.girdi = girdi;
        // Lines sharing a code each get their own copy of the candidates and their own choice.
        const int sira = kodSirasi.value(girdi.kod, -1);
        if (sira >= 0)
            s.adaylar = kodAdaylari.at(sira);
        s.secilen = kendiligindenSecilen(s.adaylar);
        m_satirlar.append(std::move(s));
    }
}

bool EslesmeOnizlemesi::sec(int satir, int aday)
{
    if (satir < 0 || satir >= m_satirlar.size())
        return false;
    Satir &s = m_satirlar[satir];
    // A rejected call leaves the earlier choice in place; this method cannot set a line back to no
    // choice.
    if (aday < 0 || aday >= s.adaylar.size() || !s.adaylar.at(aday).satista)
        return false;
    s.secilen = aday;
    return true;
}

EslesmeOnizlemesi::Ozet EslesmeOnizlemesi::ozet() const
{
    Ozet o;
    o.satir = int(m_satirlar.size());
    for (const Satir &s : m_satirlar) {
        switch (s.durum()) {
        case Durum::Eslesti: ++o.eslesti; break;
        case Durum::SecimBekliyor: ++o.secimBekliyor; break;
        case Durum::SatistaDegil: ++o.satistaDegil; break;
        case Durum::EslesmeYok: ++o.eslesmeYok; break;
        }
    }
    return o;
}

QString EslesmeOnizlemesi::ozetMetni() const
{
    const Ozet o = ozet();
    // The matched count is always shown, even at 0; e.g. three matched lines give "3 satır: 3
    // eşleşti".
    QStringList parcalar{QStringLiteral("%1 eşleşti").arg(o.eslesti)};
    if (o.secimBekliyor > 0)
        parcalar.append(QStringLiteral("%1 seçim bekliyor").arg(o.secimBekliyor));
    if (o.satistaDegil > 0)
        parcalar.append(QStringLiteral("%1 satışta değil").arg(o.satistaDegil));
    if (o.eslesmeYok > 0)
        parcalar.append(QStringLiteral("%1 eşleşme yok").arg(o.eslesmeYok));
    return QStringLiteral("%1 satır: ").arg(o.satir) + parcalar.join(QStringLiteral(", "));
}

QString EslesmeOnizlemesi::topluEkleMetni() const
{
    QList<int> sira;
    // `sira` keeps the order of first appearance, which QHash does not. Lines A 2, B 1 and A 0.5
    // matched to stock 7, 9 and 7 give "7\t2.5\n9\t1".
    QHash<int, double> miktarlar;
    for (const Satir &s : m_satirlar) {
        const EslesmeAdayi *a = s.secilenAday();
        if (!a)
            continue;
        if (!miktarlar.contains(a->stokno))
            sira.append(a->stokno);
        miktarlar[a->stokno] += s.girdi.miktar;
    }
    QStringList satirlar;
    satirlar.reserve(sira.size());
    for (int stokno : sira)
        satirlar.append(QString::number(stokno) + QLatin1Char('\t') + miktarMetni(miktarlar.value(stokno)));
    return satirlar.join(QLatin1Char('\n'));
}

int EslesmeOnizlemesi::eklenecekSatirSayisi() const
{
    // Counts distinct stock numbers, the same count as the lines of topluEkleMetni.
    QSet<int> stoklar;
    for (const Satir &s : m_satirlar) {
        if (const EslesmeAdayi *a = s.secilenAday())
            stoklar.insert(a->stokno);
    }
    return int(stoklar.size());
}

QStringList EslesmeOnizlemesi::eklenmeyenler() const
{
    QStringList sonuc;
    for (const Satir &s : m_satirlar) {
        if (!s.secilenAday())
            sonuc.append(s.girdi.kod + QLatin1Char(' ') + QLocale::c().toString(s.girdi.miktar, 'g', 15));
    }
    return sonuc;
}

QString EslesmeOnizlemesi::durumMetni(Durum durum)
{
    switch (durum) {
    case Durum::Eslesti: return QStringLiteral("Eşleşti");
    case Durum::SecimBekliyor: return QStringLiteral("Birden çok eşleşme");
    case Durum::SatistaDegil: return QStringLiteral("Satışta değil");
    case Durum::EslesmeYok: return QStringLiteral("Eşleşme yok");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}
