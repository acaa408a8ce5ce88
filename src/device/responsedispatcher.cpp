/*
 * Turns one decoded answer line into changes of the program's models. dispatch wraps the codec and
 * board in a Line, finds the command's Row in a static table and calls its handler, which reads
 * the fields and passes them to the TxManager, its profiles and LoRa settings, the board or its
 * sensor model; some handlers just write to the log. Numbers too large for a setter's type are
 * clamped and logged on the way. The dispatcher keeps no state between lines, but the models do:
 * the profile that a PREPASS_EN line selects decides where a later VYX_REDUN value goes.
 */
#include "responsedispatcher.h"

#include "constants.h"
#include "logger.h"
#include "loraconnectivity.h"
#include "modulationmodel.h"
#include "periodicprofile.h"
#include "prepassconfig.h"
#include "prepassmodel.h"
#include "prepassprofile.h"
#include "satelliteaop.h"
#include "satelliteaopmodel.h"
#include "sensormodel.h"
#include "txmanager.h"
#include "utils.h"
#include "vyxboard.h"

#include <QDateTime>
#include <QPointer>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using Cmd = AtCmdHandler;

namespace {

// Serves as a modulus in onNextPass, which keeps a pass duration below one day.
constexpr int SecondsPerDay = 24 * 60 * 60;

// The module writes its dates as UTC; they are read as such, so that a time
// that does not exist in the computer's time zone stays valid.
QDateTime moduleDate(const QString &text)
{
    QDateTime date = QDateTime::fromString(text, MODULE_DATETIME_FORMAT);
    // Relabels the parsed date as UTC without shifting it: 12:00 in the text stays 12:00. A
    // conversion such as toUTC would move it by the computer's own offset. Text that does not fit
    // the format leaves the date invalid.
    date.setTimeSpec(Qt::UTC);
    return date;
}

// `value` within the range of T: out of it, the nearest bound (what is not a
// number reads as the lower one). Never a wrapped value, nor the undefined
// conversion of a double to an integer too narrow for it.
template<typename T>
T bounded(double value)
{
    constexpr double low = std::numeric_limits<T>::min();
    constexpr double high = std::numeric_limits<T>::max();
    // Written as a negation because a comparison with NaN is false: NaN then takes this branch and
    // never reaches the cast below.
    if (!(value > low))
        return std::numeric_limits<T>::min();
    if (value >= high)
        return std::numeric_limits<T>::max();
    // For quint8, 7.9 becomes 7 here, while 300 has already returned 255 and -3 has returned 0.
    return T(value); // toward zero
}

// Six significant digits, for the log only: 43.123456 is shown as 43.1235, while the model
// receives the full value.
QString degrees(double value)
{
    return QString::number(value, 'g', 6) + QStringLiteral("°");
}

// The board setter that each identity answer feeds.
const QMap<Cmd::CmdId, void (VyxBoard::*)(const QString &)> identitySetters {
    { Cmd::ID, &VyxBoard::setId },
    { Cmd::ADDR, &VyxBoard::setAddr },
    { Cmd::SN, &VyxBoard::setSerialNumber },
    { Cmd::FW, &VyxBoard::setFirmwareVersion }, // virtual: a Roamlet re-derives its LoRa stack
};

} // namespace

// The line being dispatched. Handlers read every field they need before they
// call into the models: a model may start a request, whose answer the codec
// then decodes in place of this line.
struct ResponseDispatcher::Line
{
    // A reference to the live codec, not a copy of the fields: once a nested request has decoded
    // its answer, the accessors below return that answer's fields.
    const AtCmdHandler &codec;
    // May be null; handlers that need a board or its sensors check for that and then do nothing.
    VyxBoard *board;
    Cmd::CmdId cmdId;

    QString text(quint8 field) const { return codec.data(field); }
    uint number(quint8 field) const { return codec.dataToUInt(field); }
    double real(quint8 field) const { return codec.dataToDouble(field); }
    // Any non-zero number counts as set, whereas the LoRa enable and acknowledge handlers accept 1
    // alone.
    bool flag(quint8 field) const { return number(field) != 0; }
    bool isListEnd() const { return text(0) == Cmd::ListEnd; }
    SensorModel *sensors() const { return board ? board->sensorListModel() : nullptr; }
};

