// The get and set operations of the device, and the reads after connecting.

#include "vyxmanager.h"

#include "constants.h"
#include "logger.h"
#include "loraconnectivity.h"
#include "modulationmodel.h"
#include "prepassprofile.h"
#include "radioconffile.h"
#include "sensormodel.h"
#include "txmanager.h"
#include "utils.h"

#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>
#include <QtDebug>

#include <utility>

using Cmd = AtCmdHandler;

namespace {

// The text travels as one parameter of the line, so only an ISO 8601 date and
// time gets through: no comma, CR or LF can add parameters or commands.
bool isIsoDateTime(const QString &text)
{
    // Static, so the pattern is compiled once. It limits the characters only; a text such as
    // "::::" gets past it and is turned down by the date parse that follows.
    static const QRegularExpression dateCharacters(QStringLiteral("^[0-9T:.Z+-]+$"));
    return dateCharacters.match(text).hasMatch() && QDateTime::fromString(text, Qt::ISODateWithMs).isValid();
}

// Decimal values separated by commas, as the alert commands carry them.
bool isThresholdList(const QString &text)
{
    // Whole numbers with an optional minus sign: "-10,45" passes, while "1.5", "10," and an empty
    // text do not.
    static const QRegularExpression thresholds(QStringLiteral("^-?[0-9]+(,-?[0-9]+)*$"));
    return thresholds.match(text).hasMatch();
}

// Pairs a read request with the line to log when it fails. Both members are plain values, so the
// table below can be constexpr; the text becomes a QString only in getLoRaConfig.
struct LoRaQuery
{
    Cmd::CmdId cmdId;
    const char *failure;
};

// What getLoRaConfig reads, in this order.
constexpr LoRaQuery loraQueries[] = {
    { Cmd::LORA_EN, "Unable to get LoRa connectivity status" },
    { Cmd::LORA_REDUN, "Unable to get LoRa message redundancy" },
    { Cmd::LORA_DEUI, "Unable to get LoRa device EUI" },
    { Cmd::LORA_AEUI, "Unable to get LoRa App EUI" },
    { Cmd::LORA_AKEY, "Unable to get LoRa App key" },
    { Cmd::LORA_ACK, "Unable to get LoRa ack status" },
};

const QString LoRaIncompatible = QStringLiteral("LORA CONFIG: This board is not compatible with LoRa");

// Hexadecimal digits of the LoRa App EUI (8 bytes) and App key (16 bytes).
constexpr qsizetype AppEuiDigits = 16;
constexpr qsizetype AppKeyDigits = 32;

} // namespace

