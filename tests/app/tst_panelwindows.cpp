/*
 * Connects a simulated board, moves panel views out of the dashboard with their expand buttons and
 * checks that every way of ending brings them back. A view, its pane, its window and its button
 * are gathered by panel(); expand() performs the move, and inItsPane() describes the state to
 * which each closing must return. Whether the column around a pane disappears depends on the board
 * type, since that decides which panes it holds. The last test covers the wake-up dialog, which
 * shows in several windows at a time.
 */
#include "simulatedboard.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// The four panel views move into windows of their own and back: the
// dashboard pane and, once it holds nothing shown, the whole column make room,
// and every window closes, returning its view, on disconnection and on a
// serial error.
class TestPanelWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void expandAndClose_data();
    void expandAndClose();
    void bothLogViewsEmptyTheColumn();
    void windowsCloseOnDisconnection();
    void windowsCloseOnSerialError();
    void cancelClosesEveryWakeUpDialog_data();
    void cancelClosesEveryWakeUpDialog();

private:
    // The objects that belong to one view, found by name and not owned. They stay null when not
    // found, so expandAndClose() checks all four before using them.
    struct Panel {
        QQuickItem *view = nullptr;
        QQuickItem *pane = nullptr;
        QQuickWindow *window = nullptr;
        QQuickItem *expandButton = nullptr;
    };
    Panel panel(const QString &view) const;
    bool expand(const Panel &panel);
    bool inItsPane(const Panel &panel) const;
    QQuickItem *column(int layoutId) const;

    std::unique_ptr<UiTestBench> m_bench;
};

void TestPanelWindows::init()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    QVERIFY(m_bench->start());
}

void TestPanelWindows::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// Window and button names derive from the view's name: logView gives logViewWindow and
// logViewExpandButton. The pane's name does not contain the view's, so it comes from the table.
TestPanelWindows::Panel TestPanelWindows::panel(const QString &view) const
{
    static const QHash<QString, QString> panes {
        { QStringLiteral("logView"), QStringLiteral("logPane") },
        { QStringLiteral("rxView"), QStringLiteral("rxPane") },
        { QStringLiteral("txView"), QStringLiteral("txPane") },
        { QStringLiteral("sensorView"), QStringLiteral("sensorPane") },
    };
    Panel panel;
    panel.view = m_bench->item(view);
    panel.pane = m_bench->item(panes.value(view));
    // Looked up as an object because a window is not a QQuickItem. The cast gives null if the
    // object is missing or is no window.
    panel.window = qobject_cast<QQuickWindow *>(m_bench->object(view + QStringLiteral("Window")));
    panel.expandButton = m_bench->item(view + QStringLiteral("ExpandButton"));
    return panel;
}

// Waits for the window only if the click succeeded. True means that the window is on screen, so
// its size and contents can be checked without polling.
bool TestPanelWindows::expand(const Panel &panel)
{
    return m_bench->click(panel.expandButton) && QTest::qWaitForWindowExposed(panel.window);
}

// Three things must hold together: the panel's window is hidden, the view belongs to the main
// window again, and it sits below its own pane. A view that came back under some other item would
// fail the last one. The pointers must not be null.
bool TestPanelWindows::inItsPane(const Panel &panel) const
{
    return !panel.window->isVisible() && panel.view->window() == m_bench->window()
            && panel.pane->isAncestorOf(panel.view);
}

// Translates the number carried by windowOpened and windowClosed into a column: 1 is the second
// column, 2 the third.
QQuickItem *TestPanelWindows::column(int layoutId) const
{
    return m_bench->item(layoutId == 1 ? QStringLiteral("dashboardSecondColumn")
                                       : QStringLiteral("dashboardThirdColumn"));
}

void TestPanelWindows::expandAndClose_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("layoutId");
    // True when the expanded view was the last thing shown in its column, so the column goes as
    // well. On a VYX2 the RX pane remains beside the log and the reverse, so there the second
    // column stays.
    QTest::addColumn<bool>("columnHidden");

    // A VYX1 has no RX pane: its log leaves the second column empty.
    QTest::newRow("VYX1 log") << VyxBoard::VYX1 << "logView" << "Misc / Logs" << 1 << true;
    QTest::newRow("VYX2 log") << VyxBoard::VYX2 << "logView" << "Misc / Logs" << 1 << false;
    QTest::newRow("VYX2 RX") << VyxBoard::VYX2 << "rxView" << "RX commands" << 1 << false;
    QTest::newRow("VYX2 payloads") << VyxBoard::VYX2 << "txView" << "Tx payloads" << 2 << true;
    QTest::newRow("MOX payloads") << VyxBoard::MOX << "txView" << "Tx payloads" << 2 << true;
    QTest::newRow("Roamlet sensors") << VyxBoard::ROAMLET << "sensorView" << "Sensors config" << 2 << true;
}

