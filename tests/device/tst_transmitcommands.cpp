/*
 * Drives the module manager against simulated boards and compares the AT lines they receive, the
 * application log and the state of the transmission and pass models. Each test builds a
 * ManagerBench for one module, starts and connects it, scripts answers or errors, then calls the
 * manager or starts a sequence. takeRequests() returns the lines received since its last call and
 * empties the list, so tests also call it to drop the lines of their set-up. Orbit data come from
 * a local HTTP server whose address is written to config.ini before the bench starts. Sequences
 * advance through the event loop, with reports sent by a timer and schedule delays cut short by
 * hand.
 */
#include "boardrows.h"
#include "constants.h"
#include "httptestserver.h"
#include "managerbench.h"
#include "payloadmodel.h"
#include "prepassmodel.h"
#include "prepassprofile.h"
#include "satelliteaop.h"
#include "satelliteaopmodel.h"
#include "txmanager.h"
#include "txsequenceengine.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using Cmd = AtCmdHandler;

namespace {

struct Satellite
{
    QString name;
    QString ident;
    QString downlink;
    QString uplink;
    // The one orbit figure that can differ between satellites, so an AT+AOP line shows by it whose
    // data it carries.
    double drift = -0.09;
};

// The orbit-data document of the web service for these satellites.
QByteArray aopDocument(const QList<Satellite> &satellites)
{
    // The orbit figures other than the drift are the same for each satellite, and aopA below
    // repeats them as the module gets them.
    QJsonArray list;
    for (const Satellite &s : satellites) {
        list.append(QJsonObject {
                { "satellite", s.name },
                { "broadcastedStatus",
                  QJsonObject { { "allcastIdent", s.ident },
                                { "downlinkStatus", s.downlink },
                                { "operatingStatus", s.uplink } } },
                { "aop",
                  QJsonObject { { "date", "2026-01-04_22:29:26" },
                                { "semiMajorAxis", 7195.6 },
                                { "semiMajorAxisDrift", s.drift },
                                { "inclination", 98.54 },
                                { "ascendantNodeLongitude", 327.7 },
                                { "ascendantNodeDrift", -25.3 },
                                { "orbitalPeriod", 100.9 } } },
        });
    }
    return QJsonDocument(QJsonObject { { "creationDate", "2026-01-05_06:00:00" }, { "satellitesInformation", list } })
            .toJson();
}

// `count` satellites in service whose identifiers no module knows.
QList<Satellite> unknownSatellites(int count)
{
    // Each identifier is a single character counted up from U+4E00. They are distinct, have no
    // upper or lower case and cannot match the letters and digits the boards use.
    QList<Satellite> satellites;
    for (int i = 0; i < count; ++i)
        satellites.append({ "S" + QString::number(i), QString(QChar(0x4E00 + i)), "ARGOS-4 TX ON", "ARGOS-4 payload" });
    return satellites;
}

// The figures of aopDocument() in the order of the AT+AOP line: the date "2026-01-04_22:29:26"
// becomes "2026-01-04T22:29:26Z", and the drift of the semi-major axis, -0.09, moves from third
// place to the end.
const QString aopA = QStringLiteral("2026-01-04T22:29:26Z,7195.6,98.54,327.7,-25.3,100.9,-0.09");

// The module's report of a transmission, some time after the transmission
// was accepted, whenever the engine starts awaiting one.
// A status other than 0 reports a failed transmission.
void reportTransmissions(ManagerBench &b, const QString &message, int status = 0)
{
    // For example "+TX=0,0A0B0C0D" for a success and "+TX=3,0A0B0C0D" for a failure.
    const QString report = "+TX=" + QString::number(status) + "," + message;
    // The manager is the context object of both the connection and the timer, so neither runs once
    // it is gone. The bench is captured by reference and has to outlive them.
    QObject::connect(b.manager->tx(), &TxManager::ackPendingChanged, b.manager.get(), [&b, report] {
        // The signal also comes when the flag is cleared, which must not cause a second report.
        // The 30 ms let the "+OK" of the command arrive before the report.
        if (b.manager->tx()->ackPending())
            QTimer::singleShot(30, b.manager.get(), [&b, report] { b.device.device().sendLine(report); });
    });
}

// The periodic profile with one payload sent twice and acknowledged: the
// module accepts each transmission, then reports it once the satellite
// acknowledged.
void composeAcknowledgedPayload(ManagerBench &b, const QString &message)
{
    TxManager *tx = b.manager->tx();
    tx->setSelectedProfile(TxManager::PERIODIC);
    tx->periodicProfile()->setRedundancy(2);
    tx->addPayloadItem(message);
    // The option is set through the model, on the row that addPayloadItem() has just filled.
    tx->payloadListModel()->setData(tx->payloadListModel()->index(0), true, PayloadModel::OptionAckRole);
    // The scripted answer only accepts the command, so the report comes from reportTransmissions()
    // alone.
    b.device.script().setAnswer(Cmd::TX, { "+OK" });
    reportTransmissions(b, message);
}

// The engine's schedule timer, fired now.
void fireSchedule(TxManager *tx)
{
    // Stopped first, or the timer would fire later on its own and run the schedule a second time.
    // The timer is looked up by object name and the slot below is called by name, so renaming
    // either one breaks this at run time and not at compile time.
    tx->findChild<QTimer *>(QStringLiteral("scheduleTimer"))->stop();
    // A direct connection, so the slot has run when fireSchedule() returns.
    QMetaObject::invokeMethod(tx->findChild<TxSequenceEngine *>(), "onScheduleOver", Qt::DirectConnection);
}

} // namespace

