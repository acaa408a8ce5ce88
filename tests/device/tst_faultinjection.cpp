#include "boardrows.h"
#include "constants.h"
#include "managerbench.h"
#include "prepassprofile.h"
#include "randomflood.h"
#include "satelliteaop.h"
#include "satelliteaopmodel.h"
#include "serialportmanager.h"
#include "txmanager.h"
#include "utils.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using Cmd = AtCmdHandler;

namespace {

const QString Unreachable = QStringLiteral("The evaluation kit is not reachable, it may have been unplugged");
// What any one fault may take, at most, before the program is itself again.
constexpr int BoundMs = VyxManager::DefaultTimeout + 500;

// The manager holding payloads, settings, imported passes and orbit data,
// connected to a simulated board that is made to misbehave. The user confirms
// every serial error dialog, which disconnects. After the fault the program
// must hold what it held, and a fresh board must connect and answer.
struct FaultBench : ManagerBench
{
    using ManagerBench::ManagerBench;

    // Creates the manager, gives it data to hold, connects it to `device` and
    // notes what it holds then.
    bool start()
    {
        if (!ManagerBench::start())
            return false;
        SerialPortManager *link = manager->serialPort();
        QObject::connect(link, &SerialPortManager::serialError, manager.get(), [this](const QString &error) {
            serialErrors.append(error);
            QTimer::singleShot(confirmAfterMs, manager.get(), &VyxManager::disconnect);
        });
        holdData();
        if (!connect())
            return false;
        held = heldData();
        heldPasses = passes();
        return heldPasses.size() == 2;
    }

    void holdData()
    {
        TxManager *tx = manager->tx();
        tx->periodicProfile()->setRedundancy(2);
        tx->periodicProfile()->setDelay(1);
        tx->addPayloadItem(QStringLiteral("0A0B0C0D"));
        tx->addPayloadItem(QStringLiteral("1F2E3D4C5B6A"));
        tx->importPrepassData(env.writePassFile({ { env.now.addSecs(3600), QTime(0, 10) },
                                                  { env.now.addSecs(7200), QTime(0, 12) } }));
        tx->prepassProfile()->satelliteAopModel()->updateSatelliteAop(
                QLatin1Char('B'), env.now.addDays(-1), 7200.5, 98.5, 300.1, -25.3, 100.8, -0.1,
                QStringLiteral("HELD"), SatelliteAop::DNLK_ARGOS_4_ON, SatelliteAop::UPLK_ARGOS_4_ON);
    }

    // What the program holds for the user, as text: the payloads, the profile
    // settings, the imported pass file as saved and the orbit data.
    QStringList heldData() const
    {
        const TxManager *tx = manager->tx();
        QStringList data;
        const PayloadModel *payloads = tx->payloadListModel();
        QStringList redundancies;
        for (quint8 row = 0; row < payloads->rowCount(); ++row) {
            const Payload::Options options = payloads->getOptions(row);
            data << QStringLiteral("payload %1 %2%3%4")
                            .arg(payloads->getMessage(row))
                            .arg(options.optionAck)
                            .arg(options.optionMail)
                            .arg(options.optionImportant);
            redundancies << 'x' + QString::number(payloads->getRedundancy(row));
        }
        const PeriodicProfile *periodic = tx->periodicProfile();
        data << QStringLiteral("periodic %1 min x%2 %3 s")
                        .arg(periodic->period())
                        .arg(periodic->redundancy())
                        .arg(periodic->delay());
        const PrepassProfile *prepass = tx->prepassProfile();
        const PrepassConfig config = prepass->config();
        data << QStringLiteral("prepass %1,%2 x%3 %4 d %5° %6 min")
                        .arg(prepass->position().latitude())
                        .arg(prepass->position().longitude())
                        .arg(prepass->redundancy())
                        .arg(config.predictionDuration())
                        .arg(config.minElevation())
                        .arg(config.minPassDuration());
        data << "profile " + Utils::enumToString<TxManager::Profile>(tx->selectedProfile()) + ", payloads "
                        + redundancies.join(' ');
        manager->saveSettings();
        data << "pass file " + QSettings().value(SETTINGS_KEY_TX + '/' + SETTINGS_KEY_CSV_FILE_PATH).toString();
        const SatelliteAopModel *satellites = prepass->satelliteAopModel();
        for (int row = 0; row < satellites->rowCount(); ++row) {
            const SatelliteAop *satellite = satellites->at(quint8(row));
            data << "satellite " + satellite->satelliteName() + ' ' + satellite->aopDataList().join(',') + ' '
                            + satellite->statusList().join(',');
        }
        return data;
    }

