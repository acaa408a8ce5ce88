#include "serialportmanager.h"

#include <QMetaEnum>
#include <QPointer>
#include <QtDebug>

#include <poll.h>

namespace {

// A pseudo-terminal or a driver whose device vanished may read end-of-file
// instead of failing with a resource error; the hang-up shows in poll().
bool hasHungUp(int fd)
{
    if (fd < 0)
        return false;
    pollfd entry { fd, POLLIN, 0 };
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL));
}

} // namespace

SerialPortManager::SerialPortManager(QObject *parent, const PortListing &ports)
    : QObject(parent)
    , m_serialPort(new QSerialPort(this))
    , m_portListModel(new QStringListModel(this))
{
    connect(m_serialPort, &QSerialPort::readyRead, this, &SerialPortManager::onDataRead);
    connect(m_serialPort, &QSerialPort::errorOccurred, this, &SerialPortManager::onSerialPortError);
    showPorts(ports.names());
}

void SerialPortManager::setSettings(const SerialPortSettings &settings)
{
    m_serialPort->setBaudRate(settings.baudRate, QSerialPort::AllDirections);
    m_serialPort->setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
    m_serialPort->setParity(static_cast<QSerialPort::Parity>(settings.parity));
    m_serialPort->setStopBits(static_cast<QSerialPort::StopBits>(settings.stopBits));
    m_serialPort->setFlowControl(static_cast<QSerialPort::FlowControl>(settings.flowControl));
}

bool SerialPortManager::open(const QString &portName)
{
    if (m_serialPort->isOpen())
        return false;

    m_serialPort->setPortName(portName);
    if (m_serialPort->open(QIODevice::ReadWrite)) {
        m_lostReported = false;
        return true;
    }

    emit serialError(QStringLiteral("Unable to open port ") + portName);
    return false;
}

void SerialPortManager::close()
{
    m_pendingLines.clear();
    m_droppedLines = 0;
    m_lineSplitter.clear();
    if (m_serialPort->isOpen())
        m_serialPort->close();
}

void SerialPortManager::write(const QByteArray &data)
{
    if (m_serialPort->write(data) != data.size())
        qCritical().noquote() << "Failed to write data to port:" << m_serialPort->errorString();
}

void SerialPortManager::enumerate()
{
    showPorts(PortListing::listNow());
}

void SerialPortManager::showPorts(const QStringList &systemPorts)
{
    m_systemPorts = systemPorts;
    QStringList names = systemPorts;
    for (const QString &path : std::as_const(m_extraPorts)) {
        if (!names.contains(path))
            names.append(path);
    }
    m_portListModel->setStringList(names);
    emit portListModelChanged();
}

void SerialPortManager::setExtraPorts(const QStringList &paths)
{
    QStringList extra;
    for (const QString &path : paths) {
        const QString trimmed = path.trimmed();
        if (!trimmed.isEmpty() && !extra.contains(trimmed))
            extra.append(trimmed);
    }
    if (extra == m_extraPorts)
        return;
    m_extraPorts = extra;
    // Not listed again: that costs tens of milliseconds, at every start.
    showPorts(m_systemPorts);
}

QStringList SerialPortManager::extraPorts() const
{
    return m_extraPorts;
}

QStringListModel *SerialPortManager::portListModel() const
{
    return m_portListModel;
}

qsizetype SerialPortManager::pendingBytes() const
{
    return m_serialPort->bytesAvailable() + m_lineSplitter.pendingSize();
}

void SerialPortManager::onDataRead()
{
    // Everything the port holds is taken at once, so that a line that never
    // ends cannot pile up in the port's buffer.
    const LineSplitter::Lines lines = m_lineSplitter.append(m_serialPort->readAll());
    for (const QByteArray &line : lines.complete)
        m_pendingLines.enqueue(QString::fromUtf8(line.trimmed()));
    m_droppedLines += lines.dropped;
    if ((m_pendingLines.isEmpty() && m_droppedLines == 0) || m_deliveryScheduled)
        return;

    // QSerialPort does not emit readyRead again while an emission is being
    // handled. Lines (and drops) are therefore handed out from a queued call,
    // outside the emission: a handler that waits in a nested event loop for the
    // next answer still gets it, through a nested delivery that takes the
    // following lines.
    m_deliveryScheduled = true;
    QMetaObject::invokeMethod(this, &SerialPortManager::deliverLines, Qt::QueuedConnection);
}

void SerialPortManager::deliverLines()
{
    m_deliveryScheduled = false;
    // A line's handler waits in a nested event loop, where the link may be
    // deleted with its owner: then nothing more of it is touched.
    const QPointer<SerialPortManager> self(this);
    while (self && !m_pendingLines.isEmpty())
        emit doneReading(m_pendingLines.dequeue());
    while (self && m_droppedLines > 0) {
        --m_droppedLines;
        const int maxLength = int(m_lineSplitter.maxLineLength());
        qCritical().noquote() << "Dropped a received line longer than" << maxLength << "bytes";
        emit overlongLineDropped(maxLength);
    }
}

void SerialPortManager::onSerialPortError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;

    qCritical().noquote() << QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(error)
                                  + QStringLiteral(":")
                          << m_serialPort->errorString();

    const bool hungUp = error == QSerialPort::ReadError && hasHungUp(m_serialPort->handle());
    if (error != QSerialPort::ResourceError && !hungUp)
        return;

    // Qt stops reading after a resource error, but a hang-up read as end-of-file
    // would wake the event loop forever: close such a port (from the event loop,
    // not inside the port's own notification).
    if (hungUp)
        QMetaObject::invokeMethod(this, &SerialPortManager::close, Qt::QueuedConnection);
    if (!m_lostReported) {
        m_lostReported = true;
        emit serialError(QStringLiteral("The evaluation kit is not reachable, it may have been unplugged"));
    }
}

bool SerialPortManager::isOpen() const
{
    return m_serialPort->isOpen();
}