// The transmission, orbit-data and pass commands of the module manager over a
// real port to the simulated boards, and whole transmission sequences through them.
class TestTransmitCommands : public QObject
{
    Q_OBJECT

private slots:
    void transmissionLines_data();
    void transmissionLines();
    void flushEndsTheAwaitedReport();
    void nonHexPayloadIsRefused_data();
    void nonHexPayloadIsRefused();
    void refusedRepetitionSendsNoTransmission_data();
    void refusedRepetitionSendsNoTransmission();
    void nextPassRequest_data();
    void nextPassRequest();
    void nextPassDownloadsOrbitDataFirst_data();
    void nextPassDownloadsOrbitDataFirst();
    void prepassConfigurationLine_data();
    void prepassConfigurationLine();
    void refusedPrepassConfigurationIsNotKept();
    void constellationLines_data();
    void constellationLines();
    void constellationOutOfService();
    void unusableDownload_data();
    void unusableDownload();
    void fullConstellationEnds();
    void disconnectionEndsTheDownload();

    void periodicSequenceWithAcknowledgement();
    void reportedFailure_data();
    void reportedFailure();
    void transmissionDuringExport();
    void prepassSequenceFromPassFile();
    void moduleSequenceWithAssertion();
    void optionsNotOfferedStayOff_data();
    void optionsNotOfferedStayOff();
};

// Each row gives the lines that one requestTx() call must write. The options become an attribute
// after the payload: 0x4 for an acknowledgement, 0x1 for mail, and 0x4 alone when both are set.
// The options are handed straight to requestTx(), so these rows also cover a MOX with options that
// a sequence would leave out.
void TestTransmitCommands::transmissionLines_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<TxManager::Profile>("profile");
    QTest::addColumn<bool>("ack");
    QTest::addColumn<bool>("mail");
    QTest::addColumn<bool>("important");
    QTest::addColumn<bool>("flush");
    QTest::addColumn<QStringList>("lines");

    using M = VyxBoard;
    using P = TxManager;
    const QString data = QStringLiteral("0A0B0C0D");
    // Builds the row's name from its own values, such as "MOX PERIODIC ack flush", so a failure
    // names the combination.
    const auto row = [&](M::Module module, P::Profile profile, bool ack, bool mail, bool important, bool flush,
                         const QStringList &lines) {
        const QString name = Utils::enumToString<M::Module>(module) + " " + Utils::enumToString<P::Profile>(profile)
                + (ack ? " ack" : "") + (mail ? " mail" : "") + (important ? " important" : "")
                + (flush ? " flush" : "");
        QTest::newRow(qPrintable(name)) << module << profile << ack << mail << important << flush << lines;
    };

    // Both modems get the repetition setting ahead of each payload. Outside the module's own
    // scheduling it is 0 and "important" changes nothing. With that scheduling it is 4,60000, or
    // 10,60000 for an important payload, and the payload goes out by AT+TXDATA instead of AT+TX.
    for (const M::Module modem : { M::VYX2, M::MOX }) {
        row(modem, P::PERIODIC, false, false, false, false, { "AT+ATXRP=0", "AT+TX=" + data });
        row(modem, P::PERIODIC, true, false, false, false, { "AT+ATXRP=0", "AT+TX=" + data + ",0x4" });
        row(modem, P::PERIODIC, false, true, false, false, { "AT+ATXRP=0", "AT+TX=" + data + ",0x1" });
        row(modem, P::PERIODIC, true, true, true, false, { "AT+ATXRP=0", "AT+TX=" + data + ",0x4" });
        row(modem, P::PREPASS, true, false, false, false, { "AT+ATXRP=0", "AT+TX=" + data });
        row(modem, P::PREPASS, false, true, true, false, { "AT+ATXRP=0", "AT+TX=" + data });
        row(modem, P::PREPASS_ON_MODULE, false, false, false, false, { "AT+ATXRP=4,60000", "AT+TXDATA=" + data });
        row(modem, P::PREPASS_ON_MODULE, true, false, false, false,
            { "AT+ATXRP=4,60000", "AT+TXDATA=" + data + ",0x4" });
        row(modem, P::PREPASS_ON_MODULE, false, true, true, false,
            { "AT+ATXRP=10,60000", "AT+TXDATA=" + data + ",0x1" });
        // A flush writes a line only where the module may hold a queue: for a periodic payload
        // with acknowledgement or for the module's own scheduling. In the other cases the call
        // succeeds without writing anything.
        row(modem, P::PERIODIC, false, false, false, true, {});
        row(modem, P::PERIODIC, true, false, false, true, { "AT+TXFIFO=" });
        row(modem, P::PREPASS, true, false, false, true, {});
        row(modem, P::PREPASS_ON_MODULE, false, false, false, true, { "AT+TXFIFO=" });
    }
    // These boards get neither a repetition setting, nor an attribute, nor a flush line.
    for (const M::Module other : { M::VYX1, M::ROAMLET }) {
        row(other, P::PERIODIC, true, false, false, false, { "AT+TX=" + data });
        row(other, P::PREPASS, false, true, true, false, { "AT+TX=" + data });
        row(other, P::PERIODIC, true, false, false, true, {});
    }
    // Even with the module scheduling profile and all options set, this board gets the plain AT+TX
    // line.
    row(M::ROAMLET, P::PREPASS_ON_MODULE, true, true, true, false, { "AT+TX=" + data });
}

void TestTransmitCommands::transmissionLines()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(TxManager::Profile, profile);
    QFETCH(bool, ack);
    QFETCH(bool, mail);
    QFETCH(bool, important);
    QFETCH(bool, flush);
    QFETCH(QStringList, lines);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.manager->tx()->setSelectedProfile(profile);
    Payload::Options options;
    options.optionAck = ack;
    options.optionMail = mail;
    options.optionImportant = important;

    // A flush carries no payload. The call must return true also for the rows that expect no line
    // at all.
    QVERIFY(b.manager->requestTx(flush ? QString() : QStringLiteral("0A0B0C0D"), options, flush));
    // Gives a surplus line the time to reach the board, where the comparison would show it.
    QTest::qWait(20);
    QCOMPARE(b.takeRequests(), lines);
    // The flush is logged only when its line really goes out.
    QCOMPARE(b.appLog().contains("[APP] Flushing Tx FIFO..."), !lines.isEmpty() && flush);
}

