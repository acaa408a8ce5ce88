#pragma once

#include <QObject>
#include <QPointer>

class AtCmdHandler;
class Logger;
class QTimer;
class SerialPortManager;
class VyxBoard;

// The request cycle with the connected device, one request at a time. A
// request logs its AT command line, waits until the board is awake, writes the
// line and waits for the answer in a local event loop (the user interface,
// timers and serial data keep running) until the answer, its time-out, a
// cancelled wake-up wait or the end of the connection ends it. Every line the
// device sends comes through here: it is logged, the Roamlet's status lines
// follow its sleep state, and answer lines are decoded, end the running
// request's wait and are then handed on for dispatch.
//
// At most one line is on its way to the device at a time. A request started
// while another one waits (a transmission timer firing inside that wait, or a
// wake-up wait) writes its line only once the line before it has been answered
// or has timed out, then waits for its own answer; the request it interrupted
// ends as soon as the nested one returns. Each request thus ends on its own
// answer, and a late answer can only end the wait of the request after it.
//
// The engine may be deleted while it waits (its owner went as the program
// ended): every wait then returns false at once and touches nothing of it.
//
// The first received line that holds "+" and is no Roamlet status line is the
// answer, whatever command it names and whether or not it decodes, except for
// the list answers of the AOP, SAT and TXFIFO queries: their lines belong to
// the query, generated or typed, and never end another wait. The query ends at
// the list's "end" line, or at its first line on a board without a pattern for
// the list, which cannot tell the end line from the others.
class RequestEngine : public QObject
{
    Q_OBJECT

public:
    RequestEngine(SerialPortManager *serialPort, Logger *logger, QObject *parent);
    // Ends every wait: a request still waiting fails, and each wait returns
    // false without touching the engine.
    ~RequestEngine() override;

    // The board and codec of a new connection; neither is owned. A request of
    // an earlier connection still waiting for its answer fails.
    void attach(VyxBoard *board, AtCmdHandler *codec);
    // The connection ends (its board and codec are about to go): a request
    // waiting for its answer fails at once, a wake-up wait gives up, and every
    // request fails without writing anything until the next attach.
    void detach();

    // One blocking request: true when the answer came and was no ERROR; false
    // on time-out, an ERROR answer, a cancelled wake-up wait, no connection or
    // a closed port. `line` is a whole request line with its CR LF.
    bool sendRequest(const QByteArray &line, quint16 timeout);

    // True at once when the board is awake. Otherwise asks for the user's
    // action and waits, with no time limit and processing every event, until
    // the board reports it is awake (true), or the user cancels or the
    // connection ends (false). After a false, every further wake-up wait for
    // the sleeping board fails at once until the program is back in its event
    // loop: the rest of an operation gives up with it.
    bool waitForBoardAwake();
    // The user's Cancel: ends every running wake-up wait. A Cancel while none
    // runs is dropped, so that it cannot fail a later request.
    void cancelWakeUpWait();

public slots:
    // One line received from the device, trimmed.
    void handleLine(const QString &line);

signals:
    // A sleeping board must be woken by its button; a wake-up wait is running.
    void userActionRequested();
    // No wake-up wait runs any more: the board woke, the user cancelled or
    // the connection ended.
    void userActionEnded();
    // The codec holds a decoded answer line, to be dispatched.
    void answerReceived();
    // The Roamlet reported its parameters restored after a reset.
    void parametersRestored();

private slots:
    void onRequestTimeout();

private:
    struct Request;

    bool isConnected() const;
    void handleStatusLine(const QString &line);
    void settleAnswer(bool decoded);
    void finish(bool failed);
    void declineWakeUpUntilIdle();
    int listQueryOf(const QByteArray &line) const;
    // False when the engine went meanwhile.
    template<typename Done>
    bool waitForAnswer(Done done);

    SerialPortManager *m_serialPort;
    Logger *m_logger;
    QPointer<VyxBoard> m_board;
    QPointer<AtCmdHandler> m_codec;
    // Changes at every attach and detach: a wait that sees it change gives up.
    quint64 m_connection = 0;
    QTimer *m_requestTimer;
    // The request whose line is on its way; it lives in sendRequest's frame.
    Request *m_outstanding = nullptr;
    int m_wakeUpWaits = 0;
    bool m_cancelRequested = false;
    bool m_wakeUpDeclined = false;
};
