/*
 * Clicks through the configuration controls of the running program and checks the result from
 * three sides: the requests the simulated board received, the files on disk and what the QML
 * objects show. start() builds a bench with a connected Roamlet for each case that needs one, and
 * cleanup() checks it for warnings before dropping it. refusedImports() does without a bench and
 * asks the C++ check directly. The small helpers read the state at the moment of the call, so a
 * case wraps them in QTRY_VERIFY where the change arrives later through the event loop.
 */
#include "configurationbar.h"
#include "sensormodel.h"
#include "simulatedboard.h"
#include "uitestbench.h"
#include "vyxboard.h"
#include "vyxmanager.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Backgrounds that noticeShows() compares exactly: green for a finished operation, red for a text
// that starts with "ERROR: ".
const QColor green(QStringLiteral("#009688"));
const QColor red(QStringLiteral("#F44336"));

} // namespace

// The Roamlet's configuration bar in the dashboard's footer, against a
// simulated Roamlet: Get, "Upload config", and the export and import through
// their file dialogs (a file chosen and accepted as the user does), with the
// busy indicator and the notices that follow.
class TestConfigurationBar : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void refusedImports_data();
    void refusedImports();

    void getReadsTheConfiguration();
    void uploadWaitsForTheRestore();
    void exportThroughTheDialog_data();
    void exportThroughTheDialog();
    void importThroughTheDialog_data();
    void importThroughTheDialog();
    void cancelledDialogHidesTheBusyIndicator_data();
    void cancelledDialogHidesTheBusyIndicator();

private:
    SimulatedBoard *start();
    bool busy() const;
    // The buttons that start a processing, enabled.
    bool buttonsEnabled() const;
    // Opens the dialog with its button, types `file` into it and accepts it.
    bool chooseFile(const QString &button, const QString &dialog, const QString &file,
                    UiTestBench::FileEntry entry = UiTestBench::FileEntry::NameField);
    // The first notice shows `text` on `colour`.
    bool noticeShows(const QString &text, const QColor &colour) const;

    std::unique_ptr<UiTestBench> m_bench;
};

void TestConfigurationBar::cleanup()
{
    // The rows of refusedImports() never call start(), so they can come here without a bench.
    if (m_bench)
        QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// Returns null if the program does not start. QVERIFY is meant for functions that return void, so
// the failure is passed on and each caller verifies the pointer.
SimulatedBoard *TestConfigurationBar::start()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    if (!m_bench->start())
        return nullptr;
    return m_bench->connectBoard(VyxBoard::ROAMLET);
}

bool TestConfigurationBar::busy() const
{
    return UiTestBench::isShown(m_bench->object(QStringLiteral("configBusyIndicator")));
}

bool TestConfigurationBar::buttonsEnabled() const
{
    // Get is left out because it hides while the bar is busy, which the cases check with
    // isShown(). One disabled button is enough for false, so a negated call does not prove that
    // all three are off.
    for (const char *name : { "configUploadButton", "configImportButton", "configExportButton" }) {
        if (!m_bench->item(QString::fromLatin1(name))->isEnabled())
            return false;
    }
    return true;
}

// Returns false at the first step that fails, and the caller turns that into a test failure. For
// an export, the folder of `file` has to exist before the call.
bool TestConfigurationBar::chooseFile(const QString &button, const QString &dialog, const QString &file,
                                      UiTestBench::FileEntry entry)
{
    QObject *fileDialog = m_bench->object(dialog);
    if (!fileDialog)
        return false;
    if (!m_bench->click(button) || !QTest::qWaitFor([fileDialog] { return UiTestBench::isShown(fileDialog); }))
        return false;
    // The busy indicator shows from the click on, the Get button gives it room.
    if (!busy() || UiTestBench::isShown(m_bench->object(QStringLiteral("configGetButton"))))
        return false;
    return m_bench->fillInFileDialog(dialog, file, entry);
}

bool TestConfigurationBar::noticeShows(const QString &text, const QColor &colour) const
{
    QObject *notice = m_bench->object(QStringLiteral("firstNotice"));
    if (!UiTestBench::isShown(notice))
        return false;
    // The colour belongs to the background item, not to the notice itself. The cast gives null if
    // there is no such item, hence the test before its colour is read.
    auto *background = notice->property("background").value<QQuickItem *>();
    return notice->property("text").toString() == text && background
            && background->property("color").value<QColor>() == colour;
}

void TestConfigurationBar::refusedImports_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("refused");

    // The check goes by the path alone; none of these files has to exist.
    QTest::newRow("configuration file") << "/home/me/roamlet.conf" << false;
    QTest::newRow("text file") << "/home/me/roamlet.txt" << false;
    QTest::newRow("blanks, letters and #") << "/home/me/r\u00e9glages #2/roamlet v1.cfg" << false;
    QTest::newRow("word-processor file") << "/home/me/roamlet.doc" << true;
    QTest::newRow("newer word-processor file") << "/home/me/roamlet.docx" << true;
    QTest::newRow("presentation") << "/home/me/roamlet.ppt" << true;
    QTest::newRow("open document text") << "/home/me/roamlet.odt" << true;
    // Refused although the file itself ends in .conf: a folder name counts as well, so the check
    // is not limited to the suffix of the file.
    QTest::newRow("in a folder named .doc") << "/home/me/old.doc/roamlet.conf" << true;
}

