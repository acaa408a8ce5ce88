/*
 * Drives a VyxManager against a simulated board over a serial port and checks what it sends,
 * emits, logs and stores in its models. Each test builds its own ManagerBench, calls start()
 * before it touches the manager and, where it needs a live link, connect(); device lines then go
 * in through deliver() or scripted answers, and results are read from the models, signal spies and
 * log. The tests of blocking calls pair an Arrangement, which decides when the manager goes, with
 * an Operation, which blocks inside the manager until then. Several tests record a log position
 * first and judge just the lines after it.
 */
#include "boardrows.h"
#include "constants.h"
#include "httptestserver.h"
#include "logger.h"
#include "loraconnectivity.h"
#include "payloadmodel.h"
#include "managerbench.h"
#include "prepassmodel.h"
#include "prepassprofile.h"
#include "requestengine.h"
#include "responsedispatcher.h"
#include "satelliteaop.h"
#include "satelliteaopmodel.h"
#include "sensormodel.h"
#include "serialportmanager.h"
#include "simulatedboard.h"
#include "txmanager.h"
#include "txtestbench.h"
#include "utils.h"
#include "vyxmanager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>
#include <termios.h>

using Cmd = AtCmdHandler;
// A value of the models, read after the answers were handled.
using Reading = std::function<QVariant(VyxManager *)>;
// The macro specialises a Qt template, so it has to stand outside every namespace. It lets a
// std::function travel through a QTest column and come back out of QFETCH.
Q_DECLARE_METATYPE(Reading)

namespace {

// Makes the manager go, as when the program ends.
using GoAway = std::function<void()>;
// Arranges for the manager to go while an operation waits.
using Arrangement = std::function<void(ManagerBench &, const GoAway &)>;
// What the user or the program does then; it returns once the manager has
// gone, or has ended its connection.
using Operation = std::function<void(ManagerBench &)>;

// The manager goes this long after the device received the command's first
// request (after `before` has run).
Arrangement afterRequest(Cmd::CmdId cmdId, int milliseconds, const std::function<void(ManagerBench &)> &before = {})
{
    // Everything is captured by value: the returned function runs after this one has ended, and
    // the caller passes goAway as a temporary, while the timer that calls it fires long after the
    // arrangement has returned.
    return [=](ManagerBench &b, const GoAway &goAway) {
        if (before)
            before(b);
        // Connected after `before` has run, so a request of the same command sent during the
        // preparation starts no countdown. The manager goes from a timer and not from this slot,
        // so the device finishes handling the request first and the manager is already inside its
        // wait.
        QObject::connect(&b.device, &SimulatedBoard::requestReceived, &b.device, [=](const QString &r) {
            if (BoardScript::commandOf(r) == cmdId)
                QTimer::singleShot(milliseconds, goAway);
        });
    };
}

// The device stays silent at the command's requests; the manager goes while
// the first one waits for its answer.
Arrangement silentAt(Cmd::CmdId cmdId, const std::function<void(ManagerBench &)> &before = {})
{
    // The caller's preparation comes first because it may itself need answers from the device;
    // after it the command's answer list is emptied, which makes the device say nothing at all.
    // For the queue flush, runSequence gets its transmission accepted, then TXFIFO falls silent
    // and the operation hangs on it for 30 ms.
    return afterRequest(cmdId, 30, [=](ManagerBench &b) {
        if (before)
            before(b);
        b.device.script().setAnswer(cmdId, {});
    });
}

// The manager goes while the Roamlet's wake-up dialog is open.
Arrangement atWakeUp(bool fallAsleep = true)
{
    // With `fallAsleep` false the board is left as it is: the row for the presence check has no
    // connection yet, hence no board to ask, and a Roamlet starts out asleep anyway. A failing
    // QTRY_VERIFY leaves just this lambda, so the operation still runs afterwards, without the
    // manager being told to go.
    return [fallAsleep](ManagerBench &b, const GoAway &goAway) {
        if (fallAsleep) {
            b.device.fallAsleep();
            // Spins the event loop until the manager has read the device's sleep line; without
            // this wait the operation could find the board still marked awake and send its request
            // at once.
            QTRY_VERIFY(!b.manager->board()->isAwake());
        }
        // The delay matters: the signal is emitted by the manager itself, and calling goAway
        // directly would delete the emitter in the middle of its own emission. After 30 ms the
        // emission is over and the manager sits in the wake-up wait.
        QObject::connect(b.manager.get(), &VyxManager::userActionRequested, b.manager.get(),
                         [goAway] { QTimer::singleShot(30, goAway); });
    };
}

// The manager goes a fixed time after the arrangement, for operations whose wait does not hang on
// a request to the device, such as a download or an awaited report. The countdown starts once
// `before` is done, so a slow preparation does not eat into it.
Arrangement after(int milliseconds, const std::function<void(ManagerBench &)> &before = {})
{
    return [milliseconds, before](ManagerBench &b, const GoAway &goAway) {
        if (before)
            before(b);
        QTimer::singleShot(milliseconds, goAway);
    };
}

// Starts the bench for an operation that waits, with an orbit-data service
// that never answers, connected first when `connectFirst`.
bool startForWaiting(ManagerBench &b, HttpTestServer &server, bool connectFirst)
{
    // The helper returns a bool, so it cannot use QVERIFY; the callers wrap it and report a
    // failure at any stage as one.
    if (!server.listen())
        return false;
    server.setSilent(true);
    // The address is stored ahead of start(), so it is in place whenever the manager comes to read
    // it. The temporary QSettings flushes its change to the file as it is destroyed at the end of
    // the statement.
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Prepass/aopWebRequestUrl"), server.url(QStringLiteral("/aop")).toString());
    return b.start() && (!connectFirst || b.connect());
}

// One payload to send with the acknowledgement, which the module accepts
// (its report comes later, or never).
void composeAcknowledgedPayload(ManagerBench &b, TxManager::Profile profile)
{
    // Row 0 is taken to be the payload added here, so the helper expects a transmission engine
    // whose payload list is still empty. The acknowledgement option is what makes the engine wait
    // for a +TX report after the +OK.
    TxManager *tx = b.manager->tx();
    tx->setSelectedProfile(profile);
    tx->addPayloadItem(QStringLiteral("0A0B0C0D0E0F"));
    tx->payloadListModel()->setData(tx->payloadListModel()->index(0), true, PayloadModel::OptionAckRole);
    b.device.script().setAnswer(Cmd::TX, { "+OK" });
}

// A periodic sequence runs: its first transmission was accepted and its
// report is awaited.
void runSequence(ManagerBench &b)
{
    composeAcknowledgedPayload(b, TxManager::PERIODIC);
    b.manager->tx()->start(1);
    // Checked without spinning the event loop, so the first transmission has to be over when
    // start() returns. A failure here ends this helper alone; the test that called it carries on.
    QVERIFY(b.manager->tx()->ackPending());
}

// The pre-pass profile inside the last imported pass, which ends within the
// minute: after its transmission the sequence waits for the report.
void enterLastPass(ManagerBench &b)
{
    TxManager *tx = b.manager->tx();
    tx->setSelectedProfile(TxManager::PREPASS);
    // 8 bytes, an LDA2 size of their own: the profile sends no option.
    tx->addPayloadItem(QStringLiteral("0A0B0C0D0E0F0A0B"));
    b.device.script().setAnswer(Cmd::TX, { "+OK" });
    // The pass began 60 s before the bench's time and lasts 1 min 50 s, or 110 s, so it ends 50 s
    // after it. That leaves room for a transmission inside the pass, with no later pass to follow.
    tx->importPrepassData(b.env.writePassFile({ { b.env.now.addSecs(-60), QTime(0, 1, 50) } }));
    // The slot is called by name instead of waiting for its timer, and directly, so that its
    // effect is in place when the next line reads it.
    QMetaObject::invokeMethod(tx, "onUtcTimeRefreshOver", Qt::DirectConnection); // the pass is in progress
    // The list holds one pass, with index 0; an index of 1 therefore says that this pass has begun
    // and that none comes after it.
    QCOMPARE(tx->nextPassIdx(), qulonglong(1));
}

// A way for a line holding the LoRa App key to reach the log (the same type
// as Operation, declared to the meta-type system once).
using KeyPath = std::function<void(ManagerBench &)>;

// Sixteen different byte values, so three of them in a row are very unlikely to turn up in a log
// by chance. The list form below is built from this constant during static initialisation and has
// to stay after it.
const QString appKey = QStringLiteral("F1F7A1CE8B2FC7AACF6FC2CBC53346D9");
const QString appKeyList = LoRaConnectivity::toByteList(appKey);

// True when `text` holds any three bytes of the key in a row, written as the
// models hold it, as it goes on the wire or as the displays space it out.
bool holdsAppKey(const QString &text)
{
    // Slides a window of three bytes over the key: 16 bytes give 14 windows, each tried with three
    // separators, so 42 searches per text. Looking for short runs also catches a key that was cut
    // off or partly masked, which a search for the whole key would miss. One or two bytes alone do
    // not count as a hit.
    const QStringList bytes = appKeyList.split(QLatin1Char(','));
    for (const QString &separator : { QString(), QStringLiteral(","), QStringLiteral(" ") }) {
        for (qsizetype first = 0; first + 3 <= bytes.size(); ++first) {
            if (text.contains(bytes.mid(first, 3).join(separator), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

// Collects every diagnostic while it lives and hands it on, so that the
// test's own expectations still apply.
class DiagnosticsRecorder
{
public:
    // Qt takes a plain function pointer as message handler, with no room for an object, so the
    // state is static. Two recorders must therefore not overlap: the second would clear the first
    // one's messages and take record() itself for the previous handler, which would then call
    // itself without end.
    DiagnosticsRecorder()
    {
        s_messages.clear();
        s_previous = qInstallMessageHandler(&DiagnosticsRecorder::record);
    }
    // Puts back the handler found at construction. The recorder lives in the test's scope, so this
    // happens even when a failed check returns early.
    ~DiagnosticsRecorder() { qInstallMessageHandler(s_previous); }

    QStringList messages() const { return s_messages; }

private:
    // Stores the message before handing it on, so it is kept even if the previous handler does not
    // return, as with a fatal message.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_messages.append(message);
        s_previous(type, context, message);
    }

    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};

// A file that cannot be opened gives an empty string, the same as an empty file. The callers turn
// that into a failure, by requiring either the key or some content in the result.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Both aliases live in the unnamed namespace, so they are declared to the meta-type system just
// after it closes and before the test functions that put them in columns.
Q_DECLARE_METATYPE(Arrangement)
Q_DECLARE_METATYPE(Operation)

// The module manager end to end: connection, requests, custom command,
// answers into the models, against every simulated board over a real port.
class TestVyxManager : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots in the order of their declaration. A slot ending in _data is
    // not a test: it fills the table for the test of the same name, which then runs once per row.
    void connectResolvesBaudRate_data();
    void connectResolvesBaudRate();
    void connectFails_data();
    void connectFails();
    void cancelledWakeUpFailsConnection();
    void invalidBoardTypeCreatesNoBoard();
    // The shared rows supply the `module` column that the test fetches.
    void disconnectReleasesTheBoard_data() { addBoardRows(); }
    void disconnectReleasesTheBoard();
    void connectAgainReleasesTheHeldBoard();
    void disconnectWaitsForAwaitedReport();
    void disconnectInsideWakeUpWait_data();
    void disconnectInsideWakeUpWait();
    void disconnectInsideDownloadLoop();
    void deletedWhileWaiting_data();
    void deletedWhileWaiting();
    void shutDownWhileWaiting_data();
    void shutDownWhileWaiting();
    void nothingHappensWithoutBoard();
    void customCommand();
    void customCommandWaitsLong();
    void customListQuery_data();
    void customListQuery();
    void customCommandOfSeveralLinesIsRefused();
    void exportModeCollectsLines();
    void statusLinesOfTheRoamlet();

    void answersReachTheModels_data();
    void answersReachTheModels();
    void answersAreLogged_data();
    void answersAreLogged();
    void txReport_data();
    void txReport();
    void nextPassReplacesTheList();
    void aopLineAddsSatellite();
    void assertRestoresTheClock();
    void appKeyNeverLogged_data();
    void appKeyNeverLogged();
    void sensorAnswers();
    void outOfRangeValuesAreBounded_data();
    void outOfRangeValuesAreBounded();
    void txRedundancyFollowsTheProfile();
    void byteListsNeedTheirCount_data();
    void byteListsNeedTheirCount();
};

void TestVyxManager::connectResolvesBaudRate_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<qint32>("baudRate");
    QTest::addColumn<speed_t>("speed");

    // Four modules with four choices each make sixteen rows. The expected speed is held twice, as
    // a number for the board's settings and as the termios constant for the line itself.
    for (const auto module : { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX, VyxBoard::ROAMLET }) {
        const QString name = Utils::enumToString<VyxBoard::Module>(module);
        const bool fast = module == VyxBoard::ROAMLET;
        QTest::newRow(qPrintable(name + " Default")) << module << "Default" << (fast ? 115200 : 9600)
                                                     << (fast ? speed_t(B115200) : speed_t(B9600));
        QTest::newRow(qPrintable(name + " 115200")) << module << "115200" << 115200 << speed_t(B115200);
        QTest::newRow(qPrintable(name + " 9600")) << module << "9600" << 9600 << speed_t(B9600);
        // The lower-case "default" stands for a choice the manager does not know. It gives 9600
        // even for the Roamlet, whose "Default" is 115200, so the comparison is case-sensitive and
        // the fallback does not depend on the module.
        QTest::newRow(qPrintable(name + " other")) << module << "default" << 9600 << speed_t(B9600);
    }
}

void TestVyxManager::connectResolvesBaudRate()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, choice);
    QFETCH(qint32, baudRate);
    QFETCH(speed_t, speed);

    ManagerBench b(module);
    QVERIFY(b.start());
    // One list collects the three signals, because separate spies would give their counts but not
    // their order. Boards other than the Roamlet give boardChanged, then connected.
    QStringList order;
    connect(b.manager.get(), &VyxManager::boardChanged, this, [&] { order << "boardChanged"; });
    connect(b.manager.get(), &VyxManager::connected, this, [&] { order << "connected"; });
    connect(b.manager.get(), &VyxManager::userActionRequested, this, [&] { order << "userActionRequested"; });

    QVERIFY(b.connect(choice));
    const QString name = Utils::enumToString<VyxBoard::Module>(module);
    QStringList expected { "boardChanged", "connected" };
    if (module == VyxBoard::ROAMLET)
        expected.insert(1, "userActionRequested"); // asleep: the presence check waits for the button
    QCOMPARE(order, expected);

    VyxBoard *board = b.manager->board();
    QVERIFY(board);
    QCOMPARE(board->module(), module);
    QCOMPARE(board->port(), b.device.portName());
    QCOMPARE(board->serialSettings().baudRate, baudRate);
    // The board's settings say which speed was asked for; the attributes read at the device's end
    // of the line say which one took effect. Both are checked, since a speed could be stored
    // without being applied to the port.
    termios attributes;
    QVERIFY(b.device.device().lineSettings(&attributes));
    QCOMPARE(cfgetospeed(&attributes), speed);
    QCOMPARE(b.device.device().requests(), QStringList()); // cleared after the presence check
    // The reads after connecting follow the connection's log line.
    const QStringList appLog = b.appLog();
    // indexOf() gives -1 when the line is missing, and the presence check could be the last entry,
    // so both are ruled out before at() reads the following line.
    const qsizetype ping = appLog.indexOf("[APP] AT+PING=?");
    QVERIFY(ping >= 0 && ping + 1 < appLog.size());
    QCOMPARE(appLog.at(ping + 1), "[APP] " + name + " connected on port " + b.device.portName());
}

void TestVyxManager::connectFails_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    // The value is the error code the device answers with; 0 stands for no answer at all, which
    // makes the manager run into its time-out.
    QTest::addColumn<int>("pingError"); // 0: silent
    QTest::newRow("VYX1 silent") << VyxBoard::VYX1 << 0;
    QTest::newRow("VYX2 error") << VyxBoard::VYX2 << 5;
    QTest::newRow("MOX error") << VyxBoard::MOX << 6;
    QTest::newRow("ROAMLET silent") << VyxBoard::ROAMLET << 0;
}

