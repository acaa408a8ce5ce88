/*
 * Keeps one row per satellite identifier and merges two sources into it: the web service's
 * document and the module's own data. Both end in updateSatelliteAop, which overwrites the row
 * with that identifier or appends a new one, up to MaxSatellites. Identifiers that came from the
 * module are also remembered in m_moduleIdents, which isIdentSupported consults. Display texts are
 * not stored but built from the row whenever a view asks for them.
 */
#include "satelliteaopmodel.h"

#include "aopdocument.h"
#include "constants.h"

#include <QSet>
#include <QtDebug>

namespace {

// The value goes into the markup as it is, so text that may hold markup characters must be escaped
// by the caller.
QString htmlPart(const QString &label, const QString &value, const QString &ending)
{
    return QStringLiteral("<b>") + label + QStringLiteral(":</b> ") + value + ending;
}

// Six significant digits: 7195.5539 becomes "7195.55". Very small values switch to exponent form,
// such as 0.00001234 to "1.234e-05".
QString htmlNumber(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

SatelliteAopModel::SatelliteAopModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SatelliteAopModel::rowCount(const QModelIndex &) const
{
    return int(m_satelliteAopList.size());
}

QVariant SatelliteAopModel::data(const QModelIndex &index, int role) const
{
    const bool validRow = index.row() >= 0 && index.row() < m_satelliteAopList.size();
    Q_ASSERT(validRow && "Invalid index to access satellite AOP model data");
    // Q_ASSERT vanishes from release builds, so this test is what stops a bad row there.
    if (!validRow)
        return {};
    const SatelliteAop *satellite = m_satelliteAopList.at(index.row());

    switch (role) {
    case SatelliteNameRole:
        return satellite->satelliteName();
    case DownlinkStatusRole:
        return downlinkStatusText(satellite);
    case UplinkStatusRole:
        return uplinkStatusText(satellite);
    case AopDataRole:
        return aopDataHtml(satellite);
    default:
        Q_ASSERT(false && "Invalid role value to access satellite AOP model data");
        return {};
    }
}

QHash<int, QByteArray> SatelliteAopModel::roleNames() const
{
    return {
        { SatelliteNameRole, "satelliteName" },
        { DownlinkStatusRole, "downlinkStatus" },
        { UplinkStatusRole, "uplinkStatus" },
        { AopDataRole, "aopData" },
    };
}

// Without a valid date only the " (UTC)" suffix is left, so creationDateKnown should be asked
// first.
QString SatelliteAopModel::creationDate() const
{
    return m_creationDate.toUTC().toString(Qt::TextDate) + QStringLiteral(" (UTC)");
}

bool SatelliteAopModel::creationDateKnown() const
{
    return m_creationDate.isValid();
}

bool SatelliteAopModel::parseAopData(const QByteArray &json)
{
    const std::optional<AopDocument> document = AopDocument::parse(json);
    if (!document)
        return false;

    // A set, so that an identifier repeated in the document counts once: with A already listed, a
    // document of A, B, B needs one new row.
    QSet<QChar> newIdents;
    for (const AopDocument::Satellite &satellite : document->satellites) {
        if (rowOfIdent(satellite.allcastIdent) < 0)
            newIdents.insert(satellite.allcastIdent);
    }
    // Tested before anything is assigned, so a refused document leaves both the rows and the
    // creation date as they were.
    if (rowCount() + newIdents.size() > MaxSatellites) {
        qCritical() << "AOP data error (more than" << MaxSatellites << "satellites)";
        return false;
    }

    m_creationDate = document->creationDate;
    // Rows the document does not mention stay. When it repeats an identifier, the later element
    // overwrites the earlier one.
    for (const AopDocument::Satellite &s : document->satellites) {
        updateSatelliteAop(s.allcastIdent, s.date, s.semiMajorAxis, s.inclination, s.ascendantNodeLongitude,
                           s.ascendantNodeDrift, s.orbitalPeriod, s.semiMajorAxisDrift, s.name, s.downlinkStatus,
                           s.uplinkStatus);
    }
    emit creationDateChanged();
    return true;
}

void SatelliteAopModel::updateSatelliteAop(const QChar &ident, const QDateTime &date, const double &semiMajorAxis,
                                           const double &inclination, const double &ascendantNodeLongitude,
                                           const double &ascendantNodeDrift, const double &orbitalPeriod,
                                           const double &semiMajorAxisDrift, const QString &name,
                                           const SatelliteAop::DownlinkStatus &downlink,
                                           const SatelliteAop::UplinkStatus &uplink)
{
    int row = rowOfIdent(ident);
    // A full list still accepts updates of the satellites it has. Returning here, ahead of the
    // m_moduleIdents entry, also keeps an ignored satellite from counting as supported.
    if (row < 0 && rowCount() >= MaxSatellites) {
        qCritical().noquote() << "Satellite" << QString(ident) << "ignored: more than" << MaxSatellites
                              << "satellites";
        return;
    }

    // The name doubles as the mark of the source: NOT_AVAILABLE stands for data from the module,
    // which brings no name.
    const bool fromModule = name == NOT_AVAILABLE;
    if (fromModule && !m_moduleIdents.contains(ident))
        m_moduleIdents.append(ident);

    if (row >= 0) {
        SatelliteAop *satellite = m_satelliteAopList.at(row);
        // A name learnt from the document survives later module updates.
        if (!fromModule)
            satellite->setSatelliteName(name);
        // The pair is replaced only when both values are known; a single NA value keeps both old
        // ones. The orbit values below are overwritten in either case.
        if (downlink != SatelliteAop::DNLK_NA && uplink != SatelliteAop::UPLK_NA)
            satellite->setStatus(downlink, uplink);
        satellite->setAop(date, semiMajorAxis, inclination, ascendantNodeLongitude, ascendantNodeDrift,
                          orbitalPeriod, semiMajorAxisDrift);
    } else {
        // Taken before appending, when the row count is the index the new satellite will get.
        row = rowCount();
        addSatelliteAop(new SatelliteAop(this, name, ident, downlink, uplink, date, semiMajorAxis, inclination,
                                         ascendantNodeLongitude, ascendantNodeDrift, orbitalPeriod,
                                         semiMajorAxisDrift));
    }

    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { SatelliteNameRole, DownlinkStatusRole, UplinkStatusRole, AopDataRole });
}

// The list stores the bare pointer, so the satellite should already have this model as its parent,
// as updateSatelliteAop arranges. The append must stay between the begin and end calls for
// attached views to follow it.
void SatelliteAopModel::addSatelliteAop(SatelliteAop *satelliteAop)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_satelliteAopList.append(satelliteAop);
    endInsertRows();
}

