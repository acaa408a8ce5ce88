#include "logger.h"

#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QUrl>

Logger::Logger(QObject *parent)
    : QObject(parent)
{
}

void Logger::createLog(const Source &source, const QString &text)
{
    const QString time = m_clock().addSecs(m_utcOffset).toString(QStringLiteral("hh:mm:ss:zzz"));
    const QString tag = QString::fromLatin1(QMetaEnum::fromType<Source>().valueToKey(source));
    emit logCreated((QStringLiteral("[") + time + QStringLiteral("] [") + tag + QStringLiteral("] ") + text)
                            .trimmed());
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
    const QString localPath = QUrl(filePath, QUrl::TolerantMode).toLocalFile();

    QString content;
    if (filterAtCmds) {
        static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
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

    QFile file(localPath);
    bool written = !localPath.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (written) {
        const QByteArray bytes = content.toUtf8();
        written = file.write(bytes) == bytes.size();
        file.close();
        written = written && file.error() == QFileDevice::NoError;
    }

    if (!written)
        createLog(APP, QStringLiteral("Unable to export logs to ") + (localPath.isEmpty() ? filePath : localPath));
    return written;
}
