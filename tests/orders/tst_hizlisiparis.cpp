// The pure rules of quick order and reorder: reading pasted text, grouping the server's match
// rows into lines with no, one or several matches, and what the reorder tells the user.

#include "orders/EslesmeOnizlemesi.h"
#include "orders/HizliSiparisMetni.h"
#include "orders/SiparisTekrari.h"
#include "remote/MemTable.h"

#include <QTest>

namespace {

// "code|qty|line" for each read line, so a table row states its whole expectation.
QStringList ozet(const QList<HizliSiparisSatiri> &satirlar)
{
    QStringList s;
    for (const HizliSiparisSatiri &h : satirlar)
        s.append(QStringLiteral("%1|%2|%3").arg(h.kod).arg(h.miktar).arg(h.satirNo));
    return s;
}

// The match answer's columns; SATISTA only when asked for, as the server may leave it out.
MemTable eslesmeTablosu(bool satistaKolonu)
{
    MemTable t;
    t.addColumn({QStringLiteral("SIRA"), ValueType::Int32, 0});
    t.addColumn({QStringLiteral("TAM"), ValueType::Int32, 0});
    t.addColumn({QStringLiteral("ESLESEN"), ValueType::Text, 40});
    if (satistaKolonu)
        t.addColumn({QStringLiteral("SATISTA"), ValueType::Int32, 0});
    t.addColumn({QStringLiteral("STOK_STOKNO"), ValueType::Int32, 0});
    t.addColumn({QStringLiteral("BARKOD"), ValueType::Text, 40});
    t.addColumn({QStringLiteral("ADI"), ValueType::Text, 40});
    t.addColumn({QStringLiteral("DURUM"), ValueType::Int32, 0});
    t.addColumn({QStringLiteral("NETFIYAT"), ValueType::Double, 0});
    t.open();
    return t;
}

void aday(MemTable &t, int sira, int tam, int stokno, int satista = 1)
{
    QVariantList satir{sira, tam, QStringLiteral("Barkod")};
    if (t.columnIndex(QStringLiteral("SATISTA")) >= 0)
        satir.append(satista);
    satir << stokno << QStringLiteral("B%1").arg(stokno) << QStringLiteral("PARÇA %1").arg(stokno) << 1 << 10.5;
    t.appendRow(satir);
}

} // namespace

