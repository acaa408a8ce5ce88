#pragma once

#include "vyxboard.h"

// The MOX module's evaluation kit (STM32WL based): pass prediction and
// transmit queue; it reports no received data or beacons.
class Mox : public VyxBoard
{
public:
    static constexpr qint32 DefaultBaudRate = 9600;

    Mox(QObject *parent, qint32 baudRate);
};
