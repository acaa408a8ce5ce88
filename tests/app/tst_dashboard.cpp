/*
 * Checks the dashboard from small parts to whole sessions: the notice objects alone, then the
 * page's geometry, its panels per board type, the download notices, and popups open at the moment
 * the board vanishes. Tests of the page start a bench, connect a simulated board and find items by
 * object name. Geometry is compared in scene coordinates, and only after waiting for the layout to
 * settle. The reach tests share one path: collect the usable controls of a panel, wheel each into
 * sight, then compare its rectangle with the panel, the scroll areas and the window.
 */
#include "dashboardnotices.h"
#include "httptestserver.h"
#include "notice.h"
#include "orbitdocument.h"
#include "prepassprofile.h"
#include "simulatedboard.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QDateTime>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleHints>
#include <QtTest>

#include <memory>

namespace {

// Scene coordinates make items with different parents comparable. They are relative to the item's
// own window, so rectangles from two windows must not be mixed.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The area, and the pixel around it that a control may take through the
// rounding of its place.
QRectF sight(const QQuickItem *item)
{
    // An area from 100 to 200 accepts a control from 99 to 201, which absorbs fractional positions
    // without hiding a control that is really cut off.
    return sceneRect(item).adjusted(-1, -1, 1, 1);
}

// Every control the user may act on under `root`, as far as it shows and is
// enabled: the rows of the lists only through the controls on them.
QList<QQuickItem *> controls(QQuickItem *root)
{
    QList<QQuickItem *> found;
    // Returning here leaves out the whole subtree. Opacity has to be tested at each level on the
    // way down, because an item's own opacity value does not reflect a transparent parent.
    if (!root->isVisible() || root->opacity() == 0 || !root->isEnabled())
        return found;
    // Matched by class name, as the C++ classes of Qt Quick Controls are not public. inherits()
    // also accepts derived types, so check boxes, radio buttons and tab buttons count as abstract
    // buttons.
    for (const char *type : { "QQuickAbstractButton", "QQuickTextField", "QQuickSpinBox", "QQuickComboBox" }) {
        // An item delegate is itself an abstract button, so list rows have to be excluded by name;
        // the controls on a row are still found through the recursion.
        if (root->inherits(type) && !root->inherits("QQuickItemDelegate")) {
            found.append(root);
            // One match is enough; going on could list the same item twice.
            break;
        }
    }
    // Children are searched even below a control that was just added, so a control nested in
    // another one is listed as well.
    for (QQuickItem *child : root->childItems())
        found += controls(child);
    return found;
}

// The scroll areas the item lies in, the innermost first.
QList<QQuickItem *> scrollAreas(QQuickItem *item)
{
    QList<QQuickItem *> areas;
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        // List views derive from Flickable, so a list inside a scrolling column yields two areas,
        // the list first.
        if (parent->inherits("QQuickFlickable"))
            areas.append(parent);
    }
    return areas;
}

// Falls back to the class name for items without an object name, so that a failure message can
// still be traced to a control.
QString describe(const QQuickItem *item)
{
    const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                      : item->objectName();
    const QString text = item->property("text").toString();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text);
}

// A document the download is expected to accept; the test server sends it in the row that must
// succeed.
const QByteArray orbitData = orbitDocument({ QStringLiteral("MA") });

// The notice backgrounds to expect: green for a success, red for an error.
const QColor green(QStringLiteral("#009688"));
const QColor red(QStringLiteral("#F44336"));

} // namespace

// The dashboard page: its grid on either side of the width threshold, the
// panels and the footer each board type shows, the notices of the manager's
// processing and of the orbit-data download, and its dialogs and popups when
// the board is lost.
class TestDashboard : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void notices_data();
    void notices();
    void noticeComesLateAndGoes();

    void gridAtTheWidthThreshold_data();
    void gridAtTheWidthThreshold();
    void panelsPerBoard_data();
    void panelsPerBoard();
    void everyControlWithinReach_data();
    void everyControlWithinReach();
    void panelWindowsShowTheirViewsWhole_data();
    void panelWindowsShowTheirViewsWhole();
    void firstColumnNarrowsAgain_data();
    void firstColumnNarrowsAgain();
    void downloadNotices_data();
    void downloadNotices();
    void noticeShowsOutsideTextAsItIs();
    void popupsCloseWhenTheBoardIsLost_data();
    void popupsCloseWhenTheBoardIsLost();

private:
    void start();
    // The popup an objectName stands for: a combo box stands for its list.
    QObject *popup(const QString &objectName) const;
    // Does what a step of the user says: clicks the item of that name,
    // "hover:" moves the pointer over it, "dialog/Text" clicks the button
    // showing Text in that dialog.
    bool act(const QString &step);
    // Gives an empty rectangle for an unknown name, so a size comparison fails rather than the
    // test crashing.
    QRectF rect(const QString &objectName) const;
    QQuickItem *background(const QString &notice) const;
    // The panels' controls each lie in their panel and in the window, after
    // the user scrolled them into sight (false, and a message, if not).
    bool panelControlsWithinReach(const QStringList &panels, QString *failure);
    // False means that the wheel could not be turned or the area did not move. True does not prove
    // that the control is in sight, so callers who need that must measure it.
    bool scrollIntoSight(QQuickItem *control);
    // A click on the control, once scrolled into sight.
    bool clickInSight(const QString &objectName);

    // Stays null in the tests that exercise the notice objects alone. The others fill it
    // themselves, through start() or, where a configuration must be written first, step by step.
    std::unique_ptr<UiTestBench> m_bench;
};

