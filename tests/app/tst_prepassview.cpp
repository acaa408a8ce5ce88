/*
 * Plays a user at the window, with clicks, typed text and pointer moves, and compares what is
 * shown with the commands a simulated board received and the requests an HTTP server counted.
 * init() starts the server before the bench, because its address must be in the configuration the
 * program starts with. connectWith() then attaches a board, selects the profile and forgets the
 * commands sent so far, so that later ones come from the test's own actions. Clicks first wait for
 * a drawn frame. Items are found by object name, so a name changed in the interface has to be
 * changed here as well.
 */
#include "httptestserver.h"
#include "orbitdocument.h"
#include "prepassprofile.h"
#include "satelliteaopmodel.h"
#include "simulatedboard.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QQuickItem>
#include <QStyleHints>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QDeadlineTimer>
#include <QtTest>

namespace {

// The colours expected of a pass row: yellow with dark text while the pass is in progress, pink
// with light text for the next one to start.
const QColor Yellow(QStringLiteral("#FEE02F"));
const QColor Pink(QStringLiteral("#E93B77"));
// Qt reads eight digits as alpha, red, green, blue: this is Pink at an opacity of 0x22, 34 of 255,
// the background of a checked row.
const QColor TransparentPink(QStringLiteral("#22E93B77"));
const QColor Dark(QStringLiteral("#002028"));
const QColor Light(QStringLiteral("#F9F9F9"));

// Nine columns, in the order in which passLine() writes its nine values.
const QString CsvHeader = QStringLiteral("Satellite,Start date/time,Middle date/time,End date/time,Duration,"
                                         "Middle elevation,Start azimuth,Middle azimuth,End azimuth\n");

// One line of a pass file: a pass of `satellite` starting at `start`.
QString passLine(const QString &satellite, const QDateTime &start, const QString &duration, const QString &elevation)
{
    // Month before day, and whole seconds: milliseconds of the start are lost in the file. The
    // same date fills the start, middle and end columns, so the length of the pass shows in its
    // duration alone.
    const QString date = start.toString(QStringLiteral("MM-dd-yyyy hh:mm:ss"));
    return QStringList { satellite, date, date, date, duration, elevation, "10", "90", "170" }.join(',')
            + QLatin1Char('\n');
}

// A constellation of `count` satellites S0, S1, ...; the second, its downlink
// off, has a name with markup.
QByteArray constellation(int count)
{
    // Needs a count of at least 2, as the second name is replaced below. The 1 passed to
    // orbitDocument() is the index of the satellite whose downlink is off.
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("S%1").arg(i);
    names[1] = QStringLiteral("<b>MB</b>");
    return orbitDocument(names, 1);
}

// Searches depth first, the root included, and returns the first match. It walks the visual
// children, because the rows a view creates hang below it as items. A null root gives null, so the
// result of a failed search can be passed in.
QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

// The passes view and the satellites view: which contents show per board and
// profile, the pass table with an imported file following the program clock,
// the module form with its validators, and the orbit-data download against a
// loopback server, all through the real window against simulated boards.
class TestPrepassView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void toggles();
    void contentsPerBoardAndProfile_data();
    void contentsPerBoardAndProfile();
    void importedPassesFollowTheClock();
    void importATypedFile_data();
    void importATypedFile();
    void importFailuresAndCancel();
    void downloadRecoloursTheTiles();
    void updateDateOnlyWhenKnown_data();
    void updateDateOnlyWhenKnown();
    void failedDownloadBringsTheButtonsBack();
    void downloadButtonsShareOneDownload();
    void formFields_data();
    void formFields();
    void positionIsKeptToTheSixthDecimal();
    void roamletFormWritesEachAcceptableEdit();
    void orbitDataGetAndSet();
    void nextPass();

private:
    SimulatedBoard *connectWith(VyxBoard::Module module, TxManager::Profile profile);
    bool settle() const;
    bool click(const QString &objectName) const;
    bool click(QQuickItem *item) const;
    QQuickItem *item(const QString &objectName) const;
    bool shown(const QString &objectName) const;
    QString text(const QString &objectName) const;
    QQuickItem *passRow(const QString &list, int row) const;
    QString cell(QQuickItem *row, int column) const;
    QColor rowColour(QQuickItem *row) const;
    static QStringList requestsWithDates(const QStringList &requests);
    QString writeDocument(const QString &name, const QString &content) const;
    void importThroughTheDialog(const QString &fileName);

    // Stands in for the home directory during the whole run and is deleted, with the files in it,
    // when the test object goes.
    QTemporaryDir m_home;
    QByteArray m_previousHome;
    // Declared before the bench so that it outlives it, the same order as in cleanup(): the
    // program under test may still hold the server's address.
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<UiTestBench> m_bench;
};

void TestPrepassView::initTestCase()
{
    // The documents folder the file dialog opens is the test's own.
    m_previousHome = qgetenv("HOME");
    // On Unix, Qt derives the documents folder from HOME. It has to be changed before the first
    // bench starts; init() checks that the change took effect.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Documents")));
    // Controls follow the pointer as on a desktop, which the offscreen platform is not.
    QGuiApplication::styleHints()->setUseHoverEffects(true);
}

void TestPrepassView::cleanupTestCase()
{
    qputenv("HOME", m_previousHome);
}

void TestPrepassView::init()
{
    // The server has to listen before its URL is read below, since the port belongs to that URL.
    // The two satellites are the answer a test gets if it sets no other.
    m_server = std::make_unique<HttpTestServer>();
    QVERIFY(m_server->listen());
    m_server->respond(200, constellation(2));

    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    {
        // The bench's working directory: its config.ini names the test server.
        QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
        // The relative file name is resolved in the directory the bench has just set up. The block
        // ends the life of the QSettings object, which writes the file, before start() runs the
        // program that reads it.
        config.setValue(QStringLiteral("Prepass/aopWebRequestUrl"),
                        m_server->url(QStringLiteral("/uda/resources/allcast")).toString());
    }
    QVERIFY(m_bench->start());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Must stay ahead of the loop below, which deletes each file in that folder: had the change of
    // HOME not taken effect, those would be the user's own documents.
    QVERIFY2(documents.startsWith(m_home.path()), qPrintable(documents));
    // Files left by an earlier test would show up in the file dialog's list. Subfolders are not
    // touched.
    for (const QString &file : QDir(documents).entryList(QDir::Files))
        QFile::remove(QDir(documents).filePath(file));
}

