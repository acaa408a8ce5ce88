/*
 * Drives the real user interface through a test bench and checks both what the settings page shows
 * and what reaches a simulated board. Each test writes the mode setting, starts the application,
 * connects a board where it needs one and then opens the page, in that order where the steps
 * apply. Items are looked up by object name, clicked or typed into, and compared with their
 * visible state. The requests recorded by the simulated device prove what was sent, or that
 * nothing was.
 */
#include "simulatedboard.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The settings page: its layout per mode, the theme of every window, the
// custom AT command and the VYX1's transmit settings against a simulated board.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after every test function, and once per row where a
    // function has data, so no row sees the interface or the board of the one before.
    void init();
    void cleanup();

    // Qt Test pairs a slot with its data by name: the _data slot fills the table, then the slot
    // without the suffix runs once for each row.
    void layoutPerMode_data();
    void layoutPerMode();
    void themeRecoloursEveryWindow();
    void customCommandReachesTheBoard();
    void customCommandField_data();
    void customCommandField();
    void moduleSettingsFollowTheConnection();
    void transmitFrequencyIsShownNotSet();
    void transmitPowerRule();

private:
    void startIn(VyxManager::Mode mode);
    void openSettings();
    QString text(const QString &objectName) const;

    // Made anew in init and dropped in cleanup. The tests use the items and boards it hands out as
    // plain pointers and never delete them.
    std::unique_ptr<UiTestBench> m_bench;
};

void TestSettingsPage::init()
{
    m_bench = std::make_unique<UiTestBench>();
    // Set before any test starts the application, so that each one begins as a later visit and not
    // as the first.
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
}

void TestSettingsPage::cleanup()
{
    // Checked while the bench still exists, so a run that met all its own expectations still fails
    // if the bench noted a warning.
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

void TestSettingsPage::startIn(VyxManager::Mode mode)
{
    // The mode goes into the settings before start, because the tests expect the interface to come
    // up in it and do not switch it later.
    m_bench->setSetting(QStringLiteral("mode"), int(mode));
    QVERIFY(m_bench->start());
}

void TestSettingsPage::openSettings()
{
    QVERIFY(m_bench->click(QStringLiteral("pageIcon")));
    // Polls instead of checking once, since the page need not be visible the moment the click
    // returns.
    QTRY_VERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("settingsPage"))));
}

QString TestSettingsPage::text(const QString &objectName) const
{
    QObject *object = m_bench->object(objectName);
    // An unknown object name gives an empty string, so a comparison with a non-empty text fails
    // instead of crashing on a null pointer.
    return object ? object->property("text").toString() : QString();
}

void TestSettingsPage::layoutPerMode_data()
{
    QTest::addColumn<VyxManager::Mode>("mode");
    // The part of the page's width that the column takes: on a page 1000 wide, 400 in basic mode
    // and 800 in expert mode.
    QTest::addColumn<qreal>("widthShare");

    QTest::newRow("basic") << VyxManager::BASIC << 0.4;
    QTest::newRow("expert") << VyxManager::EXPERT << 0.8;
}

void TestSettingsPage::layoutPerMode()
{
    QFETCH(VyxManager::Mode, mode);
    QFETCH(qreal, widthShare);

    startIn(mode);
    openSettings();
    const bool expert = mode == VyxManager::EXPERT;
    QQuickItem *page = m_bench->item(QStringLiteral("settingsPage"));
    QCOMPARE(m_bench->item(QStringLiteral("settingsColumn"))->width(), page->width() * widthShare);
    QVERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("themePane"))));
    QCOMPARE(UiTestBench::isShown(m_bench->item(QStringLiteral("moduleSettingsPane"))), expert);
    QCOMPARE(UiTestBench::isShown(m_bench->item(QStringLiteral("settingsLogFrame"))), expert);
    // Without a board: the pane shows but takes no input, the transmit rows hide.
    QVERIFY(!m_bench->item(QStringLiteral("moduleSettingsPane"))->isEnabled());
    QVERIFY(!UiTestBench::isShown(m_bench->item(QStringLiteral("txSettingsGrid"))));
    QCOMPARE(text("moduleSettingsTitle"), QStringLiteral("Module settings"));

    QCOMPARE(text("settingsFooterName"), QStringLiteral("VyxGUI 4.0.2"));
    QCOMPARE(text("settingsFooterQt"), QStringLiteral("Based on Qt %1 under LGPLv3").arg(qVersion()));
}

