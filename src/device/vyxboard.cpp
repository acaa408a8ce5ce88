/*
 * Stores the state of one board and tells listeners about changes. Identity and radio values enter
 * through setters that write the member before they emit, so a slot reading the getter back gets
 * the new value. The setters do not check ranges, so a caller must pass a value that already fits.
 */
#include "vyxboard.h"

#include "constants.h"
#include "utils.h"

// These texts have a placeholder to show until an answer replaces them. The address is not among
// them and starts empty.
VyxBoard::VyxBoard(QObject *parent)
    : QObject(parent)
    , m_firmwareVersion(NOT_AVAILABLE)
    , m_port(NOT_AVAILABLE)
    , m_id(NOT_AVAILABLE)
    , m_serialNumber(NOT_AVAILABLE)
{
}

SerialPortSettings VyxBoard::serialSettings() const
{
    return m_serialSettings;
}

AtCmdHandler::ResponsePatterns VyxBoard::responsePatterns() const
{
    return m_responsePatterns;
}

Logger::Source VyxBoard::logSource() const
{
    return m_logSource;
}

VyxBoard::Module VyxBoard::module() const
{
    return m_module;
}

QString VyxBoard::name() const
{
    // Derived from the module on each call rather than stored, so it reads "NA" until setModule()
    // has run.
    return Utils::enumToString<Module>(m_module);
}

QString VyxBoard::port() const
{
    return m_port;
}

QString VyxBoard::id() const
{
    return m_id;
}

QString VyxBoard::serialNumber() const
{
    return m_serialNumber;
}

QString VyxBoard::addr() const
{
    return m_addr;
}

QString VyxBoard::firmwareVersion() const
{
    return m_firmwareVersion;
}

uint VyxBoard::txFrequency() const
{
    return m_txFrequency;
}

ushort VyxBoard::txPower() const
{
    return m_txPower;
}

SensorModel *VyxBoard::sensorListModel() const
{
    return m_sensorListModel;
}

bool VyxBoard::isAwake() const
{
    return m_isAwake;
}

bool VyxBoard::loraCompatible() const
{
    return m_loraCompatible;
}

bool VyxBoard::loraStackIntegrated() const
{
    return m_loraStackIntegrated;
}

QString VyxBoard::loraMinVersion() const
{
    return m_loraMinVersion;
}

bool VyxBoard::offersPayloadOptions() const
{
    return m_offersPayloadOptions;
}

void VyxBoard::setModule(Module module)
{
    m_module = module;
    emit moduleChanged();
    // The name has no setter of its own; without this signal, bindings to it would keep the old
    // text when the module changes.
    emit nameChanged();
}

void VyxBoard::setPort(const QString &port)
{
    m_port = port;
    emit portChanged();
}

void VyxBoard::setId(const QString &id)
{
    // An identifier given as "1a2b" is returned as "1A2B", so compare it with upper-case text.
    m_id = id.toUpper();
    emit idChanged();
}

void VyxBoard::setAddr(const QString &addr)
{
    m_addr = addr.toUpper();
    emit addrChanged();
}

void VyxBoard::setSerialNumber(const QString &serialNumber)
{
    m_serialNumber = serialNumber;
    emit serialNumberChanged();
}

void VyxBoard::setFirmwareVersion(const QString &firmwareVersion)
{
    m_firmwareVersion = firmwareVersion;
    emit firmwareVersionChanged();
}

void VyxBoard::setTxFrequency(uint txFrequency)
{
    m_txFrequency = txFrequency;
    emit txFrequencyChanged();
}

void VyxBoard::setTxPower(ushort txPower)
{
    m_txPower = txPower;
    emit txPowerChanged();
}

void VyxBoard::setIsAwake(bool isAwake)
{
    m_isAwake = isAwake;
    emit isAwakeChanged();
}
