/*
 * Runs calls through TServerMethods1Client against one WireFixtureServer, which is created in
 * initTestCase and stopped in cleanupTestCase. Each slot opens its own DSConnection from that
 * fixture. Slots interact only through the fixture's shared state and registry counters, which are
 * therefore read as before and after differences. The checks cover stored connection settings and
 * clones, scalar calls and server errors, result sets copied into MemTable by CopyResultSet,
 * streams read by KopyalaAkis, object answers and the CallFrame helpers. One slot starts its own
 * plain-TCP ProtocolServer and undoes its environment change on exit.
 */
#include "CallFrame.h"
#include "ChannelPool.h"
#include "DSConnection.h"
#include "DSException.h"
#include "MemTable.h"
#include "ProtocolServer.h"
#include "WireFixtureServer.h"
#include "RemoteStream.h"
#include "ResultSetReader.h"
#include "ServerCall.h"
#include "TServerMethods1Client.h"
#include "TableHelpers.h"
#include "VectorState.h"
#include "tests/server/VectorRegisters.h"
#include "WireFixtureMethods.h"

#include <QScopeGuard>
#include <QTest>

#include <mutex>

// Calls through the real proxy over loopback TCP against the protocol server.
class TestRemoteCall : public QObject
{
    Q_OBJECT

    std::unique_ptr<WireFixtureServer> m_fixture;

    // An empty host stands for the address before login, as the clone test uses it; otherwise
    // every slot talks to loopback.
    std::unique_ptr<DSConnection> connection(const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return m_fixture->connection(host);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<WireFixtureServer>();
    }

    void storedSettingsAndClone()
    {
        DSConnection c;
        // A default-constructed DSConnection already carries these settings, each stored as a
        // string.
        QCOMPARE(c.connectionName(), QStringLiteral("DataSnapCONNECTION"));
        QCOMPARE(c.param("HostName"), QStringLiteral("127.0.0.1"));
        QCOMPARE(c.param("Port"), QStringLiteral("9090"));
        QCOMPARE(c.param("Filters"), QStringLiteral("{}"));
        QCOMPARE(c.param("DSProxyPort"), QStringLiteral("8090"));
        const auto copy = c.clone();
        // The first clone of a connection gets the suffix Clone1; it copies the parameters but is
        // not opened.
        QCOMPARE(copy->connectionName(), QStringLiteral("DataSnapCONNECTIONClone1"));
        QCOMPARE(copy->params(), c.params());
        QVERIFY(!copy->isOpen());
    }

