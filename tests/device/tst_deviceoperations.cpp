/*
 * Runs the manager's connection and its operations against simulated boards and compares the exact
 * lines written, the results returned, the values stored and the log. Each test builds its own
 * bench, calls start() and then connect(), so no state passes from one test to the next. Scripted
 * answers that should affect the connection are set between those two calls, and those meant for a
 * later operation after them. The lines of the connection are kept in connectionRequests, while
 * takeRequests() hands over what was written later. The table-driven tests carry the call itself
 * as an Operation in the row, so one body serves many operations. The lists of expected queries
 * are shared between the connection tests and the operation tests, which ties both to the same
 * order of requests.
 */
#include "boardrows.h"
#include "constants.h"
#include "loraconnectivity.h"
#include "managerbench.h"
#include "modulationmodel.h"
#include "prepassprofile.h"
#include "satelliteaopmodel.h"
#include "sensormodel.h"
#include "txmanager.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Cmd = AtCmdHandler;
// An operation and its result: a bool, or nothing for the operations without one.
using Operation = std::function<QVariant(VyxManager *)>;
// Lets an Operation travel in a QVariant, which addColumn() and QFETCH need for the "operation"
// column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Operation)

namespace {

// Adapts a method without parameters or result to an Operation. The invalid QVariant it returns
// means "no result", which the tests keep apart from a false result. Methods with arguments or a
// bool result are wrapped in a lambda in the row instead.
Operation call(void (VyxManager::*operation)())
{
    // The method pointer is captured by value because the closure is stored in the test table and
    // runs long after this function has returned.
    return [operation](VyxManager *m) {
        (m->*operation)();
        return QVariant();
    };
}

} // namespace

// The get and set operations and the reads after connecting, against every
// simulated board over a real port: the lines each writes, what it does with
// a refusal or silence, and the Roamlet's configuration read.
class TestDeviceOperations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the table of a test by its name, the test's name plus "_data", so the two must
    // be renamed together. A test without such a function runs once.
    void readsAfterConnecting_data();
    void readsAfterConnecting();
    // The shared rows must supply a "module" column, since the test fetches it by that name.
    void connectingLeavesModuleScheduling_data() { addBoardRows(); }
    void connectingLeavesModuleScheduling();
    void hardwareInfo_data();
    void hardwareInfo();
    void linesWritten_data();
    void linesWritten();
    void failures_data();
    void failures();
    void dateMustBeADate_data();
    void dateMustBeADate();
    void radioConfigurationMustBeWhole_data();
    void radioConfigurationMustBeWhole();
    void loraNeedsTheStack_data();
    void loraNeedsTheStack();
    void loraSettingsMustBeWhole();
    void configurationReadOfTheRoamlet();
    void cancelledWakeUpReadsNothing();
    void disconnectedInsideAnOperation();
};

namespace {

// The order inside these lists counts: they are compared as whole lists with what was written.
// Changing one affects the rows for connecting as well as those for reading the hardware
// information.
const QStringList hardwareVyx1 { "AT+ID=?", "AT+FW=?", "AT+SN=?" };
const QStringList hardwareModem { "AT+ID=?", "AT+FW=?", "AT+ADDR=?", "AT+RCONF=?" };
const QStringList hardwareRoamlet { "AT+ID=?", "AT+FW=?" };
const QStringList loraQueries { "AT+LORA_EN=?",   "AT+LORA_REDUN=?", "AT+LORA_DEUI=?",
                                "AT+LORA_AEUI=?", "AT+LORA_AKEY=?",  "AT+LORA_ACK=?" };
const QStringList sensorQueries { "AT+ALRT_LIGHT=?", "AT+ALRT_ACC=?",  "AT+ALRT_DRYC=?", "AT+ALRT_PB=?",
                                  "AT+PACQ_SENS=?",  "AT+ALRT_SENS=?", "AT+PACQ=?" };

// Builds the 19 queries of the configuration read in the order they are expected: 3 for the
// general settings, 6 for LoRa, 7 for the sensors and 3 for the pass prediction.
QStringList roamletConfigurationRead()
{
    return QStringList { "AT+PREPASS_EN=?", "AT+UDATE=?", "AT+VYX_REDUN=?" } + loraQueries + sensorQueries
            + QStringList { "AT+POS=?", "AT+AOP=?", "AT+PREPASS_CFG=?" };
}

} // namespace