void TestSettingsPage::themeRecoloursEveryWindow()
{
    startIn(VyxManager::BASIC);
    // A second window, built from the application's own window type, shows that the theme reaches
    // more than the main window.
    auto *panel = qobject_cast<QQuickWindow *>(m_bench->create(R"(import QtQuick
import "types" as T
T.ApplicationWindow { width: 300; height: 200; visible: true }
)"));
    QVERIFY(panel);
    QQuickWindow *main = m_bench->window();
    const QColor dark(QStringLiteral("#002028"));
    const QColor light(QStringLiteral("#F9F9F9"));
    QCOMPARE(main->color(), dark);
    QCOMPARE(panel->color(), dark);

    openSettings();
    QVERIFY(m_bench->click(QStringLiteral("lightThemeRadio")));
    QCOMPARE(main->color(), light);
    QCOMPARE(panel->color(), light);
    // The colours are compared at once, but the stored value is polled, as it may be written a
    // little later.
    QTRY_COMPARE(m_bench->setting(QStringLiteral("darkTheme")).toBool(), false);

    // The choice is the next start's.
    m_bench->stop();
    // After the restart the window is fetched again from the bench; main and panel belong to the
    // run that was stopped and must not be used from here on.
    QVERIFY(m_bench->start());
    QCOMPARE(m_bench->window()->color(), light);
    openSettings();
    QVERIFY(m_bench->item(QStringLiteral("lightThemeRadio"))->property("checked").toBool());
    QVERIFY(m_bench->click(QStringLiteral("darkThemeRadio")));
    QCOMPARE(m_bench->window()->color(), dark);
}

void TestSettingsPage::customCommandReachesTheBoard()
{
    startIn(VyxManager::EXPERT);
    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::VYX1);
    QVERIFY(board);
    // Drops what was recorded up to here, so that the exact list comparison below sees only the
    // typed command.
    board->device().clearRequests();
    openSettings();

    QVERIFY(m_bench->typeText(QStringLiteral("customCommandField"), QStringLiteral("AT+PWR=?")));
    QVERIFY(m_bench->item(QStringLiteral("customCommandSetButton"))->isEnabled());
    QVERIFY(m_bench->click(QStringLiteral("customCommandSetButton")));
    QCOMPARE(board->device().requests(), QStringList { "AT+PWR=?" });
    // The answer is in the settings page's log panel; the busy indicator is gone.
    QObject *log = m_bench->object(QStringLiteral("settingsLogFrame"));
    QVariant result;
    // getLogs is called by name through the meta-object system, with its result taken as a
    // QVariant, the type an untyped QML function returns.
    QVERIFY(QMetaObject::invokeMethod(log, "getLogs", Q_RETURN_ARG(QVariant, result)));
    const QString logs = result.toString();
    // The leading bracket closes whatever field comes before the source tag, so the check does not
    // depend on that field's content.
    QVERIFY2(logs.contains(QStringLiteral("] [APP] AT+PWR=?")), qPrintable(logs));
    QVERIFY2(logs.contains(QStringLiteral("] [VYX] +PWR=500")), qPrintable(logs));
    QTRY_VERIFY(!UiTestBench::isShown(m_bench->item(QStringLiteral("customCommandBusy"))));
    QVERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("customCommandSetButton"))));
    QCOMPARE(text("customCommandField"), QStringLiteral("AT+PWR=?"));

    // Enter sends it too, also while a sequence would lock the other inputs.
    board->device().clearRequests();
    // The same flag disables the Get and Set buttons in transmitPowerRule; here the command must
    // still go out. The click that follows gives the field the focus, without which Return would
    // not reach it.
    m_bench->manager()->tx()->setAckPending(true);
    QVERIFY(m_bench->click(QStringLiteral("customCommandField")));
    m_bench->keyClick(Qt::Key_Return);
    QCOMPARE(board->device().requests(), QStringList { "AT+PWR=?" });
    m_bench->manager()->tx()->setAckPending(false);
}