    // The imported passes in the list: a disconnection empties it, and the
    // next connection reads the pass file again.
    QStringList passes() const
    {
        const PrepassModel *list = manager->tx()->prepassListModel();
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row)
            rows << list->getStartUtc(quint64(row)).toString(Qt::ISODate) + ' '
                            + QString::number(list->getDuration(quint64(row)));
        return rows;
    }

    // The program after the fault holds what it held before it (the passes
    // too while it is still connected); once the user has disconnected, a
    // fresh board connects and answers.
    void checkRecovered(const QStringList &beforeFault)
    {
        QCOMPARE(heldData(), beforeFault);
        if (manager->board())
            QCOMPARE(passes(), heldPasses);
        checkFreshConnection(beforeFault);
    }

    // Disconnects; a fresh board connects and answers, and nothing held before
    // is lost. A connection may read the profile and its settings from the
    // device, or leave the module's own pass scheduling.
    void checkFreshConnection(const QStringList &beforeFault)
    {
        const auto userData = [](QStringList data) {
            data.removeIf([](const QString &line) { return line.startsWith("prepass ") || line.startsWith("profile "); });
            return data;
        };
        manager->disconnect();
        SimulatedBoard fresh(device.board());
        QVERIFY(fresh.start());
        QVERIFY(connectTo(fresh));
        QVERIFY(manager->sendAtCmd(Cmd::ID, {}, VyxManager::DefaultTimeout));
        QCOMPARE(fresh.requests(), QStringList { "AT+ID=?" });
        QCOMPARE(manager->board()->id(), idOf(fresh));
        QCOMPARE(userData(heldData()), userData(beforeFault));
        manager->disconnect();
    }

    // The identifier `board` answers, as the board model keeps it.
    static QString idOf(SimulatedBoard &board)
    {
        return board.script().answer(QStringLiteral("AT+ID=?")).value(0).section(QLatin1Char('='), 1).toUpper();
    }

    bool logged(const QString &line, qsizetype from = 0) const { return log.mid(from).contains(line); }
    QString boardName() const { return Utils::enumToString<VyxBoard::Module>(device.board()); }

    QStringList serialErrors;
    // The serial error dialog's OK comes this long after the dialog shows.
    int confirmAfterMs = 100;
    // What the program held once connected to `device`.
    QStringList held;
    QStringList heldPasses;
};

// Silences the diagnostics of a flood of bad lines for its lifetime: thousands
// of them would only bury the test's own output.
class QuietDiagnostics
{
public:
    QuietDiagnostics()
        : m_previous(qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
            if (type == QtFatalMsg)
                std::abort();
        }))
    {
    }
    ~QuietDiagnostics() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

} // namespace

// Faults of the device on the serial line, for every board type: no crash, no
// hang, a clear message, nothing held lost, and a later connection works.
class TestFaultInjection : public QObject
{
    Q_OBJECT

private slots:
    void hangUpInRequest_data() { addBoardRows(); }
    void hangUpInRequest();
    void hangUpInCompositeRead_data();
    void hangUpInCompositeRead();
    void hangUpInUpload_data() { addBoardRows(); }
    void hangUpInUpload();
    void hangUpInSequence_data() { addBoardRows(); }
    void hangUpInSequence();
    void flood_data();
    void flood();
    void lateAnswers_data() { addBoardRows(); }
    void lateAnswers();
    void linesSplitAtEveryByte_data() { addBoardRows(); }
    void linesSplitAtEveryByte();
};

void TestFaultInjection::hangUpInRequest()
{
    QFETCH(VyxBoard::Module, module);

    FaultBench b(module);
    QVERIFY(b.start());
    const qsizetype before = b.log.size();

    // The user takes a while to confirm: the request gives up on its own.
    b.confirmAfterMs = VyxManager::DefaultTimeout + 200;
    b.device.hangUpAt(Cmd::ID);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!b.manager->sendAtCmd(Cmd::ID, {}, VyxManager::DefaultTimeout));
    QVERIFY(clock.elapsed() < BoundMs);
    QCOMPARE(b.serialErrors, QStringList { Unreachable });
    QVERIFY(b.logged("[APP] AT command request timeout!", before));
    QTRY_VERIFY(!b.manager->board()); // the dialog's OK

    b.checkRecovered(b.held);
}

