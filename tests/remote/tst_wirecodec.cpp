#include "ByteIo.h"
#include "DSException.h"
#include "MemTable.h"
#include "SocketChannel.h"
#include "Value.h"
#include "WireCodec.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <sys/socket.h>
#include <thread>

Q_DECLARE_METATYPE(Value)

namespace {
QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// Both ends of a local stream socket, each as a framed channel.
struct ChannelPair
{
    std::unique_ptr<SocketChannel> sender;
    std::unique_ptr<SocketChannel> receiver;

    ChannelPair()
    {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            qFatal("socketpair failed");
        sender = std::make_unique<SocketChannel>(fds[0]);
        receiver = std::make_unique<SocketChannel>(fds[1]);
        sender->setReadTimeout(5000);
        receiver->setReadTimeout(5000);
    }
};
} // namespace

// The wire's own rules below the call layer: byte order, number ranges, messages over frames.
class TestWireCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The documented byte order, whatever the host's: a big-endian build must write the same.
    void numbersAreLittleEndianOnTheWire()
    {
        QByteArray out;
        ByteWriter w(out);
        w.u16(0x0102);
        w.u32(0x01020304);
        w.i32(-2);
        w.i64(0x0102030405060708);
        w.f64(1.0);
        w.text(QStringLiteral("Ş"));
        const QByteArray expected = hex("0201 04030201 FEFFFFFF 0807060504030201 000000000000F03F 02000000 C59E");
        QCOMPARE(out.toHex(' '), expected.toHex(' '));

        ByteReader r(expected);
        QCOMPARE(r.u16(), quint16(0x0102));
        QCOMPARE(r.u32(), quint32(0x01020304));
        QCOMPARE(r.i32(), -2);
        QCOMPARE(r.i64(), qint64(0x0102030405060708));
        QCOMPARE(r.f64(), 1.0);
        QCOMPARE(r.text(), QStringLiteral("Ş"));

        QCOMPARE(encodeFrameHeader(FrameType::Reply, 0x00010203).toHex(' '), hex("5056 06 00 03020100").toHex(' '));
    }

    // A batch carries each column's cells back to back: a null flag (and bitmap), then the
    // fixed-width cells, or a text column's end offsets and its UTF-8 block.
    void rowEncodingIsByColumnAndLittleEndian()
    {
        const QList<ColumnDesc> columns = {{QStringLiteral("NO"), ValueType::Int32, 0},
                                           {QStringLiteral("ID"), ValueType::Int64, 0},
                                           {QStringLiteral("FIYAT"), ValueType::Double, 0},
                                           {QStringLiteral("KOD"), ValueType::Text, 10},
                                           {QStringLiteral("NOT"), ValueType::Text, 10}};
        RowBatchWriter rows(columns);
        rows.beginRow();
        rows.addInt32(0x0A0B0C0D);
        rows.addInt64(-1);
        rows.addDouble(2.5);
        rows.addText(QStringLiteral("AB"));
        rows.addNull();
        rows.endRow();
        rows.beginRow();
        rows.addInt32(1);
        rows.addNull();
        rows.addDouble(0.5);
        rows.addText(QString());
        rows.addText(QStringLiteral("Ç"));
        rows.endRow();
        const QByteArray batch = rows.takeBatches().constFirst();
        const QByteArray expected = hex("02000000"
                                        "00 0D0C0B0A 01000000"
                                        "01 02 FFFFFFFFFFFFFFFF 0000000000000000"
                                        "00 0000000000000440 000000000000E03F"
                                        "00 02000000 02000000 4142"
                                        "01 01 00000000 02000000 C387");
        QCOMPARE(batch.toHex(' '), expected.toHex(' '));

        MemTable table;
        for (const ColumnDesc &c : columns)
            table.addColumn(c);
        table.open();
        QCOMPARE(table.appendRowBatch(expected, int(columns.size())), 2u);
        QCOMPARE(table.integer(0, 0), 0x0A0B0C0D);
        QCOMPARE(table.integer(0, 1), -1);
        QCOMPARE(table.real(0, 2), 2.5);
        QCOMPARE(table.text(0, 3), QStringLiteral("AB"));
        QVERIFY(table.isNull(0, 4));
        QCOMPARE(table.integer(1, 0), 1);
        QVERIFY(table.isNull(1, 1));
        QCOMPARE(table.real(1, 2), 0.5);
        QVERIFY(!table.isNull(1, 3));
        QCOMPARE(table.text(1, 3), QString());
        QCOMPARE(table.text(1, 4), QStringLiteral("Ç"));
    }

    // A batch that does not hold what it says is refused whole: the table keeps the rows it had,
    // with their texts, and takes the next sound batch as if the refused one never came.
    void brokenRowBatchLeavesTableAsItWas_data()
    {
        QTest::addColumn<QByteArray>("batch");
        QTest::addColumn<QString>("expected");
        // NO int32, KOD text; a sound batch of two rows: (1, "A"), (2, "BC").
        QTest::newRow("row count beyond the payload")
            << hex("E8030000 00 01000000 02000000 00 01000000 03000000 414243") << "row count exceeds the message";
        QTest::newRow("null flag neither 0 nor 1")
            << hex("02000000 02 01000000 02000000 00 01000000 03000000 414243") << "null bitmap flag 2";
        QTest::newRow("text offsets going back")
            << hex("02000000 00 01000000 02000000 00 02000000 01000000 414243") << "text offsets out of order";
        QTest::newRow("null text cell with text")
            << hex("02000000 00 01000000 02000000 01 01 01000000 03000000 414243") << "text offsets out of order";
        QTest::newRow("text block shorter than its offsets")
            << hex("02000000 00 01000000 02000000 00 01000000 05000000 414243") << "truncated message";
        QTest::newRow("bitmap cut off")
            << hex("02000000 00 01000000 02000000 01 01000000 03000000") << "truncated message";
        QTest::newRow("bytes after the last column")
            << hex("02000000 00 01000000 02000000 00 01000000 03000000 414243 00") << "unexpected bytes";
    }

    void brokenRowBatchLeavesTableAsItWas()
    {
        QFETCH(QByteArray, batch);
        const QList<ColumnDesc> columns = {{QStringLiteral("NO"), ValueType::Int32, 0},
                                           {QStringLiteral("KOD"), ValueType::Text, 10}};
        MemTable table;
        for (const ColumnDesc &c : columns)
            table.addColumn(c);
        table.addColumn({QStringLiteral("EK"), ValueType::Double, 0}); // the table's own, null in every row
        table.open();
        const QByteArray first = hex("01000000 00 07000000 00 02000000 5859");
        QCOMPARE(table.appendRowBatch(first, 2), 1u);
        try {
            table.appendRowBatch(batch, 2);
            QFAIL("broken batch taken");
        } catch (const DSException &e) {
            QCOMPARE(e.className(), QStringLiteral("EProtocolError"));
            QFETCH(QString, expected);
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.appendRowBatch(hex("02000000 00 01000000 02000000 00 01000000 03000000 414243"), 2), 2u);
        QCOMPARE(table.rowCount(), 3);
        const QStringList texts = {table.text(0, 1), table.text(1, 1), table.text(2, 1)};
        QCOMPARE(texts, QStringList({QStringLiteral("XY"), QStringLiteral("A"), QStringLiteral("BC")}));
        QCOMPARE(table.integer(2, 0), 2);
        for (int row = 0; row < 3; ++row)
            QVERIFY(table.isNull(row, 2));
    }

    // Null cells keep their rows whatever the batch sizes: batches that start and end inside a
    // 64-row stretch, a refused batch between them, and local edits.
    void nullCellsAcrossBatches()
    {
        const QList<ColumnDesc> columns = {{QStringLiteral("NO"), ValueType::Int32, 0},
                                           {QStringLiteral("KOD"), ValueType::Text, 10}};
        const auto isNullRow = [](int row) { return row % 3 == 0 || row % 64 == 63; };
        MemTable table;
        for (const ColumnDesc &c : columns)
            table.addColumn(c);
        table.open();
        int row = 0;
        for (const int size : {1, 7, 64, 3, 130, 57, 200}) {
            RowBatchWriter writer(columns);
            for (int k = 0; k < size; ++k, ++row) {
                writer.beginRow();
                writer.addInt32(row);
                if (isNullRow(row))
                    writer.addNull();
                else
                    writer.addText(QString::number(row));
                writer.endRow();
            }
            QCOMPARE(table.appendRowBatch(writer.takeBatches().constFirst(), 2), quint32(size));
            // NO takes its cells and a null before KOD's offsets go back: all of it is undone.
            QVERIFY_THROWS_EXCEPTION(DSException,
                                     table.appendRowBatch(hex("02000000 01 02 05000000 00000000 00 01000000 00000000"), 2));
        }
        QCOMPARE(table.rowCount(), row);
        for (int r = 0; r < row; ++r) {
            QCOMPARE(table.isNull(r, 1), isNullRow(r));
            QVERIFY(!table.isNull(r, 0));
            QCOMPARE(table.text(r, 1), isNullRow(r) ? QString() : QString::number(r));
        }
        table.setValue(63, 1, QStringLiteral("X"));
        table.setValue(64, 1, QVariant());
        QVERIFY(!table.isNull(63, 1));
        QVERIFY(table.isNull(64, 1));
        QVERIFY(table.isNull(126, 1));
        QCOMPARE(table.text(63, 1), QStringLiteral("X"));
    }

    // A real cell read as an integer keeps its whole part; one beyond the 64-bit range, as a
    // server may send, reads as the nearest end of the range and NaN as 0.
    void realCellReadAsInteger_data()
    {
        QTest::addColumn<double>("real");
        QTest::addColumn<qint64>("integer");
        QTest::newRow("fraction") << 12.9 << qint64(12);
        QTest::newRow("negative fraction") << -12.9 << qint64(-12);
        QTest::newRow("2^63") << 0x1p63 << std::numeric_limits<qint64>::max();
        QTest::newRow("far above") << 7.4e97 << std::numeric_limits<qint64>::max();
        QTest::newRow("far below") << -1e300 << std::numeric_limits<qint64>::min();
        QTest::newRow("NaN") << std::nan("") << qint64(0);
    }

    void realCellReadAsInteger()
    {
        QFETCH(double, real);
        MemTable table;
        table.addColumn({QStringLiteral("IDNO"), ValueType::Double, 0});
        table.open();
        table.appendRow({real});
        QTEST(table.integer(0, 0), "integer");
    }

    // Numbers that do not fit the width asked for raise instead of being cut.
    void integerConversionsNeverCut_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QVariant>("int32"); // invalid: raises
        QTest::addColumn<QVariant>("int64");
        const qint64 max32 = std::numeric_limits<qint32>::max();
        const qint64 min32 = std::numeric_limits<qint32>::min();
        const QVariant raises;
        QTest::newRow("int32 max") << Value::int64(max32) << QVariant(qint32(max32)) << QVariant(max32);
        QTest::newRow("int32 min") << Value::int64(min32) << QVariant(qint32(min32)) << QVariant(min32);
        QTest::newRow("one over int32") << Value::int64(max32 + 1) << raises << QVariant(max32 + 1);
        QTest::newRow("one under int32") << Value::int64(min32 - 1) << raises << QVariant(min32 - 1);
        QTest::newRow("5 billion") << Value::int64(5000000000) << raises << QVariant(qint64(5000000000));
        QTest::newRow("fraction keeps its whole part") << Value::real(3.9) << QVariant(3) << QVariant(qint64(3));
        QTest::newRow("real over int32") << Value::real(1e10) << raises << QVariant(qint64(10000000000));
        QTest::newRow("real at -2^63") << Value::real(-0x1p63) << raises << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("real at 2^63") << Value::real(0x1p63) << raises << raises;
        QTest::newRow("NaN") << Value::real(std::nan("")) << raises << raises;
        QTest::newRow("infinite date") << Value::date(HUGE_VAL) << raises << raises;
    }
    void integerConversionsNeverCut()
    {
        QFETCH(Value, value);
        QFETCH(QVariant, int32);
        QFETCH(QVariant, int64);
        if (int32.isValid())
            QCOMPARE(value.toInt32(), int32.toInt());
        else
            QVERIFY_THROWS_EXCEPTION(DSException, value.toInt32());
        if (int64.isValid())
            QCOMPARE(value.toInt64(), int64.toLongLong());
        else
            QVERIFY_THROWS_EXCEPTION(DSException, value.toInt64());
    }

    // An answer larger than one frame goes over the wire in pieces and arrives whole.
    void messageSpansFrames_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<int>("frames");
        const qsizetype frame = WireLimits::maxFramePayload;
        QTest::newRow("exactly one frame") << frame << 1;
        QTest::newRow("one byte more") << frame + 1 << 2;
        QTest::newRow("three frames") << 2 * frame + 10 << 3;
    }
    void messageSpansFrames()
    {
        QFETCH(qsizetype, size);
        QFETCH(int, frames);
        QByteArray payload(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            payload[i] = char(i * 7 + i / 65536);
        ChannelPair pair;
        QString sendError;
        std::thread sender([&] {
            try {
                pair.sender->sendFrame(FrameType::Reply, payload);
                pair.sender->sendFrame(FrameType::Welcome, "next");
            } catch (const DSException &e) {
                sendError = e.message();
            }
        });
        const Frame big = pair.receiver->readFrame();
        const Frame next = pair.receiver->readFrame();
        sender.join();
        QCOMPARE(sendError, QString());
        QCOMPARE(big.type, FrameType::Reply);
        QVERIFY(big.payload == payload);
        QCOMPARE(next.payload, QByteArray("next"));
        // Header per frame, plus the size that a message over several frames announces.
        const quint64 overhead = quint64(frames) * frameHeaderSize + (frames > 1 ? 4 : 0);
        QCOMPARE(pair.receiver->bytesReceived(), quint64(size) + overhead + frameHeaderSize + 4);
    }

    void limitsOnWhatMaySpanFrames()
    {
        ChannelPair pair;
        // Rows and stream bytes are cut small by their writers and never span frames.
        const QByteArray overOneFrame(WireLimits::maxFramePayload + 1, 'x');
        QVERIFY_THROWS_EXCEPTION(DSException, pair.sender->sendFrame(FrameType::Rows, overOneFrame));
        // A server hears at most one frame's worth per request.
        pair.receiver->setMessageLimit(WireLimits::maxRequestPayload);
        std::thread sender([&] {
            try {
                pair.sender->sendFrame(FrameType::Execute, overOneFrame);
            } catch (const DSException &) {
                // the receiver hung up, as it should
            }
        });
        try {
            pair.receiver->readFrame();
            QFAIL("an oversized request was accepted");
        } catch (const DSException &e) {
            QVERIFY2(e.message().contains(QStringLiteral("exceeds the limit of 16777216 bytes")), qPrintable(e.message()));
        }
        pair.receiver->close(); // the sender's remaining bytes have nowhere to go
        sender.join();
    }
};

QTEST_GUILESS_MAIN(TestWireCodec)
#include "tst_wirecodec.moc"
