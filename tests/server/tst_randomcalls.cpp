// Thousands of calls with arguments nobody would send, from signed-in users of every kind: each is
// answered, or refused with a message that says why, never with a catch-all failure;
// the server keeps serving, and the store stays whole. The arguments come from a seeded
// generator (PARVELA_TEST_SEED=N picks another run; a failure prints its seed).

#include "DSException.h"
#include "RawSession.h"
#include "ServerFixture.h"
#include "SiparisAnahtari.h"
#include "StoreDb.h"
#include "WireCodec.h"

#include <QRandomGenerator>
#include <QTest>

#include <array>
#include <limits>
#include <thread>
#include <vector>

namespace {

// The answers of a call that failed in a way no check of the server foresaw: inside the server,
// and in the store (a constraint, a type or a number the engine refused).
bool unforeseen(const QString &error)
{
    return error == u"Sunucu hatası: işlem tamamlanamadı." || error == u"Veritabanı hatası: işlem tamamlanamadı.";
}

// Methods left out where a user is signed in: signing in again and the sign-out notice end or
// replace the session the rest of the run calls with.
bool leftOut(const QString &method)
{
    return method == QLatin1String("GirisYap") || method == QLatin1String("CikisGonder");
}

// The arguments of the calls, drawn from a seeded generator around one user's own numbers.
class ArgumentMaker
{
public:
    ArgumentMaker(quint32 seed, const TSonucBilgisi &user) : m_random(seed), m_user(user) {}

    // One value for a parameter of `type`; now and then one of another type.
    Value make(ValueType type)
    {
        if (chance(2))
            type = std::array{ValueType::Text, ValueType::Int32, ValueType::Double, ValueType::Object,
                              ValueType::Null}[pick(5)];
        switch (type) {
        case ValueType::Int32:
            return Value::int32(someInt());
        case ValueType::Int64:
            return Value::int64(chance(20) ? std::numeric_limits<qint64>::min() : qint64(someInt()) * (pick(2) ? 1 : 1000003));
        case ValueType::Double:
            return Value::real(someDouble());
        case ValueType::Date:
            return Value::date(std::array{0.0, 45000.5, -1e9, 1e9, 2958465.0, -657435.0, qQNaN()}[pick(7)]);
        case ValueType::Bool:
            return Value::boolean(pick(2));
        case ValueType::Text:
            return Value::text(someText());
        case ValueType::Object:
            return Value::object(someRecord());
        default:
            return Value();
        }
    }

private:
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    int pick(int n) { return int(m_random.bounded(n)); }

    // Mostly numbers the demo store knows (the user's own customer and user number, the first
    // items, lines and orders), so that calls get past their first check; else any.
    int someInt()
    {
        switch (pick(8)) {
        case 0:
            return std::array{0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}[pick(4)];
        case 1:
        case 2:
            return m_user.CARINO;
        case 3:
            return m_user.Sirano;
        case 4:
        case 5:
            return 1 + pick(12);
        default:
            return pick(300) - 20;
        }
    }

    double someDouble()
    {
        const double inf = std::numeric_limits<double>::infinity();
        switch (pick(4)) {
        case 0:
            return std::array{0.0, -0.0, -1.0, 0.005, 1e12, -1e12, 1e308, 5e-324, qQNaN(), inf, -inf}[pick(11)];
        case 1:
            return pick(2000) / 4.0 - 50;
        default:
            return 1 + pick(20);
        }
    }

    QString someText()
    {
        switch (pick(9)) {
        case 0:
            return {};
        case 1:
            return QString(pick(6000), QLatin1Char('x'));
        case 2:
            return QStringLiteral("' OR 1=1; DROP TABLE stok; --");
        case 3:
            return QStringLiteral("%_\\*[]\"\n\t\r");
        case 4:
            return QStringLiteral("FREN BALATASI İĞŞÇÖÜ ığşçöü");
        case 5:
            return SiparisAnahtari::yeni();
        case 6:
            return QString::number(pick(300));
        case 7: {
            QString noise;
            for (int i = pick(40); i > 0; --i)
                noise.append(QChar(char16_t(1 + pick(0xD7FF))));
            return noise;
        }
        default:
            return QStringLiteral("1;1;2\n2;x;-1\n;;\n99999;1;1");
        }
    }