// What the dispatcher does with one command: its handler, and how many fields
// the line must hold for it. A board without a pattern for the command decodes
// its answer into one empty field, which such a row leaves alone.
struct ResponseDispatcher::Row
{
    Cmd::CmdId cmdId;
    Handler handler;
    // A lower bound only. List commands ask for 1 because their end line holds just that one
    // field; their handlers check the longer entry lines themselves.
    quint8 minFields;
};

const ResponseDispatcher::Row *ResponseDispatcher::rowOf(int cmdId)
{
    using D = ResponseDispatcher;
    // The minimum is one more than the highest field a handler reads unchecked: onPrepassConfig
    // reads up to field 10 and so needs 11. The LORA_DEUI, LORA_AEUI and LORA_AKEY rows ask for 0
    // since joinBytes tests the exact count, so a wrong count is logged as an invalid value and
    // not as an unsupported command.
    static const Row rows[] = {
        { Cmd::OK, &D::onNothing, 0 },
        { Cmd::RX, &D::onNothing, 0 },
        { Cmd::BC, &D::onNothing, 0 },
        { Cmd::SATDET, &D::onNothing, 0 },
        { Cmd::RST, &D::onNothing, 0 },
        { Cmd::ERROR, &D::onError, 0 },
        { Cmd::ID, &D::onIdentity, 1 },
        { Cmd::ADDR, &D::onIdentity, 1 },
        { Cmd::SN, &D::onIdentity, 1 },
        { Cmd::FW, &D::onIdentity, 1 },
        { Cmd::TX, &D::onTx, 2 },
        { Cmd::ATXFRQ, &D::onTxFrequency, 1 },
        { Cmd::PWR, &D::onTxPower, 1 },
        { Cmd::AFMT, &D::onMessageFormat, 1 },
        { Cmd::PREPASS_EN, &D::onPrepassEnable, 1 },
        { Cmd::PREPASS_CFG, &D::onPrepassConfig, 11 },
        { Cmd::POS, &D::onPosition, 3 },
        { Cmd::AOP, &D::onAop, 1 },
        { Cmd::SAT, &D::onSatelliteStatus, 1 },
        { Cmd::UDATE, &D::onUtcDate, 1 },
        { Cmd::NEXTPASS, &D::onNextPass, 6 },
        { Cmd::TXFIFO, &D::onTxFifo, 1 },
        { Cmd::ATXRP, &D::onTxRepetition, 3 },
        { Cmd::ASSERT, &D::onAssert, 1 },
        { Cmd::RCONF, &D::onRadioConfig, 5 },
        { Cmd::PACQ, &D::onAcquisitionPeriod, 1 },
        { Cmd::PACQ_SENS, &D::onSensorsEnable, 1 },
        { Cmd::ALRT_SENS, &D::onSensorsEnable, 1 },
        { Cmd::ALRT_LIGHT, &D::onSensorAlert, 3 },
        { Cmd::ALRT_ACC, &D::onSensorAlert, 3 },
        { Cmd::ALRT_DRYC, &D::onSensorAlert, 3 },
        { Cmd::ALRT_PB, &D::onPushButtonAlert, 1 },
        { Cmd::VYX_REDUN, &D::onTxRedundancy, 1 },
        { Cmd::LORA_EN, &D::onLoraEnable, 1 },
        { Cmd::LORA_REDUN, &D::onLoraRedundancy, 1 },
        { Cmd::LORA_ACK, &D::onLoraAck, 1 },
        { Cmd::LORA_DEUI, &D::onLoraEui, 0 },
        { Cmd::LORA_AEUI, &D::onLoraEui, 0 },
        { Cmd::LORA_AKEY, &D::onLoraAppKey, 0 },
    };
    const auto row = std::find_if(std::begin(rows), std::end(rows), [cmdId](const Row &r) { return r.cmdId == cmdId; });
    return row == std::end(rows) ? nullptr : row;
}

ResponseDispatcher::ResponseDispatcher(Logger *logger, TxManager *tx, const UtcClock &clock)
    : m_logger(logger)
    , m_tx(tx)
    , m_clock(clock)
{
}

