/*
 * Drives the dashboard's log views through the buttons a user has, with a simulated board as the
 * source of lines. init() prepares a bench with its settings but does not start it; each test
 * starts it and connects the board, which by itself already fills the traffic log. Lines then come
 * from the board through sendLine() and arrive later, so a test waits for the RX view's line count
 * before it looks at anything else. Results are read from the frames, the clipboard or the
 * exported file, and compared with what the panel shows.
 */
#include "simulatedboard.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The dashboard's two log views against a simulated VYX2: the traffic log
// with its copy, clear and export (whole or reduced to the AT commands sent,
// through the save dialog), and the RX view with its copy and its own clear.
class TestLogViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rxViewShowsTheReceivedData();
    void copyPutsThePanelOnTheClipboard_data();
    void copyPutsThePanelOnTheClipboard();
    void clear_data();
    void clear();
    void exportThroughTheDialog_data();
    void exportThroughTheDialog();
    void exportStartsInTheDocumentsFolder_data();
    void exportStartsInTheDocumentsFolder();
    void exportFromTheLogWindow();
    void viewsEmptyOnDisconnection();

private:
    QString logs(const QString &frame) const;
    int lineCount(const QString &frame) const;
    // Types `file` into the log export dialog, opened by its button, and saves it.
    bool exportTo(const QString &file);

    std::unique_ptr<UiTestBench> m_bench;
    // Set by each test from connectBoard() and cleared together with the bench, so no test can use
    // the board of the one before.
    SimulatedBoard *m_board = nullptr;
    // The HOME of the process as it was before the test, put back by cleanup().
    QByteArray m_home;
};

// Leaves start() to the tests, because one of them has to change HOME first. The settings are
// stored here, ahead of it, so the program comes up with them.
void TestLogViews::init()
{
    m_home = qgetenv("HOME");
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    m_bench->setSetting(QStringLiteral("mode"), int(VyxManager::EXPERT));
}

void TestLogViews::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
    m_board = nullptr;
    qputenv("HOME", m_home);
}

QString TestLogViews::logs(const QString &frame) const
{
    QVariant result;
    QMetaObject::invokeMethod(m_bench->object(frame), "getLogs", Q_RETURN_ARG(QVariant, result));
    return result.toString();
}

int TestLogViews::lineCount(const QString &frame) const
{
    return m_bench->object(frame)->property("lineCount").toInt();
}

// The dialog is filled in only if the click on the button worked. A true result does not say that
// the dialog has closed; a test that depends on it waits for that itself.
bool TestLogViews::exportTo(const QString &file)
{
    return m_bench->click(QStringLiteral("logViewExportButton"))
            && m_bench->fillInFileDialog(QStringLiteral("logExportDialog"), file);
}

// Connecting fills the traffic log but must leave the RX view empty. Then a received line and a
// beacon are sent, and both show there without tag and prefix.
void TestLogViews::rxViewShowsTheReceivedData()
{
    QVERIFY(m_bench->start());
    QVERIFY((m_board = m_bench->connectBoard(VyxBoard::VYX2)));
    QCOMPARE(lineCount(QStringLiteral("rxViewFrame")), 0);
    m_board->device().sendLine(QStringLiteral("+RX=48454C4C4F"));
    m_board->device().sendLine(QStringLiteral("+BC=0102"));
    QTRY_COMPARE(lineCount(QStringLiteral("rxViewFrame")), 2);
    const QStringList lines = logs(QStringLiteral("rxViewFrame")).split(QLatin1Char('\n'));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d:\\d{3}\\] 48454C4C4F$")).match(lines.at(0)).hasMatch(),
             qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("] 0102")));
    // The traffic log has the whole lines.
    QVERIFY(logs(QStringLiteral("logViewFrame")).contains(QStringLiteral("] [VYX] +RX=48454C4C4F")));
}

void TestLogViews::copyPutsThePanelOnTheClipboard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");

    QTest::newRow("traffic log") << "logViewCopyButton" << "logViewFrame";
    QTest::newRow("RX view") << "rxViewCopyButton" << "rxViewFrame";
}

