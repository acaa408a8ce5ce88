/*
 * Holds the values of one sensor behind plain getters and setters. The name, the alert command
 * flag and the threshold title are fixed at construction; the two switches and the threshold
 * values can be replaced later. The setters store what they get without checking it or notifying
 * anyone, so a change made directly on a sensor stays unseen until somebody reads it again.
 */
#include "sensor.h"

#include "constants.h"

Sensor::Sensor(QObject *parent, const QString &name, const bool &enable, const bool &alert, const bool &hasAlertCmd,
               const QString &thresholdTitle, const QString &thresholdValues)
    : QObject(parent)
    , m_name(name)
    , m_enable(enable)
    , m_alert(alert)
    , m_hasAlertCmd(hasAlertCmd)
    , m_thresholdTitle(thresholdTitle)
    , m_thresholdValues(thresholdTitle.isEmpty() ? NOT_AVAILABLE : thresholdValues)
{
}

QString Sensor::name() const
{
    return m_name;
}

bool Sensor::enable() const
{
    return m_enable;
}

bool Sensor::alert() const
{
    return m_alert;
}

bool Sensor::hasAlertCmd() const
{
    return m_hasAlertCmd;
}

QString Sensor::thresholdTitle() const
{
    return m_thresholdTitle;
}

QString Sensor::thresholdValues() const
{
    return m_thresholdValues;
}

void Sensor::setEnable(const bool &enable)
{
    m_enable = enable;
}

void Sensor::setAlert(const bool &alert)
{
    m_alert = alert;
}

void Sensor::setThresholdValues(const QString &thresholdValues)
{
    m_thresholdValues = thresholdValues;
}
