/*
 * Drives the demo load and the later registration of workstations. generate checks the options,
 * then runs every writer inside one Transaction between startBulkLoad and endBulkLoad, sharing a
 * single DemoRandom seeded from options.seed; finishBulkLoad runs only after the commit.
 * registerWorkstation ties an identifier to an existing user by name, in its own transaction.
 */
#include "DemoDataGenerator.h"

#include "AccountWriter.h"
#include "CatalogueWriter.h"
#include "ContentWriter.h"
#include "DSException.h"
#include "Dates.h"
#include "DemoRandom.h"
#include "HistoryWriter.h"
#include "StoreDb.h"
#include "Transaction.h"

bool DemoDataGenerator::isEmpty()
{
    return m_db.scalarInt("SELECT (SELECT COUNT(*) FROM stok) + (SELECT COUNT(*) FROM kullanici)") == 0;
}

QList<DemoUsers::Credential> DemoDataGenerator::generate(const Options &options)
{
    // At least four customers are required because the demo users point at customers 1 to 4.
    if (options.stockCount < 1 || options.customerCount < 4)
        throw DSException(QStringLiteral("Demo verisi en az 1 stok ve 4 cari ister"));
    DemoRandom random(options.seed);
    Transaction tx(m_db);
    m_db.startBulkLoad();
    ContentWriter content(m_db);
    content.writeChoices();
    const QList<DemoUsers::Credential> credentials =
        options.credentials.isEmpty() ? DemoUsers::randomCredentials() : options.credentials;
    AccountWriter(m_db, random).write(options.customerCount, credentials, options.hashCost);
    // The order matters: the history reads stok rows and the cargo companies, withdrawSome reads
    // the written orders, and the files list catalogue items.
    CatalogueWriter catalogue(m_db, random);
    catalogue.write(options.stockCount);
    HistoryWriter(m_db, random, options.stockCount).write();
    catalogue.withdrawSome();
    content.writeNotices();
    content.writeFiles();
    m_db.endBulkLoad();
    tx.commit();
    m_db.finishBulkLoad();
    return credentials;
}

void DemoDataGenerator::registerWorkstation(const QString &workstationId, const QString &userName)
{
    // A blank or whitespace-only identifier is refused before any transaction starts.
    if (workstationId.trimmed().isEmpty())
        throw DSException(QStringLiteral("İş istasyonu kimliği boş olamaz"));
    Transaction tx(m_db);
    StoreStatement user = m_db.prepare("SELECT sirano FROM kullanici WHERE adi = ?");
    user.bind(1, userName);
    if (!user.step())
        throw DSException(QStringLiteral("Kullanıcı bulunamadı: %1").arg(userName));
    m_db.prepare("INSERT INTO istasyon (bilgisayarid, kullanici, kayit) VALUES (?, ?, ?)"
                 " ON CONFLICT (bilgisayarid) DO UPDATE SET kullanici = excluded.kullanici, kayit = excluded.kayit")
        .bindAll(workstationId, user.int32(0), Dates::now())
        .run();
    user.reset();
    tx.commit();
}
