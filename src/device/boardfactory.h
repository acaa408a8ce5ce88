#pragma once

#include "vyxboard.h"

// The one place that maps a board type to its class and its default baud rate.
namespace BoardFactory {

// The rate used when the user leaves the baud rate at "Default"; 0 for NA.
qint32 defaultBaudRate(VyxBoard::Module module);

// A new board of the type, child of `parent`, with the resolved baud rate;
// null for NA.
VyxBoard *create(VyxBoard::Module module, QObject *parent, qint32 baudRate);

} // namespace BoardFactory