// Each row holds the complete traffic of one connection, so an extra, missing or moved request
// fails it. The mode matters only for VYX1, where expert adds the frequency and the power. For
// VYX2 and the Roamlet both modes expect the same lines.
void TestDeviceOperations::readsAfterConnecting_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<VyxManager::Mode>("mode");
    QTest::addColumn<QStringList>("lines");

    const QStringList ping { "AT+PING=?" };
    // VYX2 and MOX have their clock set on connecting, while the Roamlet's is read with AT+UDATE=?
    // and VYX1 has no clock line. The text must match the time the bench runs at, to the
    // character.
    const QStringList setClock { "AT+UDATE=2026-01-05T09:00:00Z" };
    QTest::newRow("VYX1 basic") << VyxBoard::VYX1 << VyxManager::BASIC << ping + hardwareVyx1;
    QTest::newRow("VYX1 expert") << VyxBoard::VYX1 << VyxManager::EXPERT
                                 << ping + hardwareVyx1 + QStringList { "AT+ATXFRQ=?", "AT+PWR=?" };
    QTest::newRow("VYX2 basic") << VyxBoard::VYX2 << VyxManager::BASIC << ping + hardwareModem + setClock;
    QTest::newRow("VYX2 expert") << VyxBoard::VYX2 << VyxManager::EXPERT << ping + hardwareModem + setClock;
    QTest::newRow("MOX basic") << VyxBoard::MOX << VyxManager::BASIC << ping + hardwareModem + setClock;
    // For the Roamlet this makes 22 lines: the ping, 2 hardware queries and the 19 of the
    // configuration read.
    QTest::newRow("ROAMLET basic") << VyxBoard::ROAMLET << VyxManager::BASIC
                                   << ping + hardwareRoamlet + roamletConfigurationRead();
    QTest::newRow("ROAMLET expert") << VyxBoard::ROAMLET << VyxManager::EXPERT
                                    << ping + hardwareRoamlet + roamletConfigurationRead();
}

void TestDeviceOperations::readsAfterConnecting()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(VyxManager::Mode, mode);
    QFETCH(QStringList, lines);

    ManagerBench b(module);
    QVERIFY(b.start());
    // The mode has to be set before connecting, because it decides which lines the connection
    // writes for VYX1.
    b.manager->setMode(mode);
    ModulationModel *modulation = b.manager->tx()->modulationModel();
    // The value 1 matches neither expected result, 401620000 or 0, so a frequency that the
    // connection fails to reset or read back shows up below.
    modulation->setFrequencyMin(1); // left from an earlier connection
    // Created before the connection, as the reload it watches for happens while connecting.
    QSignalSpy reloads(b.manager->tx(), &TxManager::loadPrepassDataCompleted);

    QVERIFY(b.connect());
    QCOMPARE(b.connectionRequests, lines);
    // The radio settings start afresh; VYX2 and MOX read them back.
    QCOMPARE(modulation->frequencyMin(), module == VyxBoard::VYX2 || module == VyxBoard::MOX ? 401620000u : 0u);
    QVERIFY(!reloads.isEmpty()); // the pass file is read again (the Roamlet: by its clock)
    // The Roamlet's configuration read raises this flag, so it must be lowered again by the time
    // the connection is reported as made.
    QVERIFY(!b.manager->processingData());
}

// Checks that a profile scheduled on the module does not outlive the connection by itself: the
// Roamlet's own switch decides, and the other boards fall back to PREPASS.
void TestDeviceOperations::connectingLeavesModuleScheduling()
{
    QFETCH(VyxBoard::Module, module);

    ManagerBench b(module);
    QVERIFY(b.start());
    // Selected before connecting, to stand for a choice left over from earlier. The Roamlet
    // normally reports its switch as on, which would give this same profile, so its answer is
    // changed to 0 to make the effect visible.
    b.manager->tx()->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
    if (module == VyxBoard::ROAMLET)
        b.device.script().setAnswer(Cmd::PREPASS_EN, { "+PREPASS_EN=0" });
    QVERIFY(b.connect());
    // The Roamlet follows what its configuration says.
    const TxManager::Profile expected = module == VyxBoard::ROAMLET ? TxManager::PERIODIC : TxManager::PREPASS;
    QCOMPARE(b.manager->tx()->selectedProfile(), expected);
}

// The lines and the identity of a row belong together: a board without AT+SN=? in its list keeps
// NOT_AVAILABLE as its serial number, and only the boards asked for AT+ADDR=? have an address to
// show.
void TestDeviceOperations::hardwareInfo_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("identity"); // id, firmware, serial number, address

    // What a board does not report keeps its initial value.
    QTest::newRow("VYX1") << VyxBoard::VYX1 << hardwareVyx1
                          << QStringList { "1A2B3C", "VYX1 FW 1.0.4", "VYX01234567890", "" };
    QTest::newRow("VYX2") << VyxBoard::VYX2 << hardwareModem
                          << QStringList { "0B5E4A7C", "VYX2_2.2.0", NOT_AVAILABLE, "8A1B2C3D" };
    QTest::newRow("MOX") << VyxBoard::MOX << hardwareModem
                         << QStringList { "7F3A91", "MOX_1.1.2", NOT_AVAILABLE, "8A1B2C3D" };
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET << hardwareRoamlet
                             << QStringList { "4D2E8C", "1234,SW1.4.0", NOT_AVAILABLE, "" };
}

