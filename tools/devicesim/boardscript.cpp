/*
 * Builds tables of canned response lines for a board type and picks the lines to send for a
 * request. The constructor composes the tables once from fragments that several boards share, and
 * they stay unchanged; only the hooks vary afterwards. A request is split into command and values,
 * its command name is turned into an identifier, and then hooks, query answers and setting answers
 * are consulted in that order. Whatever matches none of them ends in the unknown-command error
 * line.
 */
#include "boardscript.h"

#include "utils.h"

#include <QRegularExpression>

#include <initializer_list>

namespace {

using Cmd = AtCmdHandler;
using Answers = QMap<AtCmdHandler::CmdId, QStringList>;
using Reports = QMap<AtCmdHandler::CmdId, QString>;

// The device's error for a command it does not know ("The AT command is unknown").
constexpr quint32 UnknownCommandError = 6;

const QString Acknowledged = QStringLiteral("+OK");

QString errorLine(quint32 code)
{
    return QStringLiteral("+ERROR=") + QString::number(code);
}

// What one board type answers: query answers, write-only commands, own reports.
struct Script
{
    // Lines for "AT+<CMD>=?". A command listed here also accepts values, with a plain +OK, unless
    // `settings` holds an answer for it.
    Answers queries;
    // Needed only for a command that cannot be queried or whose setting draws something other than
    // +OK. It is looked up before `queries` when a request carries a value.
    Answers settings;
    // Not consulted when answering requests; offered through reports() as samples of unsolicited
    // lines.
    Reports reports;
};

// The order of the parts matters: inserting a map overwrites the value of a key already present,
// so a later part wins over an earlier one. The parts combined below have no keys in common, so
// nothing is overridden at present.
Script merged(std::initializer_list<Script> parts)
{
    Script script;
    for (const Script &part : parts) {
        script.queries.insert(part.queries);
        script.settings.insert(part.settings);
        script.reports.insert(part.reports);
    }
    return script;
}

// Presence check, identity and reset: every board.
Script common(const QString &id, const QString &firmwareVersion)
{
    // PING sits among the queries, so both "AT+PING=?" and "AT+PING=1" draw +OK. RST sits among
    // the settings, so "AT+RST=1" draws +OK but "AT+RST=?" the unknown-command error.
    return {
        {
                { Cmd::PING, { Acknowledged } },
                { Cmd::ID, { "+ID=" + id } },
                { Cmd::FW, { "+FW=" + firmwareVersion } },
        },
        { { Cmd::RST, { Acknowledged } } },
        {},
    };
}

// The boards that predict passes themselves: VYX2, MOX and the Roamlet.
Script passPrediction()
{
    // All entries are queries, so setting any of them is acknowledged. The lines of one list are
    // sent together as one answer; the AOP list closes with its own "end" line.
    return {
        {
                { Cmd::PREPASS_EN, { "+PREPASS_EN=1" } },
                { Cmd::PREPASS_CFG, { "+PREPASS_CFG=43.5,1.25,2026-1-5T9:3:7Z,2026-1-7T9:3:7Z,5,90,5,1000,5,30" } },
                { Cmd::POS, { "+POS=43.5,1.25" } },
                { Cmd::AOP,
                  { "+AOP=a,2026-1-4T22:29:26Z,7195.6,98.54,327.7,-25.3,100.9,0",
                    "+AOP=5,2026-1-4T21:2:50Z,7180.2,98.72,289.4,-25.2,100.6,-0.04,blacklisted", "+AOP=end" } },
                { Cmd::UDATE, { "+UDATE=2026-1-5T9:3:7Z" } },
                { Cmd::NEXTPASS, { "+NEXTPASS=a,2026-1-5T10:2:0Z,2026-1-5T10:14:0Z,720,45" } },
        },
        {},
        {},
    };
}

// The VYX2 and MOX modules: address, queue, repetition, constellation status,
// radio configuration, and a transmit report with a status code.
Script modem()
{
    // TX and TXDATA are settings only, so querying them draws the error. The "%1" in the TX line
    // is a placeholder that answer() fills from the request.
    return {
        {
                { Cmd::ADDR, { "+ADDR=8a1b2c3d" } },
                { Cmd::SAT, { "+SAT=a,3,0", "+SAT=5,0,3,blacklisted", "+SAT=end" } },
                { Cmd::TXFIFO, { "+TXFIFO=0,0A0B0C0D,0x4", "+TXFIFO=1,1F2E,0x0", "+TXFIFO=end" } },
                { Cmd::ATXRP, { "+ATXRP=4,60000" } },
                { Cmd::RCONF, { "+RCONF=401620000,401680000,350,LDA2" } },
        },
        {
                { Cmd::TX, { "+TX=0,%1" } },
                { Cmd::TXDATA, { Acknowledged } },
        },
        { { Cmd::ASSERT, "+ASSERT=radio.c:214 pll lock" } },
    };
}

// Takes neither passPrediction() nor modem(), so a query such as "AT+AOP=?" draws the
// unknown-command error here.
Script vyx1()
{
    return merged({
            common(QStringLiteral("1a2b3c"), QStringLiteral("VYX1 FW 1.0.4")),
            {
                    {
                            { Cmd::SN, { "+SN=VYX01234567890" } },
                            { Cmd::ATXFRQ, { "+ATXFRQ=401650000,1" } },
                            { Cmd::PWR, { "+PWR=500" } },
                            { Cmd::AFMT, { "+AFMT=1,16,32" } },
                    },
                    // Reports only success: status 0, then the message.
                    { { Cmd::TX, { "+TX=0,%1" } } },
                    {},
            },
    });
}

Script vyx2()
{
    return merged({
            common(QStringLiteral("0b5e4a7c"), QStringLiteral("VYX2_2.2.0")),
            passPrediction(),
            modem(),
            { {}, {}, { { Cmd::RX, "+RX=0A0B0C0D" }, { Cmd::BC, "+BC=5A3C" } } },
    });
}

// Apart from its identity, it differs from vyx2() only in lacking the RX and BC reports.
Script mox()
{
    return merged({
            common(QStringLiteral("7f3a91"), QStringLiteral("MOX_1.1.2")),
            passPrediction(),
            modem(),
    });
}

Script roamlet()
{
    // The plain +OK for TX is what makes reportsTransmissions() return false for this board.
    return merged({
            // A firmware with the LoRa stack.
            common(QStringLiteral("4d2e8c"), QStringLiteral("1234,SW1.4.0")),
            passPrediction(),
            {
                    {
                            { Cmd::PACQ, { "+PACQ=3600" } },
                            { Cmd::PACQ_SENS, { "+PACQ_SENS=1,1,1,1,1,0,1" } },
                            { Cmd::ALRT_SENS, { "+ALRT_SENS=0,0,0,0,1,1,0" } },
                            { Cmd::ALRT_LIGHT, { "+ALRT_LIGHT=1,400,3000" } },
                            { Cmd::ALRT_ACC, { "+ALRT_ACC=1,4000" } },
                            { Cmd::ALRT_DRYC, { "+ALRT_DRYC=0,1" } },
                            { Cmd::ALRT_PB, { "+ALRT_PB=1" } },
                            { Cmd::VYX_REDUN, { "+VYX_REDUN=3" } },
                            { Cmd::LORA_EN, { "+LORA_EN=1" } },
                            { Cmd::LORA_REDUN, { "+LORA_REDUN=2" } },
                            { Cmd::LORA_ACK, { "+LORA_ACK=0" } },
                            { Cmd::LORA_DEUI, { "+LORA_DEUI=70,B3,D5,7E,D0,05,A1,B2" } },
                            { Cmd::LORA_AEUI, { "+LORA_AEUI=00,00,00,00,00,00,00,01" } },
                            { Cmd::LORA_AKEY,
                              { "+LORA_AKEY=00,11,22,33,44,55,66,77,88,99,AA,BB,CC,DD,EE,FF" } },
                    },
                    // No transmit report of its own: the transmission is acknowledged.
                    { { Cmd::TX, { Acknowledged } } },
                    {},
            },
    });
}

// The switch has no default: a value outside the enumerators leaves it just as NA does and yields
// the empty script.
Script scriptOf(VyxBoard::Module board)
{
    switch (board) {
    case VyxBoard::VYX1:
        return vyx1();
    case VyxBoard::VYX2:
        return vyx2();
    case VyxBoard::MOX:
        return mox();
    case VyxBoard::ROAMLET:
        return roamlet();
    case VyxBoard::NA:
        break;
    }
    return {}; // no board: every request is unknown
}

} // namespace