// Covers two ways for a connection to fail: the device is silent or answers with an error, and the
// port does not open. Each gives exactly one serialError. The board object stays in place after
// both, because it is the later disconnect() that releases it.
void TestVyxManager::connectFails()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(int, pingError);

    ManagerBench b(module);
    QVERIFY(b.start());
    if (pingError)
        b.device.script().setError(Cmd::PING, quint32(pingError));
    else
        b.device.script().setAnswer(Cmd::PING, {});
    QSignalSpy errors(b.manager->serialPort(), &SerialPortManager::serialError);

    QVERIFY(!b.connect());
    const QString name = Utils::enumToString<VyxBoard::Module>(module);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), "Unable to contact " + name);
    QVERIFY(!b.manager->serialPort()->isOpen());
    QVERIFY(b.manager->board()); // until the error dialog disconnects
    // An error answer ends the wait at once, so the time-out line belongs to the silent rows
    // alone.
    QCOMPARE(b.log.contains("[APP] AT command request timeout!"), pingError == 0);

    // A port that does not open stops before the presence check.
    b.manager->disconnect();
    b.log.clear();
    errors.clear();
    // Calls the manager directly because the bench would use its own port name. The disconnect()
    // before it released the old board, so the board found afterwards is a new one, made before
    // the port was tried.
    b.manager->connect(module, QStringLiteral("/dev/no-such-vyx-port"), QStringLiteral("Default"));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Unable to open port /dev/no-such-vyx-port"));
    QVERIFY(b.manager->board());
    QVERIFY(b.log.isEmpty());
}

void TestVyxManager::cancelledWakeUpFailsConnection()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    // Cancels 20 ms after the dialog was asked for. connect() does not return until its wake-up
    // wait is over, so the cancellation has to come from a timer that runs inside that wait.
    connect(b.manager.get(), &VyxManager::userActionRequested, this,
            [&] { QTimer::singleShot(20, b.manager.get(), &VyxManager::cancelModuleRequest); });
    QSignalSpy errors(b.manager->serialPort(), &SerialPortManager::serialError);
    QSignalSpy connected(b.manager.get(), &VyxManager::connected);

    b.manager->connect(VyxBoard::ROAMLET, b.device.portName(), QStringLiteral("Default"));
    QCOMPARE(connected.size(), 0);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Unable to contact ROAMLET"));
    // The presence check waits for the board to be awake before it sends anything, so a cancelled
    // wake-up leaves the device without a single request.
    QVERIFY(b.device.requests().isEmpty());
    QVERIFY(b.log.contains("[APP] Request has been cancelled"));
}

void TestVyxManager::invalidBoardTypeCreatesNoBoard()
{
#ifndef QT_NO_DEBUG
    QSKIP("The assertion stops a debug build here");
#endif
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    VyxBoard *connected = b.manager->board();
    QSignalSpy boardChanges(b.manager.get(), &VyxManager::boardChanged);

    // Must come before the call that writes the message. It also works as a check, since QtTest
    // fails a test whose expected message does not appear.
    QTest::ignoreMessage(QtCriticalMsg, "Invalid VYX module / Ortane device value");
    b.manager->connect(VyxBoard::NA, b.device.portName(), QStringLiteral("Default"));
    QCOMPARE(b.manager->board(), connected);
    QCOMPARE(boardChanges.size(), 0);
    // The refused type must leave the existing connection usable, not just leave the pointer in
    // place.
    QVERIFY(b.manager->sendAtCmd(Cmd::PING, {}, VyxManager::DefaultTimeout));
}

