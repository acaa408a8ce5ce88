/*
 * Sends clicks, drags and keystrokes into the running interface, then compares what the named
 * interface objects show, what the TxManager holds and which AT commands the simulated board
 * received. init() makes a new bench for each data row, connect() starts it and attaches a board
 * with an empty request list, and cleanup() demands a run without warnings. Tests that need a
 * special reply during the connection itself replace connect() by startBoard(), a scripted answer
 * and pressConnect(), in that order. Interface objects are found by objectName, so these names tie
 * the tests to the interface.
 */
#include "hextext.h"
#include "logger.h"
#include "loraconnectivity.h"
#include "periodicprofile.h"
#include "prepassprofile.h"
#include "simulatedboard.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "utcdatechoice.h"
#include "vyxmanager.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The profile view of the dashboard against a simulated board: the profile
// radios and their rule, the number fields and their bounds, the modulation
// tab with its radio configuration file, the LoRa tab with its keys (the App
// key never in clear), and the UTC dialog, all clicked and typed as a user does.
class TestProfileSelectionView : public QObject
{
    Q_OBJECT

public:
    // Reply to AT+PREPASS_EN in refusedProfileChangeKeepsTheRadios(); Accepts leaves the board's
    // script as it is.
    enum Answer { Accepts, Refuses, Silent };
    Q_ENUM(Answer)

private slots:
    void init();
    void cleanup();

    void tabsPerBoard_data();
    void tabsPerBoard();
    void refusedProfileChangeKeepsTheRadios_data();
    void refusedProfileChangeKeepsTheRadios();
    void prepassRadioPerBoard_data();
    void prepassRadioPerBoard();
    void numberFields_data();
    void numberFields();
    void fieldsShowTheValueInForce();
    void helpDialogs();
    void modulationTab();
    void unknownModulationSelectsNothing();
    void radioConfigurationFile_data();
    void radioConfigurationFile();
    void loraKeyFields_data();
    void loraKeyFields();
    void loraKeysSetWithTheMouse_data();
    void loraKeysSetWithTheMouse();
    void loraKeysFollowTheDevice();
    void loraCheckBoxes();
    void appKeyIsNeverShownInClear();
    void utcDialogDayClamping();
    void utcDialogHandsTheChosenMinute_data();
    void utcDialogHandsTheChosenMinute();
    void utcDialogRestoresTheComputerClock_data();
    void utcDialogRestoresTheComputerClock();
    void utcDialogCancel();
    void utcDialogRefusedByTheModule();

private:
    SimulatedBoard *connect(VyxBoard::Module module);
    TxManager *tx() const;
    QString text(const QString &objectName) const;
    bool checked(const QString &objectName) const;
    bool shown(const QString &objectName) const;
    void openTab(const QString &tab);
    void openUtcDialog();
    // Moves the tumbler by `steps` entries with the arrow keys (negative: up).
    void turn(const QString &tumbler, int steps);
    // To the entry, the shorter way round where the tumbler wraps.
    void turnTo(const QString &tumbler, int index);
    int tumblerIndex(const QString &tumbler) const;
    QStringList tumblerEntries(const QString &tumbler) const;
    void pressDialogButton(const QString &dialog, const QString &button);
    void hover(const QString &objectName);
    // Until the window has drawn what changed, so that a click finds the
    // controls where the user sees them.
    void settle();

    // Replaced for each data row, so a pointer obtained through it must not be kept from one row
    // to the next.
    std::unique_ptr<UiTestBench> m_bench;
};

// Each of the two test files has its own main, so this declaration is needed here as well.
Q_DECLARE_METATYPE(TxManager::Profile)

void TestProfileSelectionView::init()
{
    m_bench = std::make_unique<UiTestBench>();
    // Stored before the tests call start(), so that the interface finds the setting when it comes
    // up.
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
}

