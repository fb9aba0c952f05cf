/*
 * Drives the customer-selection window (Tseccari) against a loopback sign-in server and checks
 * three things: what it asks the server, what it shows, and what it writes back into the session
 * record. Each test builds a fresh window with pencere(), which points it at the shared connection
 * m_bag and session record m_bilgi. init() resets the server, the environment and that record
 * before each test, and cleanup() waits for background tasks so none carries into the next test.
 * Server calls are read back from m_sunucu by method name, files handed to the desktop are caught
 * by m_acici, and modal dialogs the window opens are answered by ModalBekleyici callbacks. Only
 * the balances test uses a separate server with its own database.
 */
#include "ModalBekleyici.h"
#include "ServerFixture.h"
#include "SigninSunucusu.h"
#include "StoreDb.h"
#include "TestOrtami.h"

#include "identity/AmountFormat.h"
#include "orders/Tbakiyesiparisler.h"
#include "remote/DSConnection.h"
#include "remote/MemTable.h"
#include "signin/CariBilgileriPaneli.h"
#include "signin/Tseccari.h"
#include "signin/Ttarihsec.h"
#include "widgets/DataGrid.h"

#include <QAccessible>
#include <QAction>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// What a screen reader hears as the value named `ad` among a group's controls: the description
// of the text it names so.
QString duyulanDeger(QWidget *grup, const QString &ad)
{
    // Walks only the group's direct accessible children; the first StaticText whose name equals
    // `ad` supplies its description.
    QAccessibleInterface *arayuz = QAccessible::queryAccessibleInterface(grup);
    for (int i = 0; i < arayuz->childCount(); ++i) {
        QAccessibleInterface *cocuk = arayuz->child(i);
        if (cocuk && cocuk->role() == QAccessible::StaticText && cocuk->text(QAccessible::Name) == ad)
            return cocuk->text(QAccessible::Description);
    }
    // A marker text, so a missing caption shows up in the failure output rather than as an empty
    // string.
    return QStringLiteral("<yok>");
}

// Records the files the window hands to the desktop to open.
class DosyaAcici : public QObject
{
    Q_OBJECT
public:
    // Every URL passed to ac, in order; init() clears it so each test sees only its own.
    QList<QUrl> acilanlar;
public Q_SLOTS:
    // Reached through QDesktopServices once initTestCase registers this object as the handler for
    // file URLs, so nothing is really opened.
    void ac(const QUrl &adres) { acilanlar.append(adres); }
};

// Customer selection against the sign-in methods on loopback.
class TestSeccari : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestOrtami> m_ortam;
    // Loopback server whose port m_bag is given; it records each call with its values and the
    // session record sent with it.
    std::unique_ptr<SigninSunucusu> m_sunucu;
    DSConnection m_bag;
    // The session record the window reads and, on a selection, writes; init() resets it to the
    // known values the checks compare against.
    TSonucBilgisi m_bilgi;
    DosyaAcici m_acici;

    // Each window is built without a parent and wired to the fixture's connection and session
    // record, which the fixture holds for longer than the window lives.
    std::unique_ptr<Tseccari> pencere()
    {
        auto p = std::make_unique<Tseccari>(nullptr);
        p->bag = &m_bag;
        p->bilgim = &m_bilgi;
        return p;
    }

    static QString hucre(const Tseccari &p, int satir, const QString &alan)
    {
        // Reads the window's table by field name, so it follows the table's rows rather than the
        // grid's sorted or filtered view; it gives empty text while no table exists.
        const MemTable *t = p.CARILER();
        return t ? t->text(satir, t->columnIndex(alan)) : QString();
    }

    // Counts rows as the grid shows them.
    static int satirSayisi(const Tseccari &p) { return p.cxGrid1()->rowCount(); }

    // Waits up to 20 seconds for every background task; tests call it after each action that
    // reaches the server.
    static void bekle() { QVERIFY(platform::Task::waitForAll(20000)); }

