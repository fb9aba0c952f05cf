/*
 * Tests the main window through the real sign-in against the reference server. The cases cover a
 * dealer's title, labels and tab badges, with a screenshot; one order driven through the real
 * widgets from stock search to "Gönder" and then checked in the server database; a type 4 user who
 * never sees campaign tabs or columns; and both answers to the exit question. Modal dialogs are
 * answered by handlers set up with `modaldaCalistir` or `MesajYanitlayiciKapsami` before the click
 * that opens them.
 */
#include "AnaPencereGirisi.h"
#include "ModaldaCalistir.h"
#include "AramaKutusu.h"
#include "ServerFixture.h"
#include "ProgramBaslangici.h"
#include "StokSayfasi.h"
#include "TForm1.h"
#include "VitrinSayfasi.h"
#include "../signin/TestOrtami.h"

#include "DemoDataGenerator.h"
#include "Store.h"
#include "identity/WorkstationIdentity.h"
#include "signin/Tgirisform.h"
#include "widgets/CountedTabWidget.h"
#include "widgets/DataGrid.h"
#include "basket/SepetSayfasi.h"
#include "basket/SecenekGrubu.h"
#include "basket/TONAYSIP.h"
#include "orders/Tstokayarinti.h"
#include "StoreDb.h"
#include "StoreStatement.h"
#include "remote/MemTable.h"
#include "widgets/GridFilterProxy.h"
#include "widgets/MemTableModel.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Double-clicks the cell of a table row in a grid, as the user would.
void hucreyeCiftTikla(DataGrid &grid, int kaynakSatir, const QString &alan)
{
    // The grid shows rows through a filter proxy, so the source row is mapped before its on-screen
    // rectangle is taken.
    QTableView *view = grid.view();
    const QModelIndex kaynak = grid.tableModel()->index(kaynakSatir, grid.columnIndex(alan));
    const QModelIndex hucre = grid.filterModel()->mapFromSource(kaynak);
    // Scrolling first keeps `visualRect` inside the viewport, otherwise the clicks could land
    // outside the cell.
    view->scrollTo(hucre);
    const QPoint orta = view->visualRect(hucre).center();
    // A single click before the double-click focuses and selects the cell, the way a real user's
    // double-click does.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, orta);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, orta);
}
} // namespace