void TestProfileSelectionView::cleanup()
{
    // Qt calls cleanup() after each data row, which makes a clean warning log part of what each
    // test demands. The check has to precede reset(), which destroys the bench that is asked.
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// Returns null if the interface does not start or the board does not connect, so callers wrap the
// result in QVERIFY. The requests made by the connection are dropped, which lets a test compare
// the whole list with what its own actions caused. Inside this class the name hides
// QObject::connect().
SimulatedBoard *TestProfileSelectionView::connect(VyxBoard::Module module)
{
    if (!m_bench->start())
        return nullptr;
    SimulatedBoard *board = m_bench->connectBoard(module);
    if (board)
        board->device().clearRequests();
    return board;
}

TxManager *TestProfileSelectionView::tx() const
{
    return m_bench->manager()->tx();
}

// A missing object yields a text such as "<no periodField>", so that a failed comparison names the
// object instead of following a null pointer.
QString TestProfileSelectionView::text(const QString &objectName) const
{
    QObject *object = m_bench->object(objectName);
    return object ? object->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

// The object has to exist: its pointer is used at once.
bool TestProfileSelectionView::checked(const QString &objectName) const
{
    return m_bench->object(objectName)->property("checked").toBool();
}

bool TestProfileSelectionView::shown(const QString &objectName) const
{
    return UiTestBench::isShown(m_bench->object(objectName));
}

void TestProfileSelectionView::openTab(const QString &tab)
{
    QVERIFY(m_bench->click(tab));
    QTRY_VERIFY(m_bench->item(tab)->property("checked").toBool());
}

// The edit button belongs to the pre-pass parameters, hence the click on that radio first. Coming
// from the periodic profile this click sends no command on any board, as prepassRadioPerBoard()
// shows, so callers can still count requests from zero afterwards.
void TestProfileSelectionView::openUtcDialog()
{
    if (!checked(QStringLiteral("prepassRadio")))
        QVERIFY(m_bench->click(QStringLiteral("prepassRadio")));
    QVERIFY(m_bench->click(QStringLiteral("utcEditButton")));
    QTRY_VERIFY(m_bench->object(QStringLiteral("utcDialog"))->property("opened").toBool());
    // The busy mark takes the place of the edit button as soon as the dialog is open, before
    // anything has been chosen. The tests therefore check after closing that it has gone.
    QVERIFY(shown(QStringLiteral("utcBusy")));
    QVERIFY(!shown(QStringLiteral("utcEditButton")));
}

// Makes one separate drag per entry and checks the position after each, so a slipped drag fails
// where it happens. Zero steps means no drag at all.
void TestProfileSelectionView::turn(const QString &tumbler, int steps)
{
    // One entry per drag, up for the next entry, down for the previous one.
    QQuickItem *wheel = m_bench->item(tumbler);
    QVERIFY(wheel);
    QQuickWindow *window = wheel->window();
    // Height of one entry: a wheel 150 high that shows 3 entries has entries 50 high.
    const qreal entry = wheel->height() / wheel->property("visibleItemCount").toInt();
    const QPointF centre = wheel->mapToScene(QPointF(wheel->width() / 2, wheel->height() / 2));
    const qreal direction = steps > 0 ? -1 : 1;
    for (int step = 0; step < qAbs(steps); ++step) {
        const int before = tumblerIndex(tumbler);
        const int count = wheel->property("count").toInt();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // The pointer travels 1.3 entries in 13 small moves: with entries 50 high, 5, 10 and so on
        // up to 65. The surplus allows for the distance Qt Quick takes to recognise a drag, and
        // the nearest entry is still the neighbour, not the one after it.
        for (int i = 1; i <= 13; ++i)
            QTest::mouseMove(window, (centre + QPointF(0, direction * entry * i / 10)).toPoint(), 15);
        // The 100 ms before the release let the movement come to rest, so that the wheel settles
        // on the entry instead of being flicked further.
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                            (centre + QPointF(0, direction * entry * 1.3)).toPoint(), 100);
        QTRY_VERIFY(!wheel->property("moving").toBool());
        // The added count is needed because % keeps the sign in C++: from entry 0 of 12, one step
        // up gives -1 % 12 = -1, then (-1 + 12) % 12 = 11. A wheel that does not wrap cannot
        // satisfy this beyond its ends, so callers must keep within them.
        QCOMPARE(tumblerIndex(tumbler), ((before + (steps > 0 ? 1 : -1)) % count + count) % count);
    }
}

void TestProfileSelectionView::turnTo(const QString &tumbler, int index)
{
    QObject *wheel = m_bench->object(tumbler);
    const int count = wheel->property("count").toInt();
    // Example with 12 entries that wrap: from 10 to 2 is -8, more than half the wheel, so 12 is
    // added and the wheel makes 4 steps forward. From 1 to 11 is 10, which becomes -2. A distance
    // of exactly half is left alone, as both ways are equally long.
    int steps = index - tumblerIndex(tumbler);
    if (wheel->property("wrap").toBool() && qAbs(steps) > count / 2)
        steps += steps > 0 ? -count : count;
    turn(tumbler, steps);
}

int TestProfileSelectionView::tumblerIndex(const QString &tumbler) const
{
    return m_bench->object(tumbler)->property("currentIndex").toInt();
}

QStringList TestProfileSelectionView::tumblerEntries(const QString &tumbler) const
{
    return m_bench->object(tumbler)->property("model").toStringList();
}

// The button is found by its caption inside the given dialog, so an "OK" elsewhere is not taken by
// mistake. Waiting for visible to turn false covers the closing as well, so the next click meets
// the page and not the dialog.
void TestProfileSelectionView::pressDialogButton(const QString &dialog, const QString &button)
{
    QObject *popup = m_bench->object(dialog);
    QVERIFY(m_bench->click(m_bench->itemWithText(popup, button)));
    QTRY_VERIFY(!popup->property("visible").toBool());
}

void TestProfileSelectionView::settle()
{
    // The spy has to exist before the frame is requested, or a quick swap would be missed.
    // update() asks for a frame even when nothing has changed, since a still window would
    // otherwise draw nothing and the wait would run out.
    QSignalSpy drawn(m_bench->window(), &QQuickWindow::frameSwapped);
    m_bench->window()->update();
    QVERIFY(drawn.wait(2000));
}

void TestProfileSelectionView::hover(const QString &objectName)
{
    QQuickItem *item = m_bench->item(objectName);
    QVERIFY(item);
    QTest::mouseMove(item->window(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// ---- Tabs ------------------------------------------------------------------

void TestProfileSelectionView::tabsPerBoard_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<bool>("modulation");
    QTest::addColumn<bool>("lora");

    // No board has both extra tabs; tabsPerBoard() relies on this when it picks a single one to
    // open.
    QTest::newRow("VYX1") << VyxBoard::VYX1 << false << false;
    QTest::newRow("VYX2") << VyxBoard::VYX2 << true << false;
    QTest::newRow("MOX") << VyxBoard::MOX << true << false;
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET << false << true;
}

void TestProfileSelectionView::tabsPerBoard()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(bool, modulation);
    QFETCH(bool, lora);

    QVERIFY(connect(module));
    QVERIFY(shown("profileTab"));
    QVERIFY(checked("profileTab"));
    QCOMPARE(shown("modulationTab"), modulation);
    // The width is checked as well as the visibility: a tab that does not apply to the board must
    // not leave a gap in the tab bar.
    QCOMPARE(m_bench->item("modulationTab")->width() > 0, modulation);
    QCOMPARE(shown("loraTab"), lora);
    QCOMPARE(m_bench->item("loraTab")->width() > 0, lora);

    // Stays empty for a VYX1, which has no second tab to switch to.
    const QString extra = modulation ? "modulationTab" : lora ? "loraTab" : QString();
    if (!extra.isEmpty()) {
        openTab(extra);
        QVERIFY(shown(modulation ? "modulationPage" : "loraPage"));
        QVERIFY(!shown("profilePage"));
        if (lora) {
            // The pop-up beside the LoRa tab follows the pointer.
            hover("loraTab");
            QTRY_VERIFY(shown("loraTabPopup"));
            // The bottom left corner, away from the tab, so that the hover ends.
            QTest::mouseMove(m_bench->window(), QPoint(1, m_bench->window()->height() - 1));
            QTRY_VERIFY(!shown("loraTabPopup"));
        }
    }

    // A disconnection brings the profile tab back.
    m_bench->manager()->disconnect();
    QTRY_VERIFY(shown("connectionPage"));
    QVERIFY(checked("profileTab"));
    // While the dashboard itself is hidden, its profile page counts as not shown, which is
    // accepted here. The reconnection below then demands the profile page, although another tab
    // may have been open when the link went down.
    QVERIFY(UiTestBench::isShown(m_bench->item("profilePage")) || !shown("dashboardPage"));
    QVERIFY(m_bench->connectBoard(module));
    QVERIFY(shown("profilePage"));
}

// ---- Profile radios ----------------------------------------------------------

void TestProfileSelectionView::refusedProfileChangeKeepsTheRadios_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<TxManager::Profile>("result");

    // An error and a silence must look the same to the user: the old profile stays in force.
    QTest::newRow("accepted") << Accepts << TxManager::PERIODIC;
    QTest::newRow("error answer") << Refuses << TxManager::PREPASS_ON_MODULE;
    QTest::newRow("no answer") << Silent << TxManager::PREPASS_ON_MODULE;
}

void TestProfileSelectionView::refusedProfileChangeKeepsTheRadios()
{
    QFETCH(Answer, answer);
    QFETCH(TxManager::Profile, result);

    SimulatedBoard *board = connect(VyxBoard::VYX2);
    QVERIFY(board);
    // The module schedules its passes itself, as after its pre-pass answer.
    tx()->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
    QVERIFY(checked("prepassRadio"));
    // Replaced after the connection, so the scripted reply meets the command caused by the click
    // below.
    if (answer == Refuses)
        board->script().setError(AtCmdHandler::PREPASS_EN, 3);
    else if (answer == Silent)
        board->script().setAnswer(AtCmdHandler::PREPASS_EN, {});

    QVERIFY(m_bench->click("periodicRadio"));
    // Compared without retrying: the command and the wait for its answer, even one that does not
    // come, have to be over when click() returns.
    QCOMPARE(board->device().requests(), QStringList { "AT+PREPASS_EN=0" });
    QCOMPARE(tx()->selectedProfile(), result);
    // A Qt Quick radio checks itself when clicked. In the rejected rows these comparisons
    // therefore show that the view went back to the profile in force, and that the parameters
    // shown below the radios went with it.
    QCOMPARE(checked("periodicRadio"), result == TxManager::PERIODIC);
    QCOMPARE(checked("prepassRadio"), result != TxManager::PERIODIC);
    QCOMPARE(shown("periodicParameters"), result == TxManager::PERIODIC);
    QCOMPARE(shown("prepassParameters"), result != TxManager::PERIODIC);
}

void TestProfileSelectionView::prepassRadioPerBoard_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<TxManager::Profile>("result");

    QTest::newRow("VYX1") << VyxBoard::VYX1 << TxManager::PREPASS;
    QTest::newRow("VYX2") << VyxBoard::VYX2 << TxManager::PREPASS;
    QTest::newRow("MOX") << VyxBoard::MOX << TxManager::PREPASS;
    // The Roamlet goes straight to PREPASS_ON_MODULE; the other boards stop at PREPASS when they
    // come from the periodic profile.
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET << TxManager::PREPASS_ON_MODULE;
}

