/*
 * Walks the main window and some of its pages as a screen reader meets them: names, descriptions,
 * label relations and table cells through QAccessible, plus keyboard paths and pixel checks of
 * drawn marks. initTestCase applies the program's start-up settings and starts the reference
 * server once. Each main-window test signs in afresh through anaPencereyeGir inside its own
 * TestOrtami. The VitrinSayfasi and DuyurularSayfasi tests build their pages over a bare
 * DSConnection and fill the tables themselves with fillTable or QTableWidgetItems. Screenshots go
 * under PARVELA_TEST_BUILD_DIR/screenshots.
 */
#include "AnaPencereGirisi.h"
#include "AramaKutusu.h"
#include "ModaldaCalistir.h"
#include "ProgramBaslangici.h"
#include "ServerFixture.h"
#include "StokSayfasi.h"
#include "TForm1.h"
#include "VitrinSayfasi.h"
#include "../signin/TestOrtami.h"
#include "../widgets/TableFixture.h"

#include "DemoDataGenerator.h"
#include "StoreDb.h"
#include "Store.h"
#include "basket/SecenekGrubu.h"
#include "basket/SepetSayfasi.h"
#include "basket/TONAYSIP.h"
#include "identity/TSonucBilgisi.h"
#include "identity/WorkstationIdentity.h"
#include "orders/Tstokayarinti.h"
#include "remote/DSConnection.h"
#include "signin/Tgirisform.h"
#include "widgets/CountedTabWidget.h"
#include "widgets/DataGrid.h"
#include "widgets/FilterHeaderView.h"
#include "widgets/GridFilterProxy.h"
#include "widgets/MemTableModel.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// What a screen reader reads for a widget.
QString okunan(QWidget *w, QAccessible::Text ne = QAccessible::Name)
{
    // A widget with no accessible interface reads as an empty string instead of dereferencing
    // null.
    QAccessibleInterface *arayuz = QAccessible::queryAccessibleInterface(w);
    return arayuz ? arayuz->text(ne) : QString();
}

// The caption a screen reader names as the widget's label.
QString etiketi(QWidget *w)
{
    // Unlike okunan there is no null check here, so the widget must have an accessible interface.
    // Only the first Label relation is read, and .first of that pair is the labelling interface.
    const auto iliskiler = QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label);
    return iliskiler.isEmpty() ? QString() : iliskiler.first().first->text(QAccessible::Name);
}

// The source row is mapped through the filter proxy, because the view shows proxy rows that can
// differ from the table's order. The cell is scrolled into view, clicked once, then double-clicked
// at its centre.
void hucreyeCiftTikla(DataGrid &grid, int kaynakSatir, const QString &alan)
{
    QTableView *view = grid.view();
    const QModelIndex hucre = grid.filterModel()->mapFromSource(grid.tableModel()->index(kaynakSatir, grid.columnIndex(alan)));
    view->scrollTo(hucre);
    const QPoint orta = view->visualRect(hucre).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, orta);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, orta);
}

// Counts the pixels in the inclusive rectangle whose colour equals renk exactly. QColor::rgb()
// forces alpha opaque, so alpha plays no part, and anti-aliased edges in other shades are not
// counted.
int renkliPiksel(const QImage &resim, const QRect &alan, const QColor &renk)
{
    int n = 0;
    for (int y = alan.top(); y <= alan.bottom(); ++y) {
        for (int x = alan.left(); x <= alan.right(); ++x)
            n += resim.pixelColor(x, y).rgb() == renk.rgb();
    }
    return n;
}

} // namespace

