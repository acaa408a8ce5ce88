#pragma once

#include "txmanager.h"

#include <QPointer>

class QTimer;

// Runs a transmission sequence: every payload of the list in row order, each
// its redundancy times, the whole list the requested number of repeats, paced
// by the selected profile. Follows the imported satellite passes second by
// second, counts down to the next step and follows the module's transmission
// reports. TxManager owns it and publishes its state and signals.
//
// Every callback blocks and re-enters the event loop, so the sequence may be
// stopped (or stopped and started again) while one runs, and the engine may
// even be deleted with its owner: each step checks, after a callback returns,
// that the engine still stands and its sequence is still the one running
// before it goes on.
class TxSequenceEngine : public QObject
{
    Q_OBJECT

public:
    struct Resources
    {
        Logger *logger = nullptr;
        PayloadModel *payloads = nullptr;
        // Passes imported from the pass file, and the module's next-pass list.
        PrepassModel *passes = nullptr;
        PrepassModel *nextPasses = nullptr;
        PeriodicProfile *periodicProfile = nullptr;
        ModulationModel *modulationModel = nullptr;
        // The program UTC time, as last refreshed.
        UtcClock programTime;
        TxManager::RequestTxCallback requestTx;
        TxManager::GetSatelliteNextPassCallback getSatelliteNextPass;
    };

    TxSequenceEngine(const Resources &resources, QObject *parent);

    TxManager::Profile profile() const;
    // Pacing follows `profile` from now on; the passes already started count as
    // in progress (none for the module's own scheduling, which does not use the
    // imported passes).
    void setProfile(const TxManager::Profile &profile);

    quint64 nextPassIdx() const;
    quint64 activePassIdxCount() const;
    uchar currentSequenceRepeatCount() const;
    bool ackPending() const;
    bool sequenceRunning() const;
    int timeUntilNextTx() const;

    // Redundant states are a programming error.
    void setAckPending(bool pending);
    // After a new pass file, or when it is cleared (then without a signal).
    void resetPassCounters(bool notify);
    // The one-second tick: activates the next imported pass once it has started
    // and drops those that have ended.
    void followPasses();

    void start(uchar repeatNum);
    void stop();
    // A successful transmission report of the module, with the text it sent.
    void processTxResponse(const QString &data);
    // A report that the transmission failed: the report is no longer awaited.
    // When nothing else would move the sequence on (after the last
    // transmission of a repeat, or in the module's own scheduling, whose
    // reports are then not followed any more), the sequence ends with an error.
    void processTxFailure();

signals:
    void nextPassIdxChanged();
    void currentSequenceRepeatCountChanged();
    void ackPendingChanged();
    void sequenceRunningChanged();
    void timeUntilNextTxChanged();
    void txErrorOccured(QString error);
    void currentIndexUpdated(uchar index);
    void sequenceCompleted();
    void sequenceStopped();

private slots:
    void setSequenceRunning(bool running);
    void onScheduleOver();
    void onCountdownRefreshOver();
    void schedulePrepassOnModuleTx();

private:
    bool isFirstTx() const;
    bool isLastTx() const;
    // A payload is sent at least once, whatever redundancy it carries.
    quint8 redundancyOf(quint8 row) const;
    bool isPayloadValid(quint8 row);
    bool isCurrentSequence(quint64 sequenceId) const;
    // After a callback, which may delete the engine with its owner: the
    // engine still stands and runs sequence `sequenceId`.
    static bool isCurrentSequence(const QPointer<TxSequenceEngine> &engine, quint64 sequenceId);
    QDateTime passEnd(const PrepassModel *model, quint64 row) const;
    // The module's next-pass list holds a pass that has not ended yet.
    bool hasUpcomingNextPass() const;

    void resetPayloadsTxStatus();
    void setAckPendingState(bool pending);
    void updateCountdown();
    // Arms the schedule timer, or stops the sequence when `msecs` does not fit
    // a timer interval. Past times give 0.
    bool armScheduleTimer(qint64 msecs);
    void fail(const QString &error);

    // Sends the current payload now, or queues it for the module's own
    // scheduling; false (and a log line) when the module refused it. An
    // invalid payload is not sent: the sequence stops with its error.
    bool requestTx(bool queueOnModule);
    void flushTxFifo();
    void requestSatelliteNextPass();

    void scheduleNextTx();
    void schedulePeriodicTx();
    void schedulePrepassTx();
    void deferPrepassOnModuleTx();
    void cancelDeferredModuleStep();
    void onModulePassStart();
    void onModulePassEnd();
    void waitForTxReport();
    // The current transmission was not made: the sequence goes on with its
    // next step, or, after the last transmission of a repeat, ends with an error.
    void giveUpTransmission();
    void logAvailablePasses();

    Resources m_res;
    TxManager::Profile m_profile = TxManager::PERIODIC;

    quint64 m_nextPassIdx = 0;
    quint64 m_activePassIdxCount = 0;
    quint8 m_currentPayloadIdx = 0;
    quint8 m_currentRedundancyCount = 0;
    quint8 m_sequenceRepeatNum = 0;
    quint8 m_currentSequenceRepeatCount = 0;
    bool m_ackPending = false;
    bool m_sequenceRunning = false;
    bool m_sequenceCompleted = false;
    // Set while a report is handled: that report is no longer awaited.
    bool m_handlingTxResponse = false;
    // Tells a sequence from the one before it.
    quint64 m_sequenceId = 0;

    QTimer *m_scheduleTimer;
    QTimer *m_countdownTimer;
    QPointer<QTimer> m_deferredModuleStep;
    int m_timeUntilNextTx = 0;
};
