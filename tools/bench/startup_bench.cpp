// Start-up time of VyxGUI: from process start to the main window's first
// frame, against a bare Material ApplicationWindow started the same way (the
// same start-up function and resources, only the main QML file differs).
// Each is started as a fresh process, alternately; the medians and their
// ratio are printed. Run by hand:
//
//   startup_bench [RUNS]      (default 15 each; QT_QPA_PLATFORM as set)

#include "startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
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

    // The children run in a settings store and working directory of their own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    QDir::setCurrent(dir.path());

    const QString self = QCoreApplication::applicationFilePath();
    const QString appQml = QStringLiteral("qrc:/qml/main.qml");
    const QString bareQml = QUrl::fromLocalFile(bare).toString();
    // One of each first, unmeasured: the disk cache warms up.
    timeToFirstFrame(self, appQml, environment);
    timeToFirstFrame(self, bareQml, environment);

    QList<double> appTimes;
    QList<double> bareTimes;
    for (int i = 0; i < runs; ++i) {
        const double a = timeToFirstFrame(self, appQml, environment);
        const double b = timeToFirstFrame(self, bareQml, environment);
        if (a < 0 || b < 0) {
            QTextStream(stderr) << "A child did not show its first frame\n";
            return 1;
        }
        appTimes << a;
        bareTimes << b;
    }
    const double appMedian = median(appTimes);
    const double bareMedian = median(bareTimes);
    QTextStream(stdout) << "runs: " << runs << " each\n"
                        << "VyxGUI main window, first frame: " << appMedian << " ms (median)\n"
                        << "bare Material ApplicationWindow, first frame: " << bareMedian << " ms (median)\n"
                        << "ratio: " << appMedian / bareMedian << " (to reach: at most 1.5)\n";
    return 0;
}
