#pragma once

#include <QDateTime>

#include <functional>

// The computer's UTC time now. Classes that stamp or schedule by the clock take
// one of these, so that tests can freeze and advance time.
using UtcClock = std::function<QDateTime()>;

inline QDateTime systemUtcNow()
{
    return QDateTime::currentDateTimeUtc();
}