void TestVyxManager::disconnectReleasesTheBoard()
{
    QFETCH(VyxBoard::Module, module);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // A QPointer turns null when its object is destroyed, so it shows that the board was really
    // deleted and not merely dropped by the manager.
    const QPointer<VyxBoard> board(b.manager->board());
    // What the connection changed in the transmission engine.
    b.deliver({ "+UDATE=2026-1-5T10:0:0Z" });
    b.manager->tx()->loraConfig()->setAppKey(QStringLiteral("00112233445566778899AABBCCDDEEFF"));

    QSignalSpy boardChanges(b.manager.get(), &VyxManager::boardChanged);
    QSignalSpy disconnections(b.manager.get(), &VyxManager::disconnected);
    QSignalSpy ports(b.manager->serialPort(), &SerialPortManager::portListModelChanged);
    b.manager->disconnect();
    QVERIFY(!board);
    QVERIFY(!b.manager->board());
    QCOMPARE(boardChanges.size(), 1);
    QCOMPARE(disconnections.size(), 1);
    QCOMPARE(ports.size(), 1);
    QVERIFY(!b.manager->serialPort()->isOpen());
    // The +UDATE line had moved the clock to 10:00, one hour past the bench's 9:00. Equality with
    // the bench's time proves that the device's time does not outlive the connection.
    QCOMPARE(b.manager->tx()->utcDateTime(), b.env.now);
    QVERIFY(b.manager->tx()->loraConfig()->appKey().isEmpty());

    // Again: nothing is released twice, the rest happens again.
    b.manager->disconnect();
    // The signals are announced on each call, even with no board held, so a listener must expect
    // boardChanged without an actual change.
    QCOMPARE(boardChanges.size(), 2);
    QCOMPARE(disconnections.size(), 2);
    QCOMPARE(ports.size(), 2);

    // And a new connection works as the first one did.
    QVERIFY(b.connect());
    QVERIFY(b.manager->sendAtCmd(Cmd::ID, {}, VyxManager::DefaultTimeout));
}

// Connects twice with no disconnect() between. The second call has to destroy the first board
// itself, and the new one takes the new choice: 115200 in place of the MOX default of 9600.
void TestVyxManager::connectAgainReleasesTheHeldBoard()
{
    ManagerBench b(VyxBoard::MOX);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    const QPointer<VyxBoard> first(b.manager->board());
    QVERIFY(b.connect(QStringLiteral("115200")));
    QVERIFY(!first);
    QCOMPARE(b.manager->board()->serialSettings().baudRate, 115200);
    QVERIFY(b.manager->sendAtCmd(Cmd::ID, {}, VyxManager::DefaultTimeout));
}

void TestVyxManager::disconnectWaitsForAwaitedReport()
{
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();

    // The report comes: the wait ends with it.
    tx->setAckPending(true);
    QTimer::singleShot(200, this, [&] { b.device.device().sendLine(QStringLiteral("+TX=0,0A0B")); });
    QElapsedTimer clock;
    clock.start();
    b.manager->disconnect();
    // The lower bound, with 10 ms of slack for the timer, proves that disconnect() waited for the
    // report sent at 200 ms. The upper bound is half the six-second limit, so it proves that the
    // report ended the wait and not the limit.
    QVERIFY(clock.elapsed() >= 190 && clock.elapsed() < 3000);
    QVERIFY(!tx->ackPending());

    // It never comes: the wait gives up after six seconds and clears it.
    QVERIFY(b.connect());
    tx->setAckPending(true);
    clock.restart();
    b.manager->disconnect();
    QVERIFY(clock.elapsed() >= 5900);
    QVERIFY(!tx->ackPending());

    // Nothing awaited: no wait.
    QVERIFY(b.connect());
    clock.restart();
    b.manager->disconnect();
    QVERIFY(clock.elapsed() < 500);
}

void TestVyxManager::disconnectInsideWakeUpWait_data()
{
    QTest::addColumn<bool>("unplugged");
    QTest::newRow("user disconnects") << false;
    QTest::newRow("device unplugged") << true;
}

// The connection ends while a request is blocked in the wake-up wait. The request then has to
// unwind without a board: it still reports its completion, sends nothing more, and later calls
// fail quietly instead of touching the released board.
void TestVyxManager::disconnectInsideWakeUpWait()
{
    QFETCH(bool, unplugged);

    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.device.fallAsleep();
    QTRY_VERIFY(!b.manager->board()->isAwake());

    // The serial error dialog's OK, or the user's own disconnection, while the
    // wake-up dialog is open.
    if (unplugged) {
        // The dialog is answered later, from the event loop.
        connect(b.manager->serialPort(), &SerialPortManager::serialError, b.manager.get(), &VyxManager::disconnect,
                Qt::QueuedConnection);
        connect(b.manager.get(), &VyxManager::userActionRequested, this,
                [&] { QTimer::singleShot(30, this, [&] { b.device.device().hangUp(); }); });
    } else {
        // The disconnection is started from a timer inside the nested wait, so it runs while
        // requestCustomCmd() is still on the stack.
        connect(b.manager.get(), &VyxManager::userActionRequested, this,
                [&] { QTimer::singleShot(30, b.manager.get(), &VyxManager::disconnect); });
    }
    QSignalSpy boardChanges(b.manager.get(), &VyxManager::boardChanged);
    QSignalSpy disconnections(b.manager.get(), &VyxManager::disconnected);
    QSignalSpy completions(b.manager.get(), &VyxManager::customCmdCompleted);

    // A composite operation: nothing after the first request goes out.
    b.manager->requestCustomCmd(QStringLiteral("AT+ID=?"));
    // The completion is announced although the command was not sent; whoever waits for the signal
    // would otherwise stay blocked.
    QCOMPARE(completions.size(), 1);
    QVERIFY(!b.manager->board());
    QVERIFY(!b.manager->sendAtCmd(Cmd::FW, {}, VyxManager::DefaultTimeout));
    QVERIFY(!b.manager->waitForBoardAwake());
    // Stands for a late notification from the port after the board has gone. It must do nothing,
    // and the counts below also show that it releases nothing a second time.
    b.manager->processResponse();
    QCOMPARE(boardChanges.size(), 1);
    QCOMPARE(disconnections.size(), 1);
    QVERIFY(b.device.requests().isEmpty());
    if (unplugged)
        return;

    // A new connection hears only its own requests.
    QTest::qWait(50);
    // Without this the slot from the first part would still answer the new connection's wake-up
    // dialog with another disconnection.
    disconnect(b.manager.get(), &VyxManager::userActionRequested, this, nullptr);
    QVERIFY(b.connect());
    QVERIFY(b.manager->sendAtCmd(Cmd::ID, {}, VyxManager::DefaultTimeout));
    QCOMPARE(b.device.requests(), QStringList { "AT+ID=?" });
}

void TestVyxManager::disconnectInsideDownloadLoop()
{
    ManagerBench b(VyxBoard::VYX2);
    // Held by pointer so that the test can destroy the server in the middle of the download; that
    // is how the server hangs up.
    auto server = std::make_unique<HttpTestServer>();
    QVERIFY(server->listen());
    server->setSilent(true);
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Prepass/aopWebRequestUrl"), server->url(QStringLiteral("/aop")).toString());
    QVERIFY(b.start());
    QVERIFY(b.connect());

    // An operation downloads the orbit data, then goes on with its requests;
    // the user disconnects while the download waits, then the server hangs up.
    QSignalSpy disconnections(b.manager.get(), &VyxManager::disconnected);
    // The order of the two timers is the point of the test: the disconnection at 100 ms finds the
    // download waiting, and the server goes at 200 ms, which makes the download fail. The code
    // after the wait then runs with no board.
    QTimer::singleShot(100, b.manager.get(), &VyxManager::disconnect);
    // Tied to the server: a download that ends sooner leaves no timer behind.
    QTimer::singleShot(200, server.get(), [&] { server.reset(); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!b.manager->tx()->prepassProfile()->downloadAopData());
    // Shows that the hang-up ended the download, not its own time-out.
    QVERIFY(clock.elapsed() < PrepassProfile::DownloadTimeoutMs);
    QCOMPARE(disconnections.size(), 1);
    QVERIFY(!b.manager->sendAtCmd(Cmd::NEXTPASS, {}, VyxManager::LongTimeout));
    QVERIFY(b.device.requests().isEmpty());
}

void TestVyxManager::deletedWhileWaiting_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<bool>("connectFirst");
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<Operation>("operation");

    using M = VyxBoard;
    // The parameter types turn the lambdas into exactly the std::function types of the columns;
    // QTest rejects a value whose type differs from its column's. `connectFirst` is false in one
    // row, whose operation is itself the connection.
    const auto row = [](const char *name, M::Module module, const Arrangement &arrangement,
                        const Operation &operation, bool connectFirst = true) {
        QTest::newRow(name) << module << connectFirst << arrangement << operation;
    };
    row("presence check at wake-up", M::ROAMLET, atWakeUp(false), [](ManagerBench &b) {
        b.manager->connect(b.device.board(), b.device.portName(), QStringLiteral("Default"));
    }, false);
    row("configuration read at wake-up", M::ROAMLET, atWakeUp(), [](ManagerBench &b) { b.manager->getConfig(); });
    row("identity read", M::MOX, silentAt(Cmd::FW), [](ManagerBench &b) { b.manager->getHwInfo(); });
    row("custom command", M::VYX1, silentAt(Cmd::ID),
        [](ManagerBench &b) { b.manager->requestCustomCmd(QStringLiteral("AT+ID=?")); });
    row("upload", M::ROAMLET, silentAt(Cmd::POS), [](ManagerBench &b) { b.manager->uploadConfig(); });
    // The orbit data is read while the device still answers; after that NEXTPASS alone is
    // silenced, so the operation hangs on the request this row is about.
    row("next pass", M::VYX2, silentAt(Cmd::NEXTPASS, [](ManagerBench &b) { b.manager->getAopData(); }),
        [](ManagerBench &b) { b.manager->getSatelliteNextPass(); });
    row("pass prediction settings", M::ROAMLET, silentAt(Cmd::PREPASS_CFG),
        [](ManagerBench &b) { b.manager->setPrepassConfig(2, 5.0, 5); });
    // The wait here is on the web server, which accepts the request and stays silent, so a fixed
    // delay takes the place of a request to watch for.
    row("orbit-data download", M::VYX2, after(100),
        [](ManagerBench &b) { b.manager->setAopDataAndConstellationStatus(); });
    row("export downloading the orbit data", M::MOX, after(100), [](ManagerBench &b) {
        b.manager->exportConfig(QUrl::fromLocalFile(b.env.dirPath("mox.conf")).toString());
    });
    row("sensor settings read", M::ROAMLET, silentAt(Cmd::ALRT_SENS),
        [](ManagerBench &b) { b.manager->getSensorsConfig(); });
    row("LoRa settings read", M::ROAMLET, silentAt(Cmd::LORA_DEUI), [](ManagerBench &b) { b.manager->getLoRaConfig(); });
    row("LoRa settings written", M::ROAMLET, silentAt(Cmd::LORA_AKEY), [](ManagerBench &b) {
        b.manager->setLoRaConfig(); // the App EUI and key read at connection
    });
    row("transmission", M::VYX2, silentAt(Cmd::TX), [](ManagerBench &b) {
        TxManager *tx = b.manager->tx();
        tx->setSelectedProfile(TxManager::PERIODIC);
        tx->addPayloadItem(QStringLiteral("0A0B0C0D0E0F0A0B"));
        tx->start(1);
    });
    // runSequence leaves a transmission accepted and its report awaited. stop() then flushes the
    // device's queue with TXFIFO, which gets no answer, and blocks there.
    row("transmit queue flush", M::VYX2, silentAt(Cmd::TXFIFO, runSequence),
        [](ManagerBench &b) { b.manager->tx()->stop(); });
    row("module-scheduled start", M::VYX2,
        silentAt(Cmd::TXFIFO, [](ManagerBench &b) { composeAcknowledgedPayload(b, TxManager::PREPASS_ON_MODULE); }),
        [](ManagerBench &b) { b.manager->tx()->start(1); });
    // Uses afterRequest and not silentAt, because the transmission has to be accepted for the
    // report to be awaited. The 300 ms let the +OK arrive, after which start() is in its wait for
    // a report that does not come.
    row("report wait at the end of the passes", M::VYX2, afterRequest(Cmd::TX, 300, enterLastPass),
        [](ManagerBench &b) { b.manager->tx()->start(1); });
    row("flush after the device's assertion", M::VYX2, silentAt(Cmd::TXFIFO, runSequence), [](ManagerBench &b) {
        b.device.device().sendLine(QStringLiteral("+ASSERT=radio.c:214 pll lock"));
        // sendLine() returns before the manager has read the line, so the operation has to spin
        // the event loop itself. The first condition serves the test that deletes the manager, and
        // guards the second; the second serves the one that shuts it down.
        QTRY_VERIFY(!b.manager || !b.manager->board());
    });
    row("disconnection awaiting a report", M::VYX2,
        after(100, [](ManagerBench &b) { b.manager->tx()->setAckPending(true); }),
        [](ManagerBench &b) { b.manager->disconnect(); });
}

