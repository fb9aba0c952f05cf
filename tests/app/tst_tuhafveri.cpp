// The main window over a store whose data is odd but allowed: names of thousands of letters,
// markup and right-to-left marks in texts, empty names and codes, prices and balances of
// billions, dates centuries away, a picture that is no picture. Every tab and window of the
// palette opens and shows its rows, a search finds the odd items, and the program keeps going.

#include "AnaPencereGirisi.h"
#include "PaletGezintisi.h"
#include "ProgramBaslangici.h"
#include "AramaKutusu.h"
#include "ServerFixture.h"
#include "StokSayfasi.h"
#include "StoreDb.h"
#include "TForm1.h"
#include "../signin/TestOrtami.h"
#include "widgets/CountedTabWidget.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

class TestTuhafVeri : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;

    // Odd values in every list a dealer reads, all within the store's own rules.
    void veriyiBoz(StoreDb &store)
    {
        const auto calistir = [&store](const QByteArray &sql) { store.exec(sql.constData()); };
        const QByteArray uzun = "'" + QString(3000, QChar(0x011E)).toUtf8() + "'"; // "ĞĞĞ..."
        calistir("UPDATE stok SET adi = " + uzun + ", arama = arama || ' TUHAF', digeradi = '<b>kalın</b> & <script>x</script>',"
                " marka = char(8238) || 'ASRAM' || char(128663), listefiyat = 999999999.99, kdv = 100,"
                " kalan = -1000000000 WHERE stokno % 3 = 0");
        calistir("UPDATE stok SET adi = '', finishkod = '', barkod = '', listefiyat = 0, kampfiyat = 0"
                " WHERE stokno % 3 = 1");
        calistir("UPDATE cari SET cariadi = " + uzun + ", adres1 = '<i>adres</i>', email = 'a@b' WHERE carino = 1");
        calistir("UPDATE siparis SET tarih = 2958465, mesaj = " + uzun + ", bizimmesaj = char(10) || char(13) || char(9)"
                " WHERE carino = 1");
        calistir("UPDATE siparis_satir SET miktar = 1000000, bakiye = 1000000, birimfiyat = 999999999.99"
                " WHERE idno IN (SELECT idno FROM siparis WHERE carino = 1)");
        calistir("UPDATE fatura SET tarih = -657434, aciklama = " + uzun + " WHERE carino = 1");
        calistir("UPDATE tahsilat SET tutar = 999999999999, aciklama = '' WHERE carino = 1");
        calistir("UPDATE kayan_yazi SET metin = " + uzun);
        calistir("UPDATE acilis_ekrani SET baslik = " + uzun + ", resim = X'00FF00' WHERE tur = 2");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        ProgramBaslangici::uygula(*qApp);
        m_sunucu = anaPencereSunucusu(60, 4);
        veriyiBoz(m_sunucu->db());
    }

    void hepsiAcilir()
    {
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), QStringLiteral("1234"));
        QVERIFY(form->baslangicBitti());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        int acilan = 0;
        paletPencereleriniGez(*form, [&acilan](QWidget &, const QString &) { ++acilan; });
        QVERIFY(acilan >= 13);

        // A search finds the items with the long names, and the grid holds them.
        StokSayfasi *stok = form->stokSayfasi();
        QVERIFY(stok);
        form->sekmeler()->setCurrentIndex(TForm1::StokListesi);
        QSignalSpy bitti(stok, &StokSayfasi::aramaBitti);
        stok->araedit()->setText(QStringLiteral("TUHAF"));
        stok->ara();
        QVERIFY(bitti.wait(20000));
        DataGrid *grid = stok->grid();
        QCOMPARE(grid->rowCount(), 20); // every third of the sixty items
        // Each name is there whole, and markup stays text.
        const int adi = grid->columnIndex(QStringLiteral("ADI"));
        const int digeradi = grid->columnIndex(QStringLiteral("DIGERADI"));
        QCOMPARE(grid->view()->model()->index(0, adi).data().toString(), QString(3000, QChar(0x011E)));
        QCOMPARE(grid->view()->model()->index(0, digeradi).data().toString(),
                 QStringLiteral("<b>kalın</b> & <script>x</script>"));
        QVERIFY(form->isVisible());
    }
};

QTEST_MAIN(TestTuhafVeri)
#include "tst_tuhafveri.moc"