void TestSettingsPage::customCommandField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("sendable");

    QTest::newRow("a command") << "AT+PING=?" << false << "AT+PING=?" << true;
    QTest::newRow("one character after AT+") << "AT+X" << false << "AT+X" << true;
    QTest::newRow("blanks inside") << "AT+TX=01 02" << false << "AT+TX=01 02" << true;
    QTest::newRow("AT+ alone") << "AT+" << false << "AT+" << false;
    // What counts is the command as it goes out, without the blanks around it.
    QTest::newRow("AT+ and a blank") << "AT+ " << false << "AT+ " << false;
    QTest::newRow("AT+ and blanks") << "AT+  " << false << "AT+  " << false;
    QTest::newRow("AT+ and a pasted tab") << "AT+\t" << true << "AT+\t" << false;
    QTest::newRow("leading blank") << " AT+PING" << false << " AT+PING" << true;
    QTest::newRow("trailing blank") << "AT+PING " << false << "AT+PING " << true;
    // Typed text is judged key by key. Here no key is accepted as a start, so the field stays
    // empty, while "AT+é" loses only its last character and keeps "AT+".
    QTest::newRow("lower case") << "at+ping=?" << false << "" << false;
    QTest::newRow("no prefix") << "PING" << false << "" << false;
    // Not printable ASCII: refused where it would be typed.
    QTest::newRow("accented letter") << "AT+é" << false << "AT+" << false;
    // Pasted text is taken or refused as a whole: a break or tab inside the command leaves the
    // field empty, not cut short. A tab at the end, as in the row above, is kept in the field but
    // does not count as a command.
    QTest::newRow("pasted line break") << "AT+PING=?\rAT+RST=1" << true << "" << false;
    QTest::newRow("pasted line feed") << "AT+PING=?\nAT+RST=1" << true << "" << false;
    QTest::newRow("pasted tab") << "AT+A\tB" << true << "" << false;
    QTest::newRow("pasted command") << "AT+FW=?" << true << "AT+FW=?" << true;
}

void TestSettingsPage::customCommandField()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, shown);
    QFETCH(bool, sendable);

    startIn(VyxManager::EXPERT);
    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::VYX2);
    QVERIFY(board);
    board->device().clearRequests();
    openSettings();

    if (pasted) {
        QGuiApplication::clipboard()->setText(typed);
        QVERIFY(m_bench->click(QStringLiteral("customCommandField")));
        // Pastes with the keyboard shortcut, so the text arrives in one piece; the click before it
        // puts the focus in the field.
        QTest::keyClick(m_bench->window(), Qt::Key_V, Qt::ControlModifier);
    } else {
        QVERIFY(m_bench->typeText(QStringLiteral("customCommandField"), typed));
    }
    QCOMPARE(text("customCommandField"), shown);
    QCOMPARE(m_bench->item(QStringLiteral("customCommandField"))->property("acceptableInput").toBool(), sendable);
    QCOMPARE(m_bench->item(QStringLiteral("customCommandSetButton"))->isEnabled(), sendable);

    m_bench->keyClick(Qt::Key_Return);
    // Return must follow the same rule as the button. " AT+PING" stays in the field with its blank
    // but is sent as "AT+PING"; a row that is not sendable leaves the request list empty.
    QCOMPARE(board->device().requests(), sendable ? QStringList { shown.trimmed() } : QStringList());
}

void TestSettingsPage::moduleSettingsFollowTheConnection()
{
    startIn(VyxManager::EXPERT);
    // The pane exists before the page is opened, so one pointer serves to follow it through
    // connecting and hanging up.
    QQuickItem *pane = m_bench->item(QStringLiteral("moduleSettingsPane"));
    QVERIFY(!pane->isEnabled());
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX1));
    QVERIFY(pane->isEnabled());
    openSettings();
    QCOMPARE(text("moduleSettingsTitle"), QStringLiteral("VYX1 Module settings"));
    QVERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("txSettingsGrid"))));

    m_bench->hangUp();
    QObject *error = m_bench->shownObject(QStringLiteral("serialErrorDialog"));
    QVERIFY(error);
    // The error dialog is answered first; only then is the pane expected to be disabled and the
    // title to lose the board's name.
    QVERIFY(m_bench->click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    QTRY_VERIFY(!pane->isEnabled());
    QCOMPARE(text("moduleSettingsTitle"), QStringLiteral("Module settings"));
}