void TestVyxManager::deletedWhileWaiting()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(bool, connectFirst);
    QFETCH(Arrangement, arrangement);
    QFETCH(Operation, operation);

    ManagerBench b(module);
    // Declared after the bench, so it is destroyed first. Both outlive the operation, whose wait
    // may depend on either.
    HttpTestServer server;
    QVERIFY(startForWaiting(b, server, connectFirst));
    // Deletes the manager from a timer while one of its own methods is still on the stack, so each
    // wait has to notice this and return without using a member.
    arrangement(b, [&b] { b.manager.reset(); });
    // A wait that outlives its manager would never return.
    QTimer watchdog;
    // An ordinary check would not do: with a wait that does not end, operation() does not return
    // and no later line is reached. Ending the process from the timer at least names the reason.
    watchdog.callOnTimeout([] { qFatal("A wait went on after its manager had gone"); });
    watchdog.start(20000);

    // The manager goes while the operation waits, as when the program ends
    // then: every wait ends, and nothing of the manager is touched after.
    operation(b);
    QVERIFY(!b.manager);
}

void TestVyxManager::shutDownWhileWaiting_data()
{
    deletedWhileWaiting_data();
    // Not a wait of its own: the confirmation's timer runs in the event loop.
    QTest::newRow("upload awaiting its confirmation")
            << VyxBoard::ROAMLET << true
            << afterRequest(Cmd::RST, 100, [](ManagerBench &b) { b.device.setResetDelay(60000); })
            << Operation([](ManagerBench &b) {
                   // uploadConfig() returns while the manager still counts the data as processing,
                   // so the operation goes on to spin the event loop itself. The device's reset is
                   // put off by 60 s, past the 30 s of the confirmation's timer, so no
                   // confirmation arrives before the program ends.
                   b.manager->uploadConfig();
                   QVERIFY(b.manager->processingData());
                   QTRY_VERIFY(!b.manager || !b.manager->board());
               });
}

// The program ends (its window closes) while an operation waits: every wait
// ends at once, nothing more is sent, the connection ends and the settings
// are saved.
void TestVyxManager::shutDownWhileWaiting()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(bool, connectFirst);
    QFETCH(Arrangement, arrangement);
    QFETCH(Operation, operation);

    ManagerBench b(module);
    HttpTestServer server;
    QVERIFY(startForWaiting(b, server, connectFirst));
    const QString savedKey = QStringLiteral("Tx/profile");
    // An earlier row may have saved this key already; removing it makes the check at the end prove
    // that this shutdown saved the settings.
    QSettings().remove(savedKey);
    // A wait still going when it fires ends as the manager goes. From the
    // end of the program on, it allows far less than the waits to be ended:
    // a sleeping board's has no end, the awaited report's takes 6 seconds,
    // the upload confirmation's 30.
    QTimer watchdog;
    // Unlike the deletion test, this one can free a stuck wait: removing the manager makes
    // operation() return, and the null manager then shows up as a plain failure instead of ending
    // the whole run.
    watchdog.callOnTimeout([&b] { b.manager.reset(); });
    watchdog.start(30000);
    // Stays at -1 if the arrangement does not fire, so an operation that ended before the shutdown
    // cannot pass for one that the shutdown ended.
    qsizetype requestsAtShutDown = -1;
    QSignalSpy disconnections(b.manager.get(), &VyxManager::disconnected);
    arrangement(b, [&b, &requestsAtShutDown, &watchdog] {
        // Counted before shutDown() is called, so that a request sent by the shutdown itself would
        // show up in the comparison too.
        requestsAtShutDown = b.device.requests().size();
        watchdog.start(5000);
        b.manager->shutDown();
    });

    operation(b);
    // Has to come before the other checks, since they all go through the manager.
    QVERIFY2(b.manager, "A wait went on after the program had ended");
    QVERIFY(requestsAtShutDown >= 0);
    QCOMPARE(b.device.requests().size(), requestsAtShutDown);
    QVERIFY(!b.manager->board());
    // A disconnection that was waiting when the program ended announces its end too.
    QVERIFY(!disconnections.isEmpty());
    QVERIFY(!b.manager->tx()->sequenceRunning());
    QVERIFY(!b.manager->tx()->ackPending());
    QVERIFY(!b.manager->processingData());
    QVERIFY(QSettings().contains(savedKey));
    // QSerialPort opens a port exclusively, so a second one can open it only once the manager has
    // closed its own. This checks the real release of the port, beyond what the manager says about
    // itself.
    QSerialPort second(b.device.portName());
    QVERIFY2(second.open(QIODevice::ReadWrite), qPrintable(second.errorString()));
}

// Calls the manager's entry points with no connection. Requests report failure, the custom command
// still announces its completion, and calls without a result just have to return.
void TestVyxManager::nothingHappensWithoutBoard()
{
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QSignalSpy completions(b.manager.get(), &VyxManager::customCmdCompleted);

    b.manager->setMode(VyxManager::EXPERT);
    QCOMPARE(b.manager->mode(), VyxManager::EXPERT);
    b.manager->saveSettings();
    b.manager->cancelModuleRequest();
    b.manager->requestCustomCmd(QStringLiteral("AT+PING=?"));
    QCOMPARE(completions.size(), 1);
    QVERIFY(!b.manager->sendAtCmd(Cmd::PING, {}, VyxManager::DefaultTimeout));
    QVERIFY(!b.manager->sendRequest("AT+PING=?\r\n", VyxManager::DefaultTimeout));
    QVERIFY(!b.manager->waitForBoardAwake());
    b.manager->processResponse();
    b.manager->setRadioConf("00112233445566778899AABBCCDDEEFF");

    // The transmission engine reaches the module only through its callbacks.
    TxManager *tx = b.manager->tx();
    tx->addPayloadItem(QStringLiteral("0A0B0C0D"));
    tx->start(1);
    // The failure is reported through the log, possibly after start() has returned, hence the
    // repeated check. The queue must then be stopped before the final look at the log.
    QTRY_VERIFY(b.log.contains("[APP] Unable to write Tx command"));
    tx->stop();
    b.manager->disconnect();
    // Commands sent are logged with their text, so a log without "AT+" shows that none went out on
    // any of these paths.
    QVERIFY(b.appLog().filter("AT+").isEmpty());
}

void TestVyxManager::customCommand()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    QSignalSpy completions(b.manager.get(), &VyxManager::customCmdCompleted);

    // The blanks and the tab around the command are there to be trimmed: the device must receive
    // exactly "AT+ID=?".
    b.manager->requestCustomCmd(QStringLiteral("  AT+ID=?\t "));
    QCOMPARE(completions.size(), 1);
    QCOMPARE(b.device.requests(), QStringList { "AT+ID=?" });
    QCOMPARE(b.manager->board()->id(), QStringLiteral("4D2E8C"));

    // The key reaches the device, never the log.
    const QString key = QStringLiteral("00,11,22,33,44,55,66,77,88,99,AA,BB,CC,DD,EE,FF");
    b.manager->requestCustomCmd("AT+LORA_AKEY=" + key);
    b.manager->requestCustomCmd(QStringLiteral("AT+LORA_AKEY=?"));
    QCOMPARE(completions.size(), 3);
    QCOMPARE(b.device.requests().at(1), "AT+LORA_AKEY=" + key);
    // The simulated device keeps the key it was given, so the read-back brings the same bytes into
    // the model, where they stand without commas.
    QCOMPARE(b.manager->tx()->loraConfig()->appKey(), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    // These two bytes stand next to each other in the key, so any unmasked copy in its wire form
    // contains them. as_const keeps the loop from detaching the shared list.
    for (const QString &line : std::as_const(b.log))
        QVERIFY2(!line.contains(QLatin1String("AA,BB")), qPrintable(line));
}

