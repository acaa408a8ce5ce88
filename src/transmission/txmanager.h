#pragma once

#include "loraconnectivity.h"
#include "modulationmodel.h"
#include "payload.h"
#include "payloadmodel.h"
#include "periodicprofile.h"
#include "prepassmodel.h"
#include "prepassprofile.h"
#include "utcclock.h"

#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QStringListModel>

#include <functional>

class Logger;
class QTimer;
class TxSequenceEngine;

// The transmission engine as the rest of the program sees it: the payloads, the
// profiles and their persisted settings, the imported satellite passes, the
// program's UTC clock, the radio configuration requests and the transmission
// sequence (run by TxSequenceEngine). It reaches the module only through the
// two callbacks and setRadioConfRequest.
class TxManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString utcTime READ utcTime NOTIFY utcTimeChanged)
    Q_PROPERTY(Profile selectedProfile READ selectedProfile WRITE setSelectedProfile NOTIFY selectedProfileChanged)
    Q_PROPERTY(PeriodicProfile *periodicProfile READ periodicProfile CONSTANT)
    Q_PROPERTY(PrepassProfile *prepassProfile READ prepassProfile CONSTANT)
    Q_PROPERTY(bool loraEnabled READ loraEnabled WRITE setLoraEnabled NOTIFY loraEnabledChanged)
    Q_PROPERTY(LoRaConnectivity *loraConfig READ loraConfig CONSTANT)
    Q_PROPERTY(PrepassModel *prepassListModel READ prepassListModel CONSTANT)
    Q_PROPERTY(qulonglong nextPassIdx READ nextPassIdx NOTIFY nextPassIdxChanged)
    Q_PROPERTY(PayloadModel *payloadListModel READ payloadListModel CONSTANT)
    Q_PROPERTY(uchar currentSequenceRepeatCount READ currentSequenceRepeatCount
                       NOTIFY currentSequenceRepeatCountChanged)
    Q_PROPERTY(bool ackPending READ ackPending NOTIFY ackPendingChanged)
    Q_PROPERTY(bool sequenceRunning READ sequenceRunning NOTIFY sequenceRunningChanged)
    Q_PROPERTY(int timeUntilNextTx READ timeUntilNextTx NOTIFY timeUntilNextTxChanged)
    Q_PROPERTY(bool computingSatelliteNextPass READ computingSatelliteNextPass
                       NOTIFY computingSatelliteNextPassChanged)
    Q_PROPERTY(QStringListModel *modulationList READ modulationList CONSTANT)
    Q_PROPERTY(ModulationModel *modulationModel READ modulationModel CONSTANT)

public:
    enum Profile {
        PERIODIC, // at fixed intervals, whatever the satellite passes
        PREPASS, // inside the passes of the imported pass file
        PREPASS_ON_MODULE, // queued on the module, sent inside the pass it computes
    };
    Q_ENUM(Profile)

    // Transmits `data` (flush false) or empties the module's transmit queue
    // (flush true, empty data); true when the module accepted. Blocks while the
    // device is asked, re-entering the event loop.
    using RequestTxCallback = std::function<bool(const QString &data, const Payload::Options &options,
                                                 const bool &flush)>;
    // Asks the module for its next pass; on return row 0 of the pre-pass
    // profile's next-pass list holds the answer, or what it held before.
    using GetSatelliteNextPassCallback = std::function<void(const Payload::Options &options)>;

    // Reads the persisted settings and payloads from the per-user store, and
    // starts the program UTC clock from `clock` (the computer's UTC time).
    TxManager(QObject *parent, Logger *logger, const RequestTxCallback &requestTxCallback,
              const GetSatelliteNextPassCallback &getSatelliteNextPassCallback,
              const UtcClock &clock = systemUtcNow);

    QString utcTime() const;
    Profile selectedProfile() const;
    PeriodicProfile *periodicProfile() const;
    PrepassProfile *prepassProfile() const;
    bool loraEnabled() const;
    LoRaConnectivity *loraConfig() const;
    PrepassModel *prepassListModel() const;
    qulonglong nextPassIdx() const;
    PayloadModel *payloadListModel() const;
    uchar currentSequenceRepeatCount() const;
    bool ackPending() const;
    bool sequenceRunning() const;
    int timeUntilNextTx() const;
    bool computingSatelliteNextPass() const;
    // Refilled with the names of the real modulations at each read.
    QStringListModel *modulationList() const;
    ModulationModel *modulationModel() const;

    Q_INVOKABLE void addPayloadItem(QString message);
    // `filePath` is a file URL text or an absolute path (Utils::localFilePath);
    // an empty one only reports success.
    Q_INVOKABLE void importPrepassData(QString filePath);
    Q_INVOKABLE void clearPrepassData(bool eraseFilePath = true);
    // Takes an ISO 8601 date-time as the program UTC time now.
    Q_INVOKABLE void setCustomUtcTime(QString customIsoDate);
    Q_INVOKABLE void start(uchar repeatNum);
    Q_INVOKABLE void stop();
    Q_INVOKABLE void changeModulationRadioConfiguration(ModulationModel::Modulation modulation);
    Q_INVOKABLE void importRadioConfFile(QString filepath);

    // Writes the settings and payloads to the per-user store, at once.
    void saveSettings();
    QDateTime utcDateTime() const;
    // A change of at most one second is ignored; `reload` re-imports the pass file.
    void applyUtcOffset(const qint64 &offset, const bool &reload);
    void reloadPrepassData();
    void resetLoraConfig();
    void processTxResponse(const QString &data);
    // The module reported that its last transmission failed.
    void processTxFailure();
    // Whether the connected board offers the acknowledgement and downlink
    // options (the payload list's boardOffersOptions); false without a board.
    // They are in force (its optionsOffered) on such a board outside the
    // pre-pass profile, which sends none.
    void setBoardOffersPayloadOptions(const bool &offered);

public slots:
    void setSelectedProfile(TxManager::Profile profile);
    void setLoraEnabled(bool loraEnabled);
    void setAckPending(bool pending);
    void setComputingSatelliteNextPass(bool computing);

signals:
    void utcTimeChanged();
    void selectedProfileChanged();
    void loraEnabledChanged();
    void nextPassIdxChanged();
    void currentSequenceRepeatCountChanged();
    void ackPendingChanged();
    void sequenceRunningChanged();
    void timeUntilNextTxChanged();
    void computingSatelliteNextPassChanged();
    void setRadioConfRequest(QByteArray radioConf);
    void loadPrepassDataCompleted(QString error = QString());
    void txErrorOccured(QString error);
    void currentIndexUpdated(uchar index);
    void sequenceCompleted();
    void sequenceStopped();

private slots:
    void onPeriodicRedundancyChanged();
    void onUtcTimeRefreshOver();

private:
    void loadSettings();
    void loadPayloads();
    void refreshUtcTime();
    void forwardEngineSignals();
    void updatePayloadOptionsOffered();

    Logger *m_logger;
    UtcClock m_clock;
    QDateTime m_utcTime;
    qint64 m_utcOffset = 0;
    QTimer *m_utcTimer;
    PeriodicProfile *m_periodicProfile;
    PrepassProfile *m_prepassProfile;
    bool m_loraEnabled = false;
    LoRaConnectivity *m_loraConfig;
    PrepassModel *m_prepassListModel;
    QString m_prepassFilePath;
    ModulationModel *m_modulationModel;
    PayloadModel *m_payloadListModel;
    bool m_computingSatelliteNextPass = false;
    TxSequenceEngine *m_engine;
    QSettings m_settings;
    QStringListModel *m_modulationList;
};