void TestDashboard::cleanup()
{
    // The tests of the notice objects create no bench, hence the null check before asking for
    // warnings.
    if (m_bench)
        QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// Called by the tests rather than by Qt Test, since some need no bench and the download test must
// write its configuration between making the bench and starting it.
void TestDashboard::start()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    QVERIFY(m_bench->start());
}

QRectF TestDashboard::rect(const QString &objectName) const
{
    QQuickItem *item = m_bench->item(objectName);
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

// The coloured item behind a notice's text. It is null when the notice is missing, so callers rely
// on the notice having been found before.
QQuickItem *TestDashboard::background(const QString &notice) const
{
    QObject *tip = m_bench->object(notice);
    return tip ? tip->property("background").value<QQuickItem *>() : nullptr;
}

void TestDashboard::notices_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("firstText"); // empty: nothing shows
    QTest::addColumn<bool>("firstError");
    // Compared only when the notice shows; the 0 in the rows without a notice is a filler.
    QTest::addColumn<int>("firstDuration");
    QTest::addColumn<QString>("secondText");
    QTest::addColumn<bool>("downloadNotice");

    QTest::newRow("processed") << false << "Configuration imported!" << false << "Configuration imported!" << false
                               << 1500 << "" << false;
    // The prefix "ERROR: " is added by the notices, not by the sender: the message column goes in
    // without it and firstText comes out with it.
    QTest::newRow("processing failed") << false << "Unable to import config!" << true
                                       << "ERROR: Unable to import config!" << true << 1500 << "" << false;
    QTest::newRow("empty message") << false << "" << false << "" << false << 0 << "" << false;
    QTest::newRow("empty error message") << false << "" << true << "" << false << 0 << "" << false;
    QTest::newRow("markup as it is") << false << "<b>Done</b>" << false << "<b>Done</b>" << false << 1500 << ""
                                     << false;
    QTest::newRow("download failed") << true << "Unable to parse AOP data from server." << true
                                     << "ERROR: Unable to parse AOP data from server." << true << 3000 << ""
                                     << true;
    // For a download, the empty message is the success case, and it brings two notices. For the
    // manager's processing an empty message shows nothing, as the two rows with an empty message
    // above require.
    QTest::newRow("downloaded") << true << "" << false << "AOP data downloaded successfully!" << false << 2000
                                << "Check satellite pane for more info." << true;
}

void TestDashboard::notices()
{
    QFETCH(bool, download);
    QFETCH(QString, message);
    QFETCH(bool, error);
    QFETCH(QString, firstText);
    QFETCH(bool, firstError);
    QFETCH(int, firstDuration);
    QFETCH(QString, secondText);
    QFETCH(bool, downloadNotice);

    DashboardNotices notices;
    // The error column has no effect on this branch: whether a download failed follows from its
    // message being empty or not.
    if (download)
        notices.showDownloadResult(message);
    else
        notices.showProcessingMessage(message, error);

    Notice *first = notices.first();
    QCOMPARE(first->shown(), !firstText.isEmpty());
    QCOMPARE(first->text(), firstText);
    QCOMPARE(first->error(), firstError);
    // A notice that was never shown has no duration worth comparing.
    if (first->shown())
        QCOMPARE(first->duration(), firstDuration);
    QCOMPARE(notices.downloadNoticeShown(), downloadNotice);
    // The second notice comes after the first.
    QVERIFY(!notices.second()->shown());
    if (!secondText.isEmpty()) {
        // Waiting here also matters for the last comparison below, which in the success row
        // expects the second notice still to be up.
        QTRY_VERIFY(notices.second()->shown());
        QCOMPARE(notices.second()->text(), secondText);
        QVERIFY(!notices.second()->error());
        QCOMPARE(notices.second()->duration(), 2500);
    }

    // A message of the manager takes the first notice's place: the download's
    // notice is gone, unless the second still shows.
    notices.showProcessingMessage(QStringLiteral("Configuration exported!"), false);
    QCOMPARE(first->text(), QStringLiteral("Configuration exported!"));
    QVERIFY(first->shown());
    // In the row "downloaded" the second notice is still showing, so the flag stays true. In
    // "download failed" there is no second one, so the flag goes from true to false when the
    // message takes over.
    QCOMPARE(notices.downloadNoticeShown(), notices.second()->shown());
}