void TestVyxManager::customCommandWaitsLong()
{
    ManagerBench b(VyxBoard::MOX);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    QSignalSpy completions(b.manager.get(), &VyxManager::customCmdCompleted);

    // Answered after more than the default time-out: still the command's answer.
    b.device.script().setAnswer(Cmd::CW, {});
    QTimer::singleShot(1500, this, [&] { b.device.device().sendLine(QStringLiteral("+OK")); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(b.manager->sendRawCommand(QStringLiteral("AT+CW=1")));
    // A lower bound close to the 1500 ms of the answer proves that the call waited for the line
    // and did not return early with a success.
    QVERIFY(clock.elapsed() >= 1490);
    QVERIFY(!b.log.contains("[APP] AT command request timeout!"));
    // sendRawCommand() reports through its return value; the completion signal comes with
    // requestCustomCmd().
    QCOMPARE(completions.size(), 0);
}

// `answer` holds the lines up to the one that should end the wait, `rest` those the device sends
// later. For the same SAT query the Roamlet's wait ends at the first line, whereas the VYX2's goes
// on to "+SAT=end".
void TestVyxManager::customListQuery_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("answer"); // up to the line that ends the wait
    QTest::addColumn<QStringList>("rest"); // what the device sends after it

    const QString aop = QStringLiteral("+AOP=a,2026-1-4T22:29:26Z,7195.6,98.54,327.7,-25.3,100.9,0");
    // A board without the list's pattern cannot tell its end line: its first line answers.
    QTest::newRow("VYX1, SAT") << VyxBoard::VYX1 << "AT+SAT=?" << QStringList { "+SAT=A,1,2" }
                               << QStringList { "+SAT=end" };
    QTest::newRow("ROAMLET, SAT") << VyxBoard::ROAMLET << "AT+SAT=?" << QStringList { "+SAT=A,1,2" }
                                  << QStringList { "+SAT=5,3,3", "+SAT=end" };
    QTest::newRow("VYX1, AOP") << VyxBoard::VYX1 << "AT+AOP=?" << QStringList { aop } << QStringList { "+AOP=end" };
    QTest::newRow("ROAMLET, TXFIFO") << VyxBoard::ROAMLET << "AT+TXFIFO=?" << QStringList { "+TXFIFO=1,0A0B,0x04" }
                                     << QStringList { "+TXFIFO=end" };
    // A list the board knows ends at its end line.
    QTest::newRow("VYX2, SAT") << VyxBoard::VYX2 << "AT+SAT=?"
                               << QStringList { "+SAT=A,1,2", "+SAT=5,3,3", "+SAT=end" } << QStringList();
    QTest::newRow("ROAMLET, AOP") << VyxBoard::ROAMLET << "AT+AOP=?" << QStringList { aop, "+AOP=end" }
                                  << QStringList();
}

void TestVyxManager::customListQuery()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, command);
    QFETCH(QStringList, answer);
    QFETCH(QStringList, rest);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.device.addReply(command, answer);
    b.device.setLineInterval(50);

    QVERIFY(b.manager->sendRawCommand(command));
    QVERIFY(!b.log.contains("[APP] AT command request timeout!"));
    QVERIFY(b.log.contains(b.deviceTag() + answer.last()));

    // What follows is only logged, and the next request ends on its own answer.
    if (!rest.isEmpty())
        b.deliver(rest);
    // Empties the record of requests, so the check below sees the ID request alone.
    b.takeRequests();
    QVERIFY(b.manager->sendAtCmd(Cmd::ID, {}, VyxManager::DefaultTimeout));
    QCOMPARE(b.takeRequests(), QStringList { "AT+ID=?" });
    QVERIFY(!b.log.contains("[APP] AT command request timeout!"));
}

// A line break inside the text would put two commands on the wire for one answer wait. The whole
// text is refused, not just its second line, yet the completion is still announced and one log
// line tells the user.
void TestVyxManager::customCommandOfSeveralLinesIsRefused()
{
    ManagerBench b(VyxBoard::VYX1);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    QSignalSpy completions(b.manager.get(), &VyxManager::customCmdCompleted);
    const qsizetype before = b.log.size();

    b.manager->requestCustomCmd(QStringLiteral("AT+ID=?\nAT+SN=?"));
    QCOMPARE(completions.size(), 1);
    // Gives a request sent by mistake the time to reach the device before its absence is checked.
    QTest::qWait(50);
    QVERIFY(b.device.requests().isEmpty());
    QCOMPARE(b.appLog(before).size(), 1);
}

// In export mode a command is written to a text buffer instead of the port. The board is put to
// sleep first, to show that collecting lines needs no awake device and opens no wake-up dialog.
void TestVyxManager::exportModeCollectsLines()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.device.fallAsleep();
    QTRY_VERIFY(!b.manager->board()->isAwake());
    QSignalSpy wakeUps(b.manager.get(), &VyxManager::userActionRequested);
    const qsizetype before = b.log.size();

    b.manager->setExportingConfig(true);
    QVERIFY(b.manager->sendAtCmd(Cmd::POS, { "43.5", "1.25" }, VyxManager::DefaultTimeout));
    // A single empty parameter still produces the equals sign, "AT+RST=", whereas the two values
    // of POS are joined with a comma.
    QVERIFY(b.manager->sendAtCmd(Cmd::RST, { "" }, VyxManager::DefaultTimeout));
    b.manager->setExportingConfig(false);

    QCOMPARE(b.manager->takeExportedConfig(), QStringLiteral("AT+POS=43.5,1.25\r\nAT+RST=\r\n"));
    // Taking the text also clears it, so one export cannot leak into the next.
    QCOMPARE(b.manager->takeExportedConfig(), QString());
    QTest::qWait(50);
    QVERIFY(b.device.requests().isEmpty());
    QCOMPARE(b.log.size(), before);
    QCOMPARE(wakeUps.size(), 0);
}

void TestVyxManager::statusLinesOfTheRoamlet()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    b.deliver({ "ROAMLET -- SLEEP" });
    QVERIFY(!b.manager->board()->isAwake());
    b.deliver({ "ROAMLET -- BUTTON PUSHED" });
    QVERIFY(b.manager->board()->isAwake());

    // Another long operation runs (a configuration read, say); the restore
    // confirms an upload only (see tst_deviceconfiguration) and ends nothing else.
    QMetaObject::invokeMethod(b.manager.get(), "setProcessingData", Q_ARG(bool, true), Q_ARG(QString, QString()),
                              Q_ARG(bool, false));
    QVERIFY(b.manager->processingData());
    const qsizetype before = b.log.size();
    // Counted after the processing state was forced, because setting it may have emitted the
    // signal itself; what matters is that the restore line adds no further change.
    const qsizetype reported = processing.size();
    b.deliver({ "ROAMLET -- PARAMETERS RESTORED" });
    QVERIFY(b.manager->processingData());
    QCOMPARE(processing.size(), reported);
    QCOMPARE(b.appLog(before), QStringList());
}

