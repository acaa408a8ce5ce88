// The program at rest: the real main window, left alone for 10 s on the
// connection page with no board, then for 10 s on the dashboard of a
// simulated VYX2 that runs no sequence. Prints, for each, the frames the main
// window drew, the clock's ticks meanwhile and the CPU time the process used.
// At rest the connection page draws nothing, and the dashboard only its
// clock's second: a frame a tick. Exits with 1 when the connection page draws
// a frame or the dashboard more than two frames a tick. Run by hand, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise:
//
//   idle_bench [SECONDS]      (default 10 each)
//   xvfb-run -a env QT_QPA_PLATFORM=xcb idle_bench
//
// Under xcb Qt Quick draws with its threaded render loop, as on a desktop.
// The offscreen platform's software loop draws a second frame when the
// clock's new text is not as wide as the last one (its digits are not all
// equally wide): the layout it sits in moves after the first frame.

#include "simulatedboard.h"
#include "startup.h"
#include "txmanager.h"
#include "vyxmanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

// Frames a tick of the dashboard's clock may cost (see above).
constexpr int MaxFramesPerTick = 2;

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// User and system CPU time of the process, in seconds.
double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Rest
{
    int frames = 0;
    int ticks = 0;
    double cpuPercent = 0;
};

// Frames drawn, clock ticks and CPU used while the event loop runs untouched.
Rest measure(QQuickWindow *window, TxManager *tx, int seconds)
{
    Rest rest;
    const QMetaObject::Connection counting =
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&rest] { ++rest.frames; });
    const QMetaObject::Connection ticking =
            QObject::connect(tx, &TxManager::utcTimeChanged, window, [&rest] { ++rest.ticks; });
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = cpuSeconds();
    settle(seconds * 1000);
    rest.cpuPercent = 100 * (cpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
    QObject::disconnect(counting);
    QObject::disconnect(ticking);
    return rest;
}

void print(const char *situation, int seconds, const Rest &rest)
{
    std::printf("%s, %d s: %d frames (%d clock ticks), CPU %.1f %%\n", situation, seconds, rest.frames, rest.ticks,
                rest.cpuPercent);
    std::fflush(stdout);
}

bool pagesBuilt(const QQuickWindow *window)
{
    const QList<QObject *> objects = window->findChildren<QObject *>();
    for (const QObject *object : objects) {
        // Loader.Ready
        if (object->inherits("QQuickLoader") && object->property("status").toInt() != 1)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A settings store and working directory of the bench's own, of a user
    // who has seen the welcome text.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    QDir::setCurrent(dir.path());

    QGuiApplication app(argc, argv);
    const int seconds = app.arguments().size() > 1 ? qMax(1, app.arguments().at(1).toInt()) : 10;
    QSettings(QStringLiteral("Ortane"), QStringLiteral("VyxGUI")).setValue(QStringLiteral("firstVisit"), false);

    QQmlApplicationEngine engine;
    if (!Startup::start(engine, Startup::optionsFromEnvironment()))
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    const int managerType = qmlTypeId("com.ortane.qml", 1, 0, "VyxManager");
    auto *manager = engine.singletonInstance<VyxManager *>(managerType);
    if (!window || !manager || !waitFor([window] { return window->isExposed() && pagesBuilt(window); }, 60000)) {
        std::fprintf(stderr, "The main window did not come up\n");
        return 2;
    }
    // The start's last frames.
    settle(1000);
    const Rest connectionPage = measure(window, manager->tx(), seconds);
    print("connection page, no board", seconds, connectionPage);

    SimulatedBoard board(VyxBoard::VYX2);
    if (!board.start()) {
        std::fprintf(stderr, "No pseudo-terminal for the simulated board\n");
        return 2;
    }
    manager->connect(VyxBoard::VYX2, board.portName(), QStringLiteral("Default"));
    if (!manager->board()) {
        std::fprintf(stderr, "The simulated VYX2 did not connect\n");
        return 2;
    }
    // The reads after the connection, and the dashboard's first frames.
    settle(2000);
    const Rest dashboard = measure(window, manager->tx(), seconds);
    print("dashboard, VYX2 connected, no sequence", seconds, dashboard);

    manager->disconnect();

    const bool met = connectionPage.frames == 0 && dashboard.frames <= MaxFramesPerTick * dashboard.ticks;
    std::printf("%s\n", met ? "figures met" : "FIGURES MISSED");
    return met ? 0 : 1;
}
