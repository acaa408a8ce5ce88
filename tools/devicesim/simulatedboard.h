#pragma once

#include "boardscript.h"
#include "fakedevice.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QQueue>

class QTimer;

// One device of a board type on a pseudo-terminal, speaking its whole dialogue:
// the board's answers (BoardScript, whose hooks script error answers and
// silence), late answers per command, multi-line answers paced line by line,
// and the Roamlet's sleep cycle: asleep at start (requests are not answered),
// awake on a button press ("ROAMLET -- BUTTON PUSHED"), asleep again after
// idling ("ROAMLET -- SLEEP"), and "ROAMLET -- PARAMETERS RESTORED" after a
// reset. A module acknowledges a transmission at once and sends its transmit
// report a second later, as once sent (the Roamlet only acknowledges it).
// Answers go out in the order of their requests. It never echoes. For
// fault injection it can also send its answers byte by byte and hang up in the
// middle of an answer.
class SimulatedBoard : public QObject
{
    Q_OBJECT

public:
    explicit SimulatedBoard(VyxBoard::Module board, QObject *parent = nullptr);

    // Creates the pseudo-terminal; false when the system refuses one.
    bool start();
    QString portName() const;
    VyxBoard::Module board() const;

    // Unsolicited lines, chunks, hang-up and the log of requests received. The
    // board answers for the device: give it no replies or responder of its own.
    FakeDevice &device();
    BoardScript &script();
    // Every request line received, also those a sleeping Roamlet ignored.
    QStringList requests() const;

    bool isAwake() const;
    // The Roamlet's button: wakes it and reports it.
    void pressButton();
    // Reports the Roamlet asleep now; it ignores requests until the next press.
    void fallAsleep();
    // The Roamlet falls asleep after this long without a request; 0 (the
    // default): it stays awake.
    void setIdleTimeout(int milliseconds);
    // Pause between a reset's acknowledgement and its status line.
    void setResetDelay(int milliseconds);

    // These lines answer exactly this request line, before the board's script.
    void addReply(const QString &request, const QStringList &lines);
    // Answers of this command leave this much later (0: at once).
    void setAnswerDelay(AtCmdHandler::CmdId cmdId, int milliseconds);
    // The same for every command without a delay of its own.
    void setAnswerDelay(int milliseconds);
    // From a transmission's acknowledgement to its report (a second by
    // default).
    void setTransmissionTime(int milliseconds);
    // Pause between the lines of one answer (0: written together).
    void setLineInterval(int milliseconds);
    // Every answer goes out one byte at a time, this far apart (0: whole).
    void setByteInterval(int milliseconds);
    // At the next request of the command, the board sends the first
    // `linesSent` lines of its answer and then hangs up.
    void hangUpAt(AtCmdHandler::CmdId cmdId, int linesSent = 0);

    // The status line the Roamlet sends for `status` (one of the shared texts).
    static QString statusLine(const QString &status);

signals:
    void requestReceived(const QString &request);
    // Bytes written to the line in one go (a line, a byte, or a whole answer).
    void sent(const QByteArray &bytes);

private:
    struct Outgoing
    {
        QByteArray bytes;
        qint64 due; // on m_clock
        bool hangUp = false; // instead of bytes: the line goes dead
    };

    void onRequest(const QString &request);
    void queueLines(const QStringList &lines, int delay);
    void sendDue();
    void restartIdleTimer();

    VyxBoard::Module m_board;
    BoardScript m_script;
    FakeDevice m_device;
    bool m_sleeps; // only the Roamlet sleeps
    bool m_awake;
    QTimer *m_idleTimer;
    int m_resetDelay = 50;
    int m_lineInterval = 0;
    int m_byteInterval = 0;
    int m_transmissionMs = 1000;
    int m_answerDelay = 0;
    int m_hangUpCmd = -1; // the command whose request ends in a hang-up, -1: none
    int m_linesBeforeHangUp = 0;
    QMap<AtCmdHandler::CmdId, int> m_answerDelays;
    QHash<QString, QStringList> m_replies;
    QQueue<Outgoing> m_outbox;
    QTimer *m_sendTimer;
    QElapsedTimer m_clock;
};
