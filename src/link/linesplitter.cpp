/*
 * Cuts a byte stream that arrives in arbitrary chunks into lines without their newline, keeping
 * the unfinished tail in m_pending between calls of append(). A line over the limit is dropped
 * whole and counted once.
 */
#include "linesplitter.h"

#include <utility>

LineSplitter::LineSplitter(qsizetype maxLineLength)
    : m_maxLineLength(maxLineLength)
{
}

qsizetype LineSplitter::maxLineLength() const
{
    return m_maxLineLength;
}

LineSplitter::Lines LineSplitter::append(QByteArrayView bytes)
{
    Lines lines;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        if (!m_discarding) {
            // With a limit of 4, "abc" then "de\nf" drops "abcde" and keeps "f" pending; exactly 4
            // bytes still pass.
            if (m_pending.size() + piece.size() > m_maxLineLength) {
                m_pending = QByteArray(); // releases the memory, not only the contents
                m_discarding = true;
                ++lines.dropped;
            } else {
                m_pending.append(piece);
            }
        }
        if (end < 0)
            break;

        if (!m_discarding)
            lines.complete.append(std::exchange(m_pending, QByteArray()));
        // The newline ends a dropped line too, so the next line is collected again.
        m_discarding = false;
        bytes = bytes.sliced(end + 1);
    }
    return lines;
}

qsizetype LineSplitter::pendingSize() const
{
    return m_pending.size();
}

void LineSplitter::clear()
{
    m_pending = QByteArray();
    m_discarding = false;
}
