/*
 * Drives the sensors view through clicks, keys and the wheel, and compares what its items show
 * with what the SensorModel behind them holds. Each test starts a fresh UiTestBench in init(), and
 * most then call connectRoamlet(), which scripts the device's answers before connecting and clears
 * the request log afterwards. Items are found by object name plus row number, where the row equals
 * the sensor's id. Box or field and model are often checked side by side because they may differ
 * on purpose, as with a refused text or an open GNSS warning. cleanup() also fails a test that
 * left warnings behind.
 */
#include "sensormodel.h"
#include "simulatedboard.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QTemporaryDir>
#include <QtTest>

// The sensors view against a simulated Roamlet: the rows show what the device
// answered and what the user changes, the Get button reads the device's
// settings back, the GNSS rule of the module-scheduled pre-pass profile with
// its warning, and what the threshold and period fields write.
class TestSensorView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsShowTheDevicesSettings_data();
    void rowsShowTheDevicesSettings();
    void getReadsTheDeviceBack();
    void enableAndAlertBoxes();
    void gnssStaysOnWhileTheModuleSchedules_data();
    void gnssStaysOnWhileTheModuleSchedules();
    void prepassProfilesSwitchGnssOn_data();
    void prepassProfilesSwitchGnssOn();
    void thresholdField_data();
    void thresholdField();
    void acquisitionPeriodField_data();
    void acquisitionPeriodField();
    void acceptedSettingsSurviveExportAndImport();
    void otherBoardsHaveNoSensors();
    void warningInThePanelWindow();
    void warningGoesWithTheBoard();
    void headingsStandOverTheColumns_data();
    void headingsStandOverTheColumns();

private:
    // Connects a simulated Roamlet whose query answers are first replaced by
    // `answers` (command, its answer line).
    SimulatedBoard *connectRoamlet(const QList<QPair<AtCmdHandler::CmdId, QString>> &answers = {});
    SensorModel *sensors() const;
    // Uses the model without a null check, so a board with sensors must be connected.
    QVariant role(int row, int role) const;
    QQuickItem *rowItem(const char *name, int row) const;
    bool clickRow(const char *name, int row);
    bool checked(const char *name, int row) const;
    QString text(const QString &objectName) const;
    static QRectF sceneRect(const QQuickItem *item);

    // Replaced for every test row, so no settings, board or window state carries over.
    std::unique_ptr<UiTestBench> m_bench;
};

namespace {

// Every sensor acquired, as the light, accelerometer and push button alert.
const QList<QPair<AtCmdHandler::CmdId, QString>> AllAcquired {
    { AtCmdHandler::PACQ_SENS, QStringLiteral("+PACQ_SENS=1,1,1,1,1,1,1") },
    { AtCmdHandler::ALRT_SENS, QStringLiteral("+ALRT_SENS=1,1,1,1,1,1,1") },
};

// Makes the connection select the periodic profile. Without this answer the simulated device leads
// to PREPASS_ON_MODULE.
const QPair<AtCmdHandler::CmdId, QString> PeriodicOnDevice { AtCmdHandler::PREPASS_EN,
                                                              QStringLiteral("+PREPASS_EN=0") };

} // namespace

// Runs before each data row as well as each plain test. The settings are stored before start(), so
// that the window already opens with them.
void TestSensorView::init()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    // Three columns: the whole list stands in view.
    m_bench->setSetting(QStringLiteral("windowWidth"), 1800);
    m_bench->setSetting(QStringLiteral("windowHeight"), 1000);
    QVERIFY(m_bench->start());
}

void TestSensorView::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// Returns null on any failed step, so callers wrap it in QVERIFY. The board is started first, then
// scripted, then connected: answers set after the connection would come too late for the queries
// made during it.
SimulatedBoard *TestSensorView::connectRoamlet(const QList<QPair<AtCmdHandler::CmdId, QString>> &answers)
{
    SimulatedBoard *board = m_bench->startBoard(VyxBoard::ROAMLET);
    if (!board)
        return nullptr;
    for (const auto &answer : answers)
        board->script().setAnswer(answer.first, { answer.second });
    // Its button is pressed when the program asks for it.
    const auto waking = connect(m_bench->manager(), &VyxManager::userActionRequested, board,
                                [board] { QTimer::singleShot(20, board, &SimulatedBoard::pressButton); });
    // pressConnect() runs with the wake-up handler attached, which presses the simulated button 20
    // ms after the request. The handler is removed straight afterwards, so later requests for the
    // button get no automatic press.
    const bool clicked = m_bench->pressConnect(board);
    disconnect(waking);
    if (!clicked || !m_bench->manager()->board())
        return nullptr;
    // Every row stands in view.
    if (!QTest::qWaitFor([this] { return rowItem("sensorRow", SensorModel::PUSH_BUTTON) != nullptr; }))
        return nullptr;
    // Drops the queries made while connecting, so that a test reading requests() sees just what
    // its own actions caused.
    board->device().clearRequests();
    return board;
}