void TestPrepassView::cleanup()
{
    // The bench goes in any case: it takes its working directory with it.
    const bool clean = m_bench->noWarnings();
    m_bench.reset();
    m_server.reset();
    // Comes last because a failing QVERIFY leaves the function at once, and the bench and the
    // server would then live on into the next init().
    QVERIFY(clean);
}

// Gives null if the board does not connect or the window draws no frame, so callers wrap it in
// QVERIFY or check the pointer.
SimulatedBoard *TestPrepassView::connectWith(VyxBoard::Module module, TxManager::Profile profile)
{
    SimulatedBoard *board = m_bench->connectBoard(module);
    if (!board)
        return nullptr;
    // Chosen in the profile selection, as the user does after connecting.
    m_bench->manager()->tx()->setSelectedProfile(profile);
    // Whatever connecting and choosing the profile sent is dropped here, which lets the tests
    // compare the complete list of requests with what one click should send.
    board->device().clearRequests();
    return settle() ? board : nullptr;
}

// The window laid out and drawn as it now is, as it is before a user clicks.
bool TestPrepassView::settle() const
{
    // The spy is attached before the update is asked for, so the frame cannot slip by unseen.
    // wait() gives up after its default of five seconds and returns false, which makes the click
    // that asked for it fail.
    QSignalSpy drawn(m_bench->window(), &QQuickWindow::frameSwapped);
    m_bench->window()->update();
    return drawn.wait();
}

// A click as a user makes it: on the window as it is drawn, after what the
// last action changed has been laid out.
bool TestPrepassView::click(const QString &objectName) const
{
    return settle() && m_bench->click(objectName);
}

// For items reached by their text or their row rather than by a name of their own.
bool TestPrepassView::click(QQuickItem *item) const
{
    return settle() && m_bench->click(item);
}

QQuickItem *TestPrepassView::item(const QString &objectName) const
{
    return m_bench->item(objectName);
}

bool TestPrepassView::shown(const QString &objectName) const
{
    return UiTestBench::isShown(m_bench->item(objectName));
}

QString TestPrepassView::text(const QString &objectName) const
{
    QObject *object = m_bench->object(objectName);
    // A missing object yields a text that names it, so a failed comparison says which name was not
    // found instead of showing an empty string.
    return object ? object->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

// Finds the delegate of one row among the children of the view's content item. Their order is that
// of creation, not of the rows, hence the search by rowIndex. A view creates delegates near its
// visible part, so a row scrolled far away gives null. The pointer goes stale when the list is
// filled again: fetch the row anew after such a step.
QQuickItem *TestPrepassView::passRow(const QString &list, int row) const
{
    QQuickItem *view = item(list);
    if (!view)
        return nullptr;
    auto *content = view->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *child : content->childItems()) {
        // Children without a rowIndex give an invalid value. Without the isValid() test its
        // toInt() would be 0 and pass for the first row.
        const QVariant index = child->property("rowIndex");
        if (index.isValid() && index.toInt() == row && child->isVisible() && !child->property("isHeader").toBool())
            return child;
    }
    return nullptr;
}

// The columns are 0 satellite, 1 downlink, 2 elevation, 3 start and 4 duration. The text format is
// checked at each reading, so a cell that turned into rich text fails whichever test reads it.
QString TestPrepassView::cell(QQuickItem *row, int column) const
{
    QQuickItem *label = findItem(row, QStringLiteral("passCell%1").arg(column));
    if (!label)
        return QStringLiteral("<no cell>");
    // Names and times from files and the module are never markup.
    if (label->property("textFormat").toInt() != Qt::PlainText)
        return QStringLiteral("<not plain text>");
    return label->property("text").toString();
}

QColor TestPrepassView::rowColour(QQuickItem *row) const
{
    QQuickItem *background = findItem(row, QStringLiteral("passRowBackground"));
    // Without a background the colour is invalid, which differs from every colour the tests
    // expect; Qt::transparent is a valid colour.
    return background ? background->property("color").value<QColor>() : QColor();
}

// The requests with their dates written relative to the first: NOW, NOW+2d.
QStringList TestPrepassView::requestsWithDates(const QStringList &requests)
{
    // Matches dates in UTC with whole seconds, the form in which they stand in the requests.
    static const QRegularExpression isoDate(QStringLiteral("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z"));
    QStringList seen;
    for (QString request : requests) {
        QDateTime first;
        QRegularExpressionMatch match;
        // Each round replaces the leftmost date left. The replacement does not match the pattern,
        // so the loop ends once the dates are used up.
        while ((match = isoDate.match(request)).hasMatch()) {
            const QDateTime date = QDateTime::fromString(match.captured(), Qt::ISODate);
            // The first date becomes NOW without being compared with the clock; the later ones
            // become their distance from it in days. So "NOW+182d" checks the length of the period
            // exactly, and the result does not depend on the day the test runs. Each request
            // starts afresh with its own first date.
            const QString relative = first.isValid() ? QStringLiteral("NOW+%1d").arg(first.daysTo(date))
                                                     : QStringLiteral("NOW");
            if (!first.isValid())
                first = date;
            request.replace(match.capturedStart(), match.capturedLength(), relative);
        }
        seen << request;
    }
    return seen;
}

QString TestPrepassView::writeDocument(const QString &name, const QString &content) const
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name);
    QFile file(path);
    // Compared in bytes, not characters: an accented letter takes two bytes in UTF-8. An empty
    // path reports the failure. The name may contain a folder, which has to exist.
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) != content.toUtf8().size())
        return QString();
    return path;
}

// "Import data", then the file chosen in the dialog and opened, as a user does.
void TestPrepassView::importThroughTheDialog(const QString &fileName)
{
    QObject *dialog = m_bench->object(QStringLiteral("passFileDialog"));
    QVERIFY(dialog);
    QVERIFY(click(QStringLiteral("importPassesButton")));
    QTRY_VERIFY(dialog->property("visible").toBool());
    // The spinner belongs to the whole import and shows from the moment the dialog opens, before a
    // file is chosen.
    QVERIFY(shown(QStringLiteral("importBusy")));
    QVERIFY(!shown(QStringLiteral("noPassData")));

    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Please choose your prepass csv file"));
    QCOMPARE(dialog->property("nameFilters").toStringList(), QStringList { "CSV files (*.csv)" });
    QCOMPARE(dialog->property("currentFolder").toUrl(),
             QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));

    QQuickItem *list = nullptr;
    QQuickItem *entry = nullptr;
    // The dialog fills its list in its own time. Both pointers are looked up again at each try, so
    // the entry comes from the list as it stands when the condition holds.
    QTRY_VERIFY((list = item(QStringLiteral("fileDialogListView")))
                && (entry = m_bench->itemWithText(list, fileName)) != nullptr);
    // The entry's own text is its name; click the delegate that carries it.
    while (entry && !entry->objectName().startsWith(QStringLiteral("fileDialogDelegate")))
        entry = entry->parentItem();
    QVERIFY(click(entry));
    QQuickItem *open = nullptr;
    // Searched in the whole window, because the dialog is a popup above the page and not a part of
    // it.
    QTRY_VERIFY((open = m_bench->itemWithText(m_bench->window()->contentItem(), QStringLiteral("Open"))));
    QVERIFY(click(open));
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

