/*
 * Checks when a request to a board returns and with what result, over a real serial port to a
 * simulated board. Connection passes lines read from the port to the engine, and records the log
 * and the ids of the dispatched answers for the tests to compare. A request blocks its caller
 * while events keep running, so the tests use timers and signals to press the button, cancel,
 * detach or send a second request in the middle of a wait. The port must be opened, which also
 * attaches a board and its codec, before a request can be built.
 */
#include "atcmdhandler.h"
#include "boardfactory.h"
#include "logger.h"
#include "requestengine.h"
#include "serialportmanager.h"
#include "simulatedboard.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <sys/resource.h>

using Cmd = AtCmdHandler;

namespace {

// One board on the simulator, reached through a real serial port, with the
// engine between them as the module manager wires it.
struct Connection
{
    explicit Connection(VyxBoard::Module module)
        : device(module)
        , engine(&link, &logger, nullptr)
    {
        // Dropping the time stamp up to the first space leaves text that can be compared exactly:
        // "[APP] AT+ID=?".
        QObject::connect(&logger, &Logger::logCreated, [this](const QString &line) {
            // "[hh:mm:ss:zzz] [TAG] text"
            log.append(line.section(QLatin1Char(' '), 1));
        });
        QObject::connect(&link, &SerialPortManager::doneReading, &engine, &RequestEngine::handleLine);
        // The signal carries no id, so it is read from the codec at once, before another line can
        // change it. The codec must therefore exist whenever an answer is dispatched.
        QObject::connect(&engine, &RequestEngine::answerReceived, [this] { dispatched.append(codec->cmdId()); });
    }

    // The order matters: the port name is asked for once the simulator runs, the serial settings
    // come from the board that attach() creates, and the engine has its board before the first
    // line can arrive.
    bool open()
    {
        if (!device.start())
            return false;
        attach();
        link.setSettings(board->serialSettings());
        return link.open(device.portName());
    }

    // A fresh board and codec, as a new connection has them.
    void attach()
    {
        // The engine receives plain pointers while this struct keeps ownership. Replacing a board
        // or codec that the engine still uses would leave it with dangling pointers until the last
        // line here, so an old connection is detached first. The port is not touched, which lets a
        // test attach again on an open one.
        const VyxBoard::Module module = device.board();
        board.reset(BoardFactory::create(module, nullptr, BoardFactory::defaultBaudRate(module)));
        board->setModule(module);
        codec = std::make_unique<AtCmdHandler>(nullptr, board->responsePatterns());
        engine.attach(board.get(), codec.get());
    }

    // Without parameters the codec builds a query, such as AT+ID=?; with "43.5" and "1.25" it
    // builds AT+POS=43.5,1.25. The call returns only when the request has ended, and needs a
    // codec, so tests that have freed it call the engine directly.
    bool request(Cmd::CmdId cmdId, const QStringList &params = {}, quint16 timeout = 1000)
    {
        return engine.sendRequest(codec->generateCmd(cmdId, params), timeout);
    }

    // What the user does shortly after each wake-up dialog opens.
    QMetaObject::Connection onWakeUp(const std::function<void()> &action)
    {
        // The timer makes the action run from the event loop, after the signal's emission has
        // returned, and not inside it. Disconnecting the returned handle stops later wake-ups from
        // being handled, but not a timer already started.
        return QObject::connect(&engine, &RequestEngine::userActionRequested, &engine,
                                [action] { QTimer::singleShot(30, action); });
    }
    QMetaObject::Connection pressButtonOnWakeUp()
    {
        return onWakeUp([this] { device.pressButton(); });
    }
    QMetaObject::Connection cancelOnWakeUp()
    {
        return onWakeUp([this] { engine.cancelWakeUpWait(); });
    }

    // Wakes a sleeping Roamlet and waits until the engine knows it.
    void wake()
    {
        // Must be called with the engine attached, since the awake state is set from what the
        // board sends. A failed check returns from this helper only, and the calling test goes on.
        device.pressButton();
        QTRY_VERIFY(board->isAwake());
    }