void TestDeviceOperations::hardwareInfo()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, identity);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // Connecting has already read the same information. The second call shows that the operation
    // writes the full set of queries again instead of relying on the values already stored.
    b.manager->getHwInfo();
    QCOMPARE(b.takeRequests(), lines);
    const VyxBoard *board = b.manager->board();
    // Comparing one list instead of four values makes a failure name the index that differs, in
    // the order given at the "identity" column.
    QCOMPARE(QStringList({ board->id(), board->firmwareVersion(), board->serialNumber(), board->addr() }), identity);
}

// An empty list of lines is a valid expectation: the operation must then write nothing and still
// not log a failure.
void TestDeviceOperations::linesWritten_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("lines");

    // The typed parameters turn a lambda into an Operation and a braced list into a QStringList.
    // Streamed straight into the row, a lambda would keep its own type and not fit the column.
    const auto row = [](const char *name, VyxBoard::Module module, const Operation &operation,
                        const QStringList &lines) { QTest::newRow(name) << module << operation << lines; };
    using M = VyxBoard;
    using V = VyxManager;

    row("module date", M::VYX2, call(&V::getModuleUtcDate), { "AT+UDATE=?" });
    // The text goes out as given, fraction of a second included.
    row("set module date", M::VYX2, [](V *m) { return QVariant(m->setModuleUtcDate("2026-01-05T09:03:07.250Z")); },
        { "AT+UDATE=2026-01-05T09:03:07.250Z" });
    row("pre-pass switch", M::MOX, call(&V::getPrepassEnable), { "AT+PREPASS_EN=?" });
    row("set pre-pass on", M::MOX, [](V *m) { return QVariant(m->setPrepassEnable(true)); }, { "AT+PREPASS_EN=1" });
    row("set pre-pass off", M::ROAMLET, [](V *m) { return QVariant(m->setPrepassEnable(false)); },
        { "AT+PREPASS_EN=0" });
    row("pre-pass configuration", M::VYX2, call(&V::getPrepassConfig), { "AT+PREPASS_CFG=?" });
    row("position", M::VYX2, call(&V::getGnssPosition), { "AT+POS=?" });
    // No zeros are added to fill up the decimals: 43.5 stays 43.5 and does not become 43.500000.
    row("set position", M::VYX2, [](V *m) { return QVariant(m->setGnssPosition(43.5, 1.25)); }, { "AT+POS=43.5,1.25" });
    // To the sixth decimal at least, whatever the integer part: a position read
    // from the module and set again stays where it was.
    row("set position, six decimals", M::ROAMLET,
        [](V *m) { return QVariant(m->setGnssPosition(43.123456789, -1.98765432)); }, { "AT+POS=43.123457,-1.987654" });
    row("set position, three-digit longitude", M::VYX2,
        [](V *m) { return QVariant(m->setGnssPosition(-89.654321, 179.123456)); }, { "AT+POS=-89.654321,179.123456" });
    // Close to zero six decimals would lose too much, so six significant digits are kept instead:
    // 0.0000123 would shrink to 0.000012, and -0.000004567891 goes out as -0.00000456789. The
    // number must stay in plain notation, without an exponent.
    row("set position near 0", M::MOX, [](V *m) { return QVariant(m->setGnssPosition(0.0000123, -0.000004567891)); },
        { "AT+POS=0.0000123,-0.00000456789" });
    row("orbit data", M::ROAMLET, call(&V::getAopData), { "AT+AOP=?" });
    row("frequency", M::VYX1, call(&V::getTxFrequency), { "AT+ATXFRQ=?" });
    row("power", M::VYX1, call(&V::getTxPower), { "AT+PWR=?" });
    // The method takes a value and returns nothing, so call() does not fit and the lambda itself
    // returns the invalid QVariant.
    row("set power", M::VYX1,
        [](V *m) {
            m->setTxPower(750);
            return QVariant();
        },
        { "AT+PWR=750" });
    row("redundancy", M::ROAMLET, call(&V::getTxRedundancy), { "AT+VYX_REDUN=?" });
    row("set redundancy", M::ROAMLET, [](V *m) { return QVariant(m->setTxRedundancy(7)); }, { "AT+VYX_REDUN=7" });
    row("radio configuration", M::MOX, call(&V::getRadioConfig), { "AT+RCONF=?" });
    // The lower-case digits given here go out in upper case. A second line follows, because the
    // configuration is read back once the device has accepted it.
    row("set radio configuration", M::VYX2,
        [](V *m) {
            m->setRadioConf("00112233445566778899aabbccddeeff");
            return QVariant();
        },
        { "AT+RCONF=00112233445566778899AABBCCDDEEFF", "AT+RCONF=?" });
    row("LoRa", M::ROAMLET, call(&V::getLoRaConfig), loraQueries);
    row("LoRa switch", M::ROAMLET, [](V *m) { return QVariant(m->setLoraEnable()); }, { "AT+LORA_EN=1" });
    row("sensors", M::ROAMLET, call(&V::getSensorsConfig), sensorQueries);
    // A board other than the Roamlet is not asked about sensors, and the call ends without a
    // complaint in the log.
    row("no sensors", M::MOX, call(&V::getSensorsConfig), {});
    row("reset", M::VYX2, [](V *m) { return QVariant(m->resetDevice()); }, { "AT+RST=" });
}

