#include "IstemciYukleyici.h"
#include "ProgramBaslangici.h"
#include "AnaPencereSunucusu.h"

#include "identity/MesajGoster.h"
#include "signin/Tgirisform.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

const char *const istemciBayragi = "--istemci";

// The program file as main() runs it: the login window first, the rest of the client loaded
// from its module behind it. "Giriş" is pressed at once, before the module can have the window.
// Prints what the run came to: the main window, or the message the program showed.
int istemciCalistir(int argc, char **argv)
{
    QApplication app(argc, argv);
    ProgramBaslangici::uygula(app);
    MesajYanitlayiciKur([](int, const QString &metin, int, int) {
        std::printf("MESAJ %s\n", qPrintable(QString(metin).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
        return mesaj::SonucTamam;
    });
    auto *giris = new Tgirisform(nullptr);
    giris->setModal(true);
    IstemciYukleyici::ilkBoyamadanSonraYukle(giris);
    giris->show();
    QTimer::singleShot(0, giris, [giris] {
        giris->adi()->setText(QStringLiteral("BAYI"));
        giris->sifre()->setText(QStringLiteral("1234"));
        QTest::mouseClick(giris->Button1(), Qt::LeftButton);
    });
    QTimer anaPencere;
    anaPencere.setInterval(50);
    QObject::connect(&anaPencere, &QTimer::timeout, [] {
        for (QWidget *pencere : QApplication::topLevelWidgets()) {
            if (qstrcmp(pencere->metaObject()->className(), "TForm1") == 0 && pencere->isVisible()) {
                // Only the payment browser needs GL; the start must not have opened it.
                std::printf("GL %s\n", QOpenGLContext::globalShareContext() ? "acik" : "kapali");
                std::printf("ANAPENCERE %s\n", qPrintable(pencere->windowTitle()));
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
    });
    anaPencere.start();
    return app.exec();
}

struct Calisma
{
    int cikisKodu = -1;
    QByteArray cikti;
};

} // namespace

// The program start as the installed program runs it, against the reference server.
class TestProgramBaslangici : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;
    QTemporaryDir m_ev;

    Calisma calistir(const QString &eklentiDizini)
    {
        QProcess istemci;
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("HOME"), m_ev.path());
        ortam.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ev.path() + QStringLiteral("/.config"));
        ortam.insert(QStringLiteral("PARVELA_EKLENTI_DIZINI"), eklentiDizini);
        istemci.setProcessEnvironment(ortam);
        istemci.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server's web side answers from this thread's event loop, so wait in it.
        QEventLoop dongu;
        connect(&istemci, &QProcess::finished, &dongu, &QEventLoop::quit);
        connect(&istemci, &QProcess::errorOccurred, &dongu, &QEventLoop::quit);
        QTimer::singleShot(120000, &dongu, &QEventLoop::quit);
        istemci.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(istemciBayragi)});
        dongu.exec();
        if (istemci.state() != QProcess::NotRunning) {
            istemci.kill();
            istemci.waitForFinished();
            return {};
        }
        return {istemci.exitStatus() == QProcess::NormalExit ? istemci.exitCode() : -1, istemci.readAllStandardOutput()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        QVERIFY(m_ev.isValid());
        // No opening advert comes up after sign-in: these tests drive the main window itself.
        m_sunucu = anaPencereSunucusu(200, 4);
        buIstasyonuKaydet(*m_sunucu, QStringLiteral("BAYI"));
    }

    // The module takes over the window shown first, carries out the attempt pressed before it
    // came, and opens the main window; no GL context was made on the way.
    void modulGirisiVeAnaPencereyiAcar()
    {
        const Calisma c = calistir(QStringLiteral(PARVELA_MODUL_DIZINI));
        QVERIFY2(c.cikti.contains("ANAPENCERE Parvela Online Sipariş Programı"),
                 qPrintable(QString::number(c.cikisKodu) + QLatin1Char(' ') + QString::fromUtf8(c.cikti)));
        QVERIFY(c.cikti.contains("GL kapali"));
        QCOMPARE(c.cikisKodu, 0);
    }

    // Without the module the program says so in Turkish and ends, instead of a window that
    // can never sign in.
    void modulYoksaSoylerVeBiter()
    {
        QTemporaryDir bos;
        const Calisma c = calistir(bos.path());
        QVERIFY2(c.cikti.contains("MESAJ Program dosyaları eksik ya da bozuk"), c.cikti.constData());
        QVERIFY(!c.cikti.contains("ANAPENCERE"));
        QCOMPARE(c.cikisKodu, 1);
    }
};

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], istemciBayragi) == 0)
            return istemciCalistir(argc, argv);
    }
    QApplication app(argc, argv);
    TestProgramBaslangici test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programbaslangici.moc"