void TestDashboard::noticeComesLateAndGoes()
{
    Notice notice;
    // Counts the changes in both directions, so a notice that comes and goes once makes two
    // signals.
    QSignalSpy shown(&notice, &Notice::shownChanged);
    QElapsedTimer clock;
    clock.start();
    // The third argument is the time it stays up and the fourth the delay before it comes: it
    // should appear after 50 ms and go after 150 ms.
    notice.show(QStringLiteral("later"), false, 100, 50);
    QVERIFY(!notice.shown());
    QTRY_VERIFY(notice.shown());
    // The lower bounds lie a little under the nominal 50 and 150 ms because a coarse Qt timer may
    // fire slightly early. No upper bound is set, so a busy machine does not fail the test.
    QVERIFY(clock.elapsed() >= 40);
    QTRY_VERIFY(!notice.shown());
    QVERIFY(clock.elapsed() >= 130);
    QCOMPARE(shown.size(), 2);

    // Shown again before its time is up, it stays up and its time starts again.
    notice.show(QStringLiteral("now"), true, 200);
    QVERIFY(notice.shown());
    notice.show(QStringLiteral("again"), false, 200);
    // The first of these two calls made the third signal. The second changed the text of a notice
    // already up, so no further signal may come.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(notice.text(), QStringLiteral("again"));
    notice.hide();
    QVERIFY(!notice.shown());
}

void TestDashboard::gridAtTheWidthThreshold_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("large");

    // The page stack keeps 35 on each side of the main window.
    QTest::newRow("1670: two columns") << 1670 << false;
    // Less the 70 of margins, the grid is 1600 wide in the first row and 1601 in this one: the
    // third column gets its own place only above 1600.
    QTest::newRow("1671: three columns") << 1671 << true;
}

void TestDashboard::gridAtTheWidthThreshold()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, large);

    start();
    // A VYX2 shows both the received logs and the transmissions, which the narrow layout needs to
    // measure the gap between the two panes.
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX2));
    m_bench->window()->resize(windowWidth, 1000);
    QObject *dashboard = m_bench->object(QStringLiteral("dashboardPage"));
    // The resize reaches the grid through the event loop. The rectangles read below are copies, so
    // they have to be taken after this wait.
    QTRY_COMPARE(rect(QStringLiteral("dashboardGrid")).width(), windowWidth - 70.0);
    QCOMPARE(dashboard->property("largeDisplay").toBool(), large);

    const QRectF first = rect(QStringLiteral("dashboardFirstColumn"));
    const QRectF second = rect(QStringLiteral("dashboardSecondColumn"));
    const QRectF third = rect(QStringLiteral("dashboardThirdColumn"));
    // 30 between columns side by side.
    QCOMPARE(second.left() - first.right(), 30.0);
    if (large) {
        // Equal tops mean side by side; the gap is then measured from the right edge of the second
        // column.
        QCOMPARE(third.top(), second.top());
        QCOMPARE(third.left() - second.right(), 30.0);
        QCOMPARE(rect(QStringLiteral("txPane")).top(), third.top());
    } else {
        // The transmissions under the logs, 30 below them, beside the first column.
        QCOMPARE(third.left(), second.left());
        QCOMPARE(third.width(), second.width());
        QCOMPARE(rect(QStringLiteral("txPane")).top() - rect(QStringLiteral("rxPane")).bottom(), 30.0);
        // The first column has to reach at least as far down as the transmissions beside it,
        // within one pixel of rounding.
        QVERIFY(first.bottom() >= third.bottom() - 1);
    }
}

void TestDashboard::panelsPerBoard_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");

    // Shown whatever the board. A row adds the panels its board has and names the others as
    // hidden, so a panel that shows wrongly is caught too.
    const QStringList always { "utcTimeLabel", "profilePane", "passPane", "logPane" };
    QTest::newRow("VYX1") << VyxBoard::VYX1 << always + QStringList { "txPane", "legend" }
                          << QStringList { "rxPane", "sensorPane", "roamletConfigBar" };
    QTest::newRow("VYX2") << VyxBoard::VYX2 << always + QStringList { "rxPane", "txPane", "legend" }
                          << QStringList { "sensorPane", "roamletConfigBar" };
    QTest::newRow("MOX") << VyxBoard::MOX << always + QStringList { "txPane" }
                         << QStringList { "rxPane", "sensorPane", "legend", "roamletConfigBar" };
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET << always + QStringList { "sensorPane", "roamletConfigBar" }
                             << QStringList { "rxPane", "txPane", "legend" };
}

void TestDashboard::panelsPerBoard()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);

    start();
    QVERIFY(m_bench->connectBoard(module));
    for (const QString &name : std::as_const(shown))
        QVERIFY2(UiTestBench::isShown(m_bench->item(name)), qPrintable(name));
    for (const QString &name : std::as_const(hidden))
        QVERIFY2(!UiTestBench::isShown(m_bench->item(name)), qPrintable(name));
    // Connecting alone must not raise a notice.
    QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("firstNotice"))));
    QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("secondNotice"))));
}

