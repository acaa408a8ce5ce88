#pragma once

#include "vyxboard.h"

// The VYX2 module's evaluation kit: pass prediction, transmit queue and
// downlink; it also reports received data and beacons.
class Vyx2 : public VyxBoard
{
public:
    static constexpr qint32 DefaultBaudRate = 9600;

    Vyx2(QObject *parent, qint32 baudRate);
};
