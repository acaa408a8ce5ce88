/*
 * Drives a VyxManager against a simulated device and checks three paths of one configuration: the
 * upload as command lines, the export of the same lines to a file, and the import that puts them
 * back into the models. Each test starts the bench, connects, and only then changes settings,
 * because connecting reads the device's values into the same models. Results are observed through
 * the requests the device received, the application log and the processingDataChanged signal,
 * which carries a message and an error flag. The list roamletDefaults is the common expectation,
 * so it has to agree with what setRoamletDefaults() sets.
 */
#include "constants.h"
#include "filesizelimit.h"
#include "httptestserver.h"
#include "loraconnectivity.h"
#include "managerbench.h"
#include "prepassprofile.h"
#include "satelliteaop.h"
#include "satelliteaopmodel.h"
#include "sensormodel.h"
#include "txmanager.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using Cmd = AtCmdHandler;

namespace {

const QString appKey = QStringLiteral("00112233445566778899AABBCCDDEEFF");
// No test sets this key before expecting it: it is the one the LoRa settings hold once the bench
// is connected.
const QString appKeyList = QStringLiteral("00,11,22,33,44,55,66,77,88,99,AA,BB,CC,DD,EE,FF");

// A Roamlet with the sensors as they come, the periodic profile and LoRa off.
void setRoamletDefaults(VyxManager *manager)
{
    // Call this after connecting, otherwise the configuration read from the device replaces these
    // values. Every value set here appears in roamletDefaults, so the two must be changed
    // together.
    SensorModel *sensors = manager->board()->sensorListModel();
    for (int row = 0; row < sensors->rowCount(); ++row) {
        sensors->setSensorEnable(quint8(row), true);
        // A sensor alert that is off shows as the leading 0 of its own line, such as
        // "AT+ALRT_ACC=0,4000". The seven flags of ALRT_SENS stay at 1.
        sensors->setSensorAlert(quint8(row), false);
    }
    // Thresholds are kept as text and written as they are after the alert flag: "400,3000" ends up
    // in "AT+ALRT_LIGHT=0,400,3000".
    sensors->setSensorThresholdValues(SensorModel::LIGHT, QStringLiteral("400,3000"));
    sensors->setSensorThresholdValues(SensorModel::ACCELEROMETER, QStringLiteral("4000"));
    sensors->setSensorThresholdValues(SensorModel::DRY_CONTACT, QStringLiteral("1"));
    sensors->setAcquisitionPeriod(3600);
    TxManager *tx = manager->tx();
    tx->setSelectedProfile(TxManager::PERIODIC);
    // Each profile has its own redundancy, and the selected one decides which is written: 4 here
    // becomes "AT+VYX_REDUN=4".
    tx->periodicProfile()->setRedundancy(4);
    tx->setLoraEnabled(false);
    // The position belongs to the pre-pass profile but is written with the periodic profile as
    // well.
    tx->prepassProfile()->setPosition(Position(43.5, 1.25));
}

// Splits a configuration at its CR LF line ends. The terminator of the last line leaves one empty
// entry, which is dropped: "A\r\nB\r\n" gives A and B. Only one is removed, so an extra blank line
// in an export still makes the comparison fail.
QStringList lines(const QByteArray &text)
{
    QStringList result = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// The configuration of a Roamlet with the defaults above: what an upload
// writes and an export holds (the clock read from the device, 09:03:07).
const QStringList roamletDefaults {
    "AT+ALRT_LIGHT=0,400,3000",
    "AT+ALRT_ACC=0,4000",
    "AT+ALRT_DRYC=0,1",
    "AT+ALRT_PB=0",
    "AT+PACQ_SENS=1,1,1,1,1,1,1",
    "AT+ALRT_SENS=1,1,1,1,1,1,1",
    "AT+PACQ=3600",
    "AT+POS=43.5,1.25",
    "AT+UDATE=2026-01-05T09:03:07Z",
    "AT+AOP=A,2026-01-04T22:29:26Z,7195.6,98.54,327.7,-25.3,100.9,0",
    "AT+AOP=5,2026-01-04T21:02:50Z,7180.2,98.72,289.4,-25.2,100.6,-0.04",
    "AT+PREPASS_EN=0",
    "AT+VYX_REDUN=4",
    "AT+LORA_EN=0",
    "AT+RST=",
};

} // namespace

// The device configuration end to end over a real port: its upload to the
// simulated boards, its export to a file and that file's import.
class TestDeviceConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void exportOfTheRoamlet_data();
    void exportOfTheRoamlet();
    void exportIsForTheOwnerOnly();
    void exportFailures_data();
    void exportFailures();
    void exportThenImport();
    void importKeepsTheClock();
    void importStopsAtABadLine_data();
    void importStopsAtABadLine();
    void importOfAMissingFile();