class TestHizliSiparis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void metinOkunur_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("satirlar");

        QTest::newRow("kod ve miktar") << "ABC 2" << QStringList{"ABC|2|1"};
        QTest::newRow("miktar yoksa 1") << "ABC" << QStringList{"ABC|1|1"};
        QTest::newRow("hesap tablosu iki sütun") << "ABC\t3\r\nDEF\t4\r\n"
                                                 << QStringList{"ABC|3|1", "DEF|4|2"};
        QTest::newRow("hesap tablosu ara sütunla") << "ABC\tFREN DİSKİ\t5" << QStringList{"ABC|5|1"};
        QTest::newRow("hesap tablosu boş miktar") << "ABC\t\nDEF\t\t" << QStringList{"ABC|1|1", "DEF|1|2"};
        QTest::newRow("noktalı virgül") << "ABC;2\nDEF ; 7" << QStringList{"ABC|2|1", "DEF|7|2"};
        QTest::newRow("virgül") << "ABC,2\nDEF, 7" << QStringList{"ABC|2|1", "DEF|7|2"};
        QTest::newRow("boşluklu kod ve miktar") << "1K0 698 151 A 2" << QStringList{"1K0 698 151 A|2|1"};
        QTest::newRow("boşluklu kod sekmeyle") << "1K0 698 151\t2" << QStringList{"1K0 698 151|2|1"};
        QTest::newRow("boşluklu kod tek başına") << "1K0 698 151 A" << QStringList{"1K0 698 151 A|1|1"};
        QTest::newRow("virgüllü ondalık miktar") << "YAĞ 5W30 1,5" << QStringList{"YAĞ 5W30|1.5|1"};
        QTest::newRow("noktalı virgülde ondalık virgül") << "YAĞ;2,5" << QStringList{"YAĞ|2.5|1"};
        QTest::newRow("boş satırlar atlanır") << "\n  \nABC 1\n\t\n;;\nDEF\n\n"
                                              << QStringList{"ABC|1|3", "DEF|1|6"};
        QTest::newRow("fazla boşluk") << "   ABC     4   " << QStringList{"ABC|4|1"};
        // A web page or a word processor copies no-break spaces; they separate as blanks do.
        QTest::newRow("bölünmez boşluk") << QStringLiteral("1K0\u00a0698 151\u00a02") << QStringList{"1K0 698 151|2|1"};
    }
    void metinOkunur()
    {
        QFETCH(QString, metin);
        QFETCH(QStringList, satirlar);
        const HizliSiparisMetni::Sonuc sonuc = HizliSiparisMetni::ayristir(metin);
        QVERIFY2(sonuc.gecerli(), qPrintable(sonuc.hatalar.join(QLatin1Char('|'))));
        QCOMPARE(ozet(sonuc.satirlar), satirlar);
    }

    // A refused line is named with its number and what was wrong; the good lines are still read.
    void yanlisMiktarReddedilir_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("hatalar");
        QTest::newRow("sıfır") << "ABC 1\nDEF 0" << QStringList{"Satır 2: miktar sıfırdan büyük olmalı (\"0\")."};
        QTest::newRow("eksi") << "ABC -3" << QStringList{"Satır 1: miktar sıfırdan büyük olmalı (\"-3\")."};
        QTest::newRow("sekmede sıfır") << "ABC\t0,0" << QStringList{"Satır 1: miktar sıfırdan büyük olmalı (\"0,0\")."};
        QTest::newRow("sayı değil") << "\nABC;iki"
                                    << QStringList{"Satır 2: miktar bir sayı değil (\"iki\")."};
        QTest::newRow("ara sütunlu satırda miktar yok") << "ABC\tFREN DİSKİ"
                                                        << QStringList{"Satır 1: miktar bir sayı değil (\"FREN DİSKİ\")."};
        QTest::newRow("kodsuz miktar") << "ABC 1\n, 2" << QStringList{"Satır 2: kod yok."};
        QTest::newRow("birden çok") << "A;x\nB 2\nC;-1"
                                    << QStringList{"Satır 1: miktar bir sayı değil (\"x\").",
                                                   "Satır 3: miktar sıfırdan büyük olmalı (\"-1\")."};
    }
    void yanlisMiktarReddedilir()
    {
        QFETCH(QString, metin);
        QFETCH(QStringList, hatalar);
        QCOMPARE(HizliSiparisMetni::ayristir(metin).hatalar, hatalar);
    }

    void fazlaKodReddedilirAyniKodBirKezSayilir()
    {
        QString metin;
        for (int i = 0; i < HizliSiparisMetni::enFazlaKod; ++i)
            metin += QStringLiteral("K%1 1\nK%1 2\n").arg(i);
        const HizliSiparisMetni::Sonuc sinirda = HizliSiparisMetni::ayristir(metin);
        QVERIFY(sinirda.gecerli());
        QCOMPARE(HizliSiparisMetni::farkliKodlar(sinirda.satirlar).size(), HizliSiparisMetni::enFazlaKod);
        const HizliSiparisMetni::Sonuc fazla = HizliSiparisMetni::ayristir(metin + QStringLiteral("YENI 1"));
        QCOMPARE(fazla.hatalar.size(), 1);
        QVERIFY(fazla.hatalar.first().contains(QStringLiteral("1000")));
    }

    // Lines meet their code's candidates by SIRA (the code's place in what was sent); a code on
    // two lines is sent once and both lines get its candidates.
    void eslesmelerGruplanir()
    {
        const QList<HizliSiparisSatiri> satirlar = HizliSiparisMetni::ayristir(
            QStringLiteral("TEK 2\nCOK 1\nTAMBIR 3\nYOK 1\nESKI 1\nTEK 5\nKARISIK 1")).satirlar;
        const QStringList kodlar = HizliSiparisMetni::farkliKodlar(satirlar);
        QCOMPARE(kodlar, (QStringList{"TEK", "COK", "TAMBIR", "YOK", "ESKI", "KARISIK"}));
        MemTable t = eslesmeTablosu(true);
        aday(t, 0, 0, 10);         // TEK: one, found only after removing blanks: still matched
        aday(t, 1, 1, 20);         // COK: two exact matches wait for a choice
        aday(t, 1, 1, 21);
        aday(t, 2, 1, 30);         // TAMBIR: the one exact match of several is taken
        aday(t, 2, 0, 31);
        aday(t, 2, 0, 32);
        aday(t, 4, 1, 50, 0);      // ESKI: the only item is no longer sold
        aday(t, 5, 0, 60);         // KARISIK: one of two is no longer sold: the other is taken
        aday(t, 5, 1, 61, 0);
        aday(t, 9, 1, 99);         // a SIRA nobody sent is ignored

        EslesmeOnizlemesi o(satirlar, kodlar, t);
        using D = EslesmeOnizlemesi::Durum;
        const QList<D> durumlar = {D::Eslesti, D::SecimBekliyor, D::Eslesti, D::EslesmeYok, D::SatistaDegil, D::Eslesti,
                                   D::Eslesti};
        const QList<int> secilenStok = {10, -1, 30, -1, -1, 10, 60};
        for (int i = 0; i < o.satirSayisi(); ++i) {
            const EslesmeOnizlemesi::Satir &s = o.satirlar().at(i);
            QCOMPARE(s.durum(), durumlar.at(i));
            QCOMPARE(s.secilenAday() ? s.secilenAday()->stokno : -1, secilenStok.at(i));
        }
        QCOMPARE(o.satirlar().at(1).adaylar.size(), 2);
        QCOMPARE(o.ozetMetni(), QStringLiteral("7 satır: 4 eşleşti, 1 seçim bekliyor, 1 satışta değil, 1 eşleşme yok"));
        // The same item on two lines goes to the basket once with both quantities.
        QCOMPARE(o.topluEkleMetni(), QStringLiteral("10\t7\n30\t3\n60\t1"));
        QCOMPARE(o.eklenecekSatirSayisi(), 3);
        QCOMPARE(o.eklenmeyenler(), (QStringList{"COK 1", "YOK 1", "ESKI 1"}));

        // The user's choice; an item no longer sold or out of range is refused.
        QVERIFY(!o.sec(4, 0));
        QVERIFY(!o.sec(1, 2));
        QVERIFY(o.sec(1, 1));
        QCOMPARE(o.satirlar().at(1).durum(), D::Eslesti);
        QCOMPARE(o.ozetMetni(), QStringLiteral("7 satır: 5 eşleşti, 1 satışta değil, 1 eşleşme yok"));
        QCOMPARE(o.topluEkleMetni(), QStringLiteral("10\t7\n21\t1\n30\t3\n60\t1"));
    }

    // An answer without SATISTA counts every item as sold; decimal quantities travel with '.'.
    void satistaKolonuYoksaHepsiSatista()
    {
        const QList<HizliSiparisSatiri> satirlar = HizliSiparisMetni::ayristir(QStringLiteral("A;1,25\nB 1")).satirlar;
        MemTable t = eslesmeTablosu(false);
        aday(t, 0, 1, 7);
        aday(t, 1, 0, 8);
        aday(t, 1, 0, 9);
        const EslesmeOnizlemesi o(satirlar, HizliSiparisMetni::farkliKodlar(satirlar), t);
        QCOMPARE(o.satirlar().at(0).durum(), EslesmeOnizlemesi::Durum::Eslesti);
        QCOMPARE(o.satirlar().at(1).durum(), EslesmeOnizlemesi::Durum::SecimBekliyor);
        QCOMPARE(o.topluEkleMetni(), QStringLiteral("7\t1.25"));
        QCOMPARE(o.ozetMetni(), QStringLiteral("2 satır: 1 eşleşti, 1 seçim bekliyor"));
    }

    void tekrarSonucuEklenmeyenleriSayar()
    {
        MemTable t;
        t.addColumn({QStringLiteral("STOK_STOKNO"), ValueType::Int32, 0});
        t.addColumn({QStringLiteral("BARKOD"), ValueType::Text, 40});
        t.addColumn({QStringLiteral("STOKADI"), ValueType::Text, 40});
        t.addColumn({QStringLiteral("MIKTAR"), ValueType::Double, 0});
        t.addColumn({QStringLiteral("EKLENDI"), ValueType::Int32, 0});
        t.addColumn({QStringLiteral("NEDEN"), ValueType::Text, 80});
        t.open();
        t.appendRow({1, QStringLiteral("8690001"), QStringLiteral("FREN DİSKİ"), 2.0, 1, QString()});
        t.appendRow({2, QStringLiteral("8690002"), QStringLiteral("BALATA"), 4.0, 0, QStringLiteral("Satıştan kalktı")});
        t.appendRow({3, QStringLiteral("8690003"), QStringLiteral("FİLTRE"), 1.0, QVariant(), QString()});
        const SiparisTekrari::Sonuc s = SiparisTekrari::oku(t);
        QCOMPARE(s.eklenen, 1);
        QCOMPARE(s.eklenmeyenler.size(), 2); // a line not said to be added was not added
        const QString mesaj = SiparisTekrari::mesajMetni(s);
        QVERIFY(mesaj.startsWith(QStringLiteral("1 satır sepete eklendi.")));
        QVERIFY2(mesaj.contains(QStringLiteral("8690002 BALATA")) && mesaj.contains(QStringLiteral("Satıştan kalktı")),
                 qPrintable(mesaj));
        QVERIFY(mesaj.contains(QStringLiteral("8690003 FİLTRE")));
        QVERIFY(!mesaj.contains(QStringLiteral("8690001")));
    }
};

QTEST_GUILESS_MAIN(TestHizliSiparis)
#include "tst_hizlisiparis.moc"