// Asked for anew on each call, because the model belongs to the board and goes with it.
SensorModel *TestSensorView::sensors() const
{
    VyxBoard *board = m_bench->manager()->board();
    return board ? board->sensorListModel() : nullptr;
}

QVariant TestSensorView::role(int row, int role) const
{
    return sensors()->data(sensors()->index(row, 0), role);
}

// Builds the object name from prefix and row, so "sensorRow" and 7 give "sensorRow7". The result
// is null while the list has no such item, which the scrolling loop at the end relies on.
QQuickItem *TestSensorView::rowItem(const char *name, int row) const
{
    return m_bench->item(QLatin1String(name) + QString::number(row));
}

bool TestSensorView::clickRow(const char *name, int row)
{
    return m_bench->click(rowItem(name, row));
}

// A row that is not found reads as unchecked, so a negated check says nothing about whether the
// row exists.
bool TestSensorView::checked(const char *name, int row) const
{
    QQuickItem *box = rowItem(name, row);
    return box && box->property("checked").toBool();
}

// A missing object yields "<no name>" in place of an empty string, so a comparison with QString()
// also proves that the field exists.
QString TestSensorView::text(const QString &objectName) const
{
    QObject *object = m_bench->object(objectName);
    return object ? object->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

// Scene coordinates let items with different parents be compared, as long as they are in the same
// window.
QRectF TestSensorView::sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// One row per sensor, all against the AllAcquired answers. ALRT_SENS answers 1 throughout, yet dry
// contact is expected without an alert: that flag is not what checks the Alert box.
void TestSensorView::rowsShowTheDevicesSettings_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enableBoxEnabled");
    QTest::addColumn<bool>("alertChecked");
    QTest::addColumn<bool>("alertBoxEnabled");
    QTest::addColumn<QString>("thresholdTitle");
    QTest::addColumn<QString>("threshold");

    // Without an alert command: the Alert box stays disabled, also while the
    // sensor is acquired; without a threshold: "NA" in a disabled field.
    QTest::newRow("GNSS") << 0 << "GNSS" << true << false << false << "" << "NA";
    QTest::newRow("temperature") << 1 << "Temperature" << true << false << false << "" << "NA";
    QTest::newRow("humidity") << 2 << "Humidity" << true << false << false << "" << "NA";
    QTest::newRow("pressure") << 3 << "Pressure" << true << false << false << "" << "NA";
    QTest::newRow("light") << 4 << "Light" << true << true << true << "Low,High" << "400,3000";
    QTest::newRow("accelerometer") << 5 << "Accelerometer" << true << true << true << "Bound" << "4000";
    QTest::newRow("dry contact") << 6 << "Dry contact" << true << false << true << "Active level" << "1";
    // Always acquired: its Enable box cannot be changed, its Alert box can.
    QTest::newRow("push button") << 7 << "Push button" << false << true << true << "" << "NA";
}

void TestSensorView::rowsShowTheDevicesSettings()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(bool, enableBoxEnabled);
    QFETCH(bool, alertChecked);
    QFETCH(bool, alertBoxEnabled);
    QFETCH(QString, thresholdTitle);
    QFETCH(QString, threshold);

    QVERIFY(connectRoamlet(AllAcquired));
    QVERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("sensorView"))));
    // Eight rows from seven flags: the PACQ_SENS answer covers rows 0 to 6, and the push button
    // has no flag of its own.
    QCOMPARE(m_bench->item(QStringLiteral("sensorList"))->property("count").toInt(), 8);
    QCOMPARE(rowItem("sensorName", row)->property("text").toString(), name);
    QVERIFY(checked("sensorEnableBox", row));
    QCOMPARE(rowItem("sensorEnableBox", row)->isEnabled(), enableBoxEnabled);
    QCOMPARE(checked("sensorAlertBox", row), alertChecked);
    QCOMPARE(rowItem("sensorAlertBox", row)->isEnabled(), alertBoxEnabled);
    QCOMPARE(rowItem("sensorThresholdTitle", row)->property("text").toString(), thresholdTitle);
    QQuickItem *field = rowItem("sensorThresholdField", row);
    QCOMPARE(field->property("text").toString(), threshold);
    // "NA" is a display text, not a threshold, so a field showing it must not be editable.
    QCOMPARE(field->isEnabled(), threshold != QStringLiteral("NA"));

    // A click on a disabled box changes nothing.
    if (!enableBoxEnabled) {
        // The click is delivered and reported as successful even though the box is disabled; the
        // two checks after it prove that it had no effect.
        QVERIFY(clickRow("sensorEnableBox", row));
        QVERIFY(checked("sensorEnableBox", row));
        QVERIFY(role(row, SensorModel::EnableRole).toBool());
    }
    // Box and model are both checked, because a box could stay unchecked while the model had taken
    // the change.
    if (!alertBoxEnabled) {
        QVERIFY(clickRow("sensorAlertBox", row));
        QVERIFY(!checked("sensorAlertBox", row));
        QVERIFY(!role(row, SensorModel::AlertRole).toBool());
    }
}

