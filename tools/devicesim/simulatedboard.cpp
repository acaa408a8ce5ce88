/*
 * Turns each request line from the pseudo-terminal into timed output: onRequest picks the answer
 * and its delay, queueLines stamps the bytes with due times on m_clock, and sendDue writes
 * whatever is due and arms m_sendTimer for the rest. The shared m_outbox is first in, first out
 * with due times that never decrease, so only its head needs checking. Button and sleep status
 * lines bypass that queue and go straight to the device. Everything runs on timers, so an event
 * loop must be running.
 */
#include "simulatedboard.h"

#include "constants.h"

#include <QTimer>

#include <algorithm>

namespace {

// Between the last line sent and a hang-up, so that those lines reach the
// other end before the line goes dead.
constexpr int HangUpDelayMs = 20;

} // namespace

SimulatedBoard::SimulatedBoard(VyxBoard::Module board, QObject *parent)
    : QObject(parent)
    , m_board(board)
    , m_script(board)
    , m_sleeps(board == VyxBoard::ROAMLET)
    , m_awake(!m_sleeps)
    , m_idleTimer(new QTimer(this))
    , m_sendTimer(new QTimer(this))
{
    // Every due time is read from this clock, so it has to run before the first request can
    // arrive.
    m_clock.start();
    m_idleTimer->setSingleShot(true);
    m_sendTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, &SimulatedBoard::fallAsleep);
    connect(m_sendTimer, &QTimer::timeout, this, &SimulatedBoard::sendDue);
    connect(&m_device, &FakeDevice::requestReceived, this, &SimulatedBoard::onRequest);
}

bool SimulatedBoard::start()
{
    return m_device.start();
}

QString SimulatedBoard::portName() const
{
    return m_device.portName();
}

VyxBoard::Module SimulatedBoard::board() const
{
    return m_board;
}

FakeDevice &SimulatedBoard::device()
{
    return m_device;
}

BoardScript &SimulatedBoard::script()
{
    return m_script;
}

QStringList SimulatedBoard::requests() const
{
    return m_device.requests();
}

bool SimulatedBoard::isAwake() const
{
    return m_awake;
}

void SimulatedBoard::pressButton()
{
    m_awake = true;
    m_device.sendLine(statusLine(ROAMLET_STATUS_BUTTON_PUSHED));
    restartIdleTimer();
}

void SimulatedBoard::fallAsleep()
{
    // A direct call may come while the timer is running; stopping it prevents a second sleep line.
    // Answers already queued still go out.
    m_idleTimer->stop();
    m_awake = false;
    m_device.sendLine(statusLine(ROAMLET_STATUS_SLEEP));
}

void SimulatedBoard::setIdleTimeout(int milliseconds)
{
    m_idleTimer->setInterval(milliseconds);
    restartIdleTimer();
}

void SimulatedBoard::setResetDelay(int milliseconds)
{
    m_resetDelay = milliseconds;
}

void SimulatedBoard::addReply(const QString &request, const QStringList &lines)
{
    // An empty list makes the board silent for this request, since the entry still counts as
    // found. A later call for the same request replaces the lines.
    m_replies.insert(request, lines);
}

void SimulatedBoard::setAnswerDelay(AtCmdHandler::CmdId cmdId, int milliseconds)
{
    m_answerDelays.insert(cmdId, milliseconds);
}

void SimulatedBoard::setAnswerDelay(int milliseconds)
{
    m_answerDelay = milliseconds;
}

void SimulatedBoard::setLineInterval(int milliseconds)
{
    m_lineInterval = milliseconds;
}

void SimulatedBoard::setTransmissionTime(int milliseconds)
{
    m_transmissionMs = milliseconds;
}

void SimulatedBoard::setByteInterval(int milliseconds)
{
    m_byteInterval = milliseconds;
}

void SimulatedBoard::hangUpAt(AtCmdHandler::CmdId cmdId, int linesSent)
{
    m_hangUpCmd = cmdId;
    m_linesBeforeHangUp = linesSent;
}

QString SimulatedBoard::statusLine(const QString &status)
{
    return ROAMLET_STATUS_TAG + QLatin1Char(' ') + status;
}

