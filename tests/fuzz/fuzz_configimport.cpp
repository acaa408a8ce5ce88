// A device configuration file imported through the answer dispatcher, into a
// module manager connected to a simulated board of each type.
#include "fuzzsupport.h"
#include "logger.h"
#include "loraconnectivity.h"
#include "payloadmodel.h"
#include "prepassprofile.h"
#include "satelliteaopmodel.h"
#include "simulatedboard.h"
#include "tempworkingdir.h"
#include "txmanager.h"
#include "vyxmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

// One manager connected to one simulated board, as the user has them when
// importing: payloads composed, the board's settings read at connection.
struct Station
{
    explicit Station(VyxBoard::Module module)
        : device(module)
    {
        require(device.start(), "a pseudo-terminal for the simulated board");
        QObject::connect(manager.logger(), &Logger::logCreated, [this](const QString &line) {
            log.append(line.section(QLatin1Char(' '), 2)); // the text, without time stamp and tag
        });
        QObject::connect(&manager, &VyxManager::userActionRequested, &manager,
                         [this] { QTimer::singleShot(20, &device, &SimulatedBoard::pressButton); });
        QObject::connect(&manager, &VyxManager::processingDataChanged,
                         [this](const QString &msg, bool error) { outcomes.append({ msg, error }); });
        manager.tx()->addPayloadItem(QStringLiteral("0A0B0C0D"));
        manager.connect(module, device.portName(), QStringLiteral("Default"));
        require(manager.board() != nullptr, "the simulated board connects");
        device.device().clearRequests();
    }

    SimulatedBoard device;
    VyxManager manager;
    QStringList log;
    QList<std::pair<QString, bool>> outcomes;
};

struct Setup
{
    Setup()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OrtaneFuzz"));
        QCoreApplication::setApplicationName(QStringLiteral("VyxGUIFuzz"));
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.filePath(QStringLiteral("user")));
        // The managers read config.ini when they are built; libFuzzer needs
        // its own working directory back for its relative paths.
        const TempWorkingDir workingDir;
        workingDir.writeConfig();
        for (const auto module : { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX, VyxBoard::ROAMLET })
            stations.append(new Station(module));
        // Nothing of the run is released, but its files go.
        static const QString storePath = store.path();
        std::atexit([] { QDir(storePath).removeRecursively(); });
    }

    QTemporaryDir store; // the settings and the imported file
    const QString filePath = store.filePath(QStringLiteral("imported.cfg"));
    QList<Station *> stations;
};

// Created on the first input and kept, reachable, to the end of the run.
Setup &setup()
{
    static int argc = 1;
    static char name[] = "fuzz_configimport";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    static Setup *instance = new Setup;
    Q_UNUSED(app)
    return *instance;
}

// What the import leaves alone: the payloads, the device EUI (never set from a
// file) and the board's identity.
QStringList untouched(const Station &station)
{
    const TxManager *tx = station.manager.tx();
    const VyxBoard *board = station.manager.board();
    return { tx->payloadListModel()->getMessage(0), tx->loraConfig()->devEui(), board->id(), board->addr(),
             board->serialNumber(), board->firmwareVersion() };
}

// A LoRa App key command followed by anything but the mask or a query.
const QRegularExpression &unmaskedAppKey()
{
    static const QRegularExpression pattern(QStringLiteral("LORA_AKEY\\s*[=:](?!\\*{8}|\\s*\\??\\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Setup &s = setup();
    QFile file(s.filePath);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the configuration file can be written");
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    const QString url = QUrl::fromLocalFile(s.filePath).toString();

    for (Station *station : std::as_const(s.stations)) {
        const QStringList before = untouched(*station);
        station->log.clear();
        station->outcomes.clear();

        station->manager.importConfig(url);

        require(station->manager.board() != nullptr, "an import keeps the connection");
        require(untouched(*station) == before, "an import changes no payload, device EUI or identity");
        require(!station->manager.processingData(), "an import ends with nothing in progress");
        require(station->outcomes.size() == 1, "an import reports its end once");
        const auto [msg, error] = station->outcomes.constFirst();
        require(msg == (error ? QLatin1String("Unable to import config!") : QLatin1String("Configuration imported!")),
                "an import ends in success or in its failure text");
        require(station->log.constLast()
                        == (error ? QLatin1String("Unable to import config!")
                                  : QLatin1String("Config imported successfully!")),
                "the log says how the import ended");
        for (const QString &line : std::as_const(station->log)) {
            require(!line.startsWith(QLatin1String("AT+")), "an import sends nothing");
            require(!unmaskedAppKey().match(line).hasMatch(), "the LoRa App key never reaches the log");
        }
        const SatelliteAopModel *satellites = station->manager.tx()->prepassProfile()->satelliteAopModel();
        require(satellites->rowCount() <= SatelliteAopModel::MaxSatellites, "at most MaxSatellites satellites");
    }
    return 0;
}