// The main window as a screen reader meets it: every value a user reads is read out too,
// through QAccessible only.
class TestErisilebilirlik : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;

    // Saves a grab of the widget as a PNG under PARVELA_TEST_BUILD_DIR/screenshots, creating the
    // folder if needed. A failed save fails the calling test.
    static void resimKaydet(QWidget *w, const QString &ad)
    {
        const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR") + QStringLiteral("/screenshots");
        QDir().mkpath(klasor);
        QVERIFY(w->grab().save(klasor + QLatin1Char('/') + ad));
    }

    // The spy is set up before ara() so that a search finishing during the call is still caught.
    // Returns false if aramaBitti does not come within 20 s.
    static bool ara(StokSayfasi &stok, const QString &metin)
    {
        QSignalSpy bitti(&stok, &StokSayfasi::aramaBitti);
        stok.araedit()->setText(metin);
        stok.ara();
        return bitti.wait(20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skips the whole class when no test database is available, before any server is started.
        QSKIP_WITHOUT_TEST_DATABASE();
        ProgramBaslangici::uygula(*qApp);
        m_sunucu = anaPencereSunucusu();
    }

    // The header's user, firm and representative are heard as values, each labelled by its
    // caption, and read back exactly as the server sent them.
    void baslikDegerleriOkunur()
    {
        // TestOrtami lives only for this test, so each test starts with its own recorded
        // environment.
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), QStringLiteral("1234"));
        const QList<QLabel *> degerler{form->kullaniciEtiketi(), form->cariEtiketi(), form->saticiEtiketi()};
        const QStringList basliklar{QStringLiteral("Kullanıcı: "), QStringLiteral("Firma: "), QStringLiteral("Temsilci: ")};
        for (int i = 0; i < degerler.size(); ++i) {
            QVERIFY(!degerler.at(i)->text().isEmpty());
            QCOMPARE(okunan(degerler.at(i)), degerler.at(i)->text());
            QCOMPARE(etiketi(degerler.at(i)), basliklar.at(i));
            // The description is the caption without its trailing ": ": trimmed drops the space
            // and chopped(1) drops the colon, so "Kullanıcı: " becomes "Kullanıcı".
            QCOMPARE(okunan(degerler.at(i), QAccessible::Description), basliklar.at(i).trimmed().chopped(1));
        }
        QCOMPARE(okunan(form->kullaniciEtiketi()), QStringLiteral("BAYI"));
        // The representative's value is more than a name: it carries a " Telefonu: " part.
        QVERIFY(okunan(form->saticiEtiketi()).contains(QStringLiteral(" Telefonu: ")));

        // A firm name is text, never markup, and keeps its ampersand.
        const QString firma = QStringLiteral("ÖZ & ÇELİK <b>OTO</b>");
        // Reading the firm name back unchanged means the label neither renders the tags nor strips
        // the ampersand as a mnemonic.
        form->cariEtiketi()->setText(firma);
        QCOMPARE(okunan(form->cariEtiketi()), firma);
    }

    // The stock grid offers the thirteen columns on screen, not the table's thirty-four; the
    // new and campaign marks read as yes or no, not as "has a picture".
    void stokListesiGorunenKolonlariSunar()
    {
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), QStringLiteral("1234"));
        form->resize(1400, 900);
        StokSayfasi *stok = form->stokSayfasi();
        QVERIFY(ara(*stok, QStringLiteral("FREN")));
        DataGrid *grid = stok->grid();
        QVERIFY(grid->rowCount() > 0);

        // Null when the view's accessible interface does not offer a table.
        QAccessibleTableInterface *tablo = QAccessible::queryAccessibleInterface(grid->view())->tableInterface();
        QVERIFY(tablo);
        const QList<int> gorunen = grid->visibleColumns();
        // Hidden columns must exist in the model (fewer visible than in total) and must not be
        // counted by the accessible table.
        QVERIFY(gorunen.size() < grid->tableModel()->columnCount());
        QCOMPARE(tablo->columnCount(), gorunen.size());
        QCOMPARE(tablo->rowCount(), grid->rowCount());
        for (int i = 0; i < gorunen.size(); ++i) {
            // Accessible column i must carry the caption of the source column shown at visible
            // position i.
            QCOMPARE(tablo->columnDescription(i), grid->tableModel()->caption(gorunen.at(i)));
            const QString hucre = tablo->cellAt(0, i)->text(QAccessible::Name);
            const QString alan = grid->tableModel()->field(gorunen.at(i));
            // Row 0 only: Y and K read "Evet"/"Hayır", RESIM reads "Var"/"Yok", and ADI reads the
            // stock table's own value for that row.
            if (alan == QLatin1String("Y") || alan == QLatin1String("K"))
                QVERIFY2(hucre == QStringLiteral("Evet") || hucre == QStringLiteral("Hayır"), qPrintable(alan + hucre));
            else if (alan == QLatin1String("RESIM"))
                QVERIFY2(hucre == QLatin1String("Var") || hucre == QLatin1String("Yok"), qPrintable(hucre));
            else if (alan == QLatin1String("ADI"))
                QCOMPARE(hucre, stok->stok().value(grid->sourceRow(0), alan).toString());
        }
    }

    // The road of one order by ear: the totals are heard, a cargo type is chosen through the
    // radio button's own action (which loads its companies), and the confirmation window reads
    // out the order with its amount.
    void siparisTutariDuyulur()
    {
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), QStringLiteral("1234"));
        StokSayfasi *stok = form->stokSayfasi();
        QVERIFY(ara(*stok, QStringLiteral("FREN")));
        // The handler for the quantity dialog is registered before the double-click that opens it,
        // so it is in place when the dialog appears. It sets 2 and presses ParcaliTus1.
        modaldaCalistir<Tstokayarinti>([](Tstokayarinti &d) {
            d.adet()->setValue(2);
            QTest::mouseClick(d.ParcaliTus1(), Qt::LeftButton);
        });
        hucreyeCiftTikla(*stok->grid(), 0, QStringLiteral("ADI"));

        form->sekmeler()->setCurrentIndex(TForm1::Sepet);
        SepetSayfasi *sepet = form->sepetSayfasi();
        // All lines are selected so that every total is non-zero in its Turkish "0,00" form.
        QTest::mouseClick(sepet->hepsiniSecTusu(), Qt::LeftButton);
        const QList<QLabel *> toplamlar{sepet->aratoplaml(), sepet->indiriml(), sepet->nettutarl(), sepet->vergil(),
                                        sepet->geneltoplaml()};
        for (QLabel *t : toplamlar) {
            QVERIFY(t->text() != QLatin1String("0,00"));
            QCOMPARE(okunan(t), t->text());
        }
        QCOMPARE(etiketi(sepet->geneltoplaml()), QStringLiteral("Genel Toplam:"));

        // The first cargo type is toggled through its accessible action, the route a screen reader
        // takes, rather than a mouse click. The company combo must then hold more than one entry.
        QAccessibleInterface *kargoTuru = QAccessible::queryAccessibleInterface(sepet->boxkargo()->dugme(0));
        kargoTuru->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(sepet->kargocombo()->count() > 1);
        sepet->kargocombo()->setCurrentIndex(1);
        QCOMPARE(okunan(sepet->uyarikargo()), sepet->uyarikargo()->text());

        // The overdue-balance warning comes from its own call when the tab opens; the question
        // repeats it once it is there.
        QTRY_VERIFY_WITH_TIMEOUT(!sepet->lbluyarbakiye()->text().isEmpty(), 10000);
        QString duyulan, duyulanUyari;
        // Registered before the send button is pressed. It records what the confirmation's two
        // labels read out and answers with hayirTusu.
        modaldaCalistir<TONAYSIP>([&](TONAYSIP &o) {
            duyulan = okunan(o.Label2());
            duyulanUyari = okunan(o.Label3());
            QTest::mouseClick(o.hayirTusu(), Qt::LeftButton);
        });
        QTest::mouseClick(sepet->gonderTusu(), Qt::LeftButton);
        // The padding in "Tutar    : " and "Kargo    : " must match the confirmation text
        // character for character.
        QVERIFY2(duyulan.contains(QStringLiteral("Tutar    : ") + sepet->geneltoplaml()->text()), qPrintable(duyulan));
        QVERIFY(duyulan.contains(QStringLiteral("Kargo    : ") + sepet->kargocombo()->currentText()));
        QCOMPARE(duyulanUyari, sepet->lbluyarbakiye()->text());
        QCOMPARE(okunan(sepet->lbluyarbakiye()), sepet->lbluyarbakiye()->text());
    }

    // The new-products grid shows long part names whole: rows as high as their wrapped
    // names, a header at least 55 pixels high that fits its captions.
    void yeniStoklarUzunAdlariOkunur()
    {
        DSConnection bagc;
        TSonucBilgisi bilgi;
        VitrinSayfasi sayfa(VitrinSayfasi::Tur::Yeniler, bagc, bilgi);
        const QString uzun = QStringLiteral("ARKA AMORTİSÖR TAKOZU LASTİKLİ, SAĞ VE SOL TARAF İÇİN, ÜST BAĞLANTI SOMUNU VE PULU İLE BİRLİKTE");
        // Two rows: a long name that must wrap and a short one that fits on one line.
        fillTable(sayfa.tablo(), {{"ADI", ValueType::Text}, {"RESIM", ValueType::Int32}, {"FINISHKOD", ValueType::Text},
                                  {"K", ValueType::Int32}, {"KDVDAHIL", ValueType::Double}},
                  {{uzun, 1, QStringLiteral("AT-1"), 1, 120.0}, {QStringLiteral("BALATA"), 0, QStringLiteral("BL-2"), 0, 80.0}});
        sayfa.grid()->attach(&sayfa.tablo());
        sayfa.resize(900, 600);
        sayfa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sayfa));

        DataGrid *grid = sayfa.grid();
        QTableView *view = grid->view();
        // QTRY because the header height settles only after layout runs.
        QTRY_VERIFY(grid->header()->height() >= 55);
        const int adi = grid->columnIndex(QStringLiteral("ADI"));
        // The height the long name needs when word-wrapped to the ADI column's width. The
        // 10000-pixel bound is tall enough not to clip it.
        const QRect satir = view->fontMetrics().boundingRect(QRect(0, 0, grid->columnWidth(QStringLiteral("ADI")), 10000),
                                                            Qt::TextWordWrap, uzun);
        QTRY_VERIFY(view->rowHeight(0) >= satir.height());
        // Row 0 being taller than row 1 shows that rows size to their content rather than sharing
        // one height.
        QVERIFY(view->rowHeight(0) > view->rowHeight(1));
        QVERIFY(grid->header()->sectionSize(adi) >= grid->header()->minimumSectionWidth(adi));
        // The first accessible cell must read the full name, not an elided one.
        QCOMPARE(QAccessible::queryAccessibleInterface(view)->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), uzun);
        resimKaydet(&sayfa, QStringLiteral("yenistoklar.png"));
    }

    // An announcement opens from the keyboard as with a double-click; one click only selects.
    void duyuruKlavyedenAcilir_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<int>("satir");
        QTest::addColumn<QString>("beklenen");
        // "#KAMPANYA#" rows jump to tab 0 through sekmeAc, and other text goes to ara. A single
        // click must call neither.
        QTest::newRow("Enter, campaign jump") << QStringLiteral("Return") << 0 << QStringLiteral("sekme 0");
        QTest::newRow("keypad Enter, search") << QStringLiteral("Enter") << 1 << QStringLiteral("ara FREN DİSKİ");
        QTest::newRow("double-click, search") << QStringLiteral("cift") << 1 << QStringLiteral("ara FREN DİSKİ");
        QTest::newRow("one click") << QStringLiteral("tek") << 0 << QString();
    }

    void duyuruKlavyedenAcilir()
    {
        QFETCH(QString, yol);
        QFETCH(int, satir);
        QFETCH(QString, beklenen);
        DSConnection bagc;
        DuyurularSayfasi sayfa(bagc);
        QTableWidget *liste = sayfa.liste();
        const QStringList aramalar{QStringLiteral("#KAMPANYA#"), QStringLiteral("FREN DİSKİ")};
        for (const QString &arama : aramalar) {
            const int r = liste->rowCount();
            liste->insertRow(r);
            liste->setItem(r, 0, new QTableWidgetItem);
            liste->setItem(r, 1, new QTableWidgetItem(QStringLiteral("Duyuru")));
            liste->setItem(r, 2, new QTableWidgetItem(arama));
        }
        QStringList acilanlar;
        // Both callbacks are replaced by recorders, so the check sees which one ran and with what
        // argument.
        sayfa.sekmeAc = [&](int sekme) { acilanlar.append(QStringLiteral("sekme %1").arg(sekme)); };
        sayfa.ara = [&](const QString &metin) { acilanlar.append(QStringLiteral("ara ") + metin); };
        // 60-pixel rows keep both rows visible in the 300-pixel window, so visualItemRect gives a
        // clickable point.
        liste->verticalHeader()->setDefaultSectionSize(60); // both rows in view
        sayfa.resize(700, 300);
        sayfa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sayfa));
        // Focus must be on the list for the key presses below to reach it.
        liste->setFocus();
        liste->setCurrentCell(satir, 0);
        const QPoint orta = liste->visualItemRect(liste->item(satir, 0)).center();
        if (yol == QLatin1String("Return"))
            QTest::keyClick(liste, Qt::Key_Return);
        else if (yol == QLatin1String("Enter"))
            QTest::keyClick(liste, Qt::Key_Enter, Qt::KeypadModifier);
        else if (yol == QLatin1String("cift")) {
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, orta);
            QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, orta);
        } else
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, orta);
        // Exactly one call is expected, so a double-click must not also open from its first click.
        QCOMPARE(acilanlar, beklenen.isEmpty() ? QStringList{} : QStringList{beklenen});
    }

    // The campaign grid draws the tick for its new and campaign marks and the photo symbol
    // only where a picture exists.
    void kampanyaIsaretleriTikCizer()
    {
        DSConnection bagc;
        TSonucBilgisi bilgi;
        VitrinSayfasi sayfa(VitrinSayfasi::Tur::Kampanyali, bagc, bilgi);
        fillTable(sayfa.tablo(), {{"ADI", ValueType::Text}, {"RESIM", ValueType::Int32}, {"Y", ValueType::Int32},
                                  {"K", ValueType::Int32}},
                  {{QStringLiteral("FREN DİSKİ"), 1, 1, 1}});
        sayfa.grid()->attach(&sayfa.tablo());
        sayfa.resize(1200, 400);
        sayfa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sayfa));
        // Column widths are set after the page is shown, before the viewport is grabbed.
        sayfa.KampanyaKolonGenislik();

        QTableView *view = sayfa.grid()->view();
        // The grab is of the viewport, whose coordinates match visualRect, so the cell rectangles
        // index the image directly.
        const QImage resim = view->viewport()->grab().toImage();
        // Exact colours: this green is taken as the tick and this blue as the photo symbol.
        const QColor tikYesili(30, 140, 50);
        const QColor fotoMavisi(200, 225, 250);
        auto hucre = [&](const char *alan) {
            return view->visualRect(view->model()->index(0, sayfa.grid()->columnIndex(QLatin1String(alan))));
        };
        // Y and K must show green and no blue. RESIM, checked below, must show blue and no green.
        for (const char *alan : {"Y", "K"}) {
            QVERIFY2(renkliPiksel(resim, hucre(alan), tikYesili) > 0, alan);
            QVERIFY2(renkliPiksel(resim, hucre(alan), fotoMavisi) == 0, alan);
        }
        QVERIFY(renkliPiksel(resim, hucre("RESIM"), fotoMavisi) > 0);
        QCOMPARE(renkliPiksel(resim, hucre("RESIM"), tikYesili), 0);
        resimKaydet(&sayfa, QStringLiteral("kampanyali.png"));
    }
};

QTEST_MAIN(TestErisilebilirlik)
#include "tst_erisilebilirlik.moc"
