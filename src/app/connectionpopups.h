#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

class VyxManager;

// The dialogs and popups of a view that belong to the connected board: its
// settings, the files chosen for it, the messages about it. When the board is
// lost (a serial error) or disconnected, each one still open is cancelled as
// the user would cancel it (reject() where it has one, else close()), so that
// nothing it holds reaches the device, the program's clock or a file once the
// board is gone, and its cancellation handlers tidy up as they always do.
class ConnectionPopups : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("vyxmanager.h")
    Q_PROPERTY(VyxManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    // Popups, Qt Quick dialogs and file dialogs: any object with a `visible`
    // property and a reject() or close() method.
    Q_PROPERTY(QQmlListProperty<QObject> popups READ popups)

public:
    explicit ConnectionPopups(QObject *parent = nullptr);

    VyxManager *manager() const;
    void setManager(VyxManager *manager);
    QQmlListProperty<QObject> popups();

signals:
    void managerChanged();

private:
    void cancelOpenPopups();

    static void appendPopup(QQmlListProperty<QObject> *list, QObject *popup);
    static qsizetype popupCount(QQmlListProperty<QObject> *list);
    static QObject *popupAt(QQmlListProperty<QObject> *list, qsizetype index);
    static void clearPopups(QQmlListProperty<QObject> *list);

    QPointer<VyxManager> m_manager;
    QList<QPointer<QObject>> m_popups;
};
