#pragma once

#include "utcclock.h"

#include <QObject>

// Turns every line sent or received and every application event into one
// "[hh:mm:ss:zzz] [TAG] text" line, stamped with the program's UTC time, and
// exports the log panel's text. It keeps no log text itself.
class Logger : public QObject
{
    Q_OBJECT

public:
    // The key text is the three-letter tag of the log line.
    enum Source {
        APP,
        VYX,
        RLT,
    };
    Q_ENUM(Source)

    explicit Logger(QObject *parent = nullptr);

    void createLog(const Source &source, const QString &text);
    // Offset in seconds of the program's UTC time from the computer's.
    void setUtcOffset(const qint64 &utcOffset);
    void setClock(const UtcClock &clock);

    Q_INVOKABLE void clearLogs();
    // Writes `logs` to the file named by the file URL `filePath`, whole or reduced
    // to the AT request lines that were sent. False (and a log line) when the
    // file could not be written.
    Q_INVOKABLE bool exportLogsToFile(QString filePath, QString logs, bool filterAtCmds);

signals:
    void logCreated(QString log);
    void logsCleared();

private:
    qint64 m_utcOffset = 0;
    UtcClock m_clock = systemUtcNow;
};
