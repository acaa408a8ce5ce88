/*
 * Exercises the sensor items and the list model over them, first through the sensors that a
 * Roamlet builds, then through small maps built by hand. A new board is made before each test
 * function and data row, so a write made by one test is not seen by the next. The tests write
 * through setData() or the setters taking a row or an Id, then read back through data(), the
 * Sensor objects and the dataChanged signal. The last tests hold the global sensorAlertCmdMap
 * against the sensors of the board.
 */
#include "roamlet.h"
#include "sensormodel.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// addColumn() and QFETCH store the sensor Id in a test table, which needs the enum known to the
// meta-type system.
Q_DECLARE_METATYPE(SensorModel::Id)

// The sensor items, their list model and the map from sensor to alert command.
class TestSensorModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds init() and cleanup() by name and runs them around each test function and each
    // of its data rows.
    void init();
    void cleanup();

    void sensorWithoutThresholdHoldsNa_data();
    void sensorWithoutThresholdHoldsNa();
    void roleNames();
    void setDataAnnouncesEveryWrite_data();
    void setDataAnnouncesEveryWrite();
    void clearingEnableKeepsAlert();
    void writesOutsideTheModelAreRefused();
    void writesByRowAndId();
    void rowOfSensor();
    void partialMap();
    void emptyMap();
    void acquisitionPeriod();
    void alertCmdMapBothWays_data();
    void alertCmdMapBothWays();
    void commandsWithoutSensor();

private:
    std::unique_ptr<Roamlet> m_roamlet; // holds the eight sensors and their model
    // Obtained from m_roamlet, so it is set and cleared together with the board.
    SensorModel *m_model = nullptr;
};

void TestSensorModel::init()
{
    m_roamlet = std::make_unique<Roamlet>(nullptr, Roamlet::DefaultBaudRate);
    m_model = m_roamlet->sensorListModel();
}

void TestSensorModel::cleanup()
{
    m_roamlet.reset();
    m_model = nullptr;
}

// The title decides: without one the values "4000" are dropped and "NA" is stored. With one the
// values are kept as given, even when empty.
void TestSensorModel::sensorWithoutThresholdHoldsNa_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("stored");

    QTest::newRow("with title") << "Bound" << "4000" << "4000";
    QTest::newRow("empty title") << "" << "4000" << "NA";
    QTest::newRow("null title") << QString() << "4000" << "NA";
    QTest::newRow("title, empty values") << "Bound" << "" << "";
}

void TestSensorModel::sensorWithoutThresholdHoldsNa()
{
    QFETCH(QString, title);
    QFETCH(QString, values);
    QFETCH(QString, stored);

    const Sensor sensor(nullptr, QStringLiteral("Accelerometer"), true, false, true, title, values);
    QCOMPARE(sensor.thresholdValues(), stored);
    // An empty and a null QString compare equal, so the null row does not tell which of the two
    // the sensor keeps.
    QCOMPARE(sensor.thresholdTitle(), title);
    QCOMPARE(sensor.name(), QStringLiteral("Accelerometer"));
    QVERIFY(sensor.enable());
    QVERIFY(!sensor.alert());
    QVERIFY(sensor.hasAlertCmd());
}

void TestSensorModel::roleNames()
{
    // The names are the fields the QML delegates read.
    const QHash<int, QByteArray> expected {
        { 257, "id" },           { 258, "name" },           { 259, "enable" },          { 260, "alert" },
        { 261, "hasAlertCmd" }, { 262, "thresholdTitle" }, { 263, "thresholdValues" },
    };
    // The whole hash is compared, so one more role, or one of Qt's default names, fails too. 257
    // is Qt::UserRole + 1.
    QCOMPARE(m_model->roleNames(), expected);
}

