/*
 * Starts the real program on a test bench, operates its controls by object name and compares what
 * the window shows with the state of the program's manager and board. Qt Test calls init() before
 * and cleanup() after every test function, and once per row where a _data function supplies rows,
 * so a test begins with a started program and no board. Connecting to a sleeping board blocks the
 * caller, so those tests hand whileBlocked() a condition and an action before they press Connect.
 * Results that may arrive late are polled with the QTRY macros; plain QVERIFY and QCOMPARE mark
 * what must hold at once.
 */
#include "serialportmanager.h"
#include "simulatedboard.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The main window, the top bar and the application-wide dialogs, connected
// through the real controls to a simulated board of each type.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithoutBoard();
    void connectsAndDisconnects_data();
    void connectsAndDisconnects();
    void sleepingRoamletWakesUp();
    void wakeUpWaitCanBeCancelled();
    void repeatedSleepLineKeepsTheWakeUpDialog();
    void hangUpShowsTheSerialError();
    void applicationDialogsCloseOnlyByTheirButtons();
    void settingsPageReturnsToThePageItCameFrom_data();
    void settingsPageReturnsToThePageItCameFrom();
    void disconnectionFromTheSettingsPage();
    void windowSizeIsKept();
    void windowIsNeverSmallerThanItsMinimum_data();
    void windowIsNeverSmallerThanItsMinimum();
    void longIdentityElidesInTheTopBar_data();
    void longIdentityElidesInTheTopBar();
    void connectionCompletesThePages();
    void restsWhileIdle_data();
    void restsWhileIdle();

private:
    QString text(const QString &objectName) const;
    int framesOverATick() const;
    QString topBarState() const;
    bool flag(const char *name) const;
    QRectF sceneRect(const QString &objectName) const;

    // Made in init() and destroyed in cleanup(). Pointers to items and dialogs taken from it are
    // good for one run of the program at most, so look them up again after a stop() and start().
    std::unique_ptr<UiTestBench> m_bench;
};

void TestMainWindow::init()
{
    m_bench = std::make_unique<UiTestBench>();
    // Stored before start(), so that the program already finds the value when it comes up.
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    // A failure here makes Qt Test skip the test function, so the tests may rely on a running
    // program.
    QVERIFY(m_bench->start());
}