void TestProfileSelectionView::prepassRadioPerBoard()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(TxManager::Profile, result);

    SimulatedBoard *board = connect(module);
    QVERIFY(board);
    tx()->setSelectedProfile(TxManager::PERIODIC);
    QVERIFY(checked("periodicRadio"));
    const bool roamlet = module == VyxBoard::ROAMLET;
    // On a Roamlet the interval field disappears, while the period field stays in view but takes
    // no input. The Get buttons appear in exchange.
    QCOMPARE(shown("payloadIntervalField"), !roamlet);
    QCOMPARE(m_bench->item("periodField")->isEnabled(), !roamlet);
    QCOMPARE(shown("periodicRedundancyGetButton"), roamlet);
    QCOMPARE(shown("profileGetButton"), roamlet);

    QVERIFY(m_bench->click("prepassRadio"));
    QCOMPARE(tx()->selectedProfile(), result);
    // Holds for the Roamlet too: its profile becomes PREPASS_ON_MODULE without AT+PREPASS_EN being
    // sent.
    QVERIFY(board->device().requests().isEmpty());
    QVERIFY(checked("prepassRadio"));
    QVERIFY(!checked("periodicRadio"));
    QVERIFY(shown("prepassParameters"));
    QCOMPARE(shown("prepassRedundancyField"), roamlet);
    QCOMPARE(shown("prepassDefaultsNote"), !roamlet);
    // Offered on two boards, the VYX2 and the Roamlet; the VYX1 and the MOX do not get it.
    QCOMPARE(shown("utcGetButton"), roamlet || module == VyxBoard::VYX2);
    QCOMPARE(text("prepassUtcTimeField"), tx()->utcTime());

    // While a sequence would run, the radios take no click.
    tx()->setAckPending(true);
    QVERIFY(!m_bench->item("periodicRadio")->isEnabled());
    QVERIFY(!m_bench->item("prepassRadio")->isEnabled());
    QVERIFY(!m_bench->item("utcEditButton")->isEnabled());
    // Has to be cleared before the next click, which would otherwise meet a disabled radio.
    tx()->setAckPending(false);

    QVERIFY(m_bench->click("periodicRadio"));
    QCOMPARE(tx()->selectedProfile(), TxManager::PERIODIC);
    QVERIFY(board->device().requests().isEmpty());
}

// ---- Number fields -----------------------------------------------------------

void TestProfileSelectionView::numberFields_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<TxManager::Profile>("profile");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("property"); // under VyxManager.tx
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<bool>("acceptable");
    // The property afterwards: each keystroke that leaves an acceptable
    // text writes it, no other does. The property holds `before` first.
    QTest::addColumn<int>("written");

    const auto periodic = TxManager::PERIODIC;
    const auto onModule = TxManager::PREPASS_ON_MODULE;
    // Adds one row in the order of the columns above. The field is the objectName in the
    // interface, the property a path of two parts that numberFields() splits at the dot.
    const auto add = [](const char *name, VyxBoard::Module module, TxManager::Profile profile, const char *field,
                        const char *property, const QString &typed, const QString &shownText, bool acceptable,
                        int written) {
        QTest::newRow(name) << module << profile << QString(field) << QString(property) << typed << shownText
                            << acceptable << written;
    };
    // The names cross over: the field called period edits the property `delay`, while the property
    // `period` belongs to the payload interval field.
    const char *delay = "periodicProfile.delay";
    const char *redundancy = "periodicProfile.redundancy";
    const char *interval = "periodicProfile.period";
    // Before: 200 for the period, 100 for the interval, 5 for the redundancies.
    add("period 59", VyxBoard::VYX2, periodic, "periodField", delay, "59", "59", false, 200);
    // Lower bound: "6" on the way is too small and writes nothing, then "60" is written.
    add("period 60", VyxBoard::VYX2, periodic, "periodField", delay, "60", "60", true, 60);
    add("period 255", VyxBoard::VYX2, periodic, "periodField", delay, "255", "255", true, 255);
    // "2" and "25" are too small and "256" is too large, so no keystroke writes and the 200 from
    // before remains.
    add("period 256", VyxBoard::VYX2, periodic, "periodField", delay, "256", "256", false, 200);
    // The fourth digit is refused; 60 was acceptable on the way.
    add("period 6000", VyxBoard::VYX2, periodic, "periodField", delay, "6000", "600", false, 60);
    // The decimal point is refused as it is typed, so the digits run together: "60" is acceptable
    // and written, then "605" is out of range and leaves the 60 in place.
    add("period decimal", VyxBoard::VYX2, periodic, "periodField", delay, "60.5", "605", false, 60);
    // A French decimal comma or an English group separator is no number.
    add("period grouped", VyxBoard::VYX2, periodic, "periodField", delay, "1,20", "1,20", false, 200);
    // The old text gives way to the first character that is accepted. Here none is, so the field
    // still shows 200 and stays acceptable.
    add("period letters", VyxBoard::VYX2, periodic, "periodField", delay, "abc", "200", true, 200);
    add("redundancy 0", VyxBoard::VYX1, periodic, "periodicRedundancyField", redundancy, "0", "0", false, 5);
    add("redundancy 1", VyxBoard::VYX1, periodic, "periodicRedundancyField", redundancy, "1", "1", true, 1);
    add("redundancy 10", VyxBoard::VYX1, periodic, "periodicRedundancyField", redundancy, "10", "10", true, 10);
    // The first "1" is acceptable and written at once; the second makes 11, above the limit of 10,
    // and changes nothing more.
    add("redundancy 11", VyxBoard::VYX1, periodic, "periodicRedundancyField", redundancy, "11", "11", false, 1);
    // The minus sign does not get into the field, so what remains is a plain 2.
    add("redundancy negative", VyxBoard::VYX1, periodic, "periodicRedundancyField", redundancy, "-2", "2", true, 2);
    // The comma is let into the field but makes the text unacceptable: the value stays at the 1
    // written before it.
    add("redundancy comma", VyxBoard::VYX1, periodic, "periodicRedundancyField", redundancy, "1,0", "1,0", false, 1);
    add("interval 0", VyxBoard::MOX, periodic, "payloadIntervalField", interval, "0", "0", false, 100);
    add("interval 1", VyxBoard::MOX, periodic, "payloadIntervalField", interval, "1", "1", true, 1);
    add("interval 255", VyxBoard::MOX, periodic, "payloadIntervalField", interval, "255", "255", true, 255);
    // Unlike the period, the interval is acceptable from 1, so "2" and "25" are both written on
    // the way and 25 remains once "256" is rejected.
    add("interval 256", VyxBoard::MOX, periodic, "payloadIntervalField", interval, "256", "256", false, 25);
    add("Roamlet redundancy 3", VyxBoard::ROAMLET, periodic, "periodicRedundancyField", redundancy, "3", "3", true, 3);
    const char *prepass = "prepassProfile.redundancy";
    add("pre-pass redundancy 0", VyxBoard::ROAMLET, onModule, "prepassRedundancyField", prepass, "0", "0", false, 5);
    add("pre-pass redundancy 7", VyxBoard::ROAMLET, onModule, "prepassRedundancyField", prepass, "7", "7", true, 7);
    add("pre-pass redundancy 11", VyxBoard::ROAMLET, onModule, "prepassRedundancyField", prepass, "11", "11", false, 1);
    const char *lora = "loraConfig.redundancy";
    add("LoRa redundancy 0", VyxBoard::ROAMLET, periodic, "loraRedundancyField", lora, "0", "0", false, 5);
    add("LoRa redundancy 10", VyxBoard::ROAMLET, periodic, "loraRedundancyField", lora, "10", "10", true, 10);
    add("LoRa redundancy 11", VyxBoard::ROAMLET, periodic, "loraRedundancyField", lora, "11", "11", false, 1);
}