void TestSensorModel::setDataAnnouncesEveryWrite_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");

    // The role column is an int and Qt Test checks the type of each streamed value, hence the
    // casts from the enum.
    QTest::newRow("enable off") << 0 << int(SensorModel::EnableRole) << QVariant(false);
    QTest::newRow("enable, unchanged") << 3 << int(SensorModel::EnableRole) << QVariant(true);
    QTest::newRow("alert on") << 4 << int(SensorModel::AlertRole) << QVariant(true);
    QTest::newRow("alert, unchanged") << 7 << int(SensorModel::AlertRole) << QVariant(false);
    QTest::newRow("thresholds") << 4 << int(SensorModel::ThresholdValuesRole) << QVariant("100,2000");
    // "x" is no number, yet the model stores and announces it: a caller has to check thresholds
    // before writing them.
    QTest::newRow("thresholds, unchecked") << 5 << int(SensorModel::ThresholdValuesRole) << QVariant("x");
}

void TestSensorModel::setDataAnnouncesEveryWrite()
{
    QFETCH(int, row);
    QFETCH(int, role);
    QFETCH(QVariant, value);

    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);
    const QModelIndex index = m_model->index(row, 0);
    QVERIFY(m_model->setData(index, value, role));
    QCOMPARE(m_model->data(index, role), value);

    // One signal whose two corners are the written index and whose role list holds the written
    // role alone, so a view refreshes a single field.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), index);
    QCOMPARE(changed.at(0).at(1).toModelIndex(), index);
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int> { role });
}

void TestSensorModel::clearingEnableKeepsAlert()
{
    // The enum value serves as the row, which fits a model holding the full set of sensors.
    const QModelIndex light = m_model->index(SensorModel::LIGHT, 0);
    QVERIFY(m_model->setData(light, true, SensorModel::AlertRole));
    QVERIFY(m_model->setData(light, false, SensorModel::EnableRole));
    QCOMPARE(m_model->data(light, SensorModel::AlertRole).toBool(), true);
}

void TestSensorModel::writesOutsideTheModelAreRefused()
{
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);
    // Row 8 is one past the end, as the eight sensors take rows 0 to 7.
    QVERIFY(!m_model->setData(m_model->index(8, 0), true, SensorModel::EnableRole));
    QVERIFY(!m_model->setData(QModelIndex(), true, SensorModel::EnableRole));
    // The cast to quint8 selects the overload taking a row instead of the one taking an Id.
    QVERIFY(!m_model->setSensorAlert(quint8(200), true));
    QVERIFY(!m_model->setSensorEnable(quint8(8), true));
    QVERIFY(changed.isEmpty());
}

void TestSensorModel::writesByRowAndId()
{
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);

    QVERIFY(m_model->setSensorEnable(quint8(2), false));
    QVERIFY(m_model->setSensorAlert(quint8(6), true));
    QVERIFY(m_model->setSensorAlert(SensorModel::PUSH_BUTTON, true));
    QVERIFY(m_model->setSensorThresholdValues(SensorModel::ACCELEROMETER, QStringLiteral("2500")));
    QCOMPARE(changed.size(), 4);

    // The map holds pointers to the sensors, so this reads the objects themselves and not the
    // model's answer.
    const SensorModel::SensorMap sensors = m_model->sensorMap();
    QVERIFY(!sensors.value(SensorModel::HUMIDITY)->enable());
    QVERIFY(sensors.value(SensorModel::DRY_CONTACT)->alert());
    QVERIFY(sensors.value(SensorModel::PUSH_BUTTON)->alert());
    QCOMPARE(sensors.value(SensorModel::ACCELEROMETER)->thresholdValues(), QStringLiteral("2500"));
    QCOMPARE(m_model->data(m_model->index(5, 0), SensorModel::IdRole).toInt(), int(SensorModel::ACCELEROMETER));
}

void TestSensorModel::rowOfSensor()
{
    QCOMPARE(m_model->rowOfSensor(SensorModel::GNSS), 0);
    QCOMPARE(m_model->rowOfSensor(SensorModel::PUSH_BUTTON), 7);
}