bool TestDashboard::scrollIntoSight(QQuickItem *control)
{
    // The order matters: the control is brought into the innermost area first, and moving an outer
    // area then carries both together.
    for (QQuickItem *area : scrollAreas(control)) {
        // The mouse wheel over the area, a quarter of a notch at a time (a
        // notch may carry a control that hardly fits past the sight),
        // towards the control.
        for (int turn = 0; turn < 100; ++turn) {
            // Both rectangles are measured again on every turn, since the last one moved the
            // control and may have moved the area.
            const QRectF inSight = sight(area);
            const QRectF place = sceneRect(control);
            // Wheel units of 120 make a notch, so 30 is a quarter. A positive value moves the
            // content right or down: a control above the sight gets +30 in y, one below it -30.
            QPoint delta;
            if (place.left() < inSight.left())
                delta.setX(30);
            else if (place.right() > inSight.right())
                delta.setX(-30);
            if (place.top() < inSight.top())
                delta.setY(30);
            else if (place.bottom() > inSight.bottom())
                delta.setY(-30);
            // Nothing sticks out on either axis, so this area is done. Running out of turns ends
            // the loop as well and is not reported as a failure here.
            if (delta.isNull())
                break;
            const auto position = [area] {
                return QPointF(area->property("contentX").toReal(), area->property("contentY").toReal());
            };
            // Taken before the wheel turns. Without it the wait for standing still could succeed
            // at once, before the movement has even begun.
            const QPointF before = position();
            if (!m_bench->turnWheel(area, delta))
                return false;
            // The area glides: it has moved once it stands again.
            if (!QTest::qWaitFor([&] { return position() != before; })
                || !QTest::qWaitFor([area] { return !area->property("moving").toBool(); }))
                return false;
        }
    }
    // Also the answer for a control that lies in no scroll area, where there is nothing to turn.
    return true;
}

bool TestDashboard::clickInSight(const QString &objectName)
{
    // The scrolling comes first because a click goes to a position in the window, where a control
    // outside the sight cannot be hit.
    QQuickItem *control = m_bench->item(objectName);
    return control && scrollIntoSight(control) && m_bench->click(control);
}

bool TestDashboard::panelControlsWithinReach(const QStringList &panels, QString *failure)
{
    for (const QString &panelName : panels) {
        QQuickItem *panel = m_bench->item(panelName);
        // Checked first, since a hidden panel yields no controls and the loop below would then
        // pass without looking at anything.
        if (!UiTestBench::isShown(panel)) {
            *failure = panelName + QStringLiteral(" is not shown");
            return false;
        }
        // What the last click changed is laid out.
        if (!QQuickTest::qWaitForPolish(panel->window())) {
            *failure = QStringLiteral("the window of %1 is not laid out").arg(panelName);
            return false;
        }
        // The window the panel is in now, which for an expanded view is its own window and not the
        // main one.
        const QRectF windowArea(QPointF(0, 0), QSizeF(panel->window()->size()));
        for (QQuickItem *control : controls(panel)) {
            if (!scrollIntoSight(control)) {
                *failure = QStringLiteral("%1 in %2: cannot be scrolled into sight").arg(describe(control), panelName);
                return false;
            }
            const QRectF place = sceneRect(control);
            // Measured after the scrolling, against the panel and the window and then against each
            // scroll area: a control can lie inside the panel and yet be clipped by a list within
            // it.
            bool inSight = sight(panel).contains(place) && windowArea.contains(place);
            for (QQuickItem *area : scrollAreas(control))
                inSight = inSight && sight(area).contains(place);
            if (!inSight) {
                // QDebug writes into the failure string, because it can format rectangles; the
                // text is complete once the statement ends and the temporary is gone.
                QDebug(failure).noquote() << describe(control) << "in" << panelName << "at" << place << "out of"
                                          << sceneRect(panel) << "or" << windowArea;
                return false;
            }
        }
    }
    return true;
}

void TestDashboard::everyControlWithinReach_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("panels");
    // Controls the test must have met at least once. Without this list, a control that never shows
    // would be skipped by controls() and the test would pass without it.
    QTest::addColumn<QStringList>("named");

    const QStringList always { "profilePane", "passPane", "dashboardFooter", "logPane" };
    const QStringList transmissions { "txAddButton", "txStartButton", "txViewExpandButton", "txSizeHelp",
                                      "txRepeatBox" };
    const QStringList vyx2 { "txAckHeading", "txMailHeading", "txPayloadAck0", "txPayloadMail0", "rxViewCopyButton",
                             "rxViewClearButton" };
    // Names ending in a number belong to repeated rows; they are found only if the list really
    // created that row.
    const QStringList roamlet { "sensorsRefreshButton", "sensorEnableBox0", "sensorAlertBox4",
                                "sensorThresholdField4", "acquisitionPeriodField", "configUploadButton",
                                "configImportButton", "configExportButton" };
    // Two sizes for each of four boards make eight rows. A larger window shows more without
    // scrolling, the smaller one depends on it.
    for (const QSize &size : { QSize(1024, 700), QSize(1920, 1080) }) {
        const QByteArray tag = size.width() == 1024 ? "smallest window" : "full HD";
        QTest::addRow("VYX1, %s", tag.constData()) << VyxBoard::VYX1 << size << always + QStringList { "txPane" }
                                                   << transmissions;
        QTest::addRow("VYX2, %s", tag.constData())
                << VyxBoard::VYX2 << size << always + QStringList { "rxPane", "txPane" } << transmissions + vyx2;
        QTest::addRow("MOX, %s", tag.constData()) << VyxBoard::MOX << size << always + QStringList { "txPane" }
                                                  << transmissions;
        QTest::addRow("ROAMLET, %s", tag.constData()) << VyxBoard::ROAMLET << size
                                                      << always + QStringList { "sensorPane" } << roamlet;
    }
}

