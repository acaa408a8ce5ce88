// The answer and request line decoder, against the answer patterns of every
// board type.
#include "atcmdhandler.h"
#include "boardfactory.h"
#include "fuzzsupport.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace {

const QList<AtCmdHandler::ResponsePatterns> &boardPatterns()
{
    static const QList<AtCmdHandler::ResponsePatterns> tables = [] {
        QList<AtCmdHandler::ResponsePatterns> all;
        for (const auto module : { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX, VyxBoard::ROAMLET }) {
            const std::unique_ptr<VyxBoard> board(BoardFactory::create(module, nullptr, 9600));
            all.append(board->responsePatterns());
        }
        return all;
    }();
    return tables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // As the serial link hands a line on: decoded as UTF-8 and trimmed.
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).trimmed();

    for (const AtCmdHandler::ResponsePatterns &patterns : boardPatterns()) {
        for (const bool isRequest : { false, true }) {
            AtCmdHandler handler(nullptr, patterns); // fresh, so that every input replays alike
            const bool decoded = handler.decode(line, isRequest);
            const quint8 count = handler.dataCount();
            require(!decoded || count >= 1, "a decoded line has at least one field");
            require(decoded || count <= 1, "a line that fails to decode leaves at most the NA field");
            if (decoded)
                require(!handler.cmdIdToString().isEmpty(), "a decoded line names a known command");

            // Every field, one beyond the last, through every accessor.
            for (int index = 0; index <= count && index <= 255; ++index) {
                const quint8 field = quint8(index);
                const QString text = handler.data(field);
                require(!decoded || index == count || line.contains(text), "a field is a part of the line");
                handler.dataChar(field);
                handler.dataToUInt(field);
                handler.dataToULong(field);
                handler.dataToDouble(field);
            }
            handler.cmdId();
            handler.errorString();
        }
    }
    return 0;
}
