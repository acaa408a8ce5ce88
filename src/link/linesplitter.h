#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Cuts a received byte stream into lines at line feeds, whatever the chunks it
// arrives in. A line that grows beyond the bound without a line feed is dropped
// whole: its bytes are discarded up to and including the line feed that ends it,
// so the memory held stays bounded whatever the other end sends.
class LineSplitter
{
public:
    // Far above the longest answer of any board (well under 1 KiB).
    static constexpr qsizetype DefaultMaxLineLength = 64 * 1024;

    struct Lines
    {
        // Complete lines in the order received, without their line feed.
        QList<QByteArray> complete;
        // Lines these bytes took beyond the bound. A line is counted once, when
        // it crosses the bound, even while its bytes keep coming.
        int dropped = 0;
    };

    // `maxLineLength` is the longest line kept, line feed not counted.
    explicit LineSplitter(qsizetype maxLineLength = DefaultMaxLineLength);

    qsizetype maxLineLength() const;

    // Takes the next received bytes and gives the lines they end.
    Lines append(QByteArrayView bytes);
    // Bytes of the unfinished line held now; never more than maxLineLength().
    qsizetype pendingSize() const;
    // Forgets the unfinished line, for a new connection.
    void clear();

private:
    qsizetype m_maxLineLength;
    QByteArray m_pending;
    bool m_discarding = false; // inside a dropped line, until its line feed
};