    void uploadEndsWithTheRestore();
    void uploadStopsAtTheFirstRefusal_data();
    void uploadStopsAtTheFirstRefusal();
    void uploadWithLoRaRefused();
    void uploadCancelledAtWakeUp();
    void uploadNeverConfirmed();
    void uploadConfirmationTimesOut();
    void restoreWithoutPendingUpload_data();
    void restoreWithoutPendingUpload();
    void thresholdsMustBeNumbers();
};

// Each row is the default list with the lines that its profile or LoRa setting changes, so the
// rows also fix where the additional lines belong.
void TestDeviceConfiguration::exportOfTheRoamlet_data()
{
    QTest::addColumn<TxManager::Profile>("profile");
    QTest::addColumn<bool>("lora");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("periodic, LoRa off") << TxManager::PERIODIC << false << roamletDefaults;

    QStringList prepass = roamletDefaults;
    // indexOf() needs the exact text of the default line. If that line changes, the search gives
    // -1 and the replacement has no valid place, so adapt these edits with the defaults.
    prepass.replace(prepass.indexOf("AT+PREPASS_EN=0"), "AT+PREPASS_EN=1");
    prepass.replace(prepass.indexOf("AT+VYX_REDUN=4"), "AT+VYX_REDUN=3");
    // Follows the redundancy directly. The two dates are the device's clock and the same time two
    // days later, from the prediction duration of 2 set in the test. The 7 given to setMaxPasses()
    // is none of the fields.
    prepass.insert(prepass.indexOf("AT+VYX_REDUN=3") + 1,
                   "AT+PREPASS_CFG=43.5,1.25,2026-01-05T09:03:07Z,2026-01-07T09:03:07Z,5,90,5,1000,5,30");
    QTest::newRow("module's pre-pass") << TxManager::PREPASS_ON_MODULE << false << prepass;

    QStringList lora = roamletDefaults;
    lora.replace(lora.indexOf("AT+LORA_EN=0"), "AT+LORA_EN=1");
    // Each insertion goes just before the reset, so the lines end up in the order written here and
    // the reset stays last.
    lora.insert(lora.indexOf("AT+RST="), "AT+LORA_AEUI=00,00,00,00,00,00,00,01");
    lora.insert(lora.indexOf("AT+RST="), "AT+LORA_AKEY=" + appKeyList);
    lora.insert(lora.indexOf("AT+RST="), "AT+LORA_ACK=0");
    lora.insert(lora.indexOf("AT+RST="), "AT+LORA_REDUN=2");
    QTest::newRow("LoRa on") << TxManager::PERIODIC << true << lora;
}

void TestDeviceConfiguration::exportOfTheRoamlet()
{
    QFETCH(TxManager::Profile, profile);
    QFETCH(bool, lora);
    QFETCH(QStringList, expected);

    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect()); // reads the device's configuration
    // Comes after the connection and before the row's own settings, because it selects the
    // periodic profile and switches LoRa off.
    setRoamletDefaults(b.manager.get());
    TxManager *tx = b.manager->tx();
    tx->setSelectedProfile(profile);
    // Differs from the periodic 4 on purpose: the periodic rows must still show 4, and only the
    // pre-pass row 3.
    tx->prepassProfile()->setRedundancy(3);
    PrepassConfig config;
    config.setPredictionDuration(2);
    config.setMaxPasses(7); // only the three settings of the user are exported
    tx->prepassProfile()->setConfig(config);
    tx->setLoraEnabled(lora);
    // Created after the setup, so the spy holds the signals of the export alone.
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);
    const QString path = b.env.dirPath("roamlet.conf");

    // Takes a file URL as text, not a plain path. The export is complete when the call returns,
    // which is why the file is read at once.
    b.manager->exportConfig(QUrl::fromLocalFile(path).toString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the whole list, so order matters as well as content, and the reset must come last
    // in the file too.
    QCOMPARE(lines(file.readAll()), expected);
    QCOMPARE(processing.last(), (QList<QVariant> { "Configuration exported!", false }));
    QVERIFY(!b.manager->processingData());
    QVERIFY(b.log.contains("[APP] Config exported successfully!"));
    // Nothing went to the device, and the key never reached the log.
    QTest::qWait(20);
    QVERIFY(b.takeRequests().isEmpty());
    // Looks for a piece of the key in both spellings, with commas as in the command and without as
    // in the settings.
    for (const QString &line : std::as_const(b.log))
        QVERIFY2(!line.contains("AA,BB") && !line.contains("AABB"), qPrintable(line));
}

