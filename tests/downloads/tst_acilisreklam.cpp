/*
 * Exercises the Tacilisreklam viewer against a loopback ServerFixture whose acilis_ekrani table
 * holds three adverts of tur 1. initTestCase signs in once, reads those adverts' titles and keys
 * in server order into m_reklamlar and copies the rows to reklam_yedek. Any advert a case changes
 * through reklamDegistir is put back by cleanup, which first waits for every background task and
 * then restores the rows from that copy. Cases that need a viewer open their own through
 * gosterilmis or Ac, and most wait for its loads with yuklemeBekle, which returns at once when
 * nothing is loading. Keys go to the window handle, so they pass through the window system rather
 * than to a chosen widget.
 */
#include "FaultProxy.h"
#include "ServerFixture.h"
#include "../signin/TestOrtami.h"

#include "StoreDb.h"
#include "StoreStatement.h"
#include "downloads/Tacilisreklam.h"
#include "downloads/TacilisreklamResmi.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"
#include "remote/TransferRecords.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTcpServer>
#include <QTest>

namespace {

// The one message text expected when the server cannot be reached; sunucuYoksaMesajVeBosPencere
// compares the recorded texts against it.
const QString baglantiMesaji = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// What a screen reader reads for a widget.
QString okunan(QWidget *w)
{
    // queryAccessibleInterface can give null for a widget with no interface, and the empty string
    // then stands for "nothing read".
    QAccessibleInterface *arayuz = QAccessible::queryAccessibleInterface(w);
    return arayuz ? arayuz->text(QAccessible::Name) : QString();
}

// Waits until the viewer's loads have ended (at once when none runs).
bool yuklemeBekle(Tacilisreklam &v)
{
    // A spy made after yuklemeBitti was emitted would wait for nothing, so a viewer that is not
    // loading counts as already done.
    if (!v.yukleniyor())
        return true;
    // The spy is made before waiting so that an emission during wait() is not missed.
    QSignalSpy bitti(&v, &Tacilisreklam::yuklemeBitti);
    // False when no yuklemeBitti arrives within 20 seconds, which fails the calling QVERIFY.
    return bitti.wait(20000);
}

// One advert's title and key as read in initTestCase, kept in sira, sirano order so that index 0
// is the advert shown as "1 / 3".
struct ReklamKaydi
{
    QString baslik;
    QString arama;
};

} // namespace

