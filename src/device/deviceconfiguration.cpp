#include "deviceconfiguration.h"

#include "logger.h"
#include "periodicprofile.h"
#include "prepassconfig.h"
#include "prepassprofile.h"
#include "responsedispatcher.h"
#include "txmanager.h"
#include "utils.h"
#include "vyxmanager.h"

#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <utility>

using Cmd = AtCmdHandler;

namespace {

// The commands an export writes: the only ones an import takes. Identity,
// transmissions, reports and the device EUI have no place in a configuration.
const QSet<Cmd::CmdId> &configurationCommands()
{
    static const QSet<Cmd::CmdId> commands {
        Cmd::ALRT_LIGHT, Cmd::ALRT_ACC,   Cmd::ALRT_DRYC, Cmd::ALRT_PB,     Cmd::PACQ_SENS,
        Cmd::ALRT_SENS,  Cmd::PACQ,       Cmd::POS,       Cmd::UDATE,       Cmd::AOP,
        Cmd::SAT,        Cmd::PREPASS_EN, Cmd::VYX_REDUN, Cmd::PREPASS_CFG, Cmd::LORA_EN,
        Cmd::LORA_AEUI,  Cmd::LORA_AKEY,  Cmd::LORA_ACK,  Cmd::LORA_REDUN,  Cmd::RST,
    };
    return commands;
}

bool isImportable(Cmd::CmdId cmdId, const VyxBoard &board)
{
    // A command the board has no pattern for comes from another board's file;
    // the reset carries no data and has none on any board.
    return configurationCommands().contains(cmdId)
            && (cmdId == Cmd::RST || board.responsePatterns().contains(cmdId));
}

} // namespace

DeviceConfiguration::DeviceConfiguration(VyxManager *manager, const ResponseDispatcher &dispatcher)
    : QObject(manager)
    , m_manager(manager)
    , m_dispatcher(dispatcher)
    , m_confirmation(new QTimer(this))
{
    m_confirmation->setObjectName(QStringLiteral("uploadConfirmationTimer"));
    m_confirmation->setSingleShot(true);
    m_confirmation->setInterval(ConfirmationTimeout);
    QObject::connect(m_confirmation, &QTimer::timeout, this, &DeviceConfiguration::abandonPendingUpload);
}

void DeviceConfiguration::log(const QString &text) const
{
    m_manager->logger()->createLog(Logger::APP, text);
}

QString DeviceConfiguration::boardName() const
{
    return m_manager->board() ? m_manager->board()->name() : QString();
}

DeviceConfiguration::UploadResult DeviceConfiguration::failUpload(const QString &message)
{
    emit processingChanged(false, message, true);
    return UploadResult::Failed;
}

DeviceConfiguration::UploadResult DeviceConfiguration::runUpload(bool enableLog)
{
    VyxManager *manager = m_manager;
    TxManager *tx = manager->tx();
    const QString name = boardName();
    if (enableLog)
        log(QStringLiteral("Uploading current config to ") + name + QStringLiteral("..."));
    emit processingChanged(true);
    // Every step waits, and the manager (this with it) may go meanwhile: then nothing more.
    const QPointer<DeviceConfiguration> self(this);
    const auto fail = [this, &self](const QString &message) {
        return self ? failUpload(message) : UploadResult::Abandoned;
    };
    if (enableLog && !manager->waitForBoardAwake()) {
        if (!self)
            return UploadResult::Abandoned;
        emit processingChanged(false);
        return UploadResult::Failed;
    }

    if (!manager->setSensorsConfig())
        return fail(QStringLiteral("Unable to set sensor configuration!"));

    PrepassProfile *prepass = tx->prepassProfile();
    const bool modulePrepass = tx->selectedProfile() != TxManager::PERIODIC;
    const Position position = prepass->position();
    const bool profileWritten = manager->setGnssPosition(position.latitude(), position.longitude())
            && manager->setModuleUtcDate(tx->utcDateTime().toString(Qt::ISODate))
            && manager->setAopDataAndConstellationStatus() && manager->setPrepassEnable(modulePrepass)
            && manager->setTxRedundancy(modulePrepass ? prepass->redundancy() : tx->periodicProfile()->redundancy());
    if (!profileWritten)
        return fail(QStringLiteral("Unable to set Tx profile configuration!"));

    if (modulePrepass) {
        const PrepassConfig config = prepass->config();
        if (!manager->setPrepassConfig(config.predictionDuration(), config.minElevation(), config.minPassDuration()))
            return fail(QStringLiteral("Unable to set Prepass configuration!"));
    }

    // A refused LoRa setting does not stop the upload, but it is no success.
    bool loraWritten = manager->setLoraEnable();
    if (self && tx->loraEnabled())
        loraWritten = manager->setLoRaConfig() && loraWritten;
    if (!self)
        return UploadResult::Abandoned;

    if (enableLog)
        log(QStringLiteral("Reseting ") + name + QStringLiteral("..."));
    if (!manager->resetDevice())
        return fail(QStringLiteral("Unable to reset device!"));
    return loraWritten ? UploadResult::Written : UploadResult::LoRaRefused;
}

