#include "vyx1.h"

#include "boardpatterns.h"

Vyx1::Vyx1(QObject *parent, qint32 baudRate)
    : VyxBoard(parent)
{
    m_serialSettings.baudRate = baudRate;
    m_responsePatterns = BoardPatterns::merged({
            BoardPatterns::common(),
            {
                    // Only a successful transmission is reported: status 0, then the message.
                    { AtCmdHandler::TX, QStringLiteral("^((0),(?<TX>.+)?)$") },
                    { AtCmdHandler::SN, QStringLiteral("^(?<SN>VYX[0-9]{11})$") },
                    // The device may append ",1" to the frequency.
                    { AtCmdHandler::ATXFRQ, QStringLiteral("^(?<ATXFRQ>[0-9]{1,9}(,1)?)$") },
                    { AtCmdHandler::PWR, QStringLiteral("^(?<PWR>[0-9]{3,4})$") },
                    { AtCmdHandler::AFMT, QStringLiteral("^(?<AFMT>(0|1){1},(0|16){1},(0|32){1})$") },
            },
    });
}
