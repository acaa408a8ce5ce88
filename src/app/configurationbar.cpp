/*
 * Derives one busy flag from two sources, the open file dialog and the manager's processing, and
 * passes chosen files to the manager. Opening a dialog raises the flag, and choosing a file leaves
 * it raised until the manager's next processingDataChanged, so it does not drop between the choice
 * and the work. Both sources meet in updateBusy(), which signals only a real change.
 */
#include "configurationbar.h"

#include "vyxmanager.h"

#include <QStringList>

#include <algorithm>

ConfigurationBar::ConfigurationBar(QObject *parent)
    : QObject(parent)
{
}

VyxManager *ConfigurationBar::manager() const
{
    return m_manager;
}

void ConfigurationBar::setManager(VyxManager *manager)
{
    if (m_manager == manager)
        return;
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (m_manager)
        connect(m_manager, &VyxManager::processingDataChanged, this, &ConfigurationBar::onProcessingDataChanged);
    emit managerChanged();
    // The old manager may have been the reason for busy, or the new one may already be processing.
    updateBusy();
}

bool ConfigurationBar::busy() const
{
    return m_busy;
}

bool ConfigurationBar::isRefusedImport(const QUrl &file)
{
    static const QStringList documents { QStringLiteral(".doc"), QStringLiteral(".ppt"), QStringLiteral(".odt") };
    const QString text = file.toString();
    // The whole URL text is searched, so ".docx" and ".pptx" are refused too, through ".doc" and
    // ".ppt".
    return std::any_of(documents.cbegin(), documents.cend(),
                       [&text](const QString &document) { return text.contains(document); });
}

void ConfigurationBar::fileDialogOpened()
{
    setDialogOpen(true);
}

void ConfigurationBar::fileDialogCancelled()
{
    setDialogOpen(false);
}

void ConfigurationBar::importFile(const QUrl &file)
{
    // With nothing handed over, no report of the manager would follow to clear the dialog flag, so
    // it is cleared here.
    if (isRefusedImport(file) || !m_manager) {
        fileDialogCancelled();
        return;
    }
    m_manager->importConfig(file.toString());
}

void ConfigurationBar::exportFile(const QUrl &file)
{
    if (!m_manager) {
        fileDialogCancelled();
        return;
    }
    m_manager->exportConfig(file.toString());
}

void ConfigurationBar::setDialogOpen(bool open)
{
    m_dialogOpen = open;
    updateBusy();
}

void ConfigurationBar::onProcessingDataChanged()
{
    // The manager has taken over the file, or is busy with something else:
    // from now on the bar follows its processing only.
    setDialogOpen(false);
}

void ConfigurationBar::updateBusy()
{
    const bool busy = m_dialogOpen || (m_manager && m_manager->processingData());
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
