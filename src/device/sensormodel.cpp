/*
 * Presents a fixed map of sensors as list rows and turns each accepted write into a dataChanged
 * signal. A row number is cast to an identifier and looked up in the map. The setters for switches
 * and thresholds build an index and end in setData(), which changes the sensor first and then
 * announces it.
 */
#include "sensormodel.h"

// Filled during static initialisation, so code that runs at that stage in another source file
// cannot count on its entries yet.
const QMap<SensorModel::Id, AtCmdHandler::CmdId> sensorAlertCmdMap {
    { SensorModel::LIGHT, AtCmdHandler::ALRT_LIGHT },
    { SensorModel::ACCELEROMETER, AtCmdHandler::ALRT_ACC },
    { SensorModel::DRY_CONTACT, AtCmdHandler::ALRT_DRYC },
    { SensorModel::PUSH_BUTTON, AtCmdHandler::ALRT_PB },
};

SensorModel::SensorModel(QObject *parent, const SensorMap &sensorMap)
    : QAbstractListModel(parent)
    , m_sensorMap(sensorMap)
{
}

int SensorModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return int(m_sensorMap.size());
}

QVariant SensorModel::data(const QModelIndex &index, int role) const
{
    // With eight sensors, rows 0 to 7 pass; an invalid index has row -1 and fails. Where
    // assertions are compiled out, the test below still keeps a null sensor from being
    // dereferenced.
    const bool validRow = index.row() >= 0 && index.row() < rowCount();
    Q_ASSERT(validRow && "Invalid index to access sensor model data");
    if (!validRow)
        return {};

    const Id id = static_cast<Id>(index.row());
    const Sensor *sensor = m_sensorMap.value(id);
    switch (role) {
    case IdRole:
        return int(id);
    case NameRole:
        return sensor->name();
    case EnableRole:
        return sensor->enable();
    case AlertRole:
        return sensor->alert();
    case HasAlertCmdRole:
        return sensor->hasAlertCmd();
    case ThresholdTitleRole:
        return sensor->thresholdTitle();
    case ThresholdValuesRole:
        return sensor->thresholdValues();
    default:
        // Only the roles listed in roleNames() are served; a standard one such as Qt::DisplayRole
        // ends up here.
        Q_ASSERT(false && "Invalid role value to access sensor model data");
        return {};
    }
}

bool SensorModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The setters by identifier rely on this refusal: an unknown identifier becomes row 8, for
    // which index() returns an invalid index with row -1.
    if (index.row() < 0 || index.row() >= rowCount())
        return false;

    Sensor *sensor = m_sensorMap.value(static_cast<Id>(index.row()));
    switch (role) {
    case EnableRole:
        sensor->setEnable(value.toBool());
        break;
    case AlertRole:
        sensor->setAlert(value.toBool());
        break;
    case ThresholdValuesRole:
        sensor->setThresholdValues(value.toString());
        break;
    default:
        Q_ASSERT(false && "Invalid role value to update sensor model data");
        return false;
    }

    // Sent after the sensor holds the new value, because views read it back through data(). Naming
    // the role lets them refresh that value alone.
    emit dataChanged(index, index, { role });
    return true;
}

QHash<int, QByteArray> SensorModel::roleNames() const
{
    return {
        { IdRole, "id" },
        { NameRole, "name" },
        { EnableRole, "enable" },
        { AlertRole, "alert" },
        { HasAlertCmdRole, "hasAlertCmd" },
        { ThresholdTitleRole, "thresholdTitle" },
        { ThresholdValuesRole, "thresholdValues" },
    };
}

ushort SensorModel::acquisitionPeriod() const
{
    return m_acquisitionPeriod;
}

void SensorModel::setAcquisitionPeriod(ushort acquisitionPeriod)
{
    m_acquisitionPeriod = acquisitionPeriod;
    emit acquisitionPeriodChanged();
}

SensorModel::SensorMap SensorModel::sensorMap() const
{
    return m_sensorMap;
}

int SensorModel::rowOfSensor(const Id &id) const
{
    const auto found = m_sensorMap.constFind(id);
    if (found == m_sensorMap.constEnd())
        return rowCount();
    // Keys are sorted, so the distance is the number of smaller keys: LIGHT has four before it and
    // gets row 4.
    return int(std::distance(m_sensorMap.constBegin(), found));
}

quint8 SensorModel::rowOf(const Id &id) const
{
    // Rows 0 to 7 and the "not found" result 8 all fit the narrower type.
    return static_cast<quint8>(rowOfSensor(id));
}

bool SensorModel::setSensorEnable(const quint8 &row, const bool &enable)
{
    return setData(index(row, 0), enable, EnableRole);
}

bool SensorModel::setSensorAlert(const quint8 &row, const bool &alert)
{
    return setData(index(row, 0), alert, AlertRole);
}

bool SensorModel::setSensorAlert(const Id &id, const bool &alert)
{
    return setSensorAlert(rowOf(id), alert);
}

bool SensorModel::setSensorThresholdValues(const Id &id, const QString &values)
{
    return setData(index(rowOf(id), 0), values, ThresholdValuesRole);
}