void TestProfileSelectionView::numberFields()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(TxManager::Profile, profile);
    QFETCH(QString, field);
    QFETCH(QString, property);
    QFETCH(QString, typed);
    QFETCH(QString, shownText);
    QFETCH(bool, acceptable);
    QFETCH(int, written);

    QVERIFY(connect(module));
    tx()->setSelectedProfile(profile);
    // Splits the path at the dot: "periodicProfile.delay" gives the object held in the TxManager's
    // property "periodicProfile" and the name "delay" on that object.
    QObject *owner = tx()->property(qPrintable(property.section('.', 0, 0))).value<QObject *>();
    const QByteArray name = property.section('.', 1).toLatin1();
    if (field == "loraRedundancyField") {
        openTab("loraTab");
        // The LoRa redundancy field is in view when LoRa is on and ACK is off, so both are set
        // before anything is typed.
        tx()->loraConfig()->setAckEnabled(false);
        tx()->setLoraEnabled(true);
    }
    // Each of these values lies within its field's bounds and differs from any value a row expects
    // to be written, so a missing write cannot pass for a successful one.
    const uchar before = field == "periodField" ? 200 : field == "payloadIntervalField" ? 100 : 5;
    owner->setProperty(name, before);
    // Shows first that the field follows the property, so the later comparison starts from a known
    // text.
    QCOMPARE(text(field), QString::number(before));

    QVERIFY(m_bench->typeText(field, typed));
    QCOMPARE(text(field), shownText);
    QCOMPARE(m_bench->item(field)->property("acceptableInput").toBool(), acceptable);
    QCOMPARE(owner->property(name).toInt(), written);
}

void TestProfileSelectionView::fieldsShowTheValueInForce()
{
    QVERIFY(connect(VyxBoard::VYX2));
    tx()->setSelectedProfile(TxManager::PERIODIC);
    PeriodicProfile *periodic = tx()->periodicProfile();
    QVERIFY(m_bench->typeText("periodField", "59"));
    // 59 is one below the lower bound: the field shows it, but the value in force stays 60.
    QCOMPARE(periodic->delay(), uchar(60));

    // A change of the value shows it, the rejected text goes.
    periodic->setDelay(90);
    QCOMPARE(text("periodField"), QStringLiteral("90"));
    // 0 is below the interval's lower bound, so the field now shows a text that was not taken
    // over. The way out of the profile and back has to remove it.
    QVERIFY(m_bench->typeText("payloadIntervalField", "0"));
    // Leaving the profile and coming back shows the values in force.
    QVERIFY(m_bench->click("prepassRadio"));
    QVERIFY(m_bench->click("periodicRadio"));
    QCOMPARE(text("payloadIntervalField"), QString::number(periodic->period()));
    QCOMPARE(text("periodicRedundancyField"), QString::number(periodic->redundancy()));
}

// ---- Help dialogs --------------------------------------------------------------

void TestProfileSelectionView::helpDialogs()
{
    QVERIFY(connect(VyxBoard::VYX2));
    QVERIFY(m_bench->click("profileHelpButton"));
    QObject *profileHelp = m_bench->object("profileHelpDialog");
    QTRY_VERIFY(profileHelp->property("opened").toBool());
    // The dialog spans the area that holds the profile page.
    QCOMPARE(profileHelp->property("width").toReal(), m_bench->item("profilePage")->parentItem()->width());
    QVERIFY(profileHelp->property("text").toString().contains("Transmission profiles"));
    pressDialogButton("profileHelpDialog", "OK");

    openTab("modulationTab");
    QVERIFY(m_bench->click("modulationHelpButton"));
    QObject *modulationHelp = m_bench->object("modulationHelpDialog");
    QTRY_VERIFY(modulationHelp->property("opened").toBool());
    QVERIFY(modulationHelp->property("text").toString().contains("VLDA4"));
    pressDialogButton("modulationHelpDialog", "OK");
}

// ---- Modulation --------------------------------------------------------------

void TestProfileSelectionView::modulationTab()
{
    // One radio configuration file per modulation, in the program's directory.
    // The bench's config.ini names rconf/ as their directory.
    QFile ldk(QDir::current().filePath("rconf/radio_conf_1_0_2_LDK.bin"));
    // The folder rconf/ must already exist in the current directory, as opening a file for writing
    // creates the file but not its folder.
    QVERIFY(ldk.open(QIODevice::WriteOnly));
    // Sixteen different bytes in rising order, so that a missing, doubled or swapped byte would
    // show in the request.
    ldk.write(QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
    ldk.close();

    SimulatedBoard *board = connect(VyxBoard::VYX2);
    QVERIFY(board);
    openTab("modulationTab");
    // What the module reported at the connection, numbers as they are.
    QCOMPARE(text("modulationLabel"), QStringLiteral("Modulation: LDA2"));
    QCOMPARE(text("frequencyLabel"), QStringLiteral("Frequency: 401620000 - 401680000 Hz"));
    QCOMPARE(text("powerLabel"), QStringLiteral("Power: 350 dBm"));
    QCOMPARE(text("payloadLengthNote"),
             QStringLiteral("TX payloads length must be %1 bytes (minus 2 bytes if ACK or downlink are enabled).")
                     .arg(tx()->modulationModel()->allowedSizeListStr()));
    QCOMPARE(m_bench->object("modulationCombo")->property("currentIndex").toInt(), 0);

    QVERIFY(m_bench->chooseInCombo("modulationCombo", "LDK"));
    // Drops whatever choosing the entry may have sent, so that the first request below comes from
    // the Set button.
    board->device().clearRequests();
    QVERIFY(m_bench->click("modulationSetButton"));
    // value(0) returns an empty string while the list is still empty, which lets the comparison be
    // retried. Commands that follow the first are not examined.
    QTRY_COMPARE(board->device().requests().value(0), QStringLiteral("AT+RCONF=000102030405060708090A0B0C0D0E0F"));
}

void TestProfileSelectionView::unknownModulationSelectsNothing()
{
    QVERIFY(m_bench->start());
    SimulatedBoard *board = m_bench->startBoard(VyxBoard::MOX);
    QVERIFY(board);
    // The module's radio configuration is read during the connection, so the answer with a name
    // missing from the list has to be in place before pressConnect().
    board->script().setAnswer(AtCmdHandler::RCONF, { "+RCONF=401620000,401680000,350,XYZ" });
    QVERIFY(m_bench->pressConnect(board));
    QTRY_VERIFY(shown("dashboardPage"));
    openTab("modulationTab");
    // -1 means no entry is selected. Falling back to entry 0 would show the modulation LDA2, which
    // the module did not report.
    QTRY_COMPARE(m_bench->object("modulationCombo")->property("currentIndex").toInt(), -1);
    // Shorter than the note a VYX2 gets in modulationTab(): the remark about 2 bytes for ACK or
    // downlink is absent on this board.
    QCOMPARE(text("payloadLengthNote"),
             QStringLiteral("TX payloads length must be %1 bytes.").arg(tx()->modulationModel()->allowedSizeListStr()));
    QVERIFY(!m_bench->item("modulationSetButton")->isEnabled());
}

void TestProfileSelectionView::radioConfigurationFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    // Empty when the file must be refused; radioConfigurationFile() then expects one log message
    // and no command.
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("typed"); // the path typed into the dialog, not chosen in its list

    const QByteArray sixteen = QByteArray::fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F");
    QTest::newRow("16 bytes") << "radio.bin" << sixteen << "AT+RCONF=F0E1D2C3B4A5968778695A4B3C2D1E0F" << false;
    // Characters that a file URL escapes, and one that ends a URL's path.
    QTest::newRow("spaces and escapes") << "my radio #2 100%.bin" << sixteen
                                        << "AT+RCONF=F0E1D2C3B4A5968778695A4B3C2D1E0F" << false;
    QTest::newRow("accented name") << "réglage été.bin" << sixteen << "AT+RCONF=F0E1D2C3B4A5968778695A4B3C2D1E0F"
                                   << false;
    QTest::newRow("typed: blanks, accents and #") << "réglage #2 été.bin" << sixteen
                                                  << "AT+RCONF=F0E1D2C3B4A5968778695A4B3C2D1E0F" << true;
    // One byte short and one byte too long: the length has to be exactly 16, with neither padding
    // nor cutting.
    QTest::newRow("15 bytes") << "short.bin" << sixteen.left(15) << QString() << false;
    QTest::newRow("17 bytes") << "long.bin" << sixteen + 'x' << QString() << false;
}