// The two toggles behave as one choice: turning one on turns the other off and swaps what is
// shown, and a click cannot leave both off. The data view is the one on at the start.
void TestPrepassView::toggles()
{
    QVERIFY(connectWith(VyxBoard::VYX2, TxManager::PREPASS));
    QQuickItem *data = item(QStringLiteral("dataViewToggle"));
    QQuickItem *satellites = item(QStringLiteral("satelliteViewToggle"));
    QVERIFY(data->property("checked").toBool());
    QVERIFY(shown(QStringLiteral("importedPassFrame")));
    QVERIFY(shown(QStringLiteral("importPassesButton")));
    QVERIFY(!shown(QStringLiteral("satelliteArea")));

    // A click on the toggle that is on changes nothing.
    QVERIFY(click(data));
    QVERIFY(data->property("checked").toBool());
    QVERIFY(!satellites->property("checked").toBool());

    QVERIFY(click(satellites));
    QVERIFY(satellites->property("checked").toBool());
    QVERIFY(!data->property("checked").toBool());
    QVERIFY(shown(QStringLiteral("satelliteArea")));
    QVERIFY(!shown(QStringLiteral("importedPassFrame")));
    QVERIFY(!shown(QStringLiteral("importPassesButton")));
    // The satellites view hides both buttons of the imported passes, not just the table.
    QVERIFY(!shown(QStringLiteral("clearPassesButton")));
    QCOMPARE(text("satelliteUpdateTitle"), QStringLiteral("No satellite info available"));
    QVERIFY(!shown(QStringLiteral("satelliteUpdateDate")));
    QVERIFY(click(satellites));
    QVERIFY(satellites->property("checked").toBool());

    QVERIFY(click(QStringLiteral("disconnectButton")));
    QTRY_VERIFY(shown(QStringLiteral("disconnectOkButton")));
    QVERIFY(click(QStringLiteral("disconnectOkButton")));
    // The board goes some time after the confirmation, hence the wait before the toggles are read
    // again.
    QTRY_VERIFY(!m_bench->manager()->board());
    // The view lives on for the next connection, with the choice made.
    QVERIFY(satellites->property("checked").toBool());
    QVERIFY(!data->property("checked").toBool());
}

void TestPrepassView::contentsPerBoardAndProfile_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<TxManager::Profile>("profile");
    QTest::addColumn<bool>("moduleSchedules"); // next pass and form, else the imported passes
    QTest::addColumn<bool>("enabled");

    // Except on the Roamlet, the module's next pass and form are expected with the on-module
    // profile alone. The Roamlet shows them with either of its profiles.
    QTest::newRow("VYX1, periodic") << VyxBoard::VYX1 << TxManager::PERIODIC << false << true;
    QTest::newRow("VYX1, pre-pass") << VyxBoard::VYX1 << TxManager::PREPASS << false << true;
    QTest::newRow("VYX2, periodic") << VyxBoard::VYX2 << TxManager::PERIODIC << false << true;
    QTest::newRow("VYX2, pre-pass on module") << VyxBoard::VYX2 << TxManager::PREPASS_ON_MODULE << true << true;
    QTest::newRow("MOX, pre-pass") << VyxBoard::MOX << TxManager::PREPASS << false << true;
    QTest::newRow("MOX, pre-pass on module") << VyxBoard::MOX << TxManager::PREPASS_ON_MODULE << true << true;
    QTest::newRow("Roamlet, pre-pass on module") << VyxBoard::ROAMLET << TxManager::PREPASS_ON_MODULE << true
                                                 << true;
    // Periodic on the Roamlet pays no heed to passes: the panel is greyed.
    QTest::newRow("Roamlet, periodic") << VyxBoard::ROAMLET << TxManager::PERIODIC << true << false;
}

void TestPrepassView::contentsPerBoardAndProfile()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(TxManager::Profile, profile);
    QFETCH(bool, moduleSchedules);
    QFETCH(bool, enabled);

    QVERIFY(connectWith(module, profile));
    // Both sets of contents are checked in each row, so a profile that showed the two at once, or
    // neither, would fail.
    QCOMPARE(shown(QStringLiteral("importedPassFrame")), !moduleSchedules);
    QCOMPARE(shown(QStringLiteral("importPassesButton")), !moduleSchedules);
    QCOMPARE(shown(QStringLiteral("clearPassesButton")), !moduleSchedules);
    QCOMPARE(shown(QStringLiteral("nextPassFrame")), moduleSchedules);
    QCOMPARE(shown(QStringLiteral("moduleFormScroll")), moduleSchedules);
    QCOMPARE(shown(QStringLiteral("nextPassButton")), moduleSchedules);
    // Being greyed is separate from being shown: on the Roamlet with the periodic profile the form
    // stays visible but takes no input.
    QCOMPARE(item(QStringLiteral("prepassView"))->isEnabled(), enabled);

    if (moduleSchedules) {
        // The form's rows per board: no Set on the Roamlet, the duration on the VYX2 only.
        const bool roamlet = module == VyxBoard::ROAMLET;
        QCOMPARE(shown(QStringLiteral("positionSetButton")), !roamlet);
        QCOMPARE(shown(QStringLiteral("predictionSetButton")), !roamlet);
        QVERIFY(shown(QStringLiteral("aopSetButton")));
        QCOMPARE(shown(QStringLiteral("durationField")), module == VyxBoard::VYX2);
        // The MOX shows the Set button of the position like the VYX2, but its latitude field is
        // greyed, as on the Roamlet.
        QCOMPARE(item(QStringLiteral("latitudeField"))->isEnabled(), module == VyxBoard::VYX2);

        // The placeholder of the next pass.
        QQuickItem *row = passRow(QStringLiteral("nextPassList"), 0);
        QVERIFY(row);
        for (int column = 0; column < 4; ++column)
            QCOMPARE(cell(row, column), QStringLiteral("NA"));
        // An empty duration reads as zero rather than NA, unlike the four columns before it.
        QCOMPARE(cell(row, 4), QStringLiteral("00:00:00"));
    } else {
        QVERIFY(shown(QStringLiteral("noPassData")));
        QVERIFY(m_bench->itemWithText(item(QStringLiteral("noPassData")), QStringLiteral("No data available.")));
        QVERIFY(m_bench->itemWithText(item(QStringLiteral("noPassData")),
                                      QStringLiteral("Please import a CSV file exported from ArgosWeb")));
        QVERIFY(m_bench->itemWithText(item(QStringLiteral("noPassData")), QStringLiteral("(with UTC time zone).")));
    }
}

