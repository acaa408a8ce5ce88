/*
 * Drives the connection page through its named items and checks three ends: what the page shows,
 * what the settings keep, and what the manager or the simulated serial line receives. Qt Test runs
 * init() and cleanup() around each test function and data row, so a row starts with its own bench
 * and no state carried over. The tests store settings first, then start the bench, because the
 * page is checked for what it makes of the stored values as it loads. Connecting uses a simulated
 * board, whose device end tells which line speed was really set.
 */
#include "fakedevice.h"
#include "serialportmanager.h"
#include "simulatedboard.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QtTest>

#include <termios.h>

// The connection page: the welcome dialog, the mode and board type choices,
// the port list and the baud rate that reach the connection.
class TestConnectionPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void welcomeDialogGreetsTheFirstVisit();
    void expertModeShowsTheBaudRate();
    void storedExpertModeShowsTheBaudRateQuietly();
    void storedBoardTypeIsPreselected_data();
    void storedBoardTypeIsPreselected();
    void baudRateReachesThePort_data();
    void baudRateReachesThePort();
    void refreshListSelectsTheFirstPort();
    void productLogoFollowsTheTheme();

private:
    bool checked(const QString &objectName) const;

    // Replaced in init() and dropped in cleanup(), so pointers to items taken from it are good
    // within one test row and no longer.
    std::unique_ptr<UiTestBench> m_bench;
};

// The bench is made here but not started: a test has to store its settings before start() for the
// page to load with them.
void TestConnectionPage::init()
{
    m_bench = std::make_unique<UiTestBench>();
}

// Warnings are checked while the bench still exists. A QML warning therefore fails a row even when
// its own comparisons passed.
void TestConnectionPage::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// A missing item counts as unchecked, so a wrong object name fails the QVERIFY around the call
// instead of crashing on a null pointer.
bool TestConnectionPage::checked(const QString &objectName) const
{
    QQuickItem *item = m_bench->item(objectName);
    return item && item->property("checked").toBool();
}

void TestConnectionPage::welcomeDialogGreetsTheFirstVisit()
{
    QVERIFY(m_bench->start());
    QObject *dialog = m_bench->shownObject(QStringLiteral("welcomeDialog"));
    QVERIFY(dialog);

    // A square of 30 % of the page's width in its bottom right corner.
    QQuickItem *page = m_bench->item(QStringLiteral("connectionPage"));
    // Measured from the live page rather than written as pixels: a page 1000 wide gives a side of
    // 300, and the dialog's x must then be 700.
    const qreal side = page->width() * 0.3;
    QCOMPARE(dialog->property("width").toReal(), side);
    QCOMPARE(dialog->property("height").toReal(), side);
    QCOMPARE(dialog->property("x").toReal() + side, page->width());
    QCOMPARE(dialog->property("y").toReal() + side, page->height());
    QVERIFY(m_bench->item(QStringLiteral("tutoText"))->property("text").toString().contains("Hello there!"));

    m_bench->keyClick(Qt::Key_Escape);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Polled, since the store may be written a little after the dialog has closed.
    QTRY_COMPARE(m_bench->setting(QStringLiteral("firstVisit")).toBool(), false);

    // The same bench is stopped and started, not a new one, so the second start finds the
    // firstVisit value that closing the dialog stored.
    m_bench->stop();
    QVERIFY(m_bench->start());
    // That something does not open cannot be polled for; the pause gives a dialog that opens late
    // the time to show before the check.
    QTest::qWait(100);
    QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("welcomeDialog"))));
    QVERIFY(m_bench->click(QStringLiteral("welcomeHelpButton")));
    QVERIFY(m_bench->shownObject(QStringLiteral("welcomeDialog")));
}