void TestProfileSelectionView::radioConfigurationFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, request);
    QFETCH(bool, typed);

    QTemporaryDir dir;
    QFile file(dir.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    SimulatedBoard *board = connect(VyxBoard::VYX2);
    QVERIFY(board);
    openTab("modulationTab");
    QVERIFY(m_bench->click("radioConfFileButton"));
    QObject *dialog = m_bench->object("radioConfFileDialog");
    QTRY_VERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Please choose your radio configuration binary file"));
    QCOMPARE(dialog->property("nameFilters").toStringList(), QStringList { "Binary files (*.bin)" });
    // The dialog starts in the documents folder, where there is one.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QDir(documents).exists())
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(documents));

    // Created after the connection, so its messages are not counted, and before a file is chosen,
    // so that a refusal cannot be missed.
    QSignalSpy logged(m_bench->manager()->logger(), &Logger::logCreated);
    if (typed) {
        QVERIFY(m_bench->fillInFileDialog(QStringLiteral("radioConfFileDialog"), file.fileName()));
    } else {
        // Over to the file's folder, then the file chosen and opened.
        QVERIFY(dialog->setProperty("currentFolder", QUrl::fromLocalFile(dir.path())));
        QQuickItem *list = nullptr;
        QQuickItem *entry = nullptr;
        // The list fills some time after the folder has changed, so both lookups are repeated
        // until the entry is there. The assignments inside the condition keep the result of the
        // last attempt.
        QTRY_VERIFY((list = m_bench->item(QStringLiteral("fileDialogListView")))
                    && (entry = m_bench->itemWithText(list, fileName)) != nullptr);
        // The text found is a part inside the entry. The loop climbs to the delegate that
        // represents the whole row, which is the item to click, and ends with null if no ancestor
        // has such a name.
        while (entry && !entry->objectName().startsWith(QStringLiteral("fileDialogDelegate")))
            entry = entry->parentItem();
        QVERIFY(m_bench->click(entry));
        QQuickItem *open = nullptr;
        // Searched from the root of the window, because the button stands outside the file list.
        QTRY_VERIFY((open = m_bench->itemWithText(m_bench->window()->contentItem(), QStringLiteral("Open"))));
        QVERIFY(m_bench->click(open));
    }
    QTRY_VERIFY(!dialog->property("visible").toBool());
    if (request.isEmpty()) {
        // Exactly one message; endsWith() leaves room for whatever the logger puts in front of the
        // text.
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.at(0).at(0).toString().endsWith(
                "[APP] Radio configuration file is not valid (should be 16 bytes long)!"));
        QVERIFY(board->device().requests().isEmpty());
    } else {
        QTRY_COMPARE(board->device().requests().value(0), request);
    }
}

// ---- LoRa --------------------------------------------------------------------

void TestProfileSelectionView::loraKeyFields_data()
{
    // Used twice: as the name of the property of LoRaConnectivity and as the prefix of the control
    // names. "appEui" leads to appEuiEditButton, appEuiField, appEuiSetButton and so on.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept"); // what the field holds
    QTest::addColumn<bool>("acceptable");

    const QString eui = "0123456789abcDEF";
    QTest::newRow("App EUI, 15 digits") << "appEui" << eui.left(15) << eui.left(15) << false;
    QTest::newRow("App EUI, 16 digits") << "appEui" << eui << eui << true;
    // The field is full after 16 digits: the extra one is dropped and the text stays acceptable.
    QTest::newRow("App EUI, 17 digits") << "appEui" << eui + "0" << eui << true;
    // The final G is refused, which leaves 15 digits, one too few.
    QTest::newRow("App EUI, not hexadecimal") << "appEui" << "0123456789abcdeG" << "0123456789abcde" << false;
    // Blanks are refused as they are typed: what is left is the identifier.
    QTest::newRow("App EUI, blanks") << "appEui" << "01 23 45 67 89 ab cd ef" << "0123456789abcdef" << true;
    // The App key is twice as long as the App EUI, 32 digits or 16 bytes.
    const QString key = eui + eui;
    QTest::newRow("App Key, 31 digits") << "appKey" << key.left(31) << key.left(31) << false;
    QTest::newRow("App Key, 32 digits") << "appKey" << key << key << true;
    QTest::newRow("App Key, not hexadecimal") << "appKey" << key.left(31) + "x" << key.left(31) << false;
}

void TestProfileSelectionView::loraKeyFields()
{
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, acceptable);

    QVERIFY(connect(VyxBoard::ROAMLET));
    openTab("loraTab");
    LoRaConnectivity *lora = tx()->loraConfig();
    tx()->setLoraEnabled(true);
    const QString before = lora->property(qPrintable(row)).toString();
    // The field is compared with this value below; an empty one would not show that the edit
    // starts from the value in force.
    QVERIFY(!before.isEmpty());

    QVERIFY(m_bench->click(row + "EditButton"));
    QVERIFY(shown(row + "Field"));
    QVERIFY(!shown(row + "Display"));
    // The edit starts from the value in force.
    QCOMPARE(text(row + "Field"), before);
    QVERIFY(m_bench->typeText(row + "Field", typed));
    QCOMPARE(text(row + "Field"), kept);
    QCOMPARE(m_bench->item(row + "SetButton")->isEnabled(), acceptable);

    if (acceptable) {
        QVERIFY(m_bench->click(row + "SetButton"));
        QCOMPARE(lora->property(qPrintable(row)).toString(), kept);
    } else {
        // The button is disabled here, so the click must change nothing: the value stays, the edit
        // stays open, and Cancel is what ends it.
        QVERIFY(m_bench->click(row + "SetButton"));
        QCOMPARE(lora->property(qPrintable(row)).toString(), before);
        QVERIFY(shown(row + "Field"));
        QVERIFY(m_bench->click(row + "CancelButton"));
        QCOMPARE(lora->property(qPrintable(row)).toString(), before);
    }
    QVERIFY(shown(row + "Display"));
    QVERIFY(!shown(row + "Field"));
    // The next edit starts from the value in force again.
    QVERIFY(m_bench->click(row + "EditButton"));
    // After a cancelled edit this also shows that the rejected text has not been kept for the next
    // one.
    QCOMPARE(text(row + "Field"), lora->property(qPrintable(row)).toString());
}

void TestProfileSelectionView::loraKeysSetWithTheMouse_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("loraOffOnTheDevice"); // the user checks "LoRa connectivity"
    // An answer with nothing after the equals sign describes a device that holds no such key. An
    // empty column leaves the board's usual answer in place.
    QTest::addColumn<QString>("deviceAnswer"); // to the key's request, when not the usual one
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("displayed");

    const QString eui = "0123456789ABCDEF";
    // The display groups the digits in pairs with a blank after each, the last pair included, so
    // the trailing blank is part of the expected text.
    const QString euiShown = "01 23 45 67 89 AB CD EF ";
    const QString key = "FFEEDDCCBBAA99887766554433221100";
    // The masked form has the same layout: two mask characters and a blank for each of the key's
    // 16 bytes, 48 characters in all.
    const QString keyShown = QString(QChar(0x2022)).repeated(2).append(' ').repeated(16);
    QTest::newRow("App EUI, LoRa switched on here") << "appEui" << true << QString() << eui << euiShown;
    QTest::newRow("App key, LoRa switched on here") << "appKey" << true << QString() << key << keyShown;
    QTest::newRow("App EUI, none on the device") << "appEui" << false << "+LORA_AEUI=" << eui << euiShown;
    QTest::newRow("App key, none on the device") << "appKey" << false << "+LORA_AKEY=" << key << keyShown;
}