void TestPrepassView::importedPassesFollowTheClock()
{
    QVERIFY(connectWith(VyxBoard::VYX2, TxManager::PREPASS));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Cut to the full minute, then one hour on: at 10:17:42 the first pass starts at 11:17:00. The
    // seconds are zero, the milliseconds the file cannot hold are gone, and the start stays well
    // ahead of the clock while the test runs.
    const QDateTime start = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC).addSecs(3600);
    // A name with a blank and an accent: the dialog's URL comes back to the same file.
    const QString fileName = QStringLiteral("mes passes été.csv");
    // Written out of order on purpose: MB starts three hours after the clock's minute, MA after
    // one and the third after two. Sorted, they are rows 2, 0 and 1.
    QVERIFY(!writeDocument(fileName,
                           CsvHeader + passLine("MB", start.addSecs(7200), "00:12:00", "0")
                                   + passLine("MA", start, "00:10:00", "45.5")
                                   + passLine("<b>X</b>", start.addSecs(3600), "00:08:30", "12.25"))
                    .isEmpty());
    importThroughTheDialog(fileName);

    QTRY_VERIFY(!shown(QStringLiteral("importBusy")));
    QVERIFY(!shown(QStringLiteral("noPassData")));
    QCOMPARE(item(QStringLiteral("importedPassList"))->property("count").toInt(), 3);
    // Looks the row up at each use: reading the file again replaces the list's contents, and a
    // kept pointer could belong to a delegate that is gone.
    const auto row = [this](int index) { return passRow(QStringLiteral("importedPassList"), index); };
    QVERIFY(row(0) && row(1) && row(2));
    // Sorted by start; names as written, never markup; no orbit data yet.
    QCOMPARE(cell(row(0), 0), QStringLiteral("MA"));
    QCOMPARE(cell(row(0), 1), QStringLiteral("NA"));
    // Elevations show two decimals, whatever the file wrote.
    QCOMPARE(cell(row(0), 2), QStringLiteral("45.50"));
    // The C locale gives English names of days and months on any system, which the table is
    // expected to use too.
    QCOMPARE(cell(row(0), 3), QLocale::c().toString(start, QStringLiteral("ddd MMM d, hh:mm:ss")));
    QCOMPARE(cell(row(0), 4), QStringLiteral("00:10:00"));
    QCOMPARE(cell(row(1), 0), QStringLiteral("<b>X</b>"));
    QCOMPARE(cell(row(1), 2), QStringLiteral("12.25"));
    // The file gives this pass an elevation of 0, which is shown as not available.
    QCOMPARE(cell(row(2), 2), QStringLiteral("NA"));

    // The next pass to start is pink with light text.
    QCOMPARE(rowColour(row(0)), Pink);
    QCOMPARE(findItem(row(0), QStringLiteral("passCell0"))->property("color").value<QColor>(), Light);
    QCOMPARE(rowColour(row(1)), QColor(Qt::transparent));

    // The program clock set into the first pass (the file is read again):
    // once the clock has ticked, it is in progress, yellow with dark text,
    // and the next one pink.
    m_bench->manager()->tx()->setCustomUtcTime(start.addSecs(30).toString(Qt::ISODate));
    // Thirty seconds into a pass of ten minutes. Its end column equals its start, so the pass
    // counts as in progress by its duration. The colours change when the program's clock next
    // ticks, hence the wait.
    QTRY_COMPARE(rowColour(row(0)), Yellow);
    QCOMPARE(findItem(row(0), QStringLiteral("passCell0"))->property("color").value<QColor>(), Dark);
    QCOMPARE(rowColour(row(1)), Pink);
    QCOMPARE(findItem(row(1), QStringLiteral("passCell0"))->property("color").value<QColor>(), Light);
    QCOMPARE(rowColour(row(2)), QColor(Qt::transparent));

    // A click checks a row, another unchecks it.
    QVERIFY(click(row(2)));
    QCOMPARE(rowColour(row(2)), TransparentPink);
    QVERIFY(click(row(2)));
    QCOMPARE(rowColour(row(2)), QColor(Qt::transparent));

    // A successful download of the orbit data fills the downlink column.
    QVERIFY(click(QStringLiteral("satelliteViewToggle")));
    QVERIFY(click(QStringLiteral("satelliteDownloadButton")));
    QVERIFY(click(QStringLiteral("dataViewToggle")));
    QCOMPARE(cell(row(0), 1), QStringLiteral("NA")); // that constellation knew neither
    // Index 0 is the satellite whose downlink is off, so MA turns OFF and MB turns ON. The third
    // pass is in neither document and keeps NA. The passes are matched by name, without a new
    // import.
    m_server->respond(200, orbitDocument({ "MA", "MB" }, 0));
    QVERIFY(click(QStringLiteral("satelliteViewToggle")));
    QVERIFY(click(QStringLiteral("satelliteDownloadButton")));
    QVERIFY(click(QStringLiteral("dataViewToggle")));
    QCOMPARE(cell(row(0), 1), QStringLiteral("OFF"));
    QCOMPARE(cell(row(2), 1), QStringLiteral("ON"));
    QCOMPARE(cell(row(1), 1), QStringLiteral("NA"));

    // Clear data: the list empties and the three lines are back (the list
    // announces its new count as it is next laid out).
    QVERIFY(click(QStringLiteral("clearPassesButton")));
    QCOMPARE(item(QStringLiteral("importedPassList"))->property("count").toInt(), 0);
    QTRY_VERIFY(shown(QStringLiteral("noPassData")));
}

void TestPrepassView::importATypedFile_data()
{
    QTest::addColumn<QString>("folder"); // under the documents folder the dialog shows
    QTest::addColumn<QString>("fileName");

    // In a URL an unescaped # starts the fragment and would cut the path off there; blanks and
    // accents have to survive the way to a URL and back as well. The second row puts them in the
    // folder's name too.
    QTest::newRow("blanks, accents and #") << "" << "mes passes #2 été.csv";
    QTest::newRow("in a folder with blanks, accents and #") << "passes été #1" << "ma liste #2.csv";
}