BoardScript::BoardScript(VyxBoard::Module board)
    : m_board(board)
{
    const Script script = scriptOf(board);
    m_queryAnswers = script.queries;
    m_setAnswers = script.settings;
    m_reports = script.reports;
}

VyxBoard::Module BoardScript::board() const
{
    return m_board;
}

QList<AtCmdHandler::CmdId> BoardScript::queries() const
{
    // QMap keeps its keys sorted, which gives the identifier order.
    return m_queryAnswers.keys();
}

QMap<AtCmdHandler::CmdId, QString> BoardScript::reports() const
{
    return m_reports;
}

namespace {

QRegularExpressionMatch matchRequest(const QString &request)
{
    // The name may hold only capitals and underscores, so the first "=" ends it and later ones
    // belong to the values. "AT+PING" without "=" does not match, while "AT+PING=" matches with
    // empty values. Being static, the pattern is built once.
    static const QRegularExpression requestRegex(QStringLiteral("^AT\\+(?<CMD>[A-Z_]+)=(?<VALUES>.*)$"));
    return requestRegex.match(request);
}

} // namespace

// Looks only at the name, not at the values or at what a given board supports. Callers must test
// for a negative result before casting it to an identifier.
int BoardScript::commandOf(const QString &request)
{
    const QRegularExpressionMatch match = matchRequest(request);
    return match.hasMatch() ? Utils::stringToEnum<AtCmdHandler::CmdId>(match.captured(u"CMD")) : -1;
}