void TestProfileSelectionView::loraKeysSetWithTheMouse()
{
    QFETCH(QString, row);
    QFETCH(bool, loraOffOnTheDevice);
    QFETCH(QString, deviceAnswer);
    QFETCH(QString, typed);
    QFETCH(QString, displayed);

    QVERIFY(m_bench->start());
    SimulatedBoard *board = m_bench->startBoard(VyxBoard::ROAMLET);
    QVERIFY(board);
    board->pressButton(); // awake already: no wake-up dialog
    // Both answers are scripted before pressConnect(), because the LoRa switch and the keys are
    // read while connecting.
    if (loraOffOnTheDevice)
        board->script().setAnswer(AtCmdHandler::LORA_EN, { "+LORA_EN=0" });
    if (!deviceAnswer.isEmpty())
        board->script().setAnswer(row == "appEui" ? AtCmdHandler::LORA_AEUI : AtCmdHandler::LORA_AKEY, { deviceAnswer });
    QVERIFY(m_bench->pressConnect(board));
    QTRY_VERIFY(shown("dashboardPage"));
    openTab("loraTab");
    if (loraOffOnTheDevice) {
        QVERIFY(!shown("loraKeysGrid"));
        // The page has just been opened, and click() aims at a position: the check box has to be
        // drawn in its place first. The later calls of settle() follow layout changes for the same
        // reason.
        settle();
        QVERIFY(m_bench->click("loraEnabledCheckBox"));
        QVERIFY(shown("loraKeysGrid"));
    }
    LoRaConnectivity *lora = tx()->loraConfig();
    const QString before = lora->property(qPrintable(row)).toString();
    // Checks the setup: the value is empty in exactly those rows that script an answer without
    // digits.
    QCOMPARE(before.isEmpty(), !deviceAnswer.isEmpty());

    // Set, with the mouse where the check mark is drawn.
    settle();
    QVERIFY(m_bench->click(row + "EditButton"));
    QVERIFY(m_bench->typeText(row + "Field", typed));
    settle();
    QVERIFY(m_bench->click(row + "SetButton"));
    QCOMPARE(lora->property(qPrintable(row)).toString(), typed);
    QVERIFY(!shown(row + "Field"));
    QCOMPARE(text(row + "Display"), displayed);

    // The display's buttons stand after its text, which has grown.
    settle();
    QQuickItem *display = m_bench->item(row + "Display");
    // Both edges are converted to scene coordinates, since x values relative to different parents
    // cannot be compared. The display must first be as wide as its text needs, or its right edge
    // would say nothing about where the text ends.
    const qreal displayEnd = display->mapToScene(QPointF(display->width(), 0)).x();
    QVERIFY(display->width() >= display->implicitWidth());
    QVERIFY(m_bench->item(row + "CopyButton")->mapToScene(QPointF(0, 0)).x() >= displayEnd);

    // The next edit starts from it; Cancel, where it is drawn, keeps it.
    QVERIFY(m_bench->click(row + "EditButton"));
    QCOMPARE(text(row + "Field"), typed);
    // Zeros of the full length make an acceptable value, so it is Cancel that discards them and
    // not the field's own check.
    QVERIFY(m_bench->typeText(row + "Field", QString(typed.size(), '0')));
    settle();
    QVERIFY(m_bench->click(row + "CancelButton"));
    QCOMPARE(lora->property(qPrintable(row)).toString(), typed);
    QVERIFY(shown(row + "Display"));
    QCOMPARE(text(row + "Display"), displayed);
}

void TestProfileSelectionView::loraKeysFollowTheDevice()
{
    SimulatedBoard *board = connect(VyxBoard::ROAMLET);
    QVERIFY(board);
    openTab("loraTab");
    QVERIFY(checked("loraEnabledCheckBox"));
    QCOMPARE(text("devEuiDisplay"), QStringLiteral("70 B3 D5 7E D0 05 A1 B2 "));
    QCOMPARE(text("appEuiDisplay"), QStringLiteral("00 00 00 00 00 00 00 01 "));

    // Copying takes the digits without the blanks.
    QVERIFY(m_bench->click("devEuiCopyButton"));
    // The display shows "70 B3 D5" and so on with blanks; the clipboard has to receive the plain
    // 16 digits.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("70B3D57ED005A1B2"));

    // The device separates bytes with commas. The same value then appears in two other forms:
    // pairs with blanks in the display, and digits alone in the edit field.
    board->script().setAnswer(AtCmdHandler::LORA_AEUI, { "+LORA_AEUI=AA,BB,CC,DD,EE,FF,00,11" });
    QVERIFY(m_bench->click("loraGetButton"));
    QTRY_COMPARE(text("appEuiDisplay"), QStringLiteral("AA BB CC DD EE FF 00 11 "));
    QVERIFY(m_bench->click("appEuiEditButton"));
    QCOMPARE(text("appEuiField"), QStringLiteral("AABBCCDDEEFF0011"));

    // An empty field gets the value back when the edit is finished.
    QVERIFY(m_bench->typeText("appEuiField", "12"));
    m_bench->keyClick(Qt::Key_Backspace);
    m_bench->keyClick(Qt::Key_Backspace);
    QCOMPARE(text("appEuiField"), QString());
    m_bench->keyClick(Qt::Key_Return);
    QCOMPARE(text("appEuiField"), QStringLiteral("AABBCCDDEEFF0011"));
}

void TestProfileSelectionView::loraCheckBoxes()
{
    QVERIFY(connect(VyxBoard::ROAMLET));
    openTab("loraTab");
    // The simulated Roamlet: LoRa on, no ACK, redundancy 2.
    QVERIFY(checked("loraEnabledCheckBox"));
    QVERIFY(!checked("loraAckCheckBox"));
    QVERIFY(shown("loraRedundancyField"));
    QCOMPARE(text("loraRedundancyField"), QStringLiteral("2"));

    QVERIFY(m_bench->click("loraAckCheckBox"));
    // Asking for an ACK takes the redundancy field away; switching it off brings the field back.
    QVERIFY(tx()->loraConfig()->ackEnabled());
    QVERIFY(!shown("loraRedundancyField"));
    // Changed from the program's side after a click by the user: the check box has to keep
    // following the property in both cases.
    tx()->loraConfig()->setAckEnabled(false);
    QVERIFY(!checked("loraAckCheckBox"));
    QVERIFY(shown("loraRedundancyField"));

    // The redundancy field has just come back, so the layout must be drawn before the next click.
    settle();
    QVERIFY(m_bench->click("loraEnabledCheckBox"));
    QVERIFY(!tx()->loraEnabled());
    QVERIFY(!shown("loraAckCheckBox"));
    QVERIFY(!shown("loraKeysGrid"));
    // Switching LoRa on from the program has to bring back the whole group, keys included, just as
    // a click would.
    tx()->setLoraEnabled(true);
    QVERIFY(checked("loraEnabledCheckBox"));
    QVERIFY(shown("loraKeysGrid"));
}