void TestConfigurationBar::refusedImports()
{
    QFETCH(QString, path);
    QFETCH(bool, refused);

    // fromLocalFile() encodes a # in the path, which would otherwise start the fragment of the URL
    // and cut the name short.
    QCOMPARE(ConfigurationBar::isRefusedImport(QUrl::fromLocalFile(path)), refused);
}

void TestConfigurationBar::getReadsTheConfiguration()
{
    SimulatedBoard *board = start();
    QVERIFY(board);
    QVERIFY(!busy());
    QVERIFY(buttonsEnabled());
    // Stretches the read so that there is a moment to look at the bar while requests are still
    // waiting.
    board->setAnswerDelay(20);
    const qsizetype before = board->requests().size();

    // Busy while the requests wait, and the other buttons off.
    bool busyMeanwhile = false;
    // Both flags start with the value that fails below, so the case cannot pass if the callback
    // never runs.
    bool enabledMeanwhile = true;
    // Has to be set up before the click, which returns only after the requests have been sent.
    m_bench->whileBlocked([this] { return m_bench->manager()->processingData(); },
                          [&] {
                              busyMeanwhile = busy();
                              enabledMeanwhile = buttonsEnabled();
                          });
    QVERIFY(m_bench->click(QStringLiteral("configGetButton")));
    QVERIFY(busyMeanwhile);
    QVERIFY(!enabledMeanwhile);
    // Leaves out whatever the board received before the click.
    const QStringList sent = board->requests().mid(before);
    QVERIFY2(sent.contains(QStringLiteral("AT+PACQ=?")), qPrintable(sent.join(QLatin1Char(' '))));
    QVERIFY(sent.contains(QStringLiteral("AT+POS=?")));
    QTRY_VERIFY(!busy());
    QVERIFY(UiTestBench::isShown(m_bench->object(QStringLiteral("configGetButton"))));
    QVERIFY(buttonsEnabled());
    // A read has no message to show.
    QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("firstNotice"))));
}

void TestConfigurationBar::uploadWaitsForTheRestore()
{
    SimulatedBoard *board = start();
    QVERIFY(board);
    // Holds the restore back, so that the checks after the click run while the bar still waits for
    // it. With an immediate restore they could come too late to see the busy state.
    board->setResetDelay(300);

    QVERIFY(m_bench->click(QStringLiteral("configUploadButton")));
    QVERIFY(board->requests().contains(QStringLiteral("AT+RST=")));
    // Until the Roamlet says its parameters are restored.
    QVERIFY(busy());
    QVERIFY(!buttonsEnabled());
    QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("configGetButton"))));
    QTRY_VERIFY(noticeShows(QStringLiteral("Configuration uploaded!"), green));
    // Checked without waiting: by the time the notice shows, the bar must already be usable again.
    QVERIFY(!busy());
    QVERIFY(buttonsEnabled());
    // The notice goes away without a click, within the default five seconds of QTRY_VERIFY.
    QTRY_VERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("firstNotice"))));
}

void TestConfigurationBar::exportThroughTheDialog_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("nameField"); // typed into the name field, else as a whole path

    QTest::newRow("plain") << "roamlet.conf" << true;
    QTest::newRow("blanks and letters") << "r\u00e9glages \u00e9t\u00e9/ma config \u00e9t\u00e9.conf" << true;
    // The dialog puts its default suffix before a "#" typed into the name field.
    QTest::newRow("blanks, letters and #") << "r\u00e9glages #1/ma config #2.conf" << false;
}

void TestConfigurationBar::exportThroughTheDialog()
{
    QFETCH(QString, fileName);
    QFETCH(bool, nameField);

    SimulatedBoard *board = start();
    QVERIFY(board);
    QTemporaryDir dir;
    const QString file = dir.filePath(fileName);
    // Some rows put the file in a subfolder that the new temporary directory lacks. For the plain
    // row the path is already there, and mkpath() returns true for that too.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QObject *dialog = m_bench->object(QStringLiteral("configExportDialog"));
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Export config to file..."));
    QCOMPARE(dialog->property("defaultSuffix").toString(), QStringLiteral("conf"));
    // Taken after connecting, so that the comparison at the end covers the export alone.
    const qsizetype before = board->requests().size();

    QVERIFY(chooseFile(QStringLiteral("configExportButton"), QStringLiteral("configExportDialog"), file,
                       nameField ? UiTestBench::FileEntry::NameField : UiTestBench::FileEntry::PathField));
    QTRY_VERIFY(noticeShows(QStringLiteral("Configuration exported!"), green));
    QVERIFY(!busy());
    QVERIFY(buttonsEnabled());
    QFile written(file);
    QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(file));
    // Splitting at "\r\n" checks the line ends as well: a file with bare "\n" would come out as a
    // single piece and fail the size check. Skipping empty parts drops the piece after a closing
    // "\r\n", so last() is a command.
    const QStringList lines = QString::fromUtf8(written.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 10);
    QVERIFY2(lines.first().startsWith(QStringLiteral("AT+ALRT_LIGHT=")), qPrintable(lines.first()));
    // Together with the first line this pins the order of the file without listing every command
    // in between.
    QCOMPARE(lines.last(), QStringLiteral("AT+RST="));
    // Written to the file, not sent.
    QCOMPARE(board->requests().size(), before);
}

