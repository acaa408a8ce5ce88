// Takes the README's screenshots of the real main window: the connection
// page and the dashboard on simulated boards (a VYX2 running a sequence, its
// imported passes and its satellites, a Roamlet's sensors), in the dark and
// the light theme. Run by tools/screenshots.sh.
//
//   vyx-screenshots OUTPUT_DIR

#include "simulatedboard.h"
#include "startup.h"
#include "txmanager.h"
#include "vyxmanager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

QObject *find(QQmlApplicationEngine &engine, const QString &objectName)
{
    for (QObject *root : engine.rootObjects()) {
        if (root->objectName() == objectName)
            return root;
        if (QObject *found = root->findChild<QObject *>(objectName))
            return found;
    }
    return nullptr;
}

// A pass file of the next hours, as the orbit-data web site exports them.
QString writePassFile(const QDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("passes.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QTextStream out(&file);
    out << "Satellite,Start date/time,Middle date/time,End date/time,Duration,"
           "Middle elevation,Start azimuth,Middle azimuth,End azimuth\n";
    const QStringList satellites { "A", "5", "A", "5", "A", "5", "A", "5" };
    const QStringList elevations { "12.5", "47.25", "21", "68.5", "8.75", "33", "55.5", "17.25" };
    QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-300);
    for (int i = 0; i < satellites.size(); ++i) {
        const QString date = start.toString(QStringLiteral("MM-dd-yyyy hh:mm:ss"));
        out << satellites.at(i) << ',' << date << ',' << date << ',' << date << ",00:1" << i % 4 << ":00,"
            << elevations.at(i) << ",10,90,170\n";
        start = start.addSecs(2400 + 600 * (i % 3));
    }
    return path;
}

// What is on screen besides the board: set up once connected.
struct Scene
{
    const char *file;
    bool dark;
    VyxBoard::Module board; // NA: the connection page
    std::function<void(QQmlApplicationEngine &, VyxManager &, SimulatedBoard &)> setUp;
};

void runningSequence(QQmlApplicationEngine &, VyxManager &manager, SimulatedBoard &board)
{
    for (int i = 0; i < 3; ++i)
        board.device().sendLine(QStringLiteral("+RX=48454C4C4F20%1").arg(i));
    manager.tx()->addPayloadItem(QStringLiteral("0A0B0C0D"));
    manager.tx()->addPayloadItem(QStringLiteral("48454C4C4F202020"));
    manager.tx()->addPayloadItem(QStringLiteral("0102030405060708090A0B0C0D0E0F10"));
    manager.tx()->start(5);
}

void importedPasses(QQmlApplicationEngine &, VyxManager &manager, SimulatedBoard &)
{
    manager.tx()->setSelectedProfile(TxManager::PREPASS);
    manager.getAopData();
    manager.tx()->importPrepassData(QUrl::fromLocalFile(writePassFile(QDir::current())).toString());
}

void satellites(QQmlApplicationEngine &engine, VyxManager &manager, SimulatedBoard &board)
{
    importedPasses(engine, manager, board);
    if (QObject *toggle = find(engine, QStringLiteral("satelliteViewToggle")))
        toggle->setProperty("checked", true);
}

void sensors(QQmlApplicationEngine &, VyxManager &manager, SimulatedBoard &)
{
    manager.tx()->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
    manager.getSensorsConfig();
}

bool shoot(const QString &path, const Scene &scene)
{
    {
        QSettings settings(QStringLiteral("Ortane"), QStringLiteral("VyxGUI"));
        settings.clear();
        settings.setValue(QStringLiteral("darkTheme"), scene.dark);
        settings.setValue(QStringLiteral("firstVisit"), false);
        settings.setValue(QStringLiteral("module"), int(scene.board == VyxBoard::NA ? VyxBoard::VYX2 : scene.board));
        // Wide enough for the dashboard's three columns.
        settings.setValue(QStringLiteral("windowWidth"), scene.board == VyxBoard::NA ? 1350 : 1860);
        settings.setValue(QStringLiteral("windowHeight"), scene.board == VyxBoard::NA ? 850 : 1020);
    }
    QQmlApplicationEngine engine;
    if (!Startup::start(engine, Startup::Options()))
        return false;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return false;

    SimulatedBoard board(scene.board == VyxBoard::NA ? VyxBoard::VYX2 : scene.board);
    if (scene.board != VyxBoard::NA) {
        auto *manager = engine.singletonInstance<VyxManager *>(qmlTypeId("com.ortane.qml", 1, 0, "VyxManager"));
        if (!board.start() || !manager)
            return false;
        // A Roamlet asleep is woken as its user would, by its button.
        QObject::connect(manager, &VyxManager::userActionRequested, &board,
                         [&board] { QTimer::singleShot(200, &board, &SimulatedBoard::pressButton); });
        settle(500);
        manager->connect(scene.board, board.portName(), QStringLiteral("Default"));
        if (!manager->board())
            return false;
        if (scene.setUp)
            scene.setUp(engine, *manager, board);
    }
    settle(2500);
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

    const Scene scenes[] = {
        { "connection-dark.png", true, VyxBoard::NA, {} },
        { "connection-light.png", false, VyxBoard::NA, {} },
        { "dashboard-vyx2-dark.png", true, VyxBoard::VYX2, runningSequence },
        { "dashboard-vyx2-light.png", false, VyxBoard::VYX2, runningSequence },
        { "passes-vyx2-dark.png", true, VyxBoard::VYX2, importedPasses },
        { "satellites-vyx2-dark.png", true, VyxBoard::VYX2, satellites },
        { "sensors-roamlet-dark.png", true, VyxBoard::ROAMLET, sensors },
    };
    for (const Scene &scene : scenes) {
        const QString path = out.filePath(QString::fromLatin1(scene.file));
        if (!shoot(path, scene)) {
            QTextStream(stderr) << "Unable to take " << path << "\n";
            return 1;
        }
        QTextStream(stdout) << path << "\n";
    }
    return 0;
}