    SimulatedBoard device;
    SerialPortManager link;
    Logger logger;
    std::unique_ptr<VyxBoard> board;
    std::unique_ptr<AtCmdHandler> codec;
    // Declared after the link and logger whose addresses it takes, so it is built after them and
    // destroyed before them, and before the board and codec too.
    RequestEngine engine;
    QStringList log; // "[TAG] text"
    // In order of arrival, including answers that come after the request they followed has
    // returned.
    QList<Cmd::CmdId> dispatched;
};

// Seconds of processor time the process has used.
double cpuSeconds()
{
    // User and system time of all threads together: 120000 µs of one and 30000 µs of the other
    // give 0.15. Time spent asleep does not count, which is what tells a sleeping wait from a
    // polling one.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Holds the same sixteen values as the key that appKeyNeverLoggedInClear() sends, so the fragments
// it searches for cover both directions.
const QString appKeyAnswer = QStringLiteral("+LORA_AKEY=00,11,22,33,44,55,66,77,88,99,AA,BB,CC,DD,EE,FF");

} // namespace

// The request cycle over a pseudo-terminal against the simulated boards.
class TestRequestEngine : public QObject
{
    Q_OBJECT

private slots:
    void firstAnswerLineEndsTheWait_data();
    void firstAnswerLineEndsTheWait();
    void listAnswerEndsAtItsEndLine_data();
    void listAnswerEndsAtItsEndLine();
    void listRemainderEndsNoOtherWait();
    void nestedRequestWaitsItsTurn_data();
    void nestedRequestWaitsItsTurn();
    void nestedRequestAfterSilentOuter();
    void requestInsideWakeUpWaitKeepsOuterWaiting();
    void cancelFailsTheRestOfTheOperation();
    void cancelWithoutWaitIsDropped();
    void oneCancelEndsNestedWakeUpWaits();
    void endOfTheWakeUpWaitIsAnnounced_data();
    void endOfTheWakeUpWaitIsAnnounced();
    void sleepLineDuringWakeUpWait();
    void sleepLineInsteadOfAnswer();
    void detachEndsWakeUpWait();
    void detachEndsAnswerWait();
    void requestWithoutConnectionFails();
    void appKeyNeverLoggedInClear();
    void waitsSleepUntilEvents();
};

// A line can end the wait without being understood: in these rows only an error makes the result
// false, while an unparsable line gives true, no dispatch and a message in the log.
void TestRequestEngine::firstAnswerLineEndsTheWait_data()
{
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<Cmd::CmdId>>("dispatched");
    QTest::addColumn<QStringList>("logged"); // after the lines themselves

    using Ids = QList<Cmd::CmdId>;
    QTest::newRow("own answer") << QStringList { "+ID=0b5e4a7c" } << true << Ids { Cmd::ID } << QStringList();
    QTest::newRow("acknowledgement") << QStringList { "+OK" } << true << Ids { Cmd::OK } << QStringList();
    QTest::newRow("error") << QStringList { "+ERROR=5" } << false << Ids { Cmd::ERROR } << QStringList();
    // The request for the ID returns on the FW line. The ID line comes 300 ms later and is still
    // dispatched, hence two ids.
    QTest::newRow("another command") << QStringList { "+FW=x", "+ID=ab" } << true << Ids { Cmd::FW, Cmd::ID }
                                     << QStringList();
    QTest::newRow("data not matching")
            << QStringList { "+ID=zz" } << true << Ids()
            << QStringList { "[APP] Unable to parse message from VYX2", "[APP] Unable to parse ID data" };
    QTest::newRow("unknown command") << QStringList { "+FOO=1" } << true << Ids()
                                     << QStringList { "[APP] Unable to parse message from VYX2" };
    QTest::newRow("plus inside a line") << QStringList { "noise+noise" } << true << Ids()
                                        << QStringList { "[APP] Unable to parse message from VYX2" };
    QTest::newRow("lines without plus") << QStringList { "OK", "", "+ID=ab" } << true << Ids { Cmd::ID }
                                        << QStringList();
    // A status line does not count as an answer even when it contains a plus, so the wait goes on
    // to the ID line.
    QTest::newRow("status line with plus") << QStringList { "ROAMLET -- +", "+ID=ab" } << true << Ids { Cmd::ID }
                                           << QStringList();
}

void TestRequestEngine::firstAnswerLineEndsTheWait()
{
    QFETCH(QStringList, answer);
    QFETCH(bool, result);
    QFETCH(QList<Cmd::CmdId>, dispatched);
    QFETCH(QStringList, logged);

    Connection c(VyxBoard::VYX2);
    QVERIFY(c.open());
    c.device.addReply(QStringLiteral("AT+ID=?"), answer);
    // Spacing the lines out makes the time of return show which of them ended the wait.
    c.device.setLineInterval(300);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(c.request(Cmd::ID, {}, 5000), result);
    // The wait ended with the first line holding "+"; a later line is only dispatched.
    const int answerLine = int(std::find_if(answer.cbegin(), answer.cend(),
                                            [](const QString &l) { return l.contains(QLatin1Char('+')) && !l.startsWith("ROAMLET"); })
                               - answer.cbegin());
    // The first line may take 250 ms and each one before the answer adds 300. For "OK", "",
    // "+ID=ab" the index is 2 and the limit 850 ms; for an answer in the first line it is 250 ms,
    // too short to have waited for a second.
    QVERIFY2(clock.elapsed() < 300 * answerLine + 250, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(c.dispatched, dispatched);

    QStringList expected { "[APP] AT+ID=?" };
    for (const QString &line : std::as_const(answer)) {
        // Trimming covers the empty line, which is logged as "[VYX]" without the trailing space.
        expected.append(("[VYX] " + line).trimmed());
        if (line.contains(QLatin1Char('+')) && !line.startsWith(QLatin1String("ROAMLET")))
            expected.append(logged);
    }
    QTRY_COMPARE(c.log, expected);
}

void TestRequestEngine::listAnswerEndsAtItsEndLine_data()
{
    QTest::addColumn<Cmd::CmdId>("cmdId");
    QTest::newRow("AOP") << Cmd::AOP;
    QTest::newRow("SAT") << Cmd::SAT;
    QTest::newRow("TXFIFO") << Cmd::TXFIFO;
}

void TestRequestEngine::listAnswerEndsAtItsEndLine()
{
    QFETCH(Cmd::CmdId, cmdId);

    Connection c(VyxBoard::MOX);
    QVERIFY(c.open());
    // The generated command ends with a line break that the script's lookup text does not have.
    const QStringList table = c.device.script().answer(QString::fromLatin1(c.codec->generateCmd(cmdId, {})).trimmed());
    QCOMPARE(table.size(), 3);
    c.device.setLineInterval(60);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(c.request(cmdId));
    // Three lines have two gaps of 60 ms, so a complete list takes about 120 ms, less 10 for timer
    // tolerance. A wait ended by the first line would return far sooner.
    QVERIFY(clock.elapsed() >= 2 * 60 - 10);
    QCOMPARE(c.dispatched, QList<Cmd::CmdId>(3, cmdId));

    // The next request ends on its own answer.
    c.dispatched.clear();
    // A wait still set for a list would not end on this single line.
    QVERIFY(c.request(Cmd::ID));
    QCOMPARE(c.dispatched, QList<Cmd::CmdId> { Cmd::ID });

    // A list query that is refused ends on the error.
    c.device.script().setError(cmdId, 6);
    QVERIFY(!c.request(cmdId));
    // Writing a list command draws a plain acknowledgement.
    c.device.script().clearHooks();
    // With parameters the same command is a write, so its wait must not look for the end of a
    // list. The error set above has to be cleared first.
    QVERIFY(c.request(cmdId, { "a", "0", "0" }));
}

void TestRequestEngine::listRemainderEndsNoOtherWait()
{
    Connection c(VyxBoard::VYX2);
    QVERIFY(c.open());
    // The three lines take about 160 ms. Each gap is shorter than the 100 ms timeout below, so the
    // query fails only because the timeout covers the whole list and does not start again with
    // each line.
    c.device.setLineInterval(80);

    // The query gives up before its list is complete...
    QVERIFY(!c.request(Cmd::AOP, {}, 100));
    QVERIFY(c.log.contains("[APP] AT command request timeout!"));
    // ... and the rest of the list, still arriving, does not answer the next request.
    QVERIFY(c.request(Cmd::PING));
    // Had the late list line ended this wait, that line would be the last in the log and not the
    // acknowledgement.
    QCOMPARE(c.log.last(), QStringLiteral("[VYX] +OK"));
    QCOMPARE(c.dispatched, (QList<Cmd::CmdId> { Cmd::AOP, Cmd::AOP, Cmd::AOP, Cmd::OK }));
}

void TestRequestEngine::nestedRequestWaitsItsTurn_data()
{
    QTest::addColumn<bool>("outerFails");
    QTest::addColumn<bool>("nestedFails");
    QTest::newRow("both answered") << false << false;
    QTest::newRow("outer refused") << true << false;
    QTest::newRow("nested refused") << false << true;
}

void TestRequestEngine::nestedRequestWaitsItsTurn()
{
    QFETCH(bool, outerFails);
    QFETCH(bool, nestedFails);

    Connection c(VyxBoard::VYX2);
    QVERIFY(c.open());
    // Only the outer answer is delayed, which leaves the timer at 50 ms well inside its wait.
    c.device.setAnswerDelay(Cmd::ID, 200);
    if (outerFails)
        c.device.script().setError(Cmd::ID, 3);
    if (nestedFails)
        c.device.script().setError(Cmd::POS, 5);

    // What the device receives and the program reads, in order.
    QStringList traffic;
    // Both directions go into one list, so that it shows the order between sending and reading and
    // not just the order within each.
    connect(&c.device, &SimulatedBoard::requestReceived, this, [&](const QString &r) { traffic.append(">" + r); });
    connect(&c.link, &SerialPortManager::doneReading, this, [&](const QString &l) { traffic.append("<" + l); });

    // A transmission timer fires while the outer request waits.
    bool nestedResult = !nestedFails;
    // nestedResult starts with the value expected at the end, so it would pass even if the timer
    // never fired. This flag proves that the nested request returned.
    bool nestedRan = false;
    QTimer::singleShot(50, this, [&] {
        nestedResult = c.request(Cmd::POS, { "43.5", "1.25" });
        nestedRan = true;
    });
    QElapsedTimer clock;
    clock.start();
    const bool outerResult = c.request(Cmd::ID);

    // No further waiting is needed: the timer's handler runs on top of the outer call, which
    // cannot return before the nested one has.
    QVERIFY(nestedRan);
    QCOMPARE(outerResult, !outerFails);
    QCOMPARE(nestedResult, !nestedFails);
    const QString outerAnswer = outerFails ? "<+ERROR=3" : "<+ID=0b5e4a7c";
    const QString nestedAnswer = nestedFails ? "<+ERROR=5" : "<+OK";
    // The nested line goes out only once the outer one is answered.
    QCOMPARE(traffic, (QStringList { ">AT+ID=?", outerAnswer, ">AT+POS=43.5,1.25", nestedAnswer }));
    QVERIFY(clock.elapsed() >= 200);

    // The next request behaves as any other.
    c.dispatched.clear();
    QVERIFY(c.request(Cmd::FW));
    QCOMPARE(c.dispatched, QList<Cmd::CmdId> { Cmd::FW });
    // The first four entries are the exchange already compared above.
    QCOMPARE(traffic.mid(4), (QStringList { ">AT+FW=?", "<+FW=VYX2_2.2.0" }));
}

void TestRequestEngine::nestedRequestAfterSilentOuter()
{
    Connection c(VyxBoard::MOX);
    QVERIFY(c.open());
    // An empty answer makes the device take the request and stay silent, so the outer request can
    // only time out.
    c.device.script().setAnswer(Cmd::ID, {});

    bool nestedResult = false;
    QTimer::singleShot(50, this, [&] { nestedResult = c.request(Cmd::FW); });
    QVERIFY(!c.request(Cmd::ID, {}, 300));
    QVERIFY(nestedResult);
    QCOMPARE(c.device.requests(), (QStringList { "AT+ID=?", "AT+FW=?" }));
    // The one timeout is the outer request's. The nested one, asked for at 50 ms but sent after
    // about 300, still gets its answer, so its time in the queue has not used up its own wait.
    QCOMPARE(c.log.filter("timeout").size(), 1);
}

void TestRequestEngine::requestInsideWakeUpWaitKeepsOuterWaiting()
{
    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());
    c.device.setAnswerDelay(Cmd::ID, 300);

    int wakeUpRequests = 0;
    bool nestedResult = false;
    // The first signal starts a PING inside the outer wait; the board still sleeps, so the PING
    // raises the second signal, and that one presses the button. The inner call must finish before
    // the outer one can go on, which is why the device sees PING before ID although ID was asked
    // for first.
    connect(&c.engine, &RequestEngine::userActionRequested, this, [&] {
        ++wakeUpRequests;
        if (wakeUpRequests == 1) // a transmission starts inside the wake-up wait
            QTimer::singleShot(20, this, [&] { nestedResult = c.request(Cmd::PING); });
        else
            QTimer::singleShot(20, this, [&] { c.device.pressButton(); });
    });

    QVERIFY(c.request(Cmd::ID));
    QCOMPARE(wakeUpRequests, 2);
    QVERIFY(nestedResult);
    QCOMPARE(c.device.requests(), (QStringList { "AT+PING=?", "AT+ID=?" }));
    // The outer request returned on its own answer, not on the nested one's.
    QCOMPARE(c.dispatched, (QList<Cmd::CmdId> { Cmd::OK, Cmd::ID }));
    QCOMPARE(c.log.last(), QStringLiteral("[RLT] +ID=4d2e8c"));
}

void TestRequestEngine::cancelFailsTheRestOfTheOperation()
{
    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());
    QSignalSpy wakeUps(&c.engine, &RequestEngine::userActionRequested);
    const auto cancelling = c.cancelOnWakeUp();