// A pass file whose path the user types into the dialog, rather than choosing it in the list.
void TestPrepassView::importATypedFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, fileName);

    QVERIFY(connectWith(VyxBoard::VYX2, TxManager::PREPASS));
    const QString name = folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName;
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // For a file directly in the documents folder this asks for ".", which exists already.
    // Otherwise the folder has to be made first, as writeDocument() creates none.
    QVERIFY(documents.mkpath(folder.isEmpty() ? QStringLiteral(".") : folder));
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(3600);
    const QString path = writeDocument(name, CsvHeader + passLine("MA", start, "00:10:00", "45.5")
                                                     + passLine("MB", start.addSecs(3600), "00:12:00", "20"));
    QVERIFY(!path.isEmpty());

    QVERIFY(click(QStringLiteral("importPassesButton")));
    QVERIFY(m_bench->fillInFileDialog(QStringLiteral("passFileDialog"), path));
    QTRY_VERIFY(!shown(QStringLiteral("importBusy")));
    // An unreadable path would end in the error dialog and also hide the spinner, so the hidden
    // spinner alone would not prove the import.
    QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("passErrorDialog"))));
    QCOMPARE(item(QStringLiteral("importedPassList"))->property("count").toInt(), 2);
    QCOMPARE(cell(passRow(QStringLiteral("importedPassList"), 0), 0), QStringLiteral("MA"));
}

void TestPrepassView::importFailuresAndCancel()
{
    QVERIFY(connectWith(VyxBoard::VYX1, TxManager::PREPASS));
    QObject *error = m_bench->object(QStringLiteral("passErrorDialog"));

    // A file that is no pass file: the error dialog, titled with the reason.
    QVERIFY(!writeDocument(QStringLiteral("broken.csv"), QStringLiteral("Satellite;Start\nMA;x\n")).isEmpty());
    importThroughTheDialog(QStringLiteral("broken.csv"));
    QTRY_VERIFY(UiTestBench::isShown(error));
    // Only the beginning is compared; the rest of the title may carry the parser's details.
    QVERIFY(error->property("title").toString().startsWith(QStringLiteral("Error: CSV file could not be parsed!")));
    QVERIFY(!shown(QStringLiteral("importBusy")));
    QVERIFY(shown(QStringLiteral("noPassData")));
    QVERIFY(click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    QTRY_VERIFY(!error->property("visible").toBool());

    // Passes that are all over.
    const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-2);
    QVERIFY(!writeDocument(QStringLiteral("old.csv"), CsvHeader + passLine("MA", past, "00:10:00", "20")).isEmpty());
    importThroughTheDialog(QStringLiteral("old.csv"));
    QTRY_VERIFY(UiTestBench::isShown(error));
    QCOMPARE(error->property("title").toString(),
             QStringLiteral("Error: All satellite prepass date(s) in this file have expired!"));
    QVERIFY(click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    QTRY_VERIFY(!error->property("visible").toBool());

    // A cancelled choice hides the spinner and imports nothing.
    QObject *dialog = m_bench->object(QStringLiteral("passFileDialog"));
    QVERIFY(click(QStringLiteral("importPassesButton")));
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(shown(QStringLiteral("importBusy")));
    QQuickItem *cancel = nullptr;
    QTRY_VERIFY(
            (cancel = m_bench->itemWithText(m_bench->window()->contentItem(), QStringLiteral("Cancel"))));
    QVERIFY(click(cancel));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(!shown(QStringLiteral("importBusy")));
    QVERIFY(shown(QStringLiteral("noPassData")));
    // Cancelling is no failure: the error dialog of the two imports before must not come back.
    QVERIFY(!UiTestBench::isShown(error));
}

void TestPrepassView::downloadRecoloursTheTiles()
{
    // Twenty satellites, one more than the palette has colours, to reach the tile without one.
    m_server->respond(200, constellation(20));
    QVERIFY(connectWith(VyxBoard::MOX, TxManager::PREPASS));
    QVERIFY(click(QStringLiteral("satelliteViewToggle")));
    QVERIFY(!m_bench->item(QStringLiteral("satelliteTile0")));

    QVERIFY(click(QStringLiteral("satelliteDownloadButton")));
    // Compared without waiting, here and in other tests: the click does not return before the
    // download is over, so by now the answer has been read and the busy sign is gone.
    QCOMPARE(m_server->requestCount(), 1);
    QVERIFY(shown(QStringLiteral("satelliteDownloadButton")));
    QVERIFY(!shown(QStringLiteral("satelliteDownloadBusy")));
    SatelliteAopModel *satellites = m_bench->manager()->tx()->prepassProfile()->satelliteAopModel();
    QCOMPARE(satellites->rowCount(), 20);
    QCOMPARE(text("satelliteUpdateTitle"), QStringLiteral("Last update:"));
    QCOMPARE(text("satelliteUpdateDate"), satellites->creationDate());
    QVERIFY(text("satelliteUpdateDate").contains(QStringLiteral("2023")));

    // The tiles take the Material palette in order; the twentieth has no colour of its own.
    QQuickItem *view = item(QStringLiteral("satelliteView"));
    // The tiles are made as the view is laid out, after the model is filled. Once the last one
    // exists, the others can be read without a wait.
    QTRY_VERIFY(item(QStringLiteral("satelliteTile19")));
    QCOMPARE(item(QStringLiteral("satelliteTile0"))->property("tileColour").value<QColor>(), QColor("#F44336"));
    QCOMPARE(item(QStringLiteral("satelliteTile1"))->property("tileColour").value<QColor>(), QColor("#E91E63"));
    QCOMPARE(item(QStringLiteral("satelliteTile18"))->property("tileColour").value<QColor>(), QColor("#607D8B"));
    // Past the end of the palette a tile takes the background colour of the pane it lies on.
    QCOMPARE(item(QStringLiteral("satelliteTile19"))->property("tileColour").value<QColor>(),
             item(QStringLiteral("passPane"))->property("background").value<QQuickItem *>()->property("color")
                     .value<QColor>());
    // As many tiles of 125 pixels as fit in nine tenths of the width, but at least one: 1000
    // pixels give 900 / 125 = 7.2, so 7 columns, and 100 pixels give 0.72, raised to 1.
    QCOMPARE(view->property("columns").toInt(), std::max(int(0.9 * view->width() / 125), 1));

    // Names and statuses from the network are plain text.
    QQuickItem *name = item(QStringLiteral("satelliteName1"));
    QCOMPARE(name->property("text").toString(), QStringLiteral("<b>MB</b>"));
    QCOMPARE(name->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(text("satelliteDownlink1"), QStringLiteral("DNLK: OFF"));
    // The blank at the end is part of the expected text.
    QCOMPARE(text("satelliteUplink0"), QStringLiteral("UPLK: ARGOS-4 "));
    QCOMPARE(item(QStringLiteral("satelliteDownlink1"))->property("textFormat").toInt(), int(Qt::PlainText));

    // Hovered, a tile shows its orbit data.
    QQuickItem *tile = item(QStringLiteral("satelliteTile0"));
    // The pointer is moved in window coordinates, so the tile's centre is mapped to the scene
    // first. The tip opens because initTestCase() turned hover effects on.
    QTest::mouseMove(m_bench->window(), tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint());
    QObject *tip = m_bench->object(QStringLiteral("satelliteToolTip0"));
    QTRY_VERIFY(tip->property("opened").toBool());
    QCOMPARE(tip->property("contentItem").value<QQuickItem *>()->property("text").toString(),
             satellites->data(satellites->index(0), SatelliteAopModel::AopDataRole).toString());
    QCOMPARE(tip->property("width").toReal(), view->width() * 0.75);
}

void TestPrepassView::updateDateOnlyWhenKnown_data()
{
    QTest::addColumn<QByteArray>("document"); // downloaded after the module's table; none when empty
    QTest::addColumn<QString>("date");

    QTest::newRow("the module's table alone") << QByteArray() << "NA";
    QTest::newRow("a document without a readable date") << orbitDocument({ "S0", "S1" }, -1, "") << "NA";
    // constellation() names no date, so the document carries the default one of orbitDocument(),
    // which is the date expected here.
    QTest::newRow("a document")
            << constellation(2)
            << QDateTime(QDate(2023, 3, 3), QTime(12, 0), Qt::UTC).toString(Qt::TextDate) + " (UTC)";
}

// The satellites the module reports carry no date of update: the satellite
// view says so rather than show a date that is not there.
void TestPrepassView::updateDateOnlyWhenKnown()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, date);

    QVERIFY(connectWith(VyxBoard::VYX2, TxManager::PREPASS_ON_MODULE));
    // Fills the satellites from the module's table, so the view has tiles to show even in the row
    // that downloads nothing.
    QVERIFY(click(QStringLiteral("aopGetButton")));
    if (!document.isEmpty()) {
        m_server->respond(200, document);
        QVERIFY(click(QStringLiteral("formDownloadButton")));
        QCOMPARE(m_server->requestCount(), 1);
    }
    QVERIFY(click(QStringLiteral("satelliteViewToggle")));
    QTRY_VERIFY(item(QStringLiteral("satelliteTile0")));
    QCOMPARE(text("satelliteUpdateTitle"), QStringLiteral("Last update:"));
    QVERIFY(shown(QStringLiteral("satelliteUpdateDate")));
    QCOMPARE(text("satelliteUpdateDate"), date);
}

