/*
 * Runs Qt Test checks on the boards that BoardFactory creates, mostly as pairs of a _data slot
 * that fills a table and a test slot that fetches one row of it. A test builds a fresh board, acts
 * on it through setters or the meta-object, then reads the state back. Where notifications matter,
 * the action is passed to signalsDuring, which attaches a SignalRecorder for just that call and
 * returns the signal names in order. No board is shared between rows, so rows can run alone or in
 * any order.
 */
#include "boardfactory.h"
#include "roamlet.h"
#include "utils.h"
#include "vyxboard.h"

#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using BoardSetter = std::function<void(VyxBoard *)>;
// Needed so that a std::function can be stored in a test table column and fetched again with
// QFETCH.
Q_DECLARE_METATYPE(BoardSetter)

namespace {

// NA is left out because the factory returns null for it, and the loop that uses this list leads
// to a dereference of the board.
const QList<VyxBoard::Module> allBoards { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX, VyxBoard::ROAMLET };

// The board gets no QObject parent, so the unique_ptr is its sole owner and no parent can delete
// it a second time.
std::unique_ptr<VyxBoard> makeBoard(VyxBoard::Module module, qint32 baudRate)
{
    return std::unique_ptr<VyxBoard>(BoardFactory::create(module, nullptr, baudRate));
}

std::unique_ptr<VyxBoard> makeBoard(VyxBoard::Module module)
{
    return makeBoard(module, BoardFactory::defaultBaudRate(module));
}

} // namespace

// Records the names of the signals an object emits, in order.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    // Connects to each signal from methodOffset() onwards, which skips inherited ones such as
    // destroyed. This relies on the source reporting the meta-object of the class that declares
    // the signals: a Roamlet reports VyxBoard's, so its VyxBoard signals are recorded too. If
    // Roamlet had a meta-object of its own, the offset would move past them and nothing from
    // VyxBoard would be seen.
    explicit SignalRecorder(QObject *source)
    {
        const QMetaObject *meta = source->metaObject();
        // The signals are known only at run time, so the connection is made from QMetaMethod to
        // QMetaMethod. A slot without parameters accepts signals with any arguments. Renaming
        // record() means changing this string as well.
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("record()"));
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(source, meta->method(i), this, record);
        }
    }

    QStringList names;

private slots:
    // sender() and senderSignalIndex() are meaningful only while a signal is calling this slot.
    // Source and recorder live in the same thread, so the call is direct and names grows in
    // emission order.
    void record() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

// Names of the signals `board` emits while `action` runs, in order.
QStringList signalsDuring(VyxBoard *board, const std::function<void()> &action)
{
    // The recorder is local, so its connections end on return. A second call on the same board
    // starts with an empty list and does not count signals twice.
    SignalRecorder recorder(board);
    action();
    return recorder.names;
}

// The four board types: what each constructor fixes, the setters' signals and
// the Roamlet's firmware rule for its LoRa stack.
class TestVyxBoard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: a slot ending in _data supplies the rows for the slot
    // with the same name without that suffix.
    void construction_data();
    void construction();
    void lineSettingsTakeTheGivenRate_data();
    void lineSettingsTakeTheGivenRate();
    void noBoardForNa();
    void setModuleRenames_data();
    void setModuleRenames();
    void settersAlwaysEmit_data();
    void settersAlwaysEmit();
    void roamletFirmwareRule_data();
    void roamletFirmwareRule();
    void roamletOverrideReachedThroughBase();
    void modulesIgnoreFirmwareRule_data();
    void modulesIgnoreFirmwareRule();
    void roamletSensors_data();
    void roamletSensors();
    void roamletSensorsGoWithTheBoard();
};

void TestVyxBoard::construction_data()
{
    // The type of each value streamed into a row must match its column exactly and in the same
    // order; a string literal counts as a QString.
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<qint32>("defaultBaudRate");
    QTest::addColumn<int>("patternCount");
    QTest::addColumn<Logger::Source>("logSource");
    QTest::addColumn<bool>("isAwake");
    QTest::addColumn<bool>("loraCompatible");
    QTest::addColumn<QString>("loraMinVersion");
    QTest::addColumn<bool>("hasSensors");
    QTest::addColumn<bool>("payloadOptions");

    QTest::newRow("VYX1") << VyxBoard::VYX1 << 9600 << 9 << Logger::VYX << true << false << QString() << false
                          << false;
    QTest::newRow("VYX2") << VyxBoard::VYX2 << 9600 << 19 << Logger::VYX << true << false << QString() << false
                          << true;
    QTest::newRow("MOX") << VyxBoard::MOX << 9600 << 17 << Logger::VYX << true << false << QString() << false
                         << false;
    // The one row that starts asleep, is LoRa compatible and carries a sensor model.
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET << 115200 << 24 << Logger::RLT << false << true << "1.4" << true
                             << false;
}