void TestDeviceOperations::linesWritten()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(Operation, operation);
    QFETCH(QStringList, lines);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // Marks the end of the log after connecting, so that the checks below see only what the
    // operation itself adds.
    const qsizetype before = b.log.size();
    const QVariant result = operation(b.manager.get());
    QCOMPARE(b.takeRequests(), lines);
    // An operation without a result gives an invalid QVariant and passes here, while one that
    // returns a bool has to return true.
    QVERIFY(!result.isValid() || result.toBool());
    // Each line reached the log as it went out, and nothing failed.
    for (const QString &line : lines)
        QVERIFY(b.appLog(before).contains("[APP] " + Logger::maskLoRaAppKey(line)));
    QVERIFY(b.appLog(before).filter("Unable").isEmpty());
}

// Each row names one command to fail and what must remain visible of it: a message of the
// operation's own, a stored value, or neither. The device's error or the timeout is logged in any
// case and is not part of "logged".
void TestDeviceOperations::failures_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Cmd::CmdId>("failing");
    QTest::addColumn<bool>("silent"); // else an ERROR answer
    QTest::addColumn<QString>("logged"); // empty: nothing of the operation's own
    QTest::addColumn<QString>("path"); // a value the failure sets, if any
    QTest::addColumn<QVariant>("value");

    // Without a path the test skips the check of the stored value, so rows that only expect a
    // message can leave out the last two arguments.
    const auto row = [](const char *name, VyxBoard::Module module, const Operation &operation, Cmd::CmdId failing,
                        bool silent, const QString &logged, const QString &path = {}, const QVariant &value = {}) {
        QTest::newRow(name) << module << operation << failing << silent << logged << path << value;
    };
    using M = VyxBoard;
    using V = VyxManager;
    const QString na = NOT_AVAILABLE;

    // The connection has already stored a valid ID. A failed read must replace it with
    // NOT_AVAILABLE, so that an old value is not shown as current. The other hardware rows follow
    // the same rule.
    row("ID refused", M::VYX2, call(&V::getHwInfo), Cmd::ID, false, {}, "board.id", na);
    row("ID silent", M::VYX1, call(&V::getHwInfo), Cmd::ID, true, {}, "board.id", na);
    row("firmware refused", M::MOX, call(&V::getHwInfo), Cmd::FW, false, {}, "board.firmwareVersion", na);
    // Whether the LoRa stack is present is judged from the firmware text, so a failed firmware
    // read must also withdraw that flag.
    row("firmware of the Roamlet", M::ROAMLET, call(&V::getHwInfo), Cmd::FW, false, {}, "board.loraStackIntegrated",
        false);
    row("serial number refused", M::VYX1, call(&V::getHwInfo), Cmd::SN, false, {}, "board.serialNumber", na);
    row("address refused", M::VYX2, call(&V::getHwInfo), Cmd::ADDR, false, {}, "board.addr", na);
    row("frequency refused", M::VYX1, call(&V::getTxFrequency), Cmd::ATXFRQ, false, {}, "board.txFrequency", 0u);
    // fromValue() keeps the type ushort. Passed directly, the number would be stored in the
    // QVariant as an int.
    row("power silent", M::VYX1, call(&V::getTxPower), Cmd::PWR, true, {}, "board.txPower",
        QVariant::fromValue(ushort(0)));
    // A refused write differs from a failed read: the stored 500 stays, where a failed read of the
    // power sets 0.
    row(
            "set power refused", M::VYX1,
            [](V *m) {
                m->setTxPower(1000);
                return QVariant();
            },
            Cmd::PWR, false, {}, "board.txPower", QVariant::fromValue(ushort(500)));
    row("module date refused", M::MOX, call(&V::getModuleUtcDate), Cmd::UDATE, false,
        "Unable to get UTC date from MOX");
    row("pre-pass switch refused", M::VYX2, call(&V::getPrepassEnable), Cmd::PREPASS_EN, false,
        "Unable to get prediction pass 'enable' status");
    // The operation adds no message of its own here. The failure shows in its false result and in
    // the device's error in the log.
    row("set pre-pass refused", M::VYX2, [](V *m) { return QVariant(m->setPrepassEnable(true)); }, Cmd::PREPASS_EN,
        false, {});
    row("pre-pass configuration refused", M::ROAMLET, call(&V::getPrepassConfig), Cmd::PREPASS_CFG, false,
        "Unable to get prediction pass config");
    row("position silent", M::VYX2, call(&V::getGnssPosition), Cmd::POS, true, "Unable to get GNSS position");
    row(
            "set position refused", M::MOX, [](V *m) { return QVariant(m->setGnssPosition(10, 20)); }, Cmd::POS, false,
            {}, "tx.prepassProfile.position.latitude", 43.5);
    row("orbit data refused", M::VYX2, call(&V::getAopData), Cmd::AOP, false, "Unable to get AOP data");
    row("redundancy refused", M::ROAMLET, call(&V::getTxRedundancy), Cmd::VYX_REDUN, false,
        "Unable to get Tx redundancy");
    row(
            "set redundancy refused", M::ROAMLET, [](V *m) { return QVariant(m->setTxRedundancy(2)); }, Cmd::VYX_REDUN,
            false, "Unable to set Tx redundancy");
    row("radio configuration refused", M::MOX, call(&V::getRadioConfig), Cmd::RCONF, false,
        "Unable to get radio configuration");
    // This message begins with "Cannot" where the others begin with "Unable", which is why the
    // filter in the test accepts both words.
    row(
            "set radio configuration refused", M::VYX2,
            [](V *m) {
                m->setRadioConf("00112233445566778899AABBCCDDEEFF");
                return QVariant();
            },
            Cmd::RCONF, false, "Cannot set radio configuration!");
    row(
            "reset refused", M::ROAMLET, [](V *m) { return QVariant(m->resetDevice()); }, Cmd::RST, false,
            "Unable to reset ROAMLET");
    row("LoRa device EUI refused", M::ROAMLET, call(&V::getLoRaConfig), Cmd::LORA_DEUI, false,
        "Unable to get LoRa device EUI");
    row("LoRa key silent", M::ROAMLET, call(&V::getLoRaConfig), Cmd::LORA_AKEY, true, "Unable to get LoRa App key");
    row("sensor alert refused", M::ROAMLET, call(&V::getSensorsConfig), Cmd::ALRT_ACC, false,
        "Unable to get sensor alert from ROAMLET");
    row("acquisition period refused", M::ROAMLET, call(&V::getSensorsConfig), Cmd::PACQ, false,
        "Unable to get acquisition period");
}

