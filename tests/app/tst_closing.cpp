#include "simulatedboard.h"
#include "startup.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSerialPort>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

// The child mode of this test program: the real program in a process of its
// own, whose user connects to the sleeping Roamlet on the port given and
// closes the main window while the wake-up dialog shows.
constexpr char ChildRunOption[] = "--close-while-waking";
// The child's exit code when its user could not do that.
constexpr int ChildUserFailed = 3;

// The program's event loop returns with this code when the hang guard ended
// it, not the closing of the window.
constexpr int HangGuardExitCode = 99;
// Far longer than a closing takes, far shorter than the waits it must end
// (a sleeping board waits for ever, a silent one seconds per request).
constexpr int HangGuardMs = 15000;

// The board answers nothing more.
void silence(SimulatedBoard *board)
{
    for (const AtCmdHandler::CmdId cmdId : board->script().queries())
        board->script().setAnswer(cmdId, {});
}

// In the child: the port to connect to, and the time since the close.
QString childPort;
QElapsedTimer sinceChildClose;

// The child's user, from the program's own event loop: the clicks and
// typing of the UI bench, with a settings store of its own.
void actInChild()
{
    if (childPort.isEmpty())
        return;
    auto *user = new UiTestBench;
    user->setParent(qApp);
    user->setSetting(QStringLiteral("firstVisit"), false);
    QTimer::singleShot(0, user, [user] {
        auto *window = qobject_cast<QQuickWindow *>(user->object(QStringLiteral("mainWindow")));
        if (!window || !QTest::qWaitForWindowExposed(window)
            || !user->click(QStringLiteral("boardRadioROAMLET"))
            || !user->chooseInCombo(QStringLiteral("portCombo"), childPort)) {
            QCoreApplication::exit(ChildUserFailed);
            return;
        }
        // The dialog is made when it first opens.
        user->whileBlocked([user] { return UiTestBench::isShown(user->object(QStringLiteral("wakeUpDialog"))); },
                           [window] {
                               sinceChildClose.start();
                               window->close();
                           });
        user->click(QStringLiteral("connectButton"));
    });
}

} // namespace
Q_COREAPP_STARTUP_FUNCTION(actInChild)

// Closing the main window ends the program, as a window manager closes it:
// whatever the manager waits for meanwhile, the waits end, the board is
// disconnected and its port closed, the settings are saved, and the
// program's event loop returns.
class TestClosing : public QObject
{
    Q_OBJECT

public:
    enum Wait {
        ConnectWakeUp, // Connect to a sleeping Roamlet
        GetWakeUp, // Get after the Roamlet fell asleep again
        SilentAnswer, // Get from a board that answers nothing
    };
    Q_ENUM(Wait)

private slots:
    void init();
    void cleanup();

    void closingDuringAWaitEndsTheProgram_data();
    void closingDuringAWaitEndsTheProgram();
    void typedPayloadIsSaved_data();
    void typedPayloadIsSaved();
    void programProcessEnds();

private:
    std::unique_ptr<UiTestBench> m_bench;
};

void TestClosing::init()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    QVERIFY(m_bench->start());
}

void TestClosing::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

void TestClosing::closingDuringAWaitEndsTheProgram_data()
{
    QTest::addColumn<Wait>("wait");

    QTest::newRow("wake-up wait of Connect") << ConnectWakeUp;
    // The sensors in their own window, which closes with the program.
    QTest::newRow("wake-up wait of Get, sensors in their window") << GetWakeUp;
    QTest::newRow("answer wait on a silent board") << SilentAnswer;
}

