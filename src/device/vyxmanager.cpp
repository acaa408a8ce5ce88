/*
 * Runs the life of a board connection and links the parts around it. Received lines go to the
 * request engine, whose answerReceived signal leads back here and on to the dispatcher, which
 * updates the models. Board and codec are created by connect() and deleted by releaseConnection().
 * Some calls process events while they wait, so the connection or even this object may be gone
 * when they return; the QPointer checks after them guard against that.
 */
#include "vyxmanager.h"

#include "boardfactory.h"
#include "deviceconfiguration.h"
#include "logger.h"
#include "requestengine.h"
#include "responsedispatcher.h"
#include "serialportmanager.h"
#include "txmanager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include <utility>

namespace {

// The longest a disconnection waits for an awaited transmission report.
constexpr int AckWaitMs = 6000;

const QString BaudRateDefault = QStringLiteral("Default");
const QString BaudRate115200 = QStringLiteral("115200");
const char InvalidModule[] = "Invalid VYX module / Ortane device value";

// "115200" gives that rate, "Default" the module's own rate, and any other text, an empty one
// included, 9600.
qint32 resolveBaudRate(VyxBoard::Module module, const QString &choice)
{
    if (choice == BaudRate115200)
        return 115200;
    if (choice == BaudRateDefault)
        return BoardFactory::defaultBaudRate(module);
    return 9600;
}

} // namespace

VyxManager::VyxManager(QObject *parent, const UtcClock &clock, const PortListing &ports)
    : QObject(parent)
    , m_serialPort(new SerialPortManager(this, ports))
    , m_logger(new Logger(this))
{
    // The logger has its clock before the objects that log through it are built.
    m_logger->setClock(clock);
    // The two callbacks are the engine's way back to this class, to send a payload and to ask for
    // the next satellite pass. They capture this object, which is also the engine's parent.
    m_tx = new TxManager(
            this, m_logger,
            [this](const QString &data, const Payload::Options &options, const bool &flush) {
                return requestTx(data, options, flush);
            },
            [this](const Payload::Options &options) { getSatelliteNextPass(options); }, clock);
    m_requests = new RequestEngine(m_serialPort, m_logger, this);
    // Must exist before the configuration object, which is given a reference to it.
    m_dispatcher = std::make_unique<ResponseDispatcher>(m_logger, m_tx, clock);
    m_configuration = new DeviceConfiguration(this, *m_dispatcher);

    QObject::connect(m_tx, &TxManager::setRadioConfRequest, this, &VyxManager::setRadioConf);
    QObject::connect(m_serialPort, &SerialPortManager::doneReading, this, &VyxManager::onSerialRead);
    QObject::connect(m_serialPort, &SerialPortManager::overlongLineDropped, this,
                     &VyxManager::onOverlongLineDropped);
    QObject::connect(m_requests, &RequestEngine::answerReceived, this, &VyxManager::processResponse);
    QObject::connect(m_requests, &RequestEngine::parametersRestored, m_configuration,
                     &DeviceConfiguration::confirmUpload);
    QObject::connect(m_requests, &RequestEngine::userActionRequested, this, &VyxManager::userActionRequested);
    QObject::connect(m_requests, &RequestEngine::userActionEnded, this, &VyxManager::userActionEnded);
    QObject::connect(m_configuration, &DeviceConfiguration::processingChanged, this,
                     &VyxManager::setProcessingData);
}

// Defined here, where ResponseDispatcher is a complete type, as the std::unique_ptr needs in order
// to delete it.
VyxManager::~VyxManager() = default;

SerialPortManager *VyxManager::serialPort() const
{
    return m_serialPort;
}

VyxBoard *VyxManager::board() const
{
    return m_board;
}

Logger *VyxManager::logger() const
{
    return m_logger;
}

TxManager *VyxManager::tx() const
{
    return m_tx;
}

bool VyxManager::processingData() const
{
    return m_processingData;
}

VyxManager::Mode VyxManager::mode() const
{
    return m_mode;
}

void VyxManager::saveSettings()
{
    m_tx->saveSettings();
}

