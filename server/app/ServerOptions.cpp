/*
 * Turns the program's arguments and an optional settings file into ServerOptions. parse declares
 * every option on a QCommandLineParser and lets OptionSource read the settings file beneath it. It
 * then pulls each value through that source, so the command line beats the file, which beats the
 * option's default. Numbers are range-checked, and the copy target and installer digest are
 * validated. The TLS rules come last because they read the database path and listen address
 * already set. Any failure returns false with a message in error.
 */
#include "ServerOptions.h"

#include "DemoUsers.h"
#include "Store.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace {

// Where an option's value comes from: the command line, else the settings file, else the
// option's built-in default.
class OptionSource
{
public:
    // Keeps only a reference to the parser, which must outlive this source; in parse both are
    // locals of the same call.
    explicit OptionSource(const QCommandLineParser &parser) : m_parser(parser) {}

    // Takes the file's values; an unreadable file, a key that names no option or a flag that is
    // neither true nor false is an error, so a mistyped setting never goes unnoticed. A blank
    // value counts as left out.
    bool readFile(const QString &path, const QList<QCommandLineOption> &options, QString &error)
    {
        const QFileInfo info(path);
        const QSettings settings(path, QSettings::IniFormat);
        // A missing, unreadable or unparsable file is refused outright. The default file only
        // reaches this point when it exists.
        if (!info.isFile() || !info.isReadable() || settings.status() != QSettings::NoError) {
            error = QStringLiteral("Cannot read the settings file %1").arg(path);
            return false;
        }
        // The absolute path is kept both for messages and as the base for relative paths found in
        // the file.
        m_file = info.absoluteFilePath();
        for (const QString &key : settings.allKeys()) {
            // QSettings takes only ";" for a comment; a "#" line with "=" in it comes back as a key.
            if (key.startsWith(QLatin1Char('#')))
                continue;
            // A key must equal an option's first name exactly, which is its long name.
            const auto option = std::find_if(options.begin(), options.end(),
                                             [&](const QCommandLineOption &o) { return o.names().first() == key; });
            if (option == options.end()) {
                error = QStringLiteral("Unknown setting \"%1\" in %2").arg(key, m_file);
                return false;
            }
            // E.g. an unquoted a,b comes back as the list a and b and is joined back into a,b
            // before trimming.
            const QVariant raw = settings.value(key);
            // An unquoted value with commas comes back as a list; it is one value here.
            QString text = (raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(QLatin1Char(','))
                                                                   : raw.toString())
                               .trimmed();
            // A flag option has no value name, and its text must be a true or false word or blank.
            // E.g. no-web = maybe is refused, naming the key and the file.
            if (option->valueName().isEmpty() && !isFlagText(text)) {
                error = QStringLiteral("%1 must be true or false").arg(fileName(key));
                return false;
            }
            // A blank value, already let through for a flag above, is stored nowhere, so the
            // command line or the default decides. Values of path options are then resolved
            // against the file's folder: db = data/orders.db in /etc/parvela/order-server.conf
            // becomes /etc/parvela/data/orders.db.
            if (text.isEmpty())
                continue; // as if the key were left out
            // A database may be a PostgreSQL address rather than a file.
            if (option->valueName() == QLatin1String("path") && !Store::isPostgresLocation(text))
                text = info.absoluteDir().absoluteFilePath(text);
            // Stored under the key text, the same long name that value() and isSet() look up.
            m_values.insert(key, text);
        }
        return true;
    }

    QString value(const QCommandLineOption &option) const
    {
        // The command line wins; the file counts only when the option was not given there.
        if (m_parser.isSet(option))
            return m_parser.value(option);
        const QString key = option.names().first();
        // A key absent from the file falls back to the option's first default, or to an empty
        // string when the option has none.
        return m_values.contains(key) ? m_values.value(key) : option.defaultValues().value(0);
    }

    bool isSet(const QCommandLineOption &option) const
    {
        // A flag is set when it is given on the command line or when the file holds a true word. A
        // false word or no key leaves it to the command line alone, which has no way to clear a
        // true from the file.
        return m_parser.isSet(option) || isTrue(m_values.value(option.names().first()));
    }

