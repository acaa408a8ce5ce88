#pragma once

#include "linesplitter.h"
#include "portlisting.h"
#include "serialportsettings.h"

#include <QObject>
#include <QQueue>
#include <QSerialPort>
#include <QStringListModel>

// The program's only access to the serial line: lists the ports, applies a
// board's line settings, opens and closes the port, writes request lines and
// hands every received line on as text, once and in order. A line longer than
// LineSplitter::DefaultMaxLineLength is dropped and reported instead.
class SerialPortManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringListModel *portListModel READ portListModel NOTIFY portListModelChanged)

public:
    // The port list starts with the names of `ports`: those of a listing
    // started earlier (waited for if it is not over yet), or, by default,
    // the ports listed now.
    explicit SerialPortManager(QObject *parent = nullptr, const PortListing &ports = PortListing());

    void setSettings(const SerialPortSettings &settings);
    // True when the port is open for reading and writing; false (nothing else
    // happens) when it is open already.
    bool open(const QString &portName);
    // Closes the port and forgets any line not yet handed out.
    void close();
    bool isOpen() const;
    void write(const QByteArray &data);
    // Bytes received and not yet handed out as a line: the unfinished line.
    qsizetype pendingBytes() const;

    // Rebuilds the port list: the ports Qt finds, then the extra ports.
    Q_INVOKABLE void enumerate();
    // Paths listed after Qt's ports (Qt does not list pseudo-terminals, for
    // instance); a path Qt lists already is not repeated. When the paths
    // change the list is rebuilt at once, with Qt's ports as last listed.
    void setExtraPorts(const QStringList &paths);
    QStringList extraPorts() const;

    QStringListModel *portListModel() const;

signals:
    void portListModelChanged();
    // One received line, trimmed; an empty line gives an empty text.
    void doneReading(QString data);
    void serialError(QString error);
    // A received line grew beyond `maxLength` bytes; it is dropped up to its line feed.
    void overlongLineDropped(int maxLength);

private slots:
    void onDataRead();
    void onSerialPortError(QSerialPort::SerialPortError error);

private:
    void deliverLines();
    // Shows Qt's ports, then the extra ports.
    void showPorts(const QStringList &systemPorts);

    QSerialPort *m_serialPort;
    QStringListModel *m_portListModel;
    QStringList m_systemPorts; // as Qt last listed them
    QStringList m_extraPorts;
    LineSplitter m_lineSplitter;
    // Complete lines read from the port and not yet handed out.
    QQueue<QString> m_pendingLines;
    int m_droppedLines = 0; // over-long lines not yet reported
    bool m_deliveryScheduled = false;
    bool m_lostReported = false; // the vanished device is reported once per opening
};
