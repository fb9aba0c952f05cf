/*
 * Checks that a client talking to a misbehaving server ends in a DSException with a readable
 * message, without crashing, hanging or allocating huge buffers. Each test starts a ScriptedPeer
 * whose callback plays the server side on a socket, points a DSConnection at its port and calls
 * the generated proxy. errorOfSepetVer covers the common shape: a proper prepare exchange, then
 * whatever bytes the test wants after the execute request. It returns the caught message, so
 * data-driven cases only list the bytes to send and a fragment the error must contain.
 */
#include "ByteIo.h"
#include "DSConnection.h"
#include "DSException.h"
#include "MemTable.h"
#include "RemoteStream.h"
#include "ResultSetReader.h"
#include "ScriptedPeer.h"
#include "TServerMethods1Client.h"
#include "WireCodec.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <QTest>

namespace {
// Builds what the scripted peer sends back for a prepare request: handle 1, then the parameter
// specs that tell the client how to decode the reply.
QByteArray preparedPayload(const QList<ParamSpec> &params)
{
    QByteArray p;
    ByteWriter w(p);
    w.u32(1);
    WireCodec::writeParams(w, params);
    return p;
}

// Builds a reply holding two values in parameter order: an empty value in the input's slot, then a
// one-column result set. announcedRows defaults to -1, and tests pass a real count, 0 or a huge
// count.
QByteArray replyWithResultSet(qint64 announcedRows = -1)
{
    QByteArray p;
    ByteWriter w(p);
    w.u16(2);
    WireCodec::writeValue(w, Value());
    // The announced row count is written last here; the negative-count case below depends on this
    // and patches the trailing 8 bytes.
    WireCodec::writeValue(w, Value::resultSet({{QStringLiteral("KOD"), ValueType::Text, 20}}, announcedRows));
    return p;
}

const QList<ParamSpec> sepetVerParams = {{QStringLiteral("carino"), ValueType::Int32, ParamDirection::In},
                                         {QStringLiteral("ReturnParameter"), ValueType::ResultSet, ParamDirection::Return}};

const QList<ParamSpec> bannerParams = {{QStringLiteral("size"), ValueType::Int64, ParamDirection::Out},
                                       {QStringLiteral("ReturnParameter"), ValueType::Stream, ParamDirection::Return}};

// Stream reply with the size in both the out parameter and the stream value, matching
// bannerParams.
QByteArray streamReply(qint64 size)
{
    QByteArray p;
    ByteWriter w(p);
    w.u16(2);
    WireCodec::writeValue(w, Value::int64(size));
    WireCodec::writeValue(w, Value::stream(size));
    return p;
}

// Encodes a single row "A1" for the KOD column. Only the first batch is returned, which holds that
// row.
QByteArray oneRowBatch()
{
    RowBatchWriter rows({{QStringLiteral("KOD"), ValueType::Text, 20}});
    rows.beginRow();
    rows.addText(QStringLiteral("A1"));
    rows.endRow();
    return rows.takeBatches().constFirst();
}
} // namespace

// A broken or hostile peer gives a clear error on the caller: no crash, no hang, no huge allocation.
class TestWireFaults : public QObject
{
    Q_OBJECT

    // Runs SepetVer against a peer that answers prepare properly and then plays `afterExecute`.
    static QString errorOfSepetVer(const std::function<void(int)> &afterExecute)
    {
        // The peer reads the client's prepare request, answers it, reads the execute request and
        // only then hands the socket to afterExecute. Every broken answer therefore lands while
        // the client waits for the execute reply.
        ScriptedPeer peer([&](int fd) {
            ScriptedPeer::readFrame(fd);
            ScriptedPeer::writeFrame(fd, 0x04, preparedPayload(sepetVerParams));
            ScriptedPeer::readFrame(fd);
            afterExecute(fd);
        });
        DSConnection c;
        c.setParam(QStringLiteral("Port"), QString::number(peer.port()));
        // Both timeouts at 2000 ms keep a stuck read short. silentPeerTimesOut relies on a 2500 ms
        // sleep exceeding this.
        c.setTimeouts(2000, 2000);
        try {
            c.open();
            TServerMethods1Client proxy(c);
            MemTable table;
            CopyResultSet(proxy.SepetVer(1), table);
        } catch (const DSException &e) {
            return e.message();
        }
        // An empty string means no exception was thrown, so any `contains` check on a non-empty
        // fragment fails.
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The scripted peer writes its frames straight onto the socket: plain TCP on loopback,
        // asked for as the client allows it.
        qputenv("PARVELA_SERVER_PLAIN", "1");
    }