void TestMainWindow::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// Reads the text property of a named object. A missing object gives a text such as "<no
// pageTitle>", so the failed comparison names what was not found.
QString TestMainWindow::text(const QString &objectName) const
{
    QObject *object = m_bench->object(objectName);
    return object ? object->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

// Gives the state name of the top bar: connectionPage, dashboardPage or settingsPage in these
// tests. It needs a started program, as the object found is used directly.
QString TestMainWindow::topBarState() const
{
    return m_bench->object(QStringLiteral("topBar"))->property("state").toString();
}

// The frames the main window draws from one tick of the program's clock to
// the next; -1 when the clock does not tick.
int TestMainWindow::framesOverATick() const
{
    // Both spies are in place before the first wait, so no signal in between is missed. Each wait
    // ends at the next tick or gives up after 5000 ms.
    QSignalSpy ticks(m_bench->manager()->tx(), &TxManager::utcTimeChanged);
    QSignalSpy frames(m_bench->window(), &QQuickWindow::frameSwapped);
    if (!ticks.wait(5000))
        return -1;
    // The first tick only marks the beginning. Frames counted up to it are dropped, so the result
    // covers one interval between two ticks and nothing before.
    frames.clear();
    if (!ticks.wait(5000))
        return -1;
    return int(frames.count());
}

// Reads a boolean property of the main window. A name the window does not have also reads as
// false, because an invalid QVariant converts to false; a check for true thus proves that the
// property exists as well.
bool TestMainWindow::flag(const char *name) const
{
    return m_bench->window()->property(name).toBool();
}

// Gives an item's rectangle in scene coordinates, so that items with different parents can be
// compared with each other and with the window, whose top left corner is (0, 0). A missing item
// gives a null rectangle, which no rectangle contains, so a contains() check fails for it.
QRectF TestMainWindow::sceneRect(const QString &objectName) const
{
    QQuickItem *item = m_bench->item(objectName);
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

void TestMainWindow::startsWithoutBoard()
{
    QCOMPARE(m_bench->window()->title(), QStringLiteral("VyxGUI"));
    QCOMPARE(topBarState(), QStringLiteral("connectionPage"));
    QCOMPARE(text("pageTitle"), QStringLiteral("Connect your VYX Evaluation Kit (EVK)"));
    QVERIFY(!UiTestBench::isShown(m_bench->item("boardRow")));
    QVERIFY(flag("g_enableInput"));
    // Without a board, the flags that depend on one are off, while input stays enabled. QVERIFY2
    // prints the name of the flag that fails, which the loop would otherwise hide.
    for (const char *name : { "g_vyx1ModuleSelected", "g_vyx2ModuleSelected", "g_moxModuleSelected",
                              "g_roamletModuleSelected", "g_importantTxOptionEnabled" })
        QVERIFY2(!flag(name), name);
    QVERIFY(UiTestBench::isShown(m_bench->item("connectionPage")));
}

void TestMainWindow::connectsAndDisconnects_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    // Object name of the button for this board type, needed only at the end, after the restart.
    QTest::addColumn<QString>("radio");
    // Which of the two optional labels the top bar shows: a VYX1 has the serial number, a VYX2 and
    // a MOX the address, a ROAMLET neither.
    QTest::addColumn<bool>("serialShown");
    QTest::addColumn<bool>("addressShown");
    QTest::addColumn<QByteArray>("flag");

    QTest::newRow("VYX1") << VyxBoard::VYX1 << "boardRadioVYX1" << true << false << QByteArray("g_vyx1ModuleSelected");
    QTest::newRow("VYX2") << VyxBoard::VYX2 << "boardRadioVYX2" << false << true << QByteArray("g_vyx2ModuleSelected");
    QTest::newRow("MOX") << VyxBoard::MOX << "boardRadioMOX" << false << true << QByteArray("g_moxModuleSelected");
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET << "boardRadioROAMLET" << false << false
                             << QByteArray("g_roamletModuleSelected");
}

void TestMainWindow::connectsAndDisconnects()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, radio);
    QFETCH(bool, serialShown);
    QFETCH(bool, addressShown);
    QFETCH(QByteArray, flag);

    SimulatedBoard *board = m_bench->connectBoard(module);
    QVERIFY(board);
    // Two objects stand for one board: board is the simulated device, connected is the program's
    // own view of it. The expected texts are built from connected, so the test follows whatever
    // identity the device reports.
    VyxBoard *connected = m_bench->manager()->board();
    QVERIFY(connected);
    QCOMPARE(connected->module(), module);

    // The top bar names the mode and shows the board's identity as it was read.
    QCOMPARE(text("pageTitle"), QStringLiteral("Basic Mode"));
    QVERIFY(UiTestBench::isShown(m_bench->item("boardRow")));
    QVERIFY(UiTestBench::isShown(m_bench->item("dashboardPage")));
    // this-> is needed because the fetched column flag hides the member function of the same name.
    QVERIFY(this->flag(flag.constData()));
    QCOMPARE(text("boardIdLabel"),
             QStringLiteral("ID: %1, FW: %2, ").arg(connected->id(), connected->firmwareVersion()));
    // The comparison above takes both sides from the same object and would also hold for an
    // identity that was never read. This rules out the value NA.
    QVERIFY(connected->id() != QStringLiteral("NA"));
    QCOMPARE(UiTestBench::isShown(m_bench->item("boardSerialLabel")), serialShown);
    QCOMPARE(UiTestBench::isShown(m_bench->item("boardAddrLabel")), addressShown);
    if (serialShown)
        QCOMPARE(text("boardSerialLabel"), QStringLiteral("S/N: %1, ").arg(connected->serialNumber()));
    if (addressShown)
        QCOMPARE(text("boardAddrLabel"), QStringLiteral("ADDR: %1, ").arg(connected->addr()));
    QCOMPARE(text("boardPortLabel"), QStringLiteral("%1 connected to %2").arg(connected->name(), board->portName()));
    // Polled, as the setting need not be written at the moment the connection stands. The restart
    // at the end depends on it.
    QTRY_COMPARE(m_bench->setting(QStringLiteral("module")).toInt(), int(module));

    // The labels follow the board.
    connected->setId(QStringLiteral("beef01"));
    // The new value was set on the program's board object, without a line from the device, and the
    // label must follow at once. It shows capitals: beef01 appears as BEEF01.
    QVERIFY(text("boardIdLabel").startsWith(QStringLiteral("ID: BEEF01, ")));

    // The disconnect dialog: Cancel keeps the connection, OK ends it.
    QVERIFY(m_bench->click(QStringLiteral("disconnectButton")));
    QObject *dialog = m_bench->shownObject(QStringLiteral("disconnectDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Disconnect %1?").arg(connected->name()));
    QVERIFY(m_bench->click(QStringLiteral("disconnectCancelButton")));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(m_bench->manager()->board());

    // The second round expects the same dialog object to show again, so the pointer from the first
    // round is reused.
    QVERIFY(m_bench->click(QStringLiteral("disconnectButton")));
    QTRY_VERIFY(UiTestBench::isShown(dialog));
    QVERIFY(m_bench->click(QStringLiteral("disconnectOkButton")));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Not polled: once the dialog is hidden, the board must already be gone and the top bar back
    // on the connection page.
    QVERIFY(!m_bench->manager()->board());
    QCOMPARE(topBarState(), QStringLiteral("connectionPage"));
    QCOMPARE(text("pageTitle"), QStringLiteral("Connect your VYX Evaluation Kit (EVK)"));
    QVERIFY(!UiTestBench::isShown(m_bench->item("boardRow")));
    QVERIFY(!this->flag(flag.constData()));
    QVERIFY(UiTestBench::isShown(m_bench->item("connectionPage")));

    // The next start preselects the board type of the last connection.
    m_bench->stop();
    // The same bench is started again, so the settings stored by the first run are there for the
    // second. The item is looked up afresh because the earlier ones belong to the run that ended.
    QVERIFY(m_bench->start());
    QVERIFY(m_bench->item(radio)->property("checked").toBool());
}