// An exported file can hold the LoRa application key, so its permissions are checked for a new
// file and for one that was readable by others. LoRa must be enabled, or the key would not be in
// the file.
void TestDeviceConfiguration::exportIsForTheOwnerOnly()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.manager->tx()->setLoraEnabled(true);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // A new file, and one that others could read before.
    const QString fresh = b.env.dirPath("fresh.conf");
    const QString existing = b.env.dirPath("existing.conf");
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older content, longer than nothing\n");
    old.close();
    // Set explicitly, so that the file is readable by others whatever the umask of the test run.
    QVERIFY(old.setPermissions(ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    for (const QString &path : { fresh, existing }) {
        b.manager->exportConfig(QUrl::fromLocalFile(path).toString());
        QFileInfo info(path);
        // Qt reports the current user's rights as separate bits beside the owner's. They are
        // masked out, which leaves the owner, group and other bits to compare.
        QCOMPARE(info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Makes sure the permissions were checked on a file that does hold the key.
        QVERIFY(content.contains("AT+LORA_AKEY=" + appKeyList.toLatin1()));
        // The older text is gone from the start of the file: the export replaces the content and
        // does not append to it.
        QVERIFY(content.startsWith("AT+ALRT_LIGHT="));
    }
}

void TestDeviceConfiguration::exportFailures_data()
{
    // Exactly one flag is set in each row, so the failure has a single cause.
    QTest::addColumn<bool>("noOrbitData");
    QTest::addColumn<bool>("unwritable");
    QTest::addColumn<bool>("diskFull"); // the configuration fits the write buffer: only the last flush fails
    QTest::newRow("orbit data missing, download refused") << true << false << false;
    QTest::newRow("directory missing") << false << true << false;
    QTest::newRow("disk full") << false << false << true;
}

void TestDeviceConfiguration::exportFailures()
{
    QFETCH(bool, noOrbitData);
    QFETCH(bool, unwritable);
    QFETCH(bool, diskFull);

    ManagerBench b(VyxBoard::MOX);
    HttpTestServer server;
    QVERIFY(server.listen());
    // Every download of orbit data fails with this status, so data can only come from the device.
    server.respond(500, QByteArray());
    // The temporary QSettings writes its file when it is destroyed at the end of the statement, so
    // the local server's address is on disk before the bench starts.
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Prepass/aopWebRequestUrl"), server.url(QStringLiteral("/aop")).toString());
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // The two rows about the file need orbit data first; without them the export would fail before
    // it comes to writing.
    if (!noOrbitData)
        b.manager->getAopData();
    // The directory "missing" is never created, so the file in it cannot be opened.
    const QString path = b.env.dirPath(unwritable ? "missing/mox.conf" : "mox.conf");
    QFile older(path);
    // Gives the export something to lose: the checks below read this text back to see that a
    // failed export left it alone.
    if (!unwritable) {
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("AT+POS=1,2\r\n");
        older.close();
    }
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    {
        // The limit object lives only in this block, so it is gone before the checks. Ten bytes
        // are less than a configuration takes; the other rows run without a limit.
        const FileSizeLimit limit { diskFull ? rlim_t(10) : RLIM_INFINITY };
        QVERIFY(limit.isValid());
        b.manager->exportConfig(QUrl::fromLocalFile(path).toString());
    }
    QCOMPARE(processing.last(), (QList<QVariant> { "Unable to export config!", true }));
    QVERIFY(!b.manager->processingData());
    QVERIFY(b.log.contains("[APP] Unable to export config!"));
    QVERIFY(!b.log.contains("[APP] Config exported successfully!"));
    if (noOrbitData) {
        // The upload's own failure first; an older file is not overwritten with half a configuration.
        QCOMPARE(processing.at(processing.size() - 2),
                 (QList<QVariant> { "Unable to set Tx profile configuration!", true }));
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("AT+POS=1,2\r\n"));
    } else if (diskFull) {
        // Nothing half written took its place, and nothing is left beside it.
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("AT+POS=1,2\r\n"));
        // The wildcard and the hidden files also catch a temporary file named after the target, so
        // the list must hold the older file and nothing else.
        QCOMPARE(QDir(b.env.dirPath(".")).entryList({ "mox.conf*" }, QDir::Files | QDir::Hidden),
                 QStringList { "mox.conf" });
    } else {
        QVERIFY(!QFile::exists(path));
    }
}

