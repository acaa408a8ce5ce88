// Takes the README's screenshots of the real main window, driven as a user
// drives it: the UI test bench (tests/app/support/uitestbench.h) starts the
// program, and every scene clicks and types through the window on simulated
// boards, the orbit data served from the loopback. The pictures: the
// connection page, and the dashboard on a VYX2 running a sequence, with its
// imported passes, with its satellites, and on a Roamlet with its sensors
// read back, in the dark and the light theme. Run by tools/screenshots.sh.
//
//   vyx-screenshots OUTPUT_DIR
//
// A step that does not come about in time stops the tool with its name, and
// so does a QML warning: no picture of a broken window is kept.

#include "httptestserver.h"
#include "logger.h"
#include "orbitdocument.h"
#include "prepassmodel.h"
#include "prepassprofile.h"
#include "satelliteaopmodel.h"
#include "simulatedboard.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// The orbit data of the served document; the pass file names the same satellites.
const QStringList Satellites { "S1", "S2", "S3", "S4", "S5", "S6" };
constexpr int DownlinkOff = 2; // S3
const QString PassFileName = QStringLiteral("passes.csv");

// Up to a minute: the machine may be busy.
constexpr int StepTimeout = 60000;
constexpr int RecentLogLines = 30;

// A pass file of the next hours, as the orbit-data web site exports them.
bool writePassFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "Satellite,Start date/time,Middle date/time,End date/time,Duration,"
           "Middle elevation,Start azimuth,Middle azimuth,End azimuth\n";
    const QStringList elevations { "12.5", "47.25", "21", "68.5", "8.75", "33", "55.5", "17.25" };
    // The first pass under way, the next one to come.
    QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-300);
    for (int i = 0; i < elevations.size(); ++i) {
        const QString date = start.toString(QStringLiteral("MM-dd-yyyy hh:mm:ss"));
        out << Satellites.at(i % Satellites.size()) << ',' << date << ',' << date << ',' << date << ",00:1"
            << i % 4 << ":00," << elevations.at(i) << ",10,90,170\n";
        start = start.addSecs(2400 + 600 * (i % 3));
    }
    return true;
}

// One picture: the program started afresh in the scene's theme and window
// size, connected through the connection page when the scene has a board.
class Scene
{
public:
    using Steps = std::function<bool(Scene &)>;

    Scene(const char *file, bool dark, VyxBoard::Module board, Steps steps)
        : m_file(file)
        , m_dark(dark)
        , m_board(board)
        , m_steps(std::move(steps))
    {
    }

    QString file() const { return QString::fromLatin1(m_file); }

    // Takes the picture into `path`; false when a step failed (failure()).
    bool shoot(const QString &path, const HttpTestServer &server);
    // The first step that failed, with the traffic log up to it.
    QString failure() const;

    // ---- What the steps do, as a user does -------------------------------
    // False, and the step named as the failure, unless `done`.
    bool check(bool done, const QString &step);
    bool waitFor(const std::function<bool()> &condition, const QString &step);
    QQuickItem *item(const QString &objectName) const;
    bool click(const QString &objectName);
    bool click(QQuickItem *item, const QString &step);
    // Types into the field and presses Enter.
    bool enter(const QString &field, const QString &text);
    bool addPayloads(const QStringList &messages);
    bool importPasses();
    bool downloadOrbitData(const QString &button);
    SimulatedBoard &board() const { return *m_bench->board(); }

private:
    // The pointer away from every control, no tooltip or notice left, the
    // page in place and drawn.
    bool settle();

    const char *m_file;
    bool m_dark;
    VyxBoard::Module m_board;
    Steps m_steps;
    std::unique_ptr<UiTestBench> m_bench;
    QString m_failure;
    // The traffic log's latest lines, for the report of a failed step.
    QStringList m_recentLog;
};

bool Scene::shoot(const QString &path, const HttpTestServer &server)
{
    m_failure.clear();
    m_recentLog.clear();
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("darkTheme"), m_dark);
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    // The dashboard's three columns want more than 1670 pixels.
    const bool dashboard = m_board != VyxBoard::NA;
    m_bench->setSetting(QStringLiteral("windowWidth"), dashboard ? 1860 : 1350);
    m_bench->setSetting(QStringLiteral("windowHeight"), dashboard ? 1020 : 850);
    {
        // The bench's working directory: its config.ini names the server.
        QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
        config.setValue(QStringLiteral("Prepass/aopWebRequestUrl"),
                        server.url(QStringLiteral("/uda/resources/allcast")).toString());
    }
    if (!check(m_bench->start(), QStringLiteral("start")))
        return false;
    QObject::connect(m_bench->manager()->logger(), &Logger::logCreated, m_bench.get(), [this](const QString &line) {
        m_recentLog.append(line);
        if (m_recentLog.size() > RecentLogLines)
            m_recentLog.removeFirst();
    });
    const bool ready = (!dashboard || check(m_bench->connectBoard(m_board), QStringLiteral("connect")))
            && (!m_steps || m_steps(*this)) && settle()
            && check(m_bench->noWarnings(), QStringLiteral("a window without QML warnings"));
    const QImage image = ready ? m_bench->window()->grabWindow() : QImage();
    m_bench.reset();
    return ready && check(!image.isNull() && image.save(path), QStringLiteral("save ") + path);
}