    void proxyOnClosedConnectionFails()
    {
        DSConnection c;
        // Building the proxy on a connection that was never opened throws in the constructor, so
        // QFAIL runs only if construction succeeds.
        try {
            TServerMethods1Client proxy(c);
            QFAIL("proxy built on a closed connection");
        } catch (const DSException &e) {
            QCOMPARE(e.message(), QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
        }
    }

    void scalarCallAndServerError()
    {
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        // Turkish letters check that text survives encoding both ways unchanged.
        QCOMPARE(proxy.EchoString(QStringLiteral("Çığ öğün")), QStringLiteral("Çığ öğün"));
        QCOMPARE(proxy.ReverseString(QStringLiteral("abc")), QStringLiteral("cba"));
        // The character outside the basic plane must move as one unit: "a🚗ç" reverses to "ç🚗a",
        // not to split surrogate halves.
        QCOMPARE(proxy.ReverseString(QStringLiteral("a\U0001F697ç")), QStringLiteral("ç\U0001F697a"));
        try {
            // A method error raised on the server arrives as a DSException carrying both the
            // server's message and its exception class name.
            proxy.command(QStringLiteral("Hata")).execute();
            QFAIL("no error raised");
        } catch (const DSException &e) {
            QCOMPARE(e.message(), QStringLiteral("Stok bulunamadı"));
            QCOMPARE(e.className(), QStringLiteral("EStokHatasi"));
        }
        // The session survives a method error.
        QCOMPARE(proxy.EchoString(QStringLiteral("x")), QStringLiteral("x"));
        try {
            // An unknown method fails already at command(), during prepare and before any execute,
            // and the error names it qualified by TServerMethods1.
            proxy.command(QStringLiteral("YokBoyleBirMetot"));
            QFAIL("unknown method prepared");
        } catch (const DSException &e) {
            QVERIFY(e.message().contains(QStringLiteral("TServerMethods1.YokBoyleBirMetot")));
        }
    }

    void secondCallThroughOneProxyPreparesOnce()
    {
        // prepareCount accumulates over every slot on the shared registry, so only the change made
        // by this slot is compared.
        const int before = m_fixture->registry().prepareCount(QStringLiteral("SepetVer"));
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        MemTable first, second;
        CopyResultSet(proxy.SepetVer(3), first);
        CopyResultSet(proxy.SepetVer(4), second);
        QCOMPARE(first.rowCount(), 3);
        QCOMPARE(second.rowCount(), 4);
        // Two calls with different arguments through one proxy reuse the prepared command, so the
        // count rises by exactly 1.
        QCOMPARE(m_fixture->registry().prepareCount(QStringLiteral("SepetVer")) - before, 1);
    }

    void resultSetCopyKeepsTypesNullsAndOrder()
    {
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        // The login record is handed over by unique_ptr; the server's copy of its JSON is checked
        // further down for FCARINO 42.
        auto bilgi = std::make_unique<TSonucBilgisi>();
        bilgi->CARINO = 42;
        MemTable table;
        CopyResultSet(proxy.StokAraKorven(QStringLiteral("1500"), std::move(bilgi)), table);
        QVERIFY(table.isOpen());
        QCOMPARE(table.rowCount(), 1500);
        QCOMPARE(table.columnCount(), fixtureStockColumnCount());
        QCOMPARE(table.value(0, "FINISHKOD").toString(), QStringLiteral("PRV-000001"));
        QCOMPARE(table.value(1499, "STOK_STOKNO").toInt(), 1500);
        QCOMPARE(table.value(3, "ADI").toString(), QStringLiteral("FREN BALATASI ÖN TAKIM 3"));
        // A null cell reads back as an invalid QVariant, which tells it apart from a zero price.
        QVERIFY(table.value(0, "KAMPFIYAT").isValid()); // row 0 has a campaign price
        QVERIFY(!table.value(1, "KAMPFIYAT").isValid());
        QCOMPARE(table.value(2, "FIYAT").toDouble(), 12.5);
        QCOMPARE(table.columnType(table.columnIndex("GUNCELLEME")), ValueType::Date);
        QVERIFY(m_fixture->state().lastLoginJson.contains("\"FCARINO\":42"));
        // FloatFormatla gives the amount format only to floating columns; the Date and integer
        // columns keep an empty format.
        FloatFormatla(table);
        QCOMPARE(table.displayFormat(table.columnIndex("FIYAT")), QStringLiteral("#,###,##0.00"));
        QVERIFY(table.displayFormat(table.columnIndex("GUNCELLEME")).isEmpty());
        QVERIFY(table.displayFormat(table.columnIndex("STOK_STOKNO")).isEmpty());
    }

    void emptyResultLeavesTableOpenWithColumns()
    {
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        MemTable table;
        // An answer with no rows still defines the columns and leaves the table open; KayitVarmi
        // reports no records.
        CopyResultSet(proxy.SepetVer(0), table);
        QVERIFY(table.isOpen());
        QCOMPARE(table.rowCount(), 0);
        QCOMPARE(table.columnName(0), QStringLiteral("STOK_STOKNO"));
        QVERIFY(!KayitVarmi(table));
    }

    void clashingFirstColumnFails()
    {
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        MemTable table;
        // The table's own first column differs from the answer's first column, which CopyResultSet
        // refuses instead of merging.
        table.addColumn({QStringLiteral("SIRANO"), ValueType::Int32, 0});
        try {
            CopyResultSet(proxy.SepetVer(2), table);
            QFAIL("copy succeeded");
        } catch (const DSException &e) {
            QCOMPARE(e.message(), QStringLiteral("Additional columns must be added after the prescribed columns."));
        }
        // The unread rows are skipped before the next request on the same connection.
        QCOMPARE(proxy.EchoString(QStringLiteral("sonra")), QStringLiteral("sonra"));
    }

    // A table that already has columns (from an earlier answer or set up by a screen) gets
    // the rows in the answer's own types: never decoded with the table's types or count.
    void copyDecodesRowsByTheAnswersColumns()
    {
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        MemTable table;
        // Declared as Text here, but the copy leaves it as Int32 because the answer's types win.
        table.addColumn({QStringLiteral("STOK_STOKNO"), ValueType::Text, 20}); // the server sends int32
        table.addColumn({QStringLiteral("DURUM"), ValueType::Double, 0});
        table.setDisplayFormat(1, QStringLiteral("#,###,##0.00"));
        CopyResultSet(proxy.SepetVer(3), table);
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(table.columnCount(), fixtureStockColumnCount());
        QCOMPARE(table.columnType(0), ValueType::Int32);
        QCOMPARE(table.columnType(1), ValueType::Int32);
        QVERIFY(table.displayFormat(1).isEmpty()); // an amount format does not follow a column that became whole
        QCOMPARE(table.value(2, "STOK_STOKNO"), QVariant(3));
        QCOMPARE(table.value(2, "DURUM"), QVariant(2));
        QCOMPARE(table.value(2, "FINISHKOD").toString(), QStringLiteral("PRV-000003"));

        // A column after the answer's last one stays, and is null in every row.
        table.close();
        // EKSTRA is added after the answer's columns, which is the position the earlier error
        // message requires.
        table.addColumn({QStringLiteral("EKSTRA"), ValueType::Double, 0});
        CopyResultSet(proxy.SepetVer(4), table);
        QCOMPARE(table.rowCount(), 4);
        QCOMPARE(table.columnCount(), fixtureStockColumnCount() + 1);
        QCOMPARE(table.value(3, "STOK_STOKNO"), QVariant(4));
        QCOMPARE(table.value(3, "GUNCELLEME").toDouble(), 46003.0);
        for (int row = 0; row < table.rowCount(); ++row)
            QVERIFY(table.isNull(row, fixtureStockColumnCount()));
    }

    // Many large announcement pictures make an object answer bigger than one 16 MiB frame.
    void objectAnswerLargerThanOneFrame()
    {
        const int pictureBytes = 3'500'000; // three screens as hex text: about 21 MB of JSON
        m_fixture->state().screenPictureBytes = pictureBytes;
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        const TAcilisEkranlariki *holder = proxy.AcilisEkranlarVer2();
        // Set back straight after the call, so a failing check below cannot leave large pictures
        // for later slots.
        m_fixture->state().screenPictureBytes = 3;
        QVERIFY(holder);
        QCOMPARE(holder->Ekranlar.size(), 3);
        QCOMPARE(holder->Ekranlar.at(2)->Baslik, QStringLiteral("Duyuru 3"));
        // HexCoz turns the hex text back into bytes, so its length must match pictureBytes
        // exactly.
        const QByteArray picture = HexCoz(holder->Ekranlar.at(2)->Resim);
        QCOMPARE(picture.size(), pictureBytes);
        QVERIFY(picture.startsWith("\xFF\xD8\xFF"));
        QCOMPARE(picture.at(pictureBytes - 1), char(0x5A));
        // Receiving more bytes than one frame's payload shows that the answer was split across
        // several frames.
        QVERIFY(c->bytesReceived() > WireLimits::maxFramePayload);
        // The session goes on after the long answer.
        QCOMPARE(proxy.EchoString(QStringLiteral("sonra")), QStringLiteral("sonra"));
    }

    void streams_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("kept");
        // An announced size of 0 is not read at all and gives no copy.
        QTest::newRow("announced 0 is not read") << 0 << 1024 << 0 << false;
        // A full chunk cannot show the end, so a second read returning nothing is needed: 1024
        // bytes in 1024-byte chunks takes 2 reads.
        QTest::newRow("exactly one chunk needs a second read") << 1024 << 1024 << 2 << true;
        // 5000 bytes are four full chunks of 1024 plus 904, which is 5 reads; the short last read
        // already shows the end.
        QTest::newRow("partial last chunk") << 5000 << 1024 << 5 << true;
        // 70000 bytes in 2048-byte chunks are 34 full chunks plus 368 bytes, which is 35 reads.
        QTest::newRow("dialog chunk size") << 70000 << 2048 << 35 << true;
    }
    void streams()
    {
        QFETCH(int, size);
        QFETCH(int, chunk);
        QFETCH(int, reads);
        QFETCH(bool, kept);
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        qint64 announced = -1;
        RemoteStream *stream = proxy.ResimVer5(size, announced);
        QCOMPARE(announced, qint64(size));
        int readCalls = 0;
        QList<qint64> progress;
        // The callback receives the running byte total after each read, and readCalls counts the
        // reads.
        const auto copy = KopyalaAkis(stream, announced, chunk, [&](qint64 n) { progress.append(n); }, &readCalls);
        QCOMPARE(readCalls, reads);
        QCOMPARE(copy.has_value(), kept);
        if (kept) {
            QCOMPARE(copy->size(), size);
            // The fixture's byte at index n is n * 31 cut to 8 bits: for size 5000, index 4999
            // gives 154969, which is 89 after the cut.
            QCOMPARE(quint8(copy->at(size - 1)), quint8((size - 1) * 31));
            QCOMPARE(progress.constLast(), qint64(size));
        }
    }