// Sets unusual values, exports them, changes them all to something else, imports the file and
// compares. The change in the middle matters: a setting that the import ignored would otherwise
// still hold the right value and pass.
void TestDeviceConfiguration::exportThenImport()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    VyxManager *m = b.manager.get();
    TxManager *tx = m->tx();
    PrepassProfile *prepass = tx->prepassProfile();
    SensorModel *sensors = m->board()->sensorListModel();
    LoRaConnectivity *lora = tx->loraConfig();

    // Settings of every kind, numbers near 0 and small orbit values included.
    b.deliver({ "+AOP=a,2026-1-4T22:29:26Z,7195.6,98.54,0.0001,-0.00002,100.9,-0.0000345", "+AOP=end" });
    // Numbers this small get an exponent in Qt's default text form, 1.23e-05 here. They show that
    // whatever form the export writes is read back without loss of digits.
    prepass->setPosition(Position(0.0000123, -0.0000045));
    tx->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
    prepass->setRedundancy(6);
    PrepassConfig config;
    config.setPredictionDuration(3);
    config.setMinElevation(0.00005);
    config.setMinPassDuration(7);
    prepass->setConfig(config);
    // Two different rhythms, every second row enabled and every third with an alert, so flags that
    // are shifted or taken for one another do not compare equal.
    for (int row = 0; row < sensors->rowCount(); ++row) {
        sensors->setSensorEnable(quint8(row), row % 2 == 0);
        sensors->setSensorAlert(quint8(row), row % 3 == 0);
    }
    // A negative threshold has to survive as well, in the field that holds both numbers.
    sensors->setSensorThresholdValues(SensorModel::LIGHT, QStringLiteral("-5,2500"));
    sensors->setSensorThresholdValues(SensorModel::ACCELEROMETER, QStringLiteral("1234"));
    sensors->setSensorThresholdValues(SensorModel::DRY_CONTACT, QStringLiteral("0"));
    sensors->setAcquisitionPeriod(900);
    tx->setLoraEnabled(true);
    lora->setAppEui(QStringLiteral("70B3D57ED0000001"));
    lora->setAppKey(QStringLiteral("FFEEDDCCBBAA99887766554433221100"));
    lora->setAckEnabled(true);
    lora->setRedundancy(5);
    // This pointer is used again after new orbit data and after the import, so the test also
    // relies on the model updating this satellite in place and not rebuilding its list.
    const SatelliteAop *satellite = prepass->satelliteAopModel()->at(0);
    // A copy taken before the export, since the satellite itself is overwritten below.
    const QStringList orbit = satellite->aopDataList();

    const QString path = b.env.dirPath("roundtrip.conf");
    m->exportConfig(QUrl::fromLocalFile(path).toString());
    {
        // Edited by hand: a blank line at the end.
        QFile file(path);
        // The additional line end makes an empty line, which the import has to skip and not treat
        // as a bad entry.
        QVERIFY(file.open(QIODevice::Append));
        file.write("\r\n");
    }

    // Everything changes, then the file brings it back.
    b.deliver({ "+UDATE=2026-1-6T0:0:0Z" });
    prepass->setPosition(Position(10, 20));
    tx->setSelectedProfile(TxManager::PERIODIC);
    prepass->setRedundancy(1);
    // Puts back the default settings, which differ from the 3, 0.00005 and 7 chosen above.
    prepass->setConfig(PrepassConfig());
    for (int row = 0; row < sensors->rowCount(); ++row) {
        sensors->setSensorEnable(quint8(row), false);
        sensors->setSensorAlert(quint8(row), false);
    }
    sensors->setSensorThresholdValues(SensorModel::LIGHT, QStringLiteral("1,2"));
    sensors->setAcquisitionPeriod(60);
    tx->setLoraEnabled(false);
    lora->reset();
    b.deliver({ "+AOP=a,2026-1-1T0:0:0Z,1,2,3,4,5,6", "+AOP=end" });
    // Discards what was sent so far, so that the later check sees only requests caused by the
    // import.
    b.takeRequests();
    const QDateTime programTime = tx->utcDateTime(); // the file's date line does not set it
    QSignalSpy processing(m, &VyxManager::processingDataChanged);

    m->importConfig(QUrl::fromLocalFile(path).toString());
    // The import reports once, at its end, and not for each line.
    QCOMPARE(processing.size(), 1);
    QCOMPARE(processing.last(), (QList<QVariant> { "Configuration imported!", false }));
    QVERIFY(b.log.contains("[APP] Config imported successfully!"));
    QTest::qWait(20);
    QVERIFY(b.takeRequests().isEmpty()); // the import sends nothing

    QCOMPARE(tx->utcDateTime(), programTime);
    QCOMPARE(prepass->position(), Position(0.0000123, -0.0000045));
    QCOMPARE(tx->selectedProfile(), TxManager::PREPASS_ON_MODULE);
    QCOMPARE(prepass->redundancy(), uchar(6));
    QCOMPARE(prepass->config().predictionDuration(), quint8(3));
    // QCOMPARE tolerates only a tiny relative difference between doubles, so a value rounded to
    // 0.0001 or to 0 fails.
    QCOMPARE(prepass->config().minElevation(), 0.00005);
    QCOMPARE(prepass->config().minPassDuration(), quint8(7));
    for (int row = 0; row < sensors->rowCount(); ++row) {
        const QModelIndex index = sensors->index(row);
        if (row != SensorModel::PUSH_BUTTON) // it has no enable flag in the file
            QCOMPARE(sensors->data(index, SensorModel::EnableRole).toBool(), row % 2 == 0);
        // Only sensors with an alert command of their own have an alert flag in the file. For the
        // others the import has nothing to restore, so they are left out.
        if (sensors->data(index, SensorModel::HasAlertCmdRole).toBool())
            QCOMPARE(sensors->data(index, SensorModel::AlertRole).toBool(), row % 3 == 0);
    }
    QCOMPARE(sensors->data(sensors->index(SensorModel::LIGHT), SensorModel::ThresholdValuesRole).toString(),
             QStringLiteral("-5,2500"));
    QCOMPARE(sensors->data(sensors->index(SensorModel::ACCELEROMETER), SensorModel::ThresholdValuesRole).toString(),
             QStringLiteral("1234"));
    QCOMPARE(sensors->acquisitionPeriod(), ushort(900));
    QVERIFY(tx->loraEnabled());
    QCOMPARE(lora->appEui(), QStringLiteral("70B3D57ED0000001"));
    QCOMPARE(lora->appKey(), QStringLiteral("FFEEDDCCBBAA99887766554433221100"));
    QVERIFY(lora->ackEnabled());
    QCOMPARE(lora->redundancy(), quint8(5));
    // Compares all orbit values with the copy made before the export, after the delivery above had
    // replaced them with 1 to 6.
    QCOMPARE(satellite->aopDataList(), orbit);
    QCOMPARE(satellite->semiMajorAxisDrift(), -0.0000345);
}

