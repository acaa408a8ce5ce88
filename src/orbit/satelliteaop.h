#pragma once

#include <QChar>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>

// What is known of one satellite of the constellation: name, allcast
// identifier, the status of its downlink and uplink, and its orbit parameters
// (an epoch and six values). A row of SatelliteAopModel, which announces every
// change; the setters only assign.
class SatelliteAop : public QObject
{
    Q_OBJECT

public:
    // The NA values: status not available (a satellite known only from the module).
    enum DownlinkStatus {
        DNLK_OFF,
        DNLK_ARGOS_4_ON,
        DNLK_SPARE_NA,
        DNLK_ARGOS_3_ON,
        DNLK_NA,
    };
    Q_ENUM(DownlinkStatus)

    enum UplinkStatus {
        UPLK_ARGOS_3_ON,
        UPLK_ARGOS_NEO_ANGELS_ON,
        UPLK_ARGOS_4_ON,
        UPLK_OUT_OF_SERVICE,
        UPLK_NA,
    };
    Q_ENUM(UplinkStatus)

    SatelliteAop(QObject *parent, const QString &satelliteName, const QChar &allcastIdent,
                 const DownlinkStatus &downlinkStatus, const UplinkStatus &uplinkStatus, const QDateTime &date,
                 const double &semiMajorAxis, const double &inclination, const double &ascendantNodeLongitude,
                 const double &ascendantNodeDrift, const double &orbitalPeriod, const double &semiMajorAxisDrift);

    QString satelliteName() const { return m_satelliteName; }
    QChar allcastIdent() const { return m_allcastIdent; }
    DownlinkStatus downlinkStatus() const { return m_downlinkStatus; }
    UplinkStatus uplinkStatus() const { return m_uplinkStatus; }
    // Epoch of the orbit parameters, UTC.
    QDateTime date() const { return m_date; }
    double semiMajorAxis() const { return m_semiMajorAxis; } // km
    double inclination() const { return m_inclination; } // degrees
    double ascendantNodeLongitude() const { return m_ascendantNodeLongitude; } // degrees
    double ascendantNodeDrift() const { return m_ascendantNodeDrift; } // degrees
    double orbitalPeriod() const { return m_orbitalPeriod; } // minutes
    double semiMajorAxisDrift() const { return m_semiMajorAxisDrift; } // metres per day

    void setSatelliteName(const QString &satelliteName) { m_satelliteName = satelliteName; }
    void setStatus(const DownlinkStatus &downlinkStatus, const UplinkStatus &uplinkStatus);
    void setAop(const QDateTime &date, const double &semiMajorAxis, const double &inclination,
                const double &ascendantNodeLongitude, const double &ascendantNodeDrift, const double &orbitalPeriod,
                const double &semiMajorAxisDrift);

    // Arguments of the AOP command: identifier, ISO 8601 epoch, then the six
    // values in the module's order, in plain decimal notation with at most six
    // significant digits.
    QStringList aopDataList() const;
    // Arguments of the SAT command: identifier, downlink and uplink status values.
    QStringList statusList() const;

private:
    QString m_satelliteName;
    QChar m_allcastIdent;
    DownlinkStatus m_downlinkStatus;
    UplinkStatus m_uplinkStatus;
    QDateTime m_date;
    double m_semiMajorAxis;
    double m_inclination;
    double m_ascendantNodeLongitude;
    double m_ascendantNodeDrift;
    double m_orbitalPeriod;
    double m_semiMajorAxisDrift;
};

// The status texts of the orbit-data document; the NA values have none.
extern const QMap<SatelliteAop::DownlinkStatus, QString> downlinkStatusTexts;
extern const QMap<SatelliteAop::UplinkStatus, QString> uplinkStatusTexts;
