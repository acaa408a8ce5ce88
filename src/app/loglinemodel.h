#pragma once

#include "loglinestore.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The lines of one log panel (LogFrame), from the program's start until the
// panel is emptied: a line is appended in constant time and kept compact (see
// LogLineStore), so that a panel holds a long session's log in little more
// memory than the text itself. With filterRx on, only the data of the lines that a VYX module
// received over the satellite link (RX and beacon data) are kept.
//
// The user may edit a line in place (setLine); the whole text, as shown and
// edited, is what text() gives for copying and export.
class LogLineModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool filterRx READ filterRx WRITE setFilterRx NOTIFY filterRxChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Characters of the longest line, for the panel's width.
    Q_PROPERTY(int longestLine READ longestLine NOTIFY longestLineChanged)
    Q_PROPERTY(QString rxCommandPrefix READ rxCommandPrefix CONSTANT)
    Q_PROPERTY(QString beaconCommandPrefix READ beaconCommandPrefix CONSTANT)

public:
    enum Role {
        LineRole = Qt::UserRole + 1,
    };

    explicit LogLineModel(QObject *parent = nullptr);

    // What an RX panel shows for the log line `log` ("[time] [TAG] text"): for
    // a line of a module that received data, "[time] " followed by the data
    // after "+BC=" or "+RX="; nothing for any other line, and nothing when the
    // tag and prefix occur other than exactly once.
    static std::optional<QString> rxLine(const QString &log);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool filterRx() const;
    void setFilterRx(bool filterRx);
    int count() const;
    int longestLine() const;
    static QString rxCommandPrefix();
    static QString beaconCommandPrefix();

    // A log line as the logger made it; with filterRx, only its RX data, if any.
    Q_INVOKABLE void appendLog(const QString &log);
    // The user's edit of one line; a line break in it splits nothing: it is
    // kept as a blank.
    Q_INVOKABLE void setLine(int row, const QString &text);
    Q_INVOKABLE QString line(int row) const;
    Q_INVOKABLE void clear();
    // Every line as shown, with a line feed between lines.
    Q_INVOKABLE QString text() const;

signals:
    void filterRxChanged();
    void countChanged();
    void longestLineChanged();

private:
    void append(const QString &line);
    void updateLongestLine(qsizetype length);

    LogLineStore m_lines;
    bool m_filterRx = false;
    int m_longestLine = 0;
};