// Leaves three kinds of local change behind, gives the device new answers, and expects one click
// on the button to replace them all.
void TestSensorView::getReadsTheDeviceBack()
{
    SimulatedBoard *board = connectRoamlet();
    QVERIFY(board);
    QCOMPARE(text("acquisitionPeriodField"), QStringLiteral("3600"));

    // What the user changed and what is still being typed give way to the
    // device's settings, also where they equal what the model holds.
    QVERIFY(clickRow("sensorAlertBox", SensorModel::PUSH_BUTTON));
    QVERIFY(!role(SensorModel::PUSH_BUTTON, SensorModel::AlertRole).toBool());
    // "12" lacks light's second number and "59" is below the lowest period, so both stay in their
    // fields without reaching the model.
    QVERIFY(m_bench->typeText(QStringLiteral("sensorThresholdField4"), QStringLiteral("12")));
    QVERIFY(m_bench->typeText(QStringLiteral("acquisitionPeriodField"), QStringLiteral("59")));
    // The first number of an alert answer is the alert flag and the rest is the threshold:
    // "0,100,2000" means alert off, low 100, high 2000.
    board->script().setAnswer(AtCmdHandler::ALRT_LIGHT, { QStringLiteral("+ALRT_LIGHT=0,100,2000") });
    board->script().setAnswer(AtCmdHandler::ALRT_ACC, { QStringLiteral("+ALRT_ACC=0,250") });
    board->script().setAnswer(AtCmdHandler::PACQ_SENS, { QStringLiteral("+PACQ_SENS=1,0,1,0,1,1,1") });
    board->script().setAnswer(AtCmdHandler::ALRT_SENS, { QStringLiteral("+ALRT_SENS=1,0,1,0,1,1,1") });
    // Same period as the model already holds. The field has to drop the typed "59" although the
    // value does not change.
    board->script().setAnswer(AtCmdHandler::PACQ, { QStringLiteral("+PACQ=3600") });

    // The button reads whatever the transmissions do.
    m_bench->manager()->tx()->setAckPending(true);
    // A pending acknowledgement locks the period field but must leave the refresh button usable.
    QVERIFY(!m_bench->item(QStringLiteral("acquisitionPeriodField"))->isEnabled());
    QVERIFY(m_bench->item(QStringLiteral("sensorsRefreshButton"))->isEnabled());
    QVERIFY(m_bench->click(QStringLiteral("sensorsRefreshButton")));
    m_bench->manager()->tx()->setAckPending(false);
    // The whole list is compared, order included. Every entry is a query ending in "=?", which
    // also proves that the unfinished texts were not written to the device on the way.
    QCOMPARE(board->device().requests(),
             QStringList({ "AT+ALRT_LIGHT=?", "AT+ALRT_ACC=?", "AT+ALRT_DRYC=?", "AT+ALRT_PB=?", "AT+PACQ_SENS=?",
                           "AT+ALRT_SENS=?", "AT+PACQ=?" }));

    // Waits for the answers to arrive; the log above is already complete at the click, but the
    // fields follow later.
    QTRY_COMPARE(text("sensorThresholdField4"), QStringLiteral("100,2000"));
    QCOMPARE(text("sensorThresholdField5"), QStringLiteral("250"));
    QCOMPARE(text("acquisitionPeriodField"), QStringLiteral("3600"));
    // The text alone would not show whether the field still carries the refused state of "59".
    QVERIFY(m_bench->item(QStringLiteral("acquisitionPeriodField"))->property("acceptableInput").toBool());
    QVERIFY(!checked("sensorAlertBox", SensorModel::LIGHT));
    QVERIFY(!checked("sensorAlertBox", SensorModel::ACCELEROMETER));
    // The click at the start had switched this alert off, so being checked again shows that the
    // device's setting won.
    QVERIFY(checked("sensorAlertBox", SensorModel::PUSH_BUTTON));
    // Rows 0 to 6 follow the answer 1,0,1,0,1,1,1; row 7 is not part of it and stays acquired.
    const QList<bool> enabled { true, false, true, false, true, true, true, true };
    for (int row = 0; row < enabled.size(); ++row)
        QCOMPARE(checked("sensorEnableBox", row), enabled.at(row));
}

