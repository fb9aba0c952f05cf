// Password hashing and verification share one bounded gate, so parallel sign-ins cannot
// hold the memory of many Argon2id runs at once.

#include "PasswordHash.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

using Work = std::function<bool()>;
Q_DECLARE_METATYPE(Work)

class TestPasswordHash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workWaitsForItsTurn_data()
    {
        const QString stored = PasswordHash::hash(QStringLiteral("1234"), PasswordHash::Cost::minimal());
        QTest::addColumn<Work>("work");
        QTest::newRow("verification") << Work([stored] { return PasswordHash::verify(stored, QStringLiteral("1234")); });
        QTest::newRow("failed verification")
            << Work([stored] { return !PasswordHash::verify(stored, QStringLiteral("4321")); });
        QTest::newRow("hashing") << Work([] {
            return PasswordHash::isHash(PasswordHash::hash(QStringLiteral("1234"), PasswordHash::Cost::minimal()));
        });
    }

    // With every place of the gate taken, callers wait for one instead of running beside them;
    // given the places back, all finish, and no more than the limit ever ran at once.
    void workWaitsForItsTurn()
    {
        QFETCH(Work, work);
        ConcurrencyGate &gate = PasswordHash::gate();
        QVERIFY(gate.limit() >= 2 && gate.limit() <= 4);
        QCOMPARE(gate.running(), 0);

        const int callers = gate.limit() + 3;
        std::vector<char> done(callers, false);
        std::vector<std::jthread> threads; // joined after the places below are given back
        std::vector<ConcurrencyGate::Turn> taken;
        for (int i = 0; i < gate.limit(); ++i)
            taken.push_back(gate.enter());
        for (int i = 0; i < callers; ++i)
            threads.emplace_back([&work, &done, i] { done[i] = work(); });
        QTRY_COMPARE(gate.waiting(), callers);
        QCOMPARE(gate.running(), gate.limit());

        taken.clear();
        threads.clear();
        QCOMPARE(std::count(done.begin(), done.end(), true), callers);
        QCOMPARE(gate.running(), 0);
        QCOMPARE(gate.mostRunning(), gate.limit());
    }
};

QTEST_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