void TestProfileSelectionView::appKeyIsNeverShownInClear()
{
    QVERIFY(connect(VyxBoard::ROAMLET));
    openTab("loraTab");
    const QString key = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    // Makes sure the search below looks for the key really in force; with another one it would
    // find nothing and prove nothing.
    QCOMPARE(tx()->loraConfig()->appKey(), key);
    const QString masked = QString(QChar(0x2022)).repeated(2).append(' ').repeated(16);
    QCOMPARE(text("appKeyDisplay"), masked);

    // Nowhere on screen, in no tooltip, accessible name or description, and
    // in no log line; only the password field holds it, masked.
    const auto nowhereInClear = [&] {
        // The items are collected anew on each call, so the second call also covers what the edit
        // has brought up. Texts go through HexText::compact() first, so that a key shown in spaced
        // pairs is found too, and the comparison ignores upper and lower case.
        QObject *passwordField = m_bench->object("appKeyField");
        const QList<QQuickItem *> items = m_bench->window()->contentItem()->findChildren<QQuickItem *>();
        // Without items the loop would pass without having looked at anything.
        QVERIFY(!items.isEmpty());
        for (QQuickItem *item : items) {
            for (const char *name : { "text", "displayText", "placeholderText" }) {
                const QString value = HexText::compact(item->property(name).toString());
                // The exemption covers one property of one item. What the password field displays,
                // and its placeholder, are searched like the rest.
                if (item == passwordField && qstrcmp(name, "text") == 0)
                    continue;
                QVERIFY2(!value.contains(key, Qt::CaseInsensitive), qPrintable(item->objectName() + "." + name));
            }
            // Items without an accessible interface give null and are skipped.
            if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item)) {
                for (QAccessible::Text which : { QAccessible::Name, QAccessible::Description, QAccessible::Value }) {
                    QVERIFY2(!HexText::compact(accessible->text(which)).contains(key, Qt::CaseInsensitive),
                             qPrintable(item->objectName()));
                }
            }
        }
        QVariant logs;
        // getLogs is reached by name through the meta-object system and hands its result back as a
        // QVariant.
        QVERIFY(QMetaObject::invokeMethod(m_bench->object("logViewFrame"), "getLogs", Q_RETURN_ARG(QVariant, logs)));
        QVERIFY(!HexText::compact(logs.toString()).contains(key, Qt::CaseInsensitive));
    };
    nowhereInClear();

    QVERIFY(m_bench->click("appKeyEditButton"));
    QObject *field = m_bench->object("appKeyField");
    QCOMPARE(field->property("echoMode").toInt(), 2 /* TextInput.Password */);
    QCOMPARE(field->property("text").toString(), key);
    // The key begins with 00, so a single 0 in the displayed text would mean that digits show
    // through.
    QVERIFY(!field->property("displayText").toString().contains('0'));
    nowhereInClear();
    // The field's text cannot be copied out of it.
    QGuiApplication::clipboard()->setText("nothing");
    // The click gives the field the keyboard, then Ctrl+A and Ctrl+C try to copy all of it. The
    // word put on the clipboard beforehand must still be there.
    QVERIFY(m_bench->click("appKeyField"));
    QTest::keyClick(m_bench->window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_bench->window(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("nothing"));
    QVERIFY(m_bench->click("appKeyCancelButton"));

    // The copy button copies the key, only when clicked.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("nothing"));
    QVERIFY(m_bench->click("appKeyCopyButton"));
    QCOMPARE(QGuiApplication::clipboard()->text(), key);
    QTRY_COMPARE(m_bench->object("appKeyCopyButton")->property("copied").toBool(), true);
    // Copying must not unmask the display.
    QCOMPARE(text("appKeyDisplay"), masked);
}

// ---- UTC dialog --------------------------------------------------------------

void TestProfileSelectionView::utcDialogDayClamping()
{
    SimulatedBoard *board = connect(VyxBoard::VYX2);
    QVERIFY(board);
    openUtcDialog();
    QVERIFY(shown("utcTumblers"));

    // 31 March of a leap year, then February: 29; of a common year: 28.
    const QStringList years = tumblerEntries("utcYearTumbler");
    // Four entries with the current year second. Which of them is a leap year depends on the day
    // the test runs, so the loop below looks for the first leap year and the first common year.
    QCOMPARE(years.size(), 4);
    const int thisYear = QDateTime::currentDateTimeUtc().date().year();
    QCOMPARE(years.at(1), QString::number(thisYear));
    int leap = -1;
    int common = -1;
    for (int i = 0; i < years.size(); ++i) {
        const bool isLeap = QDate::isLeapYear(years.at(i).toInt());
        if (isLeap && leap < 0)
            leap = i;
        if (!isLeap && common < 0)
            common = i;
    }
    QVERIFY(leap >= 0 && common >= 0);

    // The order matters: the 31st can be chosen once a month with 31 days is set. Indices count
    // from zero, so month 2 is March and day 30 is the 31st.
    turnTo("utcYearTumbler", leap);
    QTRY_COMPARE(tumblerIndex("utcYearTumbler"), leap);
    turnTo("utcMonthTumbler", 2);
    QTRY_COMPARE(tumblerIndex("utcMonthTumbler"), 2);
    QCOMPARE(tumblerEntries("utcDayTumbler").size(), 31);
    turnTo("utcDayTumbler", 30);
    QTRY_COMPARE(tumblerIndex("utcDayTumbler"), 30);
    turn("utcMonthTumbler", -1);
    QTRY_COMPARE(tumblerIndex("utcMonthTumbler"), 1);
    QCOMPARE(tumblerEntries("utcDayTumbler").size(), 29);
    QCOMPARE(tumblerEntries("utcDayTumbler").constLast(), QStringLiteral("29"));
    // The list of days shrinks from 31 to 29 entries, so index 30 no longer exists and the wheel
    // must come to rest on the last one, 28.
    QTRY_COMPARE(tumblerIndex("utcDayTumbler"), 28);

    // The difference of the two indices gives the direction as well: a leap year at 2 and a common
    // year at 0 make -2, two drags down.
    turn("utcYearTumbler", common - leap);
    QTRY_COMPARE(tumblerIndex("utcYearTumbler"), common);
    QCOMPARE(tumblerEntries("utcDayTumbler").size(), 28);
    QTRY_COMPARE(tumblerIndex("utcDayTumbler"), 27);
    // Month names follow the locale, so the expected text is taken from QLocale and not written
    // out.
    QCOMPARE(tumblerEntries("utcMonthTumbler").value(1), QLocale().standaloneMonthName(2, QLocale::ShortFormat));

    // Set to the minute chosen: the module gets the date in its own words.
    board->device().clearRequests();
    // Hours and minutes were not turned, so they are read from the wheels and not from the clock,
    // which may have moved on to the next minute since the dialog opened.
    const QString hours = tumblerEntries("utcHoursTumbler").value(tumblerIndex("utcHoursTumbler"));
    const QString minutes = tumblerEntries("utcMinutesTumbler").value(tumblerIndex("utcMinutesTumbler"));
    pressDialogButton("utcDialog", "OK");
    const QString date = QStringLiteral("%1-02-28T%2:%3:00Z").arg(years.at(common), hours, minutes);
    QCOMPARE(board->device().requests(), QStringList { "AT+UDATE=" + date });
    QTRY_VERIFY(!shown("utcBusy"));
    QVERIFY(shown("utcEditButton"));
    // The program's clock runs on from the date it was given, hence a tolerance of 2 seconds.
    QVERIFY(qAbs(tx()->utcDateTime().secsTo(QDateTime::fromString(date, Qt::ISODate))) <= 2);
}

void TestProfileSelectionView::utcDialogHandsTheChosenMinute_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<bool>("tumblers");

    QTest::newRow("VYX1") << VyxBoard::VYX1 << true;
    QTest::newRow("MOX") << VyxBoard::MOX << false;
}