void DeviceConfiguration::upload(bool enableLog)
{
    switch (runUpload(enableLog)) {
    case UploadResult::Failed:
    case UploadResult::Abandoned:
        return;
    case UploadResult::Written:
        m_pendingUpload = PendingUpload::Written;
        break;
    case UploadResult::LoRaRefused:
        m_pendingUpload = PendingUpload::LoRaRefused;
        break;
    }
    m_confirmation->start();
}

void DeviceConfiguration::confirmUpload()
{
    // Only an upload waits for it: a reset by hand, or one after an upload
    // already reported as failed, confirms nothing.
    const PendingUpload pending = std::exchange(m_pendingUpload, PendingUpload::None);
    if (pending == PendingUpload::None)
        return;
    m_confirmation->stop();
    if (pending == PendingUpload::LoRaRefused) {
        emit processingChanged(false, QStringLiteral("Unable to set LoRa configuration!"), true);
        return;
    }
    emit processingChanged(false, QStringLiteral("Configuration uploaded!"), false);
    log(QStringLiteral("Config uploaded successfully!"));
}

void DeviceConfiguration::abandonPendingUpload()
{
    if (std::exchange(m_pendingUpload, PendingUpload::None) == PendingUpload::None)
        return;
    m_confirmation->stop();
    log(QStringLiteral("Unable to confirm the configuration upload on ") + boardName());
    emit processingChanged(false, QStringLiteral("Configuration upload not confirmed!"), true);
}

void DeviceConfiguration::exportTo(const QString &filePath)
{
    log(QStringLiteral("Exporting config to ") + filePath + QStringLiteral("..."));
    m_manager->setExportingConfig(true);
    const UploadResult collected = runUpload(false);
    if (collected == UploadResult::Abandoned)
        return;
    m_manager->setExportingConfig(false);
    const QString config = m_manager->takeExportedConfig();

    // A configuration that could not be collected whole is not written: the
    // file would lack the settings after the failure, and an older good one
    // would be lost.
    const QString localPath = Utils::localFilePath(filePath);
    // It holds the LoRa App key: for its owner's eyes only.
    const bool written = collected == UploadResult::Written && !localPath.isEmpty()
            && m_manager->logger()->exportLogsToPrivateFile(filePath, config, false);
    if (!written) {
        emit processingChanged(false, QStringLiteral("Unable to export config!"), true);
        log(QStringLiteral("Unable to export config!"));
        return;
    }
    emit processingChanged(false, QStringLiteral("Configuration exported!"), false);
    log(QStringLiteral("Config exported successfully!"));
}

bool DeviceConfiguration::importLines(const QString &localPath)
{
    VyxBoard *board = m_manager->board();
    if (!board)
        return false;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    // A codec of its own: the connection's decodes what the device sends.
    AtCmdHandler codec(nullptr, board->responsePatterns());
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue; // a blank line, the last one included, holds no setting
        if (!codec.decode(line, true)) {
            log(QStringLiteral("Unable to parse configuration entry: ") + line);
            return false;
        }
        const Cmd::CmdId cmdId = codec.cmdId();
        if (cmdId == Cmd::LORA_DEUI) {
            log(QStringLiteral("Configuration not allowed: device EUI cannot be set"));
            return false;
        }
        if (!isImportable(cmdId, *board)) {
            log(QStringLiteral("Configuration not allowed: ") + codec.cmdIdToString()
                + QStringLiteral(" cannot be imported on ") + board->name());
            return false;
        }
        // The date line holds the clock of the export, long past when the file
        // comes back: the program's clock, and the passes with it, stay as they are.
        if (cmdId == Cmd::UDATE) {
            log(QStringLiteral("Configuration date not applied: the program keeps its clock"));
            continue;
        }
        m_dispatcher.dispatch(codec, board);
    }
    return file.error() == QFileDevice::NoError;
}

void DeviceConfiguration::importFrom(const QString &filePath)
{
    log(QStringLiteral("Importing config from ") + filePath + QStringLiteral("..."));
    if (!importLines(Utils::localFilePath(filePath))) {
        emit processingChanged(false, QStringLiteral("Unable to import config!"), true);
        log(QStringLiteral("Unable to import config!"));
        return;
    }
    emit processingChanged(false, QStringLiteral("Configuration imported!"), false);
    log(QStringLiteral("Config imported successfully!"));
}