void TestTransmitCommands::flushEndsTheAwaitedReport()
{
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    tx->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
    // Set by hand, as if a payload were queued on the module and its report awaited.
    tx->setAckPending(true);

    // Refused or not, what the queue held will not be reported.
    b.device.script().setError(Cmd::TXFIFO, 22);
    // The call reports the refusal by returning false, and still clears the flag. Left set, the
    // flag would await a report for a payload of the old queue.
    QVERIFY(!b.manager->requestTx(QString(), Payload::Options(), true));
    QVERIFY(!tx->ackPending());
    QCOMPARE(b.takeRequests(), QStringList { "AT+TXFIFO=" });
}

void TestTransmitCommands::nonHexPayloadIsRefused_data()
{
    addBoardRows();
}

// Whatever reaches the transmission, nothing but hexadecimal digits goes on the line.
void TestTransmitCommands::nonHexPayloadIsRefused()
{
    QFETCH(VyxBoard::Module, module);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // The three payloads hold a line end followed by a second command, a comma with an attribute,
    // and a space. Written as it is, the first would end the AT+TX line early and the board would
    // read AT+RST= as a command of its own.
    for (const QString &data : { QStringLiteral("0A0B0C0D\r\nAT+RST="), QStringLiteral("0A0B,0x4"),
                                 QStringLiteral("0A0B 0C0D") }) {
        // Has to come before the call. It also makes the test fail if the message does not appear.
        QTest::ignoreMessage(QtCriticalMsg, "Transmission refused: a payload holds hexadecimal digits only");
        QVERIFY(!b.manager->requestTx(data, Payload::Options(), false));
    }
    QTest::qWait(20);
    QCOMPARE(b.takeRequests(), QStringList());
}

void TestTransmitCommands::refusedRepetitionSendsNoTransmission_data()
{
    QTest::addColumn<TxManager::Profile>("profile");
    QTest::newRow("periodic") << TxManager::PERIODIC;
    QTest::newRow("module scheduling") << TxManager::PREPASS_ON_MODULE;
}

void TestTransmitCommands::refusedRepetitionSendsNoTransmission()
{
    QFETCH(TxManager::Profile, profile);

    ManagerBench b(VyxBoard::MOX);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.manager->tx()->setSelectedProfile(profile);
    // The board refuses the repetition setting, which is the line written ahead of the payload.
    b.device.script().setError(Cmd::ATXRP, 5);
    QVERIFY(!b.manager->requestTx(QStringLiteral("0A0B0C0D"), Payload::Options(), false));
    QTest::qWait(20);
    const QStringList requests = b.takeRequests();
    // The refusal ends the call, so the payload is not sent under a repetition setting that the
    // module did not take.
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().startsWith("AT+ATXRP="));
}

// Either option turns the plain "?" request into "3,3". getSatelliteNextPass() takes the options
// as they are given: MOX gets "3,3" for mail here, while a sequence on MOX asks with "?", as
// optionsNotOfferedStayOff() expects.
void TestTransmitCommands::nextPassRequest_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<bool>("ack");
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("line");
    QTest::newRow("VYX2 plain") << VyxBoard::VYX2 << false << false << "AT+NEXTPASS=?";
    QTest::newRow("MOX downlink") << VyxBoard::MOX << false << true << "AT+NEXTPASS=3,3";
    QTest::newRow("ROAMLET acknowledgement") << VyxBoard::ROAMLET << true << false << "AT+NEXTPASS=3,3";
}

void TestTransmitCommands::nextPassRequest()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(bool, ack);
    QFETCH(bool, mail);
    QFETCH(QString, line);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // With a satellite in the model there is no download, which nextPassDownloadsOrbitDataFirst()
    // covers.
    b.deliver({ "+AOP=5,2026-1-4T21:2:50Z,7180.2,98.72,289.4,-25.2,100.6,-0.04", "+AOP=end" });
    // The scripted pass for "3,3" starts at 11:00 and the board's own answer to "?" at 10:02, so
    // the start time shows below which request was answered.
    b.device.addReply("AT+NEXTPASS=3,3", { "+NEXTPASS=5,2026-1-5T11:0:0Z,2026-1-5T11:10:0Z,600,30" });
    TxManager *tx = b.manager->tx();
    QList<bool> computing;
    // Records each value of the flag, as it is already false again when the call returns.
    connect(tx, &TxManager::computingSatelliteNextPassChanged, this,
            [&] { computing.append(tx->computingSatelliteNextPass()); });

    Payload::Options options;
    options.optionAck = ack;
    options.optionMail = mail;
    b.manager->getSatelliteNextPass(options);
    QCOMPARE(b.takeRequests(), QStringList { line });
    // On, then off, both within the one call: the request is synchronous for the caller.
    QCOMPARE(computing, (QList<bool> { true, false }));
    PrepassModel *next = tx->prepassProfile()->nextPassModel();
    QCOMPARE(next->rowCount(), 1);
    const QTime start = line.endsWith("?") ? QTime(10, 2) : QTime(11, 0);
    QCOMPARE(next->getStartUtc(0), QDateTime(QDate(2026, 1, 5), start, Qt::UTC));

    // Refused: logged, the list keeps the pass, the flag still ends.
    b.device.addReply(line, { "+ERROR=5" });
    b.manager->getSatelliteNextPass(options);
    QCOMPARE(b.appLog().last(), QStringLiteral("[APP] Unable to get satellite next pass"));
    QCOMPARE(next->rowCount(), 1);
    // Two more changes for the refused request, so a view bound to the flag does not stay busy
    // after an error.
    QCOMPARE(computing.size(), 4);
    QVERIFY(!tx->computingSatelliteNextPass());
}

void TestTransmitCommands::nextPassDownloadsOrbitDataFirst_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("downloaded") << 200;
    QTest::newRow("server error") << 500;
}