    void streamShorterThanAnnouncedIsDropped()
    {
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        qint64 announced = 0;
        RemoteStream *stream = proxy.ResimVer5(100, announced);
        // Asking for one byte more than the stream holds gives no copy at all rather than a short
        // one.
        QVERIFY(!KopyalaAkis(stream, announced + 1, 1024));
    }

    void belgeIndirWithoutLoginRecordSendsNull()
    {
        const int before = m_fixture->state().nullLoginRecords;
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        qint64 size = 0;
        QString adi;
        // A nullptr login record goes out as null, which the fixture counts; the size and name
        // come back through the out parameters.
        RemoteStream *stream = proxy.BelgeIndir2(7, size, adi, nullptr);
        QCOMPARE(m_fixture->state().nullLoginRecords - before, 1);
        QCOMPARE(adi, QStringLiteral("belge-7.pdf"));
        const auto body = KopyalaAkis(stream, size, 1024);
        QVERIFY(body);
        QVERIFY(body->startsWith("%PDF"));
    }

    void objectResults()
    {
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        const TAcilisEkranlariki *holder = proxy.AcilisEkranlarVer2();
        QVERIFY(holder);
        QCOMPARE(holder->Ekranlar.size(), 3);
        QCOMPARE(holder->Ekranlar.at(2)->Baslik, QStringLiteral("Duyuru 3"));
        // This argument pair yields a null object, and the next call shows that Kopyala is then
        // skipped and the earlier value stays.
        QVERIFY(!proxy.SiparisAytintisiDip(0, 0));
        TSiparisDipAyrinti kept;
        kept.Durumu = QStringLiteral("önceki");
        if (TSiparisDipAyrinti *dip = proxy.SiparisAytintisiDip(0, 0))
            kept.Kopyala(*dip);
        QCOMPARE(kept.Durumu, QStringLiteral("önceki"));
        if (TSiparisDipAyrinti *dip = proxy.SiparisAytintisiDip(0, 5))
            kept.Kopyala(*dip);
        QCOMPARE(kept.Durumu, QStringLiteral("Onaylandı"));
        // The server puts the argument into BILGISAYARID, which shows that the object result is
        // read back with its members.
        const TSonucBilgisi *record = proxy.BuyukGetir(QStringLiteral("WD-123"));
        QCOMPARE(record->BILGISAYARID, QStringLiteral("WD-123"));
        QVERIFY(record->Varmi);
    }

