#pragma once

#include <QMetaType>
#include <QStringList>

#include <functional>
#include <future>

// The names of the serial ports the system lists, in its order. Listing them
// takes tens of milliseconds, so the program starts the listing on a worker
// thread before its user interface loads, and the port list takes the names
// once they are wanted. The worker only runs the listing and hands back the
// names; it touches no object of the program. A listing never started lists
// the ports on the calling thread when its names are asked for.
class PortListing
{
public:
    using Lister = std::function<QStringList()>;

    PortListing() = default;

    // A listing under way on a worker thread, running `lister` (by default
    // the system's own listing, listNow()).
    static PortListing start(Lister lister = &PortListing::listNow);
    // The names of the ports the system lists now, on the calling thread.
    static QStringList listNow();

    bool isStarted() const;
    // The names of the started listing, waiting for it if it is not over yet;
    // without one, listNow().
    QStringList names() const;

private:
    std::shared_future<QStringList> m_names;
};

Q_DECLARE_METATYPE(PortListing)