void TestPrepassView::failedDownloadBringsTheButtonsBack()
{
    QVERIFY(connectWith(VyxBoard::VYX2, TxManager::PREPASS_ON_MODULE));
    QSignalSpy finished(m_bench->manager()->tx()->prepassProfile(), &PrepassProfile::aopDataDownloadFinished);
    m_server->respond(503, "down for maintenance");

    QVERIFY(click(QStringLiteral("formDownloadButton")));
    // The signal comes once per download, also for a failed one, and carries the text for the
    // user.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(),
             QStringLiteral("Unable to fetch last AOP data from server. Check your internet access."));
    QVERIFY(shown(QStringLiteral("formDownloadButton")));
    QVERIFY(!shown(QStringLiteral("formDownloadBusy")));
    // With no satellites loaded there is nothing to send to the module.
    QVERIFY(!item(QStringLiteral("aopSetButton"))->isEnabled());

    // Its tooltip stays hidden while the dashboard's notice of the failed
    // download shows, and shows on hover once the notice is gone.
    QObject *dashboard = m_bench->object(QStringLiteral("dashboardPage"));
    QVERIFY(dashboard->property("downloadNoticeShown").toBool());
    QQuickItem *button = item(QStringLiteral("formDownloadButton"));
    const QString tip = QStringLiteral("Download AOP data from ArgosWeb");
    QTest::mouseMove(m_bench->window(), button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    // Bounds the loop: if the notice never went away, the check after it would fail instead of the
    // test hanging.
    const QDeadlineTimer deadline(10000);
    while (dashboard->property("downloadNoticeShown").toBool() && !deadline.hasExpired()) {
        QVERIFY(!m_bench->itemWithText(m_bench->window()->contentItem(), tip));
        // Runs the event loop meanwhile; without it the notice's own time would not pass and the
        // tip could not try to open.
        QTest::qWait(50);
    }
    QVERIFY(!dashboard->property("downloadNoticeShown").toBool());
    // The pointer has rested on the button all along, so the tip has to appear without another
    // move.
    QTRY_VERIFY(m_bench->itemWithText(m_bench->window()->contentItem(), tip));

    QVERIFY(click(QStringLiteral("satelliteViewToggle")));
    QVERIFY(shown(QStringLiteral("satelliteDownloadButton")));
    QCOMPARE(text("satelliteUpdateTitle"), QStringLiteral("No satellite info available"));
}

void TestPrepassView::downloadButtonsShareOneDownload()
{
    QVERIFY(connectWith(VyxBoard::VYX2, TxManager::PREPASS_ON_MODULE));
    m_server->setTrickle(2); // the document takes a second or two to come

    // Both start at the value that fails below, so the test cannot pass if the step during the
    // download is not run or stops halfway.
    bool formShowedTheDownload = false;
    bool secondClickTaken = true;
    // Registered before the click that starts the download, because that click blocks until the
    // document has come. The step runs in between, once the busy sign shows.
    m_bench->whileBlocked([this] { return shown(QStringLiteral("satelliteDownloadBusy")); }, [&] {
        // Meanwhile, to the module form and its own download button.
        QVERIFY(click(QStringLiteral("dataViewToggle")));
        formShowedTheDownload = shown(QStringLiteral("formDownloadBusy")) && !shown(QStringLiteral("formDownloadButton"));
        // Expected to be false: the form's button is hidden during the download, and a hidden item
        // takes no click.
        secondClickTaken = click(QStringLiteral("formDownloadButton"));
    });
    QVERIFY(click(QStringLiteral("satelliteViewToggle")));
    QVERIFY(click(QStringLiteral("satelliteDownloadButton")));

    QVERIFY(formShowedTheDownload);
    QVERIFY(!secondClickTaken);
    // One request for two buttons. The step above left the data view showing, so the form's button
    // and its busy sign can be checked directly.
    QCOMPARE(m_server->requestCount(), 1);
    QVERIFY(shown(QStringLiteral("formDownloadButton")));
    QVERIFY(!shown(QStringLiteral("formDownloadBusy")));
    QVERIFY(item(QStringLiteral("aopSetButton"))->isEnabled());
}

