/*
 * Checks the log from the bottom up: first the block store and the line model on their own, then a
 * LogFrame that the running program fills through its Logger. The store and model tests build
 * their object locally and feed it directly. The frame tests first call startFrame() or
 * startFilledFrame() for a bench and a small QML window, then write with createLog() and read the
 * text back with logs(). Drawing, scrolling and resizing finish later in the event loop, so those
 * tests wait with the QTRY macros before they look at geometry, while the collected text is
 * compared at once.
 */
#include "logger.h"
#include "loglinemodel.h"
#include "loglinestore.h"
#include "simulatedboard.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

// The log panel: its line model (the RX filter, edits, the text as shown)
// and the LogFrame over it in a shown window, fed by the real logger.
class TestLogFrame : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void rxFilter_data();
    void rxFilter();
    void storeKeepsEveryLine_data();
    void storeKeepsEveryLine();
    void storeKeepsEditsApart();
    void modelKeepsEveryLineAsShown();
    void editedLineIsTheTextAsShown();

    void frameCollectsTheLog();
    void rxFrameShowsOnlyReceivedData();
    void frameIsEmptiedByClearingAndDisconnection();
    void selectAllAndCopyTakesTheWholeText();
    void typingIntoALineEditsIt();
    void frameFollowsTheEnd();
    void frameFollowsTheEndThroughAResize_data();
    void frameFollowsTheEndThroughAResize();
    void frameScrolledBackStaysThroughAResize();

private:
    QObject *startFrame(bool filterRx = false);
    QString logs(QObject *frame) const;
    // A frame with this many lines, once it shows the last.
    QObject *startFilledFrame(int lines);
    // The frame's last line is drawn, its whole height in the list (a line
    // is as wide as the widest).
    bool lastLineShownWhole(QObject *frame) const;

    // Created by startFrame(), not by an init(), so it stays null in the tests that need only the
    // store or the model.
    std::unique_ptr<UiTestBench> m_bench;
};

// Runs after every test, also after those without a bench, hence the null check. Warnings are
// asked for while the bench still exists; a test that passed its own checks still fails here if
// the program warned.
void TestLogFrame::cleanup()
{
    if (m_bench)
        QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// An empty optional means the line is hidden from the RX view, which is not the same as a line
// shown with no data after its time stamp. To be shown, a line needs the VYX tag, one blank and
// the prefix, in that order; tag, blank and prefix are cut out and the time stamp stays.
void TestLogFrame::rxFilter_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<std::optional<QString>>("shown");

    const QString time = QStringLiteral("[10:11:12:013] ");
    QTest::newRow("received data") << time + "[VYX] +RX=0A0B0C" << std::optional<QString>(time + "0A0B0C");
    QTest::newRow("beacon") << time + "[VYX] +BC=01,02" << std::optional<QString>(time + "01,02");
    // No data after the prefix is still a received line: it shows as the bare time stamp with its
    // trailing blank, not as an empty optional.
    QTest::newRow("empty data") << time + "[VYX] +RX=" << std::optional<QString>(time);
    QTest::newRow("Roamlet's tag") << time + "[RLT] +RX=0A0B" << std::optional<QString>();
    QTest::newRow("application's tag") << time + "[APP] +RX=0A0B" << std::optional<QString>();
    QTest::newRow("tag without its blank") << time + "[VYX]+RX=0A0B" << std::optional<QString>();
    QTest::newRow("application line naming +RX=") << time + "[APP] AT+RX=?" << std::optional<QString>();
    QTest::newRow("application line quoting it") << time + "[APP] Unable to parse +RX=12"
                                                 << std::optional<QString>();
    // What may not repeat is the tag and prefix together. Two of them make the line ambiguous and
    // hide it, while a second "+RX=" without a tag, two rows below, counts as data and is kept:
    // "0A+RX=0B".
    QTest::newRow("tag and prefix twice") << time + "[VYX] +RX=0A [VYX] +RX=0B" << std::optional<QString>();
    QTest::newRow("tag and prefix twice, back to back") << time + "[VYX] +RX=[VYX] +RX=0B" << std::optional<QString>();
    QTest::newRow("prefix twice, tag once") << time + "[VYX] +RX=0A+RX=0B" << std::optional<QString>(time + "0A+RX=0B");
    QTest::newRow("beacon prefix twice") << time + "[VYX] +BC=01 [VYX] +BC=02" << std::optional<QString>();
    // Hidden although its start is that of a received line: the "+BC=" in the data is enough to
    // take it out of the RX view.
    QTest::newRow("beacon text in an RX line") << time + "[VYX] +RX=+BC=" << std::optional<QString>();
    // The beacon prefix is looked for first.
    QTest::newRow("RX text in a beacon line") << time + "[VYX] +BC=01 [VYX] +RX=02"
                                              << std::optional<QString>(time + "01 [VYX] +RX=02");
    QTest::newRow("other answer") << time + "[VYX] +PWR=500" << std::optional<QString>();
    QTest::newRow("plain text") << QStringLiteral("no tag at all") << std::optional<QString>();
}