void TestTransmitCommands::nextPassDownloadsOrbitDataFirst()
{
    QFETCH(int, status);

    ManagerBench b(VyxBoard::MOX);
    HttpTestServer server;
    QVERIFY(server.listen());
    server.respond(status, aopDocument({ { "MA", "a", "ARGOS-4 TX ON", "ARGOS-4 payload" } }));
    // The temporary QSettings writes the file when it is destroyed at the end of the statement, so
    // the address is in place before start().
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Prepass/aopWebRequestUrl"), server.url(QStringLiteral("/aop")).toString());
    QVERIFY(b.start());
    QVERIFY(b.connect());
    SatelliteAopModel *satellites = b.manager->tx()->prepassProfile()->satelliteAopModel();
    int satellitesWhenAsked = -1;
    // Takes the row count at the moment the board receives the request. Looking after the call
    // could not tell whether the download came before or after the question.
    connect(&b.device, &SimulatedBoard::requestReceived, this, [&] { satellitesWhenAsked = satellites->rowCount(); });

    b.manager->getSatelliteNextPass();
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(b.takeRequests(), QStringList { "AT+NEXTPASS=?" }); // asked whatever the download gave
    // One satellite is in the model with status 200. With 500 the model is still empty, and the
    // module is asked all the same.
    QCOMPARE(satellitesWhenAsked, status == 200 ? 1 : 0);
    QCOMPARE(b.appLog().contains("[APP] Unable to fetch AOP data"), status != 200);
}

// The first argument, the prediction duration, is not sent as a number but moves the end date: 2
// days from 5 January give 7 January, and 0 gives the start date again. The others do not go out
// in argument order: with 12.5, 9, 80 the line reads 12.5, 80, 9.
void TestTransmitCommands::prepassConfigurationLine_data()
{
    QTest::addColumn<Position>("position");
    QTest::addColumn<QList<double>>("arguments"); // seven, or the first three
    QTest::addColumn<QString>("line");

    // Only three arguments are given here. The 90, 1000, the last 5 and 30 of the line are what
    // the call adds by itself.
    QTest::newRow("defaults") << Position(43.5, 1.25) << QList<double> { 2, 5, 5 }
                              << "AT+PREPASS_CFG=43.5,1.25,2026-01-05T09:03:07Z,2026-01-07T09:03:07Z,5,90,5,1000,5,30";
    // The position to its sixth decimal at least, as the user enters it; the
    // other numbers to six significant digits.
    QTest::newRow("all seven") << Position(-12.3456789, 178.123456) << QList<double> { 0, 12.5, 9, 80, 250, 2.5, 15 }
                               << "AT+PREPASS_CFG=-12.345679,178.123456,2026-01-05T09:03:07Z,2026-01-05T09:03:07Z,12.5,80,"
                                  "9,250,2.5,15";
    // Small numbers must be written out in plain decimals: 0.00005 and not 5e-05. The position
    // keeps a seventh decimal here, since six would leave too little of 0.0000123.
    QTest::newRow("near 0") << Position(0.0000123, -0.0000045) << QList<double> { 1, 0.00005, 5, 90, 1000, 0.0001, 30 }
                            << "AT+PREPASS_CFG=0.0000123,-0.0000045,2026-01-05T09:03:07Z,2026-01-06T09:03:07Z,"
                               "0.00005,90,5,1000,0.0001,30";
}

void TestTransmitCommands::prepassConfigurationLine()
{
    QFETCH(Position, position);
    QFETCH(QList<double>, arguments);
    QFETCH(QString, line);

    ManagerBench b(VyxBoard::VYX2);
    // The line holds whole seconds, so the 420 ms are cut off and the start reads 09:03:07Z.
    b.env.now = QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7, 420), Qt::UTC);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    PrepassProfile *profile = b.manager->tx()->prepassProfile();
    profile->setPosition(position);

    const auto a = [&](int i) { return arguments.at(i); };
    // Chooses the overload by the number of arguments. The column stores doubles only, hence the
    // casts back to the types of the parameters.
    const bool sent = arguments.size() == 3
            ? b.manager->setPrepassConfig(uchar(a(0)), a(1), uchar(a(2)))
            : b.manager->setPrepassConfig(uchar(a(0)), a(1), uchar(a(2)), a(3), ushort(a(4)), a(5), uchar(a(6)));
    QVERIFY(sent);
    QCOMPARE(b.takeRequests(), QStringList { line });

    // The module's own answer reads back what was written.
    const PrepassConfig written = profile->config();
    // section('=', 1) is the text after the first "=", so the line just written comes back as the
    // module's answer. Formatting and parsing have to agree for the configuration to stay equal.
    b.deliver({ "+PREPASS_CFG=" + line.section('=', 1) });
    QCOMPARE(profile->config(), written);
    QCOMPARE(written.predictionDuration(), quint8(a(0)));
    QCOMPARE(written.minElevation(), a(1));
}

void TestTransmitCommands::refusedPrepassConfigurationIsNotKept()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    PrepassProfile *profile = b.manager->tx()->prepassProfile();
    // Taken before the refusal, since the profile may take over new values only once the module
    // has accepted them.
    const PrepassConfig before = profile->config();
    b.device.script().setError(Cmd::PREPASS_CFG, 5);

    QVERIFY(!b.manager->setPrepassConfig(9, 30.0, 20));
    QCOMPARE(profile->config(), before);
    QCOMPARE(b.appLog().last(), QStringLiteral("[APP] Unable to set prediction pass config"));
}

