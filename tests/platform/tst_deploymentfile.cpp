/*
 * Checks how platform::Deployment merges each setting from a system file, a personal file and
 * environment variables, with both files placed in a temporary directory. initTestCase points the
 * system file there through an environment variable and the personal file through XDG_CONFIG_HOME.
 * init clears every override variable so that one row's variable cannot leak into the next. The
 * precedence slot is table-driven: each row writes or removes both files, may set one variable,
 * then calls the Deployment getter chosen by a short key and compares its string form. Two more
 * slots check that an edited file is read again and where the system file lives by default.
 */
#include "platform/Deployment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Deployment values from the system file, the personal file and the environment, strongest last.
class TestDeploymentFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase; write() rewrites or removes it for every row, and the personal
    // file likewise.
    QString m_systemFile;
    QString m_userFile;

    // Every override variable Deployment is tested with. init unsets each one before every test,
    // because a variable left by one row would beat the files of the rows after it. The list is a
    // function-local static, built on the first call.
    static const QList<QByteArray> &variables()
    {
        static const QList<QByteArray> names{"PARVELA_UPDATE_URL", "PARVELA_PUBLIC_IP_URL", "PARVELA_LAN_SERVER",
                                             "PARVELA_SERVER_PORT", "PARVELA_WEB_SITE", "PARVELA_SERVER_CA",
                                             "PARVELA_SERVER_PIN", "PARVELA_SERVER_PLAIN", "PARVELA_SERVER_NAME"};
        return names;
    }

    // Removing first lets a null text mean no file at all, which is how rows say "no file". An
    // empty but non-null text still leaves an empty file. A failing QVERIFY here returns only from
    // this helper, so the caller carries on after the failure is recorded.
    static void write(const QString &path, const QString &text)
    {
        QFile::remove(path);
        if (text.isNull())
            return;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The folders are made once here because write() does not create parent folders.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("etc/parvela")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("home/parvela")));
        m_systemFile = m_dir.filePath(QStringLiteral("etc/parvela/parvela.conf"));
        m_userFile = m_dir.filePath(QStringLiteral("home/parvela/parvela.conf"));
        // Deployment reads the system file from the path in this variable, so the test never
        // touches the real one.
        qputenv("PARVELA_SYSTEM_CONFIG", m_systemFile.toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        // Every personal-file row depends on this match: if the personal path were resolved
        // anywhere else, those rows would write a file that Deployment never reads.
        QCOMPARE(platform::Deployment::userSettingsFile(), m_userFile);
    }

    void init()
    {
        for (const QByteArray &variable : variables())
            qunsetenv(variable.constData());
    }

    void precedence_data()
    {
        QTest::addColumn<QString>("system"); // null: no file
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("environment"); // "NAME=value", empty: none
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // %SYSTEM% and %USER%: the files' folders

        // A null QString, which write() turns into "remove the file".
        const QString noFile;
        const QString lan = QStringLiteral("lan");
        // With no file and no variable, the row expects the getter's built-in address.
        QTest::newRow("no files: built-in default") << noFile << noFile << QByteArray() << lan << "192.168.1.2";
        QTest::newRow("system file for every dealer")
            << "lan-server=10.1.2.3\n" << noFile << QByteArray() << lan << "10.1.2.3";
        QTest::newRow("personal file over system file")
            << "lan-server=10.1.2.3\n" << "lan-server=10.9.9.9\n" << QByteArray() << lan << "10.9.9.9";
        QTest::newRow("environment over both files") << "lan-server=10.1.2.3\n" << "lan-server=10.9.9.9\n"
                                                      << QByteArray("PARVELA_LAN_SERVER=127.0.0.1") << lan << "127.0.0.1";
        QTest::newRow("blank personal value keeps the system's")
            << "lan-server=10.1.2.3\n" << "lan-server=  \n" << QByteArray() << lan << "10.1.2.3";
        QTest::newRow("blank environment keeps the file's")
            << "lan-server=10.1.2.3\n" << noFile << QByteArray("PARVELA_LAN_SERVER= ") << lan << "10.1.2.3";
        // Only unsectioned keys count. The commented line is skipped and the key under [eski] is
        // not read, so the built-in address stands.
        QTest::newRow("comment and other section are not settings")
            << "#lan-server=10.1.2.3\n[eski]\nlan-server=10.4.4.4\n" << noFile << QByteArray() << lan << "192.168.1.2";

        const QString port = QStringLiteral("port");
        QTest::newRow("port from the system file") << "server-port=9443\n" << noFile << QByteArray() << port << "9443";
        QTest::newRow("port from the environment over the file")
            << "server-port=9443\n" << noFile << QByteArray("PARVELA_SERVER_PORT=40123") << port << "40123";
        // 99999 does not fit a port, so the file's value is not used and the row expects 9090 in
        // its place.
        QTest::newRow("port out of range in a file") << "server-port=99999\n" << noFile << QByteArray() << port << "9090";

        // A trailing slash is removed from the update address, so the caller can append paths to
        // it.
        QTest::newRow("update address without trailing slash")
            << "update-url=https://guncelleme.parvela.test/\n" << noFile << QByteArray() << "update"
            << "https://guncelleme.parvela.test";
        // The address must come back as one string, comma included, and not be split at the comma.
        QTest::newRow("address with a comma read whole")
            << "web-site=http://site.parvela.test/a,b\n" << noFile << QByteArray() << "web" << "http://site.parvela.test/a,b";
        QTest::newRow("public address service from the personal file")
            << noFile << "public-ip-url=http://ip.parvela.test\n" << QByteArray() << "public" << "http://ip.parvela.test";

        const QString ca = QStringLiteral("ca");
        // A relative certificate path from a file is resolved against the folder of the file that
        // gave it. %SYSTEM% stands for that folder.
        QTest::newRow("certificate beside the system file")
            << "server-ca=ca.pem\n" << noFile << QByteArray() << ca << "%SYSTEM%/ca.pem";
        // The personal file wins, so its relative "kendi/ca.pem" is resolved against the personal
        // folder, not the system one.
        QTest::newRow("certificate beside the personal file")
            << "server-ca=ca.pem\n" << "server-ca=kendi/ca.pem\n" << QByteArray() << ca << "%USER%/kendi/ca.pem";
        QTest::newRow("absolute certificate path kept")
            << "server-ca=/srv/pki/ca.pem\n" << noFile << QByteArray() << ca << "/srv/pki/ca.pem";
        // A path from the environment is returned as written, without being resolved against
        // either file's folder.
        QTest::newRow("environment path taken as given")
            << "server-ca=ca.pem\n" << noFile << QByteArray("PARVELA_SERVER_CA=yerel/ca.pem") << ca << "yerel/ca.pem";
        QTest::newRow("pinned certificate from the system file")
            << "server-pin=sunucu.pem\n" << noFile << QByteArray() << "pin" << "%SYSTEM%/sunucu.pem";
        QTest::newRow("server name from the system file")
            << "server-name=siparis.parvela.test\n" << noFile << QByteArray() << "name" << "siparis.parvela.test";
        QTest::newRow("server name from the environment over the file")
            << "server-name=siparis.parvela.test\n" << noFile << QByteArray("PARVELA_SERVER_NAME=yedek.parvela.test") << "name"
            << "yedek.parvela.test";
        QTest::newRow("plain connection from a file") << "server-plain=1\n" << noFile << QByteArray() << "plain" << "1";
    }

    void precedence()
    {
        QFETCH(QString, system);
        QFETCH(QString, user);
        QFETCH(QByteArray, environment);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        write(m_systemFile, system);
        write(m_userFile, user);
        // The name is split off at the first '='. For "PARVELA_SERVER_PORT=40123" the name is
        // PARVELA_SERVER_PORT and the value is 40123. A value that itself holds '=' stays whole.
        if (!environment.isEmpty()) {
            const qsizetype equals = environment.indexOf('=');
            qputenv(environment.left(equals).constData(), environment.mid(equals + 1));
        }

        using platform::Deployment;
        // Maps each row's key to its getter. The numeric and boolean getters are wrapped so that
        // every row compares a QString; for example, a true plain-connection flag becomes "1".
        const QHash<QString, std::function<QString()>> values{
            {QStringLiteral("lan"), &Deployment::lanServerAddress},
            {QStringLiteral("port"), [] { return QString::number(Deployment::serverPort()); }},
            {QStringLiteral("update"), &Deployment::updateBaseUrl},
            {QStringLiteral("web"), &Deployment::webSite},
            {QStringLiteral("public"), &Deployment::publicAddressUrl},
            {QStringLiteral("ca"), &Deployment::serverCaFile},
            {QStringLiteral("pin"), &Deployment::serverPinnedCertificate},
            {QStringLiteral("name"), &Deployment::serverName},
            {QStringLiteral("plain"), [] { return QString::number(Deployment::plainServerConnection()); }},
        };
        // The temporary folders are known only at run time, so the data table uses placeholders
        // and they are filled in here.
        expected.replace(QLatin1String("%SYSTEM%"), m_dir.filePath(QStringLiteral("etc/parvela")));
        expected.replace(QLatin1String("%USER%"), m_dir.filePath(QStringLiteral("home/parvela")));
        QCOMPARE(values.value(value)(), expected);
    }

    // A changed file is read again: a distributor's edit needs no restart of a waiting login.
    void changedFileIsReadAgain()
    {
        write(m_systemFile, QStringLiteral("server-port=9443\n"));
        QCOMPARE(platform::Deployment::serverPort(), quint16(9443));
        // A second write with other content. The getter must return the new port rather than a
        // value kept from the first read.
        write(m_systemFile, QStringLiteral("server-port=10443\n"));
        QCOMPARE(platform::Deployment::serverPort(), quint16(10443));
    }

    void systemFileIsInEtc()
    {
        // The variable is saved and restored around the call so that later slots keep the
        // redirected system file. It is restored before QCOMPARE, because a failing QCOMPARE
        // returns from the slot at once.
        const QByteArray saved = qgetenv("PARVELA_SYSTEM_CONFIG");
        qunsetenv("PARVELA_SYSTEM_CONFIG");
        const QString file = platform::Deployment::systemSettingsFile();
        qputenv("PARVELA_SYSTEM_CONFIG", saved);
        // With the variable unset, the system file is expected at this fixed path.
        QCOMPARE(file, QStringLiteral("/etc/parvela/parvela.conf"));
    }
};

// Runs the slots under a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestDeploymentFile)
#include "tst_deploymentfile.moc"
