#include "prepassmodel.h"

#include "constants.h"
#include "prepass.h"

#include <QHash>
#include <QIODevice>
#include <QTime>
#include <QtDebug>

#include <algorithm>
#include <vector>

const QStringList csvHeaderTitles {
    QStringLiteral("Satellite"),
    QStringLiteral("Start date/time"),
    QStringLiteral("Middle date/time"),
    QStringLiteral("End date/time"),
    QStringLiteral("Duration"),
    QStringLiteral("Middle elevation"),
    QStringLiteral("Start azimuth"),
    QStringLiteral("Middle azimuth"),
    QStringLiteral("End azimuth"),
};

namespace {

enum CsvColumn {
    SatelliteColumn = 0,
    StartColumn = 1,
    DurationColumn = 4,
    MiddleElevationColumn = 5,
};

constexpr qsizetype CsvFieldCount = 9;
constexpr int MSecsPerDay = 24 * 60 * 60 * 1000;

const QString TimeOfDayFormat = QStringLiteral("hh:mm:ss");

// The fields of a line split at "," or, where that does not give nine, at ";";
// empty when neither gives nine. The choice is made line by line.
QList<QStringView> splitCsvLine(QStringView line)
{
    QList<QStringView> fields = line.split(QLatin1Char(','));
    if (fields.size() != CsvFieldCount)
        fields = line.split(QLatin1Char(';'));
    if (fields.size() != CsvFieldCount)
        fields.clear();
    return fields;
}

// The dates of a pass file are read by hand: a file holds thousands of them,
// and Qt's format parser takes microseconds for each.

// The number spelt by `count` ASCII digits at `pos`; -1 when one is no digit.
int digitsAt(QStringView text, qsizetype pos, qsizetype count)
{
    int value = 0;
    for (const QChar c : text.mid(pos, count)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// "hh:mm:ss" at `pos`; invalid when the text does not fit.
QTime timeAt(QStringView text, qsizetype pos)
{
    if (text.at(pos + 2) != QLatin1Char(':') || text.at(pos + 5) != QLatin1Char(':'))
        return {};
    const int hour = digitsAt(text, pos, 2);
    const int minute = digitsAt(text, pos + 3, 2);
    const int second = digitsAt(text, pos + 6, 2);
    return QTime::isValid(hour, minute, second) ? QTime(hour, minute, second) : QTime();
}

// "MM-dd-yyyy hh:mm:ss" as UTC, its wall-clock values unchanged; invalid when
// the text does not fit or names no valid date and time.
QDateTime startFromCsv(QStringView text)
{
    if (text.size() != 19 || text.at(2) != QLatin1Char('-') || text.at(5) != QLatin1Char('-')
        || text.at(10) != QLatin1Char(' '))
        return {};
    const int month = digitsAt(text, 0, 2);
    const int day = digitsAt(text, 3, 2);
    const int year = digitsAt(text, 6, 4);
    const QTime time = timeAt(text, 11);
    if (year < 0 || !QDate::isValid(year, month, day) || !time.isValid())
        return {};
    return QDateTime(QDate(year, month, day), time, Qt::UTC);
}

// "hh:mm:ss" as milliseconds since midnight, or the unreadable-duration marker.
quint32 durationFromCsv(QStringView text)
{
    const QTime time = text.size() == 8 ? timeAt(text, 0) : QTime();
    return time.isValid() ? quint32(time.msecsSinceStartOfDay()) : Prepass::UnreadableDuration;
}

bool startsEarlier(const Prepass *a, const Prepass *b)
{
    return a->startUTC() < b->startUTC();
}

// A pass as read, kept small so that sorting many of them stays in the cache.
struct PassValues
{
    qint64 startMSecs; // since the epoch, UTC
    double middleElevation;
    quint32 duration;
    quint32 nameIndex; // in the import's NameTable
};

// Each satellite name of a file, kept once: a file names a handful of
// satellites many times over.
class NameTable
{
public:
    quint32 indexOf(QStringView name)
    {
        const QString text = name.toString();
        auto it = m_indexes.constFind(text);
        if (it == m_indexes.cend()) {
            it = m_indexes.insert(text, quint32(m_names.size()));
            m_names.append(text);
        }
        return *it;
    }
    const QString &at(quint32 index) const { return m_names.at(index); }

private:
    QStringList m_names;
    QHash<QString, quint32> m_indexes;
};

} // namespace

PrepassModel::PrepassModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PrepassModel::rowCount(const QModelIndex &) const
{
    return int(m_prepassList.size());
}

QVariant PrepassModel::data(const QModelIndex &index, int role) const
{
    const bool validRow = index.row() >= 0 && index.row() < m_prepassList.size();
    Q_ASSERT(validRow && "Invalid index to access prepass model data");
    if (!validRow)
        return {};
    const Prepass *pass = m_prepassList.at(index.row());

    switch (role) {
    case SatelliteNameRole:
        return pass->satelliteName();
    case StartUtcRole:
        return pass->startUTC().isValid() ? pass->startUTC().toString(UTC_TIME_DISPLAY_FORMAT) : QString();
    case DurationRole:
        // Covers the unreadable-duration marker too.
        if (pass->duration() >= quint32(MSecsPerDay))
            return QString();
        return QTime::fromMSecsSinceStartOfDay(int(pass->duration())).toString(TimeOfDayFormat);
    case MiddleElevationRole:
        return QString::number(pass->middleElevation(), 'f', 2);
    case IsActiveRole:
        return pass->isActive();
    default:
        Q_ASSERT(false && "Invalid role value to access prepass model data");
        return {};
    }
}

bool PrepassModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.row() < 0 || index.row() >= m_prepassList.size())
        return false;
    if (role == IsActiveRole)
        m_prepassList.at(index.row())->setIsActive(value.toBool());
    emit dataChanged(index, index, { role });
    return true;
}