void TestTransmitCommands::constellationLines_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QStringList>("refused"); // the request lines the module answers with an error
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("result");

    // MA in service, MB out of service, MC unknown to the module.
    const QStringList withStatus { "AT+AOP=A," + aopA, "AT+SAT=A,1,2", "AT+AOP=5," + aopA, "AT+SAT=5,3,3" };
    // ROAMLET gets the orbit data alone, with no AT+SAT line.
    const QStringList withoutStatus { "AT+AOP=A," + aopA, "AT+AOP=5," + aopA };
    QTest::newRow("VYX2") << VyxBoard::VYX2 << QStringList() << withStatus << true;
    QTest::newRow("MOX, status refused") << VyxBoard::MOX << QStringList { withStatus[1], withStatus[3] }
                                         << withStatus << false;
    // One refused write fails the whole operation, whatever is accepted after it.
    QTest::newRow("VYX2, first orbit data refused")
            << VyxBoard::VYX2 << QStringList { withStatus[0] } << withStatus << false;
    // Only the first status is refused. The accepted one after it must not turn the result back to
    // true.
    QTest::newRow("MOX, first status refused") << VyxBoard::MOX << QStringList { withStatus[1] } << withStatus
                                               << false;
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET << QStringList() << withoutStatus << true;
    QTest::newRow("ROAMLET, first orbit data refused")
            << VyxBoard::ROAMLET << QStringList { withoutStatus[0] } << withoutStatus << false;
}

void TestTransmitCommands::constellationLines()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, lines);
    QFETCH(bool, result);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.manager->getAopData(); // the module says which satellites it knows: a and 5
    SatelliteAopModel *satellites = b.manager->tx()->prepassProfile()->satelliteAopModel();
    // Parsed directly from a document, so the model is filled and no server is needed. MC is known
    // to the service but not to the module.
    QVERIFY(satellites->parseAopData(aopDocument({
            { "MA", "a", "ARGOS-4 TX ON", "ARGOS-4 payload" },
            { "MB", "5", "ARGOS-3 TX ON", "OUT OF SERVICE" },
            { "MC", "c", "ARGOS-4 TX ON", "ARGOS-4 payload" },
    })));
    QCOMPARE(satellites->rowCount(), 3);
    // Drops the request of getAopData(), which is not part of the expected lines.
    b.takeRequests();
    // Each refused line gets an error of its own, while the other lines keep the board's normal
    // answer.
    for (const QString &line : std::as_const(refused))
        b.device.addReply(line, { "+ERROR=5" });
    // Marks the end of the set-up in the log, so only entries of the call under test are examined.
    const qsizetype before = b.log.size();

    QCOMPARE(b.manager->setAopDataAndConstellationStatus(), result);
    QCOMPARE(b.takeRequests(), lines);
    // Keeps the application's messages and drops the entries that merely show a command, as those
    // also start with "[APP] ".
    const QStringList app = b.appLog(before).filter(QRegularExpression("^\\[APP\\] (?!AT\\+)"));
    QVERIFY(app.contains("[APP] AOP data have expired for this satellite, copying data from MA (A)..."));
    QVERIFY(app.contains("[APP] Satellite 'C' not supported, pass"));
    // One message for each refused line, with refused orbit data and refused status counted apart.
    QCOMPARE(app.filter("Unable to set AOP data").size(), refused.filter("AT+AOP=").size());
    QCOMPARE(app.filter("Unable to set constellation status").size(), refused.filter("AT+SAT=").size());
}

void TestTransmitCommands::constellationOutOfService()
{
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.manager->getAopData();
    SatelliteAopModel *satellites = b.manager->tx()->prepassProfile()->satelliteAopModel();
    // Only the drift of MB differs, 0.5 against the default -0.09. Both expected AT+AOP lines end
    // in -0.09, which proves that MB is sent the data of MA.
    QVERIFY(satellites->parseAopData(aopDocument({
            { "MA", "a", "ARGOS-4 TX ON", "OUT OF SERVICE" },
            { "MB", "5", "ARGOS-3 TX ON", "OUT OF SERVICE", 0.5 },
    })));
    b.takeRequests();

    // Every satellite gets the first row's orbit data under its own identifier.
    QTest::ignoreMessage(QtCriticalMsg, "All satellites are OUT OF SERVICE!");
    // No satellite in service is still a success: the statuses are written with 3 as their second
    // number and the call returns true.
    QVERIFY(b.manager->setAopDataAndConstellationStatus());
    QCOMPARE(b.takeRequests(),
             (QStringList { "AT+AOP=A," + aopA, "AT+SAT=A,1,3", "AT+AOP=5," + aopA, "AT+SAT=5,3,3" }));
}

void TestTransmitCommands::unusableDownload_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("document");
    // Only an empty satellite list brings the "OUT OF SERVICE" message. The flag is needed because
    // Qt Test fails a test whose announced message does not come.
    QTest::addColumn<bool>("noSatellite");
    QTest::newRow("no satellite") << 200 << aopDocument({}) << true;
    // One more than SatelliteAopModel::MaxSatellites, which is 255. The list is refused as a whole
    // and not cut to the limit, since the model must stay empty.
    QTest::newRow("256 satellites") << 200 << aopDocument(unknownSatellites(256)) << false;
    QTest::newRow("server error") << 404 << QByteArray() << false;
}

void TestTransmitCommands::unusableDownload()
{
    QFETCH(int, status);
    QFETCH(QByteArray, document);
    QFETCH(bool, noSatellite);

    ManagerBench b(VyxBoard::MOX);
    HttpTestServer server;
    QVERIFY(server.listen());
    server.respond(status, document);
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Prepass/aopWebRequestUrl"), server.url(QStringLiteral("/aop")).toString());
    QVERIFY(b.start());
    QVERIFY(b.connect());

    if (noSatellite)
        QTest::ignoreMessage(QtCriticalMsg, "All satellites are OUT OF SERVICE!");
    QVERIFY(!b.manager->setAopDataAndConstellationStatus());
    // One request only: a download that fails is not tried again within the call.
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(b.manager->tx()->prepassProfile()->satelliteAopModel()->rowCount(), 0);
    // No line may reach the board, not even late, because there is nothing to write without orbit
    // data.
    QTest::qWait(20);
    QVERIFY(b.takeRequests().isEmpty());
    QCOMPARE(b.appLog().last(), QStringLiteral("[APP] Unable to fetch AOP data"));
}

