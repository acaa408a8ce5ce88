#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// An orbit-data document as the web service sends it, of satellites with
// these names and the identifiers A, B, ...; the one at `downlinkOff` (none
// by default) has its downlink transmitter off. The document was made at
// `creationDate`, in the service's form (yyyy-MM-dd_hh:mm:ss, UTC).
inline QByteArray orbitDocument(const QStringList &names, int downlinkOff = -1,
                                const QString &creationDate = QStringLiteral("2023-03-03_12:00:00"))
{
    QStringList satellites;
    for (int i = 0; i < names.size(); ++i) {
        const QString downlink = i == downlinkOff ? QStringLiteral("Downlink transmitter OFF")
                                                  : QStringLiteral("ARGOS-4 TX ON");
        satellites << QStringLiteral(R"({ "satellite": "%1",
            "broadcastedStatus": { "allcastIdent": "%2", "downlinkStatus": "%3", "operatingStatus": "ARGOS-4 payload" },
            "aop": { "date": "2023-03-02_23:20:21", "semiMajorAxis": 7195.6, "semiMajorAxisDrift": -0.09,
                     "inclination": 98.54, "ascendantNodeLongitude": 327.7, "ascendantNodeDrift": -25.3,
                     "orbitalPeriod": 100.9 } })")
                              .arg(names.at(i), QChar('A' + i), downlink);
    }
    return QStringLiteral(R"({ "creationDate": "%1", "satellitesInformation": [ %2 ] })")
            .arg(creationDate, satellites.join(','))
            .toUtf8();
}