    // The user's own record, one of its numbers changed, or no record, or a broken one.
    QByteArray someRecord()
    {
        TSonucBilgisi record = m_user;
        switch (pick(10)) {
        case 0:
            return {};
        case 1:
            return "{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1,\"fields\":{\"FCARINO\":\"bir\"";
        case 2:
            record.CARINO = someInt();
            break;
        case 3:
            record.Sirano = someInt();
            break;
        default:
            break;
        }
        return toJsonObjectForm(record);
    }

    QRandomGenerator m_random;
    TSonucBilgisi m_user;
};

// A signed-in connection spoken to by hand, each method prepared once on it.
class Connection
{
public:
    Connection(quint16 port, QString session) : m_port(port), m_session(std::move(session)) { open(); }

    // The call's error message; empty when it was answered (its rows or bytes read to the end).
    QString call(const MethodSpec &method, const QList<Value> &inputs)
    {
        try {
            if (!m_handles.contains(method.name))
                m_handles.insert(method.name, m_raw->prepare(method.name));
            const QString error = m_raw->execute(m_handles.value(method.name), inputs);
            if (error.isEmpty())
                readRest(method);
            return error;
        } catch (const DSException &e) {
            // A request the protocol refuses ends its connection; the next call opens another.
            open();
            return e.message();
        }
    }

private:
    void open()
    {
        m_raw = std::make_unique<RawSession>(m_port, m_session);
        m_handles.clear();
    }

    // The row batches or stream chunks that follow an answer that carries them.
    void readRest(const MethodSpec &method)
    {
        for (const ParamSpec &p : method.params) {
            if (p.type != ValueType::ResultSet && p.type != ValueType::Stream)
                continue;
            const FrameType last = p.type == ValueType::ResultSet ? FrameType::RowsEnd : FrameType::StreamEnd;
            for (;;) {
                const Frame frame = m_raw->channel().readFrame();
                if (frame.type == last)
                    break;
                if (frame.type == FrameType::Error)
                    WireCodec::raiseError(frame.payload);
            }
        }
    }

    quint16 m_port;
    QString m_session;
    std::unique_ptr<RawSession> m_raw;
    QHash<QString, quint32> m_handles;
};

// Who calls: the demo user (empty: nobody signed in), its login record and session, and the seed
// of its arguments. Made on the test's thread, as the fixture's sign-in is.
struct RandomCaller
{
    QString user;
    TSonucBilgisi record;
    QString session;
    quint32 seed = 0;
};

struct Outcome
{
    QStringList faults; // calls that failed in a way no check foresaw
    int answered = 0;
};

// `calls` calls of methods chosen at random with arguments nobody would send.
Outcome callAtRandom(const MethodRegistry &registry, quint16 port, const RandomCaller &caller, int calls)
{
    QStringList methods = registry.names();
    if (!caller.user.isEmpty())
        methods.removeIf(leftOut);
    methods.sort();
    ArgumentMaker arguments(caller.seed, caller.record);
    QRandomGenerator choice(caller.seed + 1);
    Connection connection(port, caller.session);
    Outcome outcome;
    for (int i = 0; i < calls; ++i) {
        const QString method = methods.at(int(choice.bounded(methods.size())));
        const MethodSpec *spec = registry.find(QLatin1String(MethodRegistry::classPrefix) + method);
        QList<Value> inputs;
        for (const ParamSpec &p : spec->params) {
            if (p.direction != ParamDirection::Return)
                inputs.append(arguments.make(p.type));
        }
        const QString error = connection.call(*spec, inputs);
        outcome.answered += error.isEmpty();
        // A refusal must say something: a blank message is no clearer than a catch-all.
        if (unforeseen(error) || error.trimmed().isEmpty() != error.isEmpty())
            outcome.faults.append(QStringLiteral("%1, seed %2, call %3: \"%4\"").arg(method).arg(caller.seed).arg(i).arg(error));
    }
    return outcome;
}

} // namespace