    QVERIFY(!c.request(Cmd::ID));
    QCOMPARE(wakeUps.size(), 1);
    // The command is logged before the wait for the button, so it shows here although the device
    // never receives it.
    QCOMPARE(c.log, (QStringList { "[APP] AT+ID=?", "[APP] Request has been cancelled" }));
    // The rest of the operation gives up at once, without asking again.
    QVERIFY(!c.request(Cmd::FW));
    // Nothing between these calls returns to the event loop, so the cancellation still holds for
    // all of them.
    QVERIFY(!c.engine.waitForBoardAwake());
    QCOMPARE(wakeUps.size(), 1);
    QVERIFY(c.device.requests().isEmpty());

    // Back in the event loop, the next operation waits for the button again.
    QObject::disconnect(cancelling);
    // Running the event loop ends the cancelled state. The cancelling handler is disconnected
    // before, or it would act on the next wake-up together with the button.
    QTest::qWait(10);
    c.pressButtonOnWakeUp();
    QVERIFY(c.request(Cmd::FW));
    QCOMPARE(wakeUps.size(), 2);
    QCOMPARE(c.device.requests(), QStringList { "AT+FW=?" });
}

// A cancel is not kept for later, whether the board is awake or asleep when it comes. If it were,
// the next request would fail and log a cancellation.
void TestRequestEngine::cancelWithoutWaitIsDropped()
{
    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());
    c.wake();
    c.engine.cancelWakeUpWait(); // a second dialog's Cancel, after the wait ended
    QVERIFY(c.request(Cmd::ID));

    c.device.fallAsleep();
    QTRY_VERIFY(!c.board->isAwake());
    c.engine.cancelWakeUpWait();
    QTest::qWait(10);
    c.pressButtonOnWakeUp();
    QVERIFY(c.request(Cmd::FW));
    QVERIFY(!c.log.contains("[APP] Request has been cancelled"));
}