// An old file must not turn the program's time back, since the pass prediction depends on it. The
// date line stands between two settings, so the test also shows that it is skipped without ending
// the import.
void TestDeviceConfiguration::importKeepsTheClock()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    TxManager *tx = b.manager->tx();
    // A changed time would load the pre-pass data again; the spy must stay empty.
    QSignalSpy reloads(tx, &TxManager::loadPrepassDataCompleted);
    const QDateTime time = tx->utcDateTime();
    // A file exported thirty days ago: its date line holds the clock of then.
    const QString path = b.env.dirPath("month-old.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("AT+POS=12.5,-3.25\r\nAT+UDATE=" + time.addDays(-30).toString(Qt::ISODate).toLatin1()
               + "\r\nAT+PREPASS_EN=1\r\n");
    file.close();
    // Marks the end of the log, so that appLog(before) covers the import alone and not the
    // connection, which may log the time too.
    const qsizetype before = b.log.size();

    b.manager->importConfig(QUrl::fromLocalFile(path).toString());
    QVERIFY(b.log.contains("[APP] Config imported successfully!"));
    QCOMPARE(tx->prepassProfile()->position(), Position(12.5, -3.25));
    // This setting comes after the date line, so the import went on past it.
    QCOMPARE(tx->selectedProfile(), TxManager::PREPASS_ON_MODULE);
    // The program's clock, and the passes that follow it, stay as they are.
    QCOMPARE(tx->utcDateTime(), time);
    QCOMPARE(reloads.size(), 0);
    QCOMPARE(b.appLog(before).filter("UTC time").size(), 0);
}

void TestDeviceConfiguration::importStopsAtABadLine_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("logged");

    // Builds the message for a command that can be read but is no setting of the board. A line
    // that cannot be read at all is reported with its own text instead.
    const auto refused = [](const char *command, const char *board) {
        return QStringLiteral("Configuration not allowed: %1 cannot be imported on %2").arg(command, board);
    };
    QTest::newRow("garbage") << VyxBoard::ROAMLET << "garbage"
                             << "Unable to parse configuration entry: garbage";
    QTest::newRow("data against the pattern") << VyxBoard::ROAMLET << "AT+PACQ=often"
                                              << "Unable to parse configuration entry: AT+PACQ=often";
    // The line has too few bytes and is refused, but its key bytes must not be logged: all that
    // follows the equals sign becomes asterisks.
    QTest::newRow("App key, masked") << VyxBoard::ROAMLET << "AT+LORA_AKEY=00,11"
                                     << "Unable to parse configuration entry: AT+LORA_AKEY=********";
    QTest::newRow("App key after a carriage return, masked")
            << VyxBoard::ROAMLET << "AT+UDATE=2026-1AAT+LORA_AKEY=\r00,11,22,33"
            << "Unable to parse configuration entry: AT+UDATE=2026-1AAT+LORA_AKEY=********";
    // This line fits the Roamlet's pattern, so it is refused by a rule of its own and with its own
    // message.
    QTest::newRow("device EUI") << VyxBoard::ROAMLET << "AT+LORA_DEUI=70,B3,D5,7E,D0,05,A1,B2"
                                << "Configuration not allowed: device EUI cannot be set";
    // The identity, like the firmware, has a pattern on the board because the device answers with
    // it. Having a pattern is therefore not enough to be importable.
    QTest::newRow("identity") << VyxBoard::ROAMLET << "AT+ID=ABCDEF" << refused("ID", "ROAMLET");
    QTest::newRow("firmware") << VyxBoard::VYX2 << "AT+FW=9.9.9" << refused("FW", "VYX2");
    // A well-formed report. If it were applied like an answer, it could end the wait for an
    // acknowledgement that the test sets up.
    QTest::newRow("transmission report") << VyxBoard::MOX << "AT+TX=0,0A0B0C0D" << refused("TX", "MOX");
    QTest::newRow("assertion") << VyxBoard::VYX2 << "AT+ASSERT=boom" << refused("ASSERT", "VYX2");
    QTest::newRow("error") << VyxBoard::VYX2 << "AT+ERROR=5" << refused("ERROR", "VYX2");
    QTest::newRow("next pass") << VyxBoard::MOX << "AT+NEXTPASS=a,2026-1-5T10:2:0Z,2026-1-5T10:14:0Z,720,45"
                               << refused("NEXTPASS", "MOX");
    // A command without a pattern decodes successfully with an empty field, so it must be refused
    // for the board and cannot be left to the decoder.
    QTest::newRow("another board's setting") << VyxBoard::ROAMLET << "AT+SAT=a,3,0" << refused("SAT", "ROAMLET");
    QTest::newRow("sensor on a module") << VyxBoard::VYX2 << "AT+ALRT_PB=1" << refused("ALRT_PB", "VYX2");
}

