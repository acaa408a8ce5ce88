#pragma once

#include "utcclock.h"

#include <QFileDevice>
#include <QObject>

#include <optional>

// Turns every line sent or received and every application event into one
// "[hh:mm:ss:zzz] [TAG] text" line, stamped with the program's UTC time, and
// exports the log panel's text. It keeps no log text itself. The LoRa App key
// never reaches a log line: it is masked here, whatever the line's source.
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

    // Emits the log line of `text`, the LoRa App key masked.
    void createLog(const Source &source, const QString &text);
    // Offset in seconds of the program's UTC time from the computer's.
    void setUtcOffset(const qint64 &utcOffset);
    void setClock(const UtcClock &clock);

    Q_INVOKABLE void clearLogs();
    // Writes `logs` to the file that `filePath` names (a file URL or an absolute
    // path, see Utils::localFilePath), whole or reduced to the AT request lines
    // that were sent. The file is replaced as a whole or not at all. False (and
    // a log line) when it could not be written; an older file there is then
    // left as it was.
    Q_INVOKABLE bool exportLogsToFile(QString filePath, QString logs, bool filterAtCmds);
    // The same for a text that holds secrets: the file is readable and writable
    // by its owner only, from its first byte on.
    bool exportLogsToPrivateFile(const QString &filePath, const QString &logs, bool filterAtCmds);

    // `text` with whatever follows "LORA_AKEY" (and its "=" or ":") replaced
    // by a mask, so that the LoRa App key never reaches the log.
    static QString maskLoRaAppKey(const QString &text);
    // Writes `text` as a critical diagnostic, the LoRa App key masked: for
    // every diagnostic that quotes what the device sent.
    static void critical(const QString &text);

signals:
    void logCreated(QString log);
    void logsCleared();

private:
    bool exportTo(const QString &filePath, const QString &logs, bool filterAtCmds,
                  std::optional<QFileDevice::Permissions> permissions);

    qint64 m_utcOffset = 0;
    UtcClock m_clock = systemUtcNow;
};
