/*
 * Turns the JSON text of an AOP answer into a document of satellites with their status and orbit
 * values. Parsing fails as a whole only when the text is no JSON object or reports errors; below
 * that level, missing or mistyped values become empty texts, zeros or invalid dates. A satellite
 * is left out only when it has no ident.
 */
#include "aopdocument.h"

#include "constants.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QtDebug>

namespace {

// The status whose document text equals `text` exactly; the first one otherwise.
template<typename Status>
Status statusFromText(const QMap<Status, QString> &texts, const QString &text)
{
    // The map runs in ascending key order, so if two statuses shared a text the lower one would be
    // returned.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (it.value() == text)
            return it.key();
    }
    return Status(0);
}

std::optional<AopDocument::Satellite> satelliteFromJson(const QJsonValue &element)
{
    // toObject() gives an empty object for any other JSON type, so a malformed element ends at the
    // empty ident below.
    const QJsonObject satellite = element.toObject();
    const QJsonObject status = satellite.value(AOP_KEY_BROADCASTED_STATUS).toObject();
    const QJsonObject aop = satellite.value(AOP_KEY_AOP).toObject();

    const QString ident = status.value(AOP_KEY_ALLCAST_IDENT).toString();
    if (ident.isEmpty())
        return std::nullopt;

    AopDocument::Satellite values;
    // Only the first character is kept, in upper case: "a" and "A1" both give A. The check above
    // ensures there is one.
    values.allcastIdent = ident.at(0).toUpper();
    values.name = satellite.value(AOP_KEY_SATELLITE).toString();
    values.downlinkStatus = statusFromText(downlinkStatusTexts, status.value(AOP_KEY_DOWNLINK_STATUS).toString());
    values.uplinkStatus = statusFromText(uplinkStatusTexts, status.value(AOP_KEY_OPERATING_STATUS).toString());
    values.date = AopDocument::dateFromText(aop.value(AOP_KEY_DATE).toString());
    // toDouble() gives 0 for anything that is not a JSON number, numbers written as text included.
    values.semiMajorAxis = aop.value(AOP_KEY_SEMI_MAJOR_AXIS).toDouble();
    values.semiMajorAxisDrift = aop.value(AOP_KEY_SEMI_MAJOR_AXIS_DRIFT).toDouble();
    values.inclination = aop.value(AOP_KEY_INCLINATION).toDouble();
    values.ascendantNodeLongitude = aop.value(AOP_KEY_ASCENDANT_NODE_LONGITUDE).toDouble();
    values.ascendantNodeDrift = aop.value(AOP_KEY_ASCENDANT_NODE_DRIFT).toDouble();
    values.orbitalPeriod = aop.value(AOP_KEY_ORBITAL_PERIOD).toDouble();
    return values;
}

} // namespace

std::optional<AopDocument> AopDocument::parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (document.isNull()) {
        qCritical().noquote() << QStringLiteral("Error:") + error.errorString();
        return std::nullopt;
    }
    // An answer that reports errors can be a well-formed object, so the key has to be looked for
    // as well.
    if (!document.isObject() || document.object().contains(QLatin1String("errors"))) {
        qCritical() << "AOP data error (no consistent object)";
        return std::nullopt;
    }

    const QJsonObject root = document.object();
    AopDocument result;
    result.creationDate = dateFromText(root.value(AOP_KEY_CREATION_DATE).toString());

    // A missing or mistyped list reads as an empty array: the result is then a document without
    // satellites, not a failure.
    const QJsonArray elements = root.value(AOP_KEY_SATELLITES_INFORMATION).toArray();
    for (const QJsonValue &element : elements) {
        if (const std::optional<Satellite> satellite = satelliteFromJson(element))
            result.satellites.append(*satellite);
        else
            qCritical() << "AOP data error (satellite without allcastIdent skipped)";
    }
    return result;
}

QDateTime AopDocument::dateFromText(const QString &text)
{
    // "2024-01-02_03:04:05" becomes "2024-01-02T03:04:05Z"; the added Z makes Qt read it as UTC.
    // An empty text gives an invalid date.
    QString iso = text;
    iso.replace(QLatin1Char('_'), QLatin1Char('T'));
    return QDateTime::fromString(iso + QLatin1Char('Z'), Qt::ISODate);
}