void TestVyxBoard::construction()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(qint32, defaultBaudRate);
    QFETCH(int, patternCount);
    QFETCH(Logger::Source, logSource);
    QFETCH(bool, isAwake);
    QFETCH(bool, loraCompatible);
    QFETCH(QString, loraMinVersion);
    QFETCH(bool, hasSensors);
    QFETCH(bool, payloadOptions);

    QCOMPARE(BoardFactory::defaultBaudRate(module), defaultBaudRate);

    // Owns the board created below, so the board is freed even when a failed check returns early.
    QObject parent;
    VyxBoard *board = BoardFactory::create(module, &parent, defaultBaudRate);
    QVERIFY(board);
    QCOMPARE(board->parent(), &parent);
    // QML sees every board type as a VyxBoard.
    QCOMPARE(board->metaObject(), &VyxBoard::staticMetaObject);

    // The line settings are held as qint32 while the expected values are enums, hence the casts:
    // QCOMPARE needs both sides to have the same type.
    const SerialPortSettings line = board->serialSettings();
    QCOMPARE(line.baudRate, defaultBaudRate);
    QCOMPARE(line.dataBits, qint32(QSerialPort::Data8));
    QCOMPARE(line.parity, qint32(QSerialPort::NoParity));
    QCOMPARE(line.stopBits, qint32(QSerialPort::OneStop));
    QCOMPARE(line.flowControl, qint32(QSerialPort::NoFlowControl));

    QCOMPARE(board->responsePatterns().size(), patternCount);
    QCOMPARE(board->logSource(), logSource);
    QCOMPARE(board->isAwake(), isAwake);
    QCOMPARE(board->loraCompatible(), loraCompatible);
    QCOMPARE(board->loraMinVersion(), loraMinVersion);
    // False for the Roamlet as well, because the flag depends on a firmware version that has not
    // been set yet.
    QCOMPARE(board->loraStackIntegrated(), false);
    QCOMPARE(board->sensorListModel() != nullptr, hasSensors);
    QCOMPARE(board->offersPayloadOptions(), payloadOptions);

    // The manager sets type and port; the device fills in the rest.
    QCOMPARE(board->module(), VyxBoard::NA);
    QCOMPARE(board->name(), QStringLiteral("NA"));
    QCOMPARE(board->port(), QStringLiteral("NA"));
    QCOMPARE(board->id(), QStringLiteral("NA"));
    QCOMPARE(board->serialNumber(), QStringLiteral("NA"));
    QCOMPARE(board->firmwareVersion(), QStringLiteral("NA"));
    // Unlike the text fields above, the address starts as null and not as "NA".
    QVERIFY(board->addr().isNull());
    QCOMPARE(board->txFrequency(), 0u);
    QCOMPARE(board->txPower(), ushort(0));
}

void TestVyxBoard::lineSettingsTakeTheGivenRate_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<qint32>("baudRate");

    for (const VyxBoard::Module module : allBoards) {
        // Crossing each board with both rates gives eight rows, such as "VYX1 115200" and "ROAMLET
        // 9600". A constructor that ignored its argument and used its default would fail one of
        // its two rows.
        for (const qint32 rate : { 9600, 115200 }) {
            const QString name = Utils::enumToString<VyxBoard::Module>(module) + " " + QString::number(rate);
            QTest::newRow(qPrintable(name)) << module << rate;
        }
    }
}

void TestVyxBoard::lineSettingsTakeTheGivenRate()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(qint32, baudRate);

    QCOMPARE(makeBoard(module, baudRate)->serialSettings().baudRate, baudRate);
}

void TestVyxBoard::noBoardForNa()
{
    QObject parent;
    QCOMPARE(BoardFactory::create(VyxBoard::NA, &parent, 9600), nullptr);
    // A null result alone would not show a half-built board left attached to the parent, so the
    // parent must have no children either.
    QVERIFY(parent.children().isEmpty());
    QCOMPARE(BoardFactory::defaultBaudRate(VyxBoard::NA), 0);
}

