#pragma once

#include "atcmdhandler.h"
#include "payload.h"
#include "portlisting.h"
#include "utcclock.h"
#include "vyxboard.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

class DeviceConfiguration;
class Logger;
class RequestEngine;
class ResponseDispatcher;
class SerialPortManager;
class TxManager;

// The one object through which the user interface reaches a device. It owns
// the serial link, the traffic log and the transmission engine for its whole
// life and, for one connection, the board model and the AT codec built from
// the board's answer patterns. Every device operation rests on sendAtCmd: one
// blocking request at a time (see RequestEngine), and every answer line goes
// through processResponse into the models.
//
// `board` is null while no board is connected. Every operation runs on the GUI
// thread and returns only when its requests are done; the user interface, the
// timers and the serial data are served while it waits. The manager itself
// may be deleted meanwhile (the program ends): its waits then end at once, and
// each step of an operation checks, after a request, that the manager still
// stands before it goes on (`self`, a QPointer to it).
class VyxManager : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("logger.h")
    Q_MOC_INCLUDE("serialportmanager.h")
    Q_MOC_INCLUDE("txmanager.h")
    Q_PROPERTY(SerialPortManager *serialPort READ serialPort CONSTANT)
    Q_PROPERTY(VyxBoard *board READ board NOTIFY boardChanged)
    Q_PROPERTY(Logger *logger READ logger CONSTANT)
    Q_PROPERTY(TxManager *tx READ tx NOTIFY txChanged)
    Q_PROPERTY(bool processingData READ processingData NOTIFY processingDataChanged)