// Each row gives the lines the device sends, the dotted property path that valueAt() follows from
// the manager, and the value expected there afterwards. Rows with two lines first put the model in
// the opposite state, so that the last line has something to change.
void TestVyxManager::answersReachTheModels_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");

    const auto row = [](const char *name, VyxBoard::Module module, const QStringList &lines, const QString &path,
                        const QVariant &value) { QTest::newRow(name) << module << lines << path << value; };
    using M = VyxBoard;

    row("ID", M::VYX1, { "+ID=1a2b3c" }, "board.id", "1A2B3C");
    row("SN", M::VYX1, { "+SN=VYX01234567891" }, "board.serialNumber", "VYX01234567891");
    row("FW", M::VYX1, { "+FW=VYX1 FW 1.0.5" }, "board.firmwareVersion", "VYX1 FW 1.0.5");
    row("ATXFRQ", M::VYX1, { "+ATXFRQ=401650000" }, "board.txFrequency", 401650000u);
    row("ATXFRQ with ,1", M::VYX1, { "+ATXFRQ=401650000,1" }, "board.txFrequency", 401650000u);
    row("PWR", M::VYX1, { "+PWR=500" }, "board.txPower", QVariant::fromValue(ushort(500)));
    row("ADDR", M::VYX2, { "+ADDR=8a1b2c3d" }, "board.addr", "8A1B2C3D");
    row("PREPASS_EN on", M::VYX2, { "+PREPASS_EN=1" }, "tx.selectedProfile", int(TxManager::PREPASS_ON_MODULE));
    row("PREPASS_EN off", M::MOX, { "+PREPASS_EN=1", "+PREPASS_EN=0" }, "tx.selectedProfile",
        int(TxManager::PERIODIC));
    row("POS latitude", M::MOX, { "+POS=43.5,1.25" }, "tx.prepassProfile.position.latitude", 43.5);
    row("POS longitude", M::MOX, { "+POS=43.5,-1.25" }, "tx.prepassProfile.position.longitude", -1.25);
    // The end date is left open as %1. With the start on 5 January at 9:03:07, an end on 7 January
    // at the same time gives two days, and an end on 4 January gives minus one, which is stored as
    // 0.
    const QString config = "+PREPASS_CFG=43.5,1.25,2026-1-5T9:3:7Z,%1,5,80,5.9,900,4.5,20";
    row("PREPASS_CFG days", M::VYX2, { config.arg("2026-1-7T9:3:7Z") }, "tx.prepassProfile.config.predictionDuration",
        QVariant::fromValue(quint8(2)));
    row("PREPASS_CFG end before start", M::VYX2, { config.arg("2026-1-4T9:3:7Z") },
        "tx.prepassProfile.config.predictionDuration", QVariant::fromValue(quint8(0)));
    // The device reports 5.9 and the field holds whole numbers: the fraction is cut off, where
    // rounding would give 6.
    row("PREPASS_CFG min pass duration", M::ROAMLET, { config.arg("2026-1-7T9:3:7Z") },
        "tx.prepassProfile.config.minPassDuration", QVariant::fromValue(quint8(5)));
    row("PREPASS_CFG min elevation", M::ROAMLET, { config.arg("2026-1-7T9:3:7Z") },
        "tx.prepassProfile.config.minElevation", 5.0);
    row("UDATE", M::VYX2, { "+UDATE=2026-1-5T9:3:7Z" }, "tx.utcTime", "Mon Jan 5, 09:03:07");
    // This local time does not exist in zones that move their clocks forward that night. The
    // reading must be taken as UTC, or it would come out shifted or invalid on a machine in such a
    // zone.
    row("UDATE in a time-zone gap", M::MOX, { "+UDATE=2026-3-29T2:30:0Z" }, "tx.utcTime", "Sun Mar 29, 02:30:00");
    row("RCONF minimum", M::VYX2, { "+RCONF=401620000,401680000,350,LDA2" }, "tx.modulationModel.frequencyMin",
        401620000u);
    row("RCONF maximum", M::VYX2, { "+RCONF=401620000,401680000,350,LDA2" }, "tx.modulationModel.frequencyMax",
        401680000u);
    row("RCONF power", M::MOX, { "+RCONF=401620000,401680000,350,VLDA4" }, "tx.modulationModel.power", 350u);
    row("RCONF modulation", M::MOX, { "+RCONF=401620000,401680000,350,VLDA4" }, "tx.modulationModel.modulation",
        "VLDA4");
    row("RCONF unknown modulation", M::MOX, { "+RCONF=401620000,401680000,350,FOO" },
        "tx.modulationModel.modulation", "");
    row("Roamlet FW", M::ROAMLET, { "+FW=1234,SW1.4.0" }, "board.loraStackIntegrated", true);
    row("PACQ", M::ROAMLET, { "+PACQ=1800" }, "board.sensorListModel.acquisitionPeriod",
        QVariant::fromValue(ushort(1800)));
    row("LORA_EN on", M::ROAMLET, { "+LORA_EN=1" }, "tx.loraEnabled", true);
    row("LORA_EN off", M::ROAMLET, { "+LORA_EN=1", "+LORA_EN=0" }, "tx.loraEnabled", false);
    row("LORA_REDUN", M::ROAMLET, { "+LORA_REDUN=2" }, "tx.loraConfig.redundancy", QVariant::fromValue(uchar(2)));
    row("LORA_ACK", M::ROAMLET, { "+LORA_ACK=0" }, "tx.loraConfig.ackEnabled", false);
    row("LORA_DEUI", M::ROAMLET, { "+LORA_DEUI=70,B3,D5,7E,D0,05,A1,B2" }, "tx.loraConfig.devEui",
        "70B3D57ED005A1B2");
    row("LORA_AEUI", M::ROAMLET, { "+LORA_AEUI=00,00,00,00,00,00,00,01" }, "tx.loraConfig.appEui",
        "0000000000000001");
    row("LORA_AKEY", M::ROAMLET, { "+LORA_AKEY=00,11,22,33,44,55,66,77,88,99,AA,BB,CC,DD,EE,FF" },
        "tx.loraConfig.appKey", "00112233445566778899AABBCCDDEEFF");
}

void TestVyxManager::answersReachTheModels()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QStringList, lines);
    QFETCH(QString, path);
    QFETCH(QVariant, value);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.deliver(lines);
    const QVariant actual = valueAt(b.manager.get(), path);
    // A property with an enumeration type yields a variant of that type, while the table holds a
    // plain int; both are brought to int so that they can be compared.
    if (actual.metaType().flags() & QMetaType::IsEnumeration)
        QCOMPARE(actual.toInt(), value.toInt());
    else
        QCOMPARE(actual, value);
}

// `logged` is the exact list of application lines, without their tag. An empty list means that the
// answer is handled without a word, which differs from "Unsupported AT command", the reply to an
// answer that has no handling.
void TestVyxManager::answersAreLogged_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("logged");

    const QStringList unsupported { "Unsupported AT command" };
    const auto row = [](const char *name, VyxBoard::Module module, const QString &line, const QStringList &logged) {
        QTest::newRow(name) << module << line << logged;
    };
    using M = VyxBoard;

    row("OK", M::VYX1, "+OK", {});
    row("RX", M::VYX2, "+RX=0A0B0C0D", {});
    row("BC", M::VYX2, "+BC=5A3C", {});
    row("SATDET", M::MOX, "+SATDET=1", {});
    row("RST", M::ROAMLET, "+RST=", {});
    row("PING", M::VYX2, "+PING=1", unsupported);
    row("SAVE_CFG", M::VYX1, "+SAVE_CFG=", unsupported);
    row("CW", M::MOX, "+CW=1", unsupported);
    row("TXDATA", M::MOX, "+TXDATA=1", unsupported);
    row("ATXSTART", M::VYX2, "+ATXSTART=1", unsupported);
    row("VYX_TX", M::ROAMLET, "+VYX_TX=1", unsupported);
    row("TX without a pattern", M::ROAMLET, "+TX=0,0A0B", unsupported);
    row("ERROR", M::VYX2, "+ERROR=5", { "The value of the parameter is incompatible" });
    row("ERROR unknown", M::VYX1, "+ERROR=99", { "Unknown error" });
    row("AFMT standard", M::VYX1, "+AFMT=1,16,32", { "Message format: Ortane standard format" });
    row("AFMT raw", M::VYX1, "+AFMT=0,16,32", { "Message format: Raw format" });
    // The longitude is shown with six significant digits, so 1.2345678 becomes 1.23457.
    row("POS", M::VYX2, "+POS=43.5,1.2345678", { "Beacon latitude: 43.5°", "Beacon longitude: 1.23457°" });
    row("PREPASS_CFG", M::MOX, "+PREPASS_CFG=43.5,1.25,2026-1-5T9:3:7Z,2026-1-7T9:3:7Z,5,90,5,1000,5,30",
        { "Prediction pass configuration (respective order):",
          "latitude (°), longitude (°), start date (UTC), end date (UTC), min elevation (°), max elevation (°), "
          "min pass duration (mn), max nb of passes per satellite, linear time margin (nb of mn after 6 "
          "months),computation step (s)" });
    row("AOP end", M::VYX2, "+AOP=end",
        { "AOP parameters (respective order):",
          "satellite id, bulletin date (UTC), semi-major axis (km), orbit inclination (°), ascending node "
          "longitude (°), ascending node drift (°), orbit period (mn), semi-major axis drift (meter/day)" });
    row("AOP line", M::ROAMLET, "+AOP=a,2026-1-4T22:29:26Z,7195.6,98.54,327.7,-25.3,100.9,0", {});
    // The name is not available because no orbit data for this satellite was read; the identifier
    // is put in upper case and the two codes appear as enumeration names.
    row("SAT", M::VYX2, "+SAT=a,3,0", { "Satellite NA (A) - DNLK_ARGOS_3_ON - UPLK_ARGOS_3_ON" });
    row("SAT blacklisted", M::MOX, "+SAT=5,0,3,blacklisted", { "Satellite NA (5) - DNLK_OFF - UPLK_OUT_OF_SERVICE" });
    // Neither 9 nor 7 has a name in its enumeration, so both come out empty and just the
    // separators remain.
    row("SAT without keys", M::MOX, "+SAT=a,9,7", { "Satellite NA (A) -  -" });
    row("SAT end", M::VYX2, "+SAT=end", {});
    row("UDATE", M::ROAMLET, "+UDATE=2026-1-5T10:4:8Z",
        { "UTC time: Mon Jan 5, 10:04:08", "UTC time updated (Mon Jan 5, 10:04:08)" });
    row("NEXTPASS", M::VYX2, "+NEXTPASS=a,2026-1-5T10:2:0Z,2026-1-5T10:14:0Z,720,45",
        { "Next satellite pass: Mon Jan 5, 10:02:00" });
    row("TXFIFO end", M::MOX, "+TXFIFO=end",
        { "Tx FIFO content description (respective order):",
          "transmitted (0 or 1), data (hexadecimal), attribute bitmap" });
    row("TXFIFO line", M::MOX, "+TXFIFO=0,0A0B0C0D,0x4", {});
    // The period arrives in milliseconds and is shown in whole seconds: 60500 gives 60, with the
    // rest dropped.
    row("ATXRP", M::VYX2, "+ATXRP=4,60500", { "---- Tx configuration ----", "Redundancy: 4 - Period: 60s" });
    row("TX error", M::VYX2, "+TX=3,0A0B", { "A Tx error occured (3)" });
    row("TX negative status", M::MOX, "+TX=-1,0A0B", { "A Tx error occured (-1)" });
    row("ID", M::VYX2, "+ID=0b5e4a7c", {});
    // Text the device quotes never shows the LoRa App key either.
    row("ASSERT quoting the App key", M::VYX2, "+ASSERT=lora.c:9 LORA_AKEY=00,11,22",
        { "VYX ASSERT! lora.c:9 LORA_AKEY=********",
          "A reset was triggered on device, stopping sequence and restoring UTC time..." });
}

void TestVyxManager::answersAreLogged()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, line);
    QFETCH(QStringList, logged);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    const qsizetype before = b.log.size();
    b.deliver({ line });
    // The comparison is exact, so the short wait lets any line logged late appear and be counted
    // against the expected list.
    QTest::qWait(20);
    QStringList expected;
    for (const QString &text : std::as_const(logged))
        expected.append("[APP] " + text);
    QCOMPARE(b.appLog(before), expected);
}

void TestVyxManager::txReport_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("success");
    QTest::newRow("VYX2 success") << VyxBoard::VYX2 << "+TX=0,0A0B0C0D" << true;
    QTest::newRow("VYX1 success") << VyxBoard::VYX1 << "+TX=0,0A0B0C0D" << true;
    QTest::newRow("MOX failure") << VyxBoard::MOX << "+TX=2,0A0B0C0D" << false;
    QTest::newRow("VYX2 failure without message") << VyxBoard::VYX2 << "+TX=7," << false;
}