void TestRequestEngine::oneCancelEndsNestedWakeUpWaits()
{
    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());
    int wakeUps = 0;
    bool nestedResult = true;
    // The second wake-up request comes from the PING nested in the first wait, so the single
    // cancel arrives with two waits open.
    connect(&c.engine, &RequestEngine::userActionRequested, this, [&] {
        if (++wakeUps == 1)
            QTimer::singleShot(20, this, [&] { nestedResult = c.request(Cmd::PING); });
        else
            QTimer::singleShot(20, &c.engine, &RequestEngine::cancelWakeUpWait);
    });

    QSignalSpy ended(&c.engine, &RequestEngine::userActionEnded);

    QVERIFY(!c.request(Cmd::ID));
    QVERIFY(!nestedResult);
    QCOMPARE(wakeUps, 2);
    QCOMPARE(c.log.filter("cancelled").size(), 1);
    QVERIFY(c.device.requests().isEmpty());
    // Two waits were open, but their end is announced once.
    QCOMPARE(ended.size(), 1);
}

void TestRequestEngine::endOfTheWakeUpWaitIsAnnounced_data()
{
    QTest::addColumn<QString>("ending");

    QTest::newRow("button pressed") << "press";
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("connection ended") << "detach";
}

// Once, when the wait is over, whatever ended it: every window's wake-up
// dialog closes then.
void TestRequestEngine::endOfTheWakeUpWaitIsAnnounced()
{
    QFETCH(QString, ending);

    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());
    QSignalSpy ended(&c.engine, &RequestEngine::userActionEnded);
    // Stays -1 if the action never runs; 0 proves that it ran and that no end had been announced
    // by then.
    qsizetype endedWhileWaiting = -1;
    c.onWakeUp([&] {
        endedWhileWaiting = ended.size();
        if (ending == QLatin1String("press"))
            c.device.pressButton();
        else if (ending == QLatin1String("cancel"))
            c.engine.cancelWakeUpWait();
        else
            c.engine.detach();
    });

    // Cancelling and detaching both fail the request; only the button lets it be sent and
    // answered.
    QCOMPARE(c.request(Cmd::ID), ending == QLatin1String("press"));
    QCOMPARE(endedWhileWaiting, 0);
    QCOMPARE(ended.size(), 1);
}