void TestSensorModel::partialMap()
{
    // Declared before the model, so that they are destroyed after it.
    Sensor gnss(nullptr, QStringLiteral("GNSS"), true, false, false, {}, {});
    Sensor temperature(nullptr, QStringLiteral("Temperature"), true, false, false, {}, {});
    SensorModel model(nullptr, { { SensorModel::GNSS, &gnss }, { SensorModel::TEMPERATURE, &temperature } });

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.rowOfSensor(SensorModel::TEMPERATURE), 1);
    // A sensor missing from the map gives the row count, here 2, which is no valid row. The
    // setters below refuse it for that sensor.
    QCOMPARE(model.rowOfSensor(SensorModel::LIGHT), 2);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(!model.setSensorAlert(SensorModel::LIGHT, true));
    QVERIFY(!model.setSensorThresholdValues(SensorModel::LIGHT, QStringLiteral("1,2")));
    QVERIFY(changed.isEmpty());
    QVERIFY(model.setSensorAlert(SensorModel::TEMPERATURE, true));
    QVERIFY(temperature.alert());
}

void TestSensorModel::emptyMap()
{
    SensorModel model(nullptr, {});
    QCOMPARE(model.rowCount(), 0);
    // 0 means "not found" here, because it equals rowCount(). Compare the result with rowCount()
    // and do not expect -1.
    QCOMPARE(model.rowOfSensor(SensorModel::GNSS), 0);
    QVERIFY(!model.setSensorEnable(quint8(0), true));
    QVERIFY(!model.setSensorAlert(SensorModel::GNSS, true));
}

void TestSensorModel::acquisitionPeriod()
{
    QCOMPARE(m_model->acquisitionPeriod(), ushort(3600));
    QSignalSpy changed(m_model, &SensorModel::acquisitionPeriodChanged);
    m_model->setAcquisitionPeriod(3600);
    // Setting the value it already has is announced as well.
    QCOMPARE(changed.size(), 1);
    // Goes through the meta-object as QML does, with the int converted to the property's type.
    QVERIFY(m_model->setProperty("acquisitionPeriod", 600));
    QCOMPARE(m_model->acquisitionPeriod(), ushort(600));
    QCOMPARE(changed.size(), 2);
}

void TestSensorModel::alertCmdMapBothWays_data()
{
    QTest::addColumn<SensorModel::Id>("sensor");
    QTest::addColumn<int>("cmdId"); // -1: the sensor has no alert command

    QTest::newRow("GNSS") << SensorModel::GNSS << -1;
    QTest::newRow("temperature") << SensorModel::TEMPERATURE << -1;
    QTest::newRow("humidity") << SensorModel::HUMIDITY << -1;
    QTest::newRow("pressure") << SensorModel::PRESSURE << -1;
    QTest::newRow("light") << SensorModel::LIGHT << int(AtCmdHandler::ALRT_LIGHT);
    QTest::newRow("accelerometer") << SensorModel::ACCELEROMETER << int(AtCmdHandler::ALRT_ACC);
    QTest::newRow("dry contact") << SensorModel::DRY_CONTACT << int(AtCmdHandler::ALRT_DRYC);
    QTest::newRow("push button") << SensorModel::PUSH_BUTTON << int(AtCmdHandler::ALRT_PB);
}

void TestSensorModel::commandsWithoutSensor()
{
    // Sensor commands that are no alert command of one sensor lead back to none.
    for (const auto cmdId : { AtCmdHandler::ALRT_SENS, AtCmdHandler::PACQ_SENS, AtCmdHandler::PACQ })
        QVERIFY(sensorAlertCmdMap.keys(cmdId).isEmpty());
}

void TestSensorModel::alertCmdMapBothWays()
{
    QFETCH(SensorModel::Id, sensor);
    QFETCH(int, cmdId);

    QCOMPARE(sensorAlertCmdMap.contains(sensor), cmdId >= 0);
    // The sensors the board builds agree with the map.
    QCOMPARE(m_model->sensorMap().value(sensor)->hasAlertCmd(), cmdId >= 0);
    // value() would return a default for a missing key, so the comparisons below make sense only
    // for a mapped sensor.
    if (cmdId < 0)
        return;
    QCOMPARE(int(sensorAlertCmdMap.value(sensor)), cmdId);
    // Exactly one key per command, so an alert command leads back to a single sensor.
    QCOMPARE(sensorAlertCmdMap.keys(static_cast<AtCmdHandler::CmdId>(cmdId)), QList<SensorModel::Id> { sensor });
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSensorModel)
#include "tst_sensormodel.moc"