QString VyxManager::flagParam(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Passes on the result of sendAtCmd and adds the log line. The result says nothing about whether
// the manager still exists, so a caller that goes on to use members after a failure needs a
// QPointer of its own.
bool VyxManager::request(AtCmdHandler::CmdId cmdId, const QStringList &params, quint16 timeout, const QString &failure)
{
    // sendAtCmd runs the event loop while it waits, so `this` may be gone when it returns. `self`
    // is therefore tested before m_board, which is itself a member.
    const QPointer<VyxManager> self(this);
    const bool done = sendAtCmd(cmdId, params, timeout);
    // Once the connection has ended, the rest of an operation fails silently.
    if (!done && self && m_board && !failure.isEmpty())
        log(failure);
    return done;
}

// Looks only at whether the manager still exists, not at how an operation went: a failed read does
// not stop those after it, and true does not mean that they succeeded.
bool VyxManager::runInTurn(std::initializer_list<void (VyxManager::*)()> operations)
{
    const QPointer<VyxManager> self(this);
    for (const auto operation : operations) {
        (this->*operation)();
        // Tested after the last operation too, so that a true result tells the caller it may still
        // touch members.
        if (!self)
            return false;
    }
    return true;
}

// A read is a request with an empty parameter list; the set operations pass at least one
// parameter.
bool VyxManager::query(AtCmdHandler::CmdId cmdId, quint16 timeout, const QString &failure)
{
    return request(cmdId, {}, timeout, failure);
}

void VyxManager::log(const QString &text) const
{
    m_logger->createLog(Logger::APP, text);
}

QString VyxManager::boardName() const
{
    return m_board ? m_board->name() : QString();
}

// False without a board, so it can be asked again after a request during which the connection may
// have ended.
bool VyxManager::hasModemCommands() const
{
    return m_board && (m_board->module() == VyxBoard::VYX2 || m_board->module() == VyxBoard::MOX);
}

// The stack is known only once the firmware version has been read, so getHwInfo has to run before
// the LoRa operations, as it does in initAfterConnect.
bool VyxManager::isLoRaReady() const
{
    return m_board && m_board->loraCompatible() && m_board->loraStackIntegrated();
}

// On success there is nothing to store here, since the answer reached the board through
// processResponse during the wait. On failure `fallback`, the setter of the same field, puts
// NOT_AVAILABLE there, so that a value from before is not taken for the device's.
void VyxManager::queryIdentity(AtCmdHandler::CmdId cmdId, void (VyxBoard::*fallback)(const QString &))
{
    const QPointer<VyxManager> self(this);
    if (!query(cmdId, DefaultTimeout) && self && m_board)
        (m_board->*fallback)(NOT_AVAILABLE);
}

void VyxManager::getId()
{
    queryIdentity(Cmd::ID, &VyxBoard::setId);
}

void VyxManager::getAddr()
{
    queryIdentity(Cmd::ADDR, &VyxBoard::setAddr);
}

void VyxManager::getSerialNumber()
{
    queryIdentity(Cmd::SN, &VyxBoard::setSerialNumber);
}

void VyxManager::getFirmwareVersion()
{
    // Virtual: a Roamlet derives its LoRa stack from the version.
    queryIdentity(Cmd::FW, &VyxBoard::setFirmwareVersion);
}

void VyxManager::getHwInfo()
{
    if (!m_board)
        return;
    // Copied before the first request, because m_board may be null once the reads return. The
    // later steps cope with that: on VYX1 the serial number request then fails without being
    // written, and hasModemCommands() gives false.
    const VyxBoard::Module module = m_board->module();
    if (!runInTurn({ &VyxManager::getId, &VyxManager::getFirmwareVersion }))
        return;
    if (module == VyxBoard::VYX1)
        getSerialNumber();
    else if (hasModemCommands())
        runInTurn({ &VyxManager::getAddr, &VyxManager::getRadioConfig });
}

void VyxManager::getModuleUtcDate()
{
    query(Cmd::UDATE, MediumTimeout, QStringLiteral("Unable to get UTC date from ") + boardName());
}

bool VyxManager::setModuleUtcDate(QString isoDate)
{
    // Built before the request: if the connection ends during it, boardName() would be empty, yet
    // the text is still needed for the signal emitted below.
    const QString failure = QStringLiteral("Unable to set UTC date on ") + boardName();
    const QPointer<VyxManager> self(this);
    // A text that is not a date sends nothing and takes the same failure path as a refused
    // request.
    if (!isIsoDateTime(isoDate) || !sendAtCmd(Cmd::UDATE, { isoDate }, MediumTimeout)) {
        if (!self)
            return false;
        if (m_board)
            log(failure);
        // The reload waited for after a new date is not done: say why.
        emit m_tx->loadPrepassDataCompleted(QStringLiteral("Error: ") + failure);
        return false;
    }
    // Reached only when sendAtCmd returned true, so a refused date leaves the program time as it
    // was.
    m_tx->setCustomUtcTime(isoDate);
    return true;
}

void VyxManager::getPrepassEnable()
{
    query(Cmd::PREPASS_EN, DefaultTimeout, QStringLiteral("Unable to get prediction pass 'enable' status"));
}

bool VyxManager::setPrepassEnable(bool enable)
{
    return sendAtCmd(Cmd::PREPASS_EN, { flagParam(enable) }, MediumTimeout);
}

void VyxManager::getPrepassConfig()
{
    query(Cmd::PREPASS_CFG, LongTimeout, QStringLiteral("Unable to get prediction pass config"));
}

bool VyxManager::setLoraEnable()
{
    // The switch value comes from the transmission engine, not from a parameter, so the engine
    // must hold the wanted state before this is called.
    return sendAtCmd(Cmd::LORA_EN, { flagParam(m_tx->loraEnabled()) }, DefaultTimeout);
}

void VyxManager::getGnssPosition()
{
    query(Cmd::POS, DefaultTimeout, QStringLiteral("Unable to get GNSS position"));
}

bool VyxManager::setGnssPosition(double latitude, double longitude)
{
    // Plain decimals (the module's position pattern admits no exponent), to the
    // decimal the user can enter, so that a position read and set again stays put.
    const QPointer<VyxManager> self(this);
    if (sendAtCmd(Cmd::POS,
                  { Utils::formatDecimal(latitude, 6, Position::Decimals),
                    Utils::formatDecimal(longitude, 6, Position::Decimals) },
                  DefaultTimeout))
        return true;
    if (!self)
        return false;
    // The profile belongs to the transmission engine, not to the board, so the stored position is
    // set again even when the request failed because the connection ended.
    PrepassProfile *profile = m_tx->prepassProfile();
    profile->setPosition(profile->position());
    return false;
}

void VyxManager::getAopData()
{
    query(Cmd::AOP, DefaultTimeout, QStringLiteral("Unable to get AOP data"));
}

void VyxManager::getTxFrequency()
{
    const QPointer<VyxManager> self(this);
    // 0 takes the place of a frequency that could not be read. Nothing is logged, and without a
    // board there is nowhere to store it.
    if (!query(Cmd::ATXFRQ, DefaultTimeout) && self && m_board)
        m_board->setTxFrequency(0);
}

void VyxManager::getTxPower()
{
    const QPointer<VyxManager> self(this);
    if (!query(Cmd::PWR, DefaultTimeout) && self && m_board)
        m_board->setTxPower(0);
}

void VyxManager::setTxPower(ushort power)
{
    // The view's choice goes back to the stored value.
    const QPointer<VyxManager> self(this);
    if (!sendAtCmd(Cmd::PWR, { QString::number(power) }, DefaultTimeout) && self && m_board)
        m_board->setTxPower(m_board->txPower());
}

void VyxManager::getTxRedundancy()
{
    query(Cmd::VYX_REDUN, DefaultTimeout, QStringLiteral("Unable to get Tx redundancy"));
}

bool VyxManager::setTxRedundancy(uchar redundancy)
{
    // The uchar is promoted to int, so a redundancy of 3 travels as the text "3" and not as the
    // character with code 3.
    return request(Cmd::VYX_REDUN, { QString::number(redundancy) }, DefaultTimeout,
                   QStringLiteral("Unable to set Tx redundancy"));
}

void VyxManager::getRadioConfig()
{
    query(Cmd::RCONF, DefaultTimeout, QStringLiteral("Unable to get radio configuration"));
}

void VyxManager::setRadioConf(QByteArray radioConf)
{
    // Used by two paths: the invalid configuration logs it directly, while a refused write has
    // request() log it, and only if a board is still there.
    const QString failure = QStringLiteral("Cannot set radio configuration!");
    const QPointer<VyxManager> self(this);
    // A modulation without a usable file gives nothing: never an empty AT+RCONF=.
    if (!RadioConfFile::isValidHex(radioConf)) {
        log(QStringLiteral("No valid radio configuration (%1 bytes) to write").arg(RadioConfFile::Size));
        log(failure);
    } else if (request(Cmd::RCONF, { QString::fromUtf8(radioConf).toUpper() }, DefaultTimeout, failure)) {
        // The module's answer tells the modulation now in force.
        query(Cmd::RCONF, DefaultTimeout);
        // The write was accepted, so the view's choice stays even if the read-back above fails.
        // The refused and the invalid case both go on to the restoration below.
        return;
    }
    if (!self)
        return;
    // The view's choice goes back to the modulation in force.
    ModulationModel *modulation = m_tx->modulationModel();
    modulation->setModulation(modulation->currentModulation());
}

bool VyxManager::resetDevice()
{
    // Sent with one empty parameter, unlike the empty list that query() passes for a read.
    return request(Cmd::RST, { QString() }, DefaultTimeout, QStringLiteral("Unable to reset ") + boardName());
}

void VyxManager::getLoRaConfig()
{
    if (!m_board)
        return;
    if (!isLoRaReady()) {
        log(LoRaIncompatible);
        return;
    }
    const QPointer<VyxManager> self(this);
    // The board is woken once for the whole series. If the wait is cancelled or the connection
    // ends, none of the queries is made.
    if (!waitForBoardAwake())
        return;
    for (const LoRaQuery &lora : loraQueries) {
        // A failed query is logged and the next one still runs. After a disconnect the remaining
        // ones fail at once, without a write or a log line.
        query(lora.cmdId, DefaultTimeout, QString::fromLatin1(lora.failure));
        if (!self)
            return;
    }
}

bool VyxManager::setLoRaConfig()
{
    if (!m_board)
        return false;
    if (!isLoRaReady()) {
        log(LoRaIncompatible);
        return false;
    }
    const QString failure = QStringLiteral("Unable to set LoRa configuration");
    const LoRaConnectivity *lora = m_tx->loraConfig();
    // Read before the first request: the answers may change them.
    const QString appEui = lora->appEui();
    const QString appKey = lora->appKey();
    const bool ackEnabled = lora->ackEnabled();
    const quint8 redundancy = lora->redundancy();
    // Sizes count hexadecimal digits, two per byte: 8 bytes make 16 and 16 bytes make 32. The
    // check comes before any write, so a missing key does not leave a new App EUI alone in the
    // device.
    if (appEui.size() != AppEuiDigits || appKey.size() != AppKeyDigits) {
        log(QStringLiteral("LoRa App EUI (8 bytes) or App key (16 bytes) missing"));
        log(failure);
        return false;
    }
    // The device EUI belongs to the device: never written. A refused write
    // (or the manager gone meanwhile) stops the chain.
    const QPointer<VyxManager> self(this);
    // The && chain sends in this order and nothing is rolled back: if the acknowledgement is
    // refused, the App EUI and key are already written and the redundancy is not sent.
    const bool written = sendAtCmd(Cmd::LORA_AEUI, { LoRaConnectivity::toByteList(appEui) }, DefaultTimeout)
            && sendAtCmd(Cmd::LORA_AKEY, { LoRaConnectivity::toByteList(appKey) }, DefaultTimeout)
            && sendAtCmd(Cmd::LORA_ACK, { flagParam(ackEnabled) }, DefaultTimeout)
            && sendAtCmd(Cmd::LORA_REDUN, { QString::number(redundancy) }, DefaultTimeout);
    if (!written && self && m_board)
        log(failure);
    return written;
}

// Builds the full list of requests first, then wakes the board and sends them. With two sensors
// that have an alert command, that makes five requests: two alert reads, then the three common
// ones.
void VyxManager::getSensorsConfig()
{
    SensorModel *sensors = m_board ? m_board->sensorListModel() : nullptr;
    if (!sensors)
        return;
    // Taken before any request: the board and its sensors go with the connection.
    QList<Cmd::CmdId> alertQueries;
    const SensorModel::SensorMap sensorMap = sensors->sensorMap();
    for (auto it = sensorMap.cbegin(); it != sensorMap.cend(); ++it) {
        if (it.value()->hasAlertCmd())
            alertQueries.append(sensorAlertCmdMap.value(it.key()));
    }
    const QString alertFailure = QStringLiteral("Unable to get sensor alert from ") + m_board->name();
    QList<std::pair<Cmd::CmdId, QString>> queries;
    for (const Cmd::CmdId cmdId : std::as_const(alertQueries))
        queries.append({ cmdId, alertFailure });
    queries.append({ Cmd::PACQ_SENS, QStringLiteral("Unable to get sensors enable/disable status") });
    queries.append({ Cmd::ALRT_SENS, QStringLiteral("Unable to get sensor alerts status") });
    queries.append({ Cmd::PACQ, QStringLiteral("Unable to get acquisition period") });

    const QPointer<VyxManager> self(this);
    if (!waitForBoardAwake())
        return;
    // Works from the local list alone, so it does not matter here if m_board becomes null between
    // two queries; only the manager itself has to remain.
    for (const auto &[cmdId, failure] : std::as_const(queries)) {
        query(cmdId, DefaultTimeout, failure);
        if (!self)
            return;
    }
}

bool VyxManager::setSensorsConfig()
{
    SensorModel *sensors = m_board ? m_board->sensorListModel() : nullptr;
    if (!sensors)
        return true;

    // Everything is read before the first request: the board and its sensors
    // go with the connection.
    struct Alert
    {
        Cmd::CmdId cmdId;
        QStringList params;
    };
    QList<Alert> alerts;
    QStringList enables;
    const SensorModel::SensorMap sensorMap = sensors->sensorMap();
    for (auto it = sensorMap.cbegin(); it != sensorMap.cend(); ++it) {
        const Sensor *sensor = it.value();
        // The device takes one switch per sensor, by position in the map's order, and the push
        // button has no place in that list. Leaving out another sensor would shift the switches
        // after it.
        if (it.key() != SensorModel::PUSH_BUTTON)
            enables.append(flagParam(sensor->enable()));
        if (!sensor->hasAlertCmd())
            continue;
        // The on/off switch comes first, followed by the thresholds as a single text: an active
        // alert with thresholds "-10,45" gives the parameters "1" and "-10,45".
        Alert alert { sensorAlertCmdMap.value(it.key()), { flagParam(sensor->alert()) } };
        // NOT_AVAILABLE marks a sensor without thresholds; its command carries the switch alone.
        if (sensor->thresholdValues() != NOT_AVAILABLE)
            alert.params.append(sensor->thresholdValues());
        alerts.append(alert);
    }
    const QString acquisitionPeriod = QString::number(sensors->acquisitionPeriod());
    // Kept as a copy because the failure texts below are built between requests, when m_board may
    // no longer be there to ask.
    const QString name = m_board->name();

    // More than one parameter means that thresholds were appended, so last() is the threshold text
    // and not the switch. The first refusal ends the upload; alerts accepted before it stay set in
    // the device.
    for (const Alert &alert : std::as_const(alerts)) {
        const QString failure = QStringLiteral("Unable to set sensor alert on ") + name;
        // The thresholds become parameters of the line: nothing but numbers.
        if (alert.params.size() > 1 && !isThresholdList(alert.params.last())) {
            qCritical() << "Sensor threshold refused:" << alert.params.last();
            log(failure);
            return false;
        }
        if (!request(alert.cmdId, alert.params, DefaultTimeout, failure))
            return false;
    }
    // Each step runs only if the one before was accepted, and request() logs the text of the step
    // that failed, so one failure gives one log line.
    return request(Cmd::PACQ_SENS, enables, DefaultTimeout,
                   QStringLiteral("Unable to enable/disable sensors on ") + name)
            && request(Cmd::ALRT_SENS, enables, DefaultTimeout,
                       QStringLiteral("Unable to enable/disable sensor alerts on ") + name)
            && request(Cmd::PACQ, { acquisitionPeriod }, DefaultTimeout,
                       QStringLiteral("Unable to set acquisition period on ") + name);
}

void VyxManager::getConfig()
{
    const QPointer<VyxManager> self(this);
    // Must be paired with the reset at the end, which also runs when the wake-up wait was
    // cancelled. Only a deleted manager skips it, since it has no state left to reset.
    setProcessingData(true);
    if (waitForBoardAwake()) {
        // Single failures do not show in the result: each read logs its own. LoRa and sensor reads
        // return early on a board that lacks them, so the same list serves different boards.
        const bool stands = runInTurn({ &VyxManager::getPrepassEnable, &VyxManager::getModuleUtcDate,
                                        &VyxManager::getTxRedundancy, &VyxManager::getLoRaConfig,
                                        &VyxManager::getSensorsConfig, &VyxManager::getGnssPosition,
                                        &VyxManager::getAopData, &VyxManager::getPrepassConfig });
        if (!stands)
            return;
    }
    if (self)
        setProcessingData(false);
}

void VyxManager::initAfterConnect(VyxBoard::Module module)
{
    // Before getHwInfo, because on VYX2 and MOX that reads the radio configuration, whose answer
    // tells the modulation in force; a later reset would discard it.
    m_tx->modulationModel()->reset();
    // A single operation goes through runInTurn just for its check that the manager still stands.
    if (!runInTurn({ &VyxManager::getHwInfo }))
        return;

    // A connection starts with the application scheduling the passes; the
    // module's own scheduling comes back only by the user's choice.
    const auto leaveModuleScheduling = [this] {
        if (m_tx->selectedProfile() == TxManager::PREPASS_ON_MODULE)
            m_tx->setSelectedProfile(TxManager::PREPASS);
    };
    // Decided on the parameter and not on m_board, which may already be null if the connection
    // ended during getHwInfo.
    switch (module) {
    case VyxBoard::VYX1:
        leaveModuleScheduling();
        // Frequency and power are read in expert mode only. If either read fails, the pass data is
        // still reloaded below.
        if (m_mode == EXPERT && !runInTurn({ &VyxManager::getTxFrequency, &VyxManager::getTxPower }))
            return;
        m_tx->reloadPrepassData();
        break;
    case VyxBoard::VYX2:
    // The braces give `self` a scope of its own; without them the later case labels would jump
    // over its initialization, which C++ does not allow.
    case VyxBoard::MOX: {
        leaveModuleScheduling();
        const QPointer<VyxManager> self(this);
        // The module's clock is set from the program time before the pass data is reloaded. The
        // result is not used: a failure is reported by setModuleUtcDate itself, and the reload
        // goes on.
        setModuleUtcDate(m_tx->utcDateTime().toString(Qt::ISODate));
        if (!self)
            return;
        m_tx->reloadPrepassData();
        break;
    }
    case VyxBoard::ROAMLET:
        getConfig();
        break;
    case VyxBoard::NA:
        // The negated literal is always false, so a build with assertions stops here and shows the
        // text. Where assertions are compiled out, the log line below is the only trace.
        Q_ASSERT(!"Invalid VYX module / Ortane device value");
        qCritical() << "Invalid VYX module / Ortane device value";
        break;
    }
}
