#pragma once

#include "atcmdhandler.h"

#include <initializer_list>

// The groups of answer patterns that several board types share. Each board
// type's constructor merges the groups it answers with the patterns only it
// has; what differs between the boards is which groups they take.
namespace BoardPatterns {

using Table = AtCmdHandler::ResponsePatterns;

// "^(?<NAME>" + body + ")$", NAME being the command's key text: the named group
// encloses the whole data, numbered groups inside the body pick out the values.
QString whole(AtCmdHandler::CmdId cmdId, const QString &body);

// OK, ERROR, ID and FW: what every board answers.
Table common();
// Pass prediction, GNSS position, orbit data, date and next pass: the boards
// that predict passes themselves (VYX2, MOX, Roamlet).
Table passPrediction();
// Address, the transmit report with its status, constellation status, transmit
// queue, repetition, assertion report and radio configuration: the VYX2 and MOX
// modules.
Table modem();

// The union of the tables, which hold disjoint identifiers.
Table merged(std::initializer_list<Table> tables);

} // namespace BoardPatterns
