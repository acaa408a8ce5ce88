// Transmissions, the orbit data and pass prediction of the module.

#include "vyxmanager.h"

#include "constants.h"
#include "prepassconfig.h"
#include "prepassprofile.h"
#include "satelliteaop.h"
#include "satelliteaopmodel.h"
#include "txmanager.h"
#include "utils.h"

#include <QDateTime>
#include <QPointer>
#include <QtDebug>

#include <algorithm>
#include <utility>

using Cmd = AtCmdHandler;

namespace {

// The module's attribute bitmap of a transmission.
constexpr int AckAttribute = 4;
constexpr int DownlinkAttribute = 1;

// The module's repetition settings: transmissions of a payload it schedules
// itself (of an important one), and their period in milliseconds.
const QString ModuleRepetitions = QStringLiteral("4");
const QString ImportantModuleRepetitions = QStringLiteral("10");
const QString ModuleRepetitionPeriod = QStringLiteral("60000");
// No repetition by the module: the application paces the transmissions.
const QString NoRepetition = QStringLiteral("0");

// The next-pass request for a payload that waits for an answer from the satellite.
const QStringList DownlinkNextPassParams { QStringLiteral("3"), QStringLiteral("3") };

} // namespace

bool VyxManager::requestTx(const QString &data, const Payload::Options &options, const bool &flush)
{
    if (!m_board)
        return false;
    // The last defence of the line: anything else in a payload would add
    // parameters or a second command to it.
    if (!flush && !Utils::isHexText(data)) {
        qCritical() << "Transmission refused: a payload holds hexadecimal digits only";
        return false;
    }
    if (!hasModemCommands())
        return flush || sendAtCmd(Cmd::TX, { data }, DefaultTimeout);

    const TxManager::Profile profile = m_tx->selectedProfile();
    if (flush) {
        Q_ASSERT(data.isEmpty() && "No valid function call (flush action requested but a message was passed)");
        // Only then does the module hold queued payloads.
        if (!(profile == TxManager::PERIODIC && options.optionAck) && profile != TxManager::PREPASS_ON_MODULE)
            return true;
        log(QStringLiteral("Flushing Tx FIFO..."));
        const QPointer<VyxManager> self(this);
        const bool flushed = sendAtCmd(Cmd::TXFIFO, { QString() }, LongTimeout);
        if (!self)
            return false;
        // What the queue held will not be reported any more.
        if (m_tx->ackPending())
            m_tx->setAckPending(false);
        return flushed;
    }

    QStringList params { data };
    const int attribute = options.optionAck ? AckAttribute : options.optionMail ? DownlinkAttribute : 0;
    if (profile != TxManager::PREPASS && attribute != 0)
        params.append(QStringLiteral("0x") + QString::number(attribute));

    if (profile == TxManager::PREPASS_ON_MODULE) {
        const QString repetitions = options.optionImportant ? ImportantModuleRepetitions : ModuleRepetitions;
        return sendAtCmd(Cmd::ATXRP, { repetitions, ModuleRepetitionPeriod }, DefaultTimeout)
                && sendAtCmd(Cmd::TXDATA, params, DefaultTimeout);
    }
    return sendAtCmd(Cmd::ATXRP, { NoRepetition }, DefaultTimeout) && sendAtCmd(Cmd::TX, params, LongTimeout);
}

bool VyxManager::downloadOrbitData()
{
    // The download waits in an event loop, where a running sequence's timer may
    // start a transmission: an export collects only its own lines, so that one
    // goes to the device.
    const bool exporting = std::exchange(m_exportingConfig, false);
    const QPointer<VyxManager> self(this);
    const bool downloaded = m_tx->prepassProfile()->downloadAopData();
    if (self)
        m_exportingConfig = exporting;
    return downloaded;
}