    void brokenAnswersRaise_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const quint8 reply = 0x06;
        const quint8 continues = 0x01;
        // Four-byte little-endian integer, used to write a multi-frame message's announced total
        // size at the start of its first frame.
        const auto le32 = [](quint32 v) {
            QByteArray b(4, Qt::Uninitialized);
            qToLittleEndian(v, b.data());
            return b;
        };
        // The first frame of a message spanning frames: its whole size, then 5 of its bytes.
        const QByteArray tenBytesStart = ScriptedPeer::frame(reply, le32(10) + "12345", continues);

        // Raw header bytes with no payload after them. The client must reject the declared length
        // from the header alone instead of allocating for it.
        QTest::newRow("4 GiB length prefix") << QByteArray("PV\x06\x00\xFF\xFF\xFF\xFF", 8) << "exceeds the limit";
        // Only the first 13 bytes of a 100-byte frame are sent before the peer closes, so the read
        // hits end of stream mid-payload.
        QTest::newRow("truncated frame then close")
            << ScriptedPeer::frame(reply, QByteArray(100, 'x')).left(13) << "Connection closed";
        QTest::newRow("unknown value type") << ScriptedPeer::frame(reply, QByteArray("\x02\x00\x2A", 3))
                                            << "unknown value type 42";
        QTest::newRow("bad marker") << QByteArray("XXXXXXXX") << "bad frame marker";
        // A lying row count in the reply sets aside no more than the announcement cap allows
        // (the copy would fail on allocating 2^62 rows otherwise), and is caught at the end.
        QByteArray rowsEndOne;
        // End-of-rows payload claiming 1 row, matching the single batch actually sent.
        ByteWriter(rowsEndOne).i64(1);
        // 2^62 = 4611686018427387904 rows are announced but only one batch and an end count of 1
        // follow. The error must quote both numbers.
        QTest::newRow("reply announces rows that never come")
            << ScriptedPeer::frame(reply, replyWithResultSet(qint64(1) << 62)) + ScriptedPeer::frame(0x07, oneRowBatch())
                   + ScriptedPeer::frame(0x08, rowsEndOne)
            << "the reply announced 4611686018427387904 rows, 1 came";
        QByteArray negative = replyWithResultSet(0);
        qToLittleEndian(qint64(-2), negative.data() + negative.size() - 8);
        QTest::newRow("negative announced row count") << ScriptedPeer::frame(reply, negative) << "negative row count -2";
        // Flag value 0x80 is not a flag the client knows, so an empty reply frame carrying it must
        // be rejected.
        QTest::newRow("unknown frame flags") << ScriptedPeer::frame(reply, {}, 0x80) << "unknown frame flags 128";

