/*
 * Assembles tables that map a command to the regular expression of its answer. Three functions
 * each build a fresh group, and merged() joins groups into one table.
 */
#include "boardpatterns.h"

#include "constants.h"
#include "utils.h"

namespace BoardPatterns {

QString whole(AtCmdHandler::CmdId cmdId, const QString &body)
{
    // The group around the body keeps alternatives within the anchors: in the TXFIFO pattern
    // below, "end" matches only as the whole data. The key text must be a valid group name.
    return "^(?<" + Utils::enumToString<AtCmdHandler::CmdId>(cmdId) + ">" + body + ")$";
}

Table common()
{
    return {
        { AtCmdHandler::OK, OK_PATTERN },
        { AtCmdHandler::ERROR, ERROR_PATTERN },
        { AtCmdHandler::ID, ID_PATTERN },
        { AtCmdHandler::FW, whole(AtCmdHandler::FW, QStringLiteral(".*")) },
    };
}

Table passPrediction()
{
    return {
        { AtCmdHandler::PREPASS_EN, PREPASS_EN_PATTERN },
        { AtCmdHandler::PREPASS_CFG, PREPASS_CFG_PATTERN },
        { AtCmdHandler::POS, POS_PATTERN },
        { AtCmdHandler::AOP, AOP_PATTERN },
        { AtCmdHandler::UDATE, UDATE_PATTERN },
        { AtCmdHandler::NEXTPASS, NEXTPASS_PATTERN },
    };
}

Table modem()
{
    // TX does not use whole(), because its named group must hold the message alone; a report
    // ending after the comma still matches and leaves that group unset.
    return {
        { AtCmdHandler::ADDR, ADDR_PATTERN },
        // The status code comes first; the message is there only when one was sent.
        { AtCmdHandler::TX, "^((" + INT + "),(?<TX>" + HEX + "+)?)$" },
        { AtCmdHandler::SAT, SAT_PATTERN },
        { AtCmdHandler::TXFIFO,
          whole(AtCmdHandler::TXFIFO, "(0|1),(" + HEX + "+),0x(" + HEX + "+)|end") },
        { AtCmdHandler::ATXRP, whole(AtCmdHandler::ATXRP, "(" + INT + "),(" + INT + ")") },
        { AtCmdHandler::ASSERT, whole(AtCmdHandler::ASSERT, QStringLiteral(".*")) },
        { AtCmdHandler::RCONF, RCONF_PATTERN },
    };
}

Table merged(std::initializer_list<Table> tables)
{
    Table result;
    for (const Table &table : tables)
        result.insert(table);
    return result;
}

} // namespace BoardPatterns
