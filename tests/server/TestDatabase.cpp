/*
 * Gives each test a fresh, empty store: for SQLite a file in its own temporary folder, for
 * PostgreSQL a database created on the cluster named by PARVELA_TEST_PG and dropped again by the
 * destructor.
 */
#include "TestDatabase.h"

#include "PgDb.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>

namespace {
QString clusterAddress()
{
    return qEnvironmentVariable("PARVELA_TEST_PG");
}

// The cluster's address with another database name.
QString withDatabase(const QString &address, const QString &name)
{
    // Only the path and any dbname query item are replaced, so host, user and other parameters of
    // the cluster address carry over.
    QUrl url(address);
    url.setPath(QLatin1Char('/') + name);
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("dbname"));
    url.setQuery(query);
    return url.toString();
}

// Combined with the process id, this counter keeps the names of databases made by several fixtures
// or test processes apart.
std::atomic<int> made{0};
} // namespace

bool TestDatabase::postgres()
{
    return qEnvironmentVariable("PARVELA_TEST_ENGINE") == QLatin1String("postgresql");
}

QString TestDatabase::missing()
{
    return postgres() ? noCluster() : QString();
}

QString TestDatabase::noCluster()
{
    if (!clusterAddress().isEmpty())
        return {};
    return QStringLiteral("PostgreSQL variant skipped: PARVELA_TEST_PG is not set (start a cluster with "
                          "scripts/pgcluster start and export the address it prints)");
}

TestDatabase::TestDatabase(bool postgres)
{
    if (!postgres) {
        m_location = m_dir.filePath(QStringLiteral("siparis.db"));
        return;
    }
    if (!noCluster().isEmpty())
        qFatal("%s", qPrintable(noCluster()));
    m_pgName = QStringLiteral("parvela_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(made++);
    PgDb cluster(clusterAddress());
    // Dropped first in case an earlier process with the same id left a database of that name;
    // FORCE ends its connections.
    cluster.exec(QByteArray("DROP DATABASE IF EXISTS " + m_pgName.toLatin1() + " WITH (FORCE)").constData());
    cluster.exec(QByteArray("CREATE DATABASE " + m_pgName.toLatin1()).constData());
    m_location = withDatabase(clusterAddress(), m_pgName);
}

TestDatabase::~TestDatabase()
{
    if (m_pgName.isEmpty())
        return;
    try {
        PgDb cluster(clusterAddress());
        cluster.exec(QByteArray("DROP DATABASE IF EXISTS " + m_pgName.toLatin1() + " WITH (FORCE)").constData());
    } catch (...) {
        // A database left behind goes with the throw-away cluster.
    }
}
