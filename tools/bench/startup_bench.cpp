// Start-up time of VyxGUI: from process start to the main window's first
// frame, against a bare Material ApplicationWindow started the same way (the
// same start-up function and resources, only the main QML file differs).
// VyxGUI starts twice over: on a first visit (no settings store yet: the
// welcome text shows) and for a returning user (the store a closed session
// leaves). Each is started as a fresh process, in turn; the medians are
// printed, VyxGUI's each on its line with its ratio to the bare window. Run
// by hand:
//
//   startup_bench [RUNS]      (default 15 each; QT_QPA_PLATFORM as set)

#include "startup.h"
#include "vyxmanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

constexpr char ChildOption[] = "--child";

const char BareWindow[] = R"(import QtQuick
import QtQuick.Controls
ApplicationWindow { visible: true; width: 1350; height: 850; title: "bare" }
)";

// In the child: the start-up, then exit at the first frame.
int runChild(int argc, char *argv[], const QUrl &mainQml)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    Startup::Options options;
    options.mainQml = mainQml;
    if (!Startup::start(engine, options))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        std::fputs("frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}

// What a returning user's session left in the store: the interface's keys
// (the welcome text was closed) and the manager's own groups.
void writeReturningUserStore(const QString &configDir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir);
    QCoreApplication::setOrganizationName(QStringLiteral("Ortane"));
    QCoreApplication::setApplicationName(QStringLiteral("VyxGUI"));
    QSettings settings;
    settings.setValue(QStringLiteral("firstVisit"), false);
    settings.setValue(QStringLiteral("windowWidth"), 1350);
    settings.setValue(QStringLiteral("windowHeight"), 850);
    VyxManager().saveSettings();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Milliseconds from the process's start to its "frame" line; -1 on failure.
double timeToFirstFrame(const QString &program, const QString &mainQml, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(program, { QString::fromLatin1(ChildOption), mainQml });
    if (!child.waitForStarted(10000))
        return -1;
    QByteArray out;
    while (!out.contains("frame\n")) {
        if (!child.waitForReadyRead(20000))
            return -1;
        out += child.readAllStandardOutput();
    }
    const double elapsed = clock.nsecsElapsed() / 1e6;
    child.waitForFinished(10000);
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], ChildOption) == 0)
        return runChild(argc, argv, QUrl(QString::fromLocal8Bit(argv[2])));

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    QTemporaryDir dir;
    const QString bare = dir.filePath(QStringLiteral("bare.qml"));
    QFile file(bare);
    if (!file.open(QIODevice::WriteOnly) || file.write(BareWindow) < 0)
        return 1;
    file.close();

    // The children run in a working directory of their own, each case in a
    // settings store of its own. A child stores the interface's settings as
    // it ends: a first visit gets an empty store at every run.
    QDir::setCurrent(dir.path());
    const QString returningStore = dir.filePath(QStringLiteral("returning"));
    writeReturningUserStore(returningStore);

    struct Case
    {
        const char *name;
        QString mainQml;
        QString store; // empty: a new, empty one at every run
        QList<double> times;
    };
    Case cases[] = {
        { "bare Material ApplicationWindow", QUrl::fromLocalFile(bare).toString(), dir.filePath(QStringLiteral("bare")),
          {} },
        { "VyxGUI, first visit", QStringLiteral("qrc:/qml/main.qml"), QString(), {} },
        { "VyxGUI, returning user", QStringLiteral("qrc:/qml/main.qml"), returningStore, {} },
    };
    int emptyStores = 0;
    const auto environment = [&](const Case &c) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           c.store.isEmpty() ? dir.filePath(QStringLiteral("first-%1").arg(++emptyStores)) : c.store);
        return environment;
    };

    const QString self = QCoreApplication::applicationFilePath();
    // One of each first, unmeasured: the disk cache warms up.
    for (const Case &c : cases)
        timeToFirstFrame(self, c.mainQml, environment(c));
    for (int i = 0; i < runs; ++i) {
        for (Case &c : cases) {
            const double elapsed = timeToFirstFrame(self, c.mainQml, environment(c));
            if (elapsed < 0) {
                QTextStream(stderr) << c.name << ": the child did not show its first frame\n";
                return 1;
            }
            c.times << elapsed;
        }
    }

    const double bareMedian = median(cases[0].times);
    QTextStream out(stdout);
    out << "runs: " << runs << " each\n"
        << cases[0].name << ", first frame: " << QString::number(bareMedian, 'f', 1) << " ms (median)\n";
    for (const Case &c : cases) {
        if (&c == &cases[0])
            continue;
        const double appMedian = median(c.times);
        out << c.name << ", first frame: " << QString::number(appMedian, 'f', 1) << " ms (median), ratio "
            << QString::number(appMedian / bareMedian, 'f', 2) << "\n";
    }
    return 0;
}