    // How a message names the option: as typed on the command line or as found in the file.
    QString name(const QCommandLineOption &option) const
    {
        const QString key = option.names().first();
        // E.g. a bad --port typed on the command line is named --port, while one read from the
        // file is named "port" in the file's path.
        return m_parser.isSet(option) || !m_values.contains(key) ? QStringLiteral("--") + key : fileName(key);
    }

private:
    static bool isTrue(const QString &text)
    {
        static const QStringList words{QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on"), QStringLiteral("1")};
        // The comparison ignores case, so TRUE and Yes count as true.
        return words.contains(text, Qt::CaseInsensitive);
    }

    static bool isFlagText(const QString &text)
    {
        // The empty string is in this list so that a blank flag in the file passes as unset.
        static const QStringList words{QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("off"), QStringLiteral("0"),
                                       QString()};
        return isTrue(text) || words.contains(text, Qt::CaseInsensitive);
    }

    QString fileName(const QString &key) const { return QStringLiteral("\"%1\" in %2").arg(key, m_file); }

    const QCommandLineParser &m_parser;
    QString m_file;
    QHash<QString, QString> m_values;
};

// Fills the TLS part of the server config. It reads out.server.databasePath and listenAddress, so
// those must be set before it runs.
bool parseTls(const OptionSource &source, const QCommandLineOption &cert, const QCommandLineOption &key,
              const QCommandLineOption &dir, const QCommandLineOption &plain, ServerOptions &out, QString &error)
{
    OrderServer::Config &server = out.server;
    server.tlsCertificate = source.value(cert);
    server.tlsKey = source.value(key);
    // A certificate without its key, or a key without its certificate, is refused. Both empty
    // means the server makes its own in the TLS folder.
    if (server.tlsCertificate.isEmpty() != server.tlsKey.isEmpty()) {
        error = QStringLiteral("--tls-cert and --tls-key go together");
        return false;
    }
    // The folder is filled in even when a certificate was given; it then goes unused.
    server.tlsFolder = source.value(dir);
    // The default is tls beside the database file, e.g. /srv/orders/shop.db gives /srv/orders/tls.
    // A PostgreSQL address has no folder, so the folder of the default SQLite path is used
    // instead.
    if (server.tlsFolder.isEmpty()) {
        const QString besideFile = Store::isPostgresLocation(server.databasePath) ? ServerOptions::defaultDatabasePath()
                                                                                 : server.databasePath;
        // A relative database path is resolved against the working directory by absoluteDir.
        server.tlsFolder = QFileInfo(besideFile).absoluteDir().filePath(QStringLiteral("tls"));
    }
    server.plain = source.isSet(plain);
    if (server.plain && !server.listenAddress.startsWith(QLatin1String("127."))) {
        error = QStringLiteral("--plain is allowed with a loopback --listen address only");
        return false;
    }
    return true;
}

} // namespace

QString ServerOptions::defaultDatabasePath()
{
    // Follows the XDG data folder, falling back to ~/.local/share when XDG_DATA_HOME is unset or
    // empty.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/parvela/parvela-siparis.db");
}

QString ServerOptions::defaultConfigFile()
{
    return QStringLiteral("/etc/parvela/order-server.conf");
}