// Runs the operation twice on one connection, first with a device that answers normally to learn
// which lines it writes, then with one command failing. Both runs must write the same lines, so a
// failure does not cut the operation short.
void TestDeviceOperations::failures()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(Operation, operation);
    QFETCH(Cmd::CmdId, failing);
    QFETCH(bool, silent);
    QFETCH(QString, logged);
    QFETCH(QString, path);
    QFETCH(QVariant, value);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // Known values to recognise later. The rows for a refused power and a refused position expect
    // 500 and 43.5 to stand after both runs, so the accepted write of the first run may not change
    // them either.
    b.manager->board()->setTxFrequency(401650000);
    b.manager->board()->setTxPower(500);
    b.manager->tx()->prepassProfile()->setPosition(Position(43.5, 1.25));
    // What the operation sends when all goes well.
    operation(b.manager.get());
    // Taking the lines also empties the record, so the second run is counted from zero.
    QStringList expectedLines = b.takeRequests();
    // Only the radio configuration is read back after it was accepted.
    if (QTest::currentDataTag() == QLatin1String("set radio configuration refused"))
        expectedLines.removeLast();

    // An empty list of answers makes the device stay silent until the request times out. Error 5
    // is the one logged as an incompatible parameter value, which is checked below.
    if (silent)
        b.device.script().setAnswer(failing, {});
    else
        b.device.script().setError(failing, 5);
    // Both spies start after the successful run, so they count only the signals of the failing
    // one.
    QSignalSpy powerShown(b.manager->board(), &VyxBoard::txPowerChanged);
    QSignalSpy positionShown(b.manager->tx()->prepassProfile(), &PrepassProfile::positionChanged);
    const qsizetype before = b.log.size();
    const QVariant result = operation(b.manager.get());
    // No other failure stops the other requests of an operation.
    QCOMPARE(b.takeRequests(), expectedLines);
    QVERIFY(!result.isValid() || !result.toBool());

    const QStringList app = b.appLog(before);
    // Works in both directions: a silent device must lead to the timeout message, and a refusal
    // must not.
    QCOMPARE(app.contains("[APP] AT command request timeout!"), silent);
    if (!silent)
        QVERIFY(app.contains("[APP] The value of the parameter is incompatible"));
    // Keeps only the operation's own messages, which stand directly after the "[APP] " mark. The
    // device's errors and the lines written are left out.
    const QStringList own = app.filter(QRegularExpression("^\\[APP\\] (Unable|Cannot)"));
    // Comparing the whole list also catches a message logged twice or a second one that was not
    // expected.
    QCOMPARE(own, logged.isEmpty() ? QStringList() : QStringList { "[APP] " + logged });
    if (!path.isEmpty()) {
        const QVariant actual = valueAt(b.manager.get(), path);
        QCOMPARE(actual, value);
    }
    // The views are told the stored value again.
    if (QTest::currentDataTag() == QLatin1String("set power refused"))
        QCOMPARE(powerShown.size(), 1);
    if (QTest::currentDataTag() == QLatin1String("set position refused"))
        QCOMPARE(positionShown.size(), 1);
}

