#include "connectionpopups.h"

#include "serialportmanager.h"
#include "vyxmanager.h"

ConnectionPopups::ConnectionPopups(QObject *parent)
    : QObject(parent)
{
}

VyxManager *ConnectionPopups::manager() const
{
    return m_manager;
}

void ConnectionPopups::setManager(VyxManager *manager)
{
    if (m_manager == manager)
        return;
    if (m_manager) {
        disconnect(m_manager, nullptr, this, nullptr);
        disconnect(m_manager->serialPort(), nullptr, this, nullptr);
    }
    m_manager = manager;
    if (manager) {
        // Queued: the panel windows close first, and their views bring their
        // popups back into the main window, where closing can run its course
        // (in a hidden window it would stall, the popup left open).
        connect(manager, &VyxManager::disconnected, this, &ConnectionPopups::cancelOpenPopups,
                Qt::QueuedConnection);
        // The port is lost: the board is gone before the user has read the
        // error and disconnected.
        connect(manager->serialPort(), &SerialPortManager::serialError, this, &ConnectionPopups::cancelOpenPopups,
                Qt::QueuedConnection);
    }
    emit managerChanged();
}

QQmlListProperty<QObject> ConnectionPopups::popups()
{
    return QQmlListProperty<QObject>(this, nullptr, &ConnectionPopups::appendPopup, &ConnectionPopups::popupCount,
                                     &ConnectionPopups::popupAt, &ConnectionPopups::clearPopups);
}

void ConnectionPopups::cancelOpenPopups()
{
    // A cancellation handler may run the event loop: go through a copy.
    const QList<QPointer<QObject>> popups = m_popups;
    for (const QPointer<QObject> &popup : popups) {
        if (!popup || !popup->property("visible").toBool())
            continue;
        if (popup->metaObject()->indexOfMethod("reject()") >= 0)
            QMetaObject::invokeMethod(popup, "reject");
        else
            QMetaObject::invokeMethod(popup, "close");
    }
}

void ConnectionPopups::appendPopup(QQmlListProperty<QObject> *list, QObject *popup)
{
    static_cast<ConnectionPopups *>(list->object)->m_popups.append(popup);
}

qsizetype ConnectionPopups::popupCount(QQmlListProperty<QObject> *list)
{
    return static_cast<ConnectionPopups *>(list->object)->m_popups.size();
}

QObject *ConnectionPopups::popupAt(QQmlListProperty<QObject> *list, qsizetype index)
{
    return static_cast<ConnectionPopups *>(list->object)->m_popups.at(index);
}

void ConnectionPopups::clearPopups(QQmlListProperty<QObject> *list)
{
    static_cast<ConnectionPopups *>(list->object)->m_popups.clear();
}
