/*
 * Builds the long-lived stations that fuzz targets drive, and the settings store they run in. The
 * first call of instance() creates the application object, then the stations, whose constructor
 * redirects the settings before it builds any manager. Each station hooks up its signal handlers
 * before it connects its manager to the board, so what the connection needs and reports is already
 * handled. Targets call clear() before each input, because the stations are never rebuilt.
 */
#include "fuzzstations.h"

#include "fuzzsupport.h"
#include "logger.h"
#include "tempworkingdir.h"
#include "txmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <cstdlib>

FuzzStation::FuzzStation(VyxBoard::Module module)
    : device(module)
{
    require(device.start(), "a pseudo-terminal for the simulated board");
    QObject::connect(manager.logger(), &Logger::logCreated, [this](const QString &line) {
        log.append(line.section(QLatin1Char(' '), 1)); // "[TAG] text", without the time stamp
    });
    // Plays the user: the press comes 20 ms later from the event loop, after the signal's handlers
    // have returned, so a wait for the button can end.
    QObject::connect(&manager, &VyxManager::userActionRequested, &manager,
                     [this] { QTimer::singleShot(20, &device, &SimulatedBoard::pressButton); });
    QObject::connect(&manager, &VyxManager::processingDataChanged,
                     [this](const QString &msg, bool error) { outcomes.append({ msg, error }); });
    manager.tx()->addPayloadItem(QStringLiteral("0A0B0C0D"));
    manager.connect(module, device.portName(), QStringLiteral("Default"));
    require(manager.board() != nullptr, "the simulated board connects");
    // Drops the requests the connection itself made.
    device.device().clearRequests();
}

void FuzzStation::clear()
{
    log.clear();
    outcomes.clear();
}

FuzzStations &FuzzStations::instance(const char *program)
{
    // QCoreApplication keeps references to argc and argv, so both must last as long as it does.
    // The name passed counts on the first call only.
    static int argc = 1;
    static char *argv[] = { const_cast<char *>(program), nullptr };
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    static FuzzStations *stations = new FuzzStations;
    Q_UNUSED(app)
    return *stations;
}

FuzzStations::FuzzStations()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OrtaneFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("VyxGUIFuzz"));
    QStandardPaths::setTestModeEnabled(true);
    // Affects only QSettings objects created afterwards, so it has to precede the stations.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.filePath(QStringLiteral("user")));
    // The managers read config.ini when they are built; libFuzzer needs its
    // own working directory back for its relative paths.
    const TempWorkingDir workingDir;
    workingDir.writeConfig();
    for (const auto module : { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX, VyxBoard::ROAMLET })
        m_stations.append(new FuzzStation(module));
    // Nothing of the run is released, but its files go.
    static const QString directory = m_store.path();
    // atexit() takes a plain function, which rules out a capture; the static path is reachable
    // without one.
    std::atexit([] { QDir(directory).removeRecursively(); });
}

const QList<FuzzStation *> &FuzzStations::stations() const
{
    return m_stations;
}

QString FuzzStations::scratchFile(const QString &name) const
{
    return m_store.filePath(name);
}

bool showsAppKey(const QString &logText)
{
    // The lookahead rejects a mask right after the separator, a query and an empty value:
    // "LORA_AKEY=12AB" matches, while "LORA_AKEY=********", "LORA_AKEY=?" and "LORA_AKEY=" do not.
    static const QRegularExpression pattern(QStringLiteral("LORA_AKEY\\s*[=:](?!\\*{8}|\\s*\\??\\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(logText).hasMatch();
}
