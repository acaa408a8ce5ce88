/*
 * Holds the three numbers of the periodic profile; each setter stores first and then signals, even
 * for an equal value, so a connected slot that reads the property back gets the new one.
 */
#include "periodicprofile.h"

PeriodicProfile::PeriodicProfile(QObject *parent)
    : QObject(parent)
{
}

uchar PeriodicProfile::period() const
{
    return m_period;
}

uchar PeriodicProfile::redundancy() const
{
    return m_redundancy;
}

uchar PeriodicProfile::delay() const
{
    return m_delay;
}

void PeriodicProfile::setPeriod(const uchar &period)
{
    m_period = period;
    emit periodChanged();
}

void PeriodicProfile::setRedundancy(const uchar &redundancy)
{
    m_redundancy = redundancy;
    emit redundancyChanged();
}

void PeriodicProfile::setDelay(const uchar &delay)
{
    m_delay = delay;
    emit delayChanged();
}