class TestRandomCalls : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_fixture;
    QHash<QString, RandomCaller> m_signedIn;

    QString storeCheck()
    {
        if (TestDatabase::postgres())
            return QStringLiteral("ok");
        StoreStatement check = m_fixture->db().prepare("PRAGMA integrity_check");
        check.step();
        const QString result = check.text(0);
        check.reset();
        const qint64 brokenReferences = m_fixture->db().scalarInt("SELECT COUNT(*) FROM pragma_foreign_key_check");
        return brokenReferences == 0 ? result : result + QStringLiteral(", broken references: %1").arg(brokenReferences);
    }

    RandomCaller caller(const QString &user, quint32 seed)
    {
        RandomCaller c = m_signedIn.value(user);
        c.user = user;
        // PARVELA_TEST_SEED=N runs other arguments.
        c.seed = seed + quint32(qEnvironmentVariableIntValue("PARVELA_TEST_SEED")) * 1000;
        return c;
    }

    // The server still answers, on a new connection, and the store passes its checks.
    void serverStillWhole()
    {
        const MethodSpec *echo =
            m_fixture->server().registry().find(QLatin1String(MethodRegistry::classPrefix) + QStringLiteral("EchoString"));
        Connection after(m_fixture->server().port(), m_fixture->session(QStringLiteral("BAYI")));
        QCOMPARE(after.call(*echo, {Value::text(QStringLiteral("hâlâ"))}), QString());
        QCOMPARE(storeCheck(), QStringLiteral("ok"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        m_fixture = std::make_unique<ServerFixture>(200, 6);
        // Signed in before any call at random: the anonymous caller's failed sign-ins may get
        // this address throttled.
        for (const QString &user : {QStringLiteral("BAYI"), QStringLiteral("TEMSILCI"), QStringLiteral("DEPO")})
            m_signedIn.insert(user, {user, m_fixture->login(user), m_fixture->session(user), 0});
    }

    void answeredOrRefusedClearly_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("dealer") << QStringLiteral("BAYI") << 1u;
        QTest::newRow("sales representative") << QStringLiteral("TEMSILCI") << 2u;
        QTest::newRow("head office") << QStringLiteral("DEPO") << 3u;
        QTest::newRow("nobody signed in") << QString() << 4u;
    }

    void answeredOrRefusedClearly()
    {
        QFETCH(QString, user);
        QFETCH(quint32, seed);
        const Outcome outcome = callAtRandom(m_fixture->server().registry(), m_fixture->server().port(),
                                             caller(user, seed), 1500);
        QVERIFY2(outcome.faults.isEmpty(), qPrintable(outcome.faults.join(QLatin1Char('\n'))));
        // Without a session only the sign-in methods and the connection check are served.
        QVERIFY2(outcome.answered > (user.isEmpty() ? 10 : 150),
                 qPrintable(QStringLiteral("only %1 calls answered").arg(outcome.answered)));
        serverStillWhole();
    }

    // The same from four connections at once, each a thread of the server: what the callers share
    // there (sessions, the store's connections, its caches) stays sound.
    void concurrentCallers()
    {
        const QList<RandomCaller> callers{caller(QStringLiteral("BAYI"), 11), caller(QStringLiteral("TEMSILCI"), 12),
                                          caller(QStringLiteral("DEPO"), 13), caller(QStringLiteral("BAYI"), 14)};
        QList<Outcome> outcomes(callers.size());
        std::vector<std::thread> threads;
        for (qsizetype i = 0; i < callers.size(); ++i) {
            threads.emplace_back([this, &callers, &outcomes, i] {
                outcomes[i] = callAtRandom(m_fixture->server().registry(), m_fixture->server().port(), callers.at(i), 300);
            });
        }
        for (std::thread &t : threads)
            t.join();
        for (const Outcome &outcome : std::as_const(outcomes)) {
            QVERIFY2(outcome.faults.isEmpty(), qPrintable(outcome.faults.join(QLatin1Char('\n'))));
            QVERIFY(outcome.answered > 30);
        }
        serverStillWhole();
    }
};

QTEST_MAIN(TestRandomCalls)
#include "tst_randomcalls.moc"