QHash<int, QByteArray> PrepassModel::roleNames() const
{
    return {
        { SatelliteNameRole, "satelliteName" },
        { StartUtcRole, "startUTC" },
        { DurationRole, "duration" },
        { MiddleElevationRole, "middleElevation" },
        { IsActiveRole, "isActive" },
    };
}

void PrepassModel::addPrepass(const QString &satelliteName, const QDateTime &startUtc, const quint32 &duration,
                              const double &middleElevation, const bool &isActive)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_prepassList.append(new Prepass(this, satelliteName, startUtc, duration, middleElevation, isActive));
    endInsertRows();
}

void PrepassModel::clear()
{
    if (m_prepassList.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_prepassList.clear();
    deleteAllItems();
    endRemoveRows();
}

void PrepassModel::remove(const quint8 &row)
{
    if (row >= m_prepassList.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    delete m_prepassList.takeAt(row);
    endRemoveRows();
}

QDateTime PrepassModel::getStartUtc(const quint64 &row) const
{
    const Prepass *pass = passAt(row);
    return pass ? pass->startUTC() : QDateTime();
}

quint32 PrepassModel::getDuration(const quint64 &row) const
{
    const Prepass *pass = passAt(row);
    return pass ? pass->duration() : Prepass::UnreadableDuration;
}

bool PrepassModel::getIsActive(quint64 row) const
{
    const Prepass *pass = passAt(row);
    return pass && pass->isActive();
}

void PrepassModel::setIsActive(const quint8 &row, const bool &isActive)
{
    setData(index(row), isActive, IsActiveRole);
}

bool PrepassModel::importCsv(QIODevice &device, const QDateTime &referenceTime)
{
    // Passes are collected apart and replace the list only once the whole file
    // has been read, so that a file that fails part-way leaves the list in use.
    std::vector<PassValues> passes;
    NameTable names;
    bool headerRead = false;

    while (!device.atEnd()) {
        const QString line = QString::fromUtf8(device.readLine().trimmed());
        const QList<QStringView> fields = splitCsvLine(line);
        if (fields.isEmpty()) {
            qCritical() << "The CSV file syntax is not correct";
            return false;
        }

        if (!headerRead) {
            if (!std::equal(fields.cbegin(), fields.cend(), csvHeaderTitles.cbegin(), csvHeaderTitles.cend())) {
                qCritical() << "The CSV file header(s) are not correct";
                return false;
            }
            headerRead = true;
            continue;
        }

        const QDateTime start = startFromCsv(fields.at(StartColumn));
        if (!start.isValid()) {
            qCritical() << "Wrong date format";
            return false;
        }
        const quint32 duration = durationFromCsv(fields.at(DurationColumn));
        const qint64 remaining
                = referenceTime.msecsTo(start) + (duration == Prepass::UnreadableDuration ? 0 : qint64(duration));
        if (remaining > 0) {
            passes.push_back({ start.toMSecsSinceEpoch(), fields.at(MiddleElevationColumn).toDouble(), duration,
                               names.indexOf(fields.at(SatelliteColumn)) });
        }
    }

    if (!headerRead) {
        sortByStartTime();
        return true;
    }

    // Stable, so that passes with the same start keep their file order.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const PassValues &a, const PassValues &b) { return a.startMSecs < b.startMSecs; });

    beginResetModel();
    m_prepassList.clear();
    deleteAllItems();
    m_prepassList.reserve(qsizetype(passes.size()));
    for (const PassValues &pass : passes) {
        m_prepassList.append(new Prepass(this, names.at(pass.nameIndex),
                                         QDateTime::fromMSecsSinceEpoch(pass.startMSecs, Qt::UTC), pass.duration,
                                         pass.middleElevation, false));
    }
    endResetModel();
    return true;
}

const Prepass *PrepassModel::passAt(quint64 row) const
{
    return row < quint64(m_prepassList.size()) ? m_prepassList.at(qsizetype(row)) : nullptr;
}

void PrepassModel::sortByStartTime()
{
    if (std::is_sorted(m_prepassList.cbegin(), m_prepassList.cend(), startsEarlier))
        return;
    beginResetModel();
    std::stable_sort(m_prepassList.begin(), m_prepassList.end(), startsEarlier);
    endResetModel();
}

void PrepassModel::deleteAllItems()
{
    // Qt looks a child up in its parent's child list when the child is deleted;
    // deleting in that list's own order keeps clearing a long list linear.
    const QObjectList items = children();
    for (QObject *item : items) {
        if (qobject_cast<Prepass *>(item))
            delete item;
    }
}