// The handler call has to stay the last step: onAssert can return after this dispatcher has been
// deleted, so no member may be used after it.
void ResponseDispatcher::dispatch(const AtCmdHandler &codec, VyxBoard *board) const
{
    // The command is copied, unlike the fields, so it still names this line after the codec has
    // decoded another one.
    const Line line { codec, board, codec.cmdId() };
    const Row *row = rowOf(line.cmdId);
    // PING, SAVE_CFG, CW, TXDATA, ATXSTART and VYX_TX have no row either.
    if (!row || codec.dataCount() < row->minFields) {
        onUnsupported(line);
        return;
    }
    (this->*row->handler)(line);
}

void ResponseDispatcher::log(const QString &text) const
{
    m_logger->createLog(Logger::APP, text);
}

// Clamps with bounded and logs when that changed the value, so a setting that differs from what
// the device sent leaves a trace.
template<typename T>
T ResponseDispatcher::narrowed(const Line &line, double value) const
{
    const T result = bounded<T>(value);
    // Compares with the truncated value, so losing a fraction is not reported: 5.5 gives 5
    // silently, while 300 for a quint8 gives 255 and is logged. NaN differs from everything and is
    // logged too.
    if (double(result) != std::trunc(value)) {
        log(QStringLiteral("Out-of-range value in ") + Utils::enumToString<Cmd::CmdId>(line.cmdId)
            + QStringLiteral(": ") + QString::number(value, 'g', 15) + QStringLiteral(", ")
            + QString::number(result) + QStringLiteral(" taken"));
    }
    return result;
}

// Having a row with this handler keeps expected answers such as OK from being logged as
// unsupported.
void ResponseDispatcher::onNothing(const Line &) const { }

void ResponseDispatcher::onUnsupported(const Line &) const
{
    log(QStringLiteral("Unsupported AT command"));
}

void ResponseDispatcher::onError(const Line &line) const
{
    log(line.codec.errorString());
}

void ResponseDispatcher::onIdentity(const Line &line) const
{
    // The map must hold every command whose row names this handler. For a missing one, value()
    // returns a null member pointer, and calling through it is undefined.
    if (line.board)
        (line.board->*identitySetters.value(line.cmdId))(line.text(0));
}

void ResponseDispatcher::onTx(const Line &line) const
{
    const QString message = line.text(0);
    const QString statusText = line.text(1);
    // A negative status, which some boards' patterns admit, is no success either.
    bool isNumber = false;
    // toInt returns 0 for text it cannot read, so without isNumber an unreadable status would pass
    // as success.
    const int status = statusText.toInt(&isNumber);
    if (isNumber && status == 0) {
        m_tx->processTxResponse(message);
        return;
    }
    log(QStringLiteral("A Tx error occured (") + statusText + QLatin1Char(')'));
    m_tx->processTxFailure();
}

void ResponseDispatcher::onTxFrequency(const Line &line) const
{
    // The frequency, then an optional ",1".
    const uint frequency = line.text(0).section(QLatin1Char(','), 0, 0).toUInt();
    if (line.board)
        line.board->setTxFrequency(frequency);
}

void ResponseDispatcher::onTxPower(const Line &line) const
{
    // The field is read as a 32-bit number and the setter gets a ushort: 70000 is logged and set
    // as 65535.
    if (line.board)
        line.board->setTxPower(narrowed<ushort>(line, line.number(0)));
}

void ResponseDispatcher::onMessageFormat(const Line &line) const
{
    // The format goes to the log alone; no model is changed.
    const bool raw = line.text(0).contains(QLatin1Char('0'));
    log(QStringLiteral("Message format: ")
        + (raw ? QStringLiteral("Raw format") : QStringLiteral("Ortane standard format")));
}

void ResponseDispatcher::onPrepassEnable(const Line &line) const
{
    // This selection also steers onTxRedundancy, so a PREPASS_EN line has to be applied before the
    // VYX_REDUN line that belongs to it.
    m_tx->setSelectedProfile(line.flag(0) ? TxManager::PREPASS_ON_MODULE : TxManager::PERIODIC);
}

