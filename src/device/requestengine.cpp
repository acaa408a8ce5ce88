#include "requestengine.h"

#include "atcmdhandler.h"
#include "constants.h"
#include "logger.h"
#include "serialportmanager.h"
#include "vyxboard.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

// Pause after every answered request before the next line may be written.
constexpr unsigned long PauseAfterRequestMs = 10;

// The queries whose answer is a list of lines closed by an "end" line.
constexpr AtCmdHandler::CmdId listQueries[] = { AtCmdHandler::AOP, AtCmdHandler::SAT, AtCmdHandler::TXFIFO };

bool isListCommand(int cmdId)
{
    return std::find(std::begin(listQueries), std::end(listQueries), cmdId) != std::end(listQueries);
}

} // namespace

struct RequestEngine::Request
{
    int listQuery = -1; // the list command this request queries, -1 for none
    // The board has the list's pattern, so its end line can be told apart.
    bool awaitsListEnd = false;
    bool answered = false;
    bool failed = false;
};

RequestEngine::RequestEngine(SerialPortManager *serialPort, Logger *logger, QObject *parent)
    : QObject(parent)
    , m_serialPort(serialPort)
    , m_logger(logger)
    , m_requestTimer(new QTimer(this))
{
    m_requestTimer->setSingleShot(true);
    m_requestTimer->setTimerType(Qt::PreciseTimer); // a coarse timer may end up to 5% early
    connect(m_requestTimer, &QTimer::timeout, this, &RequestEngine::onRequestTimeout);
}

RequestEngine::~RequestEngine()
{
    // The owner went while a request waited (the program ended meanwhile):
    // that request fails and every wait returns without touching the engine.
    // The link and the log may be gone already.
    if (m_outstanding)
        finish(true);
}

void RequestEngine::attach(VyxBoard *board, AtCmdHandler *codec)
{
    detach();
    m_board = board;
    m_codec = codec;
    m_wakeUpDeclined = false; // a new connection starts afresh
}

void RequestEngine::detach()
{
    ++m_connection;
    m_board = nullptr;
    m_codec = nullptr;
    if (m_outstanding)
        finish(true);
}

bool RequestEngine::isConnected() const
{
    return m_board && m_codec && m_serialPort->isOpen();
}

bool RequestEngine::sendRequest(const QByteArray &line, quint16 timeout)
{
    if (!isConnected())
        return false;
    m_logger->createLog(Logger::APP, QString::fromLatin1(line));

    // The board may fall asleep again while an earlier line is being answered.
    const quint64 connection = m_connection;
    for (;;) {
        if (!waitForBoardAwake() || connection != m_connection)
            return false;
        if (!m_outstanding)
            break;
        if (!waitForAnswer([&] { return !m_outstanding || connection != m_connection; }))
            return false;
    }
    if (!isConnected())
        return false;

    // The request's own state, set just before its line goes out: a request
    // that ran meanwhile (inside the wake-up wait) cannot end this one's wait.
    Request request;
    request.listQuery = listQueryOf(line);
    request.awaitsListEnd = request.listQuery >= 0
            && m_board->responsePatterns().contains(AtCmdHandler::CmdId(request.listQuery));
    m_outstanding = &request;
    m_requestTimer->start(timeout);
    m_serialPort->write(line);
    if (!waitForAnswer([&] { return request.answered; }))
        return false;

    QThread::msleep(PauseAfterRequestMs);
    return !request.failed;
}

template<typename Done>
bool RequestEngine::waitForAnswer(Done done)
{
    const QPointer<RequestEngine> self(this);
    // Sleeps until the next event: the request timer bounds every such wait.
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        if (!self)
            return false;
    }
    return true;
}

