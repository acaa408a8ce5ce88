/*
 * Builds request lines and decodes received ones in two steps: a line pattern splits off the
 * command name, then the pattern configured for that command splits the data into fields. decode()
 * replaces the one shared result the accessors read, so take what you need before the next line is
 * decoded.
 */
#include "atcmdhandler.h"

#include "constants.h"
#include "utils.h"

#include <QHash>
#include <QtDebug>

#include <limits>

namespace {

// Fields are indexed and counted in quint8: field 0 plus groups 2 to 255 make 255 fields at most,
// so the count still fits.
constexpr int MaxFieldCount = std::numeric_limits<quint8>::max();

// Decimal unsigned 32-bit value of a text, 0 when it is none.
quint32 toUInt32(const QString &text)
{
    bool ok = false;
    // Parsed in 64 bits, so that 4294967296 is seen as out of range and gives 0 instead of
    // wrapping.
    const qulonglong value = text.toULongLong(&ok, 10);
    if (!ok || value > std::numeric_limits<quint32>::max())
        return 0;
    return static_cast<quint32>(value);
}

const QHash<quint32, QString> &errorTexts()
{
    static const QHash<quint32, QString> texts {
        { 2, QStringLiteral("Format of parameter is incorrect") },
        { 3, QStringLiteral("Parameters are missing") },
        { 4, QStringLiteral("Too many parameters") },
        { 5, QStringLiteral("The value of the parameter is incompatible") },
        { 6, QStringLiteral("The AT command is unknown") },
        { 7, QStringLiteral("The AT command ID is invalid") },
        { 8, QStringLiteral("The AT command ID is unknown") },
        { 20, QStringLiteral("Invalid message data length") },
        { 21, QStringLiteral("The message queue is already full") },
        { 22, QStringLiteral("The message queue is empty") },
        { 40, QStringLiteral("Transceiver error (driver)") },
        { 41, QStringLiteral("Transceiver error (auto ranging)") },
        { 42, QStringLiteral("Transceiver error (PLL)") },
        { 43, QStringLiteral("Transceiver error (crystal timeout)") },
        { 44, QStringLiteral("Transceiver error (reset)") },
    };
    return texts;
}

} // namespace

// An answer may part name and data with "=", ":" or nothing, as in "+OK"; a request must have the
// "=", though nothing need follow it.
AtCmdHandler::AtCmdHandler(QObject *parent, const ResponsePatterns &responsePatterns)
    : QObject(parent)
    , responsePatterns(responsePatterns)
    , m_answerLineRegex(QStringLiteral("^\\+(?<CMD>[A-Z_]+)(=|:)?(?<DATA>.+)?$"))
    , m_requestLineRegex(QStringLiteral("^AT\\+(?<CMD>[A-Z_]+)=(?<DATA>.+)?$"))
{
}

// An empty list makes a query, "AT+NEXTPASS=?", while a list of one empty string gives
// "AT+TXFIFO=", the form the queue flush sends.
QByteArray AtCmdHandler::generateCmd(const CmdId &cmdId, const QStringList &params) const
{
    QString line = QStringLiteral("AT+") + Utils::enumToString<CmdId>(cmdId) + QLatin1Char('=');
    line += params.isEmpty() ? QStringLiteral("?") : params.join(QLatin1Char(','));
    return line.toLatin1() + "\r\n";
}

bool AtCmdHandler::decode(const QString &line, const bool &isRequest)
{
    // Cleared first, so that a line refused below leaves no fields of the previous one; the
    // previous error code does stay after a refusal.
    m_data.clear();

    const QRegularExpressionMatch lineMatch
            = (isRequest ? m_requestLineRegex : m_answerLineRegex).match(line);
    if (!lineMatch.hasMatch()) {
        qCritical() << "Unable to extract command response id";
        return false;
    }

    const QString name = lineMatch.captured(QStringLiteral("CMD"));
    m_cmdId = Utils::stringToEnum<CmdId>(name);
    if (m_cmdId < 0) {
        qCritical().noquote() << QStringLiteral("Invalid AT command id: ") + name;
        return false;
    }

    // A command without a pattern of the board matches any data and has no groups.
    const QString payload = lineMatch.captured(QStringLiteral("DATA"));
    const QRegularExpression pattern(responsePatterns.value(static_cast<CmdId>(m_cmdId)));
    const QRegularExpressionMatch dataMatch = pattern.match(payload);
    if (!dataMatch.hasMatch()) {
        // The identifier is already set, so the caller can still tell whose data did not match.
        m_data = QStringList { NOT_AVAILABLE };
        qCritical().noquote() << "Unable to extract" << name << "data";
        return false;
    }

    // Field 0 is the named group; group 1 (the whole value) is skipped.
    m_data.append(dataMatch.captured(name));
    // SAT data "A,1,0" give the fields "A,1,0", "A", "1" and "0". Trailing groups that took no
    // part are not counted, so "end" gives field 0 alone.
    const int lastGroup = std::min(dataMatch.lastCapturedIndex(), MaxFieldCount);
    for (int group = 2; group <= lastGroup; ++group)
        m_data.append(dataMatch.captured(group));

    // Any other recognised line resets the code to 0, which errorString() reports as "Unknown
    // error".
    m_errorCode = m_cmdId == ERROR ? toUInt32(m_data.constFirst()) : 0;
    return true;
}

AtCmdHandler::CmdId AtCmdHandler::cmdId() const
{
    // The enum's underlying type is int, so InvalidCmdId passes the cast unchanged though it is no
    // enumerator.
    return static_cast<CmdId>(m_cmdId);
}

QString AtCmdHandler::cmdIdToString() const
{
    return Utils::enumToString<CmdId>(m_cmdId);
}

QString AtCmdHandler::data(const quint8 &index) const
{
    return m_data.value(index);
}

QChar AtCmdHandler::dataChar(const quint8 &index) const
{
    const QString field = data(index);
    return field.isEmpty() ? QChar() : field.front();
}

unsigned int AtCmdHandler::dataToUInt(const quint8 &index) const
{
    return toUInt32(data(index));
}

unsigned long AtCmdHandler::dataToULong(const quint8 &index) const
{
    return toUInt32(data(index));
}

double AtCmdHandler::dataToDouble(const quint8 &index) const
{
    bool ok = false;
    // The patterns check characters, not the form of a number: "1-2" passes FLOAT but fails here
    // and gives 0.
    const double value = data(index).toDouble(&ok);
    return ok ? value : 0.0;
}

quint8 AtCmdHandler::dataCount() const
{
    return static_cast<quint8>(std::min<qsizetype>(m_data.size(), MaxFieldCount));
}

QString AtCmdHandler::errorString() const
{
    return errorTexts().value(m_errorCode, QStringLiteral("Unknown error"));
}