// The last two texts begin with a valid date. They must be rejected as a whole, because what
// follows the date would reach the device as another parameter or as a command line of its own.
void TestDeviceOperations::dateMustBeADate_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("empty") << "";
    QTest::newRow("no date") << "tomorrow";
    QTest::newRow("second parameter") << "2026-01-05T09:03:07Z,1";
    QTest::newRow("second command") << "2026-01-05T09:03:07Z\r\nAT+RST=";
}

void TestDeviceOperations::dateMustBeADate()
{
    QFETCH(QString, date);

    ManagerBench b(VyxBoard::VYX2);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // Created after connecting, because the connection itself reloads the pass data and would add
    // to the count.
    QSignalSpy completions(b.manager->tx(), &TxManager::loadPrepassDataCompleted);
    const QDateTime time = b.manager->tx()->utcDateTime();

    QVERIFY(!b.manager->setModuleUtcDate(date));
    // Lets the event loop run for a moment, so that a line sent with a delay would still be seen
    // by the next check.
    QTest::qWait(20);
    QVERIFY(b.takeRequests().isEmpty());
    QCOMPARE(b.manager->tx()->utcDateTime(), time);
    QCOMPARE(b.appLog().last(), QStringLiteral("[APP] Unable to set UTC date on VYX2"));
    // The pass reload that follows a new date did not happen: not a success.
    QCOMPARE(completions.size(), 1);
    // The signal's argument carries the error text. After the accepted date at the end of this
    // test it is empty.
    QCOMPARE(completions.at(0).at(0).toString(), QStringLiteral("Error: Unable to set UTC date on VYX2"));

    // A refusal of the device ends the same way; an accepted date becomes the program's.
    b.device.script().setError(Cmd::UDATE, 5);
    QVERIFY(!b.manager->setModuleUtcDate("2026-01-05T10:00:00Z"));
    QCOMPARE(completions.size(), 2);
    QVERIFY(!completions.at(1).at(0).toString().isEmpty());
    // Removes the scripted refusal, as the next date would otherwise be refused too.
    b.device.script().clearHooks();
    QVERIFY(b.manager->setModuleUtcDate("2026-01-05T10:00:00.500Z"));
    // The accepted date lies one hour, 3600 seconds, after the bench's time, so this shows that
    // the program has moved to the new date.
    QCOMPARE(b.manager->tx()->utcDateTime(), b.env.now.addSecs(3600));
    QCOMPARE(completions.last().at(0).toString(), QString());
}

// A whole configuration is 16 bytes, written as 32 hexadecimal digits. The last row also has 32
// characters, 30 digits and ",1", so checking the length alone would not reject it.
void TestDeviceOperations::radioConfigurationMustBeWhole_data()
{
    QTest::addColumn<QByteArray>("radioConf");
    QTest::newRow("none") << QByteArray();
    QTest::newRow("15 bytes") << QByteArray("00112233445566778899aabbccddee");
    QTest::newRow("17 bytes") << QByteArray("00112233445566778899aabbccddeeff00");
    QTest::newRow("not hexadecimal") << QByteArray("00112233445566778899aabbccddee,1");
}

void TestDeviceOperations::radioConfigurationMustBeWhole()
{
    QFETCH(QByteArray, radioConf);

    ManagerBench b(VyxBoard::MOX);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // The call returns nothing, so its rejection can be seen only in the log and in the absence of
    // a line.
    b.manager->setRadioConf(radioConf);
    // A modulation without a file on disk reaches the manager as no configuration.
    b.manager->tx()->changeModulationRadioConfiguration(ModulationModel::LDK);
    QTest::qWait(20);
    QVERIFY(b.takeRequests().isEmpty());
    // One message for each of the two attempts above, the direct call and the change of
    // modulation.
    QCOMPARE(b.appLog().filter("Cannot set radio configuration!").size(), 2);
}

