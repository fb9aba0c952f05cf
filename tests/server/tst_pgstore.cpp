// The order store on PostgreSQL: the statement translation, the SQL functions against their C++
// originals, transactions, how refusals reach the client, two servers migrating one database at
// once, shared sessions and sign-in failures, and the copy of a SQLite store. Skipped without a
// cluster (PARVELA_TEST_PG).

#include "DSException.h"
#include "Dates.h"
#include "PgDb.h"
#include "PgSql.h"
#include "SearchText.h"
#include "ServerFixture.h"
#include "Store.h"
#include "StoreCopy.h"
#include "StockPricing.h"
#include "StockSample.h"
#include "StockTextFilter.h"
#include "StoreSchema.h"
#include "StoredSessionStore.h"
#include "StoredSignInThrottle.h"
#include "TestDatabase.h"
#include "Transaction.h"
#include "tests/server/VectorRegisters.h"
#include "identity/AmountFormat.h"

#include <QElapsedTimer>
#include <QDateTime>
#include <QTest>

#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


class TestPgStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Store> m_store;

    StoreDb &db() { return m_store->db(); }

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString why = TestDatabase::noCluster(); !why.isEmpty())
            QSKIP(qPrintable(why));
        m_database = std::make_unique<TestDatabase>(true);
        m_store = std::make_unique<Store>(m_database->location());
    }

    // As on SQLite (tst_orderstore): the statement's rows are read with the vector registers'
    // upper halves clear, whatever string hashing ran before.
    void rowsAreReadWithClearVectorRegisters()
    {
        if (!hashTextAsALookupDoes())
            QSKIP(hashingLeavesRegistersClean);
        StoreStatement q = db().cached("SELECT 1.5");
        QVERIFY(q.step());
        QCOMPARE(VectorState::upperHalvesInUse(), std::optional<bool>(false));
        QCOMPARE(q.real(0), 1.5);
    }

    void translation_data()
    {
        QTest::addColumn<QByteArray>("sqlite");
        QTest::addColumn<QByteArray>("postgres");
        QTest::addColumn<int>("parameters");
        QTest::newRow("numbered") << QByteArray("SELECT ?1, ?12 FROM t WHERE a = ?1")
                                  << QByteArray("SELECT $1, $12 FROM t WHERE a = $1") << 12;
        QTest::newRow("bare") << QByteArray("INSERT INTO t VALUES (?, ?, ?)") << QByteArray("INSERT INTO t VALUES ($1, $2, $3)")
                              << 3;
        QTest::newRow("bare after numbered") << QByteArray("SELECT ?3, ?") << QByteArray("SELECT $3, $4") << 4;
        QTest::newRow("quoted names fold") << QByteArray("SELECT \"SIRANO\" AS \"SIRANO\" FROM v")
                                           << QByteArray("SELECT \"sirano\" AS \"sirano\" FROM v") << 0;
        QTest::newRow("text untouched") << QByteArray("SELECT 'a?1 \"X\"', 'it''s ?' WHERE b = ?")
                                        << QByteArray("SELECT 'a?1 \"X\"', 'it''s ?' WHERE b = $1") << 1;
        QTest::newRow("comments untouched") << QByteArray("SELECT 1 -- why? \"X\"\n, ? /* ?2 */")
                                            << QByteArray("SELECT 1 -- why? \"X\"\n, $1 /* ?2 */") << 1;
    }

    void translation()
    {
        QFETCH(QByteArray, sqlite);
        QFETCH(QByteArray, postgres);
        QFETCH(int, parameters);
        const PgSql::Translated t = PgSql::translate(sqlite);
        QCOMPARE(t.sql, postgres);
        QCOMPARE(int(t.used.size()), parameters);
    }

    // YUVARLA gives what Yuvarla gives, on both sides of halves, for negatives, past a billion
    // and for values that are no amount at all; so does YUVARLA_HIZLI, its spelling for searches.
    void roundingMatchesTheClient_data()
    {
        QTest::addColumn<double>("value");
        const double values[] = {0.0, -0.0, 0.005, 0.015, 0.025, 1.005, 1.015, 2.675, -2.675, 100.125, -100.125,
                                 2.49875, 0.1 + 0.2, 1e-12, -1e-12, 12345678.905, 999999999.995, 1e11 + 0.125,
                                 -123456789012.345, 4503599627370495.5, 1e300, 0.994999999999, 0.995, 19.99 * 3,
                                 1.0 / 3, -2.0 / 3, 7.125 * 1.18, std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
        for (double v : values)
            QTest::newRow(qPrintable(QString::number(v, 'g', 17))) << v;
    }

    void roundingMatchesTheClient()
    {
        QFETCH(double, value);
        const QString expected = QString::number(Yuvarla(value), 'g', 17);
        for (const char *function : {"YUVARLA", "YUVARLA_HIZLI"}) {
            StoreStatement q = db().prepare(QByteArray("SELECT ") + function + "(?)");
            q.bind(1, value);
            QVERIFY(q.step());
            QCOMPARE(QString::number(q.real(0), 'g', 17), expected);
        }
    }

    // A search row's prices as the server computes them on PostgreSQL (StockPricing) are, bit for
    // bit, what the search's SQL gives: prices of many cents, discounts that meet halves of a cent,
    // VAT rates whose factor 1 + rate / 100.0 in doubles is one unit off the decimal one (14, 57,
    // 93, ...), and rates past 2^53, where 100 + rate is no whole double.
    void searchPricingMatchesTheSql()
    {
        StoreStatement q = db().prepare(
            "SELECT f, i, k, f - YUVARLA_HIZLI(f * i / 100.0), CAST(1 + k / 100.0 AS DOUBLE PRECISION),"
            " YUVARLA_HIZLI((f - YUVARLA_HIZLI(f * i / 100.0)) * CAST(1 + k / 100.0 AS DOUBLE PRECISION))"
            " FROM (SELECT (c / 100.0)::float8 AS f FROM generate_series(0, 20000, 11) c UNION ALL"
            "       SELECT unnest('{0.005, 1.005, 2.675, 1234.565, 99999.995, 1000000000.125, 1e15}'::float8[])) prices"
            " CROSS JOIN unnest('{0, 2.5, 7.5, 12.5, 15, 17.5, 33.33, 50, 99.99, 100}'::float8[]) i"
            " CROSS JOIN unnest('{0, 1, 8, 10, 14, 18, 20, 36, 57, 64, 93, 100, 250, -30,"
            "                     9007199254740993, 123456789012345678}'::bigint[]) k");
        const auto bits = [](double d) { return std::bit_cast<quint64>(d); };
        int rows = 0;
        while (q.step()) {
            const double price = q.real(0), discount = q.real(1);
            const qint64 vat = q.int64(2);
            const QByteArray row = "price " + QByteArray::number(price, 'g', 17) + ", discount "
                                   + QByteArray::number(discount) + ", VAT " + QByteArray::number(vat);
            const double net = StockPricing::net(price, discount);
            QVERIFY2(bits(net) == bits(q.real(3)), row.constData());
            QVERIFY2(bits(StockPricing::vatFactor(vat)) == bits(q.real(4)), row.constData());
            QVERIFY2(bits(StockPricing::withVat(net, vat)) == bits(q.real(5)), row.constData());
            ++rows;
        }
        QCOMPARE(rows, (20000 / 11 + 1 + 7) * 10 * 16);
    }

    void roundingKeepsNull()
    {
        StoreStatement q = db().prepare("SELECT YUVARLA(NULL), YUVARLA_HIZLI(NULL)");
        QVERIFY(q.step());
        QVERIFY(q.isNull(0));
        QVERIFY(q.isNull(1));
    }

    // KATLA and KODLA give what SearchText::fold and SearchText::code give.
    void textFunctionsMatchTheServer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("turkish") << QStringLiteral("Fren Balatası Ön çğıöşü ÇĞİÖŞÜ i");
        QTest::newRow("blanks") << QStringLiteral("  a \t b \n c  ");
        QTest::newRow("codes") << QStringLiteral("1k0-698/151a %_\\ 'x' \"y\"");
        QTest::newRow("other latin") << QStringLiteral("éàâ ñ ø å");
        QTest::newRow("empty") << QString();
        QTest::newRow("only blanks") << QStringLiteral(" \t ");
        QTest::newRow("code in groups") << QStringLiteral("1K0 698 151 A");
        QTest::newRow("code with separators") << QStringLiteral("1k0-698.151/a");
        QTest::newRow("turkish code") << QStringLiteral("çlk-7734");
        QTest::newRow("only separators") << QStringLiteral(" - ./ -");
        QTest::newRow("other marks stay") << QStringLiteral("A_B+C,D:E");
        QTest::newRow("no-break and wide spaces") << QStringLiteral("1K0\u00A0698\u2009151\u3000A\u2028B");
    }

    void textFunctionsMatchTheServer()
    {
        QFETCH(QString, text);
        StoreStatement q = db().prepare("SELECT KATLA(?1), KODLA(?1)");
        q.bind(1, text);
        QVERIFY(q.step());
        QCOMPARE(q.text(0), SearchText::fold(text));
        QCOMPARE(q.text(1), SearchText::code(text));
    }

    void monthOfADay()
    {
        for (const QDate day : {QDate(2024, 2, 29), QDate(1999, 12, 31), QDate(2026, 1, 1)}) {
            StoreStatement q = db().prepare("SELECT AY(?), printf('%06d', ?)");
            q.bind(1, Dates::fromDate(day) + 0.75).bind(2, 42);
            QVERIFY(q.step());
            QCOMPARE(q.text(0), day.toString(u"yyyy-MM"));
            QCOMPARE(q.text(1), QStringLiteral("000042"));
        }
    }

    void transactionCommitsOrRollsBack()
    {
        try {
            Transaction tx(db());
            db().exec("INSERT INTO satici (saticino, adi) VALUES (901, 'YARIM')");
            throw DSException(QStringLiteral("midway"));
        } catch (const DSException &) {
        }
        QCOMPARE(db().scalarInt("SELECT COUNT(*) FROM satici WHERE saticino = 901"), qint64(0));
        {
            Transaction tx(db());
            db().exec("INSERT INTO satici (saticino, adi) VALUES (902, 'TAM')");
            tx.commit();
        }
        QCOMPARE(db().scalarInt("SELECT COUNT(*) FROM satici WHERE saticino = 902"), qint64(1));
        QVERIFY(!db().inTransaction());
    }

    // A statement failed inside the transaction, the caller went on anyway: PostgreSQL drops the
    // whole transaction, so its commit must fail, not report success.
    void commitOfAFailedTransactionFails()
    {
        Transaction tx(db());
        db().exec("INSERT INTO satici (saticino, adi) VALUES (903, 'ONCE')");
        QVERIFY_THROWS_EXCEPTION(DSException, db().exec("INSERT INTO satici (saticino, adi) VALUES (903, 'TWICE')"));
        QVERIFY_THROWS_EXCEPTION(DSException, tx.commit());
        QCOMPARE(db().scalarInt("SELECT COUNT(*) FROM satici WHERE saticino = 903"), qint64(0));
    }

    // Refusals read as on SQLite: the cause in Turkish, no SQL, EVeritabaniHatasi.
    void refusalsReachTheClientAsOnSqlite_data()
    {
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only") << QByteArray("SET default_transaction_read_only = on")
                                   << QByteArray("INSERT INTO satici (saticino, adi) VALUES (904, 'X')")
                                   << QStringLiteral("Sunucunun veritabanı şu anda yalnızca okunabilir");
        QTest::newRow("unique key") << QByteArray("SET default_transaction_read_only = off")
                                    << QByteArray("INSERT INTO ayar (anahtar, deger) VALUES ('surum', 'x')")
                                    << QStringLiteral("Veritabanı hatası: işlem tamamlanamadı.");
        QTest::newRow("bad statement") << QByteArray("SET default_transaction_read_only = off")
                                       << QByteArray("SELECT nothing FROM nowhere")
                                       << QStringLiteral("Veritabanı hatası: işlem tamamlanamadı.");
    }

    void refusalsReachTheClientAsOnSqlite()
    {
        QFETCH(QByteArray, setup);
        QFETCH(QByteArray, statement);
        QFETCH(QString, message);
        PgDb own(m_database->location());
        own.exec(setup.constData());
        try {
            own.prepare(statement).run();
            QFAIL("the statement went through");
        } catch (const DSException &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
            QCOMPARE(e.className(), QStringLiteral("EVeritabaniHatasi"));
            for (const char *word : {"INSERT", "SELECT", "satici", "ayar", "nowhere"})
                QVERIFY2(!e.message().contains(QLatin1String(word), Qt::CaseInsensitive), qPrintable(e.message()));
        }
    }

    // The sample's trigram counts stand in for pg_trgm's, which keeps none: on a catalogue the
    // sample holds whole, each is the number of items pg_trgm gives that trigram, in either case;
    // a text pg_trgm makes no trigram of counts nothing.
    void sampleCountsTrigramsAsTheIndexDoes()
    {
        TestDatabase fresh(true);
        Store store(fresh.location());
        StoreDb &db = store.db();
        const char *texts[] = {"ABC ABC XABCX", "1K0-698 ABD", "ab-c abcd", "ÇĞI ABÇ", "A.B.C 1K0"};
        for (int i = 0; i < int(std::size(texts)); ++i)
            db.prepare("INSERT INTO stok (stokno, barkod, finishkod, adi, listefiyat, arama) VALUES (?, '', '', '', 1, ?)")
                .bindAll(i + 1, texts[i])
                .run();
        StockSample &sample = *db.stockSample();
        QCOMPARE(sample.itemCount(db), qint64(std::size(texts)));
        for (const char *trigram : {"abc", "ABC", "1k0", "bcd", "abd", "xab", "b-c", "zzz"}) {
            StoreStatement q = db.prepare("SELECT COUNT(*) FROM stok WHERE lower(?) = ANY(show_trgm(arama))");
            q.bind(1, QString::fromLatin1(trigram));
            QVERIFY(q.step());
            QCOMPARE(sample.itemsHolding(db, QString::fromLatin1(trigram)), q.int64(0));
        }
        QCOMPARE(sample.itemsHolding(db, QStringLiteral("abç")), qint64(0));
        QCOMPARE(sample.itemsHolding(db, QStringLiteral("ab")), qint64(0));
    }

    // The substring search takes a searched %, _ or \ as itself, on both engines alike; a word is
    // found only where it stands whole (its trigrams apart do not count), also beyond the basic
    // plane, where three UTF-16 units are fewer than three characters. A word whose two rarest
    // trigrams stand side by side is looked up by those four characters, and still finds every
    // item that holds it.
    void searchWordsAreLiteral_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("percent") << QStringLiteral("A%B") << QStringList{QStringLiteral("1")};
        QTest::newRow("underscore") << QStringLiteral("C_D") << QStringList{QStringLiteral("3")};
        QTest::newRow("backslash") << QStringLiteral("E\\F") << QStringList{QStringLiteral("5")};
        QTest::newRow("two letters") << QStringLiteral("XB") << QStringList{QStringLiteral("2")};
        QTest::newRow("quote") << QStringLiteral("G\"H") << QStringList{QStringLiteral("6")};
        QTest::newRow("trigrams apart") << QStringLiteral("ABCD") << QStringList{QStringLiteral("9")};
        QTest::newRow("beyond the basic plane") << QStringLiteral("\U0001F697Z") << QStringList{QStringLiteral("7")};
        QTest::newRow("four characters side by side") << QStringLiteral("WXYZ") << QStringList{QStringLiteral("10")};
    }

    void searchWordsAreLiteral()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, found);
        TestDatabase sqliteFile(false);
        Store sqlite(sqliteFile.location());
        for (Store *store : {m_store.get(), &sqlite}) {
            StoreDb &db = store->db();
            db.exec("DELETE FROM stok WHERE stokno BETWEEN 900001 AND 900012");
            // "WXY" in two items, "XYZ" in three: as rare as each other they would be one lookup.
            const char *texts[] = {"XA%BX", "AXB",     "XC_DX",   "CXD",    "XE\\FX", "G\"H",
                                   "Y\U0001F697Z", "ABCYBCD", "QABCDQ", "QWXYZQ", "WXY-XYZ", "XYZ"};
            for (int i = 0; i < int(std::size(texts)); ++i)
                db.prepare("INSERT INTO stok (stokno, barkod, finishkod, adi, listefiyat, arama) VALUES (?, '', '', '', 1, ?)")
                    .bindAll(900001 + i, texts[i])
                    .run();
            const StockTextFilter filter(db, {word}, "s", 1);
            StoreStatement q = db.prepare("SELECT s.stokno - 900000 FROM stok s WHERE s.stokno > 900000"
                                          + filter.condition() + " ORDER BY s.stokno");
            filter.bind(q);
            QStringList got;
            while (q.step())
                got << q.text(0);
            QCOMPARE(got, found);
        }
    }

    // Two handles of one kept statement at once step on their own: the second is a statement of
    // its own while the first is alive, and the kept one serves again once the first is gone.
    void keptStatementServesOneHandleAtATime()
    {
        TestDatabase sqliteFile(false);
        Store sqlite(sqliteFile.location());
        for (Store *store : {m_store.get(), &sqlite}) {
            StoreDb &db = store->db();
            const char *sql = "SELECT n FROM (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3) t ORDER BY n";
            {
                StoreStatement first = db.cached(sql);
                QVERIFY(first.step());
                QCOMPARE(first.int32(0), 1);
                StoreStatement second = db.cached(sql);
                QVERIFY(second.step());
                QCOMPARE(second.int32(0), 1);
                QVERIFY(first.step());
                QCOMPARE(first.int32(0), 2);
            }
            StoreStatement again = db.cached(sql);
            QVERIFY(again.step());
            QCOMPARE(again.int32(0), 1);
        }
    }

    // A customer's writers wait for each other, other customers' writers do not, and a
    // whole-store writer waits for them all.
    void writeScopes_data()
    {
        QTest::addColumn<int>("firstKind");
        QTest::addColumn<int>("secondKind");
        QTest::addColumn<bool>("waits");
        QTest::newRow("same customer") << int(WriteScope::Customer) << int(WriteScope::Customer) << true;
        QTest::newRow("other customer") << int(WriteScope::Customer) << int(-WriteScope::Customer) << false;
        QTest::newRow("rows beside a customer") << int(WriteScope::Customer) << int(WriteScope::Rows) << false;
        QTest::newRow("whole store after a customer") << int(WriteScope::Customer) << int(WriteScope::WholeStore) << true;
        QTest::newRow("customer after whole store") << int(WriteScope::WholeStore) << int(WriteScope::Customer) << true;
    }

    void writeScopes()
    {
        QFETCH(int, firstKind);
        QFETCH(int, secondKind);
        QFETCH(bool, waits);
        // A negative kind: the same kind for customer 2 instead of 1.
        auto scopeOf = [](int kind) {
            return WriteScope{WriteScope::Kind(std::abs(kind)), kind < 0 ? 2 : 1};
        };
        PgDb first(m_database->location());
        PgDb second(m_database->location());
        first.beginWrite(scopeOf(firstKind));
        std::atomic<bool> done{false};
        std::thread other([&] {
            second.beginWrite(scopeOf(secondKind));
            done = true;
            second.commit();
        });
        // Time enough for an advisory lock that is free.
        QTest::qWait(300);
        QCOMPARE(done.load(), !waits);
        first.commit();
        other.join();
        QVERIFY(done);
    }

    // Servers starting together on an empty database: one migrates, the others find it done.
    void serversMigrateOneDatabaseOnce()
    {
        TestDatabase fresh(true);
        std::atomic<int> failures{0};
        std::vector<std::thread> servers;
        for (int i = 0; i < 4; ++i)
            servers.emplace_back([&] {
                try {
                    Store store(fresh.location());
                } catch (...) {
                    ++failures;
                }
            });
        for (std::thread &t : servers)
            t.join();
        QCOMPARE(failures.load(), 0);
        Store store(fresh.location());
        QCOMPARE(StoreSchema::version(store.db()), StoreSchema::currentVersion);
        QCOMPARE(store.db().scalarInt("SELECT COUNT(*) FROM schema_version"), qint64(StoreSchema::currentVersion));
    }

    // A pooled connection the database ended while it waited (a restart, an administrator's
    // pg_terminate_backend) is left behind: the next call gets a new one, not an error.
    void connectionEndedWhileIdleIsReplaced()
    {
        Store store(m_database->location());
        const qint64 ended = store.db().scalarInt("SELECT pg_backend_pid()");
        store.releaseThreadConnection();
        QCOMPARE(db().scalarInt(QByteArray("SELECT COUNT(*) FROM (SELECT pg_terminate_backend(")
                                + QByteArray::number(ended) + ")) t"),
                 qint64(1));
        const QByteArray stillThere = "SELECT COUNT(*) FROM pg_stat_activity WHERE pid = " + QByteArray::number(ended);
        QTRY_COMPARE(db().scalarInt(stillThere), qint64(0));
        qint64 serving = 0;
        try {
            serving = store.db().scalarInt("SELECT pg_backend_pid()");
        } catch (const DSException &e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(serving != ended);
    }

    // A database that takes the connection and never answers (a hung host, a half-open link):
    // opening the store fails within the connect time-out, saying the database cannot be
    // reached, instead of holding the server's thread without end.
    void silentDatabaseFailsWithinTheTimeout()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        QCOMPARE(::listen(listener, 4), 0); // the kernel takes the connection; nobody answers it
        QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &length), 0);
        const QString silent = QStringLiteral("postgresql://parvela@127.0.0.1:%1/yok").arg(ntohs(addr.sin_port));
        QElapsedTimer waited;
        waited.start();
        QString message;
        try {
            Store store(silent);
        } catch (const DSException &e) {
            message = e.message();
        }
        ::close(listener);
        QVERIFY2(message.startsWith(u"Sunucu şu anda veritabanına ulaşamıyor"), qPrintable(message));
        QVERIFY2(waited.elapsed() < 30000, qPrintable(QString::number(waited.elapsed())));
    }

    // What the database says outside an answer reaches the server's log, marked as its own.
    void noticesGoToTheLog()
    {
        QTest::ignoreMessage(QtWarningMsg, "PostgreSQL: WARNING:  there is no transaction in progress");
        db().exec("COMMIT");
    }

    // A session opened through one server is known to another; failures noted by two servers add up.
    void sessionsAndFailuresAreShared()
    {
        Store other(m_database->location());
        StoredSessionStore first(*m_store);
        StoredSessionStore second(other);
        const QString secret = first.open(7, QStringLiteral("WS-1"));
        const auto found = second.find(secret);
        QVERIFY(found);
        QCOMPARE(found->userId, 7);
        QCOMPARE(found->workstation, QStringLiteral("WS-1"));
        second.closeUser(7);
        QVERIFY(!first.find(secret));

        StoredSignInThrottle a(*m_store);
        StoredSignInThrottle b(other);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        a.setClock([now] { return now; });
        b.setClock([now] { return now; });
        const QString ws = QStringLiteral("WS-GUESS");
        const QString address = QStringLiteral("203.0.113.9");
        // An attempt through one server counts at once: the workstation's next, through the
        // other, waits; a right password clears it for both.
        QCOMPARE(a.beginAttempt(ws, address), qint64(0));
        QCOMPARE(b.beginAttempt(ws, address), SignInThrottle::workstationRule.firstWaitMs);
        b.succeeded(ws);
        QCOMPARE(a.beginAttempt(ws, address), qint64(0));
        // Attempts of other workstations under way hold up no one at the address; its failures,
        // noted by both servers, do.
        for (int i = 0; i <= SignInThrottle::addressRule.freeFailures + 1; ++i)
            QCOMPARE((i % 2 ? a : b).beginAttempt(ws + QString::number(i), address), qint64(0));
        for (int i = 0; i <= SignInThrottle::addressRule.freeFailures; ++i)
            (i % 2 ? a : b).failed(address);
        QCOMPARE(b.beginAttempt(QStringLiteral("WS-OTHER"), address), SignInThrottle::addressRule.firstWaitMs);

        // Requests stored without a session count on every server alike.
        const QString office = QStringLiteral("198.51.100.7");
        for (int i = 0; i <= SignInThrottle::anonymousRequestRule.freeFailures; ++i)
            QCOMPARE((i % 2 ? a : b).beginAnonymousRequest(office), qint64(0));
        QCOMPARE(a.beginAnonymousRequest(office), SignInThrottle::anonymousRequestRule.firstWaitMs);
    }

    // The trigram index keeps no list of pending entries, which every search would read through
    // whole: not after a bulk load, nor after the writes of service (an order's quantities on
    // every tenth item, a new item, a renamed one). gin_clean_pending_list counts the pages it
    // had to enter.
    void searchIndexKeepsNothingPending()
    {
        TestDatabase fresh(true);
        Store store(fresh.location());
        ServerFixture::generateDemoData(store.db(), 400, 6);
        const QByteArray pendingPages = "SELECT gin_clean_pending_list('stok_ara'::regclass)";
        QCOMPARE(store.db().scalarInt(pendingPages), qint64(0));
        store.db().exec("UPDATE stok SET verilensiparis = verilensiparis + 1 WHERE stokno % 10 = 3");
        store.db().exec("INSERT INTO stok (stokno, barkod, finishkod, adi, birim, kdv, listefiyat, arama)"
                        " VALUES (100001, '8690100001', 'PVYENI1', 'YENI PARCA', 'ADET', 20, 10, 'PVYENI1 YENI PARCA')");
        store.db().exec("UPDATE stok SET adi = 'FREN DISKI YENI', arama = arama || ' FREN DISKI YENI' WHERE stokno = 7");
        QCOMPARE(store.db().scalarInt(pendingPages), qint64(0));
    }

    // A demo SQLite store copied into an empty PostgreSQL one: the same rows, the same amounts
    // through the views, and new rows get keys past the copied ones.
    void copyOfASqliteStore()
    {
        TestDatabase sqliteFile(false);
        TestDatabase target(true);
        Store source(sqliteFile.location());
        ServerFixture::generateDemoData(source.db(), 300, 8);
        // The newest basket line deleted: its number is not given again after the copy either.
        const qint64 lastLine = source.db().scalarInt("SELECT MAX(sirano) FROM sepet");
        source.db().exec("DELETE FROM sepet WHERE sirano = (SELECT MAX(sirano) FROM sepet)");
        Store into(target.location());
        const QList<StoreCopy::TableCount> counts = StoreCopy::copy(source.db(), into.db());
        QVERIFY(counts.size() >= 20);
        for (const StoreCopy::TableCount &c : counts) {
            const QByteArray count = "SELECT COUNT(*) FROM " + c.table.toLatin1();
            QCOMPARE(into.db().scalarInt(count), source.db().scalarInt(count));
            QCOMPARE(c.rows, source.db().scalarInt(count));
        }
        // The code index and the word dictionary are made again from the copied items.
        for (const char *derived : {"SELECT COUNT(*) FROM stok_kod",
                                    "SELECT COUNT(DISTINCT kod || '/' || stokno || '/' || alan) FROM stok_kod",
                                    "SELECT COUNT(*) FROM stok_kelime"})
            QCOMPARE(into.db().scalarInt(derived), source.db().scalarInt(derived));
        for (const char *sum : {"SELECT CAST(ROUND(SUM(BAKIYE) * 100) AS BIGINT) FROM cari_bakiye",
                                "SELECT CAST(ROUND(SUM(KDVDAHIL) * 100) AS BIGINT) FROM fatura_toplami",
                                "SELECT CAST(ROUND(SUM(NETTUTAR) * 100) AS BIGINT) FROM siparis_satiri",
                                "SELECT SUM(LENGTH(icerik)) FROM dosya", "SELECT SUM(stokno * kdv) FROM stok"})
            QCOMPARE(into.db().scalarInt(sum), source.db().scalarInt(sum));
        into.db().exec("INSERT INTO kargo_firma (turid, adi) VALUES (1, 'YENI')");
        QCOMPARE(into.db().lastInsertId(), source.db().scalarInt("SELECT MAX(sirano) FROM kargo_firma") + 1);
        into.db().exec("INSERT INTO sepet (carino, stokno, miktar, kdv, birimfiyat, tarih, saat)"
                       " SELECT carino, stokno, 1, 20, 10, tarih, saat FROM sepet LIMIT 1");
        QCOMPARE(into.db().lastInsertId(), lastLine + 1);
        QVERIFY_THROWS_EXCEPTION(DSException, StoreCopy::copy(source.db(), into.db())); // not empty any more
    }

    // A target holding rows of any copied table is refused and keeps them, whichever table.
    void copyRefusesATargetWithRows()
    {
        TestDatabase sqliteFile(false);
        TestDatabase target(true);
        Store source(sqliteFile.location());
        ServerFixture::generateDemoData(source.db(), 50, 4);
        Store into(target.location());
        into.db().exec("INSERT INTO kayan_yazi (sira, metin) VALUES (1, 'Bayram tatili duyurusu')");
        QVERIFY_THROWS_EXCEPTION(DSException, StoreCopy::copy(source.db(), into.db()));
        QCOMPARE(into.db().scalarInt("SELECT COUNT(*) FROM kayan_yazi"), qint64(1));
        QCOMPARE(into.db().scalarInt("SELECT COUNT(*) FROM stok"), qint64(0));
    }

    // A bulk load's key counters and index setting go with its commit, before the statistics
    // that follow it: a load cut off after its commit leaves no counter behind its keys.
    void bulkLoadEndsWithItsCommit()
    {
        TestDatabase fresh(true);
        Store store(fresh.location());
        StoreDb &db = store.db();
        {
            Transaction tx(db);
            db.startBulkLoad();
            db.exec("INSERT INTO kayan_yazi (sirano, sira, metin) VALUES (41, 1, 'Kampanya')");
            db.endBulkLoad();
            tx.commit();
        }
        // No finishBulkLoad: as if the load had been cut off here.
        db.exec("INSERT INTO kayan_yazi (sira, metin) VALUES (2, 'Yeni duyuru')");
        QCOMPARE(db.lastInsertId(), qint64(42));
        QCOMPARE(db.scalarInt("SELECT COUNT(*) FROM pg_class WHERE relname = 'stok_ara'"
                              " AND 'fastupdate=off' = ANY(reloptions)"),
                 qint64(1));
    }
};

QTEST_MAIN(TestPgStore)
#include "tst_pgstore.moc"