void SimulatedBoard::onRequest(const QString &request)
{
    // Emitted before the sleep check, so listeners also see requests that go unanswered.
    emit requestReceived(request);
    if (!m_awake)
        return; // a sleeping Roamlet hears nothing
    restartIdleTimer();

    QStringList lines = m_replies.contains(request) ? m_replies.value(request) : m_script.answer(request);
    const int cmdId = BoardScript::commandOf(request);
    // A line not recognised as a command gets no delay at all, not even the general one.
    const int delay = cmdId < 0 ? 0 : m_answerDelays.value(static_cast<AtCmdHandler::CmdId>(cmdId), m_answerDelay);
    if (cmdId >= 0 && cmdId == m_hangUpCmd) {
        // Cleared first, so the hang-up happens once and the next such request is answered
        // normally.
        m_hangUpCmd = -1;
        queueLines(lines.mid(0, m_linesBeforeHangUp), delay);
        // queueLines may already have sent everything, leaving the outbox empty; the hang-up then
        // counts from now.
        const qint64 last = m_outbox.isEmpty() ? m_clock.elapsed() : m_outbox.last().due;
        m_outbox.enqueue({ QByteArray(), last + HangUpDelayMs, true });
        sendDue();
        return;
    }
    // A module takes a transmission at once and reports it once it is sent:
    // the script's answer to it is that report. Other answers do not wait
    // for it.
    if (cmdId == AtCmdHandler::TX && !m_replies.contains(request) && m_script.reportsTransmissions()) {
        queueLines({ QStringLiteral("+OK") }, delay);
        // The report waits on its own timer, because in the outbox it would hold back every later
        // answer. With a delay of 200 and a transmission time of 1000, it is queued 1200 ms after
        // the request.
        QTimer::singleShot(delay + m_transmissionMs, this, [this, lines] { queueLines(lines, 0); });
        return;
    }
    queueLines(lines, delay);

    // A reset brings the stored parameters back and says so.
    if (m_sleeps && cmdId == AtCmdHandler::RST && lines == QStringList { QStringLiteral("+OK") })
        queueLines({ statusLine(ROAMLET_STATUS_PARAMETERS_RESTORED) }, m_resetDelay);
}

// The delay counts from the last queued entry if that lies ahead: at 300 ms, with the last entry
// due at 500, a delay of 100 gives 600.
void SimulatedBoard::queueLines(const QStringList &lines, int delay)
{
    // After whatever is still waiting to go out: answers keep their order.
    qint64 due = std::max(m_clock.elapsed(), m_outbox.isEmpty() ? 0 : m_outbox.last().due) + delay;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray bytes = lines.at(i).toUtf8() + "\r\n";
        if (i > 0)
            due += m_lineInterval;
        if (m_byteInterval > 0) {
            for (const char byte : bytes) {
                m_outbox.enqueue({ QByteArray(1, byte), due });
                due += m_byteInterval;
            }
        } else if (i > 0 && m_lineInterval == 0) {
            // Joined to the previous line's entry, which exists because nothing is sent until the
            // loop ends; the whole answer leaves in one write.
            m_outbox.last().bytes += bytes;
        } else {
            m_outbox.enqueue({ bytes, due });
        }
    }
    sendDue();
}

void SimulatedBoard::sendDue()
{
    const qint64 now = m_clock.elapsed();
    while (!m_outbox.isEmpty() && m_outbox.head().due <= now) {
        const Outgoing next = m_outbox.dequeue();
        // Sent late (a busy event loop): what follows moves on as much, so
        // that the pauses between lines hold and late lines never bunch up.
        const qint64 lag = now - next.due;
        // For entries due at 100 and 200, a first send at 130 moves the second to 230.
        for (Outgoing &later : m_outbox)
            later.due += lag;
        if (next.hangUp) {
            // Anything queued behind the hang-up is dropped.
            m_outbox.clear();
            m_device.hangUp();
            return;
        }
        m_device.sendRaw(next.bytes);
        emit sent(next.bytes);
    }
    if (!m_outbox.isEmpty())
        m_sendTimer->start(int(m_outbox.head().due - now));
}

void SimulatedBoard::restartIdleTimer()
{
    if (m_sleeps && m_awake && m_idleTimer->interval() > 0)
        m_idleTimer->start();
    else
        m_idleTimer->stop();
}