// pressConnect() does not return until the wait for the button is over, so the dialog can only be
// examined from inside that wait. The first function given to whileBlocked() is the condition, the
// second acts once the condition holds; both have to be set up before Connect is pressed.
void TestMainWindow::sleepingRoamletWakesUp()
{
    SimulatedBoard *board = m_bench->startBoard(VyxBoard::ROAMLET);
    QVERIFY(board);
    // Assigned within the condition, so the action and the checks after the connection look at the
    // very dialog that was seen.
    QObject *dialog = nullptr;
    // Carries the result out of the action. A failing QVERIFY in there would leave only the
    // lambda, and the button would never be pressed.
    bool shownWhileAsleep = false;
    m_bench->whileBlocked([&] { return UiTestBench::isShown(dialog = m_bench->object("wakeUpDialog")); }, [&] {
        shownWhileAsleep = dialog->property("title").toString() == QStringLiteral("Please press wake up button");
        board->pressButton();
    });
    QVERIFY(m_bench->pressConnect(board));

    QVERIFY(shownWhileAsleep);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QTRY_COMPARE(topBarState(), QStringLiteral("dashboardPage"));
    QTRY_COMPARE(m_bench->setting(QStringLiteral("module")).toInt(), int(VyxBoard::ROAMLET));
}

