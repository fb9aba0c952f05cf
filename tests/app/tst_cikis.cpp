#include "ProgramBaslangici.h"
#include "AnaPencereSunucusu.h"
#include "TForm1.h"

#include "StoreDb.h"
#include "StoreStatement.h"
#include "identity/MesajGoster.h"
#include "signin/Tgirisform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

const char *const istemciBayragi = "--istemci";
// What the client run returns when its event loop ended before the exit path ended the process.
constexpr int donguBitti = 3;

// The client as the program block runs it, through the real QApplication event loop. The test
// only answers the dialogs: it signs in, says "Evet" to the exit question and closes the window
// once the start-up task has ended. With PARVELA_TEST_OLU_PORT the server is unreachable by then.
int istemciCalistir(int argc, char **argv)
{
    QApplication app(argc, argv);
    ProgramBaslangici::uygula(app);
    MesajYanitlayiciKur([](int, const QString &, int dugmeler, int) {
        return dugmeler == mesaj::SetEvetHayir ? mesaj::SonucEvet : mesaj::SonucTamam;
    });
    TForm1 form;
    QTimer doldur;
    doldur.setInterval(50);
    QObject::connect(&doldur, &QTimer::timeout, [] {
        auto *giris = qobject_cast<Tgirisform *>(QApplication::activeModalWidget());
        if (!giris || giris->girisSuruyor() || !giris->Button1()->isEnabled())
            return;
        giris->adi()->setText(QStringLiteral("BAYI"));
        giris->sifre()->setText(QStringLiteral("1234"));
        QTest::mouseClick(giris->Button1(), Qt::LeftButton);
    });
    doldur.start();
    QObject::connect(&form, &TForm1::baslangicTamamlandi, &form, [&form] {
        const QByteArray oluPort = qgetenv("PARVELA_TEST_OLU_PORT");
        if (!oluPort.isEmpty())
            form.bagc().setParam(QStringLiteral("Port"), QString::fromLatin1(oluPort));
        std::printf("KAPANIYOR\n");
        std::fflush(stdout);
        QTimer::singleShot(0, &form, &QWidget::close);
    });
    form.FormCreate();
    doldur.stop();
    app.exec();
    return donguBitti;
}

} // namespace

// Closing the main window through the real event loop: the exit notice reaches the server and
// the process ends with code 0 from the exit path, within a few seconds against a dead server.
class TestCikis : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;
    QTemporaryDir m_ev;

    int cikisSayisi()
    {
        StoreStatement q = m_sunucu->db().prepare("SELECT COUNT(*) FROM oturum_olayi WHERE tur = 'cikis'");
        return q.step() ? q.int32(0) : -1;
    }

    // Runs the client to its end; returns the milliseconds from closing to the process end.
    qint64 istemciyiCalistir(const QByteArray &oluPort)
    {
        QProcess istemci;
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("HOME"), m_ev.path());
        ortam.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ev.path() + QStringLiteral("/.config"));
        if (!oluPort.isEmpty())
            ortam.insert(QStringLiteral("PARVELA_TEST_OLU_PORT"), QString::fromLatin1(oluPort));
        istemci.setProcessEnvironment(ortam);
        istemci.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer kapanis;
        bool kapaniyor = false;
        // The server's web side answers from this thread's event loop, so wait in it.
        QEventLoop dongu;
        connect(&istemci, &QProcess::readyReadStandardOutput, &dongu, [&] {
            if (!kapaniyor && istemci.readAllStandardOutput().contains("KAPANIYOR")) {
                kapaniyor = true;
                kapanis.start();
            }
        });
        connect(&istemci, &QProcess::finished, &dongu, &QEventLoop::quit);
        connect(&istemci, &QProcess::errorOccurred, &dongu, &QEventLoop::quit);
        QTimer::singleShot(120000, &dongu, &QEventLoop::quit);
        istemci.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(istemciBayragi)});
        dongu.exec();
        const qint64 sure = kapaniyor ? kapanis.elapsed() : -1;
        if (istemci.state() != QProcess::NotRunning) {
            istemci.kill();
            istemci.waitForFinished();
        }
        [&] {
            QVERIFY2(kapaniyor, "the client signed in and closed its window");
            QCOMPARE(istemci.exitStatus(), QProcess::NormalExit);
            QCOMPARE(istemci.exitCode(), 0); // donguBitti: the loop ended before the exit path
        }();
        return sure;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        QVERIFY(m_ev.isValid());
        m_sunucu = anaPencereSunucusu(200, 4);
        buIstasyonuKaydet(*m_sunucu, QStringLiteral("BAYI"));
    }

    void cikisBildirimiSunucuyaUlasir()
    {
        const int once = cikisSayisi();
        istemciyiCalistir({});
        QCOMPARE(cikisSayisi(), once + 1);
    }

    void oluSunucudaBeklemeSinirli()
    {
        QTcpServer kapali;
        QVERIFY(kapali.listen(QHostAddress::LocalHost, 0));
        const QByteArray port = QByteArray::number(kapali.serverPort());
        kapali.close();
        const qint64 sure = istemciyiCalistir(port);
        // The connection check alone would retry for 5.5 s; the exit waits a few seconds at most.
        QVERIFY2(sure >= 0 && sure < 5500, qPrintable(QString::number(sure)));
    }
};

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], istemciBayragi) == 0)
            return istemciCalistir(argc, argv);
    }
    QApplication app(argc, argv);
    TestCikis test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cikis.moc"