// Checks each row twice: on the filter function alone, then through a model with the filter on,
// where a hidden line must add no row at all rather than an empty one.
void TestLogFrame::rxFilter()
{
    QFETCH(QString, log);
    QFETCH(std::optional<QString>, shown);

    QCOMPARE(LogLineModel::rxLine(log), shown);

    LogLineModel model;
    // Set before the line is appended, so that the line meets the filter on its way in.
    model.setFilterRx(true);
    model.appendLog(log);
    QCOMPARE(model.count(), shown ? 1 : 0);
    if (shown)
        QCOMPARE(model.text(), *shown);
}

// Rows range from one short line to lines that cannot fit in a block, since the places where text
// meets a block's end are where a store of this kind could lose or split a line.
void TestLogFrame::storeKeepsEveryLine_data()
{
    QTest::addColumn<QStringList>("lines");

    // Enough lines of each kind to fill several blocks, so that lines end
    // where blocks end.
    const auto repeated = [](const QString &line, qsizetype bytes) {
        QStringList lines;
        // Counts the UTF-8 bytes of the line without its number, so the text made is a little
        // longer than asked for. The number, 0 for the first line, makes each line different, so a
        // row read from the wrong place shows up.
        for (qsizetype total = 0; total < bytes; total += line.toUtf8().size())
            lines << line + QString::number(lines.size());
        return lines;
    };
    const qsizetype blocks = 3 * LogLineStore::BlockBytes;
    QTest::newRow("one line") << QStringList { "[10:00:00:000] [APP] one" };
    // Empty lines at the start, in the middle and at the end must each keep a row of their own:
    // the joined text is "\na\n\n", four lines with three line feeds.
    QTest::newRow("empty lines") << QStringList { "", "a", "", "" };
    QTest::newRow("lines over several blocks") << repeated(QStringLiteral("[10:00:00:000] [VYX] +RX=0A0B0C"), blocks);
    QTest::newRow("letters of several bytes") << repeated(QStringLiteral("[10:00:00:000] [APP] Ünïcode ✓ "), blocks);
    QStringList longLines { "before" };
    // One line is ten characters over a block and the other fills a block exactly. The short lines
    // around them show that the neighbours of such a line stay intact.
    longLines << QString(LogLineStore::BlockBytes + 10, QLatin1Char('x')) << "between"
              << QString(LogLineStore::BlockBytes, QLatin1Char('y')) << "after";
    QTest::newRow("lines longer than a block") << longLines;
}

void TestLogFrame::storeKeepsEveryLine()
{
    QFETCH(QStringList, lines);

    LogLineStore store;
    QVERIFY(store.isEmpty());
    for (const QString &line : std::as_const(lines))
        store.append(line);
    // Size, each row and the joined text are compared separately: the joined text alone could not
    // tell one line holding a line feed from two lines.
    QCOMPARE(store.size(), lines.size());
    for (qsizetype row = 0; row < lines.size(); ++row)
        QCOMPARE(store.at(row), lines.at(row));
    QCOMPARE(store.joined(), lines.join(QLatin1Char('\n')));

    // A cleared store must be usable again, with row numbers starting over at 0.
    store.clear();
    QVERIFY(store.isEmpty());
    QCOMPARE(store.joined(), QString());
    store.append(QStringLiteral("again"));
    QCOMPARE(store.at(0), QStringLiteral("again"));
}