void TestVyxManager::txReport()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, line);
    QFETCH(bool, success);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    tx->setAckPending(true);
    const qsizetype before = b.log.size();
    b.deliver({ line });
    // No sequence runs: a success only clears the awaited report, as does a failure.
    QVERIFY(!tx->ackPending());
    // One comparison covers both outcomes: a successful report leaves no "Tx error" line, a failed
    // one leaves at least one.
    QCOMPARE(b.appLog(before).filter("Tx error").isEmpty(), success);
}

void TestVyxManager::nextPassReplacesTheList()
{
    ManagerBench b(VyxBoard::MOX);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    PrepassModel *passes = b.manager->tx()->prepassProfile()->nextPassModel();

    // The bench's time is 9:00, so a pass from 8:30 to 8:42 has started and even ended. It is
    // still marked active, because the mark depends on the start alone.
    b.deliver({ "+NEXTPASS=a,2026-1-5T8:30:0Z,2026-1-5T8:42:0Z,720,45" });
    QCOMPARE(passes->rowCount(), 1);
    QVERIFY(passes->getIsActive(0)); // started before the program time

    // 90000 s is one day, 86400 s, plus 3600 s; the model keeps the 3600 s and returns them as
    // 3600000 ms. The row count of 1 shows that the second answer replaced the first pass and was
    // not added to it.
    b.deliver({ "+NEXTPASS=5,2026-1-5T10:2:0Z,2026-1-5T10:14:0Z,90000,12" });
    QCOMPARE(passes->rowCount(), 1);
    QCOMPARE(passes->getStartUtc(0), QDateTime(QDate(2026, 1, 5), QTime(10, 2), Qt::UTC));
    QCOMPARE(passes->getDuration(0), quint32(3600 * 1000)); // 90000 s wraps at a day
    QVERIFY(!passes->getIsActive(0));
    QCOMPARE(passes->data(passes->index(0), PrepassModel::SatelliteNameRole).toString(), NOT_AVAILABLE);
    QCOMPARE(passes->data(passes->index(0), PrepassModel::MiddleElevationRole).toDouble(), 12.0);
}

void TestVyxManager::aopLineAddsSatellite()
{
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    SatelliteAopModel *satellites = b.manager->tx()->prepassProfile()->satelliteAopModel();

    // The trailing "blacklisted" is accepted and leaves the eight values before it untouched. The
    // line carries neither a name nor a status, so those fields keep their "not available" values.
    b.deliver({ "+AOP=a,2026-1-4T22:29:26Z,7195.6,98.54,327.7,-25.3,100.9,-0.04,blacklisted", "+AOP=end" });
    QCOMPARE(satellites->rowCount(), 1);
    const SatelliteAop *satellite = satellites->at(0);
    QCOMPARE(satellite->allcastIdent(), QChar('A'));
    QCOMPARE(satellite->satelliteName(), NOT_AVAILABLE);
    QCOMPARE(satellite->downlinkStatus(), SatelliteAop::DNLK_NA);
    QCOMPARE(satellite->uplinkStatus(), SatelliteAop::UPLK_NA);
    QCOMPARE(satellite->date(), QDateTime(QDate(2026, 1, 4), QTime(22, 29, 26), Qt::UTC));
    QCOMPARE(satellite->semiMajorAxis(), 7195.6);
    QCOMPARE(satellite->inclination(), 98.54);
    QCOMPARE(satellite->ascendantNodeLongitude(), 327.7);
    QCOMPARE(satellite->ascendantNodeDrift(), -25.3);
    QCOMPARE(satellite->orbitalPeriod(), 100.9);
    QCOMPARE(satellite->semiMajorAxisDrift(), -0.04);
    // The satellite is stored as 'A' and found under 'a', so the lookup does not depend on case.
    QVERIFY(satellites->isIdentSupported(QChar('a')));
}

void TestVyxManager::assertRestoresTheClock()
{
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    b.deliver({ "+UDATE=2026-1-5T12:0:0Z" });
    // The device's 12:00 against the bench's 9:00 gives the three hours that the assertion must
    // undo.
    QCOMPARE(tx->utcDateTime(), b.env.now.addSecs(3 * 3600));
    tx->setAckPending(true);
    const qsizetype before = b.log.size();

    QTest::ignoreMessage(QtCriticalMsg, "VYX ASSERT! radio.c:214 pll lock");
    b.deliver({ b.device.script().reports().value(Cmd::ASSERT) });
    QCOMPARE(tx->utcDateTime(), b.env.now);
    QVERIFY(!tx->ackPending());
    // Takes just the first two lines, since stopping the sequence may log more after them.
    QCOMPARE(b.appLog(before).mid(0, 2),
             (QStringList { "[APP] VYX ASSERT! radio.c:214 pll lock",
                            "[APP] A reset was triggered on device, stopping sequence and restoring UTC time..." }));
}

void TestVyxManager::appKeyNeverLogged_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<KeyPath>("path");
    QTest::addColumn<QString>("logged"); // a line the path logs, key masked
    QTest::addColumn<QString>("diagnostic"); // one it writes, if any

    // Both helpers return functions that run later, in the test itself, so they copy the text they
    // are given; a reference would dangle once the table function had ended.
    const auto deliver = [](const QString &line) { return KeyPath([line](ManagerBench &b) { b.deliver({ line }); }); };
    const auto import = [](const QString &content) {
        return KeyPath([content](ManagerBench &b) {
            const QString path = b.env.dirPath("key.conf");
            QFile file(path);
            // A failure here leaves the lambda but not the test, which is why the test asks
            // currentTestFailed() right after running the path.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toLatin1());
            file.close();
            b.manager->importConfig(QUrl::fromLocalFile(path).toString());
        });
    };

    // On the Roamlet, the one board with the LoRa stack, but for the
    // assertion report, which only the modules quote.
    const VyxBoard::Module roamlet = VyxBoard::ROAMLET;
    QTest::newRow("typed command")
            << roamlet << KeyPath([](ManagerBench &b) { b.manager->requestCustomCmd("AT+LORA_AKEY=" + appKeyList); })
            << "[APP] AT+LORA_AKEY=********" << QString();
    QTest::newRow("read back") << roamlet << KeyPath([](ManagerBench &b) {
        b.device.addReply(QStringLiteral("AT+LORA_AKEY=?"), { "+LORA_AKEY=" + appKeyList });
        b.manager->getLoRaConfig();
        QCOMPARE(b.manager->tx()->loraConfig()->appKey(), appKey);
    }) << "[RLT] +LORA_AKEY=********" << QString();
    QTest::newRow("configuration export and import") << roamlet << KeyPath([](ManagerBench &b) {
        const QString path = QUrl::fromLocalFile(b.env.dirPath("exported.conf")).toString();
        b.manager->tx()->setLoraEnabled(true);
        b.manager->tx()->loraConfig()->setAppKey(appKey);
        b.manager->exportConfig(path);
        // Makes sure that the key really was in the file; otherwise the import would have nothing
        // to hide and the row would pass without testing anything.
        QVERIFY(holdsAppKey(readFile(b.env.dirPath("exported.conf")))); // the file holds it, for its owner
        b.manager->importConfig(path);
    }) << "[APP] Config imported successfully!" << QString();
    // The extra ",00" makes 17 bytes where the command takes 16, so the line is refused and quoted
    // in the error. That quotation is the place where the key could show.
    QTest::newRow("refused configuration line")
            << roamlet << import("AT+LORA_AKEY=" + appKeyList + ",00\r\n")
            << "[APP] Unable to parse configuration entry: AT+LORA_AKEY=********" << "Unable to extract LORA_AKEY data";
    QTest::newRow("assertion") << VyxBoard::VYX2 << deliver("+ASSERT=lora.c:88 LORA_AKEY=" + appKeyList)
                               << "[APP] VYX ASSERT! lora.c:88 LORA_AKEY=********"
                               << "VYX ASSERT! lora.c:88 LORA_AKEY=********";
    QTest::newRow("answer that does not parse")
            << roamlet << deliver("+LORA_AKEY=" + appKeyList + ",ZZ") << "[RLT] +LORA_AKEY=********"
            << "Unable to extract LORA_AKEY data";
    QTest::newRow("line of no answer") << roamlet << deliver("debug lora_akey " + appKey)
                                       << "[RLT] debug lora_akey ********" << QString();
}

void TestVyxManager::appKeyNeverLogged()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(KeyPath, path);
    QFETCH(QString, logged);
    QFETCH(QString, diagnostic);

    ManagerBench b(module);
    QVERIFY(b.start());
    QStringList panel; // the log lines as a log panel gets them, the connection's included
    QObject::connect(b.manager->logger(), &Logger::logCreated, [&panel](const QString &line) { panel.append(line); });
    QVERIFY(b.connect());
    const DiagnosticsRecorder diagnostics;
    // Set up only for rows that expect a message, because an expected message that does not come
    // fails the test.
    if (!diagnostic.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(diagnostic));

    path(b);
    QVERIFY(!QTest::currentTestFailed());

    // The key is in no log line, nor in the log exported whole or reduced to
    // the commands sent, nor in the diagnostics.
    for (const QString &line : std::as_const(panel))
        QVERIFY2(!holdsAppKey(line), qPrintable(line));
    const QString text = panel.join(QLatin1Char('\n'));
    for (const bool commandsOnly : { false, true }) {
        const QString exported = b.env.dirPath(commandsOnly ? "commands.txt" : "log.txt");
        // Both exports are made from the collected panel text: once whole, once reduced to the
        // commands.
        QVERIFY(b.manager->logger()->exportLogsToFile(QUrl::fromLocalFile(exported).toString(), text, commandsOnly));
        const QString content = readFile(exported);
        // An empty file would pass the key check without proving anything. The commands of the
        // connection, collected because the panel was attached before it, give even the reduced
        // export some content.
        QVERIFY(!content.isEmpty());
        QVERIFY2(!holdsAppKey(content), qPrintable(content));
    }
    for (const QString &message : diagnostics.messages())
        QVERIFY2(!holdsAppKey(message), qPrintable(message));
    // Proves that the path did log its line, with the mask in place of the key; a path that logged
    // nothing would otherwise satisfy every check above.
    QVERIFY2(b.log.contains(logged), qPrintable(b.log.join('\n')));
}

