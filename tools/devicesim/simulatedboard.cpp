#include "simulatedboard.h"

#include "constants.h"

#include <QTimer>

#include <algorithm>

SimulatedBoard::SimulatedBoard(VyxBoard::Module board, QObject *parent)
    : QObject(parent)
    , m_board(board)
    , m_script(board)
    , m_sleeps(board == VyxBoard::ROAMLET)
    , m_awake(!m_sleeps)
    , m_idleTimer(new QTimer(this))
    , m_sendTimer(new QTimer(this))
{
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
    m_replies.insert(request, lines);
}

void SimulatedBoard::setAnswerDelay(AtCmdHandler::CmdId cmdId, int milliseconds)
{
    m_answerDelays.insert(cmdId, milliseconds);
}

void SimulatedBoard::setLineInterval(int milliseconds)
{
    m_lineInterval = milliseconds;
}

QString SimulatedBoard::statusLine(const QString &status)
{
    return ROAMLET_STATUS_TAG + QLatin1Char(' ') + status;
}

void SimulatedBoard::onRequest(const QString &request)
{
    emit requestReceived(request);
    if (!m_awake)
        return; // a sleeping Roamlet hears nothing
    restartIdleTimer();

    const QStringList lines = m_replies.contains(request) ? m_replies.value(request) : m_script.answer(request);
    const int cmdId = BoardScript::commandOf(request);
    const int delay = cmdId < 0 ? 0 : m_answerDelays.value(static_cast<AtCmdHandler::CmdId>(cmdId), 0);
    queueLines(lines, delay);

    // A reset brings the stored parameters back and says so.
    if (m_sleeps && cmdId == AtCmdHandler::RST && lines == QStringList { QStringLiteral("+OK") })
        queueLines({ statusLine(ROAMLET_STATUS_PARAMETERS_RESTORED) }, m_resetDelay);
}

void SimulatedBoard::queueLines(const QStringList &lines, int delay)
{
    // After whatever is still waiting to go out: answers keep their order.
    qint64 due = std::max(m_clock.elapsed(), m_outbox.isEmpty() ? 0 : m_outbox.last().due) + delay;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray bytes = lines.at(i).toUtf8() + "\r\n";
        if (i > 0 && m_lineInterval == 0) {
            m_outbox.last().bytes += bytes;
            continue;
        }
        if (i > 0)
            due += m_lineInterval;
        m_outbox.enqueue({ bytes, due });
    }
    sendDue();
}

void SimulatedBoard::sendDue()
{
    const qint64 now = m_clock.elapsed();
    while (!m_outbox.isEmpty() && m_outbox.head().due <= now)
        m_device.sendRaw(m_outbox.dequeue().bytes);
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