// Replaces a line with a longer one and another with nothing, then checks that the rows around
// them keep their text and that appending goes on at the next row, 3.
void TestLogFrame::storeKeepsEditsApart()
{
    LogLineStore store;
    for (const char *line : { "first", "second", "third" })
        store.append(QString::fromLatin1(line));
    store.replace(1, QStringLiteral("second, and a much longer note é"));
    store.replace(2, QString());
    QCOMPARE(store.at(0), QStringLiteral("first"));
    QCOMPARE(store.at(1), QStringLiteral("second, and a much longer note é"));
    QCOMPARE(store.at(2), QString());
    // The text ends in a line feed because the third line, now empty, is still a row after it.
    QCOMPARE(store.joined(), QStringLiteral("first\nsecond, and a much longer note é\n"));
    // Lines appended afterwards are their own.
    store.append(QStringLiteral("fourth"));
    QCOMPARE(store.at(3), QStringLiteral("fourth"));
    store.clear();
    store.append(QStringLiteral("new"));
    QCOMPARE(store.joined(), QStringLiteral("new"));
}

// The model keeps one row for each appended log line, even when the text itself holds a line feed:
// that is shown as a blank, so rows and lines of the joined text stay in step.
void TestLogFrame::modelKeepsEveryLineAsShown()
{
    LogLineModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.appendLog(QStringLiteral("[00:00:00:000] [APP] first"));
    model.appendLog(QStringLiteral("[00:00:00:001] [VYX] +RX=AA"));
    model.appendLog(QStringLiteral("one log line with\na line feed"));
    model.appendLog(QStringLiteral("[00:00:00:002] [APP] Ünïcode ✓"));
    // One insertion signal for each append, so a view attached to the model hears of every line,
    // including the one that came with a line feed.
    QCOMPARE(inserted.size(), 4);
    QCOMPARE(model.count(), 4);
    QCOMPARE(model.text(), QStringLiteral("[00:00:00:000] [APP] first\n[00:00:00:001] [VYX] +RX=AA\n"
                                          "one log line with a line feed\n[00:00:00:002] [APP] Ünïcode ✓"));
    QCOMPARE(model.data(model.index(3), LogLineModel::LineRole).toString(),
             QStringLiteral("[00:00:00:002] [APP] Ünïcode ✓"));
    // The length is in characters, not bytes: the last line has 14 for the time stamp, 7 for the
    // tag and its blanks, and 9 for "Ünïcode ✓", 30 in all. The line with the line feed comes next
    // with 29.
    QCOMPARE(model.longestLine(), 30);

    model.clear();
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.text(), QString());
    // The longest line must be forgotten with the text, or a width derived from it would stay that
    // of lines no longer there.
    QCOMPARE(model.longestLine(), 0);
}