void TestPanelWindows::expandAndClose()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, view);
    QFETCH(QString, title);
    QFETCH(int, layoutId);
    QFETCH(bool, columnHidden);

    QVERIFY(m_bench->connectBoard(module));
    const Panel p = panel(view);
    QVERIFY(p.view && p.pane && p.window && p.expandButton);
    QVERIFY(inItsPane(p));
    QVERIFY(UiTestBench::isShown(p.pane));
    QVERIFY(p.expandButton->isEnabled());
    QCOMPARE(p.expandButton->opacity(), 0.5);
    QObject *dashboard = m_bench->object(QStringLiteral("dashboardPage"));
    // The page is known only as a QObject, so its signals are named by their signatures. The spies
    // are made before the first move, which lets the checks below ask for exactly one signal per
    // move.
    QSignalSpy opened(dashboard, SIGNAL(windowOpened(int)));
    QSignalSpy closed(dashboard, SIGNAL(windowClosed(int)));

    QVERIFY(expand(p));
    QCOMPARE(p.window->title(), title);
    // The width of 700 also fixes that of the view, checked below: 700 - 60 - 50 = 590.
    QCOMPARE(p.window->size(), QSize(700, 900));
    // The view itself has moved to the other window; it is not a second copy.
    QCOMPARE(p.view->window(), p.window);
    QVERIFY(p.view->isVisible());
    QVERIFY(!p.pane->isVisible());
    // While the view is out, its button is disabled and fully transparent, so it cannot be
    // expanded twice. Back in the pane it returns to its resting opacity of 0.5.
    QVERIFY(!p.expandButton->isEnabled());
    QCOMPARE(p.expandButton->opacity(), 0.0);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(0).toInt(), layoutId);
    QCOMPARE(column(layoutId)->isVisible(), !columnHidden);
    // The view fills the window's pane, inside its margin.
    QCOMPARE(p.view->width(), 700.0 - 2 * 30 - 2 * 25);

    // Closes the window itself, as its title bar would, and not through a control of the
    // dashboard.
    p.window->close();
    QTRY_VERIFY(inItsPane(p));
    QVERIFY(UiTestBench::isShown(p.pane));
    QVERIFY(column(layoutId)->isVisible());
    QVERIFY(p.expandButton->isEnabled());
    QCOMPARE(p.expandButton->opacity(), 0.5);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().at(0).toInt(), layoutId);

    // The view can go out again.
    QVERIFY(expand(p));
    QCOMPARE(p.view->window(), p.window);
}

void TestPanelWindows::bothLogViewsEmptyTheColumn()
{
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX2));
    const Panel log = panel(QStringLiteral("logView"));
    const Panel rx = panel(QStringLiteral("rxView"));

    QVERIFY(expand(log));
    // The RX pane still holds the second column open. It goes only after the RX view has left too.
    QVERIFY(column(1)->isVisible());
    QVERIFY(expand(rx));
    QVERIFY(!column(1)->isVisible());

    // Closing one window must bring back its own view and the shared column, but leave the other
    // view outside: the log pane stays hidden.
    rx.window->close();
    QTRY_VERIFY(inItsPane(rx));
    QVERIFY(column(1)->isVisible());
    QVERIFY(!log.pane->isVisible());
    QVERIFY(rx.pane->isVisible());
}

