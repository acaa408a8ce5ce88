#pragma once

#include <QObject>
#include <QString>

// One of the Roamlet's sensors: its name, its acquisition and alert switches and
// its alert threshold. A plain item of SensorModel: it has no signals, and every
// change goes through the model, which announces it to the views.
class Sensor : public QObject
{
    Q_OBJECT

public:
    // A sensor without a threshold title has no threshold: its values are "NA",
    // whatever is passed.
    Sensor(QObject *parent, const QString &name, const bool &enable, const bool &alert, const bool &hasAlertCmd,
           const QString &thresholdTitle, const QString &thresholdValues);

    QString name() const;
    bool enable() const;
    bool alert() const;
    // True when the device has an alert command for this sensor.
    bool hasAlertCmd() const;
    // Caption of the threshold values, e.g. "Low,High"; empty without threshold.
    QString thresholdTitle() const;
    // Decimal values separated by ",", as they travel in the alert command.
    QString thresholdValues() const;

    void setEnable(const bool &enable);
    void setAlert(const bool &alert);
    void setThresholdValues(const QString &thresholdValues);

private:
    const QString m_name;
    bool m_enable;
    bool m_alert;
    const bool m_hasAlertCmd;
    const QString m_thresholdTitle;
    QString m_thresholdValues;
};
