/*
 * Creates a throw-away PostgreSQL database on a cluster, named from a purpose and the process id,
 * and exposes its URL. The database is dropped when the object is destroyed.
 */
#include "BenchDatabase.h"

#include "PgDb.h"

#include <QCoreApplication>
#include <QUrl>

namespace {
void dropAndMaybeCreate(const QString &address, const QString &name, bool create)
{
    PgDb cluster(address);
    // FORCE ends any open sessions, so a leftover database with the same name and pid is removed
    // before the new one is created.
    cluster.exec(("DROP DATABASE IF EXISTS " + name.toLatin1() + " WITH (FORCE)").constData());
    if (create)
        cluster.exec(("CREATE DATABASE " + name.toLatin1()).constData());
}
} // namespace

BenchDatabase::BenchDatabase(const QString &clusterAddress, const QString &purpose) : m_address(clusterAddress)
{
    m_name = QStringLiteral("parvela_bench_%1_%2").arg(purpose).arg(QCoreApplication::applicationPid());
    dropAndMaybeCreate(m_address, m_name, true);
    QUrl url(m_address);
    // Keeps the cluster address's host, port and credentials, and swaps only the path for the new
    // database name.
    url.setPath(QLatin1Char('/') + m_name);
    m_location = url.toString();
}

BenchDatabase::~BenchDatabase()
{
    // Errors are swallowed because a destructor that throws would terminate the program.
    try {
        dropAndMaybeCreate(m_address, m_name, false);
    } catch (...) {
        // Goes with the throw-away cluster.
    }
}
