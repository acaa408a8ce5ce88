#include "payloadmodel.h"
#include "periodicprofile.h"
#include "prepassmodel.h"
#include "simulatedboard.h"
#include "startup.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "vyxmanager.h"
#include "windowsystemevents.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// The child modes of this test program: the real program in a process of its
// own, whose user connects to the board on the port given and closes the main
// window while the manager waits.
// - While the wake-up dialog shows: the Roamlet sleeps. The program closes
//   the window.
constexpr char ChildWakeUpOption[] = "--close-while-waking";
// - While a custom command waits for its answer: the VYX2 does not answer it.
//   The window manager asks the window to close: under the xcb platform (run
//   the test under xvfb-run with QT_QPA_PLATFORM=xcb) with WM_DELETE_WINDOW,
//   sent through the X server by a client of its own, as a window manager does.
constexpr char ChildAnswerOption[] = "--close-while-answering";
// The child's exit code when its user could not do that.
constexpr int ChildUserFailed = 3;
// The custom command the child's board leaves unanswered.
constexpr char UnansweredCommand[] = "AT+SN=?";

// The program's event loop returns with this code when the hang guard ended
// it, not the closing of the window.
constexpr int HangGuardExitCode = 99;
// Far longer than the arrangement of a wait takes.
constexpr int HangGuardMs = 15000;
// From the close on: far longer than a closing takes, far shorter than the
// waits it must end (a sleeping board waits for ever, a silent one up to 15 s
// per request, an awaited report 6 s).
constexpr int ClosingGuardMs = 4000;

// The board answers nothing more.
void silence(SimulatedBoard *board)
{
    for (const AtCmdHandler::CmdId cmdId : board->script().queries())
        board->script().setAnswer(cmdId, {});
}

// A pass file whose only pass is over in less than a minute, as a file URL.
QString passEndingSoon(const QTemporaryDir &dir)
{
    QFile file(dir.filePath(QStringLiteral("passes.csv")));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const QString start = QDateTime::currentDateTimeUtc().addSecs(-60).toString(QStringLiteral("MM-dd-yyyy hh:mm:ss"));
    file.write("Satellite,Start date/time,Middle date/time,End date/time,Duration,Middle elevation,"
               "Start azimuth,Middle azimuth,End azimuth\n");
    file.write(QStringLiteral("MA,%1,,,00:01:50,45,0,0,0\n").arg(start).toUtf8());
    return QUrl::fromLocalFile(file.fileName()).toString();
}

// In the child: its mode and the port to connect to, and the time since the close.
QString childMode;
QString childPort;
QElapsedTimer sinceChildClose;

// WM_DELETE_WINDOW, as a window manager asks an X11 window to close.
bool sendDeleteWindow(QWindow *window)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    const auto atom = [connection](const char *name) {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    // A round trip: the server may drop what a client that has gone sent last.
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    std::free(reply);
    return reply != nullptr;
}

bool closeAsTheWindowManager(QWindow *window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return sendDeleteWindow(window);
    WindowSystem::requestClose(window);
    return true;
}

