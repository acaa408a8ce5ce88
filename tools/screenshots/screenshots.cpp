// Takes the README's screenshots of the real main window, offscreen: the
// connection page and a connected VYX2 (on a simulated board), in the dark
// and the light theme. Run by tools/screenshots.sh.
//
//   vyx-screenshots OUTPUT_DIR

#include "simulatedboard.h"
#include "startup.h"
#include "vyxmanager.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool shoot(const QString &path, bool darkTheme, bool connected)
{
    {
        QSettings settings(QStringLiteral("Ortane"), QStringLiteral("VyxGUI"));
        settings.setValue(QStringLiteral("darkTheme"), darkTheme);
        settings.setValue(QStringLiteral("firstVisit"), false);
        settings.setValue(QStringLiteral("module"), int(VyxBoard::VYX2));
    }
    QQmlApplicationEngine engine;
    if (!Startup::start(engine, Startup::Options()))
        return false;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return false;

    SimulatedBoard board(VyxBoard::VYX2);
    if (connected) {
        auto *manager = engine.singletonInstance<VyxManager *>(qmlTypeId("com.ortane.qml", 1, 0, "VyxManager"));
        if (!board.start() || !manager)
            return false;
        manager->connect(VyxBoard::VYX2, board.portName(), QStringLiteral("Default"));
        for (int i = 0; i < 3; ++i)
            board.device().sendLine(QStringLiteral("+RX=48454C4C4F20%1").arg(i));
    }
    settle(1500);
    const QImage image = window->grabWindow();
    engine.rootObjects().constFirst()->deleteLater();
    return !image.isNull() && image.save(path);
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
    // A settings store of its own: never the user's.
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    QTemporaryDir workingDir;
    QDir::setCurrent(workingDir.path());

    struct Shot
    {
        const char *name;
        bool dark;
        bool connected;
    };
    const Shot shots[] = {
        { "connection-dark.png", true, false },
        { "connection-light.png", false, false },
        { "dashboard-vyx2-dark.png", true, true },
        { "dashboard-vyx2-light.png", false, true },
    };
    for (const Shot &shot : shots) {
        const QString path = out.filePath(QString::fromLatin1(shot.name));
        if (!shoot(path, shot.dark, shot.connected)) {
            QTextStream(stderr) << "Unable to take " << path << "\n";
            return 1;
        }
        QTextStream(stdout) << path << "\n";
    }
    return 0;
}