void VyxManager::setMode(VyxManager::Mode mode)
{
    m_mode = mode;
}

void VyxManager::connect(VyxBoard::Module module, QString portName, QString baudrate)
{
    // Created before the old connection is released, so an invalid module leaves a present
    // connection untouched.
    VyxBoard *board = BoardFactory::create(module, this, resolveBaudRate(module, baudrate));
    Q_ASSERT_X(board, "VyxManager::connect", InvalidModule);
    if (!board) {
        qCritical() << InvalidModule; // release builds: no board is created or used
        return;
    }

    // The user interface always disconnects first; a connection still held
    // ends now, its port with it.
    if (m_board) {
        releaseConnection();
        m_serialPort->close();
    }
    m_board = board;
    m_tx->setBoardOffersPayloadOptions(m_board->offersPayloadOptions());
    // Before anything is sent, so that the user interface follows the new
    // board's sleep state during the first request.
    emit boardChanged();
    // Codec and engine are ready before the port opens, so even the first line received can be
    // decoded.
    m_atCmdHandler = new AtCmdHandler(this, m_board->responsePatterns());
    m_requests->attach(m_board, m_atCmdHandler);
    m_serialPort->setSettings(m_board->serialSettings());
    m_board->setModule(module);
    m_board->setPort(portName);

    if (!m_serialPort->open(portName))
        return; // the link has reported it

    // A Roamlet is asleep: its presence check first waits for the button, and
    // the user may disconnect meanwhile.
    const QPointer<VyxManager> self(this);
    // A reconnection makes this differ from m_board. After a plain disconnection both are null and
    // compare equal, which is why m_board is also tested by itself.
    const QPointer<VyxBoard> connecting(m_board);
    const bool answered = sendAtCmd(AtCmdHandler::PING, {}, DefaultTimeout);
    if (!self || connecting != m_board || !m_board)
        return;
    if (!answered) {
        // Only the port closes. The board stays, since its name is needed for the message, and the
        // next connect() or disconnect() releases it.
        m_serialPort->close();
        emit m_serialPort->serialError(QStringLiteral("Unable to contact ") + m_board->name());
        return;
    }

    emit connected();
    // Slots on connected() run inside the emit and may themselves end the connection, so the check
    // is repeated.
    if (!self || connecting != m_board || !m_board)
        return;
    m_logger->createLog(Logger::APP, m_board->name() + QStringLiteral(" connected on port ") + portName);
    initAfterConnect(module);
}

void VyxManager::disconnect()
{
    endConnection(true);
}

void VyxManager::shutDown()
{
    // First: a sleeping or silent board would hold the program for as long
    // as it sleeps. The waits end, and nothing more is sent.
    m_requests->detach();
    emit shuttingDown();
    // Passing false skips the wait for an outstanding transmission report, which could delay the
    // exit by up to six seconds.
    if (m_board)
        endConnection(false);
    saveSettings();
}

void VyxManager::endConnection(bool awaitReport)
{
    const QPointer<VyxManager> self(this);
    // An operation waiting for the orbit data has nothing left to send them to.
    m_tx->prepassProfile()->abortDownloads();
    m_tx->stop(); // empties the module's queue: a request
    if (!self)
        return;
    if (awaitReport)
        waitForAckCleared();
    if (!self)
        return;
    // A report that did not come in time is given up, so the pending flag does not carry over into
    // the next connection.
    if (m_tx->ackPending())
        m_tx->setAckPending(false);
    m_tx->resetLoraConfig();
    m_tx->clearPrepassData(false);
    m_tx->applyUtcOffset(0, false);
    m_configuration->abandonPendingUpload();

    releaseConnection();
    // Follows the release, so that listeners asking for board() now get null.
    emit boardChanged();

    m_serialPort->close();
    m_serialPort->enumerate();
    emit disconnected();
}

