// parvela-order-server: the reference order server and its web side (see docs/demo.md).

#include "DemoDataGenerator.h"
#include "ServerOptions.h"
#include "SignalWatcher.h"
#include "Store.h"
#include "StoreCopy.h"
#include "StoreDb.h"
#include "identity/WorkstationIdentity.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>

namespace {
// Flushing after each line makes output appear at once even when stdout is a pipe or file and
// would otherwise be buffered.
void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}
// The database as the log may show it: a PostgreSQL address without its password.
QString shownLocation(const QString &location)
{
    // Non-PostgreSQL locations are file paths, shown unchanged.
    if (!Store::isPostgresLocation(location))
        return location;
    QUrl url(location);
    // A password may sit in the user-info part or in a password query item; both are removed.
    url.setPassword({});
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    return url.toString();
}

// Where the demo users' credentials are kept: beside a SQLite file, or for PostgreSQL in the
// folder the default database would be in.
QString credentialsFile(const QString &location)
{
    // For example, a database file data/store.db gets its credentials in data/store.db.giris.txt.
    if (!Store::isPostgresLocation(location))
        return location + QStringLiteral(".giris.txt");
    const QString folder = QFileInfo(ServerOptions::defaultDatabasePath()).absolutePath();
    // The folder is created so the file can be written even before any default database exists
    // there.
    QDir().mkpath(folder);
    return folder + QStringLiteral("/postgresql.giris.txt");
}

// Prints one line per copied table with its row count, through the callback, and returns 0;
// exceptions reach main's catch, which returns 1.
int copyStore(const ServerOptions &options)
{
    Store source(options.server.databasePath);
    Store target(options.copyInto);
    say(QStringLiteral("%1 -> %2").arg(options.server.databasePath, shownLocation(options.copyInto)));
    const auto counts = StoreCopy::copy(source.db(), target.db(), [](const StoreCopy::TableCount &c) {
        say(QStringLiteral("  %1: %2 satır").arg(c.table).arg(c.rows));
    });
    say(QStringLiteral("Kopyalandı: %1 tablo.").arg(counts.size()));
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    // Reports, pictures and the banner are painted in memory; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The variable must be set before QGuiApplication is built, because the platform plugin is
    // chosen when it is constructed.
    QGuiApplication app(argc, argv);

    ServerOptions options;
    QString error;
    if (!ServerOptions::parse(app.arguments(), options, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        // Help text also comes back as the error; when it starts with "Usage" the exit code is 0,
        // and any other parse error gives 2.
        return error.startsWith(QLatin1String("Usage")) ? 0 : 2;
    }

    try {
        // Copying a store replaces running the server.
        if (!options.copyInto.isEmpty())
            return copyStore(options);
        OrderServer server(options.server);
        DemoDataGenerator demo(server.store().db());
        // Demo data is generated only into an empty store, so a restart keeps existing data and
        // the users' passwords.
        if (options.demo && demo.isEmpty()) {
            say(QStringLiteral("Demo verisi oluşturuluyor: %1 stok, %2 cari ...").arg(options.stockCount).arg(options.customerCount));
            QElapsedTimer timer;
            timer.start();
            const auto credentials = demo.generate({options.stockCount, options.customerCount, options.seed});
            say(QStringLiteral("Demo verisi hazır (%1 s).").arg(timer.elapsed() / 1000.0, 0, 'f', 1));
            // Random for every store: told once here and kept beside the database for its owner.
            const QString file = credentialsFile(options.server.databasePath);
            DemoUsers::writeCredentialsFile(file, credentials);
            for (const DemoUsers::Credential &c : credentials)
                say(QStringLiteral("Demo kullanıcısı %1, şifre %2").arg(c.user, c.password));
            say(QStringLiteral("Giriş bilgileri: %1").arg(file));
        }
        QString workstation = options.workstationId;
        // With --demo and no id given, BilgisayarIdAl() supplies this machine's own id.
        if (workstation.isEmpty() && options.demo)
            workstation = BilgisayarIdAl();
        if (!workstation.isEmpty()) {
            demo.registerWorkstation(workstation, options.workstationUser);
            say(QStringLiteral("İş istasyonu %1 -> %2").arg(workstation, options.workstationUser));
        } else if (options.demo) {
            say(QStringLiteral("Bu makinenin iş istasyonu kimliği bulunamadı; --workstation-id ile verin."));
        }

        // The port is read after start, so a requested port 0 is shown as the one actually bound.
        server.start();
        say(QStringLiteral("Sipariş sunucusu %1:%2, veritabanı %3")
                .arg(options.server.listenAddress)
                .arg(server.port())
                .arg(shownLocation(options.server.databasePath)));
        if (!server.caCertificate().isEmpty())
            say(QStringLiteral("TLS sertifika yetkilisi (istemcilere verilecek): %1").arg(server.caCertificate()));
        if (options.server.web)
            say(QStringLiteral("Web tarafı http://%1:%2 (prv.txt: %3)")
                    .arg(options.server.listenAddress)
                    .arg(server.httpPort())
                    .arg(server.publishedAddress()));

        SignalWatcher stopSignals;
        // A stop signal quits the event loop; server.stop() then runs on the main thread after
        // exec returns.
        QObject::connect(&stopSignals, &SignalWatcher::stopRequested, &app, &QCoreApplication::quit);
        const int code = app.exec();
        server.stop();
        say(QStringLiteral("Sipariş sunucusu durdu."));
        return code;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "parvela-order-server: %s\n", e.what());
        return 1;
    }
}