// The clipboard gets a known text first, so that what an earlier row copied cannot pass for this
// row's result.
void TestLogViews::copyPutsThePanelOnTheClipboard()
{
    QFETCH(QString, button);
    QFETCH(QString, frame);

    QVERIFY(m_bench->start());
    QVERIFY((m_board = m_bench->connectBoard(VyxBoard::VYX2)));
    m_board->device().sendLine(QStringLiteral("+RX=0A0B"));
    m_board->device().sendLine(QStringLiteral("+RX=0C0D"));
    QTRY_COMPARE(lineCount(QStringLiteral("rxViewFrame")), 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QObject *copy = m_bench->object(button);
    QVERIFY(m_bench->click(button));
    const QString text = logs(frame);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // Line feeds only stand between lines: the RX view's two lines have one, hence the 1 added.
    QCOMPARE(text.count(QLatin1Char('\n')) + 1, lineCount(frame));
    QVERIFY(m_bench->object(frame)->property("allSelected").toBool());

    // "Copied!" at once, for a second; then the tooltip is the button's again.
    const auto tip = [copy](const char *name) {
        // The tooltip is an attached property, reached by the import alias C. That name means
        // something only in the button's own QML context, which is why the context is passed
        // along.
        return QQmlProperty(copy, QStringLiteral("C.ToolTip.") + QLatin1String(name), qmlContext(copy)).read();
    };
    // Read right after the click, while the notice is still up: no delay before it shows and 1000
    // ms until it goes.
    QCOMPARE(tip("text").toString(), QStringLiteral("Copied!"));
    QCOMPARE(tip("delay").toInt(), 0);
    QCOMPARE(tip("timeout").toInt(), 1000);
    QTRY_VERIFY(tip("visible").toBool());
    // The wait covers the second the notice lasts, since QTRY macros try for five seconds by
    // default.
    QTRY_COMPARE(tip("text").toString(), QStringLiteral("Select and copy all logs"));
    QCOMPARE(tip("delay").toInt(), 500);
}

void TestLogViews::clear_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("logsCleared");

    // The traffic log's clears every log panel, the RX view's only its own.
    QTest::newRow("traffic log") << "logViewClearButton" << true;
    QTest::newRow("RX view") << "rxViewClearButton" << false;
}

// Starts from one line in the RX view and several in the two full logs, so that it shows which
// panels a button empties and which it must leave alone.
void TestLogViews::clear()
{
    QFETCH(QString, button);
    QFETCH(bool, logsCleared);

    QVERIFY(m_bench->start());
    QVERIFY((m_board = m_bench->connectBoard(VyxBoard::VYX2)));
    m_board->device().sendLine(QStringLiteral("+RX=0A0B"));
    QTRY_COMPARE(lineCount(QStringLiteral("rxViewFrame")), 1);
    const int logLines = lineCount(QStringLiteral("logViewFrame"));
    // More than the one line just sent: the log already held lines from the connection.
    QVERIFY(logLines > 1);
    QCOMPARE(lineCount(QStringLiteral("settingsLogFrame")), logLines);

    QVERIFY(m_bench->click(button));
    QCOMPARE(lineCount(QStringLiteral("rxViewFrame")), 0);
    QCOMPARE(lineCount(QStringLiteral("logViewFrame")), logsCleared ? 0 : logLines);
    QCOMPARE(lineCount(QStringLiteral("settingsLogFrame")), logsCleared ? 0 : logLines);

    // The panels go on collecting.
    m_board->device().sendLine(QStringLiteral("+RX=0C"));
    QTRY_COMPARE(lineCount(QStringLiteral("rxViewFrame")), 1);
    // The new line lands in both views. After the traffic log's button the count is 0 + 1; after
    // the RX view's button it is the old count plus one.
    QCOMPARE(lineCount(QStringLiteral("logViewFrame")), (logsCleared ? 0 : logLines) + 1);
}

