#pragma once

#include "atcmdhandler.h"
#include "logger.h"
#include "sensormodel.h"
#include "serialportsettings.h"

#include <QObject>
#include <QString>

// The application's picture of the device on the serial line, for one
// connection. It carries what differs between the board types (line settings,
// the answer patterns of the connection's codec, the log tag, the payload
// options, the Roamlet's sensors and LoRa abilities), each fixed by the board
// type's constructor, and holds the device's identity and radio settings as
// its answers bring them in.
// Only the board types Vyx1, Vyx2, Mox and Roamlet are ever created.
class VyxBoard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(VyxBoard::Module module READ module NOTIFY moduleChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString port READ port NOTIFY portChanged)
    Q_PROPERTY(QString id READ id NOTIFY idChanged)
    Q_PROPERTY(QString serialNumber READ serialNumber NOTIFY serialNumberChanged)
    Q_PROPERTY(QString addr READ addr NOTIFY addrChanged)
    Q_PROPERTY(QString firmwareVersion READ firmwareVersion NOTIFY firmwareVersionChanged)
    Q_PROPERTY(uint txFrequency READ txFrequency NOTIFY txFrequencyChanged)
    Q_PROPERTY(ushort txPower READ txPower NOTIFY txPowerChanged)
    Q_PROPERTY(SensorModel *sensorListModel READ sensorListModel CONSTANT)
    Q_PROPERTY(bool isAwake READ isAwake NOTIFY isAwakeChanged)
    Q_PROPERTY(bool loraCompatible READ loraCompatible NOTIFY loraCompatibleChanged)
    Q_PROPERTY(bool loraStackIntegrated READ loraStackIntegrated NOTIFY loraStackIntegratedChanged)
    Q_PROPERTY(QString loraMinVersion READ loraMinVersion CONSTANT)

public:
    // The key text is the board's display name.
    enum Module {
        NA,
        VYX1,
        VYX2,
        MOX,
        ROAMLET,
    };
    Q_ENUM(Module)

    SerialPortSettings serialSettings() const;
    // The table the connection's AtCmdHandler decodes this board's answers with.
    AtCmdHandler::ResponsePatterns responsePatterns() const;
    // Tag of the device's received lines in the traffic log.
    Logger::Source logSource() const;

    Module module() const;
    QString name() const;
    QString port() const;
    QString id() const;
    QString serialNumber() const;
    QString addr() const;
    QString firmwareVersion() const;
    // Hz; 0 while no value has been read.
    uint txFrequency() const;
    // mW; 0 while no value has been read.
    ushort txPower() const;
    // The Roamlet's sensors; null on the other boards.
    SensorModel *sensorListModel() const;
    // False while the device must first be woken by its button.
    bool isAwake() const;
    bool loraCompatible() const;
    bool loraStackIntegrated() const;
    // Lowest firmware version with the LoRa stack, for display; empty without LoRa.
    QString loraMinVersion() const;
    // Whether a payload may ask for an acknowledgement or a downlink message.
    bool offersPayloadOptions() const;

public slots:
    // Every setter stores its value and emits its change signal, also when the
    // value is unchanged: the views rely on it to show the stored value again.
    void setModule(VyxBoard::Module module);
    void setPort(const QString &port);
    void setId(const QString &id); // stored upper case
    void setAddr(const QString &addr); // stored upper case
    void setSerialNumber(const QString &serialNumber);
    virtual void setFirmwareVersion(const QString &firmwareVersion);
    void setTxFrequency(uint txFrequency);
    void setTxPower(ushort txPower);
    void setIsAwake(bool isAwake);

signals:
    void moduleChanged();
    void nameChanged();
    void portChanged();
    void idChanged();
    void addrChanged();
    void serialNumberChanged();
    void firmwareVersionChanged();
    void txFrequencyChanged();
    void txPowerChanged();
    void isAwakeChanged();
    void loraCompatibleChanged(); // declared for QML; the value never changes
    void loraStackIntegratedChanged();

protected:
    explicit VyxBoard(QObject *parent);

    // Set once by the board type's constructor.
    SerialPortSettings m_serialSettings;
    AtCmdHandler::ResponsePatterns m_responsePatterns;
    SensorModel *m_sensorListModel = nullptr;
    bool m_isAwake = true;
    Logger::Source m_logSource = Logger::VYX;
    bool m_loraCompatible = false;
    bool m_loraStackIntegrated = false; // derived from the firmware version on a Roamlet
    QString m_loraMinVersion;
    bool m_offersPayloadOptions = false;

private:
    QString m_firmwareVersion;
    Module m_module = NA;
    QString m_port;
    QString m_id;
    QString m_addr;
    QString m_serialNumber;
    uint m_txFrequency = 0;
    ushort m_txPower = 0;
};