void TestDeviceConfiguration::importStopsAtABadLine()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, line);
    QFETCH(QString, logged);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // Empties the list of the connection's requests, so the last check covers the import only.
    b.takeRequests();
    TxManager *tx = b.manager->tx();
    // Neither the profile that the file selects nor the default expected afterwards: the change to
    // PERIODIC proves that the second line was applied.
    tx->setSelectedProfile(TxManager::PREPASS);
    tx->setAckPending(true);
    const QDateTime time = tx->utcDateTime();
    const QString path = b.env.dirPath("bad.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two good lines, the bad one, then another: the position and the profile must change, and the
    // import must end at the third line.
    file.write("AT+POS=12.5,-3.25\r\nAT+PREPASS_EN=0\r\n" + line.toUtf8() + "\r\nAT+UDATE=2026-1-9T0:0:0Z\r\n");
    file.close();
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);
    const qsizetype before = b.log.size();

    b.manager->importConfig(QUrl::fromLocalFile(path).toString());
    // The lines before the bad one are applied, nothing after it.
    QCOMPARE(tx->prepassProfile()->position(), Position(12.5, -3.25));
    QCOMPARE(tx->selectedProfile(), TxManager::PERIODIC);
    QCOMPARE(tx->utcDateTime(), time);
    QVERIFY(tx->ackPending()); // no report, no reset came in through the file
    QCOMPARE(processing.size(), 1);
    QCOMPARE(processing.last(), (QList<QVariant> { "Unable to import config!", true }));
    const QStringList app = b.appLog(before);
    // The reason is logged first and the general failure last. Taking the last two entries leaves
    // out whatever the good lines logged before.
    QCOMPARE(app.mid(app.size() - 2), (QStringList { "[APP] " + logged, "[APP] Unable to import config!" }));
    QTest::qWait(20);
    QVERIFY(b.takeRequests().isEmpty());
}

void TestDeviceConfiguration::importOfAMissingFile()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);
    const QString url = QUrl::fromLocalFile(b.env.dirPath("none.conf")).toString();

    // Without a connection, then with one.
    b.manager->importConfig(url);
    // Connecting emits two signals of its own while the configuration is read, and each import
    // emits one. That makes the total of four below.
    QVERIFY(b.connect());
    b.manager->importConfig(url);
    QCOMPARE(processing.size(), 2 + 2); // the connection's configuration read too
    QCOMPARE(processing.last(), (QList<QVariant> { "Unable to import config!", true }));
    QCOMPARE(b.appLog().filter("Unable to import config!").size(), 2);
}

// The full course of an upload: all lines go out during the call, the last one resets the device,
// and success is reported only when the device announces its restored parameters.
void TestDeviceConfiguration::uploadEndsWithTheRestore()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    setRoamletDefaults(b.manager.get());
    // Delays the device's announcement, so that the state in between can be observed before the
    // event loop delivers the end.
    b.device.setResetDelay(200);
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    b.manager->uploadConfig();
    // The same list as the export's, in the same order, with the reset last so that the device
    // restarts with everything written.
    QCOMPARE(b.takeRequests(), roamletDefaults);
    // In progress until the device says its parameters are in force.
    QVERIFY(b.manager->processingData());
    QTRY_VERIFY(!b.manager->processingData());
    QCOMPARE(processing.last(), (QList<QVariant> { "Configuration uploaded!", false }));
    // The negative lookahead drops the entries that show a command being sent, which leaves the
    // messages about the course of the upload.
    const QStringList app = b.appLog().filter(QRegularExpression("^\\[APP\\] (?!AT\\+)"));
    QVERIFY(app.contains("[APP] Uploading current config to ROAMLET..."));
    QVERIFY(app.contains("[APP] Reseting ROAMLET..."));
    QCOMPARE(app.last(), QStringLiteral("[APP] Config uploaded successfully!"));
}

