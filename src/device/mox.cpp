/*
 * Gives the board its serial speed and the merged answer patterns, so that its lines can be
 * decoded.
 */
#include "mox.h"

#include "boardpatterns.h"

Mox::Mox(QObject *parent, qint32 baudRate)
    : VyxBoard(parent)
{
    m_serialSettings.baudRate = baudRate;
    m_responsePatterns = BoardPatterns::merged({
            BoardPatterns::common(),
            BoardPatterns::passPrediction(),
            BoardPatterns::modem(),
    });
}