void ResponseDispatcher::onPrepassConfig(const Line &line) const
{
    // Latitude and longitude (fields 1 and 2) are not taken from here.
    const qint64 days = std::max<qint64>(0, moduleDate(line.text(3)).daysTo(moduleDate(line.text(4))));
    PrepassConfig config;
    // Only the length of the prediction period is kept, not its dates: 1 March to 8 March gives 7.
    // An end before the start gives 0, as does an unreadable date, and more than 255 days are cut
    // to 255.
    config.setPredictionDuration(narrowed<quint8>(line, double(days)));
    config.setMinElevation(line.real(5));
    // Field 7, while the maximum elevation below is field 6: the setters do not follow the order
    // of the line.
    config.setMinPassDuration(narrowed<quint8>(line, line.real(7)));
    config.setMaxElevation(line.real(6));
    config.setMaxPasses(narrowed<quint16>(line, line.number(8)));
    config.setTimeMargin(line.real(9));
    config.setComputationStep(narrowed<quint8>(line, line.number(10)));
    m_tx->prepassProfile()->setConfig(config);

    // A legend for fields 1 to 10 of the received line, which RequestEngine::handleLine logs
    // before decoding it.
    log(QStringLiteral("Prediction pass configuration (respective order):"));
    log(QStringLiteral("latitude (°), longitude (°), start date (UTC), end date (UTC), min elevation (°), "
                       "max elevation (°), min pass duration (mn), max nb of passes per satellite, "
                       "linear time margin (nb of mn after 6 months),computation step (s)"));
}

void ResponseDispatcher::onPosition(const Line &line) const
{
    const double latitude = line.real(1);
    const double longitude = line.real(2);
    // The beacon position is taken from this answer alone, since onPrepassConfig skips its own
    // latitude and longitude.
    m_tx->prepassProfile()->setPosition(Position(latitude, longitude));
    log(QStringLiteral("Beacon latitude: ") + degrees(latitude));
    log(QStringLiteral("Beacon longitude: ") + degrees(longitude));
}

void ResponseDispatcher::onAop(const Line &line) const
{
    // The end line brings no satellite; it is used to log the legend once, after the whole list.
    if (line.isListEnd()) {
        log(QStringLiteral("AOP parameters (respective order):"));
        log(QStringLiteral("satellite id, bulletin date (UTC), semi-major axis (km), orbit inclination (°), "
                           "ascending node longitude (°), ascending node drift (°), orbit period (mn), "
                           "semi-major axis drift (meter/day)"));
        return;
    }
    // The table lets lines with a single field through for the end line, so a satellite entry is
    // checked here: fields 1 to 8 are read, which takes 9. The entry carries no value for the last
    // three arguments of the update, so they are passed as not available.
    if (line.codec.dataCount() < 9) {
        onUnsupported(line);
        return;
    }
    // A trailing ",blacklisted" is not looked at.
    m_tx->prepassProfile()->satelliteAopModel()->updateSatelliteAop(
            line.codec.dataChar(1).toUpper(), moduleDate(line.text(2)), line.real(3), line.real(4), line.real(5),
            line.real(6), line.real(7), line.real(8), NOT_AVAILABLE, SatelliteAop::DNLK_NA, SatelliteAop::UPLK_NA);
}

void ResponseDispatcher::onSatelliteStatus(const Line &line) const
{
    if (line.isListEnd())
        return;
    // Ident, downlink and uplink are fields 1 to 3. They are only logged; the statuses in the AOP
    // model stay as they are.
    if (line.codec.dataCount() < 4) {
        onUnsupported(line);
        return;
    }
    // Looked up as received and upper-cased only for display, whereas onAop upper-cases the letter
    // before it updates the model.
    const QChar ident = line.codec.dataChar(1);
    log(QStringLiteral("Satellite ") + m_tx->prepassProfile()->satelliteAopModel()->satelliteNameByIdent(ident)
        + QStringLiteral(" (") + ident.toUpper() + QStringLiteral(") - ")
        + Utils::enumToString<SatelliteAop::DownlinkStatus>(int(line.number(2))) + QStringLiteral(" - ")
        + Utils::enumToString<SatelliteAop::UplinkStatus>(int(line.number(3))));
}