void TestDeviceConfiguration::uploadStopsAtTheFirstRefusal_data()
{
    QTest::addColumn<Cmd::CmdId>("refused");
    QTest::addColumn<QString>("message");
    // The message names the stage that failed, so several commands share one. The reset has a
    // message of its own.
    QTest::newRow("sensor alert") << Cmd::ALRT_ACC << "Unable to set sensor configuration!";
    QTest::newRow("acquisition period") << Cmd::PACQ << "Unable to set sensor configuration!";
    QTest::newRow("position") << Cmd::POS << "Unable to set Tx profile configuration!";
    QTest::newRow("orbit data") << Cmd::AOP << "Unable to set Tx profile configuration!";
    QTest::newRow("redundancy") << Cmd::VYX_REDUN << "Unable to set Tx profile configuration!";
    QTest::newRow("pre-pass configuration") << Cmd::PREPASS_CFG << "Unable to set Prepass configuration!";
    QTest::newRow("reset") << Cmd::RST << "Unable to reset device!";
}

void TestDeviceConfiguration::uploadStopsAtTheFirstRefusal()
{
    QFETCH(Cmd::CmdId, refused);
    QFETCH(QString, message);

    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    setRoamletDefaults(b.manager.get());
    // The pre-pass configuration is sent with this profile only; with the periodic one its row
    // would have nothing to refuse.
    b.manager->tx()->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
    b.device.script().setError(refused, 5);
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    b.manager->uploadConfig();
    // A refusal ends the upload within the call, so nothing is pending here and no waiting is
    // needed.
    QVERIFY(!b.manager->processingData());
    QCOMPARE(processing.last(), (QList<QVariant> { message, true }));
    // Nothing after the refused line; the orbit data stop at their last line only.
    const QStringList sent = b.takeRequests();
    // The equals sign ends the name: "AT+PACQ=" does not match "AT+PACQ_SENS=", which is sent
    // earlier.
    const QString name = "AT+" + Utils::enumToString<Cmd::CmdId>(refused) + "=";
    QVERIFY(!sent.isEmpty() && sent.last().startsWith(name));
    // One match means the refused line was not repeated. Orbit data are exempt because they take
    // several lines with the same name.
    QVERIFY(sent.filter(name).size() == 1 || refused == Cmd::AOP);
    // Leaves time for a late success message, which must not come after a refusal.
    QTest::qWait(100);
    QVERIFY(!b.log.contains("[APP] Config uploaded successfully!"));
}

void TestDeviceConfiguration::uploadWithLoRaRefused()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    setRoamletDefaults(b.manager.get());
    b.manager->tx()->setLoraEnabled(true);
    b.device.script().setError(Cmd::LORA_AKEY, 5);
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    // The rest is written and the device reset, but the upload is no success.
    b.manager->uploadConfig();
    const QStringList sent = b.takeRequests();
    // The refused key ends the LoRa part: the acknowledgement and redundancy lines that follow it
    // in a full list are absent, yet the reset is still sent.
    QCOMPARE(sent.mid(sent.size() - 4),
             (QStringList { "AT+LORA_EN=1", "AT+LORA_AEUI=00,00,00,00,00,00,00,01", "AT+LORA_AKEY=" + appKeyList,
                            "AT+RST=" }));
    QVERIFY(b.appLog().contains("[APP] Unable to set LoRa configuration"));
    // The upload stays in progress until the device has restarted; the LoRa error is kept until
    // then and reported in place of the success.
    QTRY_VERIFY(!b.manager->processingData());
    QCOMPARE(processing.last(), (QList<QVariant> { "Unable to set LoRa configuration!", true }));
    QVERIFY(!b.log.contains("[APP] Config uploaded successfully!"));
}

void TestDeviceConfiguration::uploadCancelledAtWakeUp()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    QVERIFY(b.cancelWakeUps());
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    b.manager->uploadConfig();
    QVERIFY(!b.manager->processingData());
    // Giving up at the wake-up is no error: the message is empty and the flag false, which only
    // ends the progress state.
    QCOMPARE(processing.last(), (QList<QVariant> { QString(), false }));
    // Waking the device afterwards must not send the abandoned configuration after all.
    b.device.pressButton();
    QTest::qWait(50);
    QVERIFY(b.takeRequests().isEmpty());
}

