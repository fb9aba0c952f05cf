/*
 * Tests platform::Task, which runs a body on a worker thread and then its completion on the
 * application thread, guarded by a context object. A recording error reporter is installed for the
 * whole run, and the previous one is put back at the end. cleanup waits for all tasks, because
 * bodies capture each slot's locals by reference. The slots cover call order and threads, a
 * completion dropped with its context, cooperative cancellation, reporting of a throwing body, and
 * runOnUiAndWait from both threads.
 */
#include "platform/Task.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <stdexcept>

class TestTask : public QObject
{
    Q_OBJECT

    QStringList m_reported;
    // Holds the reporter that setErrorReporter returned, so cleanupTestCase can restore it.
    platform::Task::ErrorReporter m_previousReporter;

private Q_SLOTS:
    void initTestCase()
    {
        m_previousReporter = platform::Task::setErrorReporter(
            [this](const QString &message) { m_reported << message; });
    }

    void cleanupTestCase() { platform::Task::setErrorReporter(m_previousReporter); }

    void init() { m_reported.clear(); }

    // A task still running after its slot ended would write to that slot's vanished locals.
    // Waiting here, and failing if it takes longer than five seconds, stops that.
    void cleanup() { QVERIFY(platform::Task::waitForAll(5000)); }

    void completionRunsOnUiThreadAfterBody()
    {
        QObject context;
        QStringList steps;
        QThread *bodyThread = nullptr;
        QThread *completionThread = nullptr;
        const platform::TaskHandle handle = platform::Task::run(
            &context,
            [&] {
                bodyThread = QThread::currentThread();
                steps << QStringLiteral("body");
            },
            [&] {
                completionThread = QThread::currentThread();
                steps << QStringLiteral("completion");
            });
        // waitForAll is expected to cover the completion too, since the steps list already holds
        // it afterwards.
        QVERIFY(platform::Task::waitForAll(5000));
        QVERIFY(handle.isFinished());
        QCOMPARE(steps, (QStringList{"body", "completion"}));
        QVERIFY(bodyThread != QCoreApplication::instance()->thread());
        QCOMPARE(completionThread, QCoreApplication::instance()->thread());
        QCOMPARE(platform::Task::activeCount(), 0);
    }

    void completionDroppedWhenContextDies()
    {
        // Allocated on the heap so it can be deleted while the body is still blocked.
        auto *context = new QObject;
        QSemaphore release;
        bool completed = false;
        const platform::TaskHandle handle = platform::Task::run(
            context, [&] { release.acquire(); }, [&] { completed = true; });
        // The context dies while the body still waits on the semaphore. The body is released only
        // afterwards, so its completion falls due with no context left and must not run.
        delete context;
        release.release();
        QVERIFY(handle.wait(5000));
        QVERIFY(!completed);
        QCOMPARE(platform::Task::activeCount(), 0);
    }

    void cancelFlagReachesBody()
    {
        QSemaphore started;
        // Cancellation is cooperative: the body polls the flag every millisecond and ends only
        // once it is set.
        const platform::TaskHandle handle = platform::Task::run(nullptr, [&](const platform::CancelFlag &cancel) {
            started.release();
            while (!cancel.isCancelled()) {
                QThread::msleep(1);
            }
        });
        // Waiting for the body to start makes the following isFinished check certain to see a
        // running task.
        started.acquire();
        QVERIFY(!handle.isFinished());
        handle.cancel();
        QVERIFY(handle.wait(5000));
        QVERIFY(handle.isCancelled());
    }

    void failingBodyStillCompletesThenReports()
    {
        QObject context;
        QStringList steps;
        // A temporary reporter that logs into the same list as the completion, so the check can
        // see their order. The member reporter is put back before the comparison.
        platform::Task::setErrorReporter([&](const QString &message) { steps << "report:" + message; });
        platform::Task::run(
            &context, [] { throw std::runtime_error("sunucu yok"); },
            [&] { steps << QStringLiteral("completion"); });
        QVERIFY(platform::Task::waitForAll(5000));
        platform::Task::setErrorReporter([this](const QString &message) { m_reported << message; });
        // A throwing body still gets its completion, and the exception's message is reported only
        // after it.
        QCOMPARE(steps, (QStringList{"completion", "report:sunucu yok"}));
    }

    void runOnUiAndWaitFromWorker()
    {
        QThread *ranOn = nullptr;
        int answer = 0;
        QString error;
        platform::Task::run(nullptr, [&] {
            answer = platform::Task::runOnUiAndWait([&] {
                ranOn = QThread::currentThread();
                return 42;
            });
            try {
                // The exception thrown on the UI thread is rethrown in the calling worker. The
                // final check shows it is not also passed to the error reporter.
                platform::Task::runOnUiAndWait([] { throw std::runtime_error("ui tarafinda hata"); });
            } catch (const std::runtime_error &e) {
                error = QString::fromUtf8(e.what());
            }
        });
        QVERIFY(platform::Task::waitForAll(5000));
        QCOMPARE(ranOn, QCoreApplication::instance()->thread());
        QCOMPARE(answer, 42);
        QCOMPARE(error, QStringLiteral("ui tarafinda hata"));
        QVERIFY(m_reported.isEmpty());
    }

    void runOnUiAndWaitOnUiThreadRunsInline()
    {
        bool ran = false;
        // Called on the UI thread itself, the function has run by the time the call returns.
        platform::Task::runOnUiAndWait([&] { ran = true; });
        QVERIFY(ran);
        QVERIFY(platform::Task::isUiThread());
    }

    void handleWaitServesHandOversOnUiThread()
    {
        // The UI thread waits on the task while the task hands work back to it.
        int value = 0;
        const platform::TaskHandle handle = platform::Task::run(
            nullptr, [&] { value = platform::Task::runOnUiAndWait([] { return 7; }); });
        // If wait did not serve the worker's hand-over, the UI thread and the worker would each
        // wait for the other until the five-second limit.
        QVERIFY(handle.wait(5000));
        QCOMPARE(value, 7);
    }
};

// Runs the slots under a QCoreApplication, whose thread is the UI thread the tests compare
// against.
QTEST_GUILESS_MAIN(TestTask)
#include "tst_task.moc"