void TestMainWindow::wakeUpWaitCanBeCancelled()
{
    SimulatedBoard *board = m_bench->startBoard(VyxBoard::ROAMLET);
    QVERIFY(board);
    QObject *dialog = nullptr;
    // Here Cancel is clicked instead of the board's button being pressed, so the wait ends without
    // the board having woken up.
    m_bench->whileBlocked([&] { return UiTestBench::isShown(dialog = m_bench->object("wakeUpDialog")); },
                          [&] { QVERIFY(m_bench->click(m_bench->itemWithText(dialog, QStringLiteral("Cancel")))); });
    // True does not mean connected: this attempt is meant to fail, and the checks below tell how
    // it ended.
    QVERIFY(m_bench->pressConnect(board));

    // The request was given up: nothing was sent, and the connection failed.
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(board->device().requests().isEmpty());
    // The same dialog object serves several errors; its title tells them apart, here that the
    // board did not answer, elsewhere that it was lost or that the port did not open.
    QObject *error = m_bench->shownObject(QStringLiteral("serialErrorDialog"));
    QVERIFY(error);
    QCOMPARE(error->property("title").toString(), QStringLiteral("Unable to contact ROAMLET"));
    // A failed attempt must stop the busy indicator too, or the page would look as if it were
    // still connecting.
    QVERIFY(!m_bench->item(QStringLiteral("connectBusy"))->property("running").toBool());
    QVERIFY(m_bench->click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    QTRY_VERIFY(!error->property("visible").toBool());
    QCOMPARE(topBarState(), QStringLiteral("connectionPage"));
    QVERIFY(!m_bench->manager()->board());
}

void TestMainWindow::repeatedSleepLineKeepsTheWakeUpDialog()
{
    SimulatedBoard *board = m_bench->startBoard(VyxBoard::ROAMLET);
    QVERIFY(board);
    QObject *dialog = nullptr;
    // Starts as false, so the check after the connection also fails if the action or its timer
    // never ran.
    bool stayedOpen = false;
    m_bench->whileBlocked([&] { return UiTestBench::isShown(dialog = m_bench->object("wakeUpDialog")); }, [&] {
        // The board reports that it still sleeps: the wait goes on, and so
        // does the dialog with its Cancel.
        board->fallAsleep();
        // The 200 ms leave the program time to handle the repeated line before the dialog is
        // examined; only then is the button pressed, which ends the wait. The timer fires although
        // pressConnect() has not returned, since the wait keeps processing events. With board as
        // its context, it is dropped if the board is destroyed first.
        QTimer::singleShot(200, board, [&, dialog] {
            stayedOpen = UiTestBench::isShown(dialog);
            board->pressButton();
        });
    });
    QVERIFY(m_bench->pressConnect(board));

    QVERIFY(stayedOpen);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QTRY_COMPARE(topBarState(), QStringLiteral("dashboardPage"));
}

void TestMainWindow::hangUpShowsTheSerialError()
{
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX2));
    // The link ends from the board's side with nothing clicked, so the program has to notice the
    // loss by itself.
    m_bench->hangUp();

    QObject *error = m_bench->shownObject(QStringLiteral("serialErrorDialog"));
    QVERIFY(error);
    QCOMPARE(error->property("title").toString(),
             QStringLiteral("The evaluation kit is not reachable, it may have been unplugged"));
    // The dialog's title is only a property. This reads the item that displays it, so a title that
    // is set but not drawn would fail.
    QCOMPARE(m_bench->item(QStringLiteral("serialErrorDialogTitle"))->property("text").toString(),
             error->property("title").toString());
    QVERIFY(m_bench->click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    QTRY_VERIFY(!error->property("visible").toBool());
    QCOMPARE(topBarState(), QStringLiteral("connectionPage"));
    QVERIFY(UiTestBench::isShown(m_bench->item("connectionPage")));
    QVERIFY(!m_bench->manager()->board());
}