void TestTransmitCommands::fullConstellationEnds()
{
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    SatelliteAopModel *satellites = b.manager->tx()->prepassProfile()->satelliteAopModel();
    // Exactly the limit, which the model still accepts. The model already holds satellites, so the
    // call has no need of a server, and none is set up here.
    QVERIFY(satellites->parseAopData(aopDocument(unknownSatellites(SatelliteAopModel::MaxSatellites))));
    QCOMPARE(satellites->rowCount(), 255);
    const qsizetype before = b.log.size();

    // Every row is looked at once, the last one included, and the walk ends.
    QVERIFY(!b.manager->setAopDataAndConstellationStatus());
    // One message for each satellite. As none is supported, no line goes out and the call above
    // returns false.
    QCOMPARE(b.appLog(before).filter("not supported, pass").size(), 255);
    QVERIFY(b.takeRequests().isEmpty());
}

// The user disconnects while the orbit data come in slowly: the download ends
// with the connection, not when the server is done.
void TestTransmitCommands::disconnectionEndsTheDownload()
{
    ManagerBench b(VyxBoard::VYX2);
    HttpTestServer server;
    QVERIFY(server.listen());
    server.respond(200, aopDocument(unknownSatellites(1)));
    // Slows the answer down so much that the download is still running when the timer below fires.
    server.setTrickle(10);
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Prepass/aopWebRequestUrl"), server.url(QStringLiteral("/aop")).toString());
    QVERIFY(b.start());
    QVERIFY(b.connect());
    PrepassProfile *profile = b.manager->tx()->prepassProfile();
    QSignalSpy finished(profile, &PrepassProfile::aopDataDownloadFinished);
    // setAopDataAndConstellationStatus() returns only when the download is over, but events are
    // handled while it waits. That is how this timer can disconnect in the middle of the call.
    QTimer::singleShot(200, b.manager.get(), [&b] { b.manager->disconnect(); });

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error:"));
    QVERIFY(!b.manager->setAopDataAndConstellationStatus());
    // The board is gone when the call returns, so code that follows such a wait has to look again
    // whether a board is there.
    QVERIFY(!b.manager->board());
    // The end is announced once, with the same error text as for an unreachable server, and no
    // partial data reach the model.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(),
             QStringLiteral("Unable to fetch last AOP data from server. Check your internet access."));
    QCOMPARE(profile->satelliteAopModel()->rowCount(), 0);
}

void TestTransmitCommands::periodicSequenceWithAcknowledgement()
{
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    const QString message = QStringLiteral("0A0B0C0D0E0F"); // 8 bytes with the acknowledgement
    composeAcknowledgedPayload(b, message);
    QSignalSpy completed(tx, &TxManager::sequenceCompleted);

    // One repeat, with the redundancy of 2 set by composeAcknowledgedPayload(), makes two
    // transmissions. The log counts them as (1/2) and (2/2) and the repeat as (1/1).
    tx->start(1);
    QTRY_VERIFY(b.log.contains("[APP] Data " + message + " successfully transmitted! (1/2)"));
    // The report has cleared the flag. Only then is the next transmission due, so the schedule is
    // fired after it.
    QVERIFY(!tx->ackPending());
    fireSchedule(tx); // the delay between the two transmissions is over
    QTRY_COMPARE(completed.size(), 1);
    QVERIFY(b.log.contains("[APP] --- Tx SEQUENCE COMPLETE (1/1) ---"));
    const QStringList transmission { "AT+ATXRP=0", "AT+TX=" + message + ",0x4" };
    // The pair appears twice because the repetition setting is written again before each
    // transmission.
    QCOMPARE(b.takeRequests(), transmission + transmission);

    // The reset empties the module's queue of acknowledged payloads.
    tx->stop();
    QCOMPARE(b.takeRequests(), QStringList { "AT+TXFIFO=" });
    QVERIFY(b.log.contains("[APP] Flushing Tx FIFO..."));
}

// With a redundancy of 1 the failed transmission is the last of its repeat. With 2 another one is
// still to come, which decides whether the sequence ends.
void TestTransmitCommands::reportedFailure_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<int>("redundancy");
    QTest::addColumn<bool>("ends");
    QTest::newRow("VYX2, last transmission") << VyxBoard::VYX2 << 1 << true;
    QTest::newRow("MOX, last transmission") << VyxBoard::MOX << 1 << true;
    QTest::newRow("VYX2, a transmission before the last") << VyxBoard::VYX2 << 2 << false;
}

// A failure reported for the last transmission of a repeat leaves nothing that
// would move the sequence on: it ends with an error. One reported earlier
// leaves the next transmission scheduled.
void TestTransmitCommands::reportedFailure()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(int, redundancy);
    QFETCH(bool, ends);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    tx->setSelectedProfile(TxManager::PERIODIC);
    tx->periodicProfile()->setRedundancy(uchar(redundancy));
    const QString message = QStringLiteral("0A0B0C0D");
    tx->addPayloadItem(message);
    b.device.script().setAnswer(Cmd::TX, { "+OK" });
    // Any status but 0 is a failure, and the log repeats the number: "A Tx error occured (3)".
    reportTransmissions(b, message, 3);
    QSignalSpy errors(tx, &TxManager::txErrorOccured);

    // Only one repeat, so nothing else could move the sequence on after the last transmission.
    tx->start(1);
    QTRY_VERIFY(b.log.contains("[APP] A Tx error occured (3)"));
    QVERIFY(!tx->ackPending());
    // Tried repeatedly, because the sequence may end only after the log entry has been written.
    QTRY_COMPARE(tx->sequenceRunning(), !ends);
    if (ends) {
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().at(0).toString(), "Error: Data " + message + " could not be sent.\nStopping sequence...");
        QVERIFY(b.log.contains("[APP] --- Tx SEQUENCE STOP/RESET ---"));
    } else {
        QCOMPARE(errors.size(), 0);
        // The active timer shows that the second transmission is still planned and that the
        // failure was not taken for the end.
        QVERIFY(tx->findChild<QTimer *>(QStringLiteral("scheduleTimer"))->isActive());
        // Ends the sequence that is still running, so its schedule does not go on after the
        // checks.
        tx->stop();
    }
}

