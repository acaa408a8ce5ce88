#pragma once

#include "satelliteaop.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

// The orbit-data document of the web service, read into plain values. Missing
// or mistyped values fall back to defaults (0, empty text, invalid date, the
// first status); only a body that is no JSON object, or one that reports
// "errors", is refused.
struct AopDocument
{
    struct Satellite
    {
        QChar allcastIdent; // upper case
        QString name;
        SatelliteAop::DownlinkStatus downlinkStatus = SatelliteAop::DNLK_OFF;
        SatelliteAop::UplinkStatus uplinkStatus = SatelliteAop::UPLK_ARGOS_3_ON;
        QDateTime date; // UTC, invalid when unreadable
        double semiMajorAxis = 0;
        double semiMajorAxisDrift = 0;
        double inclination = 0;
        double ascendantNodeLongitude = 0;
        double ascendantNodeDrift = 0;
        double orbitalPeriod = 0;
    };

    QDateTime creationDate;
    // In document order. An element without an identifier cannot be told apart
    // from the others and is left out (with a critical diagnostic).
    QList<Satellite> satellites;

    // Empty (and a critical diagnostic) when the document is not usable.
    static std::optional<AopDocument> parse(const QByteArray &json);

    // The document's date form, 2022-03-03_12:00:00, meant as UTC.
    static QDateTime dateFromText(const QString &text);
};