public:
    enum Mode {
        BASIC,
        EXPERT,
    };
    Q_ENUM(Mode)

    // Request time-outs, in milliseconds: the default of every request, that of
    // the module's date and pre-pass switch, and that of the long requests
    // (pre-pass configuration read, custom command, transmissions, next pass).
    static constexpr quint16 DefaultTimeout = 1000;
    static constexpr quint16 MediumTimeout = 5000;
    static constexpr quint16 LongTimeout = 15000;

    // `clock` gives the computer's UTC time (for the traffic log, the
    // transmission engine and the answer dispatcher); the serial link's port
    // list starts with the names of `ports` (see SerialPortManager).
    explicit VyxManager(QObject *parent = nullptr, const UtcClock &clock = systemUtcNow,
                        const PortListing &ports = PortListing());
    ~VyxManager() override;

    SerialPortManager *serialPort() const;
    VyxBoard *board() const;
    Logger *logger() const;
    TxManager *tx() const;
    bool processingData() const;
    Mode mode() const;

    Q_INVOKABLE void saveSettings();
    Q_INVOKABLE void setMode(VyxManager::Mode mode);
    // Creates the board and codec, opens the port and checks that the device
    // answers; on success emits connected() and reads the device. `baudrate`
    // is "Default", "9600" or "115200" (any other text gives 9600).
    Q_INVOKABLE void connect(VyxBoard::Module module, QString portName, QString baudrate);
    // Stops the transmissions, releases the board and codec (board becomes
    // null), closes the port and emits disconnected(). Safe at any time, also
    // inside a running operation's wait: that operation then fails and sends
    // nothing more.
    Q_INVOKABLE void disconnect();
    // Sends the typed command as it is (trimmed) and emits customCmdCompleted().
    Q_INVOKABLE void requestCustomCmd(QString cmd);
    // The wake-up dialog's Cancel (see RequestEngine::cancelWakeUpWait).
    Q_INVOKABLE void cancelModuleRequest();
    // The program ends (its main window closes): every wait the manager is in
    // ends at once, and the operation that waited fails without writing
    // anything more; shuttingDown() is emitted; a connection ends as
    // disconnect() ends it, without waiting for an awaited transmission
    // report; the settings are saved. The event loops can then return.
    Q_INVOKABLE void shutDown();

    // The request primitive of every device operation: builds the command line
    // and sends it, or only collects it in export mode (then true). True unless
    // the request timed out, was cancelled in the wake-up wait, drew an ERROR
    // answer, or there is no connection (then nothing is written or logged).
    bool sendAtCmd(const AtCmdHandler::CmdId &cmdId, const QStringList &params, const quint16 &timeout);
    // One blocking request of an already built line (see RequestEngine::sendRequest).
    bool sendRequest(const QByteArray &line, const quint16 &timeout);
    // A typed command: trimmed, Latin-1, CR LF, 15000 ms. A text holding a line
    // break is refused, since it would make two requests of one.
    bool sendRawCommand(const QString &cmd);
    // The typed command as sendRawCommand puts it on the line, before its CR LF.
    static QString customCommandLine(const QString &cmd);
    // True when the board is awake or wakes; false when the user cancelled or
    // the connection ended (see RequestEngine::waitForBoardAwake).
    bool waitForBoardAwake();
    // Applies the line the codec decoded last (a device answer or a line of an
    // imported configuration) to the models.
    void processResponse();

    // Export mode: while on, sendAtCmd appends each request line (with its CR LF)
    // to the collected text instead of sending it. Only the export's own lines:
    // a request made while the export waits (for the orbit data) is sent.
    void setExportingConfig(bool exporting);
    // The text collected so far; it is emptied.
    QString takeExportedConfig();

    // ---- Device operations --------------------------------------------------
    // Each sends its requests through sendAtCmd, one after the other, and
    // reports a failure only by a log line, a fallback value or its result;
    // none retries, and none touches the board once the connection has ended.
    // Get operations only ask: the answers reach the models through
    // processResponse while the request waits.

    // Identity: ID and firmware version, then the serial number (VYX1) or the
    // address and radio configuration (VYX2, MOX).
    Q_INVOKABLE void getHwInfo();
    Q_INVOKABLE void getModuleUtcDate();
    // `isoDate` must be an ISO 8601 date-time; on success it becomes the
    // program UTC time too. On failure loadPrepassDataCompleted carries an error.
    Q_INVOKABLE bool setModuleUtcDate(QString isoDate);
    Q_INVOKABLE void getPrepassEnable();
    Q_INVOKABLE bool setPrepassEnable(bool enable);
    Q_INVOKABLE void getPrepassConfig();
    // Writes the pass-prediction settings, from the program UTC time on for
    // `predictionDuration` days at the profile's position; on success they
    // become the prepass profile's configuration, on failure the stored one
    // is announced again for the view.
    Q_INVOKABLE bool setPrepassConfig(const uchar &predictionDuration, const double &minElevation,
                                      const uchar &minPassDuration, const double &maxElevation = 90.0,
                                      const ushort &maxPasses = 1000, const double &timeMargin = 5.0,
                                      const uchar &computationStep = 30);
    // The LoRa settings of a Roamlet whose firmware carries the LoRa stack.
    Q_INVOKABLE void getLoRaConfig();
    Q_INVOKABLE void getGnssPosition();
    // On failure the profile's stored position is announced again for the view.
    Q_INVOKABLE bool setGnssPosition(double latitude, double longitude);
    Q_INVOKABLE void getAopData();
    // Writes the orbit data of every satellite the module supports (and, on
    // VYX2 and MOX, its status), downloading them first when none are held.
    // True when every write was accepted; false when one was refused or none was sent.
    Q_INVOKABLE bool setAopDataAndConstellationStatus();
    // Asks the module for its next pass; the answer replaces the prepass
    // profile's next-pass list. Also the transmission engine's next-pass callback.
    Q_INVOKABLE void getSatelliteNextPass(const Payload::Options &options = Payload::Options());
    Q_INVOKABLE void getTxFrequency();
    Q_INVOKABLE void getTxPower();
    // On failure the board's stored power is announced again for the view.
    Q_INVOKABLE void setTxPower(ushort power);
    Q_INVOKABLE void getTxRedundancy();
    Q_INVOKABLE bool setTxRedundancy(uchar redundancy);
    Q_INVOKABLE void getRadioConfig();
    // The Roamlet's sensor alerts, switches and acquisition period.
    Q_INVOKABLE void getSensorsConfig();
    // Reads the whole configuration, with processingData on meanwhile.
    Q_INVOKABLE void getConfig();

    // ---- Configuration upload, export and import ---------------------------
    // The configuration the program holds, written to the device (which is
    // then reset) or to a file, and such a file read into the models: see
    // DeviceConfiguration::upload, exportTo and importFrom.
    Q_INVOKABLE void uploadConfig(bool enableLog = true);
    Q_INVOKABLE void exportConfig(QString filePath);
    Q_INVOKABLE void importConfig(QString filePath);

    // The operations the user interface does not call. The transmission
    // engine's transmit callback: sends `data` now or queues it for the
    // module's own scheduling, or with `flush` (and no data) empties the
    // module's transmit queue; true when the module accepted.
    bool requestTx(const QString &data, const Payload::Options &options, const bool &flush);
    // The LoRa switch of the transmission engine.
    bool setLoraEnable();
    // The App EUI, App key, acknowledgement and redundancy, on a Roamlet with
    // the LoRa stack; stops at the first refusal. The device EUI is never written.
    bool setLoRaConfig();
    // The Roamlet's sensor alerts, switches and acquisition period; true at
    // once on a board without sensors.
    bool setSensorsConfig();
    bool resetDevice();
    // ---- end of the device operations ---------------------------------------