QString Scene::failure() const
{
    return m_failure + QStringLiteral("\nThe traffic log up to it:\n") + m_recentLog.join(QLatin1Char('\n'));
}

bool Scene::check(bool done, const QString &step)
{
    if (!done && m_failure.isEmpty())
        m_failure = step;
    return done;
}

bool Scene::waitFor(const std::function<bool()> &condition, const QString &step)
{
    return check(QTest::qWaitFor(condition, StepTimeout), step);
}

QQuickItem *Scene::item(const QString &objectName) const
{
    return m_bench->item(objectName);
}

bool Scene::click(const QString &objectName)
{
    return waitFor([&] { return UiTestBench::isShown(item(objectName)); }, objectName + QStringLiteral(" shown"))
            && check(m_bench->click(objectName), QStringLiteral("click ") + objectName);
}

bool Scene::click(QQuickItem *target, const QString &step)
{
    return check(m_bench->click(target), step);
}

bool Scene::enter(const QString &field, const QString &text)
{
    if (!waitFor([&] { return UiTestBench::isShown(item(field)); }, field + QStringLiteral(" shown"))
        || !check(m_bench->typeText(field, text), QStringLiteral("type into ") + field))
        return false;
    m_bench->keyClick(Qt::Key_Return);
    return true;
}

bool Scene::addPayloads(const QStringList &messages)
{
    for (int row = 0; row < messages.size(); ++row) {
        const QString name = QStringLiteral("txPayloadRow") + QString::number(row);
        // A new row grows into its place: typed into once it stands.
        const auto added = [&] {
            QQuickItem *delegate = item(name);
            return delegate && delegate->scale() == 1.0 && delegate->opacity() == 1.0;
        };
        if (!click(QStringLiteral("txAddButton")) || !waitFor(added, name + QStringLiteral(" added"))
            || !enter(QStringLiteral("txPayloadField") + QString::number(row), messages.at(row)))
            return false;
    }
    return true;
}

bool Scene::importPasses()
{
    QObject *dialog = m_bench->object(QStringLiteral("passFileDialog"));
    const auto dialogShown = [dialog] { return dialog->property("visible").toBool(); };
    // The file's entry in the dialog's list (its delegate), then Open.
    QQuickItem *entry = nullptr;
    const auto listed = [&] {
        QQuickItem *list = item(QStringLiteral("fileDialogListView"));
        entry = list ? m_bench->itemWithText(list, PassFileName) : nullptr;
        while (entry && !entry->objectName().startsWith(QStringLiteral("fileDialogDelegate")))
            entry = entry->parentItem();
        return entry != nullptr;
    };
    QQuickItem *open = nullptr;
    const auto openShown = [&] {
        return (open = m_bench->itemWithText(m_bench->window()->contentItem(), QStringLiteral("Open"))) != nullptr;
    };
    return check(dialog, QStringLiteral("the pass file dialog")) && click(QStringLiteral("importPassesButton"))
            && waitFor(dialogShown, QStringLiteral("the pass file dialog shown"))
            && waitFor(listed, PassFileName + QStringLiteral(" listed in the dialog"))
            && click(entry, QStringLiteral("choose ") + PassFileName)
            && waitFor(openShown, QStringLiteral("the dialog's Open button")) && click(open, QStringLiteral("Open"))
            && waitFor([&] { return !dialogShown(); }, QStringLiteral("the pass file dialog closed"))
            && waitFor([&] { return m_bench->manager()->tx()->prepassListModel()->rowCount() > 0; },
                       QStringLiteral("the passes imported"));
}

bool Scene::downloadOrbitData(const QString &button)
{
    // The download runs inside the click.
    return click(button + QStringLiteral("Button"))
            && waitFor([&] { return m_bench->manager()->tx()->prepassProfile()->satelliteAopModel()->rowCount() > 0; },
                       QStringLiteral("the orbit data downloaded"));
}

