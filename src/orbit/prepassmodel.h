#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QStringList>

class Prepass;
class QIODevice;

// The nine column titles that the first line of a pass CSV file must carry,
// by column number.
extern const QStringList csvHeaderTitles;

// List of satellite passes, shown as a table and walked by the transmission
// engine: the passes imported from a CSV file, or the module's next pass.
// Items are children of the model and are deleted when their row goes.
class PrepassModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        SatelliteNameRole = Qt::UserRole + 1,
        StartUtcRole,
        DurationRole,
        MiddleElevationRole,
        IsActiveRole,
    };
    Q_ENUM(Role)

    explicit PrepassModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // Display texts, except the in-progress flag, which is a bool.
    QVariant data(const QModelIndex &index, int role) const override;
    // Stores only the in-progress flag, but announces a change for any role.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    void addPrepass(const QString &satelliteName, const QDateTime &startUtc, const quint32 &duration,
                    const double &middleElevation, const bool &isActive);
    void clear();
    // Rows outside the list are ignored by the row operations; the getters give
    // a null date, Prepass::UnreadableDuration and false for them.
    void remove(const quint8 &row);
    QDateTime getStartUtc(const quint64 &row) const;
    quint32 getDuration(const quint64 &row) const;
    Q_INVOKABLE bool getIsActive(quint64 row) const;
    void setIsActive(const quint8 &row, const bool &isActive);

    // Reads a pass CSV file from the open `device` and replaces the list by the
    // passes not yet over at `referenceTime`, sorted by start time. False (and a
    // critical diagnostic) on a syntax error, a wrong header or an unreadable
    // start time; the list is then left as it was. An empty input keeps the rows.
    bool importCsv(QIODevice &device, const QDateTime &referenceTime);

private:
    const Prepass *passAt(quint64 row) const;
    void sortByStartTime();
    void deleteAllItems();

    QList<Prepass *> m_prepassList;
};
