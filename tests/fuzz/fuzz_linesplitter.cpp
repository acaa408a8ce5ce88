// The serial line splitter, fed arbitrary bytes in arbitrary chunks, checked
// against the plain cut of the whole stream at its line feeds.
#include "fuzzsupport.h"
#include "linesplitter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // A small bound, so that dropped lines are common.
    const qsizetype maxLength = input.ConsumeIntegralInRange<qsizetype>(0, 64);
    LineSplitter splitter(maxLength);

    QByteArray stream;
    QList<QByteArray> lines;
    int dropped = 0;
    while (input.remaining_bytes() > 0) {
        const std::string chunk = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(0, 32));
        stream.append(chunk.data(), qsizetype(chunk.size()));
        const LineSplitter::Lines got = splitter.append(QByteArrayView(chunk.data(), qsizetype(chunk.size())));
        lines += got.complete;
        dropped += got.dropped;
        require(splitter.pendingSize() <= maxLength, "the unfinished line stays within the bound");
    }

    QList<QByteArray> expectedLines;
    int expectedDropped = 0;
    const QList<QByteArray> pieces = stream.split('\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1; // not ended by a line feed yet
        if (pieces.at(i).size() > maxLength)
            ++expectedDropped;
        else if (!last)
            expectedLines.append(pieces.at(i));
    }
    const qsizetype expectedPending = pieces.constLast().size() > maxLength ? 0 : pieces.constLast().size();

    require(lines == expectedLines, "the lines of the whole stream, in order");
    require(dropped == expectedDropped, "each over-long line counted once");
    require(splitter.pendingSize() == expectedPending, "the unfinished line held");
    return 0;
}
