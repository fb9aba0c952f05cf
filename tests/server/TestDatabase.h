#pragma once

#include <QString>
#include <QTemporaryDir>

// The store a test's server runs on. CTest runs every server test twice: on SQLite, and with
// PARVELA_TEST_ENGINE=postgresql on PostgreSQL, where PARVELA_TEST_PG names a database of a
// cluster the test may create databases in (scripts/pgcluster prints one). Each TestDatabase
// is a fresh, empty store: a file in a temporary folder, or a database of its own that is
// dropped again at the end.
class TestDatabase
{
public:
    // `postgres`: which engine; by default the one this run is for.
    explicit TestDatabase(bool postgres = TestDatabase::postgres());
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // The store's location as the server takes it (--db): a file path or a postgresql:// address.
    const QString &location() const { return m_location; }
    // A temporary folder for whatever else the test keeps (logs, certificates).
    QString folder() const { return m_dir.path(); }

    // Whether this run is the PostgreSQL variant.
    static bool postgres();
    // Why the PostgreSQL variant cannot run here; empty when it can (or SQLite is asked for).
    static QString missing();
    // Why no PostgreSQL database can be made here; empty when one can.
    static QString noCluster();

private:
    QTemporaryDir m_dir;
    QString m_location;
    QString m_pgName;
};

// First line of initTestCase of every test that starts a server on a TestDatabase.
#define QSKIP_WITHOUT_TEST_DATABASE()                                                                                  \
    do {                                                                                                               \
        if (const QString why = TestDatabase::missing(); !why.isEmpty())                                               \
            QSKIP(qPrintable(why));                                                                                    \
    } while (false)