        // A message over the cap is refused on its announcement: the peer sends nothing more
        // (and closes), so a reader that went on would see the connection closed instead.
        QTest::newRow("announced size over 256 MiB")
            << ScriptedPeer::frame(reply, le32(WireLimits::maxMessagePayload + 1), continues)
            << "message of 268435457 bytes exceeds the limit of 268435456 bytes";
        // The message announces 10 bytes and 5 arrived. Only the first 8 bytes of a second frame
        // carrying 6 more are written; 5 + 6 = 11 passes the 10 announced.
        QTest::newRow("frames longer than announced")
            << tenBytesStart + ScriptedPeer::frame(reply, "123456").left(8) << "longer than the 10 bytes it announced";
        // The continuation ends the message with 3 bytes, so 5 + 3 = 8 of the 10 announced bytes
        // arrive.
        QTest::newRow("message ends short of its size") << tenBytesStart + ScriptedPeer::frame(reply, "123")
                                                        << "message of 10 bytes ended after 8 bytes";
        // A continuation with no payload and the continue flag set could repeat forever without
        // progress, so it must be rejected.
        QTest::newRow("empty continuation frame") << tenBytesStart + ScriptedPeer::frame(reply, {}, continues)
                                                  << "empty continuation frame";
        // A frame of another type (0x07) arrives while the reply still expects 5 more bytes.
        QTest::newRow("interrupted by another message") << tenBytesStart + ScriptedPeer::frame(0x07, "12345")
                                                        << "interrupted by another message";
        // The continue flag on a row-batch frame (type 7) is refused regardless of the sizes it
        // announces.
        QTest::newRow("rows never span frames") << ScriptedPeer::frame(0x07, le32(10) + "12345", continues)
                                                << "message type 7 cannot span frames";
    }
    void brokenAnswersRaise()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // The row's bytes are written verbatim after the execute request, then the peer callback
        // ends.
        const QString error = errorOfSepetVer([&](int fd) { ScriptedPeer::write(fd, bytes); });
        QVERIFY2(error.contains(expected), qPrintable(error));
    }

    // A server's stream size decides how far the client's copy may grow: one over the cap is
    // refused before a byte is read, one at the cap is read (here it ends short and is dropped).
    void streamOverTheCapIsRefused_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<bool>("refused");
        QTest::newRow("one byte over") << WireLimits::maxStreamBytes + 1 << true;
        QTest::newRow("a terabyte") << (qint64(1) << 40) << true;
        QTest::newRow("at the cap") << WireLimits::maxStreamBytes << false;
    }
    void streamOverTheCapIsRefused()
    {
        QFETCH(qint64, announced);
        QFETCH(bool, refused);
        // Same prepare/execute exchange as errorOfSepetVer, but for a stream method whose size
        // comes from the data row.
        ScriptedPeer peer([&](int fd) {
            ScriptedPeer::readFrame(fd);
            ScriptedPeer::writeFrame(fd, 0x04, preparedPayload({{QStringLiteral("size"), ValueType::Int64, ParamDirection::Out},
                                                               {QStringLiteral("R"), ValueType::Stream, ParamDirection::Return}}));
            ScriptedPeer::readFrame(fd);
            QByteArray p;
            ByteWriter w(p);
            w.u16(2);
            WireCodec::writeValue(w, Value::int64(announced));
            WireCodec::writeValue(w, Value::stream(announced));
            ScriptedPeer::writeFrame(fd, 0x06, p);
            // Only 1024 payload bytes follow, then an empty 0x0A frame. In the "at the cap" case
            // the stream ends far short of its announced size.
            ScriptedPeer::writeFrame(fd, 0x09, QByteArray(1024, 'x'));
            ScriptedPeer::writeFrame(fd, 0x0A, {});
        });
        DSConnection c;
        c.setParam(QStringLiteral("Port"), QString::number(peer.port()));
        c.setTimeouts(2000, 2000);
        c.open();
        TServerMethods1Client proxy(c);
        qint64 size = 0;
        RemoteStream *stream = proxy.BannerResimVer(size);
        QCOMPARE(size, announced);
        int readCalls = 0;
        try {
            // Reads in 1024-byte chunks and counts read calls into readCalls, so the test can tell
            // whether any data was requested before a refusal.
            const auto copy = KopyalaAkis(stream, size, 1024, {}, &readCalls);
            QVERIFY(!refused);
            QVERIFY(!copy);
            // Two reads: one returns the 1024 bytes, the next meets the end frame; the short copy
            // yields an empty optional.
            QCOMPARE(readCalls, 2);
        } catch (const DSException &e) {
            QVERIFY2(refused, qPrintable(e.message()));
            QCOMPARE(e.className(), QStringLiteral("EProtocolError"));
            QCOMPARE(e.message(), QStringLiteral("Sunucunun gönderdiği verinin boyu (%1 bayt) alınabilecek en büyük boyu "
                                                 "(268435456 bayt) aşıyor; veri alınmadı.")
                                      .arg(announced));
            // The refusal is raised from the announced size before any read call is made.
            QCOMPARE(readCalls, 0);
        }
    }

    void connectionClosedMidResultSet()
    {
        MemTable table;
        // One row batch is sent and the callback returns before any end marker, so the client sees
        // the connection close while still expecting rows.
        const QString error = errorOfSepetVer([](int fd) {
            ScriptedPeer::writeFrame(fd, 0x06, replyWithResultSet());
            ScriptedPeer::writeFrame(fd, 0x07, oneRowBatch());
            // closes here, before the end marker
        });
        QVERIFY2(error.contains("Connection closed"), qPrintable(error));
    }

    void rowCountLargerThanMessage()
    {
        const QString error = errorOfSepetVer([](int fd) {
            ScriptedPeer::writeFrame(fd, 0x06, replyWithResultSet());
            QByteArray lying = oneRowBatch();
            // Overwrites the batch's first four bytes with 1000000 rows while the payload holds
            // one row's data, so the count cannot fit the message.
            qToLittleEndian(quint32(1000000), lying.data());
            ScriptedPeer::writeFrame(fd, 0x07, lying);
        });
        QVERIFY2(error.contains("row count exceeds"), qPrintable(error));
    }

    // The same command executed again while its last rows or stream bytes were never read:
    // the leftover frames are skipped first, so the second answer is read from its start.
    void unreadTrailerOfTheSameCommandIsSkipped_data()
    {
        QTest::addColumn<bool>("stream");
        QTest::newRow("result set") << false;
        QTest::newRow("stream") << true;
    }
    void unreadTrailerOfTheSameCommandIsSkipped()
    {
        QFETCH(bool, stream);
        // Sends `rows` one-byte stream frames or `rows` row batches, each followed by its proper
        // end frame, so a reader that skips everything reaches the next reply cleanly.
        const auto answer = [stream](int fd, int rows) {
            if (stream) {
                ScriptedPeer::writeFrame(fd, 0x06, streamReply(rows));
                for (int i = 0; i < rows; ++i)
                    ScriptedPeer::writeFrame(fd, 0x09, "x");
                ScriptedPeer::writeFrame(fd, 0x0A, {});
                return;
            }
            ScriptedPeer::writeFrame(fd, 0x06, replyWithResultSet(rows));
            for (int i = 0; i < rows; ++i)
                ScriptedPeer::writeFrame(fd, 0x07, oneRowBatch());
            QByteArray end;
            ByteWriter(end).i64(rows);
            ScriptedPeer::writeFrame(fd, 0x08, end);
        };
        ScriptedPeer peer([&](int fd) {
            ScriptedPeer::readFrame(fd);
            ScriptedPeer::writeFrame(fd, 0x04, preparedPayload(stream ? bannerParams : sepetVerParams));
            ScriptedPeer::readFrame(fd);
            // The first execute gets 3 rows or bytes that the client never reads; the second gets
            // 2.
            answer(fd, 3);
            ScriptedPeer::readFrame(fd);
            answer(fd, 2);
        });
        DSConnection c;
        c.setParam(QStringLiteral("Port"), QString::number(peer.port()));
        c.setTimeouts(2000, 2000);
        c.open();
        TServerMethods1Client proxy(c);
        try {
            if (stream) {
                qint64 size = 0;
                // The first result is dropped unread; the second call must skip the 3 leftover
                // frames before it reads its own reply.
                proxy.BannerResimVer(size);
                RemoteStream *again = proxy.BannerResimVer(size);
                // Two one-byte frames from the second answer give "xx". Bytes from the first
                // answer would make the result longer.
                QCOMPARE(KopyalaAkis(again, size, 1024), std::optional<QByteArray>("xx"));
            } else {
                proxy.SepetVer(1);
                MemTable table;
                CopyResultSet(proxy.SepetVer(1), table);
                QCOMPARE(table.rowCount(), 2);
            }
        } catch (const DSException &e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    void malformedObjectFormInAnswer()
    {
        ScriptedPeer peer([](int fd) {
            ScriptedPeer::readFrame(fd);
            ScriptedPeer::writeFrame(fd, 0x04, preparedPayload({{QStringLiteral("idsi"), ValueType::Text, ParamDirection::In},
                                                               {QStringLiteral("R"), ValueType::Object, ParamDirection::Return}}));
            ScriptedPeer::readFrame(fd);
            QByteArray p;
            ByteWriter w(p);
            w.u16(2);
            WireCodec::writeValue(w, Value());
            // An object value whose JSON text the client must reject with the "Malformed JSON
            // object form" error rather than accept.
            WireCodec::writeValue(w, Value::object(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FVarmi":"evet"}})"));
            ScriptedPeer::writeFrame(fd, 0x06, p);
        });
        DSConnection c;
        c.setParam(QStringLiteral("Port"), QString::number(peer.port()));
        c.open();
        TServerMethods1Client proxy(c);
        try {
            proxy.BuyukGetir(QStringLiteral("X"));
            QFAIL("malformed object accepted");
        } catch (const DSException &e) {
            QVERIFY(e.message().contains(QStringLiteral("Malformed JSON object form")));
        }
    }

    void silentPeerTimesOut()
    {
        QElapsedTimer timer;
        timer.start();
        // The peer sleeps 2500 ms without answering, longer than the 2000 ms timeouts, then
        // closes.
        const QString error = errorOfSepetVer([](int) { QThread::msleep(2500); });
        QVERIFY2(error.contains("timed out"), qPrintable(error));
        // Allows well beyond one timeout but still catches a client that waits far longer.
        QVERIFY(timer.elapsed() < 10000);
    }

    void refusedConnection()
    {
        DSConnection c;
        c.setParam(QStringLiteral("Port"), QStringLiteral("1")); // nothing listens on port 1
        // open must throw, and the connection must not be left marked open afterwards.
        QVERIFY_THROWS_EXCEPTION(DSException, c.open());
        QVERIFY(!c.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestWireFaults)
#include "tst_wirefaults.moc"
