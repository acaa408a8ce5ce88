#pragma once

#include <QSerialPort>

// The line settings a board gives the serial link; each value holds a value of
// the matching QSerialPort enumeration. Every board uses 8N1 without flow control.
struct SerialPortSettings
{
    qint32 baudRate = QSerialPort::Baud9600;
    qint32 dataBits = QSerialPort::Data8;
    qint32 parity = QSerialPort::NoParity;
    qint32 stopBits = QSerialPort::OneStop;
    qint32 flowControl = QSerialPort::NoFlowControl;
};