bool VyxManager::setAopDataAndConstellationStatus()
{
    if (!m_board)
        return false;
    PrepassProfile *profile = m_tx->prepassProfile();
    SatelliteAopModel *satellites = profile->satelliteAopModel();
    // Decided before the download, whose wait may end the connection.
    const bool sendStatus = hasModemCommands();
    const QPointer<VyxManager> self(this);
    if (satellites->rowCount() == 0 && !downloadOrbitData()) {
        if (self)
            log(QStringLiteral("Unable to fetch AOP data"));
        return false;
    }
    if (satellites->rowCount() == 0) {
        // A document without satellites: there is nothing to write.
        qCritical() << "All satellites are OUT OF SERVICE!";
        log(QStringLiteral("Unable to fetch AOP data"));
        return false;
    }

    // Satellites whose uplink is off carry orbit data that are out of date:
    // they get those of the first satellite in service under their own identifier.
    const auto rowCount = [satellites] { return std::min(satellites->rowCount(), SatelliteAopModel::MaxSatellites); };
    const SatelliteAop *reference = nullptr;
    for (int row = 0; row < rowCount() && !reference; ++row) {
        if (SatelliteAopModel::uplinkStatusText(satellites->at(quint8(row))) != OFF_TEXT)
            reference = satellites->at(quint8(row));
    }
    if (!reference) {
        qCritical() << "All satellites are OUT OF SERVICE!";
        reference = satellites->at(0);
    }

    // Every write is sent, refused or not; one refusal fails the whole.
    bool written = true;
    bool sent = false;
    // The count is read again before each row: an answer during a request may add one.
    for (int row = 0; row < rowCount(); ++row) {
        const SatelliteAop *satellite = satellites->at(quint8(row));
        const QChar ident = satellite->allcastIdent();
        if (!satellites->isIdentSupported(ident)) {
            log(QStringLiteral("Satellite '") + ident + QStringLiteral("' not supported, pass"));
            continue;
        }
        QStringList aop = satellite->aopDataList();
        if (SatelliteAopModel::uplinkStatusText(satellite) == OFF_TEXT) {
            aop = reference->aopDataList();
            aop.first() = QString(ident);
            log(QStringLiteral("AOP data have expired for this satellite, copying data from ")
                + reference->satelliteName() + QStringLiteral(" (") + reference->allcastIdent()
                + QStringLiteral(")..."));
        }
        const QStringList status = satellite->statusList();
        sent = true;
        const bool orbitWritten = request(Cmd::AOP, aop, DefaultTimeout, QStringLiteral("Unable to set AOP data"));
        if (!self)
            return false;
        const bool statusWritten = !sendStatus
                || request(Cmd::SAT, status, DefaultTimeout, QStringLiteral("Unable to set constellation status"));
        if (!self)
            return false;
        written = written && orbitWritten && statusWritten;
    }
    return sent && written;
}

void VyxManager::getSatelliteNextPass(const Payload::Options &options)
{
    m_tx->setComputingSatelliteNextPass(true);
    const QStringList params = options.optionAck || options.optionMail ? DownlinkNextPassParams : QStringList();
    PrepassProfile *profile = m_tx->prepassProfile();
    const QPointer<VyxManager> self(this);
    // The module computes the pass from the orbit data it holds; asked all the same.
    if (m_board && profile->satelliteAopModel()->rowCount() == 0 && !downloadOrbitData()) {
        if (!self)
            return;
        log(QStringLiteral("Unable to fetch AOP data"));
    }
    request(Cmd::NEXTPASS, params, LongTimeout, QStringLiteral("Unable to get satellite next pass"));
    if (self)
        m_tx->setComputingSatelliteNextPass(false);
}

bool VyxManager::setPrepassConfig(const uchar &predictionDuration, const double &minElevation,
                                  const uchar &minPassDuration, const double &maxElevation, const ushort &maxPasses,
                                  const double &timeMargin, const uchar &computationStep)
{
    PrepassProfile *profile = m_tx->prepassProfile();
    const Position position = profile->position();
    const QDateTime now = m_tx->utcDateTime();
    // Plain decimals and whole dates: the module's (and an import's) pattern
    // admits no exponent and no milliseconds.
    const QStringList params {
        Utils::formatDecimal(position.latitude(), 6, Position::Decimals),
        Utils::formatDecimal(position.longitude(), 6, Position::Decimals),
        now.toString(Qt::ISODate),
        now.addDays(predictionDuration).toString(Qt::ISODate),
        Utils::formatDecimal(minElevation),
        Utils::formatDecimal(maxElevation),
        QString::number(minPassDuration),
        QString::number(maxPasses),
        Utils::formatDecimal(timeMargin),
        QString::number(computationStep),
    };
    const QPointer<VyxManager> self(this);
    if (!request(Cmd::PREPASS_CFG, params, DefaultTimeout, QStringLiteral("Unable to set prediction pass config"))) {
        // Announced again, so that the view shows the settings in force, not
        // the ones refused.
        if (self)
            profile->setConfig(profile->config());
        return false;
    }

    PrepassConfig config;
    config.setPredictionDuration(predictionDuration);
    config.setMinElevation(minElevation);
    config.setMinPassDuration(minPassDuration);
    config.setMaxElevation(maxElevation);
    config.setMaxPasses(maxPasses);
    config.setTimeMargin(timeMargin);
    config.setComputationStep(computationStep);
    profile->setConfig(config);
    return true;
}
