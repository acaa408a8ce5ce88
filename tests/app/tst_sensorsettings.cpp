/*
 * Checks threshold texts twice against a Roamlet built without a device: first through a
 * ThresholdValidator, then through a SensorSettingsEditor that writes into the board's sensor
 * model. The same expected state decides both outcomes, so field and editor cannot drift apart
 * unnoticed. The other tests change or destroy the board while the validator or the editor still
 * points to it, and expect refusals and empty values afterwards. Results are read from return
 * values, signal counts and model roles, without opening a window.
 */
#include "roamlet.h"
#include "sensormodel.h"
#include "sensorsettingseditor.h"
#include "thresholdvalidator.h"
#include "txtestbench.h"
#include "vyx2.h"

#include <QSignalSpy>
#include <QtTest>

// The rules behind the sensors view: which threshold texts each sensor takes
// (as many numbers as its alert command carries, digits and commas only), and
// that the editor writes nothing else, nor anything once its board is gone.
class TestSensorSettings : public QObject
{
    Q_OBJECT

private slots:
    void thresholdTexts_data();
    void thresholdTexts();
    void thresholdsNeedTheBoardsAlertCommand();
    void editorWithoutSensors();
};

// The Intermediate rows keep half-typed texts possible: "400,3000" has to pass through "400" and
// "400," on its way, so neither may be Invalid. A new sensor or a changed number count needs rows
// here for too few, exact and too many numbers.
void TestSensorSettings::thresholdTexts_data()
{
    QTest::addColumn<SensorModel::Id>("sensor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("state");

    const auto acceptable = QValidator::Acceptable;
    const auto refused = QValidator::Intermediate; // shown, marked, never written
    const auto untypable = QValidator::Invalid; // the keystroke is refused

    QTest::newRow("light: low and high") << SensorModel::LIGHT << "400,3000" << acceptable;
    QTest::newRow("light: zeros") << SensorModel::LIGHT << "0,0" << acceptable;
    QTest::newRow("light: one number") << SensorModel::LIGHT << "400" << refused;
    QTest::newRow("light: commas only") << SensorModel::LIGHT << ",," << refused;
    QTest::newRow("light: one comma") << SensorModel::LIGHT << "," << refused;
    QTest::newRow("light: no high") << SensorModel::LIGHT << "400," << refused;
    QTest::newRow("light: no low") << SensorModel::LIGHT << ",3000" << refused;
    QTest::newRow("light: empty between") << SensorModel::LIGHT << "400,,3000" << refused;
    QTest::newRow("light: three numbers") << SensorModel::LIGHT << "400,3000,5" << refused;
    QTest::newRow("light: empty") << SensorModel::LIGHT << "" << refused;
    QTest::newRow("light: negative") << SensorModel::LIGHT << "-400,3000" << untypable;
    QTest::newRow("light: semicolon") << SensorModel::LIGHT << "400;3000" << untypable;
    QTest::newRow("light: blank") << SensorModel::LIGHT << "400, 3000" << untypable;
    QTest::newRow("light: decimal point") << SensorModel::LIGHT << "400.5,3000" << untypable;
    // One number is the whole threshold here, so the comma that light requires is what gets a text
    // refused: "4000" passes, while "4000," does not.
    QTest::newRow("accelerometer: bound") << SensorModel::ACCELEROMETER << "4000" << acceptable;
    QTest::newRow("accelerometer: two numbers") << SensorModel::ACCELEROMETER << "4000,1" << refused;
    QTest::newRow("accelerometer: commas only") << SensorModel::ACCELEROMETER << ",," << refused;
    QTest::newRow("accelerometer: trailing comma") << SensorModel::ACCELEROMETER << "4000," << refused;
    QTest::newRow("dry contact: low") << SensorModel::DRY_CONTACT << "0" << acceptable;
    QTest::newRow("dry contact: high") << SensorModel::DRY_CONTACT << "1" << acceptable;
    // The device reports the level as 0 or 1: nothing else comes back in.
    QTest::newRow("dry contact: no such level") << SensorModel::DRY_CONTACT << "2" << refused;
    QTest::newRow("dry contact: two digits") << SensorModel::DRY_CONTACT << "01" << refused;
    QTest::newRow("dry contact: two numbers") << SensorModel::DRY_CONTACT << "1,0" << refused;
    // Sensors without a threshold refuse even well-formed numbers. The expected state is
    // Intermediate, not Invalid, because the characters themselves are allowed.
    QTest::newRow("push button: none") << SensorModel::PUSH_BUTTON << "1" << refused;
    QTest::newRow("GNSS: none") << SensorModel::GNSS << "1" << refused;
    QTest::newRow("temperature: none") << SensorModel::TEMPERATURE << "20,30" << refused;
}

void TestSensorSettings::thresholdTexts()
{
    QFETCH(SensorModel::Id, sensor);
    QFETCH(QString, text);
    QFETCH(QValidator::State, state);

    Roamlet board(nullptr, Roamlet::DefaultBaudRate);
    ThresholdValidator validator;
    validator.setBoard(&board);
    validator.setSensor(sensor);
    // validate() takes its text and cursor position by non-const reference, hence the copy; the
    // editor below gets the untouched text.
    QString input = text;
    int pos = int(text.size());
    QCOMPARE(validator.validate(input, pos), state);

    // The editor writes exactly what the field accepts.
    SensorSettingsEditor editor;
    editor.setBoard(&board);
    SensorModel *sensors = board.sensorListModel();
    // The sensor's id doubles as its row in the model.
    const QModelIndex row = sensors->index(sensor, 0);
    const QString before = sensors->data(row, SensorModel::ThresholdValuesRole).toString();
    // The spy has to exist before the write, or the count below would miss the announcement.
    QSignalSpy changed(sensors, &SensorModel::dataChanged);
    const bool acceptable = state == QValidator::Acceptable;
    QCOMPARE(editor.setThresholdValues(sensor, text), acceptable);
    // An accepted text is announced exactly once; a refused one is not announced at all, and the
    // model keeps the value read before.
    QCOMPARE(changed.size(), acceptable ? 1 : 0);
    QCOMPARE(sensors->data(row, SensorModel::ThresholdValuesRole).toString(), acceptable ? text : before);
}

// The text stays "400,3000" throughout and only the board changes, so each different verdict comes
// from the board: none, one without sensors, a Roamlet, and none again once that is destroyed.
void TestSensorSettings::thresholdsNeedTheBoardsAlertCommand()
{
    ThresholdValidator validator;
    validator.setSensor(SensorModel::LIGHT);
    QString input = QStringLiteral("400,3000");
    int pos = 0;
    QCOMPARE(validator.validate(input, pos), QValidator::Intermediate);

    // A board without sensors has no alert commands.
    Vyx2 other(nullptr, 9600);
    validator.setBoard(&other);
    QCOMPARE(validator.validate(input, pos), QValidator::Intermediate);

    // The field checks its text again when its board changes.
    auto board = std::make_unique<Roamlet>(nullptr, Roamlet::DefaultBaudRate);
    // Created after the first setBoard(), so the single signal counted belongs to the change to
    // the Roamlet.
    QSignalSpy recheck(&validator, &QValidator::changed);
    validator.setBoard(board.get());
    QCOMPARE(recheck.size(), 1);
    QCOMPARE(validator.validate(input, pos), QValidator::Acceptable);
    // The validator does not own the board. After the board's destruction it has to report null
    // and refuse, not use the old pointer.
    board.reset();
    QVERIFY(!validator.board());
    QCOMPARE(validator.validate(input, pos), QValidator::Intermediate);
}

// Takes the editor through no board, a board without sensors, a Roamlet, and the Roamlet's
// destruction, then calls its setters with nothing left to write to.
void TestSensorSettings::editorWithoutSensors()
{
    TxTestBench bench;
    TxManager *tx = bench.makeTx();
    SensorSettingsEditor editor;
    editor.setTx(tx);
    // Watched from the start, so the zero at the end covers the whole test.
    QSignalSpy gnssRequired(&editor, &SensorSettingsEditor::gnssRequired);
    QCOMPARE(editor.acquisitionPeriodText(), QString());

    // A board without sensors, then one that is released while the view
    // still holds it, as a disconnection does.
    Vyx2 other(nullptr, 9600);
    editor.setBoard(&other);
    QVERIFY(!editor.sensors());
    auto board = std::make_unique<Roamlet>(nullptr, Roamlet::DefaultBaudRate);
    QSignalSpy periodText(&editor, &SensorSettingsEditor::acquisitionPeriodTextChanged);
    editor.setBoard(board.get());
    QCOMPARE(periodText.size(), 1);
    QCOMPARE(editor.acquisitionPeriodText(), QStringLiteral("3600"));
    // The value equals the one already shown, yet it is announced again: the count goes from 1 to
    // 2. A field holding unfinished text depends on that signal to return to the model's value.
    board->sensorListModel()->setAcquisitionPeriod(3600);
    QCOMPARE(periodText.size(), 2);
    QSignalSpy boardChanged(&editor, &SensorSettingsEditor::boardChanged);
    // Destroying the board must itself notify the view: boardChanged once, and the period text a
    // third time because it becomes empty.
    board.reset();

    QCOMPARE(boardChanged.size(), 1);
    QCOMPARE(periodText.size(), 3);
    QVERIFY(!editor.sensors());
    QCOMPARE(editor.acquisitionPeriodText(), QString());
    // Selects the profile that ties GNSS to the module's scheduling, so that the missing board is
    // what keeps gnssRequired silent below.
    tx->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
    QVERIFY(!editor.setEnable(SensorModel::GNSS, false));
    QVERIFY(!editor.setEnable(SensorModel::LIGHT, false));
    editor.setAlert(SensorModel::LIGHT, true);
    QVERIFY(!editor.setThresholdValues(SensorModel::LIGHT, QStringLiteral("400,3000")));
    QVERIFY(!editor.setAcquisitionPeriod(QStringLiteral("600")));
    editor.keepGnssEnabled();
    QCOMPARE(gnssRequired.size(), 0);
}

// No GUI application is created, so nothing in this test may need a window.
QTEST_GUILESS_MAIN(TestSensorSettings)
#include "tst_sensorsettings.moc"