// Walks the light sensor through off, on, and alert on, checking the model after each click. The
// order matters, since each step starts from the state the one before left.
void TestSensorView::enableAndAlertBoxes()
{
    QVERIFY(connectRoamlet());
    const int light = SensorModel::LIGHT;
    QVERIFY(checked("sensorAlertBox", light));

    // Switching a sensor off clears its alert first.
    QVERIFY(clickRow("sensorEnableBox", light));
    QVERIFY(!role(light, SensorModel::EnableRole).toBool());
    QVERIFY(!role(light, SensorModel::AlertRole).toBool());
    QVERIFY(!checked("sensorEnableBox", light));
    QVERIFY(!checked("sensorAlertBox", light));
    // An alert needs an acquired sensor, so the box is locked until Enable is checked again.
    QVERIFY(!rowItem("sensorAlertBox", light)->isEnabled());

    // On again, without its alert; the alert then goes on by itself.
    QVERIFY(clickRow("sensorEnableBox", light));
    QVERIFY(role(light, SensorModel::EnableRole).toBool());
    QVERIFY(!role(light, SensorModel::AlertRole).toBool());
    QVERIFY(rowItem("sensorAlertBox", light)->isEnabled());
    QVERIFY(clickRow("sensorAlertBox", light));
    QVERIFY(role(light, SensorModel::AlertRole).toBool());

    // The push button's alert toggles; it stays acquired.
    const int button = SensorModel::PUSH_BUTTON;
    // Two clicks, so the alert is seen going off and coming back, while Enable stays set.
    QVERIFY(clickRow("sensorAlertBox", button));
    QVERIFY(!role(button, SensorModel::AlertRole).toBool());
    QVERIFY(clickRow("sensorAlertBox", button));
    QVERIFY(role(button, SensorModel::AlertRole).toBool());
    QVERIFY(role(button, SensorModel::EnableRole).toBool());

    // The boxes follow the model's announcements.
    sensors()->setSensorEnable(SensorModel::DRY_CONTACT, false);
    // The change was made on the model without a click, so the box can only have followed
    // dataChanged; the check does not wait for it.
    QVERIFY(!checked("sensorEnableBox", SensorModel::DRY_CONTACT));
}

// periodicOnDevice sets the profile the connection starts with, profile the one in force at the
// click. Where the two agree the device alone decides; otherwise the test switches after
// connecting.
void TestSensorView::gnssStaysOnWhileTheModuleSchedules_data()
{
    QTest::addColumn<bool>("periodicOnDevice");
    QTest::addColumn<TxManager::Profile>("profile");
    QTest::addColumn<bool>("warned");

    // The simulated Roamlet schedules its own passes: its answer selects the
    // profile at the connection.
    QTest::newRow("module's pre-pass, from the device") << false << TxManager::PREPASS_ON_MODULE << true;
    QTest::newRow("periodic, from the device") << true << TxManager::PERIODIC << false;
    // The rest through the transmission engine, as the profile radios do.
    QTest::newRow("module's pre-pass") << true << TxManager::PREPASS_ON_MODULE << true;
    QTest::newRow("application's pre-pass") << false << TxManager::PREPASS << false;
    QTest::newRow("periodic") << false << TxManager::PERIODIC << false;
}

