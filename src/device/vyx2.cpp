/*
 * Sets up one board type entirely in its constructor: line speed, payload options and an answer
 * table that joins three shared groups with its own RX and BC patterns of one or more hexadecimal
 * digits.
 */
#include "vyx2.h"

#include "boardpatterns.h"
#include "constants.h"

Vyx2::Vyx2(QObject *parent, qint32 baudRate)
    : VyxBoard(parent)
{
    using BoardPatterns::whole;
    m_serialSettings.baudRate = baudRate;
    m_offersPayloadOptions = true;
    m_responsePatterns = BoardPatterns::merged({
            BoardPatterns::common(),
            BoardPatterns::passPrediction(),
            BoardPatterns::modem(),
            {
                    { AtCmdHandler::RX, whole(AtCmdHandler::RX, HEX + "+") },
                    { AtCmdHandler::BC, whole(AtCmdHandler::BC, HEX + "+") },
            },
    });
}
