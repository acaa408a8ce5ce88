#pragma once

#include "serialportsettings.h"

#include <QObject>
#include <QQueue>
#include <QSerialPort>
#include <QStringListModel>

// The program's only access to the serial line: lists the ports, applies a
// board's line settings, opens and closes the port, writes request lines and
// hands every received line on as text, once and in order.
class SerialPortManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringListModel *portListModel READ portListModel NOTIFY portListModelChanged)

public:
    explicit SerialPortManager(QObject *parent = nullptr);

    void setSettings(const SerialPortSettings &settings);
    // True when the port is open for reading and writing; false (nothing else
    // happens) when it is open already.
    bool open(const QString &portName);
    // Closes the port and forgets any line not yet handed out.
    void close();
    bool isOpen() const;
    void write(const QByteArray &data);

    Q_INVOKABLE void enumerate();

    QStringListModel *portListModel() const;

signals:
    void portListModelChanged();
    // One received line, trimmed; an empty line gives an empty text.
    void doneReading(QString data);
    void serialError(QString error);

private slots:
    void onDataRead();
    void onSerialPortError(QSerialPort::SerialPortError error);

private:
    void deliverLines();

    QSerialPort *m_serialPort;
    QStringListModel *m_portListModel;
    // Complete lines read from the port and not yet handed out.
    QQueue<QString> m_pendingLines;
    bool m_deliveryScheduled = false;
    bool m_lostReported = false; // the vanished device is reported once per opening
};
