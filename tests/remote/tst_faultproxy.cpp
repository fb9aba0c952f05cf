#include "ChannelPool.h"
#include "DSConnection.h"
#include "DSException.h"
#include "FaultProxy.h"
#include "MemTable.h"
#include "MethodRegistry.h"
#include "ProtocolServer.h"
#include "RemoteStream.h"
#include "ResultSetReader.h"
#include "TServerMethods1Client.h"
#include "TlsErrors.h"
#include "WireFixtureMethods.h"
#include "identity/BaglantiKontrol.h"
#include "tests/server/TestTls.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

namespace {
using Action = FaultProxy::Action;
using Origin = FaultProxy::Origin;

// The kinds of answer a call can get, each small enough to be cut at every byte.
enum class Answer { Reply, ResultSet, Stream, Object };

struct Outcome
{
    enum Kind { Complete, Raised, Partial } kind = Partial;
    QString error;
    bool identityRefused = false;
};

constexpr int streamBytes = 300;
constexpr int basketRows = 3;

// Makes one call of `answer` on the open `c` and copies its result as the screens do. A whole,
// correct result is Complete; a result that came back short without an error is Partial.
Outcome::Kind callAndCopy(Answer answer, DSConnection &c)
{
    TServerMethods1Client proxy(c);
    switch (answer) {
    case Answer::Reply:
        return proxy.EchoString(QStringLiteral("Merhaba dünya")) == QStringLiteral("Merhaba dünya") ? Outcome::Complete
                                                                                                    : Outcome::Partial;
    case Answer::ResultSet: {
        MemTable table;
        CopyResultSet(proxy.SepetVer(basketRows), table);
        return table.rowCount() == basketRows && table.value(basketRows - 1, "STOK_STOKNO").toInt() == basketRows
                   ? Outcome::Complete
                   : Outcome::Partial;
    }
    case Answer::Stream: {
        qint64 announced = 0;
        RemoteStream *stream = proxy.ResimVer5(streamBytes, announced);
        const auto bytes = KopyalaAkis(stream, announced, 1024);
        return bytes && bytes->size() == streamBytes && quint8(bytes->back()) == quint8((streamBytes - 1) * 31)
                   ? Outcome::Complete
                   : Outcome::Partial;
    }
    case Answer::Object: {
        const TAcilisEkranlariki *holder = proxy.AcilisEkranlarVer2();
        return holder && holder->Ekranlar.size() == 3 && holder->Ekranlar.at(2)->Baslik == QStringLiteral("Duyuru 3")
                   ? Outcome::Complete
                   : Outcome::Partial;
    }
    }
    return Outcome::Partial;
}

std::unique_ptr<DSConnection> connectionTo(quint16 port, int readTimeoutMs = 2000)
{
    auto c = std::make_unique<DSConnection>();
    c->setParam(QStringLiteral("Port"), QString::number(port));
    c->setTimeouts(2000, readTimeoutMs);
    return c;
}

Outcome openAndCall(Answer answer, quint16 port, int readTimeoutMs = 2000)
{
    auto c = connectionTo(port, readTimeoutMs);
    try {
        c->open();
        return {callAndCopy(answer, *c), {}};
    } catch (const tls::SunucuKimlikHatasi &e) {
        return {Outcome::Raised, e.message(), true};
    } catch (const DSException &e) {
        return {Outcome::Raised, e.message()};
    }
}

// Sets the client to speak TLS or plain TCP to the loopback servers for as long as it lives.
class Transport
{
public:
    explicit Transport(bool tls)
    {
        if (tls)
            qunsetenv("PARVELA_SERVER_PLAIN");
        else
            qputenv("PARVELA_SERVER_PLAIN", "1");
    }
    ~Transport() { qunsetenv("PARVELA_SERVER_PLAIN"); }
};

} // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(FaultProxy::Action)
Q_DECLARE_METATYPE(FaultProxy::Origin)

// Connections broken at every point of an answer, through a proxy in front of the real
// protocol server: the caller gets a clear error in time, never a crash, a hang or a short
// result taken for a whole one.
class TestFaultProxy : public QObject
{
    Q_OBJECT

    MethodRegistry m_registry;
    WireFixtureState m_state;
    std::unique_ptr<ProtocolServer> m_plainServer;
    std::unique_ptr<ProtocolServer> m_tlsServer;
    quint16 m_plainPort = 0;
    quint16 m_tlsPort = 0;