void TestFaultInjection::hangUpInCompositeRead_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<bool>("connecting"); // the reads after connecting, or the configuration read
    for (const auto module : { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX, VyxBoard::ROAMLET }) {
        const QString name = Utils::enumToString<VyxBoard::Module>(module);
        QTest::newRow(qPrintable(name + " connecting")) << module << true;
        QTest::newRow(qPrintable(name + " configuration read")) << module << false;
    }
}

void TestFaultInjection::hangUpInCompositeRead()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(bool, connecting);

    FaultBench b(module);
    QVERIFY(b.start());
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);
    QStringList beforeFault = b.held;

    QElapsedTimer clock;
    if (connecting) {
        // A board that hangs up while its identity is being read.
        b.manager->disconnect();
        SimulatedBoard faulty(module);
        QVERIFY(faulty.start());
        faulty.hangUpAt(Cmd::FW);
        clock.start();
        b.connectTo(faulty);
        QVERIFY(b.connectionRequests.contains(QStringLiteral("AT+FW=?")));
    } else {
        // What a whole read brings; the line then goes dead in the middle of
        // the orbit data's list.
        b.manager->getConfig();
        beforeFault = b.heldData();
        b.device.hangUpAt(Cmd::AOP, 1);
        clock.start();
        b.manager->getConfig();
        QVERIFY(b.device.requests().contains(QStringLiteral("AT+AOP=?")));
        QCOMPARE(processing.last(), (QList<QVariant> { QString(), false }));
    }
    QVERIFY(clock.elapsed() < BoundMs);
    QCOMPARE(b.serialErrors, QStringList { Unreachable });
    QTRY_VERIFY(!b.manager->board());
    QVERIFY(!b.manager->processingData());

    b.checkRecovered(beforeFault);
}

void TestFaultInjection::hangUpInUpload()
{
    QFETCH(VyxBoard::Module, module);

    FaultBench b(module);
    QVERIFY(b.start());
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    // After the sensor settings of a Roamlet, before the profile's.
    b.device.hangUpAt(Cmd::POS);
    QElapsedTimer clock;
    clock.start();
    b.manager->uploadConfig();
    QVERIFY(clock.elapsed() < BoundMs);
    QCOMPARE(b.serialErrors, QStringList { Unreachable });
    QTRY_VERIFY(!b.manager->board());
    QVERIFY(!b.manager->processingData());
    QCOMPARE(processing.last(), (QList<QVariant> { "Unable to set Tx profile configuration!", true }));
    QVERIFY(b.device.requests().last().startsWith(QLatin1String("AT+POS="))); // nothing after it

    b.checkRecovered(b.held);
}

void TestFaultInjection::hangUpInSequence()
{
    QFETCH(VyxBoard::Module, module);

    FaultBench b(module);
    QVERIFY(b.start());
    TxManager *tx = b.manager->tx();
    // Each payload twice, one second apart. A Roamlet's connection read the
    // module's own profile, and the next connection reads it again.
    tx->setSelectedProfile(TxManager::PERIODIC);
    // The first transmission's report comes well before the requests of the
    // second one, a second after the first: a report that a loaded machine
    // delays into their waits would end one as if it were its answer.
    b.device.setTransmissionTime(200);
    const QStringList beforeFault = b.heldData();

    tx->start(1);
    QVERIFY(tx->sequenceRunning());
    QCOMPARE(b.device.requests().filter(QStringLiteral("AT+TX=")).size(), 1);
    // The second transmission, from the sequence's timer.
    b.device.hangUpAt(Cmd::TX);
    QTRY_COMPARE(b.serialErrors, QStringList { Unreachable });
    // A transmission the Roamlet does not report is waited for a while.
    QTRY_VERIFY_WITH_TIMEOUT(!b.manager->board(), 10000);
    QVERIFY(!tx->sequenceRunning());
    QVERIFY(b.logged("[APP] Unable to write Tx command"));
    QCOMPARE(b.device.requests().filter(QStringLiteral("AT+TX=")).size(), 2);

    b.checkRecovered(beforeFault);
}

void TestFaultInjection::flood_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<bool>("lineFeeds");
    QTest::addColumn<QString>("message"); // %1: the board's name
    for (const auto module : { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX, VyxBoard::ROAMLET }) {
        const QString name = Utils::enumToString<VyxBoard::Module>(module);
        QTest::newRow(qPrintable(name + " without line feeds"))
                << module << false << "[APP] Unable to read a line from %1: longer than 65536 bytes, dropped";
        QTest::newRow(qPrintable(name + " with line feeds"))
                << module << true << "[APP] Unable to parse message from %1";
    }
}

