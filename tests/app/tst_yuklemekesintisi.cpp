#include "AramaKutusu.h"
#include "FaultProxy.h"
#include "MesgulGostergesi.h"
#include "ProtocolServer.h"
#include "WireFixtureServer.h"
#include "StokSayfasi.h"
#include "WireFixtureMethods.h"
#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"
#include "widgets/DataGrid.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The stock list loads in the background through a connection whose answer stops among the
// rows: the window goes on working meanwhile, and the user is told of the failure instead of
// being shown part of the list.
class TestYuklemeKesintisi : public QObject
{
    Q_OBJECT

    std::unique_ptr<WireFixtureServer> m_fixture;
    TSonucBilgisi m_sbilgi;
    QStringList m_mesajlar;

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<WireFixtureServer>();
        MesajYanitlayiciKur([this](int, const QString &metin, int, int) {
            m_mesajlar.append(metin);
            return mesaj::SonucTamam;
        });
    }

    void durakSayanCevaptaPencereCalisirVeListeYarimKalmaz()
    {
        // 300 rows are about 90 kB; the answer stops after 8000 bytes of the connection, past
        // the TLS handshake and the greeting, among the rows.
        const qint64 durak = 8000;
        FaultProxy proxy(m_fixture->port(), [durak](int) {
            FaultProxy::Script script;
            script.answer = {FaultProxy::Action::Stall, durak, FaultProxy::Origin::ConnectionStart};
            return script;
        });
        DSConnection bagc;
        bagc.setParam(QStringLiteral("Port"), QString::number(proxy.port()));
        bagc.setTimeouts(2000, 1000);

        QWidget pencere;
        auto *sayfa = new StokSayfasi(bagc, m_sbilgi, &pencere);
        pencere.resize(1300, 700);
        sayfa->resize(1300, 700);
        pencere.show();
        // What the list showed before: it must not stay either, as if it answered the search.
        sayfa->stok().addColumn({QStringLiteral("STOK_STOKNO"), ValueType::Int32, 0});
        sayfa->stok().open();
        sayfa->stok().appendRow({999});

        QSignalSpy baslik(sayfa, &StokSayfasi::baslikDegisti);
        QSignalSpy bitti(sayfa, &StokSayfasi::aramaBitti);
        int tikler = 0;
        int bitenceTikler = -1;
        bool yukleniyorGorundu = false;
        QTimer saat;
        saat.setInterval(10);
        connect(&saat, &QTimer::timeout, this, [&] {
            ++tikler;
            if (tikler == 5) {
                // The user goes on typing while the list loads.
                yukleniyorGorundu = !sayfa->gifstokara()->isHidden() && !sayfa->grid()->isAttached();
                QTest::keyClicks(sayfa->araedit(), QStringLiteral("x"));
            }
        });
        connect(sayfa, &StokSayfasi::aramaBitti, this, [&] { bitenceTikler = tikler; });
        saat.start();

        sayfa->araedit()->setFocus();
        QTest::keyClicks(sayfa->araedit(), QStringLiteral("300"));
        QTest::keyClick(sayfa->araedit(), Qt::Key_Return);
        QVERIFY(bitti.wait(20000));
        saat.stop();
        QVERIFY(platform::Task::waitForAll());

        // The UI thread ran all along: the timer ticked and the typing reached the box.
        QVERIFY2(bitenceTikler >= 5, qPrintable(m_mesajlar.join(QLatin1Char(' '))));
        QVERIFY(yukleniyorGorundu);
        QCOMPARE(sayfa->araedit()->text(), QStringLiteral("300X"));
        // The answer did stop among the rows.
        QCOMPARE(proxy.answerBytes(0), durak);
        // The failure is told; neither part of the answer nor the old list is shown.
        QCOMPARE(m_mesajlar, QStringList{QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")});
        QCOMPARE(sayfa->stok().rowCount(), 0);
        QCOMPARE(sayfa->grid()->rowCount(), 0);
        QVERIFY(sayfa->grid()->isAttached());
        QCOMPARE(baslik.last().at(0).toString(), QStringLiteral("Stok Listesi"));
        QVERIFY(sayfa->gifstokara()->isHidden());
        QVERIFY(sayfa->araedit()->isEnabled());
    }

    void cleanupTestCase()
    {
        MesajYanitlayiciKur({});
        m_fixture->server().stop();
    }
};

QTEST_MAIN(TestYuklemeKesintisi)
#include "tst_yuklemekesintisi.moc"
