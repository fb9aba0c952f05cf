#pragma once

#include <QString>

// A fresh database in a PostgreSQL cluster (an address such as scripts/pgcluster prints), made
// for one benchmark run and dropped again with this object.
class BenchDatabase
{
public:
    BenchDatabase(const QString &clusterAddress, const QString &purpose);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    // The new database's address, as the server's --db takes it.
    const QString &location() const { return m_location; }

private:
    QString m_address;
    QString m_name;
    QString m_location;
};