// Whatever the window's size from the smallest up, every control of each
// board's dashboard lies inside its panel and the window: at once, or once the
// user scrolled its column or list to it. Each profile, tab and view of the
// first column is looked at in turn.
void TestDashboard::everyControlWithinReach()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QSize, size);
    QFETCH(QStringList, panels);
    QFETCH(QStringList, named);

    start();
    QVERIFY(m_bench->connectBoard(module));
    // The Roamlet has no transmissions panel. For the others three rows are added, so that the
    // controls on payload rows exist and the list has something to scroll.
    if (module != VyxBoard::ROAMLET) {
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_bench->click(QStringLiteral("txAddButton")));
        QTRY_COMPARE(m_bench->item(QStringLiteral("txPayloadList"))->property("count").toInt(), 3);
    }
    // From a wide window down: no column keeps the width it had.
    for (const QSize &step : { QSize(1920, 1080), size }) {
        m_bench->window()->resize(step);
        // 1024 must give a grid of 954, and 1920 one of 1850. Waiting at the wide size matters
        // too: otherwise the two resizes could merge into one and the narrowing would go untested.
        QTRY_COMPARE(rect(QStringLiteral("dashboardGrid")).width(), step.width() - 70.0);
    }

    // Collects names over all the views, since no single view shows every control that the row
    // names.
    QSet<QString> seen;
    // Returns a bool, so QVERIFY, which leaves by a plain return, cannot be used inside. qFail()
    // records the failure but does not end the test; the caller has to return when this gives
    // false.
    const auto check = [&](const QString &when) {
        QString failure;
        const bool reached = panelControlsWithinReach(panels, &failure);
        for (const QString &panel : std::as_const(panels)) {
            // Gathered again after the scrolling, because a list may create rows as they come into
            // view. Names are kept even when the reach check failed.
            for (QQuickItem *control : controls(m_bench->item(panel)))
                seen.insert(control->objectName());
        }
        if (!reached)
            QTest::qFail(qPrintable(when + QStringLiteral(": ") + failure), __FILE__, __LINE__);
        return reached;
    };

    // Each profile, on the profile tab; the rest in a pre-pass profile, with
    // which the Roamlet's passes take input.
    for (const char *radio : { "periodicRadio", "prepassRadio" }) {
        // In the small window the radio button itself may first have to be scrolled to.
        QVERIFY(clickInSight(QLatin1String(radio)));
        QTRY_VERIFY(m_bench->item(QLatin1String(radio))->property("checked").toBool());
        if (!check(QLatin1String(radio)))
            return;
    }
    // The other tabs the board shows.
    for (const char *tab : { "modulationTab", "loraTab", "profileTab" }) {
        QQuickItem *button = m_bench->item(QLatin1String(tab));
        // A tab the board does not have is passed over rather than failed.
        if (!UiTestBench::isShown(button))
            continue;
        QVERIFY(clickInSight(QLatin1String(tab)));
        QTRY_VERIFY(button->property("checked").toBool());
        if (!check(QLatin1String(tab)))
            return;
    }
    // The satellites instead of the passes.
    QVERIFY(clickInSight(QStringLiteral("satelliteViewToggle")));
    QTRY_VERIFY(m_bench->item(QStringLiteral("satelliteViewToggle"))->property("checked").toBool());
    if (!check(QStringLiteral("satellites")))
        return;
    // Leaves the satellites again, so the page ends in the view the loops above looked at.
    QVERIFY(clickInSight(QStringLiteral("dataViewToggle")));

    for (const QString &name : std::as_const(named))
        QVERIFY2(seen.contains(name), qPrintable(name + QStringLiteral(" was not looked at")));
}

void TestDashboard::panelWindowsShowTheirViewsWhole_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QStringList>("views");

    QTest::newRow("VYX1") << VyxBoard::VYX1 << QStringList { "logView", "txView" };
    QTest::newRow("VYX2") << VyxBoard::VYX2 << QStringList { "logView", "rxView", "txView" };
    QTest::newRow("MOX") << VyxBoard::MOX << QStringList { "logView", "txView" };
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET << QStringList { "logView", "sensorView" };
}

// A panel view in its own window, from the smallest main window, shows every
// control whole in it.
void TestDashboard::panelWindowsShowTheirViewsWhole()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QStringList, views);

    start();
    QVERIFY(m_bench->connectBoard(module));
    m_bench->window()->resize(1024, 700);
    QTRY_COMPARE(rect(QStringLiteral("dashboardGrid")).width(), 1024 - 70.0);
    // With payload rows in the list, the transmission view has row controls to be cut off, not
    // just its buttons.
    if (module != VyxBoard::ROAMLET) {
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_bench->click(QStringLiteral("txAddButton")));
    }
    for (const QString &view : std::as_const(views)) {
        // Looked up before the expand button is clicked: the window object already exists then and
        // merely has not been shown.
        auto *window = qobject_cast<QQuickWindow *>(m_bench->object(view + QStringLiteral("Window")));
        QVERIFY(window);
        QVERIFY(m_bench->click(view + QStringLiteral("ExpandButton")));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Taller than the main window's 700, so the view's window does not take its size from the
        // main one.
        QCOMPARE(window->size(), QSize(700, 900));
        // The same item moves between the windows. Until its window() has changed, rectangles
        // would still be measured in the main window.
        QTRY_COMPARE(m_bench->item(view)->window(), window);
        QString failure;
        QVERIFY2(panelControlsWithinReach({ view }, &failure), qPrintable(failure));
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(window->size())).contains(rect(view)));
        window->close();
        // Closing must hand the view back. Waiting for that keeps the next view's click from
        // running into a main window still being laid out.
        QTRY_COMPARE(m_bench->item(view)->window(), m_bench->window());
    }
}