// A row without a firmware text leaves the simulated board's own answer in place. The Roamlet
// otherwise reports 1.4.0, which counts as having the stack, so 1.3.9 lies just below it.
void TestDeviceOperations::loraNeedsTheStack_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("firmware");
    QTest::newRow("VYX2") << VyxBoard::VYX2 << "";
    QTest::newRow("Roamlet without the stack") << VyxBoard::ROAMLET << "1234,SW1.3.9";
}

void TestDeviceOperations::loraNeedsTheStack()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, firmware);

    ManagerBench b(module);
    QVERIFY(b.start());
    // Must be set before connecting, because the connection reads the firmware and decides from it
    // whether to ask for the LoRa settings.
    if (!firmware.isEmpty())
        b.device.script().setAnswer(Cmd::FW, { "+FW=" + firmware });
    QVERIFY(b.connect());
    QVERIFY(b.connectionRequests.filter("LORA").isEmpty());
    // Even with LoRa switched on in the program, neither the read nor the write below may send a
    // line.
    b.manager->tx()->setLoraEnabled(true);

    b.manager->getLoRaConfig();
    QVERIFY(!b.manager->setLoRaConfig());
    QTest::qWait(20);
    QVERIFY(b.takeRequests().isEmpty());
    // The read and the write above account for one message each.
    QCOMPARE(b.appLog().filter("LORA CONFIG: This board is not compatible with LoRa").size(),
             module == VyxBoard::ROAMLET ? 3 : 2); // the Roamlet's configuration read asked too
}

void TestDeviceOperations::loraSettingsMustBeWhole()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // After connecting, these settings hold what the device reported. The test changes only the
    // App EUI, so the key, the acknowledgement and the redundancy written further down are the
    // values read earlier.
    LoRaConnectivity *lora = b.manager->tx()->loraConfig();

    // Half an App EUI would go out as a list the device and an import refuse.
    lora->setAppEui(QStringLiteral("00000000"));
    // Eight digits make 4 of the 8 bytes needed. The settings are checked before the first line
    // goes out, so the device does not receive a part of them.
    QVERIFY(!b.manager->setLoRaConfig());
    QTest::qWait(20);
    QVERIFY(b.takeRequests().isEmpty());
    QCOMPARE(b.appLog().last(), QStringLiteral("[APP] Unable to set LoRa configuration"));

    // Whole: written in order, stopping at the first refusal.
    lora->setAppEui(QStringLiteral("0000000000000001"));
    QVERIFY(b.manager->setLoRaConfig());
    // The 16 digits of the App EUI go out as 8 bytes separated by commas, and the key as 16. The
    // device EUI and the LoRa switch are not part of this write.
    QCOMPARE(b.takeRequests(),
             (QStringList { "AT+LORA_AEUI=00,00,00,00,00,00,00,01",
                            "AT+LORA_AKEY=00,11,22,33,44,55,66,77,88,99,AA,BB,CC,DD,EE,FF", "AT+LORA_ACK=0",
                            "AT+LORA_REDUN=2" }));
    b.device.script().setError(Cmd::LORA_AKEY, 5);
    QVERIFY(!b.manager->setLoRaConfig());
    // The App EUI was accepted and the key refused, so the acknowledgement and the redundancy are
    // no longer sent.
    QCOMPARE(b.takeRequests().size(), 2);
    QCOMPARE(b.appLog().last(), QStringLiteral("[APP] Unable to set LoRa configuration"));
}