void TestPrepassView::formFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent"); // the request of the field's Set; empty: not acceptable, nothing sent

    // The coordinate that is not typed keeps what the module reported, 43.5 or 1.25, and is sent
    // along, as Set writes both at once.
    const auto position = [](const char *name, const char *field, const char *typed, const char *shown,
                             const char *sent) { QTest::newRow(name) << field << typed << shown << sent; };
    position("latitude 90", "latitudeField", "90", "90", "AT+POS=90,1.25");
    position("latitude -90", "latitudeField", "-90", "-90", "AT+POS=-90,1.25");
    position("latitude 90.5", "latitudeField", "90.5", "90.5", "");
    position("latitude -90.5", "latitudeField", "-90.5", "-90.5", "");
    position("latitude, six decimals", "latitudeField", "45.123456", "45.123456", "AT+POS=45.123456,1.25");
    // The field refuses the key itself, so the text stays at six decimals and is still acceptable.
    position("latitude, a seventh decimal refused", "latitudeField", "45.1234567", "45.123456",
             "AT+POS=45.123456,1.25");
    // The comma can be typed and stays visible, but the number is not acceptable and Set is
    // greyed. Values are read in the English format.
    position("latitude, French comma", "latitudeField", "45,5", "45,5", "");
    // The e is refused as it is typed and the two digits remain, which makes 11 and not 10.
    position("latitude, exponent refused", "latitudeField", "1e1", "11", "AT+POS=11,1.25");
    position("latitude, a minus alone", "latitudeField", "-", "-", "");
    position("longitude 180", "longitudeField", "180", "180", "AT+POS=43.5,180");
    position("longitude 180.5", "longitudeField", "180.5", "180.5", "");
    position("longitude -180.5", "longitudeField", "-180.5", "-180.5", "");
    position("longitude 120.25", "longitudeField", "120.25", "120.25", "AT+POS=43.5,120.25");
    position("longitude, six decimals", "longitudeField", "-179.123456", "-179.123456", "AT+POS=43.5,-179.123456");

    // The prediction from now on for the duration (NOW+<days>d), then min.
    // elevation, max. elevation, min. pass duration and the fixed settings.
    const QString line = QStringLiteral("AT+PREPASS_CFG=43.5,1.25,NOW,NOW+%1d,%2,90,%3,1000,5,30");
    // The three values are duration, minimum elevation and minimum pass duration: { "182", "5",
    // "5" } ends the period at NOW+182d and sends 5 for the other two. An empty list leaves the
    // expected request empty, which means that nothing may be sent.
    const auto prediction = [&](const char *name, const char *field, const char *typed, const char *shown,
                                const QStringList &values) {
        QTest::newRow(name) << field << typed << shown
                            << (values.isEmpty() ? QString() : line.arg(values.at(0), values.at(1), values.at(2)));
    };
    prediction("duration 182", "durationField", "182", "182", { "182", "5", "5" });
    prediction("duration 183", "durationField", "183", "183", {});
    // Zero is in range: the period then ends on the day it starts.
    prediction("duration 0", "durationField", "0", "0", { "0", "5", "5" });
    prediction("duration, a minus refused", "durationField", "-1", "1", { "1", "5", "5" });
    prediction("min. pass duration 60", "minPassDurationField", "60", "60", { "2", "5", "60" });
    prediction("min. pass duration 61", "minPassDurationField", "61", "61", {});
    // Equal to the fixed maximum of 90 and still accepted.
    prediction("min. elevation 90", "minElevationField", "90", "90", { "2", "90", "5" });
    prediction("min. elevation 90.5", "minElevationField", "90.5", "90.5", {});
    prediction("min. elevation, two decimals", "minElevationField", "12.25", "12.25", { "2", "12.25", "5" });
    prediction("min. elevation, a third decimal refused", "minElevationField", "12.255", "12.25",
               { "2", "12.25", "5" });
    prediction("min. elevation, French comma", "minElevationField", "12,5", "12,5", {});
}

void TestPrepassView::formFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, sent);

    SimulatedBoard *board = connectWith(VyxBoard::VYX2, TxManager::PREPASS_ON_MODULE);
    QVERIFY(board);
    // What the module reports, in the English format.
    QVERIFY(click(QStringLiteral("positionGetButton")));
    QVERIFY(click(QStringLiteral("predictionGetButton")));
    const QStringList fields { "latitudeField", "longitudeField", "durationField", "minElevationField",
                               "minPassDurationField" };
    const QStringList reported { "43.5", "1.25", "2", "5", "5" };
    // The fields must hold the module's values before one of them is changed: the expected
    // requests contain the untouched ones.
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(text(fields.at(i)), reported.at(i));
    board->device().clearRequests();

    // Latitude and longitude share this part of their names; the other fields belong to the
    // prediction.
    const QString set = field.contains(QStringLiteral("itude")) ? QStringLiteral("positionSetButton")
                                                                : QStringLiteral("predictionSetButton");
    QVERIFY(m_bench->typeText(field, typed));
    QCOMPARE(text(field), shown);
    // An empty request stands for an input that is not acceptable, so one column decides the
    // field's state, the button's state and what the board receives.
    QCOMPARE(item(field)->property("acceptableInput").toBool(), !sent.isEmpty());
    QCOMPARE(item(set)->isEnabled(), !sent.isEmpty());

    // Clicked even when greyed: the click reaches the button, and the comparison below shows that
    // it sends nothing.
    QVERIFY(click(set));
    QCOMPARE(requestsWithDates(board->device().requests()), sent.isEmpty() ? QStringList() : QStringList { sent });
}

