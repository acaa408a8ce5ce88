/*
 * Decides what a click on a profile radio leads to and carries it out. prepassRequest() and
 * commandFor() work from their arguments alone. choose() sends the resulting command to the module
 * first and selects the profile only if it was accepted, and choosePrepass() ends in choose() too.
 */
#include "profileselection.h"

#include "vyxmanager.h"

ProfileSelection::ProfileSelection(QObject *parent)
    : QObject(parent)
{
}

VyxManager *ProfileSelection::manager() const
{
    return m_manager;
}

void ProfileSelection::setManager(VyxManager *manager)
{
    if (m_manager == manager)
        return;
    m_manager = manager;
    emit managerChanged();
}

TxManager::Profile ProfileSelection::prepassRequest(VyxBoard::Module board, TxManager::Profile selected)
{
    if (board == VyxBoard::ROAMLET || selected == TxManager::PREPASS_ON_MODULE)
        return TxManager::PREPASS_ON_MODULE;
    return TxManager::PREPASS;
}

ProfileSelection::ModuleCommand ProfileSelection::commandFor(VyxBoard::Module board, TxManager::Profile selected,
                                                             TxManager::Profile requested)
{
    if (board == VyxBoard::ROAMLET)
        return NoCommand;
    if (requested == TxManager::PREPASS_ON_MODULE)
        return EnableModulePrepass;
    // For example, a VYX2 going from PREPASS_ON_MODULE to PERIODIC gets DisableModulePrepass, but
    // from PREPASS to PERIODIC it gets NoCommand.
    if (board == VyxBoard::VYX2 && selected == TxManager::PREPASS_ON_MODULE)
        return DisableModulePrepass;
    return NoCommand;
}

TxManager::Profile ProfileSelection::choose(TxManager::Profile requested)
{
    // A guarded local copy: it turns null if the manager is destroyed while setPrepassEnable()
    // waits, whatever happens to m_manager.
    const QPointer<VyxManager> manager = m_manager;
    // Without a board nothing is selected, and the caller gets back the profile in force.
    if (!manager || !manager->board())
        return manager ? manager->tx()->selectedProfile() : requested;

    TxManager *tx = manager->tx();
    bool accepted = true;
    switch (commandFor(manager->board()->module(), tx->selectedProfile(), requested)) {
    case NoCommand:
        break;
    case DisableModulePrepass:
        accepted = manager->setPrepassEnable(false);
        break;
    case EnableModulePrepass:
        accepted = manager->setPrepassEnable(true);
        break;
    }
    // The request waited in the event loop: the program may be ending.
    if (!manager)
        return requested;
    // tx was fetched before the wait, so it is used only after the manager is known to have
    // survived.
    if (accepted)
        tx->setSelectedProfile(requested);
    return tx->selectedProfile();
}

TxManager::Profile ProfileSelection::choosePrepass()
{
    if (!m_manager || !m_manager->board())
        return choose(TxManager::PREPASS);
    return choose(prepassRequest(m_manager->board()->module(), m_manager->tx()->selectedProfile()));
}