bool Scene::settle()
{
    QQuickWindow *window = m_bench->window();
    QTest::mouseMove(window, QPoint(1, window->height() - 1));
    QObject *stack = m_bench->object(QStringLiteral("pageStack"));
    // Tooltips, the dashboard's notices among them, come and go by the clock.
    const auto noToolTip = [window] {
        const QList<QObject *> objects = window->findChildren<QObject *>();
        return std::none_of(objects.cbegin(), objects.cend(), [](const QObject *object) {
            return object->inherits("QQuickToolTip") && object->property("visible").toBool();
        });
    };
    if (!waitFor([stack] { return stack && !stack->property("busy").toBool(); }, QStringLiteral("the page in place"))
        || !waitFor(noToolTip, QStringLiteral("no tooltip or notice showing")))
        return false;
    QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
    window->update();
    return check(drawn.wait(StepTimeout), QStringLiteral("the window drawn"));
}

// ---- The scenes --------------------------------------------------------------

bool runningSequence(Scene &scene)
{
    if (!scene.addPayloads({ "0A0B0C0D", "48454C4C4F202020", "0102030405060708090A0B0C0D0E0F10" }))
        return false;
    // Three repeats: the spin box's up arrow twice.
    QQuickItem *repeat = scene.item(QStringLiteral("txRepeatBox"));
    auto *up = repeat ? repeat->property("up").value<QObject *>() : nullptr;
    auto *upArrow = up ? up->property("indicator").value<QQuickItem *>() : nullptr;
    if (!scene.check(upArrow, QStringLiteral("the repeat box")) || !scene.click(upArrow, QStringLiteral("repeat up"))
        || !scene.click(upArrow, QStringLiteral("repeat up"))
        || !scene.check(repeat->property("value").toInt() == 3, QStringLiteral("three repeats"))
        || !scene.click(QStringLiteral("txStartButton")))
        return false;
    // Data the module received meanwhile.
    for (int i = 0; i < 3; ++i)
        scene.board().device().sendLine(QStringLiteral("+RX=48454C4C4F20%1").arg(i));
    // The first payload sent once, the countdown to the next one running.
    return scene.waitFor(
            [&] {
                QQuickItem *counter = scene.item(QStringLiteral("txPayloadCounter0"));
                return counter && counter->property("text").toString().startsWith(QLatin1String("<b>1</b>"));
            },
            QStringLiteral("the first transmission"));
}

bool importedPasses(Scene &scene)
{
    // The orbit data first: they tell the passes' downlinks.
    return scene.click(QStringLiteral("prepassRadio")) && scene.click(QStringLiteral("satelliteViewToggle"))
            && scene.downloadOrbitData(QStringLiteral("satelliteDownload"))
            && scene.click(QStringLiteral("dataViewToggle")) && scene.importPasses();
}

bool satellites(Scene &scene)
{
    return scene.click(QStringLiteral("prepassRadio")) && scene.click(QStringLiteral("satelliteViewToggle"))
            && scene.downloadOrbitData(QStringLiteral("satelliteDownload"));
}

bool sensors(Scene &scene)
{
    return scene.click(QStringLiteral("sensorsRefreshButton"));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: vyx-screenshots OUTPUT_DIR\n";
        return 2;
    }
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    // Controls follow the pointer, as on any desktop.
    QGuiApplication::styleHints()->setUseHoverEffects(true);

    // A home of its own, whose documents folder the file dialogs open.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    const QDir documents(home.filePath(QStringLiteral("Documents")));
    if (!QDir().mkpath(documents.path()) || !writePassFile(documents.filePath(PassFileName))) {
        QTextStream(stderr) << "Unable to write the pass file in " << documents.path() << "\n";
        return 1;
    }

    HttpTestServer server;
    if (!server.listen()) {
        QTextStream(stderr) << "Unable to serve the orbit data on the loopback\n";
        return 1;
    }
    // Made an hour ago.
    const QString made = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
    server.respond(200, orbitDocument(Satellites, DownlinkOff, made));

    Scene scenes[] = {
        { "connection-dark.png", true, VyxBoard::NA, {} },
        { "connection-light.png", false, VyxBoard::NA, {} },
        { "dashboard-vyx2-dark.png", true, VyxBoard::VYX2, runningSequence },
        { "dashboard-vyx2-light.png", false, VyxBoard::VYX2, runningSequence },
        { "passes-vyx2-dark.png", true, VyxBoard::VYX2, importedPasses },
        { "satellites-vyx2-dark.png", true, VyxBoard::VYX2, satellites },
        { "sensors-roamlet-dark.png", true, VyxBoard::ROAMLET, sensors },
    };
    for (Scene &scene : scenes) {
        const QString path = out.filePath(scene.file());
        if (!scene.shoot(path, server)) {
            QTextStream(stderr) << "Unable to take " << path << ": " << scene.failure() << "\n";
            return 1;
        }
        QTextStream(stdout) << path << "\n";
    }
    return 0;
}