// Clicks GNSS off under each profile. Only the module's own scheduling objects; under the others
// the click must go straight through to the model.
void TestSensorView::gnssStaysOnWhileTheModuleSchedules()
{
    QFETCH(bool, periodicOnDevice);
    QFETCH(TxManager::Profile, profile);
    QFETCH(bool, warned);

    // A copy, because AllAcquired is shared by several tests and must stay as it is.
    QList<QPair<AtCmdHandler::CmdId, QString>> answers = AllAcquired;
    if (periodicOnDevice)
        answers.append(PeriodicOnDevice);
    QVERIFY(connectRoamlet(answers));
    TxManager *tx = m_bench->manager()->tx();
    // Confirms the starting profile before any switch, so that a wrong answer script shows here
    // and not as a missing warning.
    QCOMPARE(tx->selectedProfile(), periodicOnDevice ? TxManager::PERIODIC : TxManager::PREPASS_ON_MODULE);
    if (tx->selectedProfile() != profile)
        tx->setSelectedProfile(profile);
    QVERIFY(checked("sensorEnableBox", SensorModel::GNSS));

    QObject *dialog = m_bench->object(QStringLiteral("gnssWarningDialog"));
    QVERIFY(dialog);
    QVERIFY(clickRow("sensorEnableBox", SensorModel::GNSS));
    // Without the warning the change is immediate: box and model are both off right after the
    // click.
    if (!warned) {
        QVERIFY(!UiTestBench::isShown(dialog));
        QVERIFY(!checked("sensorEnableBox", SensorModel::GNSS));
        QVERIFY(!role(SensorModel::GNSS, SensorModel::EnableRole).toBool());
        return;
    }

    QTRY_VERIFY(UiTestBench::isShown(dialog));
    QCOMPARE(dialog->property("title").toString(),
             QStringLiteral("WARNING! GNSS sensor is mandatory in Pre-pass mode\n"
                            "for accurate prediction pass calculation"));
    // Nothing is written meanwhile; the box shows what was clicked.
    QVERIFY(role(SensorModel::GNSS, SensorModel::EnableRole).toBool());
    // For as long as the dialog is open, box and model disagree. OK has to settle that in favour
    // of the model.
    QVERIFY(!checked("sensorEnableBox", SensorModel::GNSS));
    // Only OK closes it.
    m_bench->keyClick(Qt::Key_Escape);
    // A point near the window's corner, away from the dialog, to show that a press outside does
    // not dismiss it.
    QTest::mouseClick(m_bench->window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(UiTestBench::isShown(dialog));
    QVERIFY(m_bench->click(m_bench->itemWithText(dialog, QStringLiteral("OK"))));
    // Closing may take a moment, so this waits; the box is compared only once the dialog has gone.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(checked("sensorEnableBox", SensorModel::GNSS));
    QVERIFY(role(SensorModel::GNSS, SensorModel::EnableRole).toBool());
}

// The periodic row selects the profile already in force. It guards against GNSS being switched on
// by any selection, not just by a pre-pass one.
void TestSensorView::prepassProfilesSwitchGnssOn_data()
{
    QTest::addColumn<TxManager::Profile>("profile");
    QTest::addColumn<bool>("gnssOn");

    QTest::newRow("application's pre-pass") << TxManager::PREPASS << true;
    QTest::newRow("module's pre-pass") << TxManager::PREPASS_ON_MODULE << true;
    QTest::newRow("periodic again") << TxManager::PERIODIC << false;
}

// Starts from the periodic profile, as the Roamlet's default would select a pre-pass profile
// during the connection, before the test could watch the change.
void TestSensorView::prepassProfilesSwitchGnssOn()
{
    QFETCH(TxManager::Profile, profile);
    QFETCH(bool, gnssOn);

    // The simulated Roamlet has its GNSS off.
    QVERIFY(connectRoamlet({ PeriodicOnDevice }));
    QVERIFY(!checked("sensorEnableBox", SensorModel::GNSS));
    m_bench->manager()->tx()->setSelectedProfile(profile);
    // Compared without waiting: the switch has to be complete when setSelectedProfile() returns.
    QCOMPARE(checked("sensorEnableBox", SensorModel::GNSS), gnssOn);
    QCOMPARE(role(SensorModel::GNSS, SensorModel::EnableRole).toBool(), gnssOn);
}

// Rows 4, 5 and 6 are light, accelerometer and dry contact. byEnter picks how editing ends, by
// Return or by moving the focus, since both must write an accepted text and neither a refused one.
void TestSensorView::thresholdField_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("byEnter");

    QTest::newRow("two numbers") << 4 << "100,2000" << "100,2000" << true << true;
    QTest::newRow("two numbers, focus leaves") << 4 << "100,2000" << "100,2000" << true << false;
    // Characters other than digits and commas cannot be typed.
    QTest::newRow("minus and letters") << 4 << "-1a0,2b0" << "10,20" << true << true;
    QTest::newRow("one of two") << 4 << "100" << "100" << false << true;
    QTest::newRow("one of two, focus leaves") << 4 << "100" << "100" << false << false;
    QTest::newRow("commas only") << 4 << ",," << ",," << false << true;
    // The comma can be typed although this sensor takes one number; the text as a whole is what
    // gets refused.
    QTest::newRow("two of one") << 5 << "2500,1" << "2500,1" << false << false;
    QTest::newRow("no such level") << 6 << "2" << "2" << false << true;
}

// Characters are filtered as they are typed, so "-1a0,2b0" arrives as "10,20", which is then a
// valid pair. That is why the model is compared with shown and not with typed.
void TestSensorView::thresholdField()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, written);
    QFETCH(bool, byEnter);

    QVERIFY(connectRoamlet());
    // Taken before typing, as the value a refused text must leave in the model.
    const QString before = role(row, SensorModel::ThresholdValuesRole).toString();
    const QString field = QStringLiteral("sensorThresholdField") + QString::number(row);
    QVERIFY(m_bench->typeText(field, typed));
    QCOMPARE(text(field), shown);
    // The field's own verdict has to match whether the text gets written, so one column serves
    // both checks.
    QCOMPARE(m_bench->item(field)->property("acceptableInput").toBool(), written);
    if (byEnter)
        m_bench->keyClick(Qt::Key_Return);
    else
        QVERIFY(m_bench->click(QStringLiteral("acquisitionPeriodField")));
    QCOMPARE(role(row, SensorModel::ThresholdValuesRole).toString(), written ? shown : before);
    // A refused text stays shown, marked.
    QCOMPARE(text(field), shown);
}