void TestRequestEngine::sleepLineDuringWakeUpWait()
{
    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());
    connect(&c.engine, &RequestEngine::userActionRequested, this, [&] {
        QTimer::singleShot(20, this, [&] { c.device.fallAsleep(); });
        // Comes well after the sleep line at 20 ms. That line must leave the wait open, so that
        // this cancel is what ends it.
        QTimer::singleShot(150, &c.engine, &RequestEngine::cancelWakeUpWait);
    });
    QVERIFY(!c.request(Cmd::ID));
    QVERIFY(c.log.contains("[RLT] ROAMLET -- SLEEP"));
    QVERIFY(c.device.requests().isEmpty());
}

void TestRequestEngine::sleepLineInsteadOfAnswer()
{
    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());
    c.wake();
    // The board has to be awake for the request to go out at all; only then can the sleep line
    // take the place of the answer.
    c.device.addReply(QStringLiteral("AT+ID=?"), { "ROAMLET -- SLEEP" });

    // A status line is no answer; the board is asleep afterwards.
    QVERIFY(!c.request(Cmd::ID, {}, 200));
    QVERIFY(!c.board->isAwake());
    // Created only now, so it counts the wake-up that the FW request needs and nothing earlier.
    QSignalSpy wakeUps(&c.engine, &RequestEngine::userActionRequested);
    c.pressButtonOnWakeUp();
    QVERIFY(c.request(Cmd::FW));
    QCOMPARE(wakeUps.size(), 1);
}

