#pragma once

#include "satelliteaop.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>

#include <limits>

// The constellation's orbit data, one row per satellite in the order the
// satellites became known. Written by the web service's document and by the
// module's own AOP table; rows are updated in place by identifier and never
// removed. Read-only to views.
class SatelliteAopModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString creationDate READ creationDate NOTIFY creationDateChanged)
    Q_PROPERTY(bool creationDateKnown READ creationDateKnown NOTIFY creationDateChanged)

public:
    enum Role {
        SatelliteNameRole = Qt::UserRole + 1,
        DownlinkStatusRole,
        UplinkStatusRole,
        AopDataRole,
    };
    Q_ENUM(Role)

    // Rows are addressed by 8-bit indexes (at()), and a walk over the rows with
    // an 8-bit counter must end, so the model holds at most 255 satellites.
    static constexpr int MaxSatellites = std::numeric_limits<quint8>::max();

    explicit SatelliteAopModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Creation date of the last document read, as UTC text followed by " (UTC)".
    QString creationDate() const;
    // False before the first document, and after one without a readable date:
    // satellites known from the module alone have no date of update.
    bool creationDateKnown() const;

    // Reads the web service's orbit-data document into the model. False (and a
    // critical diagnostic) when the document is not usable, or when it would
    // take the model beyond MaxSatellites; the model is then unchanged.
    bool parseAopData(const QByteArray &json);

    // Inserts or updates the satellite `ident`. The name "NA" marks the module's
    // AOP table as source: it records `ident` as supported by the module and never
    // replaces a known name. Statuses change only when both are known. A new
    // satellite beyond MaxSatellites is refused with a critical diagnostic.
    void updateSatelliteAop(const QChar &ident, const QDateTime &date, const double &semiMajorAxis,
                            const double &inclination, const double &ascendantNodeLongitude,
                            const double &ascendantNodeDrift, const double &orbitalPeriod,
                            const double &semiMajorAxisDrift, const QString &name,
                            const SatelliteAop::DownlinkStatus &downlink, const SatelliteAop::UplinkStatus &uplink);
    void addSatelliteAop(SatelliteAop *satelliteAop);

    // The row must be below rowCount().
    SatelliteAop *at(const quint8 &row) const;
    // Case-insensitive; "NA" when no satellite has the identifier.
    QString satelliteNameByIdent(const QChar &ident) const;
    // The identifiers the module reported in its AOP table, in the order first seen.
    QString moduleIdents() const { return m_moduleIdents; }
    // Whether the module reported the identifier in its AOP table; case-insensitive.
    bool isIdentSupported(const QChar &ident) const;
    // "OFF" when the downlink of the satellite so named is off, "ON" otherwise,
    // "NA" when no satellite has that name (case-sensitive).
    Q_INVOKABLE QString getDownlinkCapability(const QString &satelliteName) const;

    // Display texts: "OFF", the document's text shortened, or empty when not available.
    static QString downlinkStatusText(const SatelliteAop *satelliteAop);
    static QString uplinkStatusText(const SatelliteAop *satelliteAop);
    // The satellite's identifier, epoch and orbit values as rich text.
    static QString aopDataHtml(const SatelliteAop *satelliteAop);

signals:
    void creationDateChanged();

private:
    int rowOfIdent(const QChar &ident) const;

    QList<SatelliteAop *> m_satelliteAopList;
    QString m_moduleIdents;
    QDateTime m_creationDate;
};