// The accepted range is 60 to 65535. The rows sit on both limits and one step outside them; period
// is what the model holds afterwards, so 3600 stands for refused.
void TestSensorView::acquisitionPeriodField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("byEnter");

    QTest::newRow("below") << "59" << "59" << 3600 << true;
    QTest::newRow("lowest") << "60" << "60" << 60 << true;
    QTest::newRow("lowest, focus leaves") << "60" << "60" << 60 << false;
    QTest::newRow("highest") << "65535" << "65535" << 65535 << false;
    QTest::newRow("above") << "65536" << "65536" << 3600 << true;
    QTest::newRow("above, focus leaves") << "65536" << "65536" << 3600 << false;
    // The French decimal comma means nothing here; letters cannot be typed.
    QTest::newRow("letters") << "1h20" << "120" << 120 << true;
    // The backspace leaves the field empty. An empty period is refused like one out of range, and
    // the field stays empty.
    QTest::newRow("emptied") << "\b" << "" << 3600 << false;
}

void TestSensorView::acquisitionPeriodField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, period);
    QFETCH(bool, byEnter);

    QVERIFY(connectRoamlet());
    // The refused rows expect exactly this value again, so it is confirmed before typing.
    QCOMPARE(sensors()->acquisitionPeriod(), 3600);
    QVERIFY(m_bench->typeText(QStringLiteral("acquisitionPeriodField"), typed));
    QCOMPARE(text("acquisitionPeriodField"), shown);
    if (byEnter)
        m_bench->keyClick(Qt::Key_Return);
    else
        QVERIFY(m_bench->click(QStringLiteral("sensorThresholdField4")));
    // Return or the click has already ended the editing, so the model is read without waiting.
    QCOMPARE(int(sensors()->acquisitionPeriod()), period);
    QCOMPARE(text("acquisitionPeriodField"), shown);
}

// Enters accepted and refused values, exports them, changes the model, and imports the file again.
// Reading the file in between shows on which side a loss would be.
void TestSensorView::acceptedSettingsSurviveExportAndImport()
{
    QVERIFY(connectRoamlet());
    QVERIFY(m_bench->typeText(QStringLiteral("sensorThresholdField4"), QStringLiteral("150,2500")));
    m_bench->keyClick(Qt::Key_Return);
    QVERIFY(m_bench->typeText(QStringLiteral("sensorThresholdField5"), QStringLiteral("3000")));
    m_bench->keyClick(Qt::Key_Return);
    // Accepted first, so that the refused text typed next has a known value to leave in force.
    QVERIFY(m_bench->typeText(QStringLiteral("sensorThresholdField6"), QStringLiteral("0")));
    m_bench->keyClick(Qt::Key_Return);
    // Refused: not in the file.
    QVERIFY(m_bench->typeText(QStringLiteral("sensorThresholdField6"), QStringLiteral("0,0")));
    m_bench->keyClick(Qt::Key_Return);
    QVERIFY(m_bench->typeText(QStringLiteral("acquisitionPeriodField"), QStringLiteral("900")));
    m_bench->keyClick(Qt::Key_Return);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("roamlet.conf"));
    // Export and import are handed a URL string, while QFile below needs the plain path.
    const QString url = QUrl::fromLocalFile(file).toString();
    m_bench->manager()->exportConfig(url);
    QFile exported(file);
    QVERIFY(exported.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(exported.readAll()).split(QLatin1Char('\n'));
    // In "AT+ALRT_DRYC=0,0" the first 0 is the alert flag and the second the accepted level. It is
    // not the refused text "0,0", which would have made three numbers.
    for (const char *line : { "AT+ALRT_LIGHT=1,150,2500", "AT+ALRT_ACC=1,3000", "AT+ALRT_DRYC=0,0", "AT+PACQ=900" })
        QVERIFY2(lines.contains(QLatin1String(line)), line);

    // The rows change, then the file brings them back.
    sensors()->setSensorThresholdValues(SensorModel::LIGHT, QStringLiteral("400,3000"));
    // Has to differ from the exported 900, or the import could do nothing and still pass.
    sensors()->setAcquisitionPeriod(3600);
    // Created after the export, so the one signal counted comes from the import. The count is read
    // directly after the call, which means that importConfig() reports before it returns.
    QSignalSpy processed(m_bench->manager(), &VyxManager::processingDataChanged);
    m_bench->manager()->importConfig(url);
    QCOMPARE(processed.size(), 1);
    QCOMPARE(processed.first().at(0).toString(), QStringLiteral("Configuration imported!"));
    QCOMPARE(processed.first().at(1).toBool(), false);
    // Checks the fields and not the model, so the import must also have reached the view.
    QCOMPARE(text("sensorThresholdField4"), QStringLiteral("150,2500"));
    QCOMPARE(text("acquisitionPeriodField"), QStringLiteral("900"));
}

