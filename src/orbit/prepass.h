#pragma once

#include <QDateTime>
#include <QObject>

#include <limits>

// One satellite pass: which satellite, when it starts, how long it lasts, how
// high it climbs and whether it is in progress. A row of PrepassModel, whose
// data-changed notification announces every change.
class Prepass : public QObject
{
    Q_OBJECT

public:
    // Duration of a pass whose duration could not be read.
    static constexpr quint32 UnreadableDuration = std::numeric_limits<quint32>::max();

    Prepass(QObject *parent, const QString &satelliteName, const QDateTime &startUtc, const quint32 &duration,
            const double &middleElevation, const bool &isActive);

    QString satelliteName() const { return m_satelliteName; }
    // UTC when read from a pass file or the module; null for a placeholder.
    QDateTime startUTC() const { return m_startUtc; }
    // Milliseconds, or UnreadableDuration.
    quint32 duration() const { return m_duration; }
    // Degrees.
    double middleElevation() const { return m_middleElevation; }
    bool isActive() const { return m_isActive; }

    void setIsActive(const bool &isActive) { m_isActive = isActive; }

private:
    QString m_satelliteName;
    QDateTime m_startUtc;
    quint32 m_duration;
    double m_middleElevation;
    bool m_isActive;
};