void TestDeviceConfiguration::uploadNeverConfirmed()
{
    // The device accepts the reset but never says its parameters are restored.
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    // One hour in milliseconds, far longer than the test runs, so the confirmation never arrives.
    b.device.setResetDelay(60 * 60 * 1000);
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    b.manager->uploadConfig();
    QVERIFY(b.takeRequests().contains("AT+RST="));
    QTest::qWait(100);
    QVERIFY(b.manager->processingData());
    // Disconnecting has to end the wait, otherwise the manager would stay in progress with no
    // device left to confirm.
    b.manager->disconnect();
    QVERIFY(!b.manager->processingData());
    QCOMPARE(processing.last(), (QList<QVariant> { "Configuration upload not confirmed!", true }));
}

void TestDeviceConfiguration::uploadConfirmationTimesOut()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.device.setResetDelay(60 * 60 * 1000);
    // Found by its object name, so that name is part of what the test relies on. The check below
    // stops the test if it is renamed.
    auto *confirmation = b.manager->findChild<QTimer *>(QStringLiteral("uploadConfirmationTimer"));
    QVERIFY(confirmation);
    // Set before the upload starts the wait, and long enough to see the pending state first.
    confirmation->setInterval(300); // the real wait is far longer
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);

    b.manager->uploadConfig();
    QVERIFY(b.takeRequests().contains("AT+RST="));
    QVERIFY(b.manager->processingData());
    // The upload, import and export are usable again, with the reason.
    QTRY_VERIFY(!b.manager->processingData());
    QCOMPARE(processing.last(), (QList<QVariant> { "Configuration upload not confirmed!", true }));
    QCOMPARE(b.appLog().last(), QStringLiteral("[APP] Unable to confirm the configuration upload on ROAMLET"));

    // A confirmation after the failure was reported is no success.
    const qsizetype reported = processing.size();
    b.deliver({ "ROAMLET -- PARAMETERS RESTORED" });
    QCOMPARE(processing.size(), reported);
    QVERIFY(!b.log.contains("[APP] Config uploaded successfully!"));
}

void TestDeviceConfiguration::restoreWithoutPendingUpload_data()
{
    QTest::addColumn<Cmd::CmdId>("refused"); // by the device during an upload first; OK for none
    // OK stands for no refusal, so this row runs no upload before the announcement.
    QTest::newRow("manual reset") << Cmd::OK;
    QTest::newRow("after a refused reset") << Cmd::RST;
    QTest::newRow("after a refused position") << Cmd::POS;
}

void TestDeviceConfiguration::restoreWithoutPendingUpload()
{
    QFETCH(Cmd::CmdId, refused);

    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    if (refused != Cmd::OK) {
        b.device.script().setError(refused, 5);
        // A refused upload must also clear its wait for the confirmation. If it did not, the
        // announcement below would be taken for its success.
        b.manager->uploadConfig();
        QVERIFY(!b.manager->processingData());
    }
    // Created after the failed upload, so its signals are not counted.
    QSignalSpy processing(b.manager.get(), &VyxManager::processingDataChanged);
    const qsizetype before = b.log.size();

    // The device says its parameters are restored, but no upload waits for it.
    b.deliver({ "ROAMLET -- PARAMETERS RESTORED" });
    QTest::qWait(20);
    QCOMPARE(processing.size(), 0);
    QVERIFY(!b.manager->processingData());
    // The announcement adds no application entry either, since a device can also be reset by hand.
    QCOMPARE(b.appLog(before), QStringList());
}

void TestDeviceConfiguration::thresholdsMustBeNumbers()
{
    ManagerBench b(VyxBoard::ROAMLET);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    setRoamletDefaults(b.manager.get());
    // The line break would end the alert command early and turn the rest into a second command,
    // here a reset. Thresholds are written as text, so they have to be checked before sending.
    b.manager->board()->sensorListModel()->setSensorThresholdValues(SensorModel::ACCELEROMETER,
                                                                    QStringLiteral("4000\r\nAT+RST="));

    // The text is logged in quotes with its line break escaped, so the expected message contains
    // backslashes and no real break.
    QTest::ignoreMessage(QtCriticalMsg, "Sensor threshold refused: \"4000\\r\\nAT+RST=\"");
    QVERIFY(!b.manager->setSensorsConfig());
    // The light alert comes first and is already sent. The refused threshold then stops the
    // sequence, so neither its own line nor any later one goes out.
    QCOMPARE(b.takeRequests(), QStringList { "AT+ALRT_LIGHT=0,400,3000" });
    QCOMPARE(b.appLog().last(), QStringLiteral("[APP] Unable to set sensor alert on ROAMLET"));
}

QTEST_GUILESS_MAIN(TestDeviceConfiguration)
#include "tst_deviceconfiguration.moc"