void TestDeviceOperations::configurationReadOfTheRoamlet()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    // The spy records the arguments of the signal, while the list below records the property at
    // the moment of each signal. Together they show that the property has already changed when the
    // signal is sent.
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);
    QList<bool> processingStates;
    connect(b.manager.get(), &VyxManager::processingDataChanged, this,
            [&] { processingStates.append(b.manager->processingData()); });

    // The connection reads the whole configuration.
    QVERIFY(b.connect());
    // One rise and one fall for the whole read: the separate reads inside it must not make the
    // flag flicker.
    QCOMPARE(processingStates, (QList<bool> { true, false }));
    QCOMPARE(processing.at(1), (QList<QVariant> { QString(), false }));

    VyxManager *m = b.manager.get();
    // Values the simulated Roamlet reports, by their path from the manager. The time of 09:03:07
    // differs from the 09:00:00 the other boards' clocks are set to, so it must have come from the
    // device.
    const QList<std::pair<QString, QVariant>> expected {
        { "tx.selectedProfile", "PREPASS_ON_MODULE" },
        { "tx.utcTime", "Mon Jan 5, 09:03:07" },
        { "tx.prepassProfile.redundancy", QVariant::fromValue(uchar(3)) }, // after the profile
        { "tx.loraEnabled", true },
        { "tx.loraConfig.redundancy", QVariant::fromValue(uchar(2)) },
        { "tx.loraConfig.devEui", "70B3D57ED005A1B2" },
        { "tx.loraConfig.appEui", "0000000000000001" },
        { "tx.loraConfig.appKey", "00112233445566778899AABBCCDDEEFF" },
        { "tx.loraConfig.ackEnabled", false },
        { "board.sensorListModel.acquisitionPeriod", QVariant::fromValue(ushort(3600)) },
        { "tx.prepassProfile.position.latitude", 43.5 },
        { "tx.prepassProfile.position.longitude", 1.25 },
        { "tx.prepassProfile.config.predictionDuration", QVariant::fromValue(quint8(2)) },
        { "tx.prepassProfile.config.minElevation", 5.0 },
    };
    for (const auto &[path, value] : expected) {
        const QVariant actual = valueAt(m, path);
        // Compared as text, so that an enum matches by its name and the exact number type does not
        // matter. The path in the message tells which entry failed.
        QVERIFY2(actual.toString() == value.toString(), qPrintable(path + ": " + actual.toString()));
    }

    SensorModel *sensors = m->board()->sensorListModel();
    // The sensor's Id serves directly as its row in the model.
    const auto role = [sensors](SensorModel::Id id, int r) { return sensors->data(sensors->index(id), r); };
    QVERIFY(role(SensorModel::LIGHT, SensorModel::AlertRole).toBool());
    QCOMPARE(role(SensorModel::LIGHT, SensorModel::ThresholdValuesRole).toString(), QStringLiteral("400,3000"));
    QVERIFY(!role(SensorModel::DRY_CONTACT, SensorModel::AlertRole).toBool());
    QVERIFY(role(SensorModel::PUSH_BUTTON, SensorModel::AlertRole).toBool());
    // The alert list came last and carries the enable flags.
    QVERIFY(!role(SensorModel::GNSS, SensorModel::EnableRole).toBool());
    QVERIFY(role(SensorModel::LIGHT, SensorModel::EnableRole).toBool());

    SatelliteAopModel *satellites = m->tx()->prepassProfile()->satelliteAopModel();
    QCOMPARE(satellites->rowCount(), 2);
    QCOMPARE(satellites->moduleIdents(), QStringLiteral("A5"));
}

void TestDeviceOperations::cancelledWakeUpReadsNothing()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // Done after connecting, because the connection reads the configuration too and would
    // otherwise have to give up as well.
    QVERIFY(b.cancelWakeUps());
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    b.manager->getConfig();
    QVERIFY(!b.manager->processingData());
    // The flag still goes up and down once. A read that gives up must lower it again, or the
    // program would seem busy for good.
    QCOMPARE(processing.size(), 2);
    QCOMPARE(processing.last(), (QList<QVariant> { QString(), false }));

    // The LoRa and sensor reads ask for the wake-up first, and give up too.
    b.manager->getLoRaConfig();
    b.manager->getSensorsConfig();
    b.device.pressButton(); // the requests would now be answered
    QTest::qWait(50);
    QVERIFY(b.takeRequests().isEmpty());
    // Cancelling is the user's choice and not a failure of the device, so no message is expected.
    QVERIFY(b.appLog().filter("Unable").isEmpty());
}

void TestDeviceOperations::disconnectedInsideAnOperation()
{
    ManagerBench b(VyxBoard::VYX1);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // The user disconnects while the first request waits for its answer.
    b.device.script().setAnswer(Cmd::ID, {});
    // Fires while getHwInfo() is still waiting, which works because that wait keeps processing
    // events. The 100 ms must stay shorter than the request's timeout, or the operation would go
    // on to its next query first.
    QTimer::singleShot(100, b.manager.get(), &VyxManager::disconnect);
    const qsizetype before = b.log.size();

    b.manager->getHwInfo();
    // The board is gone when the operation returns, so code that runs after a request must not
    // rely on a board pointer taken before it.
    QVERIFY(!b.manager->board());
    // The firmware and serial number queries that normally follow are dropped.
    QCOMPARE(b.takeRequests(), QStringList { "AT+ID=?" });
    QVERIFY(b.appLog(before).filter("Unable").isEmpty());
    // Without a board these calls must return at once, write nothing and leave the processing flag
    // down.
    b.manager->getConfig();
    b.manager->getSatelliteNextPass();
    QVERIFY(!b.manager->setModuleUtcDate("2026-01-05T10:00:00Z"));
    QVERIFY(!b.manager->processingData());
    QVERIFY(b.takeRequests().isEmpty());
}

// Runs the tests with a QCoreApplication, which gives the event loop that timers and waits need
// without a display. The moc file is included below because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestDeviceOperations)
#include "tst_deviceoperations.moc"
