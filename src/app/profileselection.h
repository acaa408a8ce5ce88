#pragma once

#include "txmanager.h"
#include "vyxboard.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class VyxManager;


// The rule of the profile radios: which profile a click asks for, whether the
// module must first switch its own pass scheduling on or off, and the outcome.
// A profile the module refused is not selected: the profile in force stays.
class ProfileSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("vyxmanager.h")
    Q_PROPERTY(VyxManager *manager READ manager WRITE setManager NOTIFY managerChanged)

public:
    // What the module is told before the profile changes.
    enum ModuleCommand {
        NoCommand,
        DisableModulePrepass,
        EnableModulePrepass,
    };
    Q_ENUM(ModuleCommand)

    explicit ProfileSelection(QObject *parent = nullptr);

    VyxManager *manager() const;
    void setManager(VyxManager *manager);

    // The profile the "Pre-pass" radio asks for: the module's own scheduling
    // when it is already selected or on the Roamlet (which has no other),
    // else the application's.
    static TxManager::Profile prepassRequest(VyxBoard::Module board, TxManager::Profile selected);
    // The Roamlet is never told; a VYX2 leaves its own scheduling only when
    // it was in force; the module's scheduling is asked of the module.
    static ModuleCommand commandFor(VyxBoard::Module board, TxManager::Profile selected,
                                    TxManager::Profile requested);

    // Applies the rule for `requested` with the connected board; returns the
    // profile selected afterwards (the previous one when the module refused).
    Q_INVOKABLE TxManager::Profile choose(TxManager::Profile requested);
    // choose() with what the "Pre-pass" radio asks for.
    Q_INVOKABLE TxManager::Profile choosePrepass();

signals:
    void managerChanged();

private:
    QPointer<VyxManager> m_manager;
};