void TestMainWindow::applicationDialogsCloseOnlyByTheirButtons()
{
    // A port that cannot be opened.
    QStringListModel *ports = m_bench->manager()->serialPort()->portListModel();
    // Only the list model gets the extra entry, behind the ports it already has. The combo box
    // offers it like any other, and opening it must fail because no such device exists.
    ports->setStringList(ports->stringList() << QStringLiteral("/dev/vyx-no-such-port"));
    QVERIFY(m_bench->chooseInCombo(QStringLiteral("portCombo"), QStringLiteral("/dev/vyx-no-such-port")));
    QVERIFY(m_bench->click(QStringLiteral("connectButton")));

    QObject *error = m_bench->shownObject(QStringLiteral("serialErrorDialog"));
    QVERIFY(error);
    QCOMPARE(error->property("title").toString(), QStringLiteral("Unable to open port /dev/vyx-no-such-port"));
    // Escape and a press outside are the usual ways to dismiss a Qt Quick popup. The point lies
    // near the bottom left corner, at (5, 845) in a window 850 high, well away from a centred
    // dialog.
    m_bench->keyClick(Qt::Key_Escape);
    QTest::mouseClick(m_bench->window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, m_bench->window()->height() - 5));
    // Something that must not happen cannot be polled for: a QTRY check would pass at once. The
    // fixed pause gives the dialog the time to close wrongly.
    QTest::qWait(100);
    QVERIFY(UiTestBench::isShown(error));
    QVERIFY(m_bench->click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    QTRY_VERIFY(!error->property("visible").toBool());
}

void TestMainWindow::settingsPageReturnsToThePageItCameFrom_data()
{
    QTest::addColumn<bool>("connected");
    // The title expected after leaving the settings page, which is that of the page it was opened
    // from.
    QTest::addColumn<QString>("title");

    QTest::newRow("connection page") << false << "Connect your VYX Evaluation Kit (EVK)";
    QTest::newRow("dashboard") << true << "Basic Mode";
}

void TestMainWindow::settingsPageReturnsToThePageItCameFrom()
{
    QFETCH(bool, connected);
    QFETCH(QString, title);

    if (connected)
        QVERIFY(m_bench->connectBoard(VyxBoard::VYX1));
    // The same icon opens the settings page and, clicked again, leaves it. The title has to change
    // with the click, whereas the page may take a moment to show or hide and is polled.
    QVERIFY(m_bench->click(QStringLiteral("pageIcon")));
    QCOMPARE(text("pageTitle"), QStringLiteral("Settings"));
    QTRY_VERIFY(UiTestBench::isShown(m_bench->item("settingsPage")));
    QVERIFY(!UiTestBench::isShown(m_bench->item("boardRow")));

    QVERIFY(m_bench->click(QStringLiteral("pageIcon")));
    QCOMPARE(text("pageTitle"), title);
    QTRY_VERIFY(!UiTestBench::isShown(m_bench->item("settingsPage")));
    // The row was hidden on the settings page even with a board connected. It must come back
    // exactly when there is one, so connected itself is the expected value.
    QCOMPARE(UiTestBench::isShown(m_bench->item("boardRow")), connected);
}

// The settings page normally goes back to where it was opened, here the dashboard. If the board is
// lost meanwhile, that page has nothing left to show, and the way leads to the connection page
// instead.
void TestMainWindow::disconnectionFromTheSettingsPage()
{
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX1));
    QVERIFY(m_bench->click(QStringLiteral("pageIcon")));
    QCOMPARE(topBarState(), QStringLiteral("settingsPage"));

    m_bench->hangUp();
    QObject *error = m_bench->shownObject(QStringLiteral("serialErrorDialog"));
    QVERIFY(error);
    QVERIFY(m_bench->click(m_bench->itemWithText(error, QStringLiteral("OK"))));

    QTRY_COMPARE(topBarState(), QStringLiteral("connectionPage"));
    QCOMPARE(text("pageTitle"), QStringLiteral("Connect your VYX Evaluation Kit (EVK)"));
    QVERIFY(UiTestBench::isShown(m_bench->item("connectionPage")));
    QVERIFY(!UiTestBench::isShown(m_bench->item("settingsPage")));
    QVERIFY(!UiTestBench::isShown(m_bench->item("dashboardPage")));
}

