#include "managerbench.h"
#include "windowsystemevents.h"

#include <QWindow>
#include <QtTest>

using Cmd = AtCmdHandler;

namespace {

// The wake-up dialog's Cancel: a click on the window cancels the wake-up wait.
class CancelWindow : public QWindow
{
public:
    explicit CancelWindow(VyxManager *manager)
        : m_manager(manager)
    { }

    int clicks = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *) override
    {
        ++clicks;
        m_manager->cancelModuleRequest();
    }

private:
    VyxManager *m_manager;
};

// The user's click, as the window system delivers it.
void click(QWindow *window)
{
    WindowSystem::click(window, QPointF(window->width() / 2.0, window->height() / 2.0));
}

} // namespace

// The user's input in the manager's waits: the wake-up wait takes it, so that
// Cancel works, also inside a request's wait for its answer, which leaves it
// out before and after.
class TestWaitInput : public QObject
{
    Q_OBJECT

private slots:
    void cancelInsideAnAnswerWait();
};

// A transmission's timer makes a request while a custom command waits for
// its answer, and finds the Roamlet asleep.
void TestWaitInput::cancelInsideAnAnswerWait()
{
    ManagerBench bench(VyxBoard::ROAMLET);
    QVERIFY(bench.start());
    QVERIFY(bench.connect());
    VyxManager *manager = bench.manager.get();
    CancelWindow cancel(manager);
    cancel.resize(100, 100);
    cancel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cancel));

    const QString command = QStringLiteral("AT+ID=?");
    const QStringList answer = bench.device.script().answer(command);
    bench.device.script().setAnswer(Cmd::ID, {});
    bool nestedResult = true;
    bool clickedAfterTheWakeUpWait = false;
    connect(&bench.device, &SimulatedBoard::requestReceived, this, [&](const QString &request) {
        if (request == command)
            bench.device.fallAsleep();
    });
    connect(manager->board(), &VyxBoard::isAwakeChanged, this, [&] {
        if (!manager->board()->isAwake())
            QTimer::singleShot(0, this, [&] { nestedResult = manager->sendAtCmd(Cmd::PING, {}, 1000); });
    });
    connect(manager, &VyxManager::userActionRequested, this, [&] { click(&cancel); });
    // Back in the command's wait: a click there is left out, then the answer comes.
    connect(manager, &VyxManager::userActionEnded, this, [&] {
        QTimer::singleShot(0, this, [&] {
            click(&cancel);
            clickedAfterTheWakeUpWait = true;
            QWindowSystemInterface::flushWindowSystemEvents();
            bench.device.device().sendLine(answer.constFirst());
        });
    });

    // Should the Cancel not be taken, the button ends the wake-up wait.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &bench.device, &SimulatedBoard::pressButton);
    guard.start(10000);
    QSignalSpy completed(manager, &VyxManager::customCmdCompleted);
    manager->requestCustomCmd(command);
    guard.stop();

    QCOMPARE(completed.size(), 1);
    QVERIFY(!nestedResult);
    QCOMPARE(cancel.clicks, 1);
    QVERIFY(clickedAfterTheWakeUpWait);
    QCOMPARE(bench.takeRequests(), QStringList { command });
    const QStringList log = bench.appLog();
    QVERIFY2(log.contains(QStringLiteral("[APP] Request has been cancelled")), qPrintable(log.join('\n')));
    QVERIFY2(bench.log.contains(bench.deviceTag() + answer.constFirst()), qPrintable(bench.log.join('\n')));

    // Not replayed once the waits are over: the next click is the second.
    click(&cancel);
    QTRY_VERIFY(cancel.clicks > 1);
    QCOMPARE(cancel.clicks, 2);
}

QTEST_MAIN(TestWaitInput)
#include "tst_waitinput.moc"
