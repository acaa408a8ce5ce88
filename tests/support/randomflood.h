#pragma once

#include <QByteArray>
#include <QRandomGenerator>

// A megabyte of reproducible random bytes, as a device gone mad sends them;
// `lineFeeds` false leaves none in it, so that it makes one endless line.
inline QByteArray randomFlood(bool lineFeeds)
{
    QRandomGenerator random(20240917);
    QByteArray bytes(1024 * 1024, Qt::Uninitialized);
    for (char &byte : bytes) {
        do
            byte = char(random.bounded(256));
        while (!lineFeeds && byte == '\n');
    }
    return bytes;
}