void TestLogViews::exportThroughTheDialog_data()
{
    QTest::addColumn<bool>("atCommandsOnly");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("whole") << false << "log.txt";
    QTest::newRow("AT commands") << true << "commands.txt";
    // In a URL, "#" starts the fragment, and blanks and accented letters are percent-encoded. A
    // dialog hands over its file as a URL, so these names come out right only if it is properly
    // turned back into a path. The subfolder's name has them too.
    QTest::newRow("blanks, letters and #") << false << "d\u00e9j\u00e0 vu #1/mes logs #2.txt";
    QTest::newRow("AT commands, blanks, letters and #") << true << "r\u00e9sum\u00e9 #3/AT #4.log";
}

// Edits the last line, optionally turns on the filter for AT commands, exports, and compares the
// file with a text worked out from what the panel shows.
void TestLogViews::exportThroughTheDialog()
{
    QFETCH(bool, atCommandsOnly);
    QFETCH(QString, fileName);

    QVERIFY(m_bench->start());
    QVERIFY((m_board = m_bench->connectBoard(VyxBoard::VYX2)));
    QTemporaryDir dir;
    const QString file = dir.filePath(fileName);
    // Creates the subfolder that some names contain; for a plain file name the folder already
    // exists, and mkpath() succeeds as well.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));

    // A line edited in the panel is exported as shown.
    auto *list = m_bench->item(QStringLiteral("logViewFrame"))->findChild<QQuickItem *>(QStringLiteral("logLines"));
    // At its end and at rest, the list has the last line drawn, so the click below can reach it.
    QTRY_VERIFY(list->property("atYEnd").toBool());
    QQuickItem *line = nullptr;
    QTRY_VERIFY((line = m_bench->itemWithText(list, logs(QStringLiteral("logViewFrame")).section(QLatin1Char('\n'), -1)))
                != nullptr);
    // A click into its start: a long line reaches beyond the panel's right edge.
    QTest::mouseClick(line->window(), Qt::LeftButton, Qt::NoModifier,
                      line->mapToScene(QPointF(20, line->height() / 2)).toPoint());
    QVERIFY(line->hasActiveFocus());
    QTest::keyClick(line->window(), Qt::Key_End);
    for (const char c : QByteArray(" checked"))
        QTest::keyClick(line->window(), c);

    QQuickItem *filter = m_bench->item(QStringLiteral("logViewFilterButton"));
    QVERIFY(!filter->property("checked").toBool());
    if (atCommandsOnly) {
        QVERIFY(m_bench->click(filter));
        QVERIFY(filter->property("checked").toBool());
    }
    QObject *dialog = m_bench->object(QStringLiteral("logExportDialog"));
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Export logs to file..."));
    // No filter: every file shows.
    for (const QString &nameFilter : dialog->property("nameFilters").toStringList())
        QVERIFY2(nameFilter.endsWith(QStringLiteral("(*)")), qPrintable(nameFilter));
    QVERIFY(exportTo(file));
    // The file is read only after the dialog has gone.
    QTRY_VERIFY(!UiTestBench::isShown(dialog));

    QFile written(file);
    QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(file));
    // Read as UTF-8 and without text mode, so line ends are compared just as they were written.
    const QString content = QString::fromUtf8(written.readAll());
    const QString shown = logs(QStringLiteral("logViewFrame"));
    QVERIFY(shown.contains(QStringLiteral(" checked")));
    if (!atCommandsOnly) {
        QCOMPARE(content, shown);
        return;
    }
    // The commands sent, one a line, in order, without time stamp or tag.
    QStringList sent;
    for (const QString &logLine : shown.split(QLatin1Char('\n'))) {
        // Picks the lines by the tag and the start of a command together, so that answers and
        // plain messages of the program drop out. In "[10:11:12:013] [APP] AT+PING=?" the match is
        // at 13; the 8 characters "] [APP] " are skipped and "AT+PING=?" remains.
        const qsizetype at = logLine.indexOf(QStringLiteral("] [APP] AT+"));
        if (at >= 0)
            sent << logLine.mid(at + 8);
    }
    // Makes sure the log really held commands, as two empty texts would prove little about the
    // filter.
    QVERIFY(sent.size() > 2);
    QVERIFY(sent.contains(QStringLiteral("AT+PING=?")));
    // Here every command ends in a line feed, the last one too, whereas the whole export has none
    // after its last line.
    QCOMPARE(content, sent.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TestLogViews::exportStartsInTheDocumentsFolder_data()
{
    QTest::addColumn<bool>("documentsExist");

    QTest::newRow("documents folder") << true;
    QTest::newRow("no documents folder: home") << false;
}

// Gives the process a temporary home, with or without a Documents folder, and checks where the
// dialog opens. HOME has to be set before start(), so that the program sees it from the beginning;
// cleanup() restores it.
void TestLogViews::exportStartsInTheDocumentsFolder()
{
    QFETCH(bool, documentsExist);

    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    if (documentsExist)
        QVERIFY(QDir().mkpath(documents));
    QVERIFY(m_bench->start());
    QVERIFY((m_board = m_bench->connectBoard(VyxBoard::VYX2)));

    QObject *dialog = m_bench->object(QStringLiteral("logExportDialog"));
    QVERIFY(m_bench->click(QStringLiteral("logViewExportButton")));
    QTRY_VERIFY(UiTestBench::isShown(dialog));
    QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(documentsExist ? documents : home.path()));
    // Cancelled: nothing is written.
    QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
    QTRY_VERIFY(!UiTestBench::isShown(dialog));
    // Lists files only, so the Documents folder made above does not count.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

// Expanding moves the log view into a window of its own, and the export dialog must go with it, or
// it would open over the wrong window. Closing that window brings the dialog back to the main one.
void TestLogViews::exportFromTheLogWindow()
{
    QVERIFY(m_bench->start());
    QVERIFY((m_board = m_bench->connectBoard(VyxBoard::VYX2)));
    auto *window = qobject_cast<QQuickWindow *>(m_bench->object(QStringLiteral("logViewWindow")));
    QVERIFY(m_bench->click(QStringLiteral("logViewExpandButton")));
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The dialog opens in the window the view is in.
    QObject *dialog = m_bench->object(QStringLiteral("logExportDialog"));
    QCOMPARE(dialog->property("parentWindow").value<QWindow *>(), window);
    QTemporaryDir dir;
    QVERIFY(exportTo(dir.filePath(QStringLiteral("from the window.txt"))));
    QFile written(dir.filePath(QStringLiteral("from the window.txt")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The frame is found under the same name as before.
    QCOMPARE(QString::fromUtf8(written.readAll()), logs(QStringLiteral("logViewFrame")));

    window->close();
    QTRY_COMPARE(dialog->property("parentWindow").value<QWindow *>(), m_bench->window());
}

// Disconnects by the button and its confirmation, and expects both views and the settings page's
// log to be empty.
void TestLogViews::viewsEmptyOnDisconnection()
{
    QVERIFY(m_bench->start());
    QVERIFY((m_board = m_bench->connectBoard(VyxBoard::VYX2)));
    m_board->device().sendLine(QStringLiteral("+RX=0A0B"));
    QTRY_COMPARE(lineCount(QStringLiteral("rxViewFrame")), 1);
    // Both views hold something beforehand, so the zeros at the end come from the disconnection.
    QVERIFY(lineCount(QStringLiteral("logViewFrame")) > 0);

    QVERIFY(m_bench->click(QStringLiteral("disconnectButton")));
    QObject *dialog = m_bench->shownObject(QStringLiteral("disconnectDialog"));
    QVERIFY(dialog);
    QVERIFY(m_bench->click(QStringLiteral("disconnectOkButton")));
    // The manager's board turning null marks the end of the disconnection; the counts are read
    // only after it.
    QTRY_VERIFY(!m_bench->manager()->board());
    for (const char *frame : { "logViewFrame", "rxViewFrame", "settingsLogFrame" })
        QVERIFY2(lineCount(QString::fromLatin1(frame)) == 0, frame);
}

QTEST_MAIN(TestLogViews)
#include "tst_logviews.moc"