void TestDashboard::firstColumnNarrowsAgain_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<bool>("satellites");

    // The two rows cover different contents of the first column: the pass tables here, the
    // satellite tiles in the next row.
    QTest::newRow("the module's next pass") << VyxBoard::ROAMLET << false;
    QTest::newRow("the satellites") << VyxBoard::VYX1 << true;
}

// A window made wider, then narrow again, gives the first column the width it
// had: the pass tables and the satellite tiles, which take any width, do not
// keep the width they were once given.
void TestDashboard::firstColumnNarrowsAgain()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(bool, satellites);

    start();
    QVERIFY(m_bench->connectBoard(module));
    if (satellites)
        QVERIFY(m_bench->click(QStringLiteral("satelliteViewToggle")));
    // The toggle changes what the column holds; its width means something once the new content has
    // been laid out.
    QVERIFY(QQuickTest::qWaitForPolish(m_bench->window()));
    // The reference, taken before any resize. The last size in the loop, 1350 wide, has to bring
    // the column back to exactly this width.
    const qreal width = rect(QStringLiteral("dashboardFirstColumn")).width();
    for (const QSize &size : { QSize(1920, 1080), QSize(1350, 850) }) {
        m_bench->window()->resize(size);
        QTRY_COMPARE(rect(QStringLiteral("dashboardGrid")).width(), size.width() - 70.0);
        // The grid's width can be right while the columns inside it are still waiting for their
        // layout.
        QVERIFY(QQuickTest::qWaitForPolish(m_bench->window()));
    }
    QTRY_COMPARE(rect(QStringLiteral("dashboardFirstColumn")).width(), width);
}

void TestDashboard::downloadNotices_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("secondText");

    // The two failures differ in where they arise: a status of 500 is a failed fetch, while the
    // page in the last row arrives with 200 and fails only when it is parsed.
    QTest::newRow("downloaded") << 200 << orbitData << "AOP data downloaded successfully!"
                                << "Check satellite pane for more info.";
    QTest::newRow("server error") << 500 << QByteArray("no")
                                  << "ERROR: Unable to fetch last AOP data from server. Check your internet access."
                                  << "";
    QTest::newRow("not the document") << 200 << QByteArray("<html></html>")
                                      << "ERROR: Unable to parse AOP data from server." << "";
}

void TestDashboard::downloadNotices()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, firstText);
    QFETCH(QString, secondText);

    HttpTestServer server;
    QVERIFY(server.listen());
    server.respond(status, body);
    // Not start(), because the order is fixed: the bench sets up its directory, config.ini is
    // written into it, and only then does the program start and read the server's address.
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    // The bench works in a directory of its own, whose config.ini names the server.
    QSettings config(QDir::current().filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    config.setValue(QStringLiteral("Prepass/aopWebRequestUrl"), server.url(QStringLiteral("/uda/resources/allcast")));
    // Writes the file out now; QSettings would otherwise keep the value in memory until later.
    config.sync();
    QVERIFY(m_bench->start());
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX2));
    QObject *dashboard = m_bench->object(QStringLiteral("dashboardPage"));
    QObject *first = m_bench->object(QStringLiteral("firstNotice"));
    QObject *second = m_bench->object(QStringLiteral("secondNotice"));
    QVERIFY(!dashboard->property("downloadNoticeShown").toBool());

    m_bench->manager()->tx()->prepassProfile()->downloadAopData();
    // Checked without waiting: the request has to have reached the server, once, by the time the
    // call returns.
    QCOMPARE(server.requestCount(), 1);
    QTRY_VERIFY(UiTestBench::isShown(first));
    QCOMPARE(first->property("text").toString(), firstText);
    // An empty second text marks the rows that fail, which is why it also decides the colour.
    QCOMPARE(background(QStringLiteral("firstNotice"))->property("color").value<QColor>(),
             secondText.isEmpty() ? red : green);
    QVERIFY(dashboard->property("downloadNoticeShown").toBool());
    if (!secondText.isEmpty()) {
        QTRY_VERIFY(UiTestBench::isShown(second));
        QCOMPARE(second->property("text").toString(), secondText);
        QCOMPARE(background(QStringLiteral("secondNotice"))->property("color").value<QColor>(), green);
        // It stands 10 above the first.
        QCOMPARE(second->property("y").toReal() + second->property("height").toReal() + 10,
                 first->property("y").toReal());
        // Centred over the footer: a footer 900 wide and a notice 300 wide give an x of 300.
        QCOMPARE(second->property("x").toReal(), (m_bench->item("dashboardFooter")->width()
                                                  - second->property("width").toReal()) / 2);
        // The first notice goes before the second. The flag has to stay true in between, as it
        // covers both notices and not just the first.
        QTRY_VERIFY(!UiTestBench::isShown(first));
        QVERIFY(dashboard->property("downloadNoticeShown").toBool());
    }
    // More than the usual five seconds of QTRY_VERIFY, to leave room for an error notice of 3000
    // ms as well as for a second notice that started late.
    QTRY_VERIFY_WITH_TIMEOUT(!dashboard->property("downloadNoticeShown").toBool(), 6000);
    QVERIFY(!UiTestBench::isShown(first));
    QVERIFY(!UiTestBench::isShown(second));
}