    void cloneMadeAfterHostChangeReachesThatHost()
    {
        auto main = connection(QString()); // before login: the published address is still empty
        // A clone copies the host at clone time, so one made while the host is empty cannot open.
        QVERIFY_THROWS_EXCEPTION(DSException, main->clone()->open());
        main->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        // This clone is made after setParam, so it carries the new host and reaches the server.
        const auto clone = main->clone();
        clone->open();
        TServerMethods1Client proxy(*clone);
        QCOMPARE(proxy.EchoString(QStringLiteral("ok")), QStringLiteral("ok"));
    }

    // Qt's string hashing leaves the vector registers' upper halves in use on some CPUs, which
    // slows all floating point after it; a method and each batch of its rows start without them.
    // Over plain TCP, where no encryption between the batches happens to clear them.
    void methodAndRowBatchesStartWithClearVectorRegisters()
    {
        // If hashing leaves the registers clean here, the check would prove nothing, so the slot
        // is skipped.
        if (!hashTextAsALookupDoes())
            QSKIP(hashingLeavesRegistersClean);
        // note runs inside the server's handlers, which may run on another thread than the test's,
        // so seen is guarded.
        std::mutex seenMutex;
        QList<std::optional<bool>> seen; // at the start of the method, then of each batch
        const auto note = [&] {
            std::lock_guard lock(seenMutex);
            seen.append(VectorState::upperHalvesInUse());
        };
        MethodRegistry registry;
        registry.add(QStringLiteral("OlcumAkisi"), {}, ValueType::ResultSet, [&](ServerCall &c) {
            note();
            // Dirtying the registers after the first note means the first batch's note shows
            // whether they were cleared between the method and its rows.
            hashTextAsALookupDoes();
            // The counter is shared and captured by value, so it outlives the handler's frame and
            // carries the position from one batch call to the next.
            auto next = std::make_shared<int>(0);
            c.streamResultSet({{QStringLiteral("FIYAT"), ValueType::Double, 0}}, [&, next](RowBatchWriter &rows) {
                note();
                for (; *next < 100000 && !rows.hasFullBatch(); ++*next) {
                    rows.beginRow();
                    rows.addDouble(*next * 1.25);
                    rows.endRow();
                }
                hashTextAsALookupDoes(); // as a source that looks something up by name would
                // Returning true asks for another batch; the answer ends after row 99999.
                return *next < 100000;
            });
        });
        ProtocolServer plainServer(registry);
        // Port 0 lets the system pick a free port, which listen returns.
        const quint16 port = plainServer.listen(QStringLiteral("127.0.0.1"), 0);
        qputenv("PARVELA_SERVER_PLAIN", "1");
        // The guard clears the pool and the variable on any exit, including a failed check, so no
        // plain connection is kept for later slots.
        const auto backToTls = qScopeGuard([] {
            ChannelPool::shared().clear();
            qunsetenv("PARVELA_SERVER_PLAIN");
        });
        const auto c = WireFixtureServer::connectionTo(port);
        MemTable table;
        c->open();
        {
            TServerMethods1Client proxy(*c);
            ServerMethodCommand &command = proxy.command(QStringLiteral("OlcumAkisi"));
            command.execute();
            CopyResultSet(command.resultSet(), table);
        }
        c->close();
        QCOMPARE(table.rowCount(), 100000);
        std::lock_guard lock(seenMutex);
        // More than three notes means the method start plus at least three batches were seen.
        QVERIFY2(seen.size() > 3, "the rows came in several batches");
        for (const std::optional<bool> &inUse : seen)
            QCOMPARE(inUse, std::optional<bool>(false));
    }