    quint16 serverPort(bool tls) const { return tls ? m_tlsPort : m_plainPort; }

    // What a passing call of `answer` takes on the wire, measured on the second of two calls
    // through `proxy`: the first warms TLS up, so the measured one resumes its session as the
    // calls after it do.
    struct Wire
    {
        qint64 greetingRequest = -1;
        qint64 greetingAnswer = 0;
        qint64 total = 0;

        qint64 answerFrom(Origin origin) const { return origin == Origin::ConnectionStart ? total : total - greetingAnswer; }
        // Under TLS the proxy is told where the greeting ends; plain connections show it by their turns.
        FaultProxy::ScriptFor everyConnection(FaultProxy::Rule answer, bool tls) const
        {
            const qint64 greeting = tls ? greetingRequest : -1;
            return [answer, greeting](int) { return FaultProxy::Script{answer, {}, greeting}; };
        }
    };
    static Wire measure(FaultProxy &proxy, Answer answer)
    {
        proxy.setScripts({});
        Wire wire;
        for (int i = 0; i < 2; ++i) {
            const int index = proxy.connectionsAccepted();
            auto c = connectionTo(proxy.port());
            c->open();
            wire.greetingRequest = proxy.requestBytes(index);
            wire.greetingAnswer = proxy.answerBytes(index);
            if (callAndCopy(answer, *c) != Outcome::Complete)
                return {};
            // Before the close, which adds the server's farewell.
            wire.total = proxy.answerBytes(index);
        }
        return wire;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every call opens its own connection through the proxy: nothing is kept in between.
        ChannelPool::shared().setKeepTimeMs(0);
        ChannelPool::shared().clear();
        addWireFixtureMethods(m_registry, m_state);
        m_plainServer = std::make_unique<ProtocolServer>(m_registry);
        m_plainPort = m_plainServer->listen(QStringLiteral("127.0.0.1"), 0);
        m_tlsServer = std::make_unique<ProtocolServer>(m_registry);
        m_tlsServer->setTls(TestTls::server());
        m_tlsPort = m_tlsServer->listen(QStringLiteral("127.0.0.1"), 0);
    }

