/*
 * Builds the answer table, the initial sensors and the LoRa verdict of one board type. The
 * constructor merges the shared answer patterns with those of ownPatterns(), creates the sensors
 * from sensorSpecs and hands them to the model. The LoRa stack flag stays false until a firmware
 * version arrives; setFirmwareVersion() stores that text first and then parses the stored copy.
 */
#include "roamlet.h"

#include "boardpatterns.h"
#include "constants.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

namespace {

// The first firmware version that carries the LoRa stack.
constexpr int LoraMinMajor = 1;
constexpr int LoraMinMinor = 4;

// `count` times "(piece)", joined by ",": lists of flags or bytes.
QString repeatPattern(quint32 count, const QString &piece)
{
    // A count of 2 with the piece "x" gives "(x),(x)", and a count of 0 gives an empty string. The
    // parentheses make each item a capture group of its own.
    QStringList groups;
    for (quint32 i = 0; i < count; ++i)
        groups.append("(" + piece + ")");
    return groups.join(QLatin1Char(','));
}

AtCmdHandler::ResponsePatterns ownPatterns()
{
    using BoardPatterns::whole;
    // One flag per sensor from GNSS to the dry contact: the push button has none.
    const QString sensorFlags = repeatPattern(7, BOOL);
    // HEX taken exactly twice is one byte, so a 16-byte key is sixteen such groups with fifteen
    // commas between them.
    const QString byte = HEX + "{2}";
    return {
        { AtCmdHandler::PACQ, whole(AtCmdHandler::PACQ, INT) },
        { AtCmdHandler::PACQ_SENS, whole(AtCmdHandler::PACQ_SENS, sensorFlags) },
        { AtCmdHandler::ALRT_SENS, whole(AtCmdHandler::ALRT_SENS, sensorFlags) },
        // The low and the high threshold stay one field, as the sensor holds them.
        { AtCmdHandler::ALRT_LIGHT, whole(AtCmdHandler::ALRT_LIGHT, "(" + BOOL + "),(" + INT + "," + INT + ")") },
        { AtCmdHandler::ALRT_ACC, whole(AtCmdHandler::ALRT_ACC, "(" + BOOL + "),(" + INT + ")") },
        { AtCmdHandler::ALRT_DRYC, whole(AtCmdHandler::ALRT_DRYC, "(" + BOOL + "),(" + BOOL + ")") },
        { AtCmdHandler::ALRT_PB, whole(AtCmdHandler::ALRT_PB, BOOL) },
        { AtCmdHandler::VYX_REDUN, whole(AtCmdHandler::VYX_REDUN, INT) },
        { AtCmdHandler::LORA_EN, whole(AtCmdHandler::LORA_EN, BOOL) },
        { AtCmdHandler::LORA_REDUN, whole(AtCmdHandler::LORA_REDUN, INT) },
        { AtCmdHandler::LORA_ACK, whole(AtCmdHandler::LORA_ACK, BOOL) },
        { AtCmdHandler::LORA_DEUI, whole(AtCmdHandler::LORA_DEUI, repeatPattern(8, byte)) },
        { AtCmdHandler::LORA_AEUI, whole(AtCmdHandler::LORA_AEUI, repeatPattern(8, byte)) },
        { AtCmdHandler::LORA_AKEY, whole(AtCmdHandler::LORA_AKEY, repeatPattern(16, byte)) },
    };
}

// Title and values pair up item by item: "Low,High" with "400,3000" means low 400 and high 3000.
// An empty title marks a sensor without a threshold.
struct SensorSpec
{
    SensorModel::Id id;
    const char *name;
    const char *thresholdTitle;
    const char *thresholdValues;
};

// The sensors in identifier order, with their initial thresholds.
constexpr SensorSpec sensorSpecs[] = {
    { SensorModel::GNSS, "GNSS", "", "" },
    { SensorModel::TEMPERATURE, "Temperature", "", "" },
    { SensorModel::HUMIDITY, "Humidity", "", "" },
    { SensorModel::PRESSURE, "Pressure", "", "" },
    { SensorModel::LIGHT, "Light", "Low,High", "400,3000" },
    { SensorModel::ACCELEROMETER, "Accelerometer", "Bound", "4000" },
    { SensorModel::DRY_CONTACT, "Dry contact", "Active level", "1" },
    { SensorModel::PUSH_BUTTON, "Push button", "", "" },
};

} // namespace

Roamlet::Roamlet(QObject *parent, qint32 baudRate)
    : VyxBoard(parent)
{
    m_serialSettings.baudRate = baudRate;
    m_responsePatterns = BoardPatterns::merged({
            BoardPatterns::common(),
            BoardPatterns::passPrediction(),
            ownPatterns(),
    });

    // The identifiers in sensorSpecs run from 0 (GNSS) to 7 (PUSH_BUTTON) without a gap; the model
    // depends on it, because it uses the row number as the key.
    SensorModel::SensorMap sensors;
    for (const SensorSpec &spec : sensorSpecs) {
        // Each sensor starts with acquisition on and its alert off. The board is the parent, so
        // the sensors are deleted with it.
        sensors.insert(spec.id,
                       new Sensor(this, QString::fromUtf8(spec.name), true, false, sensorAlertCmdMap.contains(spec.id),
                                  QString::fromUtf8(spec.thresholdTitle), QString::fromUtf8(spec.thresholdValues)));
    }
    m_sensorListModel = new SensorModel(this, sensors);

    // The base class starts out awake, so this must be overridden before the first request is
    // made.
    m_isAwake = false;
    m_loraCompatible = true;
    // Gives "1.4" from the same constants the version check compares with, so the displayed
    // minimum cannot drift from the applied one.
    m_loraMinVersion = QString::number(LoraMinMajor) + "." + QString::number(LoraMinMinor);
    m_logSource = Logger::RLT;
}

void Roamlet::setFirmwareVersion(const QString &firmwareVersion)
{
    // This comes first because isLoraStackIntegrated() reads the stored text back. A slot on
    // firmwareVersionChanged therefore still sees the previous LoRa flag.
    VyxBoard::setFirmwareVersion(firmwareVersion);
    m_loraStackIntegrated = isLoraStackIntegrated();
    emit loraStackIntegratedChanged();
}

bool Roamlet::isLoraStackIntegrated() const
{
    static const QRegularExpression versionRegex(
            QStringLiteral("^\\d+,SW(?<MAJOR>\\d).(?<MINOR>\\d).(?<PATCH>\\d)$"));

    const QRegularExpressionMatch match = versionRegex.match(firmwareVersion());
    if (!match.hasMatch()) {
        qCritical("Unable to identify Roamlet firmware version and detect LoRa connectivity status");
        return false;
    }
    const int major = match.captured(QStringLiteral("MAJOR")).toInt();
    const int minor = match.captured(QStringLiteral("MINOR")).toInt();
    // A higher major version wins whatever its minor: 2.0 and 1.4 pass, 1.3 and 0.9 do not. The
    // patch number plays no part.
    return major > LoraMinMajor || (major == LoraMinMajor && minor >= LoraMinMinor);
}