void TestDashboard::noticeShowsOutsideTextAsItIs()
{
    start();
    QVERIFY(m_bench->connectBoard(VyxBoard::ROAMLET));
    // Contains a tag and an entity: shown as rich text, the tags would vanish and the entity would
    // turn into a single character.
    const QString message = QStringLiteral("<b>Unable</b> to &amp; read");
    // Emits the manager's signal by name with the error flag set, so the message reaches the page
    // without a board operation having to fail with just this text.
    QVERIFY(QMetaObject::invokeMethod(m_bench->manager(), "processingDataChanged", Q_ARG(QString, message),
                                      Q_ARG(bool, true)));
    QObject *first = m_bench->object(QStringLiteral("firstNotice"));
    QTRY_VERIFY(UiTestBench::isShown(first));
    // The text format is a property of the item that draws the text, not of the notice around it.
    auto *content = first->property("contentItem").value<QQuickItem *>();
    QVERIFY(content);
    QCOMPARE(content->property("text").toString(), QStringLiteral("ERROR: ") + message);
    QCOMPARE(content->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(background(QStringLiteral("firstNotice"))->property("color").value<QColor>(), red);
    // Not a notice of the download.
    QVERIFY(!m_bench->object(QStringLiteral("dashboardPage"))->property("downloadNoticeShown").toBool());
}

QObject *TestDashboard::popup(const QString &objectName) const
{
    QObject *object = m_bench->object(objectName);
    // Reading a property that does not exist gives an invalid variant; that is how a dialog, which
    // has no "popup", is told from a combo box.
    const QVariant list = object ? object->property("popup") : QVariant();
    return list.isValid() ? list.value<QObject *>() : object;
}

bool TestDashboard::act(const QString &step)
{
    if (step.startsWith(QStringLiteral("hover:"))) {
        // The prefix "hover:" is six characters long; the rest is the object name.
        QQuickItem *item = m_bench->item(step.mid(6));
        if (!item || !item->isVisible())
            return false;
        // The pointer goes to the middle of the item without a press, so only what reacts to
        // hovering opens.
        QTest::mouseMove(item->window(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    }
    // "utcDialog/OK" has its slash at index 9, giving the dialog "utcDialog" and the button text
    // "OK". A step without a slash is a plain object name to click.
    const qsizetype slash = step.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return m_bench->click(step);
    QObject *dialog = m_bench->object(step.left(slash));
    return dialog && m_bench->click(m_bench->itemWithText(dialog, step.mid(slash + 1)));
}

void TestDashboard::popupsCloseWhenTheBoardIsLost_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<int>("refused"); // a command the board answers ERROR to, -1: none
    QTest::addColumn<QStringList>("steps"); // what the user does to open it
    QTest::addColumn<QString>("popupName");

    // Shared by several rows: the edit button is reached after switching to the pre-pass profile.
    const QStringList utc { "prepassRadio", "utcEditButton" };
    QTest::newRow("UTC dialog") << VyxBoard::VYX1 << -1 << utc << "utcDialog";
    QTest::newRow("UTC dialog of a VYX2") << VyxBoard::VYX2 << -1 << utc << "utcDialog";
    QTest::newRow("UTC dialog of a Roamlet") << VyxBoard::ROAMLET << -1 << utc << "utcDialog";
    QTest::newRow("profile help") << VyxBoard::VYX1 << -1 << QStringList { "profileHelpButton" }
                                  << "profileHelpDialog";
    QTest::newRow("modulation help") << VyxBoard::VYX2 << -1
                                     << QStringList { "modulationTab", "modulationHelpButton" }
                                     << "modulationHelpDialog";
    QTest::newRow("modulation list") << VyxBoard::MOX << -1 << QStringList { "modulationTab", "modulationCombo" }
                                     << "modulationCombo";
    QTest::newRow("radio configuration file") << VyxBoard::VYX2 << -1
                                              << QStringList { "modulationTab", "radioConfFileButton" }
                                              << "radioConfFileDialog";
    QTest::newRow("LoRa tab") << VyxBoard::ROAMLET << -1 << QStringList { "hover:loraTab" } << "loraTabPopup";
    // The Roamlet's orbit data, read at the connection, are the tiles.
    QTest::newRow("satellite tile") << VyxBoard::ROAMLET << -1
                                    << QStringList { "satelliteViewToggle", "hover:satelliteTile0" }
                                    << "satelliteToolTip0";
    QTest::newRow("pass file") << VyxBoard::VYX1 << -1 << QStringList { "prepassRadio", "importPassesButton" }
                               << "passFileDialog";
    // The popup here is the answer to a failure: OK in the UTC dialog leads to the command the
    // board refuses, and the error dialog that follows is the one left open.
    QTest::newRow("pass error") << VyxBoard::VYX2 << int(AtCmdHandler::UDATE) << utc + QStringList { "utcDialog/OK" }
                                << "passErrorDialog";
    QTest::newRow("transmission error") << VyxBoard::VYX1 << -1
                                        << QStringList { "prepassRadio", "txAddButton", "txStartButton" }
                                        << "txErrorDialog";
    QTest::newRow("log export") << VyxBoard::VYX1 << -1 << QStringList { "logViewExportButton" }
                                << "logExportDialog";
    // Here the dialog is opened from a view in its own window, so it must close even though it did
    // not come from the main window.
    QTest::newRow("log export in the log window")
            << VyxBoard::VYX2 << -1 << QStringList { "logViewExpandButton", "logViewExportButton" }
            << "logExportDialog";
    QTest::newRow("transmission error in the transmission window")
            << VyxBoard::VYX1 << -1
            << QStringList { "prepassRadio", "txViewExpandButton", "txAddButton", "txStartButton" } << "txErrorDialog";
    QTest::newRow("configuration import") << VyxBoard::ROAMLET << -1 << QStringList { "configImportButton" }
                                          << "configImportDialog";
    QTest::newRow("configuration export") << VyxBoard::ROAMLET << -1 << QStringList { "configExportButton" }
                                          << "configExportDialog";
    QTest::newRow("GNSS warning") << VyxBoard::ROAMLET << -1 << QStringList { "prepassRadio", "sensorEnableBox0" }
                                  << "gnssWarningDialog";
}

void TestDashboard::popupsCloseWhenTheBoardIsLost()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(int, refused);
    QFETCH(QStringList, steps);
    QFETCH(QString, popupName);

    start();
    // Popups that follow the pointer do so as on a desktop, which the
    // offscreen platform is not.
    QGuiApplication::styleHints()->setUseHoverEffects(true);
    SimulatedBoard *board = m_bench->connectBoard(module);
    QVERIFY(board);
    // Set after connecting, so that the connection itself succeeds, and before the steps that
    // cause the command to be sent.
    if (refused >= 0)
        board->script().setError(AtCmdHandler::CmdId(refused), 3);
    // Taken while the board is there and used again after it is gone: the object comes from the
    // manager and is expected to outlive the connection.
    TxManager *tx = m_bench->manager()->tx();
    // The UTC dialog hands over the minute chosen: away from a minute's
    // first seconds, an OK would move the program's clock.
    if (popupName == QLatin1String("utcDialog")) {
        // Opening the dialog must not run into the next minute, hence the upper limit of 50. The
        // longest wait starts at second 51 and ends at second 5, about 14 s, which fits into the
        // 15 s allowed.
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTimeUtc().time().second() >= 5
                                         && QDateTime::currentDateTimeUtc().time().second() <= 50,
                                 15000);
    }
    for (const QString &step : std::as_const(steps))
        QVERIFY2(act(step), qPrintable(step));
    // Looked up after the steps, since some popups may exist only once they have been opened.
    QObject *open = popup(popupName);
    QVERIFY(open);
    QTRY_VERIFY(UiTestBench::isShown(open));
    // Dialogs can be accepted; plain popups only close.
    const bool acceptable = open->metaObject()->indexOfSignal("accepted()") >= 0;
    // The string form of the signal is needed because the popup is known here as a plain QObject.
    // A popup without the signal gets no spy and skips the later count.
    std::unique_ptr<QSignalSpy> accepted(acceptable ? new QSignalSpy(open, SIGNAL(accepted())) : nullptr);

    // Gone with the board, before the user has read the serial error.
    m_bench->hangUp();
    QObject *error = m_bench->shownObject(QStringLiteral("serialErrorDialog"));
    QVERIFY(error);
    // The popup has to close by itself while the error dialog is still waiting for its OK.
    QTRY_VERIFY(!open->property("visible").toBool());
    QVERIFY(m_bench->click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    // The board is given up after the error was confirmed, and the connection page comes back
    // after that.
    QTRY_VERIFY(!m_bench->manager()->board());
    QTRY_VERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("connectionPage"))));
    QTRY_VERIFY(!error->property("visible").toBool());
    // Looked at again after the change of page, as a popup could have come back when the error
    // dialog closed.
    QVERIFY(!open->property("visible").toBool());

    // Nothing it held is applied: not accepted, the clock is the computer's,
    // and the next connection finds no wait left over from it.
    if (accepted)
        QCOMPARE(accepted->size(), 0);
    // One second of difference is allowed, because the two clocks are read one after the other and
    // may fall on either side of a full second.
    QVERIFY(qAbs(tx->utcDateTime().secsTo(QDateTime::currentDateTimeUtc())) <= 1);
    QVERIFY(m_bench->connectBoard(module));
    // A busy indicator still turning would mean that an operation cut off by the lost board was
    // carried over into this connection.
    for (const char *spinner : { "utcBusy", "importBusy", "configBusyIndicator" })
        QVERIFY2(!UiTestBench::isShown(m_bench->item(QString::fromLatin1(spinner))), spinner);
    // The same popup object as before: the new connection must not bring it up again.
    QVERIFY(!UiTestBench::isShown(open));
}

// Creates the GUI application the page tests need. The moc include after it belongs to the class
// with Q_OBJECT defined above in this source file.
QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