    void cutAnswer_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<Origin>("origin");
        // Plain TCP: every byte, the greeting included for the plain reply.
        QTest::newRow("greeting and plain reply") << Answer::Reply << false << Origin::ConnectionStart;
        QTest::newRow("result set") << Answer::ResultSet << false << Origin::AfterGreeting;
        QTest::newRow("stream") << Answer::Stream << false << Origin::AfterGreeting;
        QTest::newRow("object") << Answer::Object << false << Origin::AfterGreeting;
        // TLS, sampled: the handshake and greeting too for the plain reply; the answers' records.
        QTest::newRow("TLS handshake, greeting and plain reply") << Answer::Reply << true << Origin::ConnectionStart;
        QTest::newRow("TLS result set") << Answer::ResultSet << true << Origin::AfterGreeting;
        QTest::newRow("TLS stream") << Answer::Stream << true << Origin::AfterGreeting;
        QTest::newRow("TLS object") << Answer::Object << true << Origin::AfterGreeting;
    }
    void cutAnswer()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, tls);
        QFETCH(Origin, origin);
        const Transport transport(tls);
        FaultProxy proxy(serverPort(tls));
        const Wire wire = measure(proxy, answer);
        const qint64 length = wire.answerFrom(origin);
        QVERIFY(length > 0);

        // Every byte in the clear; under TLS every seventh (a stride that falls on a different
        // place of each record) and the last few, which end the last record.
        const qint64 stride = tls ? 7 : 1;
        QList<qint64> offsets;
        for (qint64 at = 0; at < length; at += stride)
            offsets.append(at);
        for (qint64 at = std::max<qint64>(offsets.constLast() + 1, length - 3); at < length; ++at)
            offsets.append(at);

        qint64 slowestMs = 0;
        QSet<QString> messages;
        for (qint64 at : std::as_const(offsets)) {
            proxy.setScripts(wire.everyConnection({Action::Cut, at, origin}, tls));
            QElapsedTimer clock;
            clock.start();
            const Outcome outcome = openAndCall(answer, proxy.port());
            slowestMs = std::max(slowestMs, clock.elapsed());
            const QByteArray where = "cut after " + QByteArray::number(at) + " of " + QByteArray::number(length)
                                     + " bytes: " + outcome.error.toUtf8();
            QVERIFY2(outcome.kind != Outcome::Partial, where.constData());
            QVERIFY2(outcome.kind == Outcome::Raised, ("accepted as whole, " + where).constData());
            QVERIFY2(!outcome.error.trimmed().isEmpty(), where.constData());
            // A cut is seen as a closed connection, not waited out.
            QVERIFY2(!outcome.error.contains(QStringLiteral("timed out")), where.constData());
            // Nor is it taken for a server that cannot be trusted, which is never asked again.
            QVERIFY2(!outcome.identityRefused, where.constData());
            messages.insert(outcome.error);
        }
        qInfo("%lld cuts, slowest %lld ms; %s", qint64(offsets.size()), slowestMs,
              qPrintable(QStringList(messages.values()).join(QStringLiteral(" | "))));

        // At the answer's full length nothing is cut: the sweep covered the whole answer. (A TLS
        // session cut in its handshake is not resumed, so TLS is warmed up again first.)
        QCOMPARE(measure(proxy, answer).answerFrom(origin), length);
        proxy.setScripts(wire.everyConnection({Action::Cut, length, origin}, tls));
        const Outcome whole = openAndCall(answer, proxy.port());
        QVERIFY2(whole.kind == Outcome::Complete, qPrintable(whole.error));
    }

    // A peer that stops sending, or resets, part way: the time-out message, or a clear error.
    void stallOrReset_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<Action>("action");
        QTest::addColumn<qint64>("offset"); // after the greeting; below 0: back from the answer's end
        QTest::addColumn<QString>("expected");
        const QString timedOut = QStringLiteral("timed out");
        const QString reset = QStringLiteral("reset");
        QTest::newRow("stall before the answer") << false << Action::Stall << qint64(0) << timedOut;
        QTest::newRow("stall among the rows") << false << Action::Stall << qint64(-300) << timedOut;
        QTest::newRow("TLS stall among the rows") << true << Action::Stall << qint64(-300) << timedOut;
        QTest::newRow("reset before the answer") << false << Action::Reset << qint64(0) << reset;
        QTest::newRow("reset among the rows") << false << Action::Reset << qint64(-300) << reset;
        QTest::newRow("TLS reset among the rows") << true << Action::Reset << qint64(-300) << reset;
    }
    void stallOrReset()
    {
        QFETCH(bool, tls);
        QFETCH(Action, action);
        QFETCH(qint64, offset);
        QFETCH(QString, expected);
        const Transport transport(tls);
        FaultProxy proxy(serverPort(tls));
        const Wire wire = measure(proxy, Answer::ResultSet);
        const qint64 length = wire.answerFrom(Origin::AfterGreeting);
        if (offset < 0)
            offset += length;
        QVERIFY(offset >= 0 && offset < length);
        proxy.setScripts(wire.everyConnection({action, offset, Origin::AfterGreeting}, tls));
        const int index = proxy.connectionsAccepted();
        const Outcome outcome = openAndCall(Answer::ResultSet, proxy.port(), 300);
        QCOMPARE(outcome.kind, Outcome::Raised);
        QVERIFY2(outcome.error.contains(expected), qPrintable(outcome.error));
        QCOMPARE(proxy.answerBytes(index, Origin::AfterGreeting), offset);
    }

    // A connection broken while it is set up is tried again by the connection check; only the
    // first of the proxy's connections is cut, the next one passes.
    void checkTriesAgainAfterACut_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<qint64>("offset");
        QTest::newRow("greeting") << false << qint64(5);
        QTest::newRow("TLS handshake") << true << qint64(100);
    }
    void checkTriesAgainAfterACut()
    {
        QFETCH(bool, tls);
        QFETCH(qint64, offset);
        const Transport transport(tls);
        FaultProxy proxy(serverPort(tls), [offset](int connection) {
            FaultProxy::Script script;
            if (connection == 0)
                script.answer = {Action::Cut, offset, Origin::ConnectionStart};
            return script;
        });
        auto c = connectionTo(proxy.port());
        QVERIFY(BaglantiKontrol(*c, 0, [](int) {}));
        QCOMPARE(proxy.connectionsAccepted(), 2);
        QCOMPARE(callAndCopy(Answer::ResultSet, *c), Outcome::Complete);
    }

    // A slow answer and a slow request are still whole answers, and the next call goes on.
    void delayedChunksArriveWhole()
    {
        const Transport transport(false);
        FaultProxy proxy(m_plainPort, [](int) {
            FaultProxy::Script script;
            script.answer.delayMs = 20;
            script.request.delayMs = 20;
            return script;
        });
        QCOMPARE(openAndCall(Answer::ResultSet, proxy.port(), 1000).kind, Outcome::Complete);
        QCOMPARE(openAndCall(Answer::Stream, proxy.port(), 1000).kind, Outcome::Complete);
        QCOMPARE(proxy.connectionsAccepted(), 2);
        QTRY_COMPARE(proxy.openConnections(), 0);
    }

    // A kept connection cut during its second call: a clear error, and the broken connection
    // is not kept, so the next call opens a new one and gets its whole answer.
    void keptConnectionCut_data()
    {
        QTest::addColumn<qint64>("offset"); // into the second answer; below 0: back from its end
        QTest::newRow("before the answer") << qint64(0);
        QTest::newRow("in the column list") << qint64(40);
        QTest::newRow("among the rows") << qint64(-300);
        QTest::newRow("last byte") << qint64(-1);
    }
    void keptConnectionCut()
    {
        QFETCH(qint64, offset);
        const Transport transport(false);
        ChannelPool::shared().setKeepTimeMs(ChannelPool::defaultKeepTimeMs);
        const auto keepNothingAgain = qScopeGuard([] {
            ChannelPool::shared().setKeepTimeMs(0);
            ChannelPool::shared().clear();
        });
        FaultProxy proxy(m_plainPort);
        // The first call prepares; the second, on the kept connection, gets the reply alone.
        auto c = connectionTo(proxy.port());
        c->open();
        QCOMPARE(callAndCopy(Answer::ResultSet, *c), Outcome::Complete);
        const qint64 first = proxy.answerBytes(0, Origin::AfterGreeting);
        c->close();
        c->open();
        QCOMPARE(callAndCopy(Answer::ResultSet, *c), Outcome::Complete);
        const qint64 second = proxy.answerBytes(0, Origin::AfterGreeting) - first;
        c->close();
        QCOMPARE(proxy.connectionsAccepted(), 1);
        ChannelPool::shared().clear();

        if (offset < 0)
            offset += second;
        const int cutIndex = proxy.connectionsAccepted();
        proxy.setScripts([cutIndex, at = first + offset](int index) {
            FaultProxy::Script script;
            if (index == cutIndex)
                script.answer = {Action::Cut, at, Origin::AfterGreeting};
            return script;
        });
        c->open();
        QCOMPARE(callAndCopy(Answer::ResultSet, *c), Outcome::Complete);
        c->close();
        c->open();
        QCOMPARE(proxy.connectionsAccepted(), cutIndex + 1); // the kept one
        try {
            callAndCopy(Answer::ResultSet, *c);
            QFAIL("the cut answer was taken");
        } catch (const DSException &e) {
            QVERIFY2(!e.message().contains(QStringLiteral("timed out")), qPrintable(e.message()));
        }
        c->close();
        c->open();
        QCOMPARE(callAndCopy(Answer::ResultSet, *c), Outcome::Complete);
        QCOMPARE(proxy.connectionsAccepted(), cutIndex + 2);
    }

    // A request cut on its way: the server never sees a whole request, the caller an error.
    void requestCut()
    {
        const Transport transport(false);
        FaultProxy proxy(m_plainPort, [](int) {
            FaultProxy::Script script;
            script.request = {Action::Cut, 10, Origin::AfterGreeting};
            return script;
        });
        const Outcome outcome = openAndCall(Answer::Reply, proxy.port());
        QCOMPARE(outcome.kind, Outcome::Raised);
        QVERIFY2(!outcome.error.contains(QStringLiteral("timed out")), qPrintable(outcome.error));
        QCOMPARE(proxy.requestBytes(0, Origin::AfterGreeting), 10);
        QCOMPARE(proxy.answerBytes(0, Origin::AfterGreeting), 0);
    }

    void cleanupTestCase()
    {
        m_plainServer->stop();
        m_tlsServer->stop();
        ChannelPool::shared().setKeepTimeMs(ChannelPool::defaultKeepTimeMs);
    }
};

QTEST_GUILESS_MAIN(TestFaultProxy)
#include "tst_faultproxy.moc"