void TestRequestEngine::detachEndsWakeUpWait()
{
    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());
    // The serial error dialog's OK disconnects while the wake-up dialog is open.
    connect(&c.engine, &RequestEngine::userActionRequested, this, [&] {
        QTimer::singleShot(30, this, [&] {
            // Detaching comes first because the engine holds plain pointers to the codec and board
            // freed next. The outer request is still on the stack at this point and must not use
            // either when it resumes.
            c.engine.detach();
            c.codec.reset();
            c.board.reset();
        });
    });
    QVERIFY(!c.request(Cmd::ID));
    // Sent through the engine directly, because request() would need the codec that is gone.
    QVERIFY(!c.engine.sendRequest("AT+FW=?\r\n", 1000));
    QVERIFY(c.device.requests().isEmpty());

    // A new connection on the same port hears nothing of the old one.
    QTest::qWait(10);
    // The button is pressed while no board is attached, and the wait below lets whatever the
    // device sends arrive before the new connection exists.
    c.device.pressButton();
    QTest::qWait(50);
    c.attach();
    // The new board object has not seen the device wake up, so its state is set by hand; otherwise
    // PING would wait for the button.
    c.board->setIsAwake(true);
    QVERIFY(c.request(Cmd::PING));
    QCOMPARE(c.device.requests(), QStringList { "AT+PING=?" });
}