    // A result set made while it is sent arrives whole over many batches; one that fails after
    // rows went out raises the server's error, leaves no partial table, and the connection goes
    // on serving calls.
    void streamedResultSetWholeOrError()
    {
        auto c = connection();
        c->open();
        TServerMethods1Client proxy(*c);
        const int rows = 5000; // about 1 MB: several batches
        // -1 runs whole; 4000 breaks after that many rows with EAkisHatasi; -2 comes back as the
        // generic Exception class with the server's own wording.
        for (const int broken : {-1, 4000, -2}) {
            ServerMethodCommand &command = proxy.command(QStringLiteral("SatirAkisi"));
            command.setParameter(0, Value::int32(rows));
            command.setParameter(1, Value::int32(broken));
            MemTable table;
            try {
                command.execute();
                CopyResultSet(command.resultSet(), table);
                // Getting here without an exception is correct only for the unbroken run.
                QCOMPARE(broken, -1);
            } catch (const DSException &e) {
                // A source that breaks, or gives fewer rows than the answer announced, ends the
                // answer with the call's error after its rows went out; no half list is kept.
                QVERIFY(broken != -1);
                QCOMPARE(e.className(), broken == -2 ? QStringLiteral("Exception") : QStringLiteral("EAkisHatasi"));
                QCOMPARE(e.message(), broken == -2 ? QStringLiteral("Sunucu hatası: işlem tamamlanamadı.") : QStringLiteral("Akış bozuldu"));
                QCOMPARE(table.rowCount(), 0);
                QCOMPARE(proxy.EchoString(QStringLiteral("sonra")), QStringLiteral("sonra"));
                continue;
            }
            QCOMPARE(table.rowCount(), rows);
            for (int i : {0, 1234, rows - 1}) {
                QCOMPARE(table.value(i, 0).toInt(), i);
                // Row i holds i and 200 copies of one letter, 'a' + i % 26: row 1234 gives 1234 %
                // 26 = 12, so 'm'.
                QCOMPARE(table.value(i, 1).toString(), QString(200, QChar(u'a' + i % 26)));
            }
        }
    }

    void callFrameOnOwnCloneClosesEverything()
    {
        auto main = connection();
        QString answer;
        // onOwnClone runs the call on a clone and returns true, and the main connection is left
        // closed.
        QVERIFY(CallFrame::onOwnClone(*main, 0, [&](TServerMethods1Client &p) { answer = p.EchoString("a"); }));
        QCOMPARE(answer, QStringLiteral("a"));
        QVERIFY(!main->isOpen());
        QVERIFY(CallFrame::onCheckedConnection(*main, [&](TServerMethods1Client &p) { answer = p.EchoString("b"); }));
        QCOMPARE(answer, QStringLiteral("b"));
        QVERIFY(!main->isOpen());
        // A server error is passed out of onHandedConnection, and the main connection is still
        // closed afterwards.
        QVERIFY_THROWS_EXCEPTION(DSException, CallFrame::onHandedConnection(*main, [](TServerMethods1Client &p) {
            p.command(QStringLiteral("Hata")).execute();
        }));
        QVERIFY(!main->isOpen());
    }

    // Stops the shared fixture's server once all slots have run.
    void cleanupTestCase() { m_fixture->server().stop(); }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRemoteCall)
#include "tst_remotecall.moc"