void TestPrepassView::positionIsKeptToTheSixthDecimal()
{
    SimulatedBoard *board = connectWith(VyxBoard::VYX2, TxManager::PREPASS_ON_MODULE);
    QVERIFY(board);
    // Six decimals in both values, the negative longitude close to its limit, so that a detour
    // through a shorter number format would show as changed digits.
    board->script().setAnswer(AtCmdHandler::POS, { "+POS=43.123456,-179.654321" });
    QVERIFY(click(QStringLiteral("positionGetButton")));
    QCOMPARE(text("latitudeField"), QStringLiteral("43.123456"));
    QCOMPARE(text("longitudeField"), QStringLiteral("-179.654321"));

    // Set again: the module stays where it is.
    board->script().clearHooks();
    board->device().clearRequests();
    // Nothing was typed since the Get, so the request must repeat the reported digits exactly.
    QVERIFY(click(QStringLiteral("positionSetButton")));
    QCOMPARE(board->device().requests(), QStringList { "AT+POS=43.123456,-179.654321" });

    // A refused Set shows the stored position again.
    board->script().setError(AtCmdHandler::POS, 3);
    QVERIFY(m_bench->typeText(QStringLiteral("latitudeField"), QStringLiteral("12")));
    QVERIFY(click(QStringLiteral("positionSetButton")));
    // The typed 12 is gone: after the refusal the field goes back to what the program has stored,
    // so it does not show a position the module did not take.
    QCOMPARE(text("latitudeField"), QStringLiteral("43.123456"));
}

void TestPrepassView::roamletFormWritesEachAcceptableEdit()
{
    QVERIFY(connectWith(VyxBoard::ROAMLET, TxManager::PREPASS_ON_MODULE));
    PrepassProfile *profile = m_bench->manager()->tx()->prepassProfile();

    // The Roamlet's form has no Set button here: an acceptable text goes to the profile while it
    // is typed, which the next lines read back.
    QVERIFY(m_bench->typeText(QStringLiteral("minElevationField"), QStringLiteral("12.5")));
    QCOMPARE(text("minElevationField"), QStringLiteral("12.5"));
    QCOMPARE(profile->config().minElevation(), 12.5);
    // What the validator refuses stays in the field, in red, and out of the profile.
    QVERIFY(m_bench->typeText(QStringLiteral("minElevationField"), QStringLiteral("90.5")));
    QCOMPARE(text("minElevationField"), QStringLiteral("90.5"));
    QVERIFY(!item(QStringLiteral("minElevationField"))->property("acceptableInput").toBool());
    // Each key counts: 9, then 90, were acceptable on the way to 90.5, so the profile keeps 90.
    QCOMPARE(profile->config().minElevation(), 90.0);

    QVERIFY(m_bench->typeText(QStringLiteral("minPassDurationField"), QStringLiteral("61")));
    // In the same way the 6 was stored before the second key made 61, which is above the limit of
    // 60.
    QCOMPARE(profile->config().minPassDuration(), quint8(6));
    QVERIFY(m_bench->typeText(QStringLiteral("minPassDurationField"), QStringLiteral("45")));
    QCOMPARE(profile->config().minPassDuration(), quint8(45));
    QVERIFY(m_bench->board()->device().requests().isEmpty()); // the upload sends them

    // The module's answer shows in the fields.
    QVERIFY(click(QStringLiteral("predictionGetButton")));
    // The Get replaces the typed 90.5 and 45, also where the field held a refused text.
    QCOMPARE(text("minElevationField"), QStringLiteral("5"));
    QCOMPARE(text("minPassDurationField"), QStringLiteral("5"));
}

void TestPrepassView::orbitDataGetAndSet()
{
    SimulatedBoard *board = connectWith(VyxBoard::VYX2, TxManager::PREPASS_ON_MODULE);
    QVERIFY(board);
    QQuickItem *set = item(QStringLiteral("aopSetButton"));
    QVERIFY(!set->isEnabled());

    // The module's own table brings satellites: Set can send them back.
    QVERIFY(click(QStringLiteral("aopGetButton")));
    QCOMPARE(board->device().requests(), QStringList { "AT+AOP=?" });
    QTRY_VERIFY(set->isEnabled());
    // With satellites loaded, a pending acknowledgement alone is enough to grey the button. It has
    // to be cleared before the click below.
    m_bench->manager()->tx()->setAckPending(true);
    QVERIFY(!set->isEnabled());
    m_bench->manager()->tx()->setAckPending(false);

    board->device().clearRequests();
    QVERIFY(click(set));
    const QStringList requests = board->device().requests();
    // The request for the orbit data comes first and those for the satellites are among the ones
    // that follow. On a failure the whole list is printed.
    QVERIFY2(!requests.isEmpty() && requests.first().startsWith(QStringLiteral("AT+AOP=")), qPrintable(requests.join(' ')));
    QVERIFY2(requests.filter(QStringLiteral("AT+SAT=")).size() > 0, qPrintable(requests.join(' ')));
}

void TestPrepassView::nextPass()
{
    SimulatedBoard *board = connectWith(VyxBoard::MOX, TxManager::PREPASS_ON_MODULE);
    QVERIFY(board);
    board->setAnswerDelay(AtCmdHandler::NEXTPASS, 300); // long enough to be seen
    // False until the step below has seen the busy sign in place of the button, so a step that is
    // never run fails the test.
    bool busyShown = false;
    m_bench->whileBlocked([this] { return shown(QStringLiteral("nextPassBusy")); },
                          [&] { busyShown = !shown(QStringLiteral("nextPassButton")); });
    QVERIFY(click(QStringLiteral("nextPassButton")));

    QVERIFY(busyShown);
    // Looked for among the requests rather than compared with the whole list, which leaves room
    // for others sent along with it.
    QVERIFY(board->device().requests().contains(QStringLiteral("AT+NEXTPASS=?")));
    QTRY_VERIFY(!shown(QStringLiteral("nextPassBusy")));
    QVERIFY(shown(QStringLiteral("nextPassButton")));
    // The module's pass, named after the downloaded orbit data (fetched first, none being loaded).
    QQuickItem *row = passRow(QStringLiteral("nextPassList"), 0);
    QVERIFY(row);
    QCOMPARE(cell(row, 0), QStringLiteral("S0"));
    // In the default answer of the server only the satellite at index 1 has its downlink off.
    QCOMPARE(cell(row, 1), QStringLiteral("ON"));
    QCOMPARE(cell(row, 2), QStringLiteral("45.00"));
    QCOMPARE(cell(row, 3), QStringLiteral("Mon Jan 5, 10:02:00"));
    QCOMPARE(cell(row, 4), QStringLiteral("00:12:00"));
}

// Starts an application with a graphical interface, which the window needs, unlike the payload
// tests.
QTEST_MAIN(TestPrepassView)
#include "tst_prepassview.moc"