void TestVyxManager::sensorAnswers()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    SensorModel *sensors = b.manager->board()->sensorListModel();
    // A sensor's identifier is also its row in the model, which is what lets the loops below turn
    // a row number into an identifier.
    const auto value = [sensors](SensorModel::Id id, int role) { return sensors->data(sensors->index(id), role); };

    b.deliver({ "+PACQ_SENS=1,0,1,0,1,0,1" });
    for (int row = 0; row < 7; ++row)
        QCOMPARE(value(SensorModel::Id(row), SensorModel::EnableRole).toBool(), row % 2 == 0);
    QVERIFY(value(SensorModel::PUSH_BUTTON, SensorModel::EnableRole).toBool()); // not in the list

    // The alert list sets the enable flags too, not the alerts.
    QList<bool> alerts;
    // The alert flags are read first as a reference, since their values at this point come from
    // the connection and are not fixed by this test.
    for (int row = 0; row < 7; ++row)
        alerts.append(value(SensorModel::Id(row), SensorModel::AlertRole).toBool());
    b.deliver({ "+ALRT_SENS=0,0,0,0,0,0,0" });
    for (int row = 0; row < 7; ++row) {
        QVERIFY(!value(SensorModel::Id(row), SensorModel::EnableRole).toBool());
        QCOMPARE(value(SensorModel::Id(row), SensorModel::AlertRole).toBool(), alerts.at(row));
    }

    // An alert line sets the alert flag from its first number and the thresholds from the rest:
    // "1,300,2000" gives an alert with "300,2000". The push button has no threshold, so its line
    // holds the flag alone.
    b.deliver({ "+ALRT_LIGHT=1,300,2000", "+ALRT_ACC=1,2500", "+ALRT_DRYC=0,0", "+ALRT_PB=1" });
    QVERIFY(value(SensorModel::LIGHT, SensorModel::AlertRole).toBool());
    QCOMPARE(value(SensorModel::LIGHT, SensorModel::ThresholdValuesRole).toString(), QStringLiteral("300,2000"));
    QVERIFY(value(SensorModel::ACCELEROMETER, SensorModel::AlertRole).toBool());
    QCOMPARE(value(SensorModel::ACCELEROMETER, SensorModel::ThresholdValuesRole).toString(), QStringLiteral("2500"));
    QVERIFY(!value(SensorModel::DRY_CONTACT, SensorModel::AlertRole).toBool());
    QCOMPARE(value(SensorModel::DRY_CONTACT, SensorModel::ThresholdValuesRole).toString(), QStringLiteral("0"));
    QVERIFY(value(SensorModel::PUSH_BUTTON, SensorModel::AlertRole).toBool());
}

void TestVyxManager::outOfRangeValuesAreBounded_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("logged");

    // Captured by value in the readings, since they run after this function has returned.
    const auto config = [](VyxManager *m) { return m->tx()->prepassProfile()->config(); };
    const QString prepass = QStringLiteral("+PREPASS_CFG=43.5,1.25,2026-1-5T9:3:7Z,%1,5,80,%2,%3,4.5,%4");
    const QString days = QStringLiteral("2026-1-7T9:3:7Z");
    QTest::newRow("prediction of a year") << QStringList { prepass.arg("2027-1-5T9:3:7Z", "5", "900", "20") }
                                          << Reading([=](VyxManager *m) { return config(m).predictionDuration(); })
                                          << QVariant(255) << "PREPASS_CFG: 365, 255 taken";
    // The number is too large even for 32 bits, so it also catches a conversion that overflows
    // before the bound is applied.
    QTest::newRow("minimum pass duration beyond 8 bits")
            << QStringList { prepass.arg(days, "100000000000", "900", "20") }
            << Reading([=](VyxManager *m) { return config(m).minPassDuration(); }) << QVariant(255)
            << "PREPASS_CFG: 100000000000, 255 taken";
    QTest::newRow("negative minimum pass duration")
            << QStringList { prepass.arg(days, "-3", "900", "20") }
            << Reading([=](VyxManager *m) { return config(m).minPassDuration(); }) << QVariant(0)
            << "PREPASS_CFG: -3, 0 taken";
    // Kept to its low 16 bits, 70000 would be 4464, a plausible number of passes; taking the bound
    // 65535 keeps the error recognisable.
    QTest::newRow("passes beyond 16 bits") << QStringList { prepass.arg(days, "5", "70000", "20") }
                                           << Reading([=](VyxManager *m) { return config(m).maxPasses(); })
                                           << QVariant(65535) << "PREPASS_CFG: 70000, 65535 taken";
    QTest::newRow("computation step beyond 8 bits")
            << QStringList { prepass.arg(days, "5", "900", "300") }
            << Reading([=](VyxManager *m) { return config(m).computationStep(); }) << QVariant(255)
            << "PREPASS_CFG: 300, 255 taken";
    // The first line selects the periodic profile, because VYX_REDUN goes to whichever profile is
    // selected and the reading looks at the periodic one. An unbounded 300 would be stored in 8
    // bits as 44.
    QTest::newRow("redundancy beyond 8 bits")
            << QStringList { "+PREPASS_EN=0", "+VYX_REDUN=300" }
            << Reading([](VyxManager *m) { return m->tx()->periodicProfile()->redundancy(); }) << QVariant(255)
            << "VYX_REDUN: 300, 255 taken";
    QTest::newRow("LoRa redundancy beyond 8 bits")
            << QStringList { "+LORA_REDUN=256" }
            << Reading([](VyxManager *m) { return m->tx()->loraConfig()->redundancy(); }) << QVariant(255)
            << "LORA_REDUN: 256, 255 taken";
    QTest::newRow("acquisition period beyond 16 bits")
            << QStringList { "+PACQ=70000" }
            << Reading([](VyxManager *m) { return m->board()->sensorListModel()->acquisitionPeriod(); })
            << QVariant(65535) << "PACQ: 70000, 65535 taken";
}

void TestVyxManager::outOfRangeValuesAreBounded()
{
    QFETCH(QStringList, lines);
    QFETCH(Reading, reading);
    QFETCH(QVariant, value);
    QFETCH(QString, logged);

    // A value the field cannot hold takes its nearest bound, never a wrapped
    // or undefined one, and the log says so.
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    const qsizetype before = b.log.size();
    b.deliver(lines);
    QCOMPARE(reading(b.manager.get()).toInt(), value.toInt());
    QVERIFY2(b.appLog(before).contains("[APP] Out-of-range value in " + logged),
             qPrintable(b.appLog(before).join('\n')));
}

void TestVyxManager::txRedundancyFollowsTheProfile()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    tx->setSelectedProfile(TxManager::PERIODIC); // the configuration read chose the module's scheduling
    // Read before any answer is delivered, so that the first check can show that the unselected
    // profile kept its own value, whatever that was.
    const uchar prepass = tx->prepassProfile()->redundancy();

    b.deliver({ "+VYX_REDUN=3" });
    QCOMPARE(tx->periodicProfile()->redundancy(), uchar(3));
    QCOMPARE(tx->prepassProfile()->redundancy(), prepass);

    // The same command now has to land in the other profile, leaving the 3 in the periodic one.
    tx->setSelectedProfile(TxManager::PREPASS);
    b.deliver({ "+VYX_REDUN=7" });
    QCOMPARE(tx->prepassProfile()->redundancy(), uchar(7));
    QCOMPARE(tx->periodicProfile()->redundancy(), uchar(3));
}

// Each row is one byte off the right count, 8 for the identifiers and 16 for the key, on one side
// or the other.
void TestVyxManager::byteListsNeedTheirCount_data()
{
    QTest::addColumn<Cmd::CmdId>("cmdId");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("logged");
    QTest::newRow("device EUI short") << Cmd::LORA_DEUI << 7 << "Invalid EUI value!";
    QTest::newRow("App EUI long") << Cmd::LORA_AEUI << 9 << "Invalid EUI value!";
    QTest::newRow("App key short") << Cmd::LORA_AKEY << 15 << "Invalid key value!";
}

void TestVyxManager::byteListsNeedTheirCount()
{
    QFETCH(Cmd::CmdId, cmdId);
    QFETCH(int, bytes);
    QFETCH(QString, logged);

    // The Roamlet's own patterns admit no other count: a board whose pattern
    // does reaches the check.
    ManagerBench b(VyxBoard::ROAMLET);
    // Started but not connected: the log is then still empty and the LoRa fields unset, so the
    // checks at the end see the effect of this one dispatch.
    QVERIFY(b.start());
    QStringList groups(bytes, QStringLiteral("([0-9A-F]{2})"));
    const QString name = Utils::enumToString<Cmd::CmdId>(cmdId);
    // Builds a pattern that accepts exactly the wrong count, with the command's name as the name
    // of its group. For the short device EUI that is seven two-digit groups joined by commas,
    // matched by seven times "AB".
    AtCmdHandler codec(nullptr, { { cmdId, "^(?<" + name + ">" + groups.join(',') + ")$" } });
    // Decoding has to succeed, or the dispatcher's own count check would not be reached and the
    // test would prove nothing about it.
    QVERIFY(codec.decode("+" + name + "=" + QStringList(bytes, QStringLiteral("AB")).join(','), false));

    ResponseDispatcher dispatcher(b.manager->logger(), b.manager->tx(), [&b] { return b.env.now; });
    LoRaConnectivity *lora = b.manager->tx()->loraConfig();
    QSignalSpy changes(lora, &LoRaConnectivity::appKeyChanged);
    // No board is passed, because the LoRa values go to the transmission engine that the
    // dispatcher was built with.
    dispatcher.dispatch(codec, nullptr);
    QCOMPARE(b.log, QStringList { "[APP] " + logged });
    QVERIFY(lora->devEui().isEmpty() && lora->appEui().isEmpty() && lora->appKey().isEmpty());
    QCOMPARE(changes.size(), 0);
}

// Runs the tests under a QCoreApplication, which gives them the event loop that the timers and
// waits need, without a display. The moc output is included at the end because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVyxManager)
#include "tst_vyxmanager.moc"
