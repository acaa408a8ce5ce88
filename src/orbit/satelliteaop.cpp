/*
 * Holds the values of one satellite and turns them into the argument lists of two module commands.
 * The setters overwrite either the status pair or the whole orbit set, so the values of one set
 * stay together, while the identifier stays as constructed. Values are taken over unchecked and
 * without a signal, so SatelliteAopModel has to announce a change after assigning.
 */
#include "satelliteaop.h"

#include "utils.h"

// SatelliteAopModel cuts "TX ON" out of these texts for display, so that wording must stay in step
// with it.
const QMap<SatelliteAop::DownlinkStatus, QString> downlinkStatusTexts {
    { SatelliteAop::DNLK_OFF, QStringLiteral("Downlink transmitter OFF") },
    { SatelliteAop::DNLK_ARGOS_4_ON, QStringLiteral("ARGOS-4 TX ON") },
    { SatelliteAop::DNLK_SPARE_NA, QStringLiteral("Spare, N/A") },
    { SatelliteAop::DNLK_ARGOS_3_ON, QStringLiteral("ARGOS-3 TX ON") },
};

const QMap<SatelliteAop::UplinkStatus, QString> uplinkStatusTexts {
    { SatelliteAop::UPLK_ARGOS_3_ON, QStringLiteral("ARGOS-3 payload") },
    { SatelliteAop::UPLK_ARGOS_NEO_ANGELS_ON, QStringLiteral("ARGOS-Angel payload") },
    { SatelliteAop::UPLK_ARGOS_4_ON, QStringLiteral("ARGOS-4 payload") },
    { SatelliteAop::UPLK_OUT_OF_SERVICE, QStringLiteral("OUT OF SERVICE") },
};

SatelliteAop::SatelliteAop(QObject *parent, const QString &satelliteName, const QChar &allcastIdent,
                           const DownlinkStatus &downlinkStatus, const UplinkStatus &uplinkStatus,
                           const QDateTime &date, const double &semiMajorAxis, const double &inclination,
                           const double &ascendantNodeLongitude, const double &ascendantNodeDrift,
                           const double &orbitalPeriod, const double &semiMajorAxisDrift)
    : QObject(parent)
    , m_satelliteName(satelliteName)
    , m_allcastIdent(allcastIdent)
    , m_downlinkStatus(downlinkStatus)
    , m_uplinkStatus(uplinkStatus)
    , m_date(date)
    , m_semiMajorAxis(semiMajorAxis)
    , m_inclination(inclination)
    , m_ascendantNodeLongitude(ascendantNodeLongitude)
    , m_ascendantNodeDrift(ascendantNodeDrift)
    , m_orbitalPeriod(orbitalPeriod)
    , m_semiMajorAxisDrift(semiMajorAxisDrift)
{
}

void SatelliteAop::setStatus(const DownlinkStatus &downlinkStatus, const UplinkStatus &uplinkStatus)
{
    m_downlinkStatus = downlinkStatus;
    m_uplinkStatus = uplinkStatus;
}

// The six numbers share one type, so the compiler accepts swapped arguments; note that the axis
// drift comes last, not beside the axis.
void SatelliteAop::setAop(const QDateTime &date, const double &semiMajorAxis, const double &inclination,
                          const double &ascendantNodeLongitude, const double &ascendantNodeDrift,
                          const double &orbitalPeriod, const double &semiMajorAxisDrift)
{
    m_date = date;
    m_semiMajorAxis = semiMajorAxis;
    m_inclination = inclination;
    m_ascendantNodeLongitude = ascendantNodeLongitude;
    m_ascendantNodeDrift = ascendantNodeDrift;
    m_orbitalPeriod = orbitalPeriod;
    m_semiMajorAxisDrift = semiMajorAxisDrift;
}

// The receiver tells the values apart by position alone. An invalid date becomes an empty text, so
// the list still has eight entries.
QStringList SatelliteAop::aopDataList() const
{
    return {
        QString(m_allcastIdent),
        m_date.toString(Qt::ISODate),
        Utils::formatDecimal(m_semiMajorAxis),
        Utils::formatDecimal(m_inclination),
        Utils::formatDecimal(m_ascendantNodeLongitude),
        Utils::formatDecimal(m_ascendantNodeDrift),
        Utils::formatDecimal(m_orbitalPeriod),
        Utils::formatDecimal(m_semiMajorAxisDrift),
    };
}

// Statuses go out as their enumerator numbers, so reordering the enums would change the command:
// DNLK_ARGOS_3_ON with UPLK_ARGOS_4_ON gives "3" and "2".
QStringList SatelliteAop::statusList() const
{
    return {
        QString(m_allcastIdent),
        QString::number(int(m_downlinkStatus)),
        QString::number(int(m_uplinkStatus)),
    };
}