// An edit replaces the line's text for every later reader, by row and in the joined text. Rows
// outside the model, here 7 and -1 with two lines present, are ignored without a signal, hence one
// dataChanged for three calls.
void TestLogFrame::editedLineIsTheTextAsShown()
{
    LogLineModel model;
    model.appendLog(QStringLiteral("a"));
    model.appendLog(QStringLiteral("b"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setLine(1, QStringLiteral("b, with a note"));
    model.setLine(7, QStringLiteral("no such line"));
    model.setLine(-1, QStringLiteral("no such line"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.text(), QStringLiteral("a\nb, with a note"));
    QCOMPARE(model.line(1), QStringLiteral("b, with a note"));
}

// Starts the program and opens a 600 by 400 window filled by one LogFrame. Returns null when the
// start or the QML fails, so callers check the result before they use it. Lines logged before this
// call are not part of what the tests count on.
QObject *TestLogFrame::startFrame(bool filterRx)
{
    m_bench = std::make_unique<UiTestBench>();
    // Stored before start(), so that the program comes up with it.
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    if (!m_bench->start())
        return nullptr;
    // The filter is written into the QML source, so it is in force from the frame's creation and
    // no line can slip in unfiltered. The two closing braces at the end belong to the frame and
    // the window.
    const QByteArray qml = QByteArray(R"(import QtQuick
import "types" as T
T.ApplicationWindow {
    width: 600; height: 400; visible: true
    T.LogFrame { objectName: "frame"; anchors.fill: parent; filterRx: )")
            + (filterRx ? "true" : "false") + " }\n}\n";
    if (!m_bench->create(qml))
        return nullptr;
    return m_bench->object(QStringLiteral("frame"));
}

// Calls the frame's QML function getLogs(). A function written in QML without types hands its
// result back as a QVariant, so the return argument must be one too, and is turned into a string
// afterwards.
QString TestLogFrame::logs(QObject *frame) const
{
    QVariant result;
    QMetaObject::invokeMethod(frame, "getLogs", Q_RETURN_ARG(QVariant, result));
    return result.toString();
}

// Follows two lines from the logger to the frame. Their time stamps differ from run to run, so
// only the end of each line is compared, from the bracket that closes the stamp.
void TestLogFrame::frameCollectsTheLog()
{
    QObject *frame = startFrame();
    QVERIFY(frame);
    Logger *logger = m_bench->manager()->logger();
    logger->createLog(Logger::APP, QStringLiteral("hello"));
    logger->createLog(Logger::VYX, QStringLiteral("+RX=0102"));
    const QStringList lines = logs(frame).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("] [APP] hello")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("] [VYX] +RX=0102")));
    QCOMPARE(frame->property("rxCommandPrefix").toString(), QStringLiteral("+RX="));
    QCOMPARE(frame->property("beaconCommandPrefix").toString(), QStringLiteral("+BC="));
}

// Same rules as in rxFilter(), this time through the logger and a frame. Of the four lines, the
// application's own and the RLT one are hidden, which leaves two, in the order they were logged.
void TestLogFrame::rxFrameShowsOnlyReceivedData()
{
    QObject *frame = startFrame(true);
    QVERIFY(frame);
    Logger *logger = m_bench->manager()->logger();
    logger->createLog(Logger::APP, QStringLiteral("AT+TX=0102"));
    logger->createLog(Logger::VYX, QStringLiteral("+RX=0A0B"));
    logger->createLog(Logger::RLT, QStringLiteral("+RX=0C0D"));
    logger->createLog(Logger::VYX, QStringLiteral("+BC=77"));
    const QStringList lines = logs(frame).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    // Anchored at both ends: nothing but the time stamp, one blank and the data may remain, so a
    // tag or prefix left in would fail.
    QVERIFY(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d:\\d{3}\\] 0A0B$")).match(lines.at(0)).hasMatch());
    QVERIFY(lines.at(1).endsWith(QStringLiteral("] 77")));
}

// Two ways to empty the frame: the logger's clearLogs(), and the manager's disconnect().
void TestLogFrame::frameIsEmptiedByClearingAndDisconnection()
{
    QObject *frame = startFrame();
    QVERIFY(frame);
    m_bench->manager()->logger()->createLog(Logger::APP, QStringLiteral("before"));
    m_bench->manager()->logger()->clearLogs();
    QCOMPARE(logs(frame), QString());

    QVERIFY(m_bench->connectBoard(VyxBoard::VYX1));
    // Connecting has logged something, without which the empty text after the disconnection would
    // prove nothing.
    QVERIFY(!logs(frame).isEmpty());
    m_bench->manager()->disconnect();
    QCOMPARE(logs(frame), QString());
    // The text is empty both for no line and for one empty line; the count tells them apart.
    QCOMPARE(frame->property("lineCount").toInt(), 0);
}

// Logs 50 lines, more than a panel of this height is likely to draw at once, since the copy must
// take the text from the model and not from the lines on screen. They are joined by 49 line feeds,
// with none at the end.
void TestLogFrame::selectAllAndCopyTakesTheWholeText()
{
    QObject *frame = startFrame();
    QVERIFY(frame);
    Logger *logger = m_bench->manager()->logger();
    for (int i = 0; i < 50; ++i)
        logger->createLog(Logger::APP, QStringLiteral("line %1").arg(i));
    QVERIFY(QMetaObject::invokeMethod(frame, "selectAllAndCopy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), logs(frame));
    QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 49);
    QVERIFY(frame->property("allSelected").toBool());
}

// Goes the user's way, by click and keys, and reads the result from getLogs(), so it also covers
// the path from the line's text field back to the model.
void TestLogFrame::typingIntoALineEditsIt()
{
    QObject *frame = startFrame();
    QVERIFY(frame);
    m_bench->manager()->logger()->createLog(Logger::APP, QStringLiteral("first"));
    m_bench->manager()->logger()->createLog(Logger::APP, QStringLiteral("second"));
    auto *list = m_bench->item(QStringLiteral("logLines"));
    QTRY_COMPARE(list->property("count").toInt(), 2);
    QQuickItem *first = nullptr;
    // The item for a line is created some time after its row, so it is looked up again until it is
    // there. The text to find is the first line of the log with its time stamp.
    QTRY_VERIFY((first = m_bench->itemWithText(list, logs(frame).section(QLatin1Char('\n'), 0, 0))) != nullptr);

    // A click into the line, the cursor to its end, then typing.
    QVERIFY(m_bench->click(first));
    QVERIFY(first->hasActiveFocus());
    // The click lands somewhere inside the text and leaves the cursor there; without this key the
    // letters would go into the middle of the line.
    QTest::keyClick(first->window(), Qt::Key_End);
    // Looping over a QByteArray stops at its size. Over the bare literal, the loop would also type
    // the terminating null.
    for (const char c : QByteArray(" ok"))
        QTest::keyClick(first->window(), c);
    const QStringList lines = logs(frame).split(QLatin1Char('\n'));
    QVERIFY2(lines.at(0).endsWith(QStringLiteral("] [APP] first ok")), qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("] [APP] second")));
}

// With 2000 lines, the list must end up at its end by itself and draw the last line, without any
// being dropped to make room.
void TestLogFrame::frameFollowsTheEnd()
{
    QObject *frame = startFrame();
    QVERIFY(frame);
    auto *list = m_bench->item(QStringLiteral("logLines"));
    Logger *logger = m_bench->manager()->logger();
    for (int i = 0; i < 2000; ++i)
        logger->createLog(Logger::APP, QStringLiteral("line %1").arg(i));
    QTRY_COMPARE(list->property("count").toInt(), 2000);
    QTRY_VERIFY(list->property("atYEnd").toBool());
    QTRY_VERIFY(m_bench->itemWithText(list, logs(frame).section(QLatin1Char('\n'), -1)));
    // Every line is kept.
    QCOMPARE(logs(frame).count(QLatin1Char('\n')), 1999);

    // A line wider than the panel brings the horizontal scroll bar: the last
    // line still shows whole, above it.
    logger->createLog(Logger::APP, QString(300, QLatin1Char('w')));
    // A short line after the wide one, so that the line measured below is the last one and not the
    // one that brought the scroll bar.
    logger->createLog(Logger::APP, QStringLiteral("last"));
    auto *bar = m_bench->item(QStringLiteral("logHorizontalBar"));
    QTRY_VERIFY(bar->isVisible());
    QQuickItem *last = nullptr;
    QTRY_VERIFY((last = m_bench->itemWithText(list, logs(frame).section(QLatin1Char('\n'), -1))) != nullptr);
    QTRY_VERIFY(list->property("atYEnd").toBool());
    // Line and bar have different parents, so both are mapped to the scene before their edges are
    // compared.
    const QRectF lastLine = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
    const QRectF barArea = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    QVERIFY2(lastLine.bottom() <= barArea.top(), qPrintable(QStringLiteral("%1 > %2").arg(lastLine.bottom()).arg(barArea.top())));
}

// Returns the frame only once its last line is drawn whole, and null if that does not happen
// within the wait's time limit. The resize tests thus start from a panel already at its end.
QObject *TestLogFrame::startFilledFrame(int lines)
{
    QObject *frame = startFrame();
    if (!frame)
        return nullptr;
    for (int i = 0; i < lines; ++i)
        m_bench->manager()->logger()->createLog(Logger::APP, QStringLiteral("line %1").arg(i));
    return QTest::qWaitFor([this, frame] { return lastLineShownWhole(frame); }) ? frame : nullptr;
}

// Looks up the last line by its text and returns false while it has no item, which makes the
// function fit for polling. Only top and bottom are compared, in scene coordinates; both edges
// count as inside.
bool TestLogFrame::lastLineShownWhole(QObject *frame) const
{
    QQuickItem *list = m_bench->item(QStringLiteral("logLines"));
    QQuickItem *line = m_bench->itemWithText(list, logs(frame).section(QLatin1Char('\n'), -1));
    if (!line)
        return false;
    const QRectF lineArea = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
    const QRectF listArea = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    return lineArea.top() >= listArea.top() && lineArea.bottom() <= listArea.bottom();
}

void TestLogFrame::frameFollowsTheEndThroughAResize_data()
{
    QTest::addColumn<QSize>("size");

    // All sizes are lower than the first 400, so the list loses height at its bottom, where the
    // last line is.
    QTest::newRow("shorter") << QSize(600, 150);
    QTest::newRow("shorter and narrower") << QSize(200, 120);
    QTest::newRow("a line or two high") << QSize(600, 70);
}

void TestLogFrame::frameFollowsTheEndThroughAResize()
{
    QFETCH(QSize, size);

    QObject *frame = startFilledFrame(200);
    QVERIFY(frame);
    auto *panel = qobject_cast<QQuickItem *>(frame);
    auto *list = m_bench->item(QStringLiteral("logLines"));

    // The panel keeps following the end: its last line still shows whole,
    // with no new line to bring it back.
    panel->window()->resize(size);
    // The window takes its new size asynchronously. Without this wait, the next check could pass
    // on the old layout.
    QTRY_COMPARE(panel->size(), QSizeF(size));
    QTRY_VERIFY(lastLineShownWhole(frame));
    QVERIFY(list->property("atYEnd").toBool());

    // And back to its first size.
    panel->window()->resize(600, 400);
    // Growing is a case of its own: room appears below the last line, and the list must move its
    // content to be at the end again.
    QTRY_COMPARE(panel->size(), QSizeF(600, 400));
    QTRY_VERIFY(lastLineShownWhole(frame));
    QVERIFY(list->property("atYEnd").toBool());
}

// The user scrolled back to read earlier lines: a resize leaves them there.
void TestLogFrame::frameScrolledBackStaysThroughAResize()
{
    QObject *frame = startFilledFrame(200);
    QVERIFY(frame);
    auto *panel = qobject_cast<QQuickItem *>(frame);
    auto *list = m_bench->item(QStringLiteral("logLines"));

    // The mouse wheel, three notches up.
    for (int notch = 0; notch < 3; ++notch)
        QVERIFY(m_bench->turnWheel(list, QPoint(0, 120)));
    // Waits until the list has come to rest, since its position is taken next and later compared
    // for an exact match.
    QTRY_VERIFY(!list->property("moving").toBool() && !list->property("atYEnd").toBool());
    const qreal contentY = list->property("contentY").toReal();

    panel->window()->resize(600, 150);
    QTRY_COMPARE(panel->size(), QSizeF(600, 150));
    // What the resize set off has run: the panel would have moved by now.
    QCoreApplication::processEvents();
    QCOMPARE(list->property("contentY").toReal(), contentY);
    QVERIFY(!list->property("atYEnd").toBool());

    // A new line brings the end back, and the panel follows it again.
    m_bench->manager()->logger()->createLog(Logger::APP, QStringLiteral("last"));
    QTRY_VERIFY(list->property("atYEnd").toBool());
    // Resized once more to show that following is really on again, not just that the new line
    // scrolled to the end once.
    panel->window()->resize(600, 100);
    QTRY_COMPARE(panel->size(), QSizeF(600, 100));
    QTRY_VERIFY(lastLineShownWhole(frame));
}

QTEST_MAIN(TestLogFrame)
#include "tst_logframe.moc"
