// The demo generator: users of every type with their workstations and random credentials
// stored as hashes, a consistent year of trade.

#include "DSException.h"
#include "DemoDataGenerator.h"
#include "DemoUsers.h"
#include "PasswordHash.h"
#include "StoreDb.h"
#include "Store.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Each slot reads one demo store that initTestCase generates once into a temporary directory; the
// credentials returned then are kept so later slots can look users up by name and compare a
// second, fresh set against them.
class TestDemoData : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Made in initTestCase and shared by every slot; its file sits in m_dir, whose directory
    // QTemporaryDir removes when the test object is destroyed.
    std::unique_ptr<Store> m_store;
    // In the order generate returned them; credentialsAreRandom compares a new list against this
    // one index by index, so both must list the same users in the same order.
    QList<DemoUsers::Credential> m_credentials;

    // Reads straight from the generated store, answering the first column of the statement's first
    // row as an integer.
    qint64 count(const char *sql) { return m_store->db().scalarInt(sql); }

private Q_SLOTS:
    void initTestCase()
    {
        m_store = std::make_unique<Store>(m_dir.filePath(QStringLiteral("demo.db")));
        DemoDataGenerator demo(m_store->db());
        // The store must start empty and be non-empty after generate, so the later checks see only
        // generated data.
        QVERIFY(demo.isEmpty());
        m_credentials = demo.generate({500, 6, 11});
        QVERIFY(!demo.isEmpty());
    }

    void usersOfEveryType()
    {
        // Every user type appears, which the per-user loop below then checks user by user.
        QCOMPARE(count("SELECT COUNT(DISTINCT tip) FROM kullanici"), qint64(5));
        for (const DemoUsers::User &u : DemoUsers::all()) {
            // A null result means the generator gave this user no credential; the user's name is
            // the failure message.
            const DemoUsers::Credential *credential = DemoUsers::find(m_credentials, QLatin1String(u.name));
            QVERIFY2(credential, u.name);
            // A user is reached through the workstation registered for them, so the credential's
            // workstation must resolve to that user's row.
            StoreStatement q = m_store->db().prepare("SELECT u.sifre, u.tip, u.aktif FROM istasyon i"
                                                      " JOIN kullanici u ON u.sirano = i.kullanici WHERE i.bilgisayarid = ?");
            q.bind(1, credential->workstation);
            QVERIFY2(q.step(), u.name);
            // Passwords are stored as Argon2id hashes in their "$argon2id$" text form, never as
            // the password itself.
            QVERIFY(q.text(0).startsWith(QLatin1String("$argon2id$")));
            QVERIFY(PasswordHash::verify(q.text(0), credential->password));
            // The lower-cased password must be refused, so verification distinguishes case.
            QVERIFY(!PasswordHash::verify(q.text(0), credential->password.toLower()));
            QCOMPARE(q.int32(1), u.type);
            QCOMPARE(q.int32(2) != 0, u.active);
        }
    }

    // Nothing an outsider could guess: every password and workstation is long, random and
    // different in another store.
    void credentialsAreRandom()
    {
        // A second draw must give the same users in the same order with new passwords and
        // workstations.
        const QList<DemoUsers::Credential> other = DemoUsers::randomCredentials();
        QCOMPARE(other.size(), m_credentials.size());
        QSet<QString> seen;
        for (int i = 0; i < other.size(); ++i) {
            QCOMPARE(other.at(i).user, m_credentials.at(i).user);
            QVERIFY(other.at(i).password != m_credentials.at(i).password);
            QVERIFY(other.at(i).workstation != m_credentials.at(i).workstation);
            QCOMPARE(other.at(i).password.size(), 12);
            QCOMPARE(other.at(i).password, other.at(i).password.toUpper()); // typable in the upper-case box
            QVERIFY(other.at(i).workstation.size() >= 32);
            seen << other.at(i).password << other.at(i).workstation;
        }
        // All values of the new draw are distinct from each other: with n users the set must hold
        // 2n entries, e.g. 5 users give 10.
        QCOMPARE(seen.size(), other.size() * 2);
    }

    void workstationRegistration()
    {
        DemoDataGenerator demo(m_store->db());
        demo.registerWorkstation(QStringLiteral("WS-1"), QStringLiteral("BAYI"));
        // Registering a known workstation again reassigns it to the new user; the count helper
        // answers the first row's comparison, 1 only when that row names MUDUR.
        demo.registerWorkstation(QStringLiteral("WS-1"), QStringLiteral("MUDUR")); // moves to another user
        QCOMPARE(count("SELECT u.adi = 'MUDUR' FROM istasyon i JOIN kullanici u ON u.sirano = i.kullanici"
                       " WHERE i.bilgisayarid = 'WS-1'"),
                 qint64(1));
        // An unknown user name and a blank workstation are both refused with DSException.
        QVERIFY_THROWS_EXCEPTION(DSException, demo.registerWorkstation(QStringLiteral("WS-2"), QStringLiteral("YOK")));
        QVERIFY_THROWS_EXCEPTION(DSException, demo.registerWorkstation(QStringLiteral(" "), QStringLiteral("BAYI")));
    }

    void tradeIsConsistent()
    {
        QCOMPARE(count("SELECT COUNT(*) FROM stok"), qint64(500));
        QVERIFY(count("SELECT COUNT(*) FROM stok WHERE yeni = 1") > 0);
        QVERIFY(count("SELECT COUNT(*) FROM stok WHERE kampanya > 0 AND kampfiyat BETWEEN 0.01 AND listefiyat") > 0);
        QCOMPARE(count("SELECT COUNT(DISTINCT durum) FROM stok"), qint64(6));
        // Every order has lines; no line is open beyond what was ordered and not delivered.
        QCOMPARE(count("SELECT COUNT(*) FROM siparis o WHERE NOT EXISTS (SELECT 1 FROM siparis_satir l WHERE l.idno = o.idno)"), qint64(0));
        // Open plus delivered quantity may not exceed the ordered quantity beyond a 0.0001
        // tolerance for rounding.
        QCOMPARE(count("SELECT COUNT(*) FROM siparis_satir WHERE bakiye + teslimedilen > miktar + 0.0001"), qint64(0));
        QCOMPARE(count("SELECT COUNT(DISTINCT durum) FROM siparis"), qint64(6));
        // Delivered goods are invoiced; virtual-POS receipts belong to virtual-POS collections.
        QCOMPARE(count("SELECT COUNT(*) FROM siparis o WHERE EXISTS (SELECT 1 FROM siparis_satir l WHERE l.idno = o.idno"
                       " AND l.teslimedilen > 0) AND NOT EXISTS (SELECT 1 FROM fatura f WHERE f.siparisidno = o.idno)"),
                 qint64(0));
        QVERIFY(count("SELECT COUNT(*) FROM sanalpos") > 0);
        QCOMPARE(count("SELECT COUNT(*) FROM sanalpos p JOIN tahsilat h ON h.idno = p.tahsilatidno WHERE h.cins <> 'Sanal POS'"),
                 qint64(0));
        // The stock's customer-ordered figure is the open quantity of its order lines.
        QCOMPARE(count("SELECT COUNT(*) FROM stok s WHERE ABS(s.verilensiparis - (SELECT TOTAL(l.bakiye)"
                       " FROM siparis_satir l WHERE l.stokno = s.stokno)) > 0.0001"),
                 qint64(0));
        // A cheque falls due sixty days after it was taken; every other collection on its day.
        QVERIFY(count("SELECT COUNT(*) FROM tahsilat WHERE cins = 'Çek'") > 0);
        // Due date minus the day number of the taking date: 60 for a cheque, 0 for every other
        // kind.
        QCOMPARE(count("SELECT COUNT(*) FROM tahsilat WHERE vade - CAST(tarih AS INTEGER)"
                       " <> CASE WHEN cins = 'Çek' THEN 60 ELSE 0 END"),
                 qint64(0));
        // Barcodes are EAN-13 with a valid check digit.
        StoreStatement codes = m_store->db().prepare("SELECT barkod FROM stok");
        // Weights 1 and 3 alternate over the first twelve digits; a weighted sum of 87 needs check
        // digit (10 - 7) % 10 = 3, and a sum of 90 needs (10 - 0) % 10 = 0.
        while (codes.step()) {
            const QString code = codes.text(0);
            QCOMPARE(code.size(), 13);
            int sum = 0;
            for (int i = 0; i < 12; ++i)
                sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
            QCOMPARE(code.at(12).digitValue(), (10 - sum % 10) % 10);
        }
        // Every opening screen carries a picture.
        QCOMPARE(count("SELECT COUNT(*) FROM acilis_ekrani WHERE resim IS NULL"), qint64(0));
        QVERIFY(count("SELECT COUNT(*) FROM dosya") >= 3);
    }
};

QTEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