void TestVyxBoard::setModuleRenames_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("name");

    QTest::newRow("VYX1") << VyxBoard::VYX1 << "VYX1";
    QTest::newRow("VYX2") << VyxBoard::VYX2 << "VYX2";
    QTest::newRow("MOX") << VyxBoard::MOX << "MOX";
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET << "ROAMLET";
    // A new board already reports NA, so this row sets the value it holds and still expects both
    // signals.
    QTest::newRow("NA") << VyxBoard::NA << "NA";
}

void TestVyxBoard::setModuleRenames()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, name);

    // The object is a Roamlet in every row, which shows that the reported module and name follow
    // setModule and not the concrete class.
    const auto board = makeBoard(VyxBoard::ROAMLET);
    const QStringList emitted = signalsDuring(board.get(), [&] { board->setModule(module); });
    QCOMPARE(emitted, (QStringList { "moduleChanged", "nameChanged" }));
    QCOMPARE(board->module(), module);
    QCOMPARE(board->name(), name);
    // Reads the name again through the property system, the route QML takes.
    QCOMPARE(board->property("name").toString(), name);
}

void TestVyxBoard::settersAlwaysEmit_data()
{
    QTest::addColumn<BoardSetter>("setter");
    // The rows wrap the property name in QByteArray, since a bare literal would be a QString and
    // not match this column. The lambdas are wrapped in BoardSetter for the same reason.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("port") << BoardSetter([](VyxBoard *b) { b->setPort("/dev/ttyUSB0"); }) << QByteArray("port")
                          << QVariant("/dev/ttyUSB0");
    QTest::newRow("id upper-cased") << BoardSetter([](VyxBoard *b) { b->setId("ab12"); }) << QByteArray("id")
                                    << QVariant("AB12");
    QTest::newRow("addr upper-cased") << BoardSetter([](VyxBoard *b) { b->setAddr("0a1b"); })
                                      << QByteArray("addr") << QVariant("0A1B");
    QTest::newRow("serial number kept as is")
            << BoardSetter([](VyxBoard *b) { b->setSerialNumber("vyx01234567890"); })
            << QByteArray("serialNumber") << QVariant("vyx01234567890");
    QTest::newRow("firmware kept as is") << BoardSetter([](VyxBoard *b) { b->setFirmwareVersion("v1.0a"); })
                                         << QByteArray("firmwareVersion") << QVariant("v1.0a");
    QTest::newRow("tx frequency") << BoardSetter([](VyxBoard *b) { b->setTxFrequency(401650000u); })
                                  << QByteArray("txFrequency") << QVariant(401650000u);
    // fromValue keeps the type ushort; passing a ushort to the QVariant constructor would promote
    // it to int.
    QTest::newRow("tx power") << BoardSetter([](VyxBoard *b) { b->setTxPower(500); }) << QByteArray("txPower")
                              << QVariant::fromValue(ushort(500));
    // A VYX2 starts awake, so this row changes the state on its first call while the next row
    // never changes it. Both expect two signals.
    QTest::newRow("asleep") << BoardSetter([](VyxBoard *b) { b->setIsAwake(false); }) << QByteArray("isAwake")
                            << QVariant(false);
    QTest::newRow("awake") << BoardSetter([](VyxBoard *b) { b->setIsAwake(true); }) << QByteArray("isAwake")
                           << QVariant(true);
}

void TestVyxBoard::settersAlwaysEmit()
{
    QFETCH(BoardSetter, setter);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, stored);

    const auto board = makeBoard(VyxBoard::VYX2);
    // An unknown property name gives index -1 and an invalid QMetaProperty, which the next check
    // catches.
    const QMetaProperty meta = board->metaObject()->property(board->metaObject()->indexOfProperty(property));
    QVERIFY(meta.isValid());
    // The expected signal comes from the property's own NOTIFY declaration, so the test also ties
    // each setter to the signal that bindings listen to.
    const QString signal = QString::fromLatin1(meta.notifySignal().name());

    // The second call stores the same value and still announces it.
    const QStringList emitted = signalsDuring(board.get(), [&] {
        setter(board.get());
        setter(board.get());
    });
    // The comparison is exact: a missing signal or an extra one of another name fails it.
    QCOMPARE(emitted, (QStringList { signal, signal }));
    QCOMPARE(board->property(property), stored);
}

