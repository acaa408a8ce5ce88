#pragma once

#include "atcmdhandler.h"
#include "sensor.h"

#include <QAbstractListModel>
#include <QMap>

// The Roamlet's sensors as a list model: one row per sensor, in identifier order.
// The views and the module manager change the switches and thresholds through
// the model, so that every change reaches the views. The model shares the
// board's map of sensors and owns none of them.
class SensorModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(ushort acquisitionPeriod READ acquisitionPeriod WRITE setAcquisitionPeriod NOTIFY
                       acquisitionPeriodChanged)

public:
    // The sensor's identifier is also its row.
    enum Id : int {
        GNSS,
        TEMPERATURE,
        HUMIDITY,
        PRESSURE,
        LIGHT,
        ACCELEROMETER,
        DRY_CONTACT,
        PUSH_BUTTON,
    };
    Q_ENUM(Id)

    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        EnableRole,
        AlertRole,
        HasAlertCmdRole,
        ThresholdTitleRole,
        ThresholdValuesRole,
    };

    using SensorMap = QMap<Id, Sensor *>;

    // The map's keys must run from 0 without gaps: row r shows sensor r.
    SensorModel(QObject *parent, const SensorMap &sensorMap);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Writes "enable", "alert" or "thresholdValues" and announces it, also when
    // the value is unchanged; false for a row outside the model.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    // Seconds between two acquisitions of the device.
    ushort acquisitionPeriod() const;
    SensorMap sensorMap() const;
    // The identifier's position among the map's keys; the count when it is none.
    int rowOfSensor(const Id &id) const;

    // These go through setData, so the views see each change.
    bool setSensorEnable(const quint8 &row, const bool &enable);
    bool setSensorAlert(const quint8 &row, const bool &alert);
    bool setSensorAlert(const Id &id, const bool &alert);
    bool setSensorThresholdValues(const Id &id, const QString &values);

public slots:
    void setAcquisitionPeriod(ushort acquisitionPeriod);

signals:
    void acquisitionPeriodChanged();

private:
    quint8 rowOf(const Id &id) const;

    ushort m_acquisitionPeriod = 3600;
    const SensorMap m_sensorMap;
};

// The AT command that carries each sensor's alert setting. Read both ways: from
// a sensor to the command that queries or sets its alert, and from an alert
// answer back to its sensor (QMap::key). Sensors without an alert command have
// no entry.
extern const QMap<SensorModel::Id, AtCmdHandler::CmdId> sensorAlertCmdMap;
