#pragma once

#include "vyxboard.h"

// The VYX1 module's evaluation kit: transmits on request only, without pass
// prediction; it reports its serial number, frequency, power and message format.
class Vyx1 : public VyxBoard
{
public:
    static constexpr qint32 DefaultBaudRate = 9600;

    Vyx1(QObject *parent, qint32 baudRate);
};