private Q_SLOTS:
    void initTestCase()
    {
        // Skips the whole suite when no test database is available, before any server is started.
        QSKIP_WITHOUT_TEST_DATABASE();
        m_ortam = std::make_unique<TestOrtami>();
        m_sunucu = std::make_unique<SigninSunucusu>();
        m_bag.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        m_bag.setParam(QStringLiteral("Port"), QString::number(m_sunucu->port()));
        // From here on, every file URL the window opens lands in m_acici.ac instead of the
        // desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_acici, "ac");
    }

    // Removes the handler so it does not outlive m_acici.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        m_ortam->temizle();
        m_sunucu->temizle();
        m_acici.acilanlar.clear();
        // A fresh record first, so values written by a previous selection do not carry over.
        m_bilgi = TSonucBilgisi();
        m_bilgi.ADI = QStringLiteral("TEMSILCI1");
        m_bilgi.MusteriTipi = 1;
        // CARINO 5 is the value later checked to prove that no selection took place, and Sirano 42
        // is expected among the report arguments.
        m_bilgi.CARINO = 5;
        m_bilgi.Sirano = 42;
    }

    // Lets late answers land while the window still exists, so they cannot reach the next test.
    void cleanup() { bekle(); }

    void sayilar_data()
    {
        QTest::addColumn<int>("sepet");
        QTest::addColumn<QString>("sepetYazisi");
        // A count of 0 must leave the basket button blank; 4 is shown as is.
        QTest::newRow("boş sepet") << 0 << "";
        QTest::newRow("dolu sepet") << 4 << "4";
    }

    // The basket count is blank below 1; every state count shows, 0 included.
    void sayilar()
    {
        QFETCH(int, sepet);
        m_sunucu->setSepetSayisi(sepet);
        TTusSonuclari tus;
        tus.Alindi = 3;
        tus.Onaylandi = 0;
        tus.Goruldu = 5;
        tus.ParcaliHazirlandi = 6;
        tus.Hazirlandi = 7;
        tus.SevkEdildi = 8;
        m_sunucu->setTusSonuclari(tus);

        auto p = pencere();
        p->SepetSayisiYaz();
        p->TusSonuclari();
        bekle();
        // The basket is button code 1; the status buttons start at code 2.
        QTEST(p->durumTusu(1)->text(), "sepetYazisi");
        const QStringList beklenen = {"3", "0", "5", "6", "7", "8"};
        // Code kod reads beklenen[kod - 2], so code 2 expects 3 and code 3 expects the zero, which
        // must still be written.
        for (int kod = 2; kod <= Tseccari::DurumSayisi; ++kod)
            QCOMPARE(p->durumTusu(kod)->text(), beklenen.at(kod - 2));
        // The basket count is asked for with the session's customer number set in init().
        QCOMPARE(m_sunucu->cagrilar(QStringLiteral("SepetSayisi")).value(0).bilgi->CARINO, 5);
        QCOMPARE(p->durumTusu(2)->accessibleName(), QStringLiteral("Yeni Alınan Siparişleri Listeler"));
        // The counts are heard too, under the buttons' names.
        for (int kod = 1; kod <= Tseccari::DurumSayisi; ++kod) {
            QAccessibleInterface *tus = QAccessible::queryAccessibleInterface(p->durumTusu(kod));
            // For each button the accessible name is its caption, and where a count is shown the
            // description carries the same text.
            QCOMPARE(tus->text(QAccessible::Name), p->durumTusu(kod)->accessibleName());
            if (!p->durumTusu(kod)->text().isEmpty())
                QCOMPARE(tus->text(QAccessible::Description), p->durumTusu(kod)->text());
        }
        QCOMPARE(p->windowTitle(), QStringLiteral("Cari Seçimi"));
        QCOMPARE(satirSayisi(*p), 0); // the grid starts empty
    }

    void aramaIleListele()
    {
        auto p = pencere();
        p->show();
        // Waiting for activation makes the focus check below meaningful.
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        QVERIFY(p->NEdit1()->hasFocus());
        QVERIFY(!p->GroupBox1()->isVisible());
        QTest::keyClicks(p->NEdit1(), QStringLiteral("yedek"));
        // The search box upper-cases typed text, so the server receives YEDEK.
        QCOMPARE(p->NEdit1()->text(), QStringLiteral("YEDEK"));
        QTest::keyClick(p->NEdit1(), Qt::Key_Return);
        bekle();

        const QList<SigninSunucusu::Cagri> ara = m_sunucu->cagrilar(QStringLiteral("CariAra"));
        // Exactly one search: Return must not start a second request.
        QCOMPARE(ara.size(), 1);
        QCOMPARE(ara.at(0).degerler.value(0).toString(), QStringLiteral("YEDEK"));
        QCOMPARE(ara.at(0).bilgi->ADI, QStringLiteral("TEMSILCI1"));
        QCOMPARE(satirSayisi(*p), 1);
        // Once the list arrives, the first row is focused and the count footer of the CARIKOD
        // column reads 1.
        QCOMPARE(p->cxGrid1()->currentSourceRow(), 0);
        QCOMPARE(p->cxGrid1()->footerText(QStringLiteral("CARIKOD")), QStringLiteral("1"));
        QVERIFY(!p->cxGrid1()->isColumnVisible(QStringLiteral("CARINO")));
        QVERIFY(p->cxGrid1()->isColumnVisible(QStringLiteral("TLBAKIYE")));
        QVERIFY(!p->cxGrid1()->isColumnVisible(QStringLiteral("ADRES1")));
        QVERIFY(p->NEdit1()->hasFocus());
        // Focus returns to the search box with its text selected, so the next typing replaces the
        // query.
        QCOMPARE(p->NEdit1()->selectedText(), QStringLiteral("YEDEK"));

        // The focused customer's details.
        QVERIFY(p->GroupBox1()->isVisible());
        QCOMPARE(p->GroupBox1()->title(), QStringLiteral("Cari Bilgileri"));
        QCOMPARE(p->GroupBox1()->deger(QStringLiteral("Cari Adı:")), QStringLiteral("ÖZ OTO YEDEK PARÇA"));
        QCOMPARE(p->GroupBox1()->deger(QStringLiteral("Adres:")),
                 QStringLiteral("Sanayi Sitesi 4. Blok\nNo: 7\nNilüfer/Bursa"));
        QCOMPARE(p->GroupBox1()->deger(QStringLiteral("Vergi D.:")), QStringLiteral("Nilüfer V.D./1234567890"));
        // The expected text uses formatAmount so the test does not hard-code number separators.
        QCOMPARE(p->GroupBox1()->deger(QStringLiteral("Bakiye:")),
                 formatAmount(1234567.5 + 120) + QStringLiteral(" B"));
        // A screen reader hears every value under its caption.
        for (const char *baslik : {"Cari Adı:", "Adres:", "Vergi D.:", "Bakiye:"}) {
            // The spoken name is the caption without its trailing colon: "Adres:" becomes "Adres".
            const QString ad = QString::fromUtf8(baslik).chopped(1);
            QCOMPARE(duyulanDeger(p->GroupBox1(), ad), p->GroupBox1()->deger(QString::fromUtf8(baslik)));
        }
    }

    void tumCarilerVeDurumlar()
    {
        auto p = pencere();
        p->show();
        p->NEdit1()->setText(QStringLiteral("XYZ"));
        // This button empties the search box and lists with an empty query, which returns all
        // three fixture customers.
        QTest::mouseClick(p->sBitBtn2(), Qt::LeftButton);
        bekle();
        QVERIFY(p->NEdit1()->text().isEmpty());
        QCOMPARE(m_sunucu->cagrilar(QStringLiteral("CariAra")).value(0).degerler.value(0).toString(), QString());
        QCOMPARE(satirSayisi(*p), 3);

        QTest::mouseClick(p->durumTusu(3), Qt::LeftButton);
        bekle();
        // A status button sends its own code, here 3.
        QCOMPARE(m_sunucu->cagrilar(QStringLiteral("CariSepetVer")).value(0).degerler.value(0).toInt(), 3);
        QCOMPARE(satirSayisi(*p), 1);
        QCOMPARE(hucre(*p, 0, QStringLiteral("CARINO")), QStringLiteral("121"));

        // A listing with no rows: nothing focused, no details.
        QTest::mouseClick(p->durumTusu(7), Qt::LeftButton);
        bekle();
        QCOMPARE(satirSayisi(*p), 0);
        // With no rows, no row is current (-1) and the details box is hidden again.
        QCOMPARE(p->cxGrid1()->currentSourceRow(), -1);
        QVERIFY(!p->GroupBox1()->isVisible());
    }

    // The newest listing wins when two are asked for before the first answer arrives.
    void sonListeGecerli()
    {
        auto p = pencere();
        // Both requests leave before either answer is handled; the expected row is the one status
        // 3 gives in tumCarilerVeDurumlar, so the answer for status 2 must not overwrite it.
        p->DurumListele(2);
        p->DurumListele(3);
        bekle();
        QCOMPARE(satirSayisi(*p), 1);
        QCOMPARE(hucre(*p, 0, QStringLiteral("CARINO")), QStringLiteral("121"));
    }

    void secim_data()
    {
        QTest::addColumn<int>("satir");
        QTest::addColumn<QString>("nasil");
        QTest::addColumn<bool>("secildi");
        QTest::newRow("Seç") << 1 << "sec" << true;
        QTest::newRow("çift tıklama") << 0 << "cift" << true;
        QTest::newRow("Enter") << 1 << "enter" << true;
        // Row 2 has no customer number, so choosing it must neither close the window nor touch the
        // session.
        QTest::newRow("numarasız cari") << 2 << "sec" << false;
    }

    void secim()
    {
        QFETCH(int, satir);
        QFETCH(QString, nasil);
        QFETCH(bool, secildi);
        auto p = pencere();
        p->show();
        // finished fires with the result code when the dialog ends; its count tells whether a
        // selection closed it.
        QSignalSpy bitis(p.get(), &QDialog::finished);
        // An empty query lists every customer.
        p->CariListele(QString());
        bekle();
        p->cxGrid1()->setCurrentViewRow(satir);
        QTableView *tablo = p->cxGrid1()->view();
        if (nasil == QLatin1String("sec")) {
            QTest::mouseClick(p->Button1(), Qt::LeftButton);
        } else if (nasil == QLatin1String("cift")) {
            // Both clicks land at the centre of the current cell, so they hit the row chosen
            // above.
            const QRect hucreAlani = tablo->visualRect(tablo->currentIndex());
            QTest::mouseClick(tablo->viewport(), Qt::LeftButton, {}, hucreAlani.center());
            QTest::mouseDClick(tablo->viewport(), Qt::LeftButton, {}, hucreAlani.center());
        } else {
            tablo->setFocus();
            QTest::keyClick(tablo, Qt::Key_Return);
        }
        // Compared with the fixture's customer at the same index, which assumes the grid's rows
        // follow the fixture's order.
        const SigninSunucusu::Cari cari = SigninSunucusu::cariler().at(satir);
        QCOMPARE(bitis.count(), secildi ? 1 : 0);
        if (secildi) {
            QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Accepted));
            // A selection copies number, code and name into the shared session record.
            QCOMPARE(m_bilgi.CARINO, cari.carino);
            QCOMPARE(m_bilgi.carikod, cari.kod);
            QCOMPARE(m_bilgi.CariAdi, cari.ad);
        } else {
            // The session keeps init()'s number and the window stays open.
            QCOMPARE(m_bilgi.CARINO, 5);
            QVERIFY(p->isVisible());
        }
    }

    void secimYokken()
    {
        auto p = pencere();
        p->show();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        // Nothing listed and nothing focused, so the choose button does nothing.
        QTest::mouseClick(p->Button1(), Qt::LeftButton);
        QCOMPARE(bitis.count(), 0);
        QCOMPARE(m_bilgi.CARINO, 5);
    }

    void kapatmaVeVazgec()
    {
        auto p = pencere();
        p->show();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        // Closing the frame rejects the dialog.
        p->close();
        QCOMPARE(bitis.count(), 1);
        QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Rejected));
        QVERIFY(m_ortam->cikislar.isEmpty()); // the frame only closes the window

        auto q = pencere();
        q->show();
        QTest::mouseClick(q->Button2(), Qt::LeftButton);
        // Button2 records one exit, with code 0, in the environment.
        QCOMPARE(m_ortam->cikislar, QList<int>{0}); // "Vazgeç" ends the program
    }

    void menu()
    {
        auto p = pencere();
        const QList<QAction *> ogeler = p->PopupMenu1()->actions();
        QStringList yazilar;
        for (const QAction *a : ogeler)
            yazilar.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(yazilar, (QStringList{"Cari Özeti Göster", "-", "Bakiyelerini Göster", "-",
                                       "Cari Alış Satış Tablosu (Satıcılı)", "Cari Toplu Alacak Vadeleri"}));
        QVERIFY(p->B1()->isEnabled());
    }

    void bakiyeleriniGoster_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<bool>("fiyatlar"); // "İlk Fiyat" and "Fiyat Değiştir"
        QTest::newRow("temsilci") << "TEMSILCI" << false;
        QTest::newRow("müdür") << "MUDUR" << true;
    }

    // "Bakiyelerini Göster" opens the focused customer's open balances, maximised, with the
    // stock and order quantities; the representative's own record keeps its customer.
    void bakiyeleriniGoster()
    {
        QFETCH(QString, kullanici);
        QFETCH(bool, fiyatlar);
        // A separate server over a database, so the test can ask which customers have open order
        // lines.
        ServerFixture referans(200, 8);
        DSConnection bag;
        bag.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        bag.setParam(QStringLiteral("Port"), QString::number(referans.server().port()));
        TSonucBilgisi bilgi = referans.signIn(bag, kullanici);
        // The signed-in user's own customer number, kept to check that the session is not
        // rewritten.
        const int kendiCarisi = bilgi.CARINO;

        Tseccari p(nullptr);
        p.bag = &bag;
        p.bilgim = &bilgi;
        p.show();
        p.B1()->trigger(); // nothing focused: nothing opens
        p.CariListele(QString());
        bekle();
        const MemTable &cariler = *p.CARILER();
        int satir = -1;
        // Picks the first listed customer, other than the user's own, that has at least one order
        // line with bakiye > 0, so the balances window has rows to show.
        for (int r = 0; r < cariler.rowCount() && satir < 0; ++r) {
            const int carino = int(cariler.integer(r, cariler.columnIndex(QStringLiteral("CARINO"))));
            const QString acik = QStringLiteral("SELECT COUNT(*) FROM siparis_satir l JOIN siparis o ON o.idno = l.idno"
                                                " WHERE o.carino = %1 AND l.bakiye > 0").arg(carino);
            if (carino != kendiCarisi && referans.db().scalarInt(acik.toUtf8()) > 0)
                satir = r;
        }
        // The fixture must contain such a customer; otherwise the rest would check an empty
        // window.
        QVERIFY(satir >= 0);
        p.cxGrid1()->setCurrentSourceRow(satir);
        const int carino = int(cariler.integer(satir, cariler.columnIndex(QStringLiteral("CARINO"))));

        ModalBekleyici bekleyici;
        QSet<qint64> gorulenCariler;
        int satirlar = 0;
        bool buyuk = false;
        QString kolonlar;
        bool fiyatDegistir = false;
        // Runs when the balances window comes up modally: it waits for its data, records what the
        // checks need, then closes it with Button1 so the trigger below returns.
        bekleyici.uzerine<Tbakiyesiparisler>([&](Tbakiyesiparisler *b) {
            bekle();
            buyuk = b->isMaximized();
            const MemTable &t = b->bakiyesepet();
            satirlar = t.rowCount();
            for (int r = 0; r < t.rowCount(); ++r)
                gorulenCariler.insert(t.integer(r, t.columnIndex(QStringLiteral("CARINO"))));
            // One letter per field in this order, G when visible and - when hidden: a
            // representative gets "-GGG", a manager "GGGG".
            for (const char *alan : {"ILKFIYAT", "ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"})
                kolonlar += b->cxGrid()->isColumnVisible(QLatin1String(alan)) ? QLatin1Char('G') : QLatin1Char('-');
            fiyatDegistir = b->F1()->isVisible();
            QTest::mouseClick(b->Button1(), Qt::LeftButton);
        });
        p.B1()->trigger();
        bekle();

        QCOMPARE(bekleyici.gorulenler(), QStringList{"Tbakiyesiparisler"});
        QVERIFY(buyuk);
        QVERIFY(satirlar > 0);
        // Every row belongs to the focused customer and to no other.
        QCOMPARE(gorulenCariler, QSet<qint64>{carino});
        QCOMPARE(kolonlar, fiyatlar ? QStringLiteral("GGGG") : QStringLiteral("-GGG"));
        QCOMPARE(fiyatDegistir, fiyatlar);
        // Opening another customer's balances leaves the session's own customer number as it was.
        QCOMPARE(bilgi.CARINO, kendiCarisi);
        QVERIFY(m_ortam->mesajlar.isEmpty());
        QVERIFY(m_ortam->hatalar.isEmpty());
    }

    void raporlar_data()
    {
        QTest::addColumn<QString>("oge");
        QTest::addColumn<int>("satir"); // -1: no listing at all
        QTest::addColumn<int>("tip");
        QTest::addColumn<int>("raporno");
        QTest::addColumn<int>("carino");
        QTest::addColumn<QString>("satici");
        QTest::addColumn<bool>("ikiTarih");
        QTest::addColumn<QString>("dosya");

        QTest::newRow("cari özeti") << "C1" << 0 << 1 << 6 << 120 << "AHMET YILMAZ" << false << "rapor126.pdf";
        // The expected customer number 5 is the session's CARINO from init().
        QTest::newRow("alış satış: oturumun carisi") << "alsat" << 1 << 1 << 7 << 5 << "AHMET YILMAZ" << true
                                                     << "rapor12.pdf";
        // With no row listed, customer type 1 sends customer 0 and the session's ADI as the seller
        // name.
        QTest::newRow("toplu vadeler, satır yok, tip 1") << "toplu" << -1 << 1 << 6 << 0 << "TEMSILCI1" << false
                                                         << "rapor6.pdf";
        // Only the customer type changes from the row above, and with it the seller text sent.
        QTest::newRow("toplu vadeler, tip 2") << "toplu" << -1 << 2 << 6 << 0 << "." << false << "rapor6.pdf";
    }

    // Each report asks for its dates, fetches the PDF into the documents folder and opens it;
    // the dates reach the server as whole days.
    void raporlar()
    {
        QFETCH(QString, oge);
        QFETCH(int, satir);
        QFETCH(int, tip);
        QFETCH(bool, ikiTarih);
        QFETCH(QString, dosya);
        m_bilgi.MusteriTipi = tip;
        // The file is first written with old content, so the check below proves the download
        // replaced it.
        const QString yol = m_ortam->belgeler() + QLatin1Char('/') + dosya;
        QDir().mkpath(m_ortam->belgeler());
        {
            QFile eski(yol);
            QVERIFY(eski.open(QIODevice::WriteOnly));
            eski.write("eski");
        }

        auto p = pencere();
        p->show();
        if (satir >= 0) {
            p->CariListele(QString());
            bekle();
            p->cxGrid1()->setCurrentViewRow(satir);
        }
        ModalBekleyici bekleyici;
        bool ikinciGorunur = true;
        // The times of day are set on purpose: the server must receive whole days, with the times
        // dropped.
        const QDateTime t1(QDate(2024, 3, 1), QTime(15, 45));
        const QDateTime t2(QDate(2024, 3, 31), QTime(23, 59));
        // Answers the date dialog: it notes whether the second date is offered, sets both dates
        // and confirms.
        bekleyici.uzerine<Ttarihsec>([&](Ttarihsec *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Tarih Seç"));
            ikinciGorunur = d->DateTimePicker2()->isVisible();
            d->DateTimePicker1()->setDateTime(t1);
            d->DateTimePicker2()->setDateTime(t2);
            QTest::mouseClick(d->Button1(), Qt::LeftButton);
        });
        QAction *eylem = oge == QLatin1String("C1")      ? p->C1()
                         : oge == QLatin1String("alsat") ? p->CariAlSatTablosuSatcl1()
                                                         : p->CariTopluAlacakVadeleri1();
        eylem->trigger();
        bekle();

        QCOMPARE(ikinciGorunur, ikiTarih);
        const QList<SigninSunucusu::Cagri> cagrilar = m_sunucu->cagrilar(QStringLiteral("RaporGetir"));
        QCOMPARE(cagrilar.size(), 1);
        const QVariantList d = cagrilar.at(0).degerler;
        QFETCH(int, raporno);
        QFETCH(int, carino);
        QFETCH(QString, satici);
        // Whole days counted from a fixed base day, so 15:45 and 23:59 add nothing; with a single
        // date, both day values come from t1.
        const double gun1 = QDate(1899, 12, 30).daysTo(t1.date());
        const double gun2 = QDate(1899, 12, 30).daysTo((ikiTarih ? t2 : t1).date());
        // Arguments in order: the report number twice, the session's Sirano 42, the customer
        // number, the seller text, then the first and last day.
        QCOMPARE(d, (QVariantList{raporno, raporno, 42, carino, satici, gun1, gun2}));

        QFile pdf(yol);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The file holds exactly the report bytes the server fixture serves.
        QCOMPARE(pdf.readAll(), fixtureRaporu(raporno));
        // The saved file is handed to the desktop exactly once, as a local file URL.
        QCOMPARE(m_acici.acilanlar, QList<QUrl>{QUrl::fromLocalFile(yol)});
    }

    void raporIcinSatirGerekir_data()
    {
        QTest::addColumn<QString>("oge");
        QTest::newRow("cari özeti") << "C1";
        QTest::newRow("alış satış") << "alsat";
    }

    void raporIcinSatirGerekir()
    {
        QFETCH(QString, oge);
        auto p = pencere();
        p->show();
        p->CariListele(QStringLiteral("MERKEZ")); // one row, without a customer number
        bekle();
        ModalBekleyici bekleyici;
        (oge == QLatin1String("C1") ? p->C1() : p->CariAlSatTablosuSatcl1())->trigger();
        bekle();
        // For a customer without a number, no date dialog opens and no report is fetched.
        QVERIFY(!bekleyici.gorulenler().contains(QStringLiteral("Ttarihsec")));
        QCOMPARE(m_sunucu->sayi(QStringLiteral("RaporGetir")), 0);
    }

    void tarihSecilmezseRaporYok()
    {
        auto p = pencere();
        p->show();
        ModalBekleyici bekleyici;
        // Closing the date dialog instead of confirming cancels the report.
        bekleyici.uzerine<Ttarihsec>([](Ttarihsec *d) { d->close(); });
        p->CariTopluAlacakVadeleri1()->trigger();
        bekle();
        QCOMPARE(m_sunucu->sayi(QStringLiteral("RaporGetir")), 0);
        QVERIFY(m_acici.acilanlar.isEmpty());
    }

    void tarihDialogu()
    {
        Ttarihsec d(nullptr);
        QCOMPARE(d.Label1()->text(), QStringLiteral("Tarih 1:"));
        // Buddies let each label's shortcut move the focus to its date field.
        QCOMPARE(d.Label1()->buddy(), d.DateTimePicker1());
        QCOMPARE(d.Label2()->buddy(), d.DateTimePicker2());
        // Both dates start at today.
        QCOMPARE(d.tarih1(), QDate::currentDate());
        QCOMPARE(d.tarih2(), QDate::currentDate());
        d.show();
        // tekTarih hides the second date together with its label.
        d.tekTarih();
        QVERIFY(!d.DateTimePicker2()->isVisible() && !d.Label2()->isVisible());
    }

    void ekranGoruntusu()
    {
        auto p = pencere();
        p->show();
        p->CariListele(QString());
        bekle();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        // Screenshots go under the build directory named in the environment, or under the
        // temporary folder when it is unset.
        const QString klasor =
            qEnvironmentVariable("PARVELA_TEST_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(klasor));
        QVERIFY(p->grab().save(klasor + QStringLiteral("/customer-selection.png")));
    }
};

QTEST_MAIN(TestSeccari)
#include "tst_seccari.moc"
