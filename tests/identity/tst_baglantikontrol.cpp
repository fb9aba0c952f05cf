/*
 * Tests BaglantiKontrol, which closes a CheckableConnection and then tries to open it, pausing
 * through a callback after each failed attempt. On failure it may report through the message
 * responder. FakeConnection opens at a chosen attempt and logs every close and open, so each row
 * can pin down the attempt count, the number and length of pauses, the final open state and any
 * message shown. ReddedilenBaglanti throws an error that also derives from KaliciBaglantiHatasi;
 * with it the check stops after one attempt and either shows the error's own text or rethrows it.
 */
#include "identity/BaglantiKontrol.h"
#include "identity/CheckableConnection.h"
#include "identity/KaliciBaglantiHatasi.h"
#include "identity/MesajGoster.h"

#include <QTest>

#include <stdexcept>

namespace {

// Opens at the given attempt (0: never) and records what the check did to it.
class FakeConnection : public CheckableConnection
{
public:
    // With opensAt 0 the connection never opens; otherwise open succeeds from that attempt on,
    // counting from 1.
    explicit FakeConnection(int opensAt) : m_opensAt(opensAt) {}

    void close() override
    {
        m_open = false;
        m_log += 'c';
    }
    void open() override
    {
        ++m_attempts;
        m_log += 'o';
        // Every failure throws, so the check must catch the exception and keep going rather than
        // test a return value.
        if (m_opensAt == 0 || m_attempts < m_opensAt)
            throw std::runtime_error("Connection refused");
        m_open = true;
    }
    bool isOpen() const override { return m_open; }

    int m_opensAt;
    int m_attempts = 0;
    bool m_open = true; // starts open: the check must close it first
    QByteArray m_log;
};

// A server refused for its identity: asking again gives the same answer.
class ReddedilenSunucu : public std::runtime_error, public KaliciBaglantiHatasi
{
public:
    ReddedilenSunucu() : std::runtime_error("refused") {}
    // The check is expected to show this text in place of its generic message.
    QString kullaniciMetni() const override { return QStringLiteral("Sunucunun kimliği doğrulanamadı"); }
};

class ReddedilenBaglanti : public FakeConnection
{
public:
    ReddedilenBaglanti() : FakeConnection(0) {}
    // This override ignores m_opensAt and throws a KaliciBaglantiHatasi on every call.
    void open() override
    {
        ++m_attempts;
        throw ReddedilenSunucu();
    }
};

} // namespace

class TestBaglantiKontrol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void attempts_data()
    {
        QTest::addColumn<int>("opensAt");
        QTest::addColumn<int>("show");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("pauses");
        QTest::addColumn<int>("messages");

        // There are at most 11 attempts, and a pause follows every failure including the last, so
        // a connection that opens at attempt 3 sees 2 pauses while one that never opens sees 11.
        QTest::newRow("open at once") << 1 << 1 << true << 1 << 0 << 0;
        QTest::newRow("open at third attempt") << 3 << 1 << true << 3 << 2 << 0;
        QTest::newRow("open at last attempt") << 11 << 1 << true << 11 << 10 << 0;
        QTest::newRow("never, silent") << 0 << 0 << false << 11 << 11 << 0;
        QTest::newRow("never, with message") << 0 << 1 << false << 11 << 11 << 1;
        // Only show == 1 produces the message; show 2 stays as silent as 0.
        QTest::newRow("never, other flag is silent") << 0 << 2 << false << 11 << 11 << 0;
    }

    void attempts()
    {
        QFETCH(int, opensAt);
        QFETCH(int, show);
        QFETCH(bool, result);
        QFETCH(int, attempts);
        QFETCH(int, pauses);
        QFETCH(int, messages);

        QStringList shown;
        // The responder records each message as kind|text|buttons|default and answers
        // mesaj::SonucTamam, so no dialog waits for a user.
        MesajYanitlayiciKapsami responder([&](int kind, const QString &text, int buttons, int def) {
            shown << QStringLiteral("%1|%2|%3|%4").arg(kind).arg(text).arg(buttons).arg(def);
            return mesaj::SonucTamam;
        });
        FakeConnection connection(opensAt);
        QList<int> pauseLengths;
        QCOMPARE(BaglantiKontrol(connection, show, [&](int ms) { pauseLengths << ms; }), result);
        QCOMPARE(connection.m_attempts, attempts);
        // Every pause asks for 500 ms.
        QCOMPARE(pauseLengths, QList<int>(pauses, 500));
        QCOMPARE(connection.isOpen(), result);
        QVERIFY2(connection.m_log.startsWith('c'), "closed before the first attempt");
        QCOMPARE(shown.size(), messages);
        if (messages)
            QCOMPARE(shown.first(), QStringLiteral("1|Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!|4|2"));
    }

    // With no pause callback, the check sleeps by itself. One failed attempt means one 500 ms
    // pause, and the 450 ms threshold leaves some room for the clock.
    void defaultPauseReallySleeps()
    {
        FakeConnection connection(2);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(BaglantiKontrol(connection, 0));
        QVERIFY(clock.elapsed() >= 450);
    }

    // A refused server is asked once: shown with its own text, or handed on to the caller.
    void reddedilenSunucuBirKezDenenir()
    {
        QStringList mesajlar;
        // MesajYanitlayiciKur installs the responder until it is replaced at the end of this slot.
        MesajYanitlayiciKur([&](int, const QString &metin, int, int) {
            mesajlar.append(metin);
            return mesaj::SonucTamam;
        });
        int beklemeler = 0;
        const BaglantiBekleme say = [&](int) { ++beklemeler; };
        ReddedilenBaglanti gosterilen;
        QVERIFY(!BaglantiKontrol(gosterilen, 1, say));
        QCOMPARE(gosterilen.m_attempts, 1);
        QCOMPARE(mesajlar, QStringList{QStringLiteral("Sunucunun kimliği doğrulanamadı")});

        ReddedilenBaglanti sessiz;
        // With show 0, the permanent error goes to the caller unchanged, after a single attempt
        // and no pause.
        QVERIFY_THROWS_EXCEPTION(ReddedilenSunucu, BaglantiKontrol(sessiz, 0, say));
        QCOMPARE(sessiz.m_attempts, 1);
        QCOMPARE(beklemeler, 0);
        QCOMPARE(mesajlar.size(), 1);
        // An empty responder removes the recorder, so later tests do not append to this list.
        MesajYanitlayiciKur({});
    }
};

QTEST_GUILESS_MAIN(TestBaglantiKontrol)
#include "tst_baglantikontrol.moc"