void ResponseDispatcher::onUtcDate(const Line &line) const
{
    const QDateTime date = moduleDate(line.text(0));
    log(QStringLiteral("UTC time: ") + date.toString(UTC_TIME_DISPLAY_FORMAT));
    // The ISO text of a UTC date ends in "Z", so the time zone travels with the string.
    m_tx->setCustomUtcTime(date.toString(Qt::ISODate));
}

void ResponseDispatcher::onNextPass(const Line &line) const
{
    // Field 3, the end of the pass, is not used; the duration is whole seconds.
    PrepassProfile *profile = m_tx->prepassProfile();
    const QString name = profile->satelliteAopModel()->satelliteNameByIdent(line.codec.dataChar(1));
    const QDateTime start = moduleDate(line.text(2));
    // The modulus keeps the product within 32 bits: at most 86399 s, or 86399000 ms. A duration of
    // 600 gives 600000, and exactly one day gives 0.
    const quint32 durationMs = quint32(line.number(4) % SecondsPerDay) * 1000;
    const double elevation = line.real(5);
    // True when the start lies before the program's current UTC time: at 12:00:00, a pass that
    // began at 11:58:00 gives -120000 ms. A start at this very moment gives 0 and is not active.
    const bool active = m_tx->utcDateTime().msecsTo(start) < 0;

    // Emptied first, so that the model holds just the pass reported last.
    profile->nextPassModel()->clear();
    profile->nextPassModel()->addPrepass(name, start, durationMs, elevation, active);
    log(QStringLiteral("Next satellite pass: ") + start.toString(UTC_TIME_DISPLAY_FORMAT));
}

void ResponseDispatcher::onTxFifo(const Line &line) const
{
    // Entry lines are not stored; they appear in the log as received, and the end line adds the
    // legend to them.
    if (!line.isListEnd())
        return;
    log(QStringLiteral("Tx FIFO content description (respective order):"));
    log(QStringLiteral("transmitted (0 or 1), data (hexadecimal), attribute bitmap"));
}

void ResponseDispatcher::onTxRepetition(const Line &line) const
{
    // Log only. The period is divided as an integer, so 90500 is shown as 90s.
    log(QStringLiteral("---- Tx configuration ----"));
    log(QStringLiteral("Redundancy: ") + line.text(1) + QStringLiteral(" - Period: ")
        + QString::number(line.number(2) / 1000) + QStringLiteral("s"));
}

void ResponseDispatcher::onAssert(const Line &line) const
{
    const QString report = QStringLiteral("VYX ASSERT! ") + line.text(0);
    Logger::critical(report);
    log(report);
    // Logged before the stop, because afterwards the dispatcher and its logger pointer may be
    // gone.
    log(QStringLiteral("A reset was triggered on device, stopping sequence and restoring UTC time..."));
    // The stop empties the module's queue, a request whose wait may outlive
    // the manager and all it holds (this dispatcher with it).
    const QPointer<TxManager> tx(m_tx);
    m_tx->stop();
    // Tests the local QPointer and not m_tx, which is itself a member of an object that may no
    // longer exist.
    if (!tx)
        return;
    // Replaces the time set from the device, for instance by onUtcDate, with the one the clock
    // function supplies.
    m_tx->setCustomUtcTime(m_clock().toString(Qt::ISODate));
    if (m_tx->ackPending())
        m_tx->setAckPending(false);
}

void ResponseDispatcher::onRadioConfig(const Line &line) const
{
    // All four fields are read before the first setter runs; reading them in between could pick up
    // another answer's fields.
    ModulationModel *modulation = m_tx->modulationModel();
    const uint frequencyMin = line.number(1);
    const uint frequencyMax = line.number(2);
    const uint power = line.number(3);
    const int name = Utils::stringToEnum<ModulationModel::Modulation>(line.text(4));
    modulation->setFrequencyMin(frequencyMin);
    modulation->setFrequencyMax(frequencyMax);
    modulation->setPower(power);
    modulation->setModulation(static_cast<ModulationModel::Modulation>(name));
}

void ResponseDispatcher::onAcquisitionPeriod(const Line &line) const
{
    // The setter takes a ushort, so periods above 65535 are logged and set to 65535.
    if (SensorModel *sensors = line.sensors())
        sensors->setAcquisitionPeriod(narrowed<ushort>(line, line.number(0)));
}