// The last step has no check of its own: it must get by without a crash, and cleanup() fails the
// test if it caused a warning.
void TestSensorView::otherBoardsHaveNoSensors()
{
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX2));
    QVERIFY(!UiTestBench::isShown(m_bench->item(QStringLiteral("sensorView"))));
    QCOMPARE(m_bench->item(QStringLiteral("sensorList"))->property("count").toInt(), 0);
    // Empty, as opposed to the "<no ...>" text, so the field is there and just has nothing to
    // show.
    QCOMPARE(text("acquisitionPeriodField"), QString());
    // A profile change finds no sensors to switch on.
    m_bench->manager()->tx()->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
}

// Moves the view into its own window and raises the warning there. Both the dialog's window and
// its position are checked, since a dialog left behind in the main window would still count as
// shown.
void TestSensorView::warningInThePanelWindow()
{
    QVERIFY(connectRoamlet(AllAcquired));
    auto *window = qobject_cast<QQuickWindow *>(m_bench->object(QStringLiteral("sensorViewWindow")));
    QVERIFY(m_bench->click(QStringLiteral("sensorViewExpandButton")));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The same object name now leads to an item in the panel window, so the following click lands
    // there.
    QCOMPARE(rowItem("sensorEnableBox", SensorModel::GNSS)->window(), window);

    QVERIFY(clickRow("sensorEnableBox", SensorModel::GNSS));
    QObject *dialog = m_bench->object(QStringLiteral("gnssWarningDialog"));
    QTRY_VERIFY(UiTestBench::isShown(dialog));
    // Over the list, in the window the view is in.
    auto *box = qobject_cast<QQuickItem *>(dialog->property("contentItem").value<QObject *>());
    // The dialog itself is no QQuickItem; its content item is what tells which window it is in.
    QVERIFY(box);
    QCOMPARE(box->window(), window);
    QQuickItem *list = m_bench->item(QStringLiteral("sensorList"));
    // Both centres are scene points of the same window, checked just above, so they can be
    // compared directly. The tolerance of 2 leaves room for rounding.
    const QPointF listCentre = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    auto *background = qobject_cast<QQuickItem *>(dialog->property("background").value<QObject *>());
    const QPointF dialogCentre = background->mapToScene(QPointF(background->width() / 2, background->height() / 2));
    QVERIFY2(qAbs(dialogCentre.x() - listCentre.x()) < 2 && qAbs(dialogCentre.y() - listCentre.y()) < 2,
             qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                .arg(dialogCentre.x())
                                .arg(dialogCentre.y())
                                .arg(listCentre.x())
                                .arg(listCentre.y())));
    QVERIFY(m_bench->click(m_bench->itemWithText(dialog, QStringLiteral("OK"))));
    QTRY_VERIFY(checked("sensorEnableBox", SensorModel::GNSS));
    window->close();
}

// The warning's own OK is never clicked, so its disappearance has to come from the loss of the
// board.
void TestSensorView::warningGoesWithTheBoard()
{
    QVERIFY(connectRoamlet(AllAcquired));
    QVERIFY(clickRow("sensorEnableBox", SensorModel::GNSS));
    QObject *warning = m_bench->object(QStringLiteral("gnssWarningDialog"));
    QTRY_VERIFY(UiTestBench::isShown(warning));

    m_bench->hangUp();
    QObject *error = m_bench->shownObject(QStringLiteral("serialErrorDialog"));
    QVERIFY(error);
    // Confirms the error dialog first; the waits after it cover the release of the board and the
    // closing of the warning.
    QVERIFY(m_bench->click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    QTRY_VERIFY(!m_bench->manager()->board());
    QTRY_VERIFY(!warning->property("visible").toBool());
    // With the board gone, field and list must be empty and not keep the last device's values.
    QCOMPARE(text("acquisitionPeriodField"), QString());
    QCOMPARE(m_bench->item(QStringLiteral("sensorList"))->property("count").toInt(), 0);
}

// The sizes cover the layouts from narrow to three columns. The last row repeats the smallest size
// with the view in its own window, where the geometry is measured against that window.
void TestSensorView::headingsStandOverTheColumns_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("inItsWindow");

    QTest::newRow("smallest window") << QSize(1024, 700) << false;
    QTest::newRow("default window") << QSize(1350, 850) << false;
    QTest::newRow("three columns") << QSize(1860, 1020) << false;
    QTest::newRow("in its window") << QSize(1024, 700) << true;
}