// The opening advert viewer against the reference server on loopback.
class TestAcilisReklam : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;
    // Opened once and closed again in initTestCase; every viewer made through gosterilmis without
    // an argument uses it.
    std::unique_ptr<DSConnection> m_bag;
    // Login result of the test account, passed to every Ac call.
    TSonucBilgisi m_bilgi;
    QList<ReklamKaydi> m_reklamlar;

    // The viewer shown on `bag` (the test's own connection when none).
    std::unique_ptr<Tacilisreklam> gosterilmis(DSConnection *bag = nullptr)
    {
        // The viewer has no parent, so the unique_ptr is its only owner and the viewer goes when
        // the case ends.
        std::unique_ptr<Tacilisreklam> v(Tacilisreklam::Ac(nullptr, bag ? *bag : *m_bag, m_bilgi));
        v->show();
        // Only a warning: key clicks on windowHandle() need an exposed window, and a later check
        // fails if it was not.
        if (!QTest::qWaitForWindowExposed(v.get()))
            qWarning("advert viewer not exposed");
        return v;
    }

    // The advert number `sira` (from 1) of the server's order.
    void reklamDegistir(int sira, const char *alan, const QVariant &deger)
    {
        // The column name is pasted into the SQL while the value and the offset are bound. The
        // subquery picks the advert at zero-based offset sira - 1 in the same sira, sirano order
        // as initTestCase, e.g. sira 2 gives OFFSET 1, the second advert.
        StoreStatement q = m_sunucu->db().prepare(
            QByteArray("UPDATE acilis_ekrani SET ") + alan
            + " = ?1 WHERE sirano = (SELECT sirano FROM acilis_ekrani WHERE tur = 1 ORDER BY sira, sirano LIMIT 1 OFFSET ?2)");
        // A QByteArray is stored as a blob, so picture bytes stay bytes; every other value goes in
        // as text.
        if (deger.typeId() == QMetaType::QByteArray)
            q.bindBlob(1, deger.toByteArray());
        else
            q.bind(1, deger.toString());
        q.bind(2, sira - 1);
        q.run();
    }

    // Checks a viewer that should have closed: hidden, with the given result, and exactly one of
    // accepted or rejected emitted to match it.
    void kapanirsa(Tacilisreklam &v, int beklenenSonuc, QSignalSpy &kabul, QSignalSpy &ret)
    {
        QVERIFY(!v.isVisible());
        QCOMPARE(v.result(), beklenenSonuc);
        QCOMPARE(kabul.count(), beklenenSonuc == QDialog::Accepted ? 1 : 0);
        QCOMPARE(ret.count(), beklenenSonuc == QDialog::Rejected ? 1 : 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        // The 200 and 4 go to ServerFixture as they are.
        m_sunucu = std::make_unique<ServerFixture>(200, 4);
        m_bag = m_sunucu->connect(QStringLiteral("BAYI"));
        m_bag->close();
        m_bilgi = m_sunucu->login(QStringLiteral("BAYI"));
        // Copy of the adverts so that cleanup can put back whatever reklamDegistir changed.
        m_sunucu->db().exec("CREATE TABLE reklam_yedek AS SELECT * FROM acilis_ekrani WHERE tur = 1");
        StoreStatement q = m_sunucu->db().prepare("SELECT baslik, arama FROM acilis_ekrani WHERE tur = 1 ORDER BY sira, sirano");
        while (q.step())
            m_reklamlar.append({q.text(0), q.text(1)});
        // The "n / 3" counters and the m_reklamlar[0..2] indexes below all rest on exactly three
        // adverts.
        QCOMPARE(m_reklamlar.size(), 3);
    }

    void cleanup()
    {
        // Waiting first means no load is still reading the table while it is rewritten.
        QVERIFY(platform::Task::waitForAll());
        // Delete then insert from the copy returns the adverts to their first state, sira and
        // sirano included, so the next case sees the same order.
        m_sunucu->db().exec("DELETE FROM acilis_ekrani WHERE tur = 1;"
                            "INSERT INTO acilis_ekrani SELECT * FROM reklam_yedek;");
    }

    void ilkReklamOkunurGosterilir()
    {
        // Lives for the whole case and records the messages the viewer shows; checked to be empty
        // further down.
        TestOrtami ortam;
        auto v = gosterilmis();
        // While the first load runs, both page buttons are disabled and gifstokara is shown.
        QVERIFY(!v->Button1()->isEnabled() && !v->Button2()->isEnabled());
        QVERIFY(v->gifstokara()->isVisible());
        QVERIFY(yuklemeBekle(*v));

        QCOMPARE(v->Label1()->text(), m_reklamlar[0].baslik);
        QCOMPARE(v->Label2()->text(), QStringLiteral("1 / 3"));
        QCOMPARE(v->arama(), m_reklamlar[0].arama);
        // The first advert's picture in the reference data is 600 by 400.
        QCOMPARE(v->cxImage1()->resim().size(), QSize(600, 400));
        QVERIFY(v->Button1()->isEnabled() && v->Button2()->isEnabled());
        QVERIFY(!v->gifstokara()->isVisible());
        // Title and counter are read as they are shown; every control has a name.
        QCOMPARE(okunan(v->Label1()), m_reklamlar[0].baslik);
        QCOMPARE(okunan(v->Label2()), QStringLiteral("1 / 3"));
        // Each listed control must give a screen reader a non-empty name; the class name labels
        // the failure.
        for (QWidget *w : {static_cast<QWidget *>(v->Button1()), static_cast<QWidget *>(v->Button2()),
                           static_cast<QWidget *>(v->Button1xxx()), static_cast<QWidget *>(v->cxImage1()),
                           static_cast<QWidget *>(v->yakinlastirma()),
                           static_cast<QWidget *>(v->gifstokara())})
            QVERIFY2(!okunan(w).isEmpty(), w->metaObject()->className());
        QVERIFY(ortam.mesajlar.isEmpty());

        // Screenshot folder under the directory named by the environment variable; mkpath also
        // succeeds when the folder already exists.
        const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR") + QStringLiteral("/screenshots");
        QDir().mkpath(klasor);
        // Layout requests are posted events, so they are handled first to grab the viewer in its
        // final layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(v->grab().save(klasor + QStringLiteral("/acilisreklam.png")));
    }

    // Buttons and arrow keys page within 1 .. count; the keys go through the window system, so
    // they reach the viewer even after the zoom bar was used.
    void sayfalama()
    {
        auto v = gosterilmis();
        QSignalSpy ret(v.get(), &QDialog::rejected);
        QVERIFY(yuklemeBekle(*v));

        // On the first advert, Button1 stays at 1 and starts no load.
        QTest::mouseClick(v->Button1(), Qt::LeftButton);
        QCOMPARE(v->sirasi(), 1);
        QVERIFY(!v->yukleniyor());

        QTest::mouseClick(v->Button2(), Qt::LeftButton);
        // The counter changes as soon as the button is pressed, while the title and key wait for
        // the load.
        QCOMPARE(v->Label2()->text(), QStringLiteral("2 / 3")); // at once, before the load ends
        QVERIFY(v->yukleniyor());
        QVERIFY(yuklemeBekle(*v));
        QCOMPARE(v->Label1()->text(), m_reklamlar[1].baslik);
        QCOMPARE(v->arama(), m_reklamlar[1].arama);

        QSlider *zoom = v->yakinlastirma();
        // A click 3 pixels from the right end of the slider raises the zoom above 100 percent and
        // gives the slider the focus.
        QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(zoom->width() - 3, zoom->height() / 2));
        QVERIFY(v->cxImage1()->yuzde() > 100);
        // Sent to the window, the key still pages although the slider had the focus.
        QTest::keyClick(v->windowHandle(), Qt::Key_Right);
        QCOMPARE(v->sirasi(), 3);
        QVERIFY(yuklemeBekle(*v));
        QCOMPARE(v->Label1()->text(), m_reklamlar[2].baslik);
        QCOMPARE(v->cxImage1()->yuzde(), 100); // a new advert starts whole

        // On the last advert, both Right and Button2 leave the viewer at 3 and start no load.
        QTest::keyClick(v->windowHandle(), Qt::Key_Right);
        QTest::mouseClick(v->Button2(), Qt::LeftButton);
        QCOMPARE(v->sirasi(), 3);
        QVERIFY(!v->yukleniyor());
        QCOMPARE(v->Label2()->text(), QStringLiteral("3 / 3"));

        // Left pages back and loads the second advert again.
        QTest::keyClick(v->windowHandle(), Qt::Key_Left);
        QVERIFY(yuklemeBekle(*v));
        QCOMPARE(v->Label1()->text(), m_reklamlar[1].baslik);
        QCOMPARE(v->Label2()->text(), QStringLiteral("2 / 3"));
        QVERIFY(v->isVisible());
        // Paging never closed the viewer.
        QCOMPARE(ret.count(), 0);
    }

    // Before the count has arrived it is 0, so Next is allowed; the loads never overlap, and
    // paging past the end before the count was known lands on the last advert.
    void ilkYuklemeSurerkenSonraki()
    {
        // The answers come slowly, so the first load surely runs while the keys are pressed.
        FaultProxy yavas(m_sunucu->server().port(), [](int) {
            // Each answer through the proxy waits 150 ms; the connection index passed to the
            // script is not used.
            FaultProxy::Script s;
            s.answer.delayMs = 150;
            return s;
        });
        auto bag = m_sunucu->connect(QStringLiteral("BAYI"));
        bag->close();
        // The new connection points at the proxy instead of the server, so only this viewer is
        // slowed.
        bag->setParam(QStringLiteral("Port"), QString::number(yavas.port()));
        auto v = gosterilmis(bag.get());
        QVERIFY(v->yukleniyor());
        QTest::keyClick(v->windowHandle(), Qt::Key_Right);
        // The count is still 0, shown as "2 / 0", and Next was allowed anyway.
        QCOMPARE(v->sirasi(), 2);
        QCOMPARE(v->Label2()->text(), QStringLiteral("2 / 0"));
        // Three more presses while a load runs; once the count is known as 3, the viewer ends on 3
        // rather than 5.
        QTest::keyClick(v->windowHandle(), Qt::Key_Right);
        QTest::keyClick(v->windowHandle(), Qt::Key_Right);
        QTest::keyClick(v->windowHandle(), Qt::Key_Right);
        QVERIFY(yuklemeBekle(*v));
        QCOMPARE(v->sirasi(), 3);
        QCOMPARE(v->Label2()->text(), QStringLiteral("3 / 3"));
        QCOMPARE(v->Label1()->text(), m_reklamlar[2].baslik);
        QCOMPARE(v->arama(), m_reklamlar[2].arama);
        QVERIFY(v->Button1()->isEnabled() && v->Button2()->isEnabled());
    }

    // Keys other than the arrows should close the viewer with no result.
    void digerTuslarSonucsuzKapatir_data()
    {
        QTest::addColumn<int>("tus");
        QTest::newRow("harf") << int(Qt::Key_A);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    void digerTuslarSonucsuzKapatir()
    {
        QFETCH(int, tus);
        auto v = gosterilmis();
        QVERIFY(yuklemeBekle(*v));
        // The first advert has a key, so the rejection below comes from the key press and not from
        // an empty key.
        QVERIFY(!v->arama().trimmed().isEmpty());
        QSignalSpy kabul(v.get(), &QDialog::accepted);
        QSignalSpy ret(v.get(), &QDialog::rejected);
        QTest::keyClick(v->windowHandle(), Qt::Key(tus));
        kapanirsa(*v, QDialog::Rejected, kabul, ret);
    }

    // A key with text accepts on a click on the picture; an empty key, or one of only blanks,
    // rejects.
    void resimTiklamasi_data()
    {
        QTest::addColumn<QString>("arama");
        QTest::addColumn<int>("sonuc");
        QTest::newRow("anahtarlı") << QStringLiteral("FREN BALATASI") << int(QDialog::Accepted);
        QTest::newRow("boş") << QStringLiteral("") << int(QDialog::Rejected);
        QTest::newRow("boşluklar") << QStringLiteral("   ") << int(QDialog::Rejected);
    }
    void resimTiklamasi()
    {
        QFETCH(QString, arama);
        QFETCH(int, sonuc);
        // Changes the first advert's key before the viewer reads it; cleanup restores it.
        reklamDegistir(1, "arama", arama);
        auto v = gosterilmis();
        QVERIFY(yuklemeBekle(*v));
        QCOMPARE(v->arama(), arama);
        QSignalSpy kabul(v.get(), &QDialog::accepted);
        QSignalSpy ret(v.get(), &QDialog::rejected);
        QTest::mouseClick(v->cxImage1(), Qt::LeftButton);
        kapanirsa(*v, sonuc, kabul, ret);
        // Closing does not clear the key, so a caller can still read it after Accepted.
        QCOMPARE(v->arama(), arama);
    }

    // An advert whose picture cannot be read changes nothing but the counter: the title, the
    // picture and the key of the advert before it stay together.
    void okunamayanResimOncekiniKorur()
    {
        // The second advert's picture becomes bytes that are not an image.
        reklamDegistir(2, "resim", QByteArray("JPEG değil"));
        auto v = gosterilmis();
        QVERIFY(yuklemeBekle(*v));
        // QImage compares by pixels, so the check below needs the first picture to stay exactly
        // the same.
        const QImage ilkResim = v->cxImage1()->resim();
        QTest::mouseClick(v->Button2(), Qt::LeftButton);
        QVERIFY(yuklemeBekle(*v));
        QCOMPARE(v->Label1()->text(), m_reklamlar[0].baslik);
        QCOMPARE(v->arama(), m_reklamlar[0].arama);
        QCOMPARE(v->cxImage1()->resim(), ilkResim);
        // Only the counter moved on; the controls are back and gifstokara is hidden, as after a
        // good load.
        QCOMPARE(v->Label2()->text(), QStringLiteral("2 / 3"));
        QVERIFY(v->Button1()->isEnabled() && v->Button2()->isEnabled());
        QVERIFY(!v->gifstokara()->isVisible());
    }

    void sunucuYoksaMesajVeBosPencere()
    {
        TestOrtami ortam;
        // Listening on port 0 takes a free port, and closing it right after leaves that port with
        // no listener.
        QTcpServer kapali;
        QVERIFY(kapali.listen(QHostAddress::LocalHost, 0));
        DSConnection olu;
        olu.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        olu.setParam(QStringLiteral("Port"), QString::number(kapali.serverPort()));
        kapali.close();
        // Never shown; its load still runs and its end is still awaited.
        std::unique_ptr<Tacilisreklam> v(Tacilisreklam::Ac(nullptr, olu, m_bilgi));
        QVERIFY(yuklemeBekle(*v));
        // Exactly one message, the connection text, and nothing else.
        QCOMPARE(ortam.metinler(), QStringList{baglantiMesaji});
        QVERIFY(v->Label1()->text().isEmpty());
        QVERIFY(v->Label2()->text().isEmpty());
        QVERIFY(v->cxImage1()->resim().isNull());
        // After the failed load the buttons are enabled again, though there is nothing to page.
        QVERIFY(v->Button1()->isEnabled() && v->Button2()->isEnabled());
    }

    // The window may go while its load is on the way; the load ends on its own.
    void yuklemeSurerkenPencereGider()
    {
        TestOrtami ortam;
        std::unique_ptr<Tacilisreklam> v(Tacilisreklam::Ac(nullptr, *m_bag, m_bilgi));
        QVERIFY(v->yukleniyor());
        // The viewer is destroyed while its load runs.
        v.reset();
        // The load must still end on its own and report nothing.
        QVERIFY(platform::Task::waitForAll());
        QVERIFY(ortam.mesajlar.isEmpty());
        QVERIFY(ortam.hatalar.isEmpty());
    }

    void resimMetniTekHaneliSonByte()
    {
        // A trailing lone hex digit becomes a last byte of its own: "AB" gives 0xAB and "C" gives
        // 0x0C.
        QCOMPARE(HexCoz(QStringLiteral("ABC")), QByteArray("\xAB\x0C", 2));
    }
};

// Expands to main(), which builds the application and runs every private slot of the class.
QTEST_MAIN(TestAcilisReklam)
#include "tst_acilisreklam.moc"