void ResponseDispatcher::onSensorsEnable(const Line &line) const
{
    // Both lists carry the enable flags, one per sensor from row 0.
    SensorModel *sensors = line.sensors();
    if (!sensors)
        return;
    // Collected in full before any sensor is changed, because setSensorEnable might lead to a
    // request that overwrites the codec's fields. Field 0 is skipped: with 1, 0, 1 in fields 1 to
    // 3, rows 0 and 2 are enabled and row 1 is disabled.
    QList<bool> flags;
    for (quint8 field = 1; field < line.codec.dataCount(); ++field)
        flags.append(line.flag(field));
    for (qsizetype row = 0; row < flags.size(); ++row)
        sensors->setSensorEnable(quint8(row), flags.at(row));
}

void ResponseDispatcher::onSensorAlert(const Line &line) const
{
    SensorModel *sensors = line.sensors();
    if (!sensors)
        return;
    // Looks the map up backwards, from command to sensor. A command missing from it would give a
    // default-constructed Id without notice, so each row using this handler needs an entry there.
    const SensorModel::Id sensor = sensorAlertCmdMap.key(line.cmdId);
    const bool alert = line.flag(1);
    const QString thresholds = line.text(2);
    sensors->setSensorAlert(sensor, alert);
    sensors->setSensorThresholdValues(sensor, thresholds);
}

// The push button has no thresholds and its flag is in field 0, hence a handler apart from
// onSensorAlert.
void ResponseDispatcher::onPushButtonAlert(const Line &line) const
{
    if (SensorModel *sensors = line.sensors())
        sensors->setSensorAlert(SensorModel::PUSH_BUTTON, line.flag(0));
}

void ResponseDispatcher::onTxRedundancy(const Line &line) const
{
    const auto redundancy = narrowed<uchar>(line, line.number(0));
    // The line does not say which profile it is meant for, so the one selected at this moment gets
    // the value; any selection other than PERIODIC leads to the prepass profile.
    if (m_tx->selectedProfile() == TxManager::PERIODIC)
        m_tx->periodicProfile()->setRedundancy(redundancy);
    else
        m_tx->prepassProfile()->setRedundancy(redundancy);
}

void ResponseDispatcher::onLoraEnable(const Line &line) const
{
    // Only 1 enables LoRa; any other number turns it off.
    m_tx->setLoraEnabled(line.number(0) == 1);
}

void ResponseDispatcher::onLoraRedundancy(const Line &line) const
{
    m_tx->loraConfig()->setRedundancy(narrowed<quint8>(line, line.number(0)));
}

void ResponseDispatcher::onLoraAck(const Line &line) const
{
    m_tx->loraConfig()->setAckEnabled(line.number(0) == 1);
}

namespace {

// Fields 1 to `count` joined without separator into `bytes`; false when the
// line holds another number of fields.
bool joinBytes(const AtCmdHandler &codec, quint8 count, QString *bytes)
{
    // One field more than the bytes, for field 0, which is not part of the value: 9 for an EUI and
    // 17 for the key. On a mismatch the output stays untouched.
    if (codec.dataCount() != count + 1)
        return false;
    // Each field is appended exactly as it stands, with no padding: "00" and "1A" give "001A".
    for (quint8 field = 1; field <= count; ++field)
        *bytes += codec.data(field);
    return true;
}

} // namespace

void ResponseDispatcher::onLoraEui(const Line &line) const
{
    QString eui;
    // A board without a pattern for the command yields one empty field, so its answer ends here as
    // well and the stored EUI is kept.
    if (!joinBytes(line.codec, 8, &eui)) {
        log(QStringLiteral("Invalid EUI value!"));
        return;
    }
    if (line.cmdId == Cmd::LORA_DEUI)
        m_tx->loraConfig()->setDevEui(eui);
    else
        m_tx->loraConfig()->setAppEui(eui);
}

void ResponseDispatcher::onLoraAppKey(const Line &line) const
{
    QString key;
    // The key is handed over only when all 16 fields are present; otherwise the previous one stays
    // in place.
    if (!joinBytes(line.codec, 16, &key)) {
        log(QStringLiteral("Invalid key value!"));
        return;
    }
    m_tx->loraConfig()->setAppKey(key);
}