void TestConnectionPage::expertModeShowsTheBaudRate()
{
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    QVERIFY(m_bench->start());
    QVERIFY(checked("basicModeRadio"));
    QVERIFY(!UiTestBench::isShown(m_bench->item("baudrateRow")));
    // Fetched before the click, so that the same object can be watched as it appears and goes
    // again.
    QObject *notice = m_bench->object(QStringLiteral("expertNotice"));

    QVERIFY(m_bench->click(QStringLiteral("expertModeRadio")));
    QVERIFY(UiTestBench::isShown(m_bench->item("baudrateRow")));
    QVERIFY(UiTestBench::isShown(m_bench->item("baudrateLabel")));
    QTRY_VERIFY(UiTestBench::isShown(notice));
    QCOMPARE(notice->property("text").toString(), QStringLiteral("More settings available!"));
    QCOMPARE(m_bench->manager()->mode(), VyxManager::EXPERT);
    // The manager has to know the mode at once, whereas the stored value is given time to arrive.
    QTRY_COMPARE(m_bench->setting(QStringLiteral("mode")).toInt(), int(VyxManager::EXPERT));
    // The notice goes after 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(!notice->property("visible").toBool(), 4000);

    // A rate other than Default is chosen first; otherwise the check that basic mode puts the
    // combo back to Default would hold even if nothing were reset.
    QVERIFY(m_bench->chooseInCombo(QStringLiteral("baudrateCombo"), QStringLiteral("115200")));
    QVERIFY(m_bench->click(QStringLiteral("basicModeRadio")));
    QVERIFY(!UiTestBench::isShown(m_bench->item("baudrateRow")));
    QCOMPARE(m_bench->item(QStringLiteral("baudrateCombo"))->property("currentText").toString(),
             QStringLiteral("Default"));
    QCOMPARE(m_bench->manager()->mode(), VyxManager::BASIC);
    QTRY_COMPARE(m_bench->setting(QStringLiteral("mode")).toInt(), int(VyxManager::BASIC));
}

void TestConnectionPage::storedExpertModeShowsTheBaudRateQuietly()
{
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    m_bench->setSetting(QStringLiteral("mode"), int(VyxManager::EXPERT));
    QVERIFY(m_bench->start());
    QVERIFY(checked("expertModeRadio"));
    QVERIFY(UiTestBench::isShown(m_bench->item("baudrateRow")));
    // Time for a notice to appear if loading the stored mode were treated like a click on the
    // radio button.
    QTest::qWait(200);
    QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("expertNotice"))));
    // The manager starts in the stored mode.
    QCOMPARE(m_bench->manager()->mode(), VyxManager::EXPERT);
}

void TestConnectionPage::storedBoardTypeIsPreselected_data()
{
    // A QVariant column lets one table hold numbers, a text and the invalid variant that stands
    // for a key never stored.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<VyxBoard::Module>("connectedAs");

    QTest::newRow("nothing stored") << QVariant() << "boardRadioVYX1" << VyxBoard::VYX1;
    QTest::newRow("VYX2") << QVariant(2) << "boardRadioVYX2" << VyxBoard::VYX2;
    QTest::newRow("MOX") << QVariant(3) << "boardRadioMOX" << VyxBoard::MOX;
    QTest::newRow("ROAMLET") << QVariant(4) << "boardRadioROAMLET" << VyxBoard::ROAMLET;
    // A damaged or edited store never reaches the connection with NA.
    QTest::newRow("NA") << QVariant(0) << "boardRadioVYX1" << VyxBoard::VYX1;
    // The accepted numbers end at 4, so 5 is the first one past the end and has to fall back to
    // VYX1, as 0 and -3 do.
    QTest::newRow("beyond the types") << QVariant(5) << "boardRadioVYX1" << VyxBoard::VYX1;
    QTest::newRow("negative") << QVariant(-3) << "boardRadioVYX1" << VyxBoard::VYX1;
    QTest::newRow("not a number") << QVariant(QStringLiteral("VYX2")) << "boardRadioVYX1" << VyxBoard::VYX1;
}

void TestConnectionPage::storedBoardTypeIsPreselected()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, radio);
    QFETCH(VyxBoard::Module, connectedAs);

    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    // Writing an invalid variant would still touch the key; skipping the call leaves it absent, as
    // on a first run.
    if (stored.isValid())
        m_bench->setSetting(QStringLiteral("module"), stored);
    QVERIFY(m_bench->start());
    QVERIFY(checked(radio));

    // Connect without touching the board type: the preselected type is used.
    SimulatedBoard *board = m_bench->startBoard(connectedAs);
    QVERIFY(board);
    // The press comes 20 ms after the request, as a user's would, rather than inside the signal.
    // With the board as context, a press still pending is dropped if the board is destroyed.
    connect(m_bench->manager(), &VyxManager::userActionRequested, board,
            [board] { QTimer::singleShot(20, board, &SimulatedBoard::pressButton); });
    QVERIFY(m_bench->chooseInCombo(QStringLiteral("portCombo"), board->portName()));
    QVERIFY(m_bench->click(QStringLiteral("connectButton")));
    QTRY_VERIFY(m_bench->manager()->board());
    QCOMPARE(m_bench->manager()->board()->module(), connectedAs);
    QTRY_COMPARE(m_bench->object(QStringLiteral("topBar"))->property("state").toString(),
                 QStringLiteral("dashboardPage"));
}

