/*
 * Tests ServerOptions::parse with a settings file written to a temporary folder and named with
 * --config, followed by optional command-line arguments. Each data row gives the file text, extra
 * arguments, a field name and an expected string. An expected string that starts with "error: "
 * means parsing must fail and the error must begin with the rest. Otherwise field renders that
 * option as text and must match, after %DIR% is replaced by the folder. Separate tests cover a
 * missing named file, the optional default file and the packaged settings file, along with its
 * commented examples.
 */
#include "ServerOptions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The order server's settings file under its command line.
class TestServerSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call writes the same file name and truncates it, so each row replaces the last. An
    // empty path means the file could not be opened, and the callers check for that.
    QString writeFile(const QString &text)
    {
        const QString path = m_dir.filePath(QStringLiteral("order-server.conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(text.toUtf8());
        return path;
    }

    // Each lambda captures the options by reference and only the requested one runs. "ports" joins
    // the two ports with a space, and "tls" joins certificate, key and folder with '|'. The name
    // must be one of these keys: for any other, value() returns an empty std::function, and
    // calling it throws std::bad_function_call.
    static QString field(const ServerOptions &o, const QString &name)
    {
        const QHash<QString, std::function<QString()>> fields{
            {QStringLiteral("db"), [&] { return o.server.databasePath; }},
            {QStringLiteral("listen"), [&] { return o.server.listenAddress; }},
            {QStringLiteral("ports"), [&] { return QStringLiteral("%1 %2").arg(o.server.port).arg(o.server.httpPort); }},
            {QStringLiteral("web"), [&] { return QString::number(o.server.web); }},
            {QStringLiteral("plain"), [&] { return QString::number(o.server.plain); }},
            {QStringLiteral("tls"), [&] { return QStringLiteral("%1|%2|%3").arg(o.server.tlsCertificate, o.server.tlsKey,
                                                                                  o.server.tlsFolder); }},
            {QStringLiteral("demo"), [&] { return QStringLiteral("%1 %2").arg(o.demo).arg(o.stockCount); }},
            {QStringLiteral("search"), [&] { return QString::number(o.server.settings.searchLimit); }},
            {QStringLiteral("installer"), [&] { return o.server.installerDigest; }},
        };
        return fields.value(name)();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void fileUnderCommandLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected"); // "error: <part of the message>" for a refusal; %DIR%: the file's folder

        // The port rows show the defaults 9090 and 8080 when neither the file nor the command line
        // gives one. A blank value or a commented line leaves them unchanged.
        QTest::newRow("ports from the file") << "port=9443\nhttp-port=8443\n" << QStringList() << "ports" << "9443 8443";
        QTest::newRow("command line wins") << "port=9443\nhttp-port=8443\n" << QStringList{"--port", "9555"} << "ports"
                                           << "9555 8443";
        QTest::newRow("defaults where neither says") << "listen=0.0.0.0\n" << QStringList() << "ports" << "9090 8080";
        QTest::newRow("blank value keeps the default") << "db=\nport=\n" << QStringList() << "ports" << "9090 8080";
        QTest::newRow("comment lines") << "#port=1\n# a note with = in it\n;port=2\n" << QStringList() << "ports"
                                       << "9090 8080";
        QTest::newRow("listen address") << "listen=0.0.0.0\n" << QStringList() << "listen" << "0.0.0.0";
        // A relative path in the file is taken from the file's folder, not the working directory.
        QTest::newRow("relative path from the file's folder") << "db=veri/siparis.db\n" << QStringList() << "db"
                                                              << "%DIR%/veri/siparis.db";
        // With no folder given, the TLS folder is the database's folder plus "/tls".
        QTest::newRow("tls folder beside the file's database")
            << "db=/var/lib/parvela/parvela-siparis.db\n" << QStringList() << "tls" << "||/var/lib/parvela/tls";
        QTest::newRow("certificate and key from the file")
            << "tls-cert=/etc/parvela/sunucu.pem\ntls-key=sunucu.key\ndb=/srv/siparis.db\n" << QStringList() << "tls"
            << "/etc/parvela/sunucu.pem|%DIR%/sunucu.key|/srv/tls";
        QTest::newRow("flag set in the file") << "no-web=true\n" << QStringList() << "web" << "0";
        QTest::newRow("flag cleared in the file") << "no-web=false\n" << QStringList() << "web" << "1";
        // "no" counts as false in the file, and the command-line flag still sets it.
        QTest::newRow("command-line flag over a cleared one") << "no-web=no\n" << QStringList{"--no-web"} << "web" << "0";
        QTest::newRow("plain on loopback from the file") << "plain=yes\nlisten=127.0.0.1\n" << QStringList() << "plain" << "1";
        QTest::newRow("demo settings") << "demo=true\nstock-count=500\n" << QStringList() << "demo" << "1 500";
        QTest::newRow("search limit") << "search-limit=250\n" << QStringList() << "search" << "250";
        const QString digest = QStringLiteral("9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08");
        // A digest of 64 hex characters in capitals is stored in small letters; 63 characters, or
        // a non-hex last character, are refused.
        QTest::newRow("installer digest, in small letters") << "installer-sha256=" + digest + "\n" << QStringList()
                                                            << "installer" << digest.toLower();
        QTest::newRow("installer digest cut short") << "installer-sha256=" + digest.left(63) + "\n" << QStringList()
                                                    << "installer" << "error: --installer-sha256 takes 64";
        QTest::newRow("installer digest with a stray character")
            << "installer-sha256=" + digest.left(63) + "g\n" << QStringList() << "installer"
            << "error: --installer-sha256 takes 64";

        QTest::newRow("unknown key") << "prot=9443\n" << QStringList() << "ports" << "error: Unknown setting \"prot\"";
        // A key under a section is named "section/key" and refused, so every setting must sit at
        // the top of the file.
        QTest::newRow("key inside a section") << "[sunucu]\nport=9443\n" << QStringList() << "ports"
                                              << "error: Unknown setting \"sunucu/port\"";
        QTest::newRow("help is no setting") << "help=true\n" << QStringList() << "ports" << "error: Unknown setting \"help\"";
        QTest::newRow("flag neither true nor false") << "no-web=belki\n" << QStringList() << "web"
                                                     << "error: \"no-web\" in %DIR%/order-server.conf must be true or false";
        QTest::newRow("bad number names the file")
            << "port=dokuz\n" << QStringList() << "ports" << "error: \"port\" in %DIR%/order-server.conf must be a number";
        QTest::newRow("bad number on the command line") << "port=9443\n" << QStringList{"--port", "x"} << "ports"
                                                        << "error: --port must be a number";
        QTest::newRow("certificate without key") << "tls-cert=a.pem\n" << QStringList() << "tls"
                                                 << "error: --tls-cert and --tls-key go together";
        QTest::newRow("plain off loopback") << "plain=true\nlisten=0.0.0.0\n" << QStringList() << "plain"
                                            << "error: --plain is allowed with a loopback --listen address only";
    }

    void fileUnderCommandLine()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, arguments);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const QString path = writeFile(file);
        QVERIFY(!path.isEmpty());
        expected.replace(QLatin1String("%DIR%"), m_dir.path());

        ServerOptions options;
        QString error;
        // The program name comes first, as in argv, and the row's arguments follow the file, which
        // is how the command line wins over it.
        const bool parsed =
            ServerOptions::parse(QStringList{"parvela-order-server", "--config", path} + arguments, options, error);
        if (expected.startsWith(QLatin1String("error: "))) {
            QVERIFY(!parsed);
            // mid(7) drops the "error: " prefix, and startsWith compares only the start of the
            // message.
            QVERIFY2(error.startsWith(expected.mid(7)), qPrintable(error));
            return;
        }
        QVERIFY2(parsed, qPrintable(error));
        QCOMPARE(options.configFile, path);
        // this-> is needed because the local QString named field hides the member function.
        QCOMPARE(this->field(options, field), expected);
    }

    // A file named with --config must exist; the error quotes its path.
    void namedFileMustExist()
    {
        ServerOptions options;
        QString error;
        const QString missing = m_dir.filePath(QStringLiteral("yok.conf"));
        QVERIFY(!ServerOptions::parse({"parvela-order-server", "--config", missing}, options, error));
        QCOMPARE(error, QStringLiteral("Cannot read the settings file %1").arg(missing));
    }

    // Without --config a missing default file is not an error: no file is recorded and the port
    // keeps its default 9090. The test is skipped where that file exists.
    void defaultFileIsOptional()
    {
        if (QFile::exists(ServerOptions::defaultConfigFile()))
            QSKIP("this machine has the order server's settings file installed");
        ServerOptions options;
        QString error;
        QVERIFY2(ServerOptions::parse({"parvela-order-server"}, options, error), qPrintable(error));
        QVERIFY(options.configFile.isEmpty());
        QCOMPARE(options.server.port, quint16(9090));
    }

    // The file the package installs is read as it stands, and so are its commented examples once
    // a distributor takes them in: every key there is a known option.
    void packagedFileIsValid()
    {
        // The path comes from the source-folder environment variable, so the test needs it set.
        QFile packaged(qEnvironmentVariable("PARVELA_SOURCE_DIR") + QStringLiteral("/packaging/server/order-server.conf"));
        QVERIFY(packaged.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(packaged.readAll());

        ServerOptions options;
        QString error;
        QVERIFY2(ServerOptions::parse({"parvela-order-server", "--config", packaged.fileName()}, options, error),
                 qPrintable(error));
        QCOMPARE(options.server.databasePath, QStringLiteral("/var/lib/parvela/parvela-siparis.db"));
        QCOMPARE(options.server.tlsFolder, QStringLiteral("/var/lib/parvela/tls"));
        QCOMPARE(options.server.listenAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(options.server.port, quint16(9090));
        QVERIFY(options.server.web);

        // Matches a '#' at the start of a line when it is followed directly by a small-letter key
        // and '='. Removing that '#' turns each example into a setting, while notes such as "#
        // text" stay comments.
        static const QRegularExpression example(QStringLiteral("^#([a-z-]+=)"), QRegularExpression::MultilineOption);
        const QString taken = QString(text).replace(example, QStringLiteral("\\1"));
        // Fails if the packaged file has no commented example to take in.
        QVERIFY(taken != text);
        ServerOptions all;
        // The edited text is written to the temporary folder, and parsing it must accept every key
        // it contains.
        QVERIFY2(ServerOptions::parse({"parvela-order-server", "--config", writeFile(taken)}, all, error), qPrintable(error));
        QVERIFY(!all.server.web);
        QCOMPARE(all.server.tlsKey, QStringLiteral("/etc/parvela/order-server.key"));
    }
};

// The parser needs no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestServerSettings)
#include "tst_serversettings.moc"