// The main window through the real sign-in against the reference server on loopback.
class TestAnaPencere : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;

    static void resimKaydet(QWidget *w, const QString &ad)
    {
        // Screenshots go to a `screenshots` folder under the directory named by
        // `PARVELA_TEST_BUILD_DIR`.
        const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR") + QStringLiteral("/screenshots");
        QDir().mkpath(klasor);
        QVERIFY(w->grab().save(klasor + QLatin1Char('/') + ad));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        ProgramBaslangici::uygula(*qApp);
        m_sunucu = anaPencereSunucusu();
    }

    void bayiGirisiBasligiVeRozetleriDoldurur()
    {
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), QStringLiteral("1234"));
        // A successful sign-in must not have asked the program to exit.
        QVERIFY(ortam.cikislar.isEmpty());
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Parvela Online Sipariş Programı"));
        QCOMPARE(form->kullaniciEtiketi()->text(), QStringLiteral("BAYI"));
        QVERIFY(!form->cariEtiketi()->text().isEmpty());
        QVERIFY(form->saticiEtiketi()->text().contains(QStringLiteral(" Telefonu: ")));
        QVERIFY(!form->musteriTusu()->isVisible());
        // Badge captions come from the server's counts.
        QVERIFY(form->sekmeler()->tabText(TForm1::Sepet).endsWith(QStringLiteral("=Sepet")));
        QVERIFY(form->sekmeler()->tabText(TForm1::Duyurular).endsWith(QStringLiteral("=Duyurular")));
        QVERIFY(form->sekmeler()->isTabVisible(TForm1::KampanyaliStoklar));
        QVERIFY2(ortam.mesajlar.isEmpty(), qPrintable(ortam.metinler().join(QLatin1Char('|'))));

        StokSayfasi *stok = form->stokSayfasi();
        // The spy is attached before `ara`, so an `aramaBitti` emitted quickly is not missed.
        QSignalSpy bitti(stok, &StokSayfasi::aramaBitti);
        stok->araedit()->setText(QStringLiteral("FREN"));
        stok->ara();
        QVERIFY(bitti.wait(20000));
        QVERIFY(stok->grid()->rowCount() > 0);
        // A tab caption is the row count, "=", then the tab name, e.g. "12=Stok Listesi".
        QCOMPARE(form->sekmeler()->tabText(TForm1::StokListesi),
                 QString::number(stok->stok().rowCount()) + QStringLiteral("=Stok Listesi"));
        form->resize(1400, 900);
        resimKaydet(form.get(), QStringLiteral("anapencere.png"));
    }

    // The road of one order through the real widgets: search, double-click, quantity 3,
    // "Sipariş ekle", tick the line, delivery, cargo type and company, note, "Gönder", "Evet".
    void birSiparisinYolu()
    {
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), QStringLiteral("1234"));
        StokSayfasi *stok = form->stokSayfasi();
        QSignalSpy bitti(stok, &StokSayfasi::aramaBitti);
        stok->araedit()->setText(QStringLiteral("FREN"));
        stok->ara();
        QVERIFY(bitti.wait(20000));
        // The first result row gives the stock number that later identifies the basket line and
        // the stored order line.
        const int stokno = stok->stok().value(0, QStringLiteral("STOK_STOKNO")).toInt();

        bool eklendi = false;
        // The handler is set up before the double-click because the quantity dialog opens modally
        // inside it; `eklendi` proves the dialog was actually reached.
        modaldaCalistir<Tstokayarinti>([&](Tstokayarinti &d) {
            d.adet()->setValue(3);
            QTest::mouseClick(d.ParcaliTus1(), Qt::LeftButton);
            eklendi = true;
        });
        hucreyeCiftTikla(*stok->grid(), 0, QStringLiteral("ADI"));
        QVERIFY(eklendi);

        form->sekmeler()->setCurrentIndex(TForm1::Sepet);
        SepetSayfasi *sepet = form->sepetSayfasi();
        const MemTable &satirlar = sepet->sepetTablosu();
        // If the stock appears on several basket lines, the last one found is used.
        int satir = -1;
        for (int r = 0; r < satirlar.rowCount(); ++r) {
            if (satirlar.value(r, QStringLiteral("STOKNO")).toInt() == stokno)
                satir = r;
        }
        QVERIFY(satir >= 0);
        QCOMPARE(satirlar.value(satir, QStringLiteral("MIKTAR")).toDouble(), 3.0);

        // All ticks are cleared first, so only this line is ticked and sent.
        QTest::mouseClick(sepet->secimleriKaldirTusu(), Qt::LeftButton);
        hucreyeCiftTikla(*sepet->grid(), satir, QStringLiteral("SEC"));
        QCOMPARE(satirlar.value(satir, QStringLiteral("SEC")).toInt(), 1);
        // The first delivery and cargo options are picked, and then the second cargo company in
        // the combo box.
        QTest::mouseClick(sepet->teslimbox()->dugme(0), Qt::LeftButton);
        QTest::mouseClick(sepet->boxkargo()->dugme(0), Qt::LeftButton);
        sepet->kargocombo()->setCurrentIndex(1);
        // The timestamp makes the note unique, so the database query below finds only this order.
        const QString not_ = QStringLiteral("Yol testi %1").arg(QDateTime::currentMSecsSinceEpoch());
        sepet->aciklamagir()->setFocus();
        QTest::keyClicks(sepet->aciklamagir(), not_);
        // Earlier messages are cleared, so the check below sees only what sending produced.
        ortam.temizle();
        // The confirmation is set to answer "Evet" before "Gönder" opens it.
        modaldaCalistir<TONAYSIP>([](TONAYSIP &o) { QTest::mouseClick(o.evetTusu(), Qt::LeftButton); });
        QTest::mouseClick(sepet->gonderTusu(), Qt::LeftButton);
        QVERIFY2(ortam.metinler().contains(QStringLiteral("Siparişiniz Gönderildi !")),
                 qPrintable(ortam.metinler().join(QLatin1Char('|'))));

        // One row per order carrying this note, with its line count, stock number and quantity; a
        // single line makes `MAX` equal to that line's values.
        StoreStatement siparis = m_sunucu->db().prepare(
            "SELECT s.idno, COUNT(l.sirano), MAX(l.stokno), MAX(l.miktar) FROM siparis s "
            "JOIN siparis_satir l ON l.idno = s.idno WHERE s.mesaj = ? GROUP BY s.idno");
        siparis.bind(1, not_);
        QVERIFY(siparis.step());
        QCOMPARE(siparis.int32(1), 1);
        QCOMPARE(siparis.int32(2), stokno);
        QCOMPARE(siparis.int32(3), 3);
        QVERIFY(!siparis.step()); // stored exactly once
        // The basket reloaded without the ordered line.
        for (int r = 0; r < satirlar.rowCount(); ++r)
            QVERIFY(satirlar.value(r, QStringLiteral("STOKNO")).toInt() != stokno);
    }

    void tip4KampanyaGormez()
    {
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("MUHASEBE"), QStringLiteral("4444"));
        QVERIFY(!form->sekmeler()->isTabVisible(TForm1::KampanyaliStoklar));

        // The announcements' "#KAMPANYA#" jump leaves the hidden campaign tab hidden.
        form->sekmeler()->setCurrentIndex(TForm1::Duyurular);
        DuyurularSayfasi *duyurular = form->duyurularSayfasi();
        // Retries until the announcements have loaded and the list is enabled.
        QTRY_VERIFY(duyurular->liste()->rowCount() > 0 && duyurular->liste()->isEnabled());
        int kampanya = -1;
        for (int r = 0; r < duyurular->liste()->rowCount(); ++r) {
            if (duyurular->liste()->item(r, 2)->text() == QStringLiteral("#KAMPANYA#"))
                kampanya = r;
        }
        QVERIFY(kampanya >= 0);
        // Opening the campaign announcement must neither switch tabs nor reveal the hidden
        // campaign tab.
        duyurular->duyuruAc(kampanya);
        QCOMPARE(form->sekmeler()->currentIndex(), int(TForm1::Duyurular));
        QVERIFY(!form->sekmeler()->isTabVisible(TForm1::KampanyaliStoklar));
        QVERIFY(platform::Task::waitForAll());
        DataGrid *grid = form->stokSayfasi()->grid();
        // For a type 4 user the campaign columns `K` and `KAMPFIYAT` are hidden and also left out
        // of the column chooser.
        for (const GridColumn &c : grid->columns()) {
            if (c.field == QLatin1String("K") || c.field == QLatin1String("KAMPFIYAT")) {
                QVERIFY(!c.visible);
                QVERIFY(!c.inChooser);
            }
        }
    }

    void cikistaHayirPencereyiAcikBirakir()
    {
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("DEPO"), QStringLiteral("3333"));
        QStringList sorular;
        // Answers every question with No and records its text, so the test can check that exactly
        // one question was asked.
        MesajYanitlayiciKapsami hayir([&](int, const QString &metin, int, int) {
            sorular.append(metin);
            return mesaj::SonucHayir;
        });
        // `close` returns false when the close is refused.
        QVERIFY(!form->close());
        QCOMPARE(sorular, QStringList{QStringLiteral("Programdan Çıkmak İstiyor musunuz ?")});
        QVERIFY(form->isVisible());
        QVERIFY(ortam.cikislar.isEmpty());
    }

    void cikistaEvetCikisBildiririVeBiter()
    {
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("DEPO"), QStringLiteral("3333"));
        QVERIFY(form->close());
        // The Yes answer comes from the test environment's default; the program must report
        // exactly one exit with code 0 within 15 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(ortam.cikislar, QList<int>{0}, 15000);
    }
};

QTEST_MAIN(TestAnaPencere)
#include "tst_anapencere.moc"