void TestMainWindow::windowSizeIsKept()
{
    // The size used when none has been stored.
    QCOMPARE(m_bench->window()->width(), 1350);
    QCOMPARE(m_bench->window()->height(), 850);

    // Both numbers differ from the default of 1350 x 850 and lie above the minimum of 1024 x 700,
    // so neither a default nor a correction can pass for the kept size.
    m_bench->window()->resize(1210, 730);
    QTRY_COMPARE(m_bench->window()->width(), 1210);
    m_bench->stop();
    // Read only after stop(), so it does not matter whether the size is written on resizing or on
    // closing.
    QCOMPARE(m_bench->setting(QStringLiteral("windowWidth")).toInt(), 1210);
    QCOMPARE(m_bench->setting(QStringLiteral("windowHeight")).toInt(), 730);

    QVERIFY(m_bench->start());
    QCOMPARE(m_bench->window()->width(), 1210);
    QCOMPARE(m_bench->window()->height(), 730);
}

void TestMainWindow::windowIsNeverSmallerThanItsMinimum_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("shown");

    // Width and height are corrected independently, each to the larger of the stored value and the
    // minimum: 640 x 900 becomes 1024 x 900, and 1400 x 300 becomes 1400 x 700.
    QTest::newRow("smaller") << QSize(800, 500) << QSize(1024, 700);
    QTest::newRow("too narrow") << QSize(640, 900) << QSize(1024, 900);
    QTest::newRow("too low") << QSize(1400, 300) << QSize(1400, 700);
    QTest::newRow("the minimum") << QSize(1024, 700) << QSize(1024, 700);
}

// The smallest window at which every control of each board's dashboard can be
// reached: a stored size below it is not taken.
void TestMainWindow::windowIsNeverSmallerThanItsMinimum()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, shown);

    // init() has already started the program, so it is stopped first. A running one would not take
    // up the new values, and its own window size could be stored over them.
    m_bench->stop();
    m_bench->setSetting(QStringLiteral("windowWidth"), stored.width());
    m_bench->setSetting(QStringLiteral("windowHeight"), stored.height());
    QVERIFY(m_bench->start());
    QCOMPARE(m_bench->window()->minimumSize(), QSize(1024, 700));
    QCOMPARE(m_bench->window()->size(), shown);
}

void TestMainWindow::longIdentityElidesInTheTopBar_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("smallest window") << QSize(1024, 700);
    QTest::newRow("full HD") << QSize(1920, 1080);
}

// The identity pattern takes any number of digits: a device that reports a
// very long one leaves the top bar's buttons in the window.
void TestMainWindow::longIdentityElidesInTheTopBar()
{
    QFETCH(QSize, size);

    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::VYX2);
    QVERIFY(board);
    m_bench->window()->resize(size);
    QTRY_COMPARE(m_bench->window()->size(), size);
    // 16 digits repeated 13 times make 208, cut to 200. The letters are capitals already, since
    // the label shows the identity in capitals and is searched for this exact text.
    const QString id = QStringLiteral("0123456789ABCDEF").repeated(13).left(200);
    // Sent as a line from the device, so the identity passes through the program's own reading of
    // replies, unlike a direct setId().
    board->device().sendLine(QStringLiteral("+ID=") + id);
    // The text property keeps the whole identity even when the label is elided; eliding changes
    // only what is drawn.
    QTRY_VERIFY(text("boardIdLabel").contains(id));

    const QRectF window(QPointF(0, 0), QSizeF(size));
    // Polled, as the layout may settle after the text has changed. The geometry checks that follow
    // rely on it having settled.
    QTRY_VERIFY(window.contains(sceneRect("disconnectButton")));
    QVERIFY(window.contains(sceneRect("hwInfoButton")));
    QVERIFY(sceneRect("boardIdLabel").right() <= sceneRect("boardAddrLabel").left());

    // The identity elides; the board's name and port show whole.
    QQuickItem *idLabel = m_bench->item(QStringLiteral("boardIdLabel"));
    QVERIFY(idLabel->property("truncated").toBool());
    QVERIFY(!m_bench->item(QStringLiteral("boardPortLabel"))->property("truncated").toBool());

    // Its tooltip shows the whole text, as it is.
    QObject *tip = m_bench->object(QStringLiteral("boardIdLabelToolTip"));
    QVERIFY(tip);
    QVERIFY(!UiTestBench::isShown(tip));
    // Hovering over the middle of the label, in window coordinates, is what brings up the tooltip.
    QTest::mouseMove(m_bench->window(), idLabel->mapToScene(QPointF(idLabel->width() / 2, idLabel->height() / 2)).toPoint());
    QTRY_VERIFY(UiTestBench::isShown(tip));
    QCOMPARE(tip->property("text").toString(), text("boardIdLabel"));
    // The content item is what draws the tooltip. Its plain text format keeps a character such as
    // < in a reported identity literal instead of reading it as markup, and its rectangle shows
    // whether 200 digits still fit into the window.
    auto *content = tip->property("contentItem").value<QQuickItem *>();
    QCOMPARE(content->property("text").toString(), text("boardIdLabel"));
    QCOMPARE(content->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(window.contains(content->mapRectToScene(QRectF(0, 0, content->width(), content->height()))));

    // The on/off button still disconnects.
    QVERIFY(m_bench->disconnectByTheTopBar());
}

