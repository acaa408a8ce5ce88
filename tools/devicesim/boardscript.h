#pragma once

#include "atcmdhandler.h"
#include "fakedevice.h"
#include "vyxboard.h"

#include <QMap>
#include <QStringList>

// What one board type answers, for a FakeDevice: a query ("AT+<CMD>=?") of a
// command the board knows draws well-formed lines in that board's format, a
// setting of a known command its acknowledgement (or, for a transmission, the
// board's transmit report), and anything else the device's "unknown command"
// error. Hooks replace the answers of one command to script failures.
class BoardScript
{
public:
    explicit BoardScript(VyxBoard::Module board);

    VyxBoard::Module board() const;

    // The commands the board answers a query for, in identifier order.
    QList<AtCmdHandler::CmdId> queries() const;
    // Lines the board sends of its own accord (received data, assertion
    // reports), one sample per command.
    QMap<AtCmdHandler::CmdId, QString> reports() const;

    // The lines sent for one request line (trimmed); empty: nothing is sent.
    QStringList answer(const QString &request) const;
    // Whether the answer to a transmission is the board's transmit report
    // (VYX1, VYX2, MOX), not a hook's; the Roamlet only acknowledges it.
    bool reportsTransmissions() const;
    // The command a request line names, -1 for no known command.
    static int commandOf(const QString &request);
    // For FakeDevice::setResponder; the script must outlive the device's use of it.
    FakeDevice::Responder responder() const;

    // Hooks, for every request of the command, query or setting alike: send
    // these lines instead (none: stay silent), or an ERROR answer with the code.
    void setAnswer(AtCmdHandler::CmdId cmdId, const QStringList &lines);
    void setError(AtCmdHandler::CmdId cmdId, quint32 code);
    void clearHooks();

private:
    using Answers = QMap<AtCmdHandler::CmdId, QStringList>;

    VyxBoard::Module m_board;
    Answers m_queryAnswers;
    // Commands the board accepts a value for; "%1" stands for the first value.
    Answers m_setAnswers;
    QMap<AtCmdHandler::CmdId, QString> m_reports;
    Answers m_hooks;
};