public slots:
    // Writes a radio configuration, then reads the module's back; when it
    // cannot be written the modulation in force is announced again.
    void setRadioConf(QByteArray radioConf);

signals:
    void boardChanged();
    void txChanged(); // declared for the property: the engine never changes
    void processingDataChanged(QString msg = QString(), bool error = false);
    void connected();
    void disconnected();
    void customCmdCompleted();
    void userActionRequested();
    // The wake-up wait is over, whatever ended it (see RequestEngine::userActionEnded).
    void userActionEnded();
    // The program ends: what is being edited is to be committed now, so
    // that the settings saved next hold it.
    void shuttingDown();

private slots:
    void setProcessingData(bool uploading, QString msg = QString(), bool error = false);
    void onSerialRead(QString data);
    void onOverlongLineDropped(int maxLength);

private:
    // The reads that follow a successful connection.
    void initAfterConnect(VyxBoard::Module module);

    // What disconnect() does; an awaited transmission report is waited for
    // only when `awaitReport`.
    void endConnection(bool awaitReport);
    void waitForAckCleared();
    void releaseConnection();

    // ---- Device operations: their building blocks ---------------------------
    void getId();
    void getAddr();
    void getSerialNumber();
    void getFirmwareVersion();

    // One request; when it fails and the board is still connected, `failure`
    // (if any) is logged.
    bool request(AtCmdHandler::CmdId cmdId, const QStringList &params, quint16 timeout,
                 const QString &failure = QString());
    bool query(AtCmdHandler::CmdId cmdId, quint16 timeout, const QString &failure = QString());
    // Runs the operations one after the other while the manager stands (each
    // waits, and the manager may go meanwhile); false once it has gone.
    bool runInTurn(std::initializer_list<void (VyxManager::*)()> operations);
    void queryIdentity(AtCmdHandler::CmdId cmdId, void (VyxBoard::*fallback)(const QString &));
    void log(const QString &text) const;
    // Empty without a board.
    QString boardName() const;
    // VYX2 and MOX: address, radio configuration, transmit queue and
    // repetition, constellation status.
    bool hasModemCommands() const;
    bool isLoRaReady() const;
    // The prepass profile's orbit-data download, outside export mode.
    bool downloadOrbitData();
    // A switch as the device takes it: "1" or "0".
    static QString flagParam(bool on);
    // ---- end of the device operations' building blocks ----------------------

    SerialPortManager *m_serialPort;
    VyxBoard *m_board = nullptr;
    Logger *m_logger;
    AtCmdHandler *m_atCmdHandler = nullptr;
    TxManager *m_tx;
    RequestEngine *m_requests;
    std::unique_ptr<ResponseDispatcher> m_dispatcher;
    DeviceConfiguration *m_configuration;
    bool m_processingData = false;
    Mode m_mode = BASIC;
    bool m_exportingConfig = false;
    QString m_exportedConfig;
};