void TestVyxBoard::roamletFirmwareRule_data()
{
    QTest::addColumn<QString>("version");
    // Tells whether the text has the form the Roamlet can parse. When it is false, the test
    // expects the critical message and a cleared flag.
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("integrated");

    QTest::newRow("1.4.0, the minimum") << "123,SW1.4.0" << true << true;
    QTest::newRow("1.3.9, just below") << "123,SW1.3.9" << true << false;
    QTest::newRow("1.5.0") << "1,SW1.5.0" << true << true;
    QTest::newRow("1.0.0") << "1,SW1.0.0" << true << false;
    // The minor number 0 is below 4, yet the higher major wins. The next row is the reverse: minor
    // 9 does not make up for major 0.
    QTest::newRow("2.0.0, next major") << "7,SW2.0.0" << true << true;
    QTest::newRow("0.9.9, older major") << "7,SW0.9.9" << true << false;
    // 1.10 is numerically above 1.4, but the parser takes single digits only, so the version
    // counts as unreadable and the flag stays false.
    QTest::newRow("two-digit minor") << "12,SW1.10.0" << false << false;
    QTest::newRow("two-digit major") << "12,SW10.4.0" << false << false;
    QTest::newRow("no build number") << "SW1.4.0" << false << false;
    QTest::newRow("trailing text") << "12,SW1.4.0-rc1" << false << false;
    QTest::newRow("not available") << "NA" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestVyxBoard::roamletFirmwareRule()
{
    QFETCH(QString, version);
    QFETCH(bool, readable);
    QFETCH(bool, integrated);

    Roamlet roamlet(nullptr, Roamlet::DefaultBaudRate);
    // Start from the other state, so that a rule that never changes the flag fails.
    if (!integrated)
        roamlet.setFirmwareVersion(QStringLiteral("1,SW1.4.0"));
    // Confirms the starting point: a new Roamlet is false for rows that expect true, and one given
    // 1.4.0 is true for rows that expect false.
    QCOMPARE(roamlet.loraStackIntegrated(), !integrated);

    if (!readable) {
        // Must be registered before the call that logs. Each registration covers one message and
        // fails the test if that message never comes, so it is repeated before the second call.
        QTest::ignoreMessage(QtCriticalMsg,
                             "Unable to identify Roamlet firmware version and detect LoRa connectivity status");
    }
    const QStringList emitted = signalsDuring(&roamlet, [&] { roamlet.setFirmwareVersion(version); });
    // Both signals are expected in this order for unreadable versions too.
    QCOMPARE(emitted, (QStringList { "firmwareVersionChanged", "loraStackIntegratedChanged" }));
    QCOMPARE(roamlet.firmwareVersion(), version);
    QCOMPARE(roamlet.loraStackIntegrated(), integrated);
    QCOMPARE(roamlet.isLoraStackIntegrated(), integrated);

    // The same version again still announces both.
    if (!readable) {
        QTest::ignoreMessage(QtCriticalMsg,
                             "Unable to identify Roamlet firmware version and detect LoRa connectivity status");
    }
    const QStringList again = signalsDuring(&roamlet, [&] { roamlet.setFirmwareVersion(version); });
    QCOMPARE(again, emitted);
}

void TestVyxBoard::roamletOverrideReachedThroughBase()
{
    // The dispatcher calls the setter through a VyxBoard pointer, QML through the meta-object.
    const auto board = makeBoard(VyxBoard::ROAMLET);
    // Works only if the setter is virtual; a call bound to VyxBoard would leave the flag false.
    board->setFirmwareVersion(QStringLiteral("5,SW1.4.2"));
    QVERIFY(board->loraStackIntegrated());

    // invokeMethod returns false if no invokable method matches the name and argument type. The
    // board lives in this thread, so the call has finished before the flag is read. Going from
    // 1.4.2 down to 1.3.2 means the flag must really change.
    QVERIFY(QMetaObject::invokeMethod(board.get(), "setFirmwareVersion", Q_ARG(QString, "5,SW1.3.2")));
    QVERIFY(!board->loraStackIntegrated());
}

void TestVyxBoard::modulesIgnoreFirmwareRule_data()
{
    QTest::addColumn<VyxBoard::Module>("module");

    QTest::newRow("VYX1") << VyxBoard::VYX1;
    QTest::newRow("VYX2") << VyxBoard::VYX2;
    QTest::newRow("MOX") << VyxBoard::MOX;
}

void TestVyxBoard::modulesIgnoreFirmwareRule()
{
    QFETCH(VyxBoard::Module, module);

    const auto board = makeBoard(module);
    // Version 2.0.0 would set the flag on a Roamlet, so its staying false here, with no LoRa
    // signal, shows the rule is confined to that class.
    const QStringList emitted
            = signalsDuring(board.get(), [&] { board->setFirmwareVersion(QStringLiteral("1,SW2.0.0")); });
    QCOMPARE(emitted, QStringList { "firmwareVersionChanged" });
    QVERIFY(!board->loraStackIntegrated());
}

void TestVyxBoard::roamletSensors_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasAlertCmd");
    QTest::addColumn<QString>("thresholdTitle");
    // Values pair with the comma-separated titles by position: "Low,High" with "400,3000" means
    // 400 for Low and 3000 for High. Sensors without thresholds have an empty title and "NA", and
    // the push button shows that an alert command does not imply a threshold.
    QTest::addColumn<QString>("thresholdValues");

    QTest::newRow("GNSS") << 0 << "GNSS" << false << "" << "NA";
    QTest::newRow("temperature") << 1 << "Temperature" << false << "" << "NA";
    QTest::newRow("humidity") << 2 << "Humidity" << false << "" << "NA";
    QTest::newRow("pressure") << 3 << "Pressure" << false << "" << "NA";
    QTest::newRow("light") << 4 << "Light" << true << "Low,High" << "400,3000";
    QTest::newRow("accelerometer") << 5 << "Accelerometer" << true << "Bound" << "4000";
    QTest::newRow("dry contact") << 6 << "Dry contact" << true << "Active level" << "1";
    QTest::newRow("push button") << 7 << "Push button" << true << "" << "NA";
}