void TestRequestEngine::detachEndsAnswerWait()
{
    Connection c(VyxBoard::VYX1);
    QVERIFY(c.open());
    c.device.script().setAnswer(Cmd::ID, {});
    QTimer::singleShot(50, this, [&] { c.engine.detach(); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!c.request(Cmd::ID, {}, 5000));
    // Far below the 5000 ms timeout, so the detach at 50 ms must have ended the wait, and no
    // timeout may be logged.
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(!c.log.contains("[APP] AT command request timeout!"));
}

void TestRequestEngine::requestWithoutConnectionFails()
{
    Connection c(VyxBoard::VYX2);
    QVERIFY(c.open());
    c.link.close();
    QVERIFY(!c.request(Cmd::PING));
    c.engine.detach();
    QVERIFY(!c.engine.sendRequest("AT+PING=?\r\n", 1000));
    QVERIFY(!c.engine.waitForBoardAwake());
    c.engine.handleLine(QStringLiteral("+OK")); // a line after the end is ignored
    // Requests that cannot be sent leave no trace in the log, not even their command, and neither
    // does the ignored line.
    QVERIFY(c.log.isEmpty());
}

void TestRequestEngine::appKeyNeverLoggedInClear()
{
    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());
    c.wake();
    const QString key = QStringLiteral("00,11,22,33,44,55,66,77,88,99,AA,BB,CC,DD,EE,FF");

    c.device.addReply(QStringLiteral("AT+LORA_AKEY=") + key, { appKeyAnswer });
    QVERIFY(c.request(Cmd::LORA_AKEY, { key }));
    QVERIFY(c.request(Cmd::LORA_AKEY));
    // One value short, so the line does not parse. It still ends the wait with true, and a
    // rejected line must hide the key as well.
    c.device.addReply(QStringLiteral("AT+LORA_AKEY=?"), { "+LORA_AKEY=00,11,22,33,44,55,66,77,88,99,AA,BB,CC,DD,EE" });
    QVERIFY(c.request(Cmd::LORA_AKEY));
    // Typed in lower case, which the device refuses.
    QVERIFY(!c.engine.sendRequest(("at+lora_akey=" + key + "\r\n").toLatin1(), 1000));

    // The device got the key unchanged.
    QCOMPARE(c.device.requests().first(), QStringLiteral("AT+LORA_AKEY=") + key);
    // The echo of the write, the first query's answer and the final error; the short answer is not
    // dispatched.
    QCOMPARE(c.dispatched.size(), 3);
    QCOMPARE(c.codec->cmdId(), Cmd::ERROR);
    // Four requests and their four answers make at least eight lines, so the loop below cannot
    // pass on an empty log.
    QVERIFY(c.log.size() >= 8);
    // Two fragments from different places in the key also catch a line that masks only part of it.
    for (const QString &line : std::as_const(c.log))
        QVERIFY2(!line.contains(QLatin1String("AA,BB")) && !line.contains(QLatin1String("33,44")), qPrintable(line));
}

void TestRequestEngine::waitsSleepUntilEvents()
{
    Connection c(VyxBoard::ROAMLET);
    QVERIFY(c.open());

    connect(&c.engine, &RequestEngine::userActionRequested, this,
            [&] { QTimer::singleShot(600, &c.engine, &RequestEngine::cancelWakeUpWait); });
    double start = cpuSeconds();
    QVERIFY(!c.request(Cmd::ID));
    // A wait that kept polling would use about as much processor time as the 600 ms it lasts; 0.15
    // s leaves room for the work around it.
    QVERIFY2(cpuSeconds() - start < 0.15, qPrintable(QString::number(cpuSeconds() - start)));

    // Lets the cancellation above wear off. The board is then woken, so that the second
    // measurement covers the wait for an answer and not another wait for the button.
    QTest::qWait(10);
    c.wake();
    c.device.script().setAnswer(Cmd::ID, {});
    start = cpuSeconds();
    QVERIFY(!c.request(Cmd::ID, {}, 600));
    QVERIFY2(cpuSeconds() - start < 0.15, qPrintable(QString::number(cpuSeconds() - start)));
}

QTEST_GUILESS_MAIN(TestRequestEngine)
#include "tst_requestengine.moc"