void TestPanelWindows::windowsCloseOnDisconnection()
{
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX2));
    const QList<Panel> panels { panel(QStringLiteral("logView")), panel(QStringLiteral("rxView")),
                                panel(QStringLiteral("txView")) };
    // All three windows are open at the same time, so one disconnection has to close them
    // together.
    for (const Panel &p : panels)
        QVERIFY(expand(p));

    QVERIFY(m_bench->disconnectByTheTopBar());
    for (const Panel &p : panels)
        QTRY_VERIFY(inItsPane(p));

    // The next board finds its panes in place: a Roamlet shows its sensors.
    QVERIFY(m_bench->connectBoard(VyxBoard::ROAMLET));
    const Panel sensors = panel(QStringLiteral("sensorView"));
    QVERIFY(UiTestBench::isShown(sensors.pane));
    // Entry 2 is the txView panel gathered during the first connection. Its view is back in its
    // pane, but a Roamlet shows the sensors instead, so the pane stays hidden.
    QVERIFY(!panels.at(2).pane->isVisible());
    QVERIFY(expand(sensors));
    QVERIFY(m_bench->disconnectByTheTopBar());
    QTRY_VERIFY(inItsPane(sensors));
}

void TestPanelWindows::windowsCloseOnSerialError()
{
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX2));
    const Panel log = panel(QStringLiteral("logView"));
    const Panel tx = panel(QStringLiteral("txView"));
    QVERIFY(expand(log));
    QVERIFY(expand(tx));

    m_bench->hangUp();
    QObject *error = m_bench->shownObject(QStringLiteral("serialErrorDialog"));
    QVERIFY(error);
    // The panel windows are gone at once; the main window keeps the error.
    QTRY_VERIFY(inItsPane(log));
    // Both views are back before OK is clicked, so closing the panel windows does not depend on
    // the error being acknowledged.
    QTRY_VERIFY(inItsPane(tx));
    QVERIFY(m_bench->click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    QTRY_VERIFY(!m_bench->manager()->board());
}

void TestPanelWindows::cancelClosesEveryWakeUpDialog_data()
{
    // Object name of the dialog whose Cancel is clicked. The outcome must be the same for either
    // window.
    QTest::addColumn<QString>("cancelledIn");

    QTest::newRow("Cancel in the sensors window") << "sensorViewWindowWakeUpDialog";
    QTest::newRow("Cancel in the main window") << "wakeUpDialog";
}

// Every window shows the wake-up dialog while the manager waits for the
// button; a Cancel in one of them ends the wait, and every dialog goes.
void TestPanelWindows::cancelClosesEveryWakeUpDialog()
{
    QFETCH(QString, cancelledIn);

    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::ROAMLET);
    QVERIFY(board);
    // Done while the board is awake. The panel window has to be open before the wait begins, as it
    // makes its own dialog only on opening.
    QVERIFY(expand(panel(QStringLiteral("sensorView"))));
    board->fallAsleep();
    // The program must have learnt that the board sleeps before the refresh is clicked. Otherwise
    // it would send the request straight away and no dialog would appear.
    QTRY_VERIFY(!m_bench->manager()->board()->isAwake());

    // Each window makes its dialog when it first opens.
    QPointer<QObject> mainDialog;
    // A QPointer becomes null when its object is destroyed, so the check after the wait also
    // notices a dialog that did not survive it.
    QPointer<QObject> panelDialog;
    bool bothShown = false;
    // The condition asks for both dialogs. Cancelling as soon as one is visible would not prove
    // that the other closes too.
    m_bench->whileBlocked(
            [&] {
                mainDialog = m_bench->object(QStringLiteral("wakeUpDialog"));
                panelDialog = m_bench->object(QStringLiteral("sensorViewWindowWakeUpDialog"));
                return UiTestBench::isShown(mainDialog) && UiTestBench::isShown(panelDialog);
            },
            [&] {
                              bothShown = true;
                              QObject *dialog = m_bench->object(cancelledIn);
                              QVERIFY(m_bench->click(m_bench->itemWithText(dialog, QStringLiteral("Cancel"))));
                          });
    // Counted after the connection and just before the refresh, so only a request caused by the
    // refresh could change the number.
    const qsizetype requestsBefore = board->requests().size();
    // The click returns only when the wait has ended, here by the Cancel clicked from the action
    // above.
    QVERIFY(m_bench->click(QStringLiteral("sensorsRefreshButton")));

    QVERIFY(bothShown && mainDialog && panelDialog);
    QTRY_VERIFY(!mainDialog->property("visible").toBool());
    QTRY_VERIFY(!panelDialog->property("visible").toBool());
    // The request was given up; the board stays connected.
    QCOMPARE(board->requests().size(), requestsBefore);
    QVERIFY(m_bench->manager()->board());
}

QTEST_MAIN(TestPanelWindows)
#include "tst_panelwindows.moc"
