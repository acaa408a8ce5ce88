#pragma once

#include <QObject>
#include <QString>

class QTimer;
class ResponseDispatcher;
class VyxManager;

// The device configuration as one whole: everything the program holds for a
// device and can write to it. It is uploaded to the connected device (ending
// with a reset), exported to a file instead (the request lines of an upload,
// collected in the manager's export mode), and such a file is imported into
// the models (its lines applied as the device's answers would be).
//
// It works through the manager's public operations only, and reports what it
// does through the manager's processingData (processingChanged). The manager
// owns it and forwards its invokables here. Every step waits, and the manager
// (with it this object) may be deleted meanwhile: nothing of either is then
// touched.
class DeviceConfiguration : public QObject
{
    Q_OBJECT

public:
    // How long an upload that reset the device waits for its confirmation, in milliseconds.
    static constexpr int ConfirmationTimeout = 30000;

    // `dispatcher` is the manager's: it applies the imported lines to the models.
    DeviceConfiguration(VyxManager *manager, const ResponseDispatcher &dispatcher);

    // Writes the configuration to the device and resets it. processingData
    // stays on until the Roamlet reports its parameters restored
    // (confirmUpload), a step fails, the connection ends (abandonPendingUpload),
    // or no report has come within ConfirmationTimeout. Without `enableLog`
    // (the export) there is no wake-up wait and no log line of its own.
    void upload(bool enableLog);
    // Writes the request lines of an upload to the file (a file URL or an
    // absolute path, see Utils::localFilePath), readable by its owner only:
    // it holds the LoRa App key. Nothing is sent.
    void exportTo(const QString &filePath);
    // Applies the lines of an exported file (named likewise) to the models as
    // the device's answers would; only the settings an export writes are taken,
    // and its date line does not set the program's clock. Nothing is sent.
    void importFrom(const QString &filePath);

    // The Roamlet reported its parameters restored: an upload waiting for it is done.
    void confirmUpload();
    // The connection ends, or the wait for the restore ran out: an upload
    // waiting for it has failed.
    void abandonPendingUpload();

signals:
    // What the manager's processingData becomes, with the message to show.
    void processingChanged(bool processing, const QString &msg = QString(), bool error = false);

private:
    // The outcome of the requests of an upload (see runUpload).
    enum class UploadResult {
        Failed, // reported already; the upload is over
        Written, // every write accepted, the device is resetting
        LoRaRefused, // as Written, but the LoRa settings were refused
        Abandoned, // the manager went meanwhile: nothing of it may be touched
    };
    // What an upload that reset the device waits for the Roamlet to confirm.
    enum class PendingUpload {
        None,
        Written,
        LoRaRefused,
    };

    UploadResult runUpload(bool enableLog);
    UploadResult failUpload(const QString &message);
    bool importLines(const QString &localPath);
    void log(const QString &text) const;
    // Empty without a board.
    QString boardName() const;

    VyxManager *m_manager;
    const ResponseDispatcher &m_dispatcher;
    PendingUpload m_pendingUpload = PendingUpload::None;
    // How long an upload waits for the device to report its parameters restored.
    QTimer *m_confirmation;
};