void TestClosing::closingDuringAWaitEndsTheProgram()
{
    QFETCH(Wait, wait);

    SimulatedBoard *board = nullptr;
    std::function<bool()> blockingClick;
    std::function<bool()> waiting = [this] {
        return UiTestBench::isShown(m_bench->object(QStringLiteral("wakeUpDialog")));
    };
    if (wait == ConnectWakeUp) {
        board = m_bench->startBoard(VyxBoard::ROAMLET);
        QVERIFY(board);
        blockingClick = [this, board] { return m_bench->pressConnect(board); };
    } else if (wait == GetWakeUp) {
        board = m_bench->connectBoard(VyxBoard::ROAMLET);
        QVERIFY(board);
        QVERIFY(m_bench->click(QStringLiteral("sensorViewExpandButton")));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QWindow *>(m_bench->object("sensorViewWindow"))));
        board->fallAsleep();
        QTRY_VERIFY(!m_bench->manager()->board()->isAwake());
        blockingClick = [this] { return m_bench->click(QStringLiteral("sensorsRefreshButton")); };
    } else {
        board = m_bench->connectBoard(VyxBoard::ROAMLET);
        QVERIFY(board);
        silence(board);
        const qsizetype before = board->requests().size();
        waiting = [board, before] { return board->requests().size() > before; };
        // A whole configuration read: a request after another.
        blockingClick = [this] { return m_bench->click(QStringLiteral("configGetButton")); };
    }
    // Only saving the settings writes this key.
    const QString savedKey = QStringLiteral("Tx/profile");
    QVERIFY(!m_bench->setting(savedKey).isValid());

    // The click and the close from the program's own event loop, as the
    // program runs them.
    qsizetype requestsAtClose = -1;
    bool closed = false;
    m_bench->whileBlocked(waiting, [&] {
        requestsAtClose = board->requests().size();
        closed = true;
        m_bench->window()->close();
    });
    bool clicked = false;
    bool closedDuringTheClick = false;
    QTimer::singleShot(0, this, [&] {
        clicked = blockingClick();
        closedDuringTheClick = closed;
    });
    bool hung = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [&] {
        hung = true;
        board->pressButton();
        QCoreApplication::exit(HangGuardExitCode);
    });
    guard.start(HangGuardMs);
    const int exitCode = QCoreApplication::exec();
    guard.stop();

    QVERIFY(!hung);
    QCOMPARE(exitCode, 0);
    QVERIFY(clicked);
    QVERIFY(closedDuringTheClick);
    // The operation gave up: nothing was sent after the close.
    QCOMPARE(board->requests().size(), requestsAtClose);
    QVERIFY(!m_bench->manager()->board());
    QVERIFY(m_bench->setting(savedKey).isValid());
    // A second program opens the port.
    QSerialPort second(board->portName());
    QVERIFY2(second.open(QIODevice::ReadWrite), qPrintable(second.errorString()));
}

void TestClosing::typedPayloadIsSaved_data()
{
    QTest::addColumn<bool>("ownWindow");

    QTest::newRow("in the dashboard") << false;
    QTest::newRow("in the payloads' own window") << true;
}

// What is typed into a payload without Enter is saved with the rest.
void TestClosing::typedPayloadIsSaved()
{
    QFETCH(bool, ownWindow);

    QVERIFY(m_bench->connectBoard(VyxBoard::VYX1));
    if (ownWindow) {
        QVERIFY(m_bench->click(QStringLiteral("txViewExpandButton")));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QWindow *>(m_bench->object("txViewWindow"))));
    }
    QVERIFY(m_bench->click(QStringLiteral("txAddButton")));
    // The new row has grown in.
    QTRY_VERIFY(m_bench->item(QStringLiteral("txPayloadRow0"))
                && m_bench->item(QStringLiteral("txPayloadRow0"))->scale() == 1.0);
    QVERIFY(m_bench->typeText(QStringLiteral("txPayloadField0"), QStringLiteral("a1b2c3d4")));

    m_bench->window()->close();
    QCOMPARE(m_bench->setting(QStringLiteral("Payloads/msg0")).toString(), QStringLiteral("A1B2C3D4"));
    QVERIFY(!m_bench->manager()->board());
}

// The program as it runs, in a process of its own: closed during the
// wake-up wait of Connect, it ends by itself, and the port is free.
void TestClosing::programProcessEnds()
{
    SimulatedBoard *board = m_bench->startBoard(VyxBoard::ROAMLET);
    QVERIFY(board);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(Startup::ExtraPortsVariable), board->portName());
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(ChildRunOption), board->portName() });
    QVERIFY(program.waitForStarted());

    // A hang guard: seconds under the sanitizers.
    const bool ended = QTest::qWaitFor([&program] { return program.state() == QProcess::NotRunning; }, 60000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, "The program went on after its window had closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("ended after the close")), qPrintable(out));
    QVERIFY(board->requests().isEmpty());
    QSerialPort second(board->portName());
    QVERIFY2(second.open(QIODevice::ReadWrite), qPrintable(second.errorString()));
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], ChildRunOption) == 0) {
        childPort = QString::fromLocal8Bit(argv[2]);
        const int exitCode = Startup::run(argc, argv, Startup::optionsFromEnvironment());
        if (sinceChildClose.isValid())
            std::fprintf(stdout, "ended after the close: %lld ms\n", static_cast<long long>(sinceChildClose.elapsed()));
        return exitCode;
    }
    QGuiApplication app(argc, argv);
    TestClosing test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_closing.moc"
