/*
 * Stores the values of a pass as given, unchecked; the parent passed to QObject deletes the pass
 * with itself.
 */
#include "prepass.h"

Prepass::Prepass(QObject *parent, const QString &satelliteName, const QDateTime &startUtc, const quint32 &duration,
                 const double &middleElevation, const bool &isActive)
    : QObject(parent)
    , m_satelliteName(satelliteName)
    , m_startUtc(startUtc)
    , m_duration(duration)
    , m_middleElevation(middleElevation)
    , m_isActive(isActive)
{
}
