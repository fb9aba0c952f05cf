// The key of one submission: kept while nothing that is sent changes, new after a success or
// after any change of what the user confirmed.

#include "app/basket/GonderimAnahtari.h"
#include "remote/SiparisAnahtari.h"

#include <QTest>

#include <functional>

using Degisiklik = std::function<void(int &carino, SiparisIcerigi &)>;
// Lets the lambda type serve as a QTest data column.
Q_DECLARE_METATYPE(Degisiklik)

class TestGonderimAnahtari : public QObject
{
    Q_OBJECT

    static SiparisIcerigi ornek() { return {2, 1, 7, QStringLiteral("Acil"), {{101, 2.0}, {102, 1.0}}}; }

private Q_SLOTS:
    void ayniIcerikAyniAnahtar()
    {
        GonderimAnahtari g;
        // The first key is valid, and asking again with the same content gives it back unchanged.
        const QString ilk = g.anahtar(1, ornek());
        QVERIFY(SiparisAnahtari::gecerli(ilk));
        QCOMPARE(g.anahtar(1, ornek()), ilk);
        // After a success the same content starts a new submission, so the next key differs.
        g.gonderildi();
        const QString sonraki = g.anahtar(1, ornek());
        QVERIFY(SiparisAnahtari::gecerli(sonraki));
        QVERIFY(sonraki != ilk);
    }

    // Each row changes one thing the user confirmed; the customer row changes only the customer
    // number, 1 becoming 2.
    void degisenIcerikYeniAnahtar_data()
    {
        QTest::addColumn<Degisiklik>("degisiklik");
        QTest::newRow("delivery") << Degisiklik([](int &, SiparisIcerigi &i) { i.teslim = 3; });
        QTest::newRow("cargo type") << Degisiklik([](int &, SiparisIcerigi &i) { i.kargo = 2; });
        QTest::newRow("cargo company") << Degisiklik([](int &, SiparisIcerigi &i) { i.kargoFirmasi = 8; });
        QTest::newRow("note") << Degisiklik([](int &, SiparisIcerigi &i) { i.aciklama += QLatin1Char(' '); });
        // The second line's quantity goes from 1.0 to 1.5.
        QTest::newRow("quantity") << Degisiklik([](int &, SiparisIcerigi &i) { i.satirlar[1].second = 1.5; });
        QTest::newRow("line unticked") << Degisiklik([](int &, SiparisIcerigi &i) { i.satirlar.removeLast(); });
        QTest::newRow("line ticked") << Degisiklik([](int &, SiparisIcerigi &i) { i.satirlar.append({103, 1.0}); });
        QTest::newRow("customer") << Degisiklik([](int &carino, SiparisIcerigi &) { carino = 2; });
    }

    // A change gives a new key, and going back to the first content is a new submission too.
    void degisenIcerikYeniAnahtar()
    {
        QFETCH(Degisiklik, degisiklik);
        GonderimAnahtari g;
        const QString ilk = g.anahtar(1, ornek());
        int carino = 1;
        SiparisIcerigi icerik = ornek();
        // The change is applied to a fresh copy of the sample, with customer 1.
        degisiklik(carino, icerik);
        const QString ikinci = g.anahtar(carino, icerik);
        QVERIFY(ikinci != ilk);
        // The changed content keeps its new key while it stays the same.
        QCOMPARE(g.anahtar(carino, icerik), ikinci);
        // Going back to the sample does not bring back the first key.
        QVERIFY(g.anahtar(1, ornek()) != ilk);
    }
};

// No window is needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestGonderimAnahtari)
#include "tst_gonderimanahtari.moc"