void TestConfigurationBar::importThroughTheDialog_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("notice"); // empty: refused without a word
    QTest::addColumn<ushort>("acquisitionPeriod");

    // Differs from the 3600 the model starts with, so the period read afterwards tells whether the
    // file was applied.
    const QByteArray period = "AT+PACQ=1800\r\n";
    QTest::newRow("imported") << "roamlet.conf" << period << "Configuration imported!" << ushort(1800);
    QTest::newRow("blanks, letters and #") << "r\u00e9glages #1/ma config #2.cfg" << period
                                           << "Configuration imported!" << ushort(1800);
    // A bad line does not undo the good ones: the period before it is applied and stays at 1800,
    // although the notice reports an error.
    QTest::newRow("a bad line") << "roamlet.conf" << period + "garbage\r\n"
                                << "ERROR: Unable to import config!" << ushort(1800);
    // The content is the same valid line as above, so only the name can be the reason that the
    // period stays at 3600.
    QTest::newRow("word-processor file") << "roamlet.doc" << period << "" << ushort(3600);
    QTest::newRow("in a folder named .doc") << "old.doc/roamlet.conf" << period << "" << ushort(3600);
}

void TestConfigurationBar::importThroughTheDialog()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, notice);
    QFETCH(ushort, acquisitionPeriod);

    QVERIFY(start());
    QTemporaryDir dir;
    const QString file = dir.filePath(fileName);
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile config(file);
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(content);
    // Writes out the buffered bytes; before that the program could find the file empty.
    config.close();
    QObject *dialog = m_bench->object(QStringLiteral("configImportDialog"));
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Please choose your configuration file"));
    QCOMPARE(dialog->property("nameFilters").toStringList(),
             QStringList { "Conf files (*.cfg *.cnf *.conf *.config *.ini *.log *.txt)" });
    SensorModel *sensors = m_bench->manager()->board()->sensorListModel();
    // Confirms the starting value. Without it, a refused row could not tell an untouched model
    // from a changed one.
    QCOMPARE(sensors->acquisitionPeriod(), ushort(3600));

    QVERIFY(chooseFile(QStringLiteral("configImportButton"), QStringLiteral("configImportDialog"), file));
    // The end of the busy state is the one sign that every row shares, since a refused import
    // gives no notice to wait for.
    QTRY_VERIFY(!busy());
    QVERIFY(buttonsEnabled());
    QCOMPARE(sensors->acquisitionPeriod(), acquisitionPeriod);
    if (notice.isEmpty()) {
        QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("firstNotice"))));
        return;
    }
    // The colour follows from the expected text, so the table needs no column for it:
    // "Configuration imported!" has to be green, "ERROR: Unable to import config!" red.
    QTRY_VERIFY(noticeShows(notice, notice.startsWith(QStringLiteral("ERROR: ")) ? red : green));
}

void TestConfigurationBar::cancelledDialogHidesTheBusyIndicator_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("import") << "configImportButton" << "configImportDialog";
    QTest::newRow("export") << "configExportButton" << "configExportDialog";
}

void TestConfigurationBar::cancelledDialogHidesTheBusyIndicator()
{
    QFETCH(QString, button);
    QFETCH(QString, dialog);

    SimulatedBoard *board = start();
    QVERIFY(board);
    const qsizetype before = board->requests().size();
    QObject *fileDialog = m_bench->object(dialog);
    // Clicks directly instead of going through chooseFile(), which would accept the dialog.
    QVERIFY(m_bench->click(button));
    QTRY_VERIFY(UiTestBench::isShown(fileDialog));
    QVERIFY(busy());
    // Nothing is processing meanwhile: the buttons stay usable.
    QVERIFY(!m_bench->manager()->processingData());

    // The dialog is known here only as a QObject, so its method is called by name. invokeMethod()
    // returns false if there is no such method, and the case then fails here.
    QVERIFY(QMetaObject::invokeMethod(fileDialog, "reject"));
    QTRY_VERIFY(!UiTestBench::isShown(fileDialog));
    QVERIFY(!busy());
    QVERIFY(UiTestBench::isShown(m_bench->object(QStringLiteral("configGetButton"))));
    QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("firstNotice"))));
    // Opening and cancelling a dialog must not send anything to the board.
    QCOMPARE(board->requests().size(), before);
}

// The bench shows real windows, so this needs the GUI application that QTEST_MAIN sets up.
QTEST_MAIN(TestConfigurationBar)
#include "tst_configurationbar.moc"
