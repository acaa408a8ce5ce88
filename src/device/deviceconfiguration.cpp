// The device configuration: its upload, its export to a file and its import.

#include "vyxmanager.h"

#include "logger.h"
#include "periodicprofile.h"
#include "prepassconfig.h"
#include "prepassprofile.h"
#include "txmanager.h"
#include "utils.h"

#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTimer>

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

} // namespace

VyxManager::UploadResult VyxManager::failUpload(const QString &message)
{
    setProcessingData(false, message, true);
    return UploadResult::Failed;
}

VyxManager::UploadResult VyxManager::runUpload(bool enableLog)
{
    const QString name = boardName();
    if (enableLog)
        log(QStringLiteral("Uploading current config to ") + name + QStringLiteral("..."));
    setProcessingData(true);
    // Every step waits, and the manager may go meanwhile: then nothing more.
    const QPointer<VyxManager> self(this);
    const auto fail = [this, &self](const QString &message) {
        return self ? failUpload(message) : UploadResult::Abandoned;
    };
    if (enableLog && !waitForBoardAwake()) {
        if (!self)
            return UploadResult::Abandoned;
        setProcessingData(false);
        return UploadResult::Failed;
    }

    if (!setSensorsConfig())
        return fail(QStringLiteral("Unable to set sensor configuration!"));

    PrepassProfile *prepass = m_tx->prepassProfile();
    const bool modulePrepass = m_tx->selectedProfile() != TxManager::PERIODIC;
    const bool profileWritten = setGnssPosition(prepass->position().latitude(), prepass->position().longitude())
            && setModuleUtcDate(m_tx->utcDateTime().toString(Qt::ISODate)) && setAopDataAndConstellationStatus()
            && setPrepassEnable(modulePrepass)
            && setTxRedundancy(modulePrepass ? prepass->redundancy() : m_tx->periodicProfile()->redundancy());
    if (!profileWritten)
        return fail(QStringLiteral("Unable to set Tx profile configuration!"));

    if (modulePrepass) {
        const PrepassConfig config = prepass->config();
        if (!setPrepassConfig(config.predictionDuration(), config.minElevation(), config.minPassDuration()))
            return fail(QStringLiteral("Unable to set Prepass configuration!"));
    }

    // A refused LoRa setting does not stop the upload, but it is no success.
    bool loraWritten = setLoraEnable();
    if (self && m_tx->loraEnabled())
        loraWritten = setLoRaConfig() && loraWritten;
    if (!self)
        return UploadResult::Abandoned;

    if (enableLog)
        log(QStringLiteral("Reseting ") + name + QStringLiteral("..."));
    if (!resetDevice())
        return fail(QStringLiteral("Unable to reset device!"));
    return loraWritten ? UploadResult::Written : UploadResult::LoRaRefused;
}

void VyxManager::uploadConfig(bool enableLog)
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
    m_uploadConfirmation->start();
}

void VyxManager::onParametersRestored()
{
    // Only an upload waits for it: a reset by hand, or one after an upload
    // already reported as failed, confirms nothing.
    const PendingUpload pending = std::exchange(m_pendingUpload, PendingUpload::None);
    if (pending == PendingUpload::None)
        return;
    m_uploadConfirmation->stop();
    if (pending == PendingUpload::LoRaRefused) {
        setProcessingData(false, QStringLiteral("Unable to set LoRa configuration!"), true);
        return;
    }
    setProcessingData(false, QStringLiteral("Configuration uploaded!"), false);
    log(QStringLiteral("Config uploaded successfully!"));
}

void VyxManager::abandonPendingUpload()
{
    if (std::exchange(m_pendingUpload, PendingUpload::None) == PendingUpload::None)
        return;
    m_uploadConfirmation->stop();
    log(QStringLiteral("Unable to confirm the configuration upload on ") + boardName());
    setProcessingData(false, QStringLiteral("Configuration upload not confirmed!"), true);
}

void VyxManager::exportConfig(QString filePath)
{
    log(QStringLiteral("Exporting config to ") + filePath + QStringLiteral("..."));
    setExportingConfig(true);
    const UploadResult collected = runUpload(false);
    if (collected == UploadResult::Abandoned)
        return;
    setExportingConfig(false);
    const QString config = takeExportedConfig();

    // A configuration that could not be collected whole is not written: the
    // file would lack the settings after the failure, and an older good one
    // would be lost.
    const QString localPath = Utils::localFilePath(filePath);
    // It holds the LoRa App key: for its owner's eyes only.
    const bool written = collected == UploadResult::Written && !localPath.isEmpty()
            && m_logger->exportLogsToPrivateFile(filePath, config, false);
    if (!written) {
        setProcessingData(false, QStringLiteral("Unable to export config!"), true);
        log(QStringLiteral("Unable to export config!"));
        return;
    }
    setProcessingData(false, QStringLiteral("Configuration exported!"), false);
    log(QStringLiteral("Config exported successfully!"));
}

bool VyxManager::isImportable(AtCmdHandler::CmdId cmdId) const
{
    // A command the board has no pattern for comes from another board's file;
    // the reset carries no data and has none on any board.
    return configurationCommands().contains(cmdId)
            && (cmdId == Cmd::RST || m_board->responsePatterns().contains(cmdId));
}

bool VyxManager::importConfigLines(const QString &localPath)
{
    if (!m_atCmdHandler || !m_board)
        return false;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue; // a blank line, the last one included, holds no setting
        if (!m_atCmdHandler->decode(line, true)) {
            log(QStringLiteral("Unable to parse configuration entry: ") + line);
            return false;
        }
        const Cmd::CmdId cmdId = m_atCmdHandler->cmdId();
        if (cmdId == Cmd::LORA_DEUI) {
            log(QStringLiteral("Configuration not allowed: device EUI cannot be set"));
            return false;
        }
        if (!isImportable(cmdId)) {
            log(QStringLiteral("Configuration not allowed: ") + m_atCmdHandler->cmdIdToString()
                + QStringLiteral(" cannot be imported on ") + m_board->name());
            return false;
        }
        // The date line holds the clock of the export, long past when the file
        // comes back: the program's clock, and the passes with it, stay as they are.
        if (cmdId == Cmd::UDATE) {
            log(QStringLiteral("Configuration date not applied: the program keeps its clock"));
            continue;
        }
        processResponse();
    }
    return file.error() == QFileDevice::NoError;
}

void VyxManager::importConfig(QString filePath)
{
    log(QStringLiteral("Importing config from ") + filePath + QStringLiteral("..."));
    if (!importConfigLines(Utils::localFilePath(filePath))) {
        setProcessingData(false, QStringLiteral("Unable to import config!"), true);
        log(QStringLiteral("Unable to import config!"));
        return;
    }
    setProcessingData(false, QStringLiteral("Configuration imported!"), false);
    log(QStringLiteral("Config imported successfully!"));
}