void TestTransmitCommands::transmissionDuringExport()
{
    ManagerBench b(VyxBoard::VYX2);
    HttpTestServer server;
    QVERIFY(server.listen());
    server.respond(200, aopDocument({ { "MA", "a", "ARGOS-4 TX ON", "ARGOS-4 payload" } }));
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Prepass/aopWebRequestUrl"), server.url(QStringLiteral("/aop")).toString());
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    const QString message = QStringLiteral("0A0B0C0D0E0F");
    composeAcknowledgedPayload(b, message);
    QSignalSpy completed(tx, &TxManager::sequenceCompleted);
    // The first transmission is reported before the export starts, so only the second one falls
    // into the download.
    tx->start(1);
    QTRY_VERIFY(b.log.contains("[APP] Data " + message + " successfully transmitted! (1/2)"));
    // From here on the list holds only what is sent during or after the export.
    b.takeRequests();

    // The export holds no orbit data and downloads them; the delay before the
    // second transmission ends while it waits for the server.
    QTimer::singleShot(0, tx, [tx] { fireSchedule(tx); });
    b.manager->exportConfig(QUrl::fromLocalFile(b.env.dirPath("vyx2.conf")).toString());
    // Shows that the export did download, so there was a wait for the transmission to fall into.
    QCOMPARE(server.requestCount(), 1);

    // The transmission went to the device and was reported; the export's own
    // lines did not go out.
    QTRY_COMPARE(completed.size(), 1);
    QVERIFY(b.log.contains("[APP] Data " + message + " successfully transmitted! (2/2)"));
    QCOMPARE(b.takeRequests(), (QStringList { "AT+ATXRP=0", "AT+TX=" + message + ",0x4" }));
}

void TestTransmitCommands::prepassSequenceFromPassFile()
{
    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    tx->setSelectedProfile(TxManager::PREPASS);
    const QString message = QStringLiteral("0A0B0C0D0E0F0A0B"); // 8 bytes: the option does not count
    tx->addPayloadItem(message);
    tx->payloadListModel()->setData(tx->payloadListModel()->index(0), true, PayloadModel::OptionAckRole);
    b.device.script().setAnswer(Cmd::TX, { "+OK" });
    reportTransmissions(b, message);

    // A pass that started a minute ago and lasts twenty.
    QSignalSpy imported(tx, &TxManager::loadPrepassDataCompleted);
    // The file holds one pass, given by its start and its length. The empty string in the signal
    // below stands for an import without error.
    tx->importPrepassData(b.env.writePassFile({ { b.env.now.addSecs(-60), QTime(0, 20) } }));
    QCOMPARE(imported.last().at(0).toString(), QString());
    // The slot is called directly, so the passes are compared with the clock now and not at the
    // next tick.
    QMetaObject::invokeMethod(tx, "onUtcTimeRefreshOver", Qt::DirectConnection); // the pass is in progress
    // The only pass has index 0 and is in progress, so the next one would be index 1, which is
    // past the end of the list.
    QCOMPARE(tx->nextPassIdx(), qulonglong(1));
    QSignalSpy completed(tx, &TxManager::sequenceCompleted);

    tx->start(1);
    // Four transmissions a pass, one a minute, each reported before the next.
    for (int count = 1; count <= 4; ++count) {
        // The text must show the running count, (1/4) to (4/4). Waiting for it makes sure the
        // report is in before the next transmission is fired.
        QTRY_VERIFY(b.log.contains(
                QStringLiteral("[APP] Data %1 successfully transmitted! (%2/4)").arg(message).arg(count)));
        // Nothing is fired after the fourth: its report alone has to complete the sequence.
        if (count < 4)
            fireSchedule(tx);
    }
    QTRY_COMPARE(completed.size(), 1);
    // The application paces them: no attribute for the module, no repetition.
    const QStringList transmission { "AT+ATXRP=0", "AT+TX=" + message };
    QCOMPARE(b.takeRequests(), transmission + transmission + transmission + transmission);
    // With this profile nothing lies in the module's queue, so stopping writes no flush line,
    // unlike in the periodic test with acknowledgement.
    tx->stop();
    QCOMPARE(b.takeRequests(), QStringList()); // nothing queued on the module
}

void TestTransmitCommands::moduleSequenceWithAssertion()
{
    ManagerBench b(VyxBoard::MOX);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    // Fills the satellite model, so that the next-pass request does not start a download.
    b.manager->getAopData();
    b.deliver({ "+UDATE=2026-1-5T8:0:0Z" }); // the module's clock is behind the computer's
    tx->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
    tx->addPayloadItem(QStringLiteral("0A0B0C0D"));
    b.takeRequests();

    // Queued on the module for the pass it computes (10:02, an hour away).
    tx->start(1);
    // requests() looks at the list without emptying it, so the whole order can still be compared
    // below.
    QTRY_VERIFY(b.device.requests().contains("AT+TXDATA=0A0B0C0D"));
    QVERIFY(tx->sequenceRunning());
    // No report is set up in this test, so the payload stays awaited until the module fails.
    QVERIFY(tx->ackPending());
    // The order matters: the queue is emptied before the new payload is added to it, and the
    // repetition is set before the payload it applies to.
    QCOMPARE(b.takeRequests(),
             (QStringList { "AT+TXFIFO=", "AT+NEXTPASS=?", "AT+ATXRP=4,60000", "AT+TXDATA=0A0B0C0D" }));

    // The module fails and resets itself: the sequence stops, its queue is
    // emptied, the clock is the computer's again.
    QTest::ignoreMessage(QtCriticalMsg, "VYX ASSERT! radio.c:214 pll lock");
    // The message must be announced first, as the report is handled while deliver() runs.
    b.deliver({ b.device.script().reports().value(Cmd::ASSERT) });
    QVERIFY(!tx->sequenceRunning());
    QVERIFY(!tx->ackPending());
    // The time reported by +UDATE no longer counts after the module's reset.
    QCOMPARE(tx->utcDateTime(), b.env.now);
    QCOMPARE(b.takeRequests(), QStringList { "AT+TXFIFO=" });
    QVERIFY(b.log.contains("[APP] --- Tx SEQUENCE STOP/RESET ---"));

    // A new sequence runs as the first did.
    tx->start(1);
    // The list was emptied above, so this line can only come from the second sequence. It shows
    // that no state of the failed one blocks a new start.
    QTRY_VERIFY(b.device.requests().contains("AT+TXDATA=0A0B0C0D"));
    tx->stop();
}

