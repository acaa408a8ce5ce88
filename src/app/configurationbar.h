#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class VyxManager;

// What the Roamlet's configuration bar does beyond calling the manager: it is
// busy while the manager processes data and also from the moment the user
// opens the import or export file dialog until the dialog is cancelled or the
// manager next reports on its processing; it refuses to import
// word-processor and presentation documents; it hands the chosen files to
// the manager as the texts of the dialog's URLs (a file URL, or the plain
// path of a name typed into the dialog).
class ConfigurationBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("vyxmanager.h")
    Q_PROPERTY(VyxManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit ConfigurationBar(QObject *parent = nullptr);

    VyxManager *manager() const;
    void setManager(VyxManager *manager);
    bool busy() const;

    // A file whose URL names a word-processor or presentation document
    // anywhere (".doc", ".ppt", ".odt"), its folders included.
    static bool isRefusedImport(const QUrl &file);

    // The import or export dialog opens, and closes without a file.
    Q_INVOKABLE void fileDialogOpened();
    Q_INVOKABLE void fileDialogCancelled();
    // The file chosen in the dialogs. A refused import counts as a cancelled
    // dialog: nothing is imported.
    Q_INVOKABLE void importFile(const QUrl &file);
    Q_INVOKABLE void exportFile(const QUrl &file);

signals:
    void managerChanged();
    void busyChanged();

private:
    void setDialogOpen(bool open);
    void onProcessingDataChanged();
    void updateBusy();

    QPointer<VyxManager> m_manager;
    bool m_dialogOpen = false;
    bool m_busy = false;
};