// The child's user, from the program's own event loop: the clicks and
// typing of the UI bench, with a settings store of its own.
void actInChild()
{
    if (childPort.isEmpty())
        return;
    auto *user = new UiTestBench;
    user->setParent(qApp);
    user->setSetting(QStringLiteral("firstVisit"), false);
    const bool answerWait = childMode == QLatin1String(ChildAnswerOption);
    // The custom command is on the settings page in expert mode.
    user->setSetting(QStringLiteral("mode"), int(answerWait ? VyxManager::EXPERT : VyxManager::BASIC));
    QTimer::singleShot(0, user, [user, answerWait] {
        auto *window = qobject_cast<QQuickWindow *>(user->object(QStringLiteral("mainWindow")));
        const auto fail = [] { QCoreApplication::exit(ChildUserFailed); };
        if (!window || !QTest::qWaitForWindowExposed(window)
            || !user->click(answerWait ? QStringLiteral("boardRadioVYX2") : QStringLiteral("boardRadioROAMLET"))
            || !user->chooseInCombo(QStringLiteral("portCombo"), childPort))
            return fail();
        if (!answerWait) {
            // The dialog is made when it first opens.
            user->whileBlocked([user] { return UiTestBench::isShown(user->object(QStringLiteral("wakeUpDialog"))); },
                               [window] {
                                   sinceChildClose.start();
                                   window->close();
                               });
            user->click(QStringLiteral("connectButton"));
            return;
        }

        QObject *topBar = user->object(QStringLiteral("topBar"));
        if (!user->click(QStringLiteral("connectButton")) || !topBar
            || !QTest::qWaitFor([topBar] { return topBar->property("state").toString() == "dashboardPage"; })
            || !user->click(QStringLiteral("pageIcon"))
            || !QTest::qWaitFor([user] { return UiTestBench::isShown(user->item(QStringLiteral("settingsPage"))); })
            || !user->typeText(QStringLiteral("customCommandField"), QString::fromLatin1(UnansweredCommand)))
            return fail();
        QQuickItem *busy = user->item(QStringLiteral("customCommandBusy"));
        user->whileBlocked([busy] { return UiTestBench::isShown(busy); }, [window, fail] {
            sinceChildClose.start();
            if (!closeAsTheWindowManager(window))
                fail();
        });
        user->click(QStringLiteral("customCommandSetButton"));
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
        SilentAnswer, // Get from a board that answers nothing: a request after another
        SilentCommand, // a custom command the board does not answer: one long request
        AcknowledgementWait, // Disconnect while a transmission report is awaited
        ReportWait, // a sequence that used up its passes awaits its last report
    };
    Q_ENUM(Wait)
    enum Close {
        WindowClosed, // the program closes the window itself (QWindow::close)
        CloseRequested, // the window manager asks, through the window system
    };
    Q_ENUM(Close)

private slots:
    void init();
    void cleanup();

    void closingDuringAWaitEndsTheProgram_data();
    void closingDuringAWaitEndsTheProgram();
    void typedPayloadIsSaved_data();
    void typedPayloadIsSaved();
    void programProcessEnds_data();
    void programProcessEnds();

private:
    TxManager *tx() const;
    // A VYX2 with a payload, whose transmissions are acknowledged and never reported.
    SimulatedBoard *connectUnreportedVyx2();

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

TxManager *TestClosing::tx() const
{
    return m_bench->manager()->tx();
}

SimulatedBoard *TestClosing::connectUnreportedVyx2()
{
    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::VYX2);
    if (!board)
        return nullptr;
    board->script().setAnswer(AtCmdHandler::TX, { QStringLiteral("+OK") });
    tx()->periodicProfile()->setRedundancy(1);
    if (!m_bench->click(QStringLiteral("txAddButton"))
        || !QTest::qWaitFor([this] { return tx()->payloadListModel()->rowCount() == 1; })
        || !m_bench->typeText(QStringLiteral("txPayloadField0"), QStringLiteral("0a0b0c0d")))
        return nullptr;
    m_bench->keyClick(Qt::Key_Return);
    return board;
}

void TestClosing::closingDuringAWaitEndsTheProgram_data()
{
    QTest::addColumn<Wait>("wait");
    QTest::addColumn<Close>("close");

    const std::pair<Wait, const char *> waits[] = {
        { ConnectWakeUp, "wake-up wait of Connect" },
        // The sensors in their own window, which closes with the program.
        { GetWakeUp, "wake-up wait of Get, sensors in their window" },
        { SilentAnswer, "answer wait on a silent board" },
        { SilentCommand, "answer wait of a custom command on a silent board" },
        { AcknowledgementWait, "acknowledgement wait of a disconnection" },
        { ReportWait, "report wait of a sequence" },
    };
    for (const auto &[wait, name] : waits) {
        QTest::newRow(name) << wait << WindowClosed;
        QTest::addRow("%s, closed by the window manager", name) << wait << CloseRequested;
    }
}

void TestClosing::closingDuringAWaitEndsTheProgram()
{
    QFETCH(Wait, wait);
    QFETCH(Close, close);

    SimulatedBoard *board = nullptr;
    std::function<bool()> blockingClick;
    // Set once the click is under way.
    bool clicking = false;
    QTemporaryDir passDir;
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
    } else if (wait == SilentAnswer) {
        board = m_bench->connectBoard(VyxBoard::ROAMLET);
        QVERIFY(board);
        silence(board);
        const qsizetype before = board->requests().size();
        waiting = [board, before] { return board->requests().size() > before; };
        // A whole configuration read: a request after another.
        blockingClick = [this] { return m_bench->click(QStringLiteral("configGetButton")); };
    } else if (wait == SilentCommand) {
        // The custom command is on the settings page in expert mode, which
        // the next start takes from the settings the first one leaves.
        m_bench->stop(false);
        m_bench->setSetting(QStringLiteral("mode"), int(VyxManager::EXPERT));
        QVERIFY(m_bench->start());
        board = m_bench->connectBoard(VyxBoard::VYX2);
        QVERIFY(board);
        silence(board);
        QVERIFY(m_bench->click(QStringLiteral("pageIcon")));
        QTRY_VERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("settingsPage"))));
        QVERIFY(m_bench->typeText(QStringLiteral("customCommandField"), QStringLiteral("AT+FW=?")));
        const qsizetype before = board->requests().size();
        waiting = [board, before] { return board->requests().size() > before; };
        // 15 s for an answer.
        blockingClick = [this] { return m_bench->click(QStringLiteral("customCommandSetButton")); };
    } else if (wait == AcknowledgementWait) {
        board = connectUnreportedVyx2();
        QVERIFY(board);
        QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
        QTRY_VERIFY(tx()->ackPending());
        // Stopped, the sequence still awaits the report of its transmission.
        QVERIFY(m_bench->click(QStringLiteral("txStopButton")));
        QTRY_VERIFY(!tx()->sequenceRunning());
        QVERIFY(tx()->ackPending());
        QVERIFY(m_bench->click(QStringLiteral("disconnectButton")));
        // The dialog is made when it first opens.
        QTRY_VERIFY(UiTestBench::isShown(m_bench->object(QStringLiteral("disconnectDialog"))));
        // The disconnection waits up to 6 s for the report.
        waiting = [this, &clicking] { return clicking && m_bench->manager()->board() && tx()->ackPending(); };
        blockingClick = [this] { return m_bench->click(QStringLiteral("disconnectOkButton")); };
    } else {
        board = connectUnreportedVyx2();
        QVERIFY(board);
        tx()->setSelectedProfile(TxManager::PREPASS);
        QVERIFY(passDir.isValid());
        tx()->importPrepassData(passEndingSoon(passDir));
        QCOMPARE(tx()->prepassListModel()->rowCount(), 1);
        // The clock's next tick finds the pass under way.
        QTRY_VERIFY(tx()->prepassListModel()->getIsActive(0));
        // The transmission leaves no pass to come: the sequence awaits its
        // report up to 6 s before it ends.
        waiting = [this] { return tx()->findChild<QTimer *>(QStringLiteral("txReportWaitTimer")) != nullptr; };
        blockingClick = [this] { return m_bench->click(QStringLiteral("txStartButton")); };
    }
    // Only saving the settings writes this key.
    const QString savedKey = QStringLiteral("Tx/profile");
    QVERIFY(!m_bench->setting(savedKey).isValid());

    bool hung = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [&] {
        hung = true;
        board->pressButton();
        QCoreApplication::exit(HangGuardExitCode);
    });

    // The click and the close from the program's own event loop, as the
    // program runs them.
    qsizetype requestsAtClose = -1;
    bool closed = false;
    m_bench->whileBlocked(waiting, [&] {
        requestsAtClose = board->requests().size();
        closed = true;
        guard.start(ClosingGuardMs);
        if (close == WindowClosed)
            m_bench->window()->close();
        else
            WindowSystem::requestClose(m_bench->window());
    });
    bool clicked = false;
    bool closedDuringTheClick = false;
    QTimer::singleShot(0, this, [&] {
        clicking = true;
        clicked = blockingClick();
        closedDuringTheClick = closed;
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

void TestClosing::programProcessEnds_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<VyxBoard::Module>("module");

    QTest::newRow("wake-up wait of Connect") << ChildWakeUpOption << VyxBoard::ROAMLET;
    QTest::newRow("answer wait of a custom command, closed by the window manager")
            << ChildAnswerOption << VyxBoard::VYX2;
}

// The program as it runs, in a process of its own: closed during a wait, it
// ends by itself, and the port is free. It runs on the test's platform.
void TestClosing::programProcessEnds()
{
    QFETCH(QString, mode);
    QFETCH(VyxBoard::Module, module);

    SimulatedBoard *board = m_bench->startBoard(module);
    QVERIFY(board);
    board->addReply(QString::fromLatin1(UnansweredCommand), {});
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    environment.insert(QString::fromLatin1(Startup::ExtraPortsVariable), board->portName());
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), { mode, board->portName() });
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
    const QRegularExpressionMatch closing = QRegularExpression(QStringLiteral("ended after the close: (\\d+) ms")).match(out);
    QVERIFY2(closing.hasMatch(), qPrintable(out));
    std::printf("%s\n", qPrintable(closing.captured(0)));
    QVERIFY2(closing.captured(1).toInt() < ClosingGuardMs, qPrintable(out));
    // Nothing was sent after the request under way.
    if (module == VyxBoard::ROAMLET)
        QVERIFY(board->requests().isEmpty());
    else
        QCOMPARE(board->requests().constLast(), QString::fromLatin1(UnansweredCommand));
    QSerialPort second(board->portName());
    QVERIFY2(second.open(QIODevice::ReadWrite), qPrintable(second.errorString()));
}

int main(int argc, char *argv[])
{
    if (argc == 3 && (std::strcmp(argv[1], ChildWakeUpOption) == 0 || std::strcmp(argv[1], ChildAnswerOption) == 0)) {
        childMode = QString::fromLatin1(argv[1]);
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