bool RequestEngine::waitForBoardAwake()
{
    if (!m_board)
        return false;
    if (m_board->isAwake())
        return true;
    if (m_wakeUpDeclined)
        return false;

    const QPointer<RequestEngine> self(this);
    const quint64 connection = m_connection;
    ++m_wakeUpWaits;
    emit userActionRequested();
    bool awake = false;
    while (self && !m_cancelRequested && connection == m_connection && m_board) {
        if (m_board->isAwake()) {
            awake = true;
            break;
        }
        // All events, so that the wake-up dialog's Cancel is handled.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    if (!self)
        return false;
    if (!awake)
        declineWakeUpUntilIdle();
    if (--m_wakeUpWaits == 0) {
        m_cancelRequested = false;
        emit userActionEnded();
    }
    return awake;
}

void RequestEngine::declineWakeUpUntilIdle()
{
    m_wakeUpDeclined = true;
    QMetaObject::invokeMethod(this, [this] { m_wakeUpDeclined = false; }, Qt::QueuedConnection);
}

void RequestEngine::cancelWakeUpWait()
{
    if (m_wakeUpWaits == 0)
        return;
    m_cancelRequested = true;
    m_logger->createLog(Logger::APP, QStringLiteral("Request has been cancelled"));
}

void RequestEngine::onRequestTimeout()
{
    m_requestTimer->stop();
    if (!m_outstanding)
        return;
    m_logger->createLog(Logger::APP, QStringLiteral("AT command request timeout!"));
    finish(true);
}

void RequestEngine::finish(bool failed)
{
    m_requestTimer->stop();
    m_outstanding->answered = true;
    m_outstanding->failed = failed;
    m_outstanding = nullptr;
}

void RequestEngine::handleLine(const QString &line)
{
    if (!m_board || !m_codec)
        return; // the connection has ended

    m_logger->createLog(m_board->logSource(), line);
    if (line.contains(ROAMLET_STATUS_TAG)) {
        handleStatusLine(line);
        return;
    }
    if (!line.contains(QLatin1Char('+')))
        return;

    const bool decoded = m_codec->decode(line, false);
    if (!decoded) {
        m_logger->createLog(Logger::APP, QStringLiteral("Unable to parse message from ") + m_board->name());
        if (m_codec->dataCount() > 0 && m_codec->data(0) == NOT_AVAILABLE)
            m_logger->createLog(Logger::APP,
                                QStringLiteral("Unable to parse ") + m_codec->cmdIdToString() + QStringLiteral(" data"));
    }
    // Before the dispatch, which may itself start a request.
    settleAnswer(decoded);
    if (decoded)
        emit answerReceived();
}

void RequestEngine::handleStatusLine(const QString &line)
{
    if (line.contains(ROAMLET_STATUS_BUTTON_PUSHED))
        m_board->setIsAwake(true);
    else if (line.contains(ROAMLET_STATUS_SLEEP))
        m_board->setIsAwake(false);
    else if (line.contains(ROAMLET_STATUS_PARAMETERS_RESTORED))
        emit parametersRestored();
}

void RequestEngine::settleAnswer(bool decoded)
{
    // The codec names a command only when the line got as far as a known name.
    const int cmdId = m_codec->dataCount() > 0 ? int(m_codec->cmdId()) : -1;
    if (isListCommand(cmdId)) {
        // Lines of a list answer end only the query that asked for them: at the
        // list's end, or at the first line on a board without the list's
        // pattern (a typed query), which cannot tell the end. What arrives of a
        // list after its query has ended is left alone.
        if (m_outstanding && m_outstanding->listQuery == cmdId
            && (!m_outstanding->awaitsListEnd || (decoded && m_codec->data(0) == AtCmdHandler::ListEnd)))
            finish(false);
        return;
    }
    if (m_outstanding)
        finish(decoded && cmdId == AtCmdHandler::ERROR);
}

int RequestEngine::listQueryOf(const QByteArray &line) const
{
    for (const AtCmdHandler::CmdId cmdId : listQueries) {
        if (line == m_codec->generateCmd(cmdId, {}))
            return cmdId;
    }
    return -1;
}