// Fields that no option sets, such as connectionsTotal and every setting but searchLimit, keep
// whatever out already holds.
bool ServerOptions::parse(const QStringList &arguments, ServerOptions &out, QString &error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Parvela reference order server with its web side."));
    parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("SQLite database file, or a postgresql:// address."),
                                QStringLiteral("path"),
                                defaultDatabasePath());
    const QCommandLineOption dbConnections(QStringLiteral("db-connections"),
                                           QStringLiteral("Most PostgreSQL connections held at once."),
                                           QStringLiteral("n"), QStringLiteral("32"));
    const QCommandLineOption perAddress(QStringLiteral("connections-per-address"),
                                        QStringLiteral("Connections open at once from one client address."),
                                        QStringLiteral("n"), QStringLiteral("32"));
    const QCommandLineOption copyInto(QStringLiteral("copy-into"),
                                      QStringLiteral("Copy the SQLite database of --db into this empty PostgreSQL "
                                                     "database (a postgresql:// address), then end."),
                                      QStringLiteral("address"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Order server port."), QStringLiteral("port"),
                                  QStringLiteral("9090"));
    const QCommandLineOption httpPort(QStringLiteral("http-port"), QStringLiteral("Web side port."),
                                      QStringLiteral("port"), QStringLiteral("8080"));
    const QCommandLineOption noWeb(QStringLiteral("no-web"), QStringLiteral("Do not start the web side."));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on."),
                                    QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption publicAddress(QStringLiteral("public-address"),
                                           QStringLiteral("Order server address published in /prv.txt."),
                                           QStringLiteral("address"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Create demo data when the database is empty."));
    const QCommandLineOption stockCount(QStringLiteral("stock-count"), QStringLiteral("Demo stock items (1 to 500000)."),
                                        QStringLiteral("n"), QStringLiteral("20000"));
    const QCommandLineOption customerCount(QStringLiteral("customer-count"), QStringLiteral("Demo customers (4 to 10000)."),
                                           QStringLiteral("n"), QStringLiteral("60"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the demo data."), QStringLiteral("n"),
                                  QStringLiteral("27"));
    const QCommandLineOption workstation(QStringLiteral("workstation-id"),
                                         QStringLiteral("Workstation identifier to register (with --demo: this machine's)."),
                                         QStringLiteral("id"));
    const QCommandLineOption workstationUser(QStringLiteral("workstation-user"),
                                             QStringLiteral("Demo user the workstation signs in as."),
                                             QStringLiteral("name"), QLatin1String(DemoUsers::defaultWorkstationUser));
    const QCommandLineOption searchLimit(QStringLiteral("search-limit"), QStringLiteral("Most rows of a stock search."),
                                         QStringLiteral("n"), QStringLiteral("5000"));
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"),
                                     QStringLiteral("PEM certificate chain of the order server port (leaf first)."),
                                     QStringLiteral("path"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"), QStringLiteral("PEM private key of --tls-cert."),
                                    QStringLiteral("path"));
    const QCommandLineOption tlsDir(QStringLiteral("tls-dir"),
                                    QStringLiteral("Without --tls-cert: folder where the server keeps its own authority "
                                                   "(ca.pem, for the clients) and certificate. Default: tls/ beside the database."),
                                    QStringLiteral("path"));
    const QCommandLineOption plain(QStringLiteral("plain"),
                                   QStringLiteral("Plain TCP instead of TLS; only with a loopback --listen address."));
    const QCommandLineOption installerDigest(
        QStringLiteral("installer-sha256"),
        QStringLiteral("SHA-256 (64 hex digits) of the update installer, when the clients' update address is not this "
                       "server's web side."),
        QStringLiteral("hex"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Settings file whose keys are the long option names; options given here "
                                                   "win. Default: %1 when it exists.")
                                        .arg(defaultConfigFile()),
                                    QStringLiteral("file"));
    // Everything but --help and --config may come from the settings file.
    const QList<QCommandLineOption> settable{db, port, httpPort, noWeb, listen, publicAddress, demo, stockCount, customerCount,
                                            seed, workstation, workstationUser, searchLimit, tlsCert, tlsKey, tlsDir, plain,
                                            dbConnections, perAddress, copyInto, installerDigest};
    // --config is kept out of settable, so a settings file cannot name another settings file; such
    // a key counts as unknown.
    parser.addOptions(settable);
    parser.addOption(config);
    // parse rather than process, so a bad option comes back as text instead of ending the program.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // Help also returns false, with the help text in error, for the caller to print before it
        // stops.
        error = parser.helpText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }

    OptionSource source(parser);
    // An explicit --config must be readable. The default file is read only when it exists, and its
    // absence is no error.
    const QString file = parser.isSet(config) ? parser.value(config) : defaultConfigFile();
    if (parser.isSet(config) || QFileInfo::exists(file)) {
        if (!source.readFile(file, settable, error))
            return false;
        // Left unset when no file was read, so an empty configFile means only the command line and
        // defaults applied.
        out.configFile = QFileInfo(file).absoluteFilePath();
    }

    // Reads an option through the source as a whole number from lo to hi. E.g. stock-count = 0 in
    // the file fails as "stock-count" in the file's path must be a number from 1 to 500000.
    const auto number = [&](const QCommandLineOption &option, qint64 lo, qint64 hi, qint64 &value) {
        bool ok = false;
        value = source.value(option).toLongLong(&ok);
        if (!ok || value < lo || value > hi) {
            error = QStringLiteral("%1 must be a number from %2 to %3").arg(source.name(option)).arg(lo).arg(hi);
            return false;
        }
        return true;
    };
    qint64 v = 0;
    // Port 0 is accepted; OrderServer then keeps the port that listen returns.
    if (!number(port, 0, 65535, v))
        return false;
    out.server.port = quint16(v);
    if (!number(httpPort, 0, 65535, v))
        return false;
    out.server.httpPort = quint16(v);
    out.server.web = !source.isSet(noWeb);
    if (!number(stockCount, 1, 500000, v))
        return false;
    out.stockCount = int(v);
    if (!number(customerCount, 4, 10000, v))
        return false;
    out.customerCount = int(v);
    // The seed spans the whole unsigned 32-bit range, which fits in qint64 before the cast.
    if (!number(seed, 0, 0xFFFFFFFFLL, v))
        return false;
    out.seed = quint32(v);
    if (!number(searchLimit, 1, 1000000, v))
        return false;
    out.server.settings.searchLimit = int(v);
    if (!number(dbConnections, 1, 1000, v))
        return false;
    out.server.databaseConnections = int(v);
    if (!number(perAddress, 1, 100000, v))
        return false;
    out.server.connectionsPerAddress = int(v);
    // An empty value means no copy; anything else must be a PostgreSQL address, never a SQLite
    // file.
    out.copyInto = source.value(copyInto);
    if (!out.copyInto.isEmpty() && !Store::isPostgresLocation(out.copyInto)) {
        error = QStringLiteral("--copy-into takes a postgresql:// address");
        return false;
    }

    // Lowercased before the pattern test, so uppercase hex digits are accepted and stored in lower
    // case.
    out.server.installerDigest = source.value(installerDigest).toLower();
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
    if (!out.server.installerDigest.isEmpty() && !sha256.match(out.server.installerDigest).hasMatch()) {
        error = QStringLiteral("--installer-sha256 takes 64 hexadecimal digits");
        return false;
    }

    // These strings are taken unchecked. parseTls below reads databasePath and listenAddress, so
    // they are assigned first.
    out.server.databasePath = source.value(db);
    out.server.listenAddress = source.value(listen);
    out.server.publicAddress = source.value(publicAddress);
    out.demo = source.isSet(demo);
    out.workstationId = source.value(workstation);
    out.workstationUser = source.value(workstationUser);
    return parseTls(source, tlsCert, tlsKey, tlsDir, plain, out, error);
}