void TestFaultInjection::flood()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(bool, lineFeeds);
    QFETCH(QString, message);

    FaultBench b(module);
    QVERIFY(b.start());
    const qsizetype before = b.log.size();

    // A megabyte of noise instead of the answer.
    b.device.script().setAnswer(Cmd::ID, {});
    const QByteArray noise = randomFlood(lineFeeds);
    const auto flooding = QObject::connect(&b.device, &SimulatedBoard::requestReceived, &b.device,
                                           [&](const QString &request) {
                                               if (request == QLatin1String("AT+ID=?"))
                                                   b.device.device().sendRaw(noise);
                                           });
    SerialPortManager *link = b.manager->serialPort();
    qsizetype mostHeld = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { mostHeld = std::max(mostHeld, link->pendingBytes()); });
    sampler.start(1);
    {
        QuietDiagnostics quiet;
        QElapsedTimer clock;
        clock.start();
        b.manager->sendAtCmd(Cmd::ID, {}, VyxManager::DefaultTimeout);
        QVERIFY(clock.elapsed() < BoundMs);
        // The device comes to its senses: it ends the line it was sending and says so.
        QObject::disconnect(flooding);
        b.device.script().clearHooks();
        b.device.device().sendRaw("\r\n");
        b.device.device().sendLine(QStringLiteral("flood over"));
        QTRY_VERIFY_WITH_TIMEOUT(b.logged(b.deviceTag() + "flood over"), 30000);
    }
    QVERIFY2(mostHeld <= LineSplitter::DefaultMaxLineLength, qPrintable(QString::number(mostHeld)));
    QVERIFY(b.logged(message.arg(b.boardName()), before));
    QVERIFY(b.serialErrors.isEmpty());

    // The same connection goes on.
    QVERIFY(b.manager->sendAtCmd(Cmd::ID, {}, VyxManager::DefaultTimeout));
    b.checkRecovered(b.held);
}

void TestFaultInjection::lateAnswers()
{
    QFETCH(VyxBoard::Module, module);

    FaultBench b(module);
    QVERIFY(b.start());
    const qsizetype before = b.log.size();

    // Every answer comes half a second after its request has given up.
    const int late = VyxManager::DefaultTimeout + 500;
    b.device.setAnswerDelay(late);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!b.manager->sendAtCmd(Cmd::ID, {}, VyxManager::DefaultTimeout));
    QVERIFY(clock.elapsed() < late);
    QVERIFY(b.logged("[APP] AT command request timeout!", before));
    // The late answer still counts when it comes.
    b.manager->board()->setId(QStringLiteral("NA"));
    QTRY_COMPARE(b.manager->board()->id(), FaultBench::idOf(b.device));
    QCOMPARE(b.heldData(), b.held);
    QCOMPARE(b.passes(), b.heldPasses);

    // A board that answers late from the start cannot be connected.
    SimulatedBoard slow(module);
    QVERIFY(slow.start());
    slow.setAnswerDelay(late);
    b.manager->disconnect();
    QVERIFY(!b.connectTo(slow));
    QCOMPARE(b.serialErrors, QStringList { "Unable to contact " + b.boardName() });
    QTest::qWait(late - VyxManager::DefaultTimeout + 100); // its answer comes to a closed port

    b.checkFreshConnection(b.held);
}

void TestFaultInjection::linesSplitAtEveryByte()
{
    QFETCH(VyxBoard::Module, module);

    FaultBench b(module);
    QVERIFY(b.start());
    const qsizetype before = b.log.size();

    b.device.setByteInterval(1);
    for (const Cmd::CmdId cmdId : { Cmd::ID, Cmd::FW })
        QVERIFY(b.manager->sendAtCmd(cmdId, {}, VyxManager::DefaultTimeout));
    QCOMPARE(b.manager->board()->id(), FaultBench::idOf(b.device));
    const QStringList answers { b.deviceTag() + b.device.script().answer("AT+ID=?").value(0),
                                b.deviceTag() + b.device.script().answer("AT+FW=?").value(0) };
    QCOMPARE(b.log.mid(before).filter(QRegularExpression("^\\[(VYX|RLT)\\] ")), answers);
    QVERIFY(b.log.mid(before).filter(QLatin1String("Unable to")).isEmpty());

    b.checkRecovered(b.held);
}

QTEST_GUILESS_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