void TestTransmitCommands::optionsNotOfferedStayOff_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<TxManager::Profile>("profile");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("message");
    // An empty list marks a refused payload, and the checks on the error, the flush and the status
    // all follow from it.
    QTest::addColumn<QStringList>("lines"); // none: the payload is refused

    using M = VyxBoard;
    using P = TxManager;
    // Stored as int, since the column holds the role later passed to setData() and data().
    const int ack = PayloadModel::OptionAckRole;
    const int mail = PayloadModel::OptionMailRole;
    const QString data = QStringLiteral("0A0B0C0D");
    const QStringList transmission { "AT+ATXRP=0", "AT+TX=" + data };
    // Of the LDA2 sizes, 4 bytes fit alone, 2 bytes only with an option.
    QTest::newRow("MOX periodic, ack, 4 bytes") << M::MOX << P::PERIODIC << ack << data << transmission;
    // If the acknowledgement counted, these 2 bytes would reach a valid size. It does not on this
    // board, so the payload is refused.
    QTest::newRow("MOX periodic, ack, 2 bytes") << M::MOX << P::PERIODIC << ack << "0102" << QStringList();
    QTest::newRow("MOX periodic, downlink, 4 bytes") << M::MOX << P::PERIODIC << mail << data << transmission;
    // The mail option leaves no trace: the pass is asked for with "?" and the payload has no
    // ",0x1" behind it.
    QTest::newRow("MOX module scheduling, downlink")
            << M::MOX << P::PREPASS_ON_MODULE << mail << data
            << QStringList { "AT+TXFIFO=", "AT+NEXTPASS=?", "AT+ATXRP=4,60000", "AT+TXDATA=" + data };
    // This board takes no repetition setting, so the transmission is a single line.
    QTest::newRow("VYX1 periodic, ack") << M::VYX1 << P::PERIODIC << ack << data << QStringList { "AT+TX=" + data };
    // The pre-pass profile gives the module no option, on any board.
    QTest::newRow("VYX2 pre-pass, ack, 4 bytes") << M::VYX2 << P::PREPASS << ack << data << transmission;
    QTest::newRow("VYX2 pre-pass, ack, 2 bytes") << M::VYX2 << P::PREPASS << ack << "0102" << QStringList();
}

// Options that the board or the profile does not offer stay with the payload
// (a VYX2 may offer them again), but count in no size check and go on no line:
// neither the transmission's attribute, nor the next-pass request's, nor the
// flush of acknowledged payloads.
void TestTransmitCommands::optionsNotOfferedStayOff()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(TxManager::Profile, profile);
    QFETCH(int, option);
    QFETCH(QString, message);
    QFETCH(QStringList, lines);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    tx->setSelectedProfile(profile);
    // Two profiles need a set-up before they can send: one a pass in progress from a file, the
    // other the satellites and the clock of the module.
    if (profile == TxManager::PREPASS) {
        tx->importPrepassData(b.env.writePassFile({ { b.env.now.addSecs(-60), QTime(0, 20) } }));
        QMetaObject::invokeMethod(tx, "onUtcTimeRefreshOver", Qt::DirectConnection); // the pass is in progress
        QCOMPARE(tx->nextPassIdx(), qulonglong(1));
    } else if (profile == TxManager::PREPASS_ON_MODULE) {
        b.manager->getAopData();
        b.deliver({ "+UDATE=2026-1-5T8:0:0Z" });
    }
    tx->addPayloadItem(message);
    PayloadModel *payloads = tx->payloadListModel();
    // The model accepts the option although it is not offered. It is left out when sending and not
    // here.
    QVERIFY(payloads->setData(payloads->index(0), true, option));
    b.device.script().setAnswer(Cmd::TX, { "+OK" });
    // Drops the lines of the set-up, such as the one from getAopData().
    b.takeRequests();
    QSignalSpy errors(tx, &TxManager::txErrorOccured);

    tx->start(1);
    // Lines go out in order, so once the last one has arrived the earlier ones are there too. A
    // refused payload has no line to wait for.
    if (!lines.isEmpty())
        QTRY_VERIFY(b.device.requests().contains(lines.last()));
    QCOMPARE(b.takeRequests(), lines);
    // A refused payload gives one error, whose text names it P0 as the first of the list.
    QCOMPARE(errors.size(), lines.isEmpty() ? 1 : 0);
    if (lines.isEmpty())
        QVERIFY(errors.first().at(0).toString().startsWith("Payload P0 (" + message + ") is not correctly formatted."));
    tx->stop();
    QTest::qWait(20);
    // Only the module's own scheduling empties its queue.
    const bool flushed = profile == TxManager::PREPASS_ON_MODULE && !lines.isEmpty();
    QCOMPARE(b.takeRequests(), flushed ? QStringList { "AT+TXFIFO=" } : QStringList());
    // stop() sets a sent payload back to NONE, whereas a refused one keeps ERROR so that it can
    // still be told apart.
    QCOMPARE(payloads->getStatus(0), lines.isEmpty() ? Payload::ERROR : Payload::NONE);
    // Still the payload's own, for a board that offers it.
    QVERIFY(payloads->data(payloads->index(0), option).toBool());
}

// Needs an event loop for the port, the server and the timers, but no display.
QTEST_GUILESS_MAIN(TestTransmitCommands)
#include "tst_transmitcommands.moc"