// The satellite still belongs to the model. Changes made through this pointer are not announced to
// views.
SatelliteAop *SatelliteAopModel::at(const quint8 &row) const
{
    Q_ASSERT(row < m_satelliteAopList.size() && "Invalid row to access satellite AOP model");
    return m_satelliteAopList.at(row);
}

// Ignores case, unlike rowOfIdent, so "a" finds the satellite stored as "A".
QString SatelliteAopModel::satelliteNameByIdent(const QChar &ident) const
{
    const QChar wanted = ident.toUpper();
    for (const SatelliteAop *satellite : m_satelliteAopList) {
        if (satellite->allcastIdent().toUpper() == wanted)
            return satellite->satelliteName();
    }
    return NOT_AVAILABLE;
}

// A satellite known only from the document gives false, even though it has a row.
bool SatelliteAopModel::isIdentSupported(const QChar &ident) const
{
    return m_moduleIdents.toUpper().contains(ident.toUpper());
}

// The first satellite with this name decides. The answer is drawn from the display text, so it
// relies on downlinkStatusText returning OFF_TEXT for a transmitter that is off.
QString SatelliteAopModel::getDownlinkCapability(const QString &satelliteName) const
{
    for (const SatelliteAop *satellite : m_satelliteAopList) {
        if (satellite->satelliteName() == satelliteName)
            return downlinkStatusText(satellite).contains(OFF_TEXT) ? OFF_TEXT : ON_TEXT;
    }
    return NOT_AVAILABLE;
}

// "ARGOS-4 TX ON" becomes "ARGOS-4 " with its space kept. DNLK_NA has no table entry, so its text
// is empty.
QString SatelliteAopModel::downlinkStatusText(const SatelliteAop *satelliteAop)
{
    if (satelliteAop->downlinkStatus() == SatelliteAop::DNLK_OFF)
        return OFF_TEXT;
    QString text = downlinkStatusTexts.value(satelliteAop->downlinkStatus());
    return text.remove(QStringLiteral("TX ON"));
}

// UPLK_OUT_OF_SERVICE is answered before the lookup, so its table text is not shown.
QString SatelliteAopModel::uplinkStatusText(const SatelliteAop *satelliteAop)
{
    if (satelliteAop->uplinkStatus() == SatelliteAop::UPLK_OUT_OF_SERVICE)
        return OFF_TEXT;
    QString text = uplinkStatusTexts.value(satelliteAop->uplinkStatus());
    return text.remove(QStringLiteral("payload"));
}

QString SatelliteAopModel::aopDataHtml(const SatelliteAop *satelliteAop)
{
    const QString br = QStringLiteral("<br>");
    const QString degree = QStringLiteral("\u00B0");
    // The identifier is a free character from outside, and escaping keeps one such as "<" from
    // being read as markup. The last part carries no line break, so the text does not end in an
    // empty line.
    return htmlPart(AOP_KEY_ALLCAST_IDENT, QString(satelliteAop->allcastIdent()).toHtmlEscaped(), br)
            + htmlPart(AOP_KEY_DATE, satelliteAop->date().toString(Qt::TextDate), br)
            + htmlPart(AOP_KEY_SEMI_MAJOR_AXIS, htmlNumber(satelliteAop->semiMajorAxis()), QStringLiteral(" km") + br)
            + htmlPart(AOP_KEY_SEMI_MAJOR_AXIS_DRIFT, htmlNumber(satelliteAop->semiMajorAxisDrift()),
                       QStringLiteral(" meter/day") + br)
            + htmlPart(AOP_KEY_INCLINATION, htmlNumber(satelliteAop->inclination()), degree + br)
            + htmlPart(AOP_KEY_ASCENDANT_NODE_LONGITUDE, htmlNumber(satelliteAop->ascendantNodeLongitude()),
                       QLatin1Char(' ') + degree + br)
            + htmlPart(AOP_KEY_ASCENDANT_NODE_DRIFT, htmlNumber(satelliteAop->ascendantNodeDrift()), degree + br)
            + htmlPart(AOP_KEY_ORBITAL_PERIOD, htmlNumber(satelliteAop->orbitalPeriod()), QStringLiteral(" min"));
}

// Compares the exact case, so "a" and "A" would be two satellites. The result -1 tells
// updateSatelliteAop to append.
int SatelliteAopModel::rowOfIdent(const QChar &ident) const
{
    for (int row = 0; row < m_satelliteAopList.size(); ++row) {
        if (m_satelliteAopList.at(row)->allcastIdent() == ident)
            return row;
    }
    return -1;
}
