// Long work off the window's thread: each piece's outcome, value or error,
// comes back on the thread of its context, pieces run one after another, and
// ending the thread waits for the piece under way and drops the rest.
#include "platform/error.h"
#include "platform/work_thread.h"

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

using platform::Outcome;
using platform::WorkThread;

class WorkThreadTest : public QObject {
    Q_OBJECT

private slots:
    // What the work returned, or the error it raised (anything else it threw
    // as an error with the handler guard's message), arrives on the context's
    // thread.
    void outcomeComesBackOnTheContextsThread_data()
    {
        QTest::addColumn<int>("kind"); // 0 returns, 1 raises an Error, 2 throws something else
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("message");
        QTest::newRow("value") << 0 << false << QString();
        QTest::newRow("error") << 1 << true << QStringLiteral("题库坏了");
        QTest::newRow("other exception")
            << 2 << true << platform::ExceptionMessage(std::make_exception_ptr(std::runtime_error("not ours")));
    }
    void outcomeComesBackOnTheContextsThread()
    {
        QFETCH(int, kind);
        QFETCH(bool, failed);
        QFETCH(QString, message);
        WorkThread thread(QStringLiteral("test work"));
        QThread *workedOn = nullptr;
        QThread *calledBackOn = nullptr;
        std::optional<Outcome<int>> received;
        thread.RunThenCallback(
            this,
            [&]() -> int {
                workedOn = QThread::currentThread();
                if (kind == 1)
                    platform::RaiseError(QStringLiteral("题库坏了"));
                if (kind == 2)
                    throw std::runtime_error("not ours");
                return 42;
            },
            [&](Outcome<int> outcome) {
                calledBackOn = QThread::currentThread();
                received = outcome;
            });
        QTRY_VERIFY(received.has_value());
        QVERIFY(workedOn != nullptr && workedOn != QThread::currentThread());
        QCOMPARE(calledBackOn, QThread::currentThread());
        QCOMPARE(received->Failed(), failed);
        if (failed) {
            QCOMPARE(received->error->message(), message);
            QVERIFY_THROWS_EXCEPTION(platform::Error, received->Get());
        } else {
            QCOMPARE(received->Get(), 42);
        }
    }

    void piecesRunInTheOrderGiven()
    {
        WorkThread thread(QStringLiteral("test work"));
        QList<int> order;
        for (int i = 0; i < 5; ++i)
            thread.RunThenCallback(this, [i] { return i; }, [&](Outcome<int> outcome) { order.append(outcome.Get()); });
        QTRY_COMPARE(order, (QList<int>{0, 1, 2, 3, 4}));
    }

    // Ending the thread waits for the piece under way (told to stop while
    // the thread is ending); the pieces not begun never run, and no outcome
    // reaches a context that is gone.
    void endingWaitsForThePieceUnderWayAndDropsTheRest()
    {
        std::atomic<bool> stop{false};
        std::atomic<bool> begun{false};
        std::atomic<int> ran{0};
        int calledBack = 0;
        std::thread stopper;
        {
            auto context = std::make_unique<QObject>();
            WorkThread thread(QStringLiteral("test work"));
            thread.RunThenCallback(
                context.get(),
                [&] {
                    begun = true;
                    while (!stop)
                        QThread::msleep(1);
                    return ++ran;
                },
                [&](Outcome<int>) { ++calledBack; });
            thread.Post([&] { ++ran; });
            QTRY_VERIFY(begun.load());
            stopper = std::thread([&] {
                QThread::msleep(100);
                stop = true;
            });
        } // the thread ends first (waiting for the stopper), then the context
        stopper.join();
        QCOMPARE(ran.load(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(calledBack, 0);
    }

    // A piece that does not stop is waited for no longer than the ending
    // wait; it then ends on its own, its outcome never handed over, its
    // captures freed when it is done.
    void aPieceOutlastingTheEndingWaitIsLeftToEndOnItsOwn()
    {
        auto release = std::make_shared<std::atomic<bool>>(false);
        auto begun = std::make_shared<std::atomic<bool>>(false);
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::weak_ptr<std::atomic<bool>> captured = release;
        int calledBack = 0;
        std::thread rescuer; // ends the piece much later, should ending wait for it
        {
            WorkThread thread(QStringLiteral("test work"));
            thread.SetEndingWait(50);
            thread.RunThenCallback(
                this,
                [release, begun, done] {
                    *begun = true;
                    while (!*release)
                        QThread::msleep(1);
                    *done = true;
                    return 1;
                },
                [&](Outcome<int>) { ++calledBack; });
            QTRY_VERIFY(begun->load());
            rescuer = std::thread([release] {
                for (int waited = 0; waited < 5000 && !*release; ++waited)
                    QThread::msleep(1);
                *release = true;
            });
        }
        QVERIFY2(!done->load(), "ending waited for a piece that does not stop");
        *release = true;
        rescuer.join();
        release.reset();
        QTRY_VERIFY(captured.expired());
        QVERIFY(done->load());
        QTest::qWait(50);
        QCOMPARE(calledBack, 0);
    }
};

QTEST_GUILESS_MAIN(WorkThreadTest)
#include "work_thread_test.moc"