QStringList BoardScript::answer(const QString &request) const
{
    // A request that names no known command gets the error before the hooks are looked at, so no
    // hook can change that answer.
    const int id = commandOf(request);
    if (id < 0)
        return { errorLine(UnknownCommandError) };
    const auto cmdId = static_cast<AtCmdHandler::CmdId>(id);

    // Tested with contains() because an empty hook list has a meaning: it is returned as it is,
    // and nothing is sent. A hook also works for a command the board itself does not answer.
    if (m_hooks.contains(cmdId))
        return m_hooks.value(cmdId);

    // Only a value of exactly "?" is a query; "?,1" is handled as a setting.
    const QString values = matchRequest(request).captured(u"VALUES");
    if (values == QLatin1String("?"))
        return m_queryAnswers.value(cmdId, { errorLine(UnknownCommandError) });

    // A known command takes a value; its answer may quote the first value.
    if (m_setAnswers.contains(cmdId)) {
        // Works on a copy, so the placeholder survives for the next request. On a VYX2,
        // "AT+TX=0A0B,1" has the first value "0A0B" and draws "+TX=0,0A0B"; with empty values the
        // line becomes "+TX=0,".
        QStringList lines = m_setAnswers.value(cmdId);
        const QString firstValue = values.section(QLatin1Char(','), 0, 0);
        for (QString &line : lines)
            line.replace(QLatin1String("%1"), firstValue);
        return lines;
    }
    // The value is acknowledged but not stored: on a VYX1, "AT+PWR=300" draws +OK, and "AT+PWR=?"
    // still draws "+PWR=500".
    if (m_queryAnswers.contains(cmdId))
        return { Acknowledged };
    return { errorLine(UnknownCommandError) };
}

bool BoardScript::reportsTransmissions() const
{
    // The acknowledgement is also the default for a board without a TX entry, so the empty script
    // gives false as well. Any hook on TX gives false, even one whose lines look like a transmit
    // report.
    return !m_hooks.contains(Cmd::TX) && m_setAnswers.value(Cmd::TX, { Acknowledged }) != QStringList { Acknowledged };
}

FakeDevice::Responder BoardScript::responder() const
{
    // Calls answer() for each request, so hooks set or cleared later take effect without
    // installing a new responder.
    return [this](const QString &request) { return answer(request); };
}

void BoardScript::setAnswer(AtCmdHandler::CmdId cmdId, const QStringList &lines)
{
    // Replaces an earlier hook of the same command; the board's own tables stay untouched, so
    // clearHooks() brings their answers back.
    m_hooks.insert(cmdId, lines);
}

void BoardScript::setError(AtCmdHandler::CmdId cmdId, quint32 code)
{
    // For instance, code 6 makes each request of the command draw "+ERROR=6".
    setAnswer(cmdId, { errorLine(code) });
}

void BoardScript::clearHooks()
{
    m_hooks.clear();
}