void TestProfileSelectionView::utcDialogHandsTheChosenMinute()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(bool, tumblers);

    SimulatedBoard *board = connect(module);
    QVERIFY(board);
    // Read just before the dialog takes its own time. If a minute has passed between the two, the
    // comparison below would fail by accident, so the time is read again in that case.
    QDateTime opening = QDateTime::currentDateTimeUtc();
    openUtcDialog();
    QCOMPARE(shown("utcTumblers"), tumblers);
    QVERIFY(!checked("restoreUtcCheckBox"));
    QVERIFY(m_bench->item("restoreUtcCheckBox")->isEnabled());
    // The tumblers stand at the computer's UTC time, not Paris time.
    if (opening.time().minute() != tumblerIndex("utcMinutesTumbler"))
        opening = QDateTime::currentDateTimeUtc();
    // The wheels hold the right time even on the MOX, where they are not in view.
    QCOMPARE(tumblerIndex("utcHoursTumbler"), opening.time().hour());
    QCOMPARE(tumblerIndex("utcMinutesTumbler"), opening.time().minute());
    // Days and months count from 1 but the wheels from 0, hence the subtraction.
    QCOMPARE(tumblerIndex("utcDayTumbler"), opening.date().day() - 1);
    QCOMPARE(tumblerIndex("utcMonthTumbler"), opening.date().month() - 1);
    QCOMPARE(tumblerIndex("utcYearTumbler"), 1);

    if (tumblers) {
        // One hour later, one month earlier.
        turn("utcHoursTumbler", 1);
        opening = opening.addSecs(3600);
        turn("utcMonthTumbler", -1);
        const QDate date = opening.date();
        // Mirrors the wheels: January goes to December of the same year, as the month wheel wraps
        // without moving the year, and the day is limited to the new month. From 31 March in a
        // common year this gives 28 February.
        const int month = date.month() == 1 ? 12 : date.month() - 1;
        const int day = qMin(date.day(), UtcDateChoice::daysInMonth(date.year(), month));
        opening.setDate(QDate(date.year(), month, day));
        QTRY_COMPARE(tumblerIndex("utcMonthTumbler"), month - 1);
    }
    pressDialogButton("utcDialog", "OK");
    // No device command: the program's clock takes the minute chosen.
    QVERIFY(board->device().requests().isEmpty());
    QDateTime chosen = opening;
    // Drops the seconds: with the wheels at 14:37, opened at 14:37:25, the dialog hands over
    // 14:37:00.
    chosen.setTime(QTime(opening.time().hour(), opening.time().minute()));
    QCOMPARE(m_bench->object("utcDialog")->property("customIsoDate").toString(), chosen.toString(Qt::ISODate));
    QVERIFY(qAbs(tx()->utcDateTime().secsTo(chosen)) <= 2);
    QTRY_VERIFY(!shown("utcBusy"));
}

void TestProfileSelectionView::utcDialogRestoresTheComputerClock_data()
{
    QTest::addColumn<VyxBoard::Module>("module");

    QTest::newRow("VYX2") << VyxBoard::VYX2;
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET;
}

void TestProfileSelectionView::utcDialogRestoresTheComputerClock()
{
    QFETCH(VyxBoard::Module, module);

    SimulatedBoard *board = connect(module);
    QVERIFY(board);
    const bool roamlet = module == VyxBoard::ROAMLET;
    // Away from the computer's clock first.
    tx()->setCustomUtcTime(QStringLiteral("2020-01-01T00:00:00Z"));
    // Shows that the program's clock really is off, so that the later match with the computer's
    // clock must come from the dialog.
    QVERIFY(qAbs(tx()->utcDateTime().secsTo(QDateTime::currentDateTimeUtc())) > 3600);

    openUtcDialog();
    // Reads as a condition on the Roamlet alone: there the tumblers must be hidden, while nothing
    // is demanded of the VYX2.
    QVERIFY(!shown("utcTumblers") || !roamlet);
    if (roamlet) {
        // The Roamlet has no other choice than the computer's clock: the box is checked and cannot
        // be changed.
        QVERIFY(checked("restoreUtcCheckBox"));
        QVERIFY(!m_bench->item("restoreUtcCheckBox")->isEnabled());
    } else {
        QVERIFY(m_bench->click("restoreUtcCheckBox"));
        QVERIFY(checked("restoreUtcCheckBox"));
    }
    pressDialogButton("utcDialog", "OK");
    const QString date = m_bench->object("utcDialog")->property("customIsoDate").toString();
    // The computer's time is handed over with milliseconds, unlike a minute chosen on the
    // tumblers, which ends in ":00Z".
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$").match(date).hasMatch(),
             qPrintable(date));
    QVERIFY(qAbs(QDateTime::fromString(date, Qt::ISODateWithMs).secsTo(QDateTime::currentDateTimeUtc())) <= 2);
    // The VYX2 receives the very text the dialog produced; the Roamlet is sent nothing, and just
    // the program's clock is set.
    QCOMPARE(board->device().requests(), roamlet ? QStringList() : QStringList { "AT+UDATE=" + date });
    QVERIFY(qAbs(tx()->utcDateTime().secsTo(QDateTime::currentDateTimeUtc())) <= 2);
    QTRY_VERIFY(!shown("utcBusy"));

    // The user's choice stays for the next opening.
    openUtcDialog();
    // The VYX2 row is the telling one, as the box there was checked by a click; on the Roamlet it
    // is checked in any case.
    QVERIFY(checked("restoreUtcCheckBox"));
    pressDialogButton("utcDialog", "Cancel");
}

void TestProfileSelectionView::utcDialogCancel()
{
    SimulatedBoard *board = connect(VyxBoard::VYX2);
    QVERIFY(board);
    const QDateTime before = tx()->utcDateTime();
    openUtcDialog();
    // Three hours away, far beyond the tolerance below, so a cancelled choice that was applied
    // after all would be noticed.
    turn("utcHoursTumbler", 3);
    pressDialogButton("utcDialog", "Cancel");
    QVERIFY(!shown("utcBusy"));
    QVERIFY(shown("utcEditButton"));
    QVERIFY(board->device().requests().isEmpty());
    // The clock goes on running while the dialog is open and the wheel is dragged, so the time
    // passed since `before` is added to the 2 seconds: after 4 seconds, a difference of up to 6 is
    // accepted.
    QVERIFY(qAbs(tx()->utcDateTime().secsTo(before)) <= 2 + before.secsTo(QDateTime::currentDateTimeUtc()));

    // The next opening starts from the computer's clock again.
    openUtcDialog();
    QCOMPARE(tumblerIndex("utcHoursTumbler"), QDateTime::currentDateTimeUtc().time().hour());
    pressDialogButton("utcDialog", "Cancel");
}

void TestProfileSelectionView::utcDialogRefusedByTheModule()
{
    SimulatedBoard *board = connect(VyxBoard::VYX2);
    QVERIFY(board);
    board->script().setError(AtCmdHandler::UDATE, 3);
    openUtcDialog();
    // A year ahead of the computer's clock, so taking over the date in spite of the refusal could
    // not stay within the 2 seconds checked below.
    turn("utcYearTumbler", 1);
    pressDialogButton("utcDialog", "OK");
    // One request: the refused command is not sent a second time.
    QCOMPARE(board->device().requests().size(), 1);
    // The program's clock stays; the spinner stops all the same.
    QVERIFY(qAbs(tx()->utcDateTime().secsTo(QDateTime::currentDateTimeUtc())) <= 2);
    QTRY_VERIFY(!shown("utcBusy"));
}

// Windows, mouse events and the clipboard need a GUI application object, which this macro creates
// before it runs the tests.
QTEST_MAIN(TestProfileSelectionView)
#include "tst_profileselectionview.moc"