void VyxManager::waitForAckCleared()
{
    if (!m_tx->ackPending())
        return;
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setTimerType(Qt::PreciseTimer); // a coarse timer may end up to 5% early
    timeout.start(AckWaitMs);
    const QPointer<VyxManager> self(this);
    // WaitForMoreEvents blocks until something happens, and the timer provides that event when the
    // device stays silent: a report after 2 s ends the loop then, none ends it after 6 s. User
    // input is held back so that no click starts another action meanwhile. The self test comes
    // first because m_tx may not be read once this object is gone.
    while (self && m_tx->ackPending() && timeout.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void VyxManager::releaseConnection()
{
    // The engine first: a wait of the ending connection gives up before the
    // board and codec go.
    m_requests->detach();
    // Both pointers are cleared after deletion because the other methods take null to mean that
    // there is no connection.
    delete m_atCmdHandler;
    m_atCmdHandler = nullptr;
    delete m_board;
    m_board = nullptr;
    m_tx->setBoardOffersPayloadOptions(false);
}

void VyxManager::requestCustomCmd(QString cmd)
{
    const QPointer<VyxManager> self(this);
    sendRawCommand(cmd);
    // Emitted for a refused or failed command too, so it marks the end of the attempt and not its
    // success.
    if (self)
        emit customCmdCompleted();
}

void VyxManager::cancelModuleRequest()
{
    m_requests->cancelWakeUpWait();
}

bool VyxManager::sendAtCmd(const AtCmdHandler::CmdId &cmdId, const QStringList &params, const quint16 &timeout)
{
    if (!m_atCmdHandler)
        return false;
    const QByteArray line = m_atCmdHandler->generateCmd(cmdId, params);
    // During an export the line is collected instead of sent and reported as a success, so callers
    // run the same way in both modes. The codec is needed even then, as it builds the line.
    if (m_exportingConfig) {
        m_exportedConfig += QString::fromLatin1(line);
        return true;
    }
    return sendRequest(line, timeout);
}

bool VyxManager::sendRequest(const QByteArray &line, const quint16 &timeout)
{
    return m_requests->sendRequest(line, timeout);
}

bool VyxManager::sendRawCommand(const QString &cmd)
{
    // Trimming comes before the line break test: "X\r\n" passes as "X", while "X\r\nY" is refused,
    // since it would put two commands into one request.
    const QString line = customCommandLine(cmd);
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) {
        m_logger->createLog(Logger::APP,
                            QStringLiteral("Unable to send a custom command of several lines: send one at a time"));
        return false;
    }
    return sendRequest(line.toLatin1() + "\r\n", LongTimeout);
}

QString VyxManager::customCommandLine(const QString &cmd)
{
    return cmd.trimmed();
}

bool VyxManager::waitForBoardAwake()
{
    return m_requests->waitForBoardAwake();
}

void VyxManager::processResponse()
{
    // The codec is created after the board and deleted before it, so a codec that exists implies a
    // board.
    if (m_atCmdHandler)
        m_dispatcher->dispatch(*m_atCmdHandler, m_board);
}

void VyxManager::setExportingConfig(bool exporting)
{
    m_exportingConfig = exporting;
}

QString VyxManager::takeExportedConfig()
{
    // Hands over the collected text and leaves the member empty, so the next export does not begin
    // with the lines of this one.
    return std::exchange(m_exportedConfig, QString());
}

void VyxManager::uploadConfig(bool enableLog)
{
    m_configuration->upload(enableLog);
}

void VyxManager::exportConfig(QString filePath)
{
    m_configuration->exportTo(filePath);
}

void VyxManager::importConfig(QString filePath)
{
    m_configuration->importFrom(filePath);
}

void VyxManager::setProcessingData(bool uploading, QString msg, bool error)
{
    // Stored before the signal, which carries only the message and the error flag; listeners get
    // the state itself from processingData().
    m_processingData = uploading;
    emit processingDataChanged(msg, error);
}

void VyxManager::onSerialRead(QString data)
{
    m_requests->handleLine(data);
}

void VyxManager::onOverlongLineDropped(int maxLength)
{
    if (!m_board)
        return; // the connection has ended
    m_logger->createLog(Logger::APP, QStringLiteral("Unable to read a line from %1: longer than %2 bytes, dropped")
                                             .arg(m_board->name(), QString::number(maxLength)));
}