// The pages are built in the background after the window shows; a board that
// connects meanwhile finds them complete when its connection is announced.
void TestMainWindow::connectionCompletesThePages()
{
    // Has to come before start(), which would otherwise return only with the pages built, and the
    // test could not catch a connection made before that.
    m_bench->setPagesAwaited(false);
    QVERIFY(m_bench->start());
    SimulatedBoard *board = m_bench->startBoard(VyxBoard::VYX2);
    QVERIFY(board);
    VyxManager *manager = m_bench->manager();
    bool pagesAtConnection = false;
    // Runs while the signal is being emitted and so records which pages exist at that moment. A
    // check after the call returned could be satisfied by pages built later.
    connect(manager, &VyxManager::connected, this, [&] {
        pagesAtConnection = m_bench->object(QStringLiteral("txView"))
                && m_bench->object(QStringLiteral("moduleSettingsPane"));
    });
    // This is the manager's own connect(), not the one of QObject used above. It is called
    // directly, without going through the connection page, and the board must be there when it
    // returns.
    manager->connect(VyxBoard::VYX2, board->portName(), QStringLiteral("Default"));
    QVERIFY(manager->board());
    QVERIFY(pagesAtConnection);
    QTRY_VERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("txView"))));
}

void TestMainWindow::restsWhileIdle_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("settingsPage");

    QTest::newRow("connection page") << false << false;
    QTest::newRow("settings page, no board") << false << true;
    QTest::newRow("dashboard") << true << false;
    QTest::newRow("settings page over the dashboard") << true << true;
}

// Left alone, the window draws only what changes on screen: the clock's
// second on the dashboard, nothing on the other pages, whatever the pages
// hidden behind them follow.
void TestMainWindow::restsWhileIdle()
{
    QFETCH(bool, connected);
    QFETCH(bool, settingsPage);

    if (connected)
        QVERIFY(m_bench->connectBoard(VyxBoard::VYX2));
    if (settingsPage) {
        QVERIFY(m_bench->click(QStringLiteral("pageIcon")));
        QTRY_VERIFY(UiTestBench::isShown(m_bench->item("settingsPage")));
    }

    // The dashboard shows the running clock, so it has to draw between two ticks. Asking for more
    // than 0 also rejects the -1 of a clock that stands still.
    if (connected && !settingsPage) {
        QVERIFY(framesOverATick() > 0);
        QCOMPARE(text("utcTimeLabel"), m_bench->manager()->tx()->utcTime());
        return;
    }
    // Once what the start, the connection or the click set going has ended,
    // a tick draws nothing.
    bool rested = false;
    // Five attempts at most, each waiting for two ticks, and one interval without a frame is
    // enough. A clock that does not tick gives -1, which does not count as rest.
    for (int tick = 0; tick < 5 && !rested; ++tick)
        rested = framesOverATick() == 0;
    QVERIFY(rested);
}

// The class is declared in a .cpp file, so the moc output that Q_OBJECT needs is included below
// it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