void TestVyxBoard::roamletSensors()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(bool, hasAlertCmd);
    QFETCH(QString, thresholdTitle);
    QFETCH(QString, thresholdValues);

    const auto board = makeBoard(VyxBoard::ROAMLET);
    // The model belongs to the board, so it must not be deleted here or used after the board is
    // gone.
    const SensorModel *model = board->sensorListModel();
    QCOMPARE(model->rowCount(), 8);
    QCOMPARE(model->acquisitionPeriod(), ushort(3600));

    const QModelIndex index = model->index(row, 0);
    // Sensor ids equal row numbers, so reordering the sensors changes their ids too.
    QCOMPARE(model->data(index, SensorModel::IdRole).toInt(), row);
    QCOMPARE(model->data(index, SensorModel::NameRole).toString(), name);
    QCOMPARE(model->data(index, SensorModel::EnableRole).toBool(), true);
    QCOMPARE(model->data(index, SensorModel::AlertRole).toBool(), false);
    QCOMPARE(model->data(index, SensorModel::HasAlertCmdRole).toBool(), hasAlertCmd);
    QCOMPARE(model->data(index, SensorModel::ThresholdTitleRole).toString(), thresholdTitle);
    QCOMPARE(model->data(index, SensorModel::ThresholdValuesRole).toString(), thresholdValues);
}

void TestVyxBoard::roamletSensorsGoWithTheBoard()
{
    auto board = makeBoard(VyxBoard::ROAMLET);
    // A QPointer turns null when its object is destroyed, which lets the test look at the model
    // after the board has gone; a raw pointer would dangle.
    QPointer<SensorModel> model = board->sensorListModel();
    QCOMPARE(model->parent(), board.get());
    const SensorModel::SensorMap sensors = model->sensorMap();
    QList<QPointer<Sensor>> watched;
    for (Sensor *sensor : sensors) {
        // The sensors are children of the board and not of the model, so it is the board's
        // destruction that frees them.
        QCOMPARE(sensor->parent(), board.get());
        watched << sensor;
    }

    // Destroys the board and, through QObject parenthood, the model and sensors checked next.
    board.reset();
    QVERIFY(model.isNull());
    for (const QPointer<Sensor> &sensor : watched)
        QVERIFY(sensor.isNull());
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because classes with Q_OBJECT are defined in this .cpp.
QTEST_GUILESS_MAIN(TestVyxBoard)
#include "tst_vyxboard.moc"
