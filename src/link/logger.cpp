/*
 * Builds stamped, tagged log lines and emits them as signals, and writes log text to files. Each
 * line is masked before it is emitted, and critical diagnostics go through the same masking. Both
 * exports end in one helper and differ only in the permissions they pass; when the write fails,
 * the helper reports it through a log line of its own.
 */
#include "logger.h"

#include "filewriter.h"
#include "utils.h"

#include <QMetaEnum>
#include <QRegularExpression>
#include <QtDebug>

namespace {

// Of fixed length, so a masked line does not tell how long the key was.
const QString KeyMask = QStringLiteral("********");

} // namespace

Logger::Logger(QObject *parent)
    : QObject(parent)
{
}

void Logger::createLog(const Source &source, const QString &text)
{
    const QString time = m_clock().addSecs(m_utcOffset).toString(QStringLiteral("hh:mm:ss:zzz"));
    const QString tag = QString::fromLatin1(QMetaEnum::fromType<Source>().valueToKey(source));
    const QString line = QStringLiteral("[") + time + QStringLiteral("] [") + tag + QStringLiteral("] ")
            + maskLoRaAppKey(text);
    emit logCreated(line.trimmed());
}

void Logger::setUtcOffset(const qint64 &utcOffset)
{
    m_utcOffset = utcOffset;
}

void Logger::setClock(const UtcClock &clock)
{
    m_clock = clock;
}

void Logger::clearLogs()
{
    emit logsCleared();
}

bool Logger::exportLogsToFile(QString filePath, QString logs, bool filterAtCmds)
{
    return exportTo(filePath, logs, filterAtCmds, std::nullopt);
}

bool Logger::exportLogsToPrivateFile(const QString &filePath, const QString &logs, bool filterAtCmds)
{
    return exportTo(filePath, logs, filterAtCmds, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool Logger::exportTo(const QString &filePath, const QString &logs, bool filterAtCmds,
                      std::optional<QFileDevice::Permissions> permissions)
{
    const QString localPath = Utils::localFilePath(filePath);

    QString content;
    if (filterAtCmds) {
        // CR LF is split twice and leaves an empty piece, which cannot match below and adds
        // nothing.
        static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
        // "[10:00:00:000] [RLT] AT+VER=?" gives "AT+VER=?"; a line whose text does not start with
        // "AT+" is left out.
        static const QRegularExpression sentCommand(QStringLiteral("^\\[.+\\]\\s\\[.{3}\\]\\s(?<LOG>AT\\+.+)"));
        const QStringList pieces = logs.split(lineBreak);
        for (const QString &piece : pieces) {
            const QRegularExpressionMatch match = sentCommand.match(piece);
            if (match.hasMatch())
                content += match.captured(QStringLiteral("LOG")) + QLatin1Char('\n');
        }
    } else {
        content = logs;
    }

    // An empty path means no local file was named: nothing is written, and the log line quotes the
    // name as given.
    const bool written = !localPath.isEmpty() && FileWriter::writeWhole(localPath, content.toUtf8(), permissions);
    if (!written)
        createLog(APP, QStringLiteral("Unable to export logs to ") + (localPath.isEmpty() ? filePath : localPath));
    return written;
}

QString Logger::maskLoRaAppKey(const QString &text)
{
    // Matched on the text itself, so that a request, an answer (even a
    // malformed one), a typed command or a quoted line are all caught. The
    // key runs to the end of its line: a carriage return alone ends none.
    static const QRegularExpression keyLine(QStringLiteral("(LORA_AKEY\\s*[=:]?)((?:[^\\r\\n]|\\r(?!\\n))*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString masked;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = keyLine.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString rest = match.captured(2).trimmed();
        if (rest.isEmpty() || rest == QLatin1String("?"))
            continue; // a query carries no key
        // With "AT+LORA_AKEY=00", group 1 ends at 13 and group 2 at 15: the first 13 characters
        // are kept, the mask follows, and copying resumes at 15.
        masked += text.mid(copied, match.capturedEnd(1) - copied) + KeyMask;
        copied = match.capturedEnd(2);
    }
    // A masked match ends beyond 0, so 0 means that nothing was masked.
    return copied == 0 ? text : masked + text.mid(copied);
}

void Logger::critical(const QString &text)
{
    qCritical().noquote() << maskLoRaAppKey(text);
}
