/*
 * Presents stored log lines to a view, one row per line, and tracks the longest length beside
 * them. A log line enters through appendLog(), which takes it whole or reduces it with rxLine(),
 * and then append() flattens its line breaks, stores it and tells the views. Switching the filter
 * affects later lines only; rows already held stay as they are.
 */
#include "loglinemodel.h"

namespace {

const QString ModuleTag = QStringLiteral("[VYX] ");
const QString RxPrefix = QStringLiteral("+RX=");
const QString BeaconPrefix = QStringLiteral("+BC=");

// "[time] " + data when the line splits into exactly two pieces at the module's
// tag directly followed by `prefix`.
std::optional<QString> dataAfter(const QString &log, const QString &prefix)
{
    // "[12:00] [VYX] +RX=A1B2" splits into "[12:00] " and "A1B2". Without the separator there is
    // one piece, with two of them there are three, and both cases give nothing.
    const QStringList pieces = log.split(ModuleTag + prefix);
    if (pieces.size() != 2)
        return std::nullopt;
    return pieces.at(0) + pieces.at(1);
}

} // namespace

LogLineModel::LogLineModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

std::optional<QString> LogLineModel::rxLine(const QString &log)
{
    // A line that contains the beacon prefix is settled here: if the tag does not stand directly
    // before it, the result is nothing and RX is not tried.
    if (log.contains(BeaconPrefix))
        return dataAfter(log, BeaconPrefix);
    if (log.contains(RxPrefix))
        return dataAfter(log, RxPrefix);
    return std::nullopt;
}

int LogLineModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, being a row itself, has no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant LogLineModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also rejects rows outside the model, which the store's at() requires.
    if (role != LineRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    return m_lines.at(index.row());
}

QHash<int, QByteArray> LogLineModel::roleNames() const
{
    return { { LineRole, "line" } };
}

bool LogLineModel::filterRx() const
{
    return m_filterRx;
}

void LogLineModel::setFilterRx(bool filterRx)
{
    if (m_filterRx == filterRx)
        return;
    m_filterRx = filterRx;
    emit filterRxChanged();
}

int LogLineModel::count() const
{
    return int(m_lines.size());
}

int LogLineModel::longestLine() const
{
    return m_longestLine;
}

QString LogLineModel::rxCommandPrefix()
{
    return RxPrefix;
}

QString LogLineModel::beaconCommandPrefix()
{
    return BeaconPrefix;
}

void LogLineModel::appendLog(const QString &log)
{
    if (!m_filterRx) {
        append(log);
        return;
    }
    if (const std::optional<QString> shown = rxLine(log))
        append(*shown);
}

void LogLineModel::append(const QString &line)
{
    // A line break inside one log line would make two lines of one row.
    QString single = line;
    single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The new row's number is the count before the append, and the store must change between the
    // begin and end calls for the views to stay in step.
    const int row = int(m_lines.size());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.append(single);
    endInsertRows();
    updateLongestLine(single.size());
    emit countChanged();
}

void LogLineModel::setLine(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size())
        return;
    QString single = text;
    single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_lines.replace(row, single);
    const QModelIndex changed = index(row);
    // An edit leaves the number of rows alone, so views only need to read this one again.
    emit dataChanged(changed, changed, { LineRole });
    updateLongestLine(single.size());
}

QString LogLineModel::line(int row) const
{
    // The store asserts on a row it does not have, so such a row is answered here with an empty
    // string.
    return row >= 0 && row < m_lines.size() ? m_lines.at(row) : QString();
}

void LogLineModel::clear()
{
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
    // Set before the two signals below, so that their handlers read zero.
    m_longestLine = 0;
    emit countChanged();
    emit longestLineChanged();
}

QString LogLineModel::text() const
{
    return m_lines.joined();
}

void LogLineModel::updateLongestLine(qsizetype length)
{
    // Comparing with the running maximum avoids a scan of the stored lines on each append.
    if (length <= m_longestLine)
        return;
    m_longestLine = int(length);
    emit longestLineChanged();
}