void TestConnectionPage::baudRateReachesThePort_data()
{
    QTest::addColumn<bool>("expert");
    QTest::addColumn<QString>("choice");
    // These are termios speed codes, the form cfgetospeed() returns. B115200 need not equal the
    // number 115200, so the rates are not compared as plain integers.
    QTest::addColumn<speed_t>("speed");

    QTest::newRow("expert, Default") << true << "Default" << speed_t(B9600);
    QTest::newRow("expert, 115200") << true << "115200" << speed_t(B115200);
    QTest::newRow("expert, 9600") << true << "9600" << speed_t(B9600);
    // The choice stays empty because the test opens the rate list in expert mode only.
    QTest::newRow("basic") << false << QString() << speed_t(B9600);
}

void TestConnectionPage::baudRateReachesThePort()
{
    QFETCH(bool, expert);
    QFETCH(QString, choice);
    QFETCH(speed_t, speed);

    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    QVERIFY(m_bench->start());
    if (expert) {
        QVERIFY(m_bench->click(QStringLiteral("expertModeRadio")));
        QVERIFY(m_bench->chooseInCombo(QStringLiteral("baudrateCombo"), choice));
    }
    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::VYX1);
    QVERIFY(board);
    termios settings {};
    // Read from the device's end of the line after connecting, so the comparison covers the whole
    // way from the combo box to the port, not just a property on the page.
    QVERIFY(board->device().lineSettings(&settings));
    QCOMPARE(cfgetospeed(&settings), speed);
}

void TestConnectionPage::refreshListSelectsTheFirstPort()
{
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    // Two ports are added so that the second can be selected before the refresh; with the first
    // selected, index 0 would prove nothing.
    QVERIFY(m_bench->start(QUrl(QStringLiteral("qrc:/qml/main.qml")), { "/dev/vyx-extra-a", "/dev/vyx-extra-b" }));
    QVERIFY(m_bench->chooseInCombo(QStringLiteral("portCombo"), QStringLiteral("/dev/vyx-extra-b")));
    QVERIFY(m_bench->click(QStringLiteral("refreshPortsButton")));
    QQuickItem *combo = m_bench->item(QStringLiteral("portCombo"));
    QCOMPARE(combo->property("currentIndex").toInt(), 0);
    // The port chosen before is still listed, so the selection moved because of the refresh and
    // not because its port had vanished.
    QVERIFY(m_bench->manager()->serialPort()->portListModel()->stringList().contains("/dev/vyx-extra-b"));
}

void TestConnectionPage::productLogoFollowsTheTheme()
{
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    QVERIFY(m_bench->start());
    QQuickItem *logo = m_bench->item(QStringLiteral("productLogo"));
    QCOMPARE(logo->property("source").toUrl(), QUrl(QStringLiteral("qrc:/images/ortane_logo_dark.svg")));
    // The source can be right while the file is missing or still loading; the status shows that
    // the image was really found and read.
    QTRY_COMPARE(logo->property("status").toInt(), 1 /* Image.Ready */);
    QCOMPARE(logo->width(), 150.0);

    // The theme radio is clicked after the page icon, in that order, and the same logo item must
    // then change its source without a restart.
    QVERIFY(m_bench->click(QStringLiteral("pageIcon")));
    QVERIFY(m_bench->click(QStringLiteral("lightThemeRadio")));
    QCOMPARE(logo->property("source").toUrl(), QUrl(QStringLiteral("qrc:/images/ortane_logo_light.svg")));
    QTRY_COMPARE(logo->property("status").toInt(), 1 /* Image.Ready */);
}

// Supplies main() with a GUI application. The moc include below it is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestConnectionPage)
#include "tst_connectionpage.moc"