void TestSettingsPage::transmitFrequencyIsShownNotSet()
{
    startIn(VyxManager::EXPERT);
    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::VYX1);
    QVERIFY(board);
    openSettings();
    // In MHz with a point, whatever the user's locale.
    QTRY_COMPARE(text("txFrequencyField"), QStringLiteral("401.65"));
    QVERIFY(!m_bench->item(QStringLiteral("txFrequencySetButton"))->isEnabled());

    // What is typed but cannot be sent goes when the field loses the focus.
    QVERIFY(m_bench->typeText(QStringLiteral("txFrequencyField"), QStringLiteral("999")));
    QCOMPARE(text("txFrequencyField"), QStringLiteral("999"));
    QVERIFY(m_bench->click(QStringLiteral("customCommandField")));
    QCOMPARE(text("txFrequencyField"), QStringLiteral("401.65"));

    // A failed Get leaves 0: "NA".
    board->script().setError(AtCmdHandler::ATXFRQ, 1);
    QVERIFY(m_bench->click(QStringLiteral("txFrequencyGetButton")));
    QTRY_COMPARE(text("txFrequencyField"), QStringLiteral("NA"));
}

void TestSettingsPage::transmitPowerRule()
{
    startIn(VyxManager::EXPERT);
    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::VYX1);
    QVERIFY(board);
    openSettings();
    QQuickItem *combo = m_bench->item(QStringLiteral("txPowerCombo"));
    QQuickItem *set = m_bench->item(QStringLiteral("txPowerSetButton"));
    QTRY_COMPARE(combo->property("currentText").toString(), QStringLiteral("500"));

    // Chosen and set: sent, and kept.
    board->device().clearRequests();
    QVERIFY(m_bench->chooseInCombo(QStringLiteral("txPowerCombo"), QStringLiteral("250")));
    QVERIFY(m_bench->click(set));
    QCOMPARE(board->device().requests(), QStringList { "AT+PWR=250" });
    QCOMPARE(combo->property("currentText").toString(), QStringLiteral("250"));

    // Chosen, then a click elsewhere: the board's value again, nothing sent.
    board->device().clearRequests();
    QVERIFY(m_bench->chooseInCombo(QStringLiteral("txPowerCombo"), QStringLiteral("750")));
    QVERIFY(m_bench->click(QStringLiteral("txFrequencyField")));
    // Compared with the manager's own value instead of a fixed number, as the rule is that the
    // combo returns to what the application holds for the board.
    QCOMPARE(combo->property("currentText").toString(), QString::number(m_bench->manager()->board()->txPower()));
    QVERIFY(board->device().requests().isEmpty());

    // A Get shows what the module reports.
    QVERIFY(m_bench->click(QStringLiteral("txPowerGetButton")));
    QCOMPARE(board->device().requests(), QStringList { "AT+PWR=?" });
    // The simulated board reports 500 although 250 was the last power sent, so the change in the
    // combo shows that the value comes from the answer and not from the earlier choice.
    QTRY_COMPARE(combo->property("currentText").toString(), QStringLiteral("500"));

    // "NA" is no power: it cannot be sent.
    QVERIFY(m_bench->chooseInCombo(QStringLiteral("txPowerCombo"), QStringLiteral("NA")));
    QVERIFY(!set->isEnabled());
    board->device().clearRequests();
    // The click itself succeeds, but a disabled button must not act on it, which the empty request
    // list confirms.
    QVERIFY(m_bench->click(set));
    QVERIFY(board->device().requests().isEmpty());

    // While a transmission waits for its acknowledgement, Get and Set wait too.
    QVERIFY(m_bench->chooseInCombo(QStringLiteral("txPowerCombo"), QStringLiteral("100")));
    QVERIFY(set->isEnabled());
    m_bench->manager()->tx()->setAckPending(true);
    QVERIFY(!set->isEnabled());
    QVERIFY(!m_bench->item(QStringLiteral("txPowerGetButton"))->isEnabled());
    QVERIFY(!m_bench->item(QStringLiteral("txFrequencyGetButton"))->isEnabled());
    m_bench->manager()->tx()->setAckPending(false);
    QVERIFY(m_bench->item(QStringLiteral("txPowerGetButton"))->isEnabled());
}

// Supplies main with an application object and runs the slots. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
