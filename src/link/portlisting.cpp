/*
 * Runs a lister on its own thread and keeps the result in a shared future, so copies of a started
 * listing wait for the same run.
 */
#include "portlisting.h"

#include <QSerialPortInfo>

#include <system_error>

PortListing PortListing::start(Lister lister)
{
    PortListing listing;
    try {
        // A shared future can be read repeatedly, also from the const names().
        listing.m_names = std::async(std::launch::async, std::move(lister)).share();
    } catch (const std::system_error &) {
        // No thread to be had: the names are listed when asked for.
    }
    return listing;
}

QStringList PortListing::listNow()
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    return names;
}

bool PortListing::isStarted() const
{
    return m_names.valid();
}

QStringList PortListing::names() const
{
    return isStarted() ? m_names.get() : listNow();
}