// The headings stand over the rows' columns, clear of the title, the expand
// button and each other, and every heading and sensor name shows whole.
void TestSensorView::headingsStandOverTheColumns()
{
    QFETCH(QSize, size);
    QFETCH(bool, inItsWindow);

    QVERIFY(connectRoamlet(AllAcquired));
    m_bench->window()->resize(size);
    // The page stack keeps 35 on each side.
    QTRY_COMPARE(m_bench->item(QStringLiteral("dashboardGrid"))->width(), size.width() - 70.0);
    // Items get their final places in the polish step, so geometry is read only after it.
    QVERIFY(QQuickTest::qWaitForPolish(m_bench->window()));
    if (inItsWindow) {
        auto *window = qobject_cast<QQuickWindow *>(m_bench->object(QStringLiteral("sensorViewWindow")));
        QVERIFY(m_bench->click(QStringLiteral("sensorViewExpandButton")));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The view moves to the other window some time after the click, and view->window() below
        // has to name the new one.
        QTRY_COMPARE(m_bench->item(QStringLiteral("sensorView"))->window(), window);
    }
    QQuickItem *view = m_bench->item(QStringLiteral("sensorView"));
    // Polishes the window the view is in now, which in the last data row is not the one handled
    // above.
    QVERIFY(QQuickTest::qWaitForPolish(view->window()));

    const QRectF viewArea = sceneRect(view);
    const QRectF windowArea(QPointF(0, 0), QSizeF(view->window()->size()));
    // Filled in the order of the names below and read by index later: 2 is Enable, 3 Alert, 4
    // Threshold and 5 the refresh button. Reordering the names shifts those indices.
    QList<QRectF> header;
    for (const char *name : { "sensorViewTitle", "sensorViewExpandButton", "sensorEnableHeading",
                              "sensorAlertHeading", "sensorThresholdHeading", "sensorsRefreshButton" }) {
        QQuickItem *item = m_bench->item(QLatin1String(name));
        QVERIFY2(item, name);
        const QRectF area = sceneRect(item);
        QVERIFY2(viewArea.contains(area) && windowArea.contains(area), name);
        // The implicit width is what the content asks for; being narrower would cut it off. The
        // half unit absorbs fractional widths.
        QVERIFY2(item->implicitWidth() <= item->width() + 0.5, name);
        // Comparing with the areas already collected covers each pair once, and an item is never
        // compared with itself.
        for (const QRectF &before : std::as_const(header))
            QVERIFY2(!before.intersects(area), name);
        header.append(area);
    }

    // Each heading over its column.
    const auto centre = [](const QRectF &area) { return area.center().x(); };
    // Row 0 is measured before the list is scrolled below, because scrolling may take its items
    // away.
    QQuickItem *enableBox = rowItem("sensorEnableBox", 0);
    QQuickItem *alertBox = rowItem("sensorAlertBox", 0);
    QQuickItem *field = rowItem("sensorThresholdField", SensorModel::LIGHT);
    QVERIFY(qAbs(centre(header.at(2)) - centre(sceneRect(enableBox))) < 1);
    QVERIFY(qAbs(centre(header.at(3)) - centre(sceneRect(alertBox))) < 1);
    // The threshold field has no heading centred on it. It must lie between the left edge of its
    // heading and the right edge of the refresh button.
    QVERIFY(sceneRect(field).left() >= header.at(4).left());
    QVERIFY(sceneRect(field).right() <= header.at(5).right());

    // Every name whole, and every threshold beside its caption.
    QQuickItem *list = m_bench->item(QStringLiteral("sensorList"));
    // All eight rows are visited, though a small window does not hold items for all of them at
    // once.
    for (int row = 0; row < 8; ++row) {
        // The list scrolled down to the row by the wheel, as the user does.
        for (int notch = 0; notch < 20 && !rowItem("sensorName", row); ++notch) {
            // One notch of 120 downwards at a time, until the row's item exists. Twenty notches
            // bound the loop, and the check after it reports the row number if the item was never
            // created.
            QVERIFY(m_bench->turnWheel(list, QPoint(0, -120)));
            // Positions are read only when the list is at rest, as a moving one would shift
            // between two measurements.
            QVERIFY(QTest::qWaitFor([list] { return !list->property("moving").toBool(); }));
        }
        QQuickItem *name = rowItem("sensorName", row);
        QVERIFY2(name, qPrintable(QString::number(row)));
        QVERIFY2(!name->property("truncated").toBool(), qPrintable(name->property("text").toString()));
        QVERIFY(name->implicitWidth() <= name->width() + 0.5);
        const QRectF caption = sceneRect(rowItem("sensorThresholdTitle", row));
        // The caption has to fit between the Alert box and the field, so both of its ends are
        // checked against its neighbours.
        QVERIFY(caption.right() <= sceneRect(rowItem("sensorThresholdField", row)).left() + 0.5);
        QVERIFY(caption.left() >= sceneRect(rowItem("sensorAlertBox", row)).right() - 0.5);
    }
    // Closes whichever window holds the view: the panel window in the last data row, the main
    // window in the others.
    view->window()->close();
}

// A GUI application is needed here, since the tests load a real window and send it mouse, key and
// wheel events.
QTEST_MAIN(TestSensorView)
#include "tst_sensorview.moc"
