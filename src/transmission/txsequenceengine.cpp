/*
 * Runs one transmission sequence: it sends each payload row as often as its redundancy asks, then
 * repeats the list the requested number of times. Two inputs drive it. The schedule timer moves
 * the payload and redundancy counters on and sends, or marks the module's pass boundaries, while
 * the module's reports complete rows and close a repeat. Both read the same counters, so these
 * describe the latest transmission until the next expiry. Requests to the module can re-enter the
 * event loop, so code that follows one first checks that the engine still exists and that the same
 * sequence is still running.
 */
#include "txsequenceengine.h"

#include "logger.h"
#include "prepass.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

#include <limits>
#include <utility>

namespace {

constexpr int CountdownIntervalMs = 1000;
// Inside a pass the application transmits once a minute.
constexpr int PrepassTxIntervalMs = 60000;
// Upper limit, in milliseconds, on waiting for an outstanding report once the imported passes are
// used up.
constexpr int TxReportWaitMs = 6000;
// Long enough to let the caller return, so that the module step starts from the event loop and not
// inside the handling of a report.
constexpr int ModuleStepDelayMs = 10;
// QTimer takes its interval as an int of milliseconds: 2147483647 ms, a little under 25 days.
constexpr qint64 MaxTimerIntervalMs = std::numeric_limits<int>::max();

const QString NoPrepassDataError = QStringLiteral(
        "Error: No prepass data imported.\nPlease import data as a CSV file retrieved from ArgosWeb.");
const QString PassTooFarError = QStringLiteral("Error: Next satellite pass date is too far from today!");
const QString PassesUsedUpError = QStringLiteral("Error: No more prepass data to continue Tx scheduling.\n"
                                                 "Please import new data from ArgosWeb.\nStopping sequence...");
const QString NoNextPassError = QStringLiteral("Error: No satellite pass was computed/predicted!");

QString txFailedError(const QString &message)
{
    return QStringLiteral("Error: Data ") + message + QStringLiteral(" could not be sent.\nStopping sequence...");
}

} // namespace

// Both timers are children of the engine and go with it. The schedule timer is single-shot, so
// each step must arm it again; the countdown timer repeats until stop().
TxSequenceEngine::TxSequenceEngine(const Resources &resources, QObject *parent)
    : QObject(parent)
    , m_res(resources)
    , m_scheduleTimer(new QTimer(this))
    , m_countdownTimer(new QTimer(this))
{
    m_scheduleTimer->setObjectName(QStringLiteral("scheduleTimer"));
    m_scheduleTimer->setSingleShot(true);
    m_countdownTimer->setObjectName(QStringLiteral("countdownTimer"));
    connect(m_scheduleTimer, &QTimer::timeout, this, &TxSequenceEngine::onScheduleOver);
    connect(m_countdownTimer, &QTimer::timeout, this, &TxSequenceEngine::onCountdownRefreshOver);
}

TxManager::Profile TxSequenceEngine::profile() const
{
    return m_profile;
}

// Rows before m_nextPassIdx are the passes in progress, so the active count is taken from it: with
// m_nextPassIdx at 2, rows 0 and 1 count as active. The module's scheduling starts from zero, and
// there the count becomes a flag, 0 or 1, for being inside the module's pass.
void TxSequenceEngine::setProfile(const TxManager::Profile &profile)
{
    if (profile == TxManager::PREPASS_ON_MODULE) {
        m_nextPassIdx = 0;
        emit nextPassIdxChanged();
    }
    // Also for PERIODIC: a count left by the module's scheduling would make the
    // tick look at passes that are not in progress.
    m_activePassIdxCount = m_nextPassIdx;
    m_profile = profile;
}

quint64 TxSequenceEngine::nextPassIdx() const
{
    return m_nextPassIdx;
}

quint64 TxSequenceEngine::activePassIdxCount() const
{
    return m_activePassIdxCount;
}

uchar TxSequenceEngine::currentSequenceRepeatCount() const
{
    return m_currentSequenceRepeatCount;
}

bool TxSequenceEngine::ackPending() const
{
    return m_ackPending;
}

bool TxSequenceEngine::sequenceRunning() const
{
    return m_sequenceRunning;
}

int TxSequenceEngine::timeUntilNextTx() const
{
    return m_timeUntilNextTx;
}

// For a real change of state; a redundant call asserts in debug builds. Paths that may set the
// same value again, such as one transmission following another still unreported, use
// setAckPendingState().
void TxSequenceEngine::setAckPending(bool pending)
{
    Q_ASSERT(pending != m_ackPending && "m_ackPending updated with a redundant state");
    setAckPendingState(pending);
}

// Must switch the state, so start() is to be called with no sequence running; stop() returns early
// when there is none.
void TxSequenceEngine::setSequenceRunning(bool running)
{
    Q_ASSERT(running != m_sequenceRunning && "m_sequenceRunning updated with a redundant state");
    m_sequenceRunning = running;
    emit sequenceRunningChanged();
}

// Emits even when the value is unchanged. The signal also wakes waitForTxReport(), which then
// reads the flag again.
void TxSequenceEngine::setAckPendingState(bool pending)
{
    m_ackPending = pending;
    emit ackPendingChanged();
}

// The two counters go back together, because the active rows are counted from the rows before
// m_nextPassIdx.
void TxSequenceEngine::resetPassCounters(bool notify)
{
    m_activePassIdxCount = 0;
    m_nextPassIdx = 0;
    if (notify)
        emit nextPassIdxChanged();
}

// The duration is in milliseconds: a start at 10:00:00 with 600000 gives 10:10:00. An unreadable
// duration counts as 0, so such a pass ends at the moment it starts.
QDateTime TxSequenceEngine::passEnd(const PrepassModel *model, quint64 row) const
{
    const quint32 duration = model->getDuration(row);
    return model->getStartUtc(row).addMSecs(duration == Prepass::UnreadableDuration ? 0 : duration);
}

void TxSequenceEngine::logAvailablePasses()
{
    m_res.logger->createLog(Logger::APP,
                            QString::number(m_activePassIdxCount) + QStringLiteral(" satellite(s) available"));
}

// Keeps the counters in step with the program time. Rows 0 to m_activePassIdxCount - 1 are in
// progress and m_nextPassIdx is the first row to come, which relies on the list being in order of
// start. The module's scheduling uses the active count for its own pass, so nothing is done there.
void TxSequenceEngine::followPasses()
{
    if (m_profile == TxManager::PREPASS_ON_MODULE)
        return;

    PrepassModel *passes = m_res.passes;
    const QDateTime now = m_res.programTime();
    const auto passCount = quint64(passes->rowCount());

    // At most one pass becomes active per call; if several have started since the last one, the
    // following calls catch up.
    if (m_nextPassIdx < passCount && passes->getStartUtc(m_nextPassIdx) < now) {
        passes->setIsActive(quint8(m_nextPassIdx), true);
        ++m_nextPassIdx;
        ++m_activePassIdxCount;
        emit nextPassIdxChanged();
        logAvailablePasses();
    }

    // The row that moves up into a removed one's place is looked at next.
    quint64 row = 0;
    // Removing a row shifts the later ones up, so both counters drop by one with it. With two
    // active rows and m_nextPassIdx at 2, the end of row 0 leaves one active row, now row 0, and
    // m_nextPassIdx at 1.
    while (row < m_activePassIdxCount && row < quint64(passes->rowCount())) {
        if (passEnd(passes, row) < now) {
            passes->remove(quint8(row));
            --m_activePassIdxCount;
            if (m_nextPassIdx > 0)
                --m_nextPassIdx;
            emit nextPassIdxChanged();
            logAvailablePasses();
        } else {
            ++row;
        }
    }
}

// The repeat count is part of the test because the other two counters return to 0 before each
// repeat, and a later repeat must wait for its interval instead of starting at once.
bool TxSequenceEngine::isFirstTx() const
{
    return m_currentPayloadIdx == 0 && m_currentRedundancyCount == 0 && m_currentSequenceRepeatCount == 0;
}

// True once the final transmission of the last row has been counted, whether or not it was
// reported. With two payloads and a redundancy of 3 for the second, that is row 1 at count 3.
bool TxSequenceEngine::isLastTx() const
{
    return m_currentPayloadIdx + 1 >= m_res.payloads->rowCount()
            && m_currentRedundancyCount >= redundancyOf(m_currentPayloadIdx);
}

// A redundancy of 0 counts as 1, so a row needs at least one transmission to be done.
quint8 TxSequenceEngine::redundancyOf(quint8 row) const
{
    return qMax<quint8>(m_res.payloads->getRedundancy(row), 1);
}

// For use after a call that may have destroyed the engine: the pointer is tested before the engine
// is touched.
bool TxSequenceEngine::isCurrentSequence(const QPointer<TxSequenceEngine> &engine, quint64 sequenceId)
{
    return engine && engine->isCurrentSequence(sequenceId);
}

// The id tells a sequence from one started after it. Checking the running flag alone would let
// code resumed after a wait act on a newer sequence.
bool TxSequenceEngine::isCurrentSequence(quint64 sequenceId) const
{
    return m_sequenceRunning && m_sequenceId == sequenceId;
}

// Does more than test: on a badly formatted payload it reports the error, stops the sequence and
// announces the stop. A caller that gets false should return without further sequence work, as the
// counters are reset and the engine may be gone, since stop() waits on the module.
bool TxSequenceEngine::isPayloadValid(quint8 row)
{
    if (m_res.payloads->getStatus(row) != Payload::ERROR)
        return true;
    emit txErrorOccured(QStringLiteral("Payload P") + QString::number(row) + QStringLiteral(" (")
                        + m_res.payloads->getMessage(row)
                        + QStringLiteral(") is not correctly formatted.\r\nLength must be ")
                        + m_res.modulationModel->allowedSizeListStr() + QStringLiteral(" bytes\r\n")
                        + QStringLiteral("(minus two bytes if ack or downlink options are enabled)."));
    const QPointer<TxSequenceEngine> self(this);
    stop();
    if (self)
        emit sequenceStopped();
    return false;
}

// Leaves the repeat count alone, so it serves both the start of the next repeat and stop(), which
// clears that count itself.
void TxSequenceEngine::resetPayloadsTxStatus()
{
    m_currentPayloadIdx = 0;
    m_currentRedundancyCount = 0;
    for (int row = 0; row < m_res.payloads->rowCount(); ++row) {
        m_res.payloads->setTxCount(quint8(row), 0);
        m_res.payloads->setStatus(quint8(row), Payload::NONE);
    }
}

// Whole seconds plus one, so 4500 ms left shows 5. An inactive timer reports -1 ms, which shows as
// 1.
void TxSequenceEngine::updateCountdown()
{
    m_timeUntilNextTx = m_scheduleTimer->remainingTime() / 1000 + 1;
    emit timeUntilNextTxChanged();
}

void TxSequenceEngine::onCountdownRefreshOver()
{
    updateCountdown();
}

// A time already past becomes 0, so the timer fires on the next turn of the event loop. One beyond
// the timer's range fails the sequence and returns false, after which the engine may no longer
// exist.
bool TxSequenceEngine::armScheduleTimer(qint64 msecs)
{
    if (msecs > MaxTimerIntervalMs) {
        fail(PassTooFarError);
        return false;
    }
    m_scheduleTimer->start(int(qMax<qint64>(msecs, 0)));
    return true;
}

// Stops first, so that receivers of the error find the sequence over. Callers build the text
// beforehand, because stop() puts the current row back to 0.
void TxSequenceEngine::fail(const QString &error)
{
    const QPointer<TxSequenceEngine> self(this);
    stop();
    if (self)
        emit txErrorOccured(error);
}

// Sends or queues the current row and returns whether the module accepted it. False has several
// meanings: the payload was invalid and the sequence is already stopped, the engine went away
// during the request, or the module refused and the sequence still runs. Callers tell them apart
// with isCurrentSequence().
bool TxSequenceEngine::requestTx(bool queueOnModule)
{
    Q_ASSERT(m_res.requestTx && "Callback for requestTx method is NULL");
    const quint8 row = m_currentPayloadIdx;
    // Checked right before it goes out: the schedule reaches a payload whether
    // or not a report has checked it, and it may have changed since.
    if (!isPayloadValid(row))
        return false;
    const quint64 sequenceId = m_sequenceId;
    const QPointer<TxSequenceEngine> self(this);
    const bool accepted = m_res.requestTx(m_res.payloads->getMessage(row), m_res.payloads->sentOptions(row), false);
    if (!self)
        return false;
    if (!accepted) {
        m_res.logger->createLog(Logger::APP, QStringLiteral("Unable to write Tx command"));
        return false;
    }
    // The module will report a transmission, even if the sequence was stopped
    // meanwhile; a queued payload is already awaited since the sequence began.
    if (!queueOnModule)
        setAckPendingState(true);
    // After a stop during the request the statuses have been reset, and writing here would mark a
    // row of a sequence that is over.
    if (isCurrentSequence(sequenceId))
        m_res.payloads->setStatus(row, queueOnModule ? Payload::PENDING : Payload::ACTIVE);
    return true;
}

// A refused flush is logged and does not hold up the caller. The engine pointer is tested after
// the request, since that is where the engine may disappear.
void TxSequenceEngine::flushTxFifo()
{
    Q_ASSERT(m_res.requestTx && "Callback for requestTx method is NULL");
    const QPointer<TxSequenceEngine> self(this);
    if (!m_res.requestTx(QString(), m_res.payloads->sentOptions(m_currentPayloadIdx), true) && self)
        m_res.logger->createLog(Logger::APP, QStringLiteral("Unable to flush Tx payloads list"));
}

// The answer arrives in row 0 of m_res.nextPasses. A failed request leaves the old row there, so
// the schedule must check it with hasUpcomingNextPass().
void TxSequenceEngine::requestSatelliteNextPass()
{
    Q_ASSERT(m_res.getSatelliteNextPass && "Callback for getSatelliteNextPass method is NULL");
    m_res.getSatelliteNextPass(m_res.payloads->sentOptions(m_currentPayloadIdx));
}

void TxSequenceEngine::start(uchar repeatNum)
{
    if (m_profile == TxManager::PREPASS && m_res.passes->rowCount() == 0) {
        emit txErrorOccured(NoPrepassDataError);
        return;
    }
    // The view offers Start only with payloads; there is nothing to send otherwise.
    if (m_res.payloads->rowCount() == 0)
        return;

    // A new id makes any wait left over from an earlier sequence see itself as ended.
    const quint64 sequenceId = ++m_sequenceId;
    // Set before the payload check, because the stop() made on an invalid payload does nothing
    // unless a sequence is running.
    setSequenceRunning(true);
    m_sequenceRepeatNum = repeatNum;
    m_res.logger->createLog(Logger::APP,
                            QStringLiteral("--- Tx SEQUENCE START (x") + QString::number(repeatNum)
                                    + QStringLiteral(") ---"));

    if (!isPayloadValid(m_currentPayloadIdx))
        return;

    const QPointer<TxSequenceEngine> self(this);
    // The module's queue is emptied first so that payloads left in it do not mix with this
    // sequence. The report is then awaited from here on, not from each request, since the module
    // sends queued payloads in its own time. The next pass must be known before the first row is
    // scheduled.
    if (m_profile == TxManager::PREPASS_ON_MODULE) {
        m_activePassIdxCount = 0;
        flushTxFifo();
        if (!isCurrentSequence(self, sequenceId))
            return;
        setAckPending(true);
        requestSatelliteNextPass();
        if (!isCurrentSequence(self, sequenceId))
            return;
    }

    scheduleNextTx();
    if (isCurrentSequence(self, sequenceId))
        m_countdownTimer->start(CountdownIntervalMs);
}

// Does nothing without a running sequence. The state is brought back to idle before the flush,
// since the flush can re-enter the event loop and other code must then find the sequence over. The
// pending report flag is left alone: a transmission already accepted may still be reported, and
// that late report clears it.
void TxSequenceEngine::stop()
{
    if (!m_sequenceRunning)
        return;

    m_countdownTimer->stop();
    m_scheduleTimer->stop();
    cancelDeferredModuleStep();
    m_timeUntilNextTx = 0;
    emit timeUntilNextTxChanged();
    m_currentSequenceRepeatCount = 0;
    emit currentSequenceRepeatCountChanged();
    m_sequenceCompleted = false;
    // Outside a sequence the module's pass is not followed.
    if (m_profile == TxManager::PREPASS_ON_MODULE)
        m_activePassIdxCount = 0;
    resetPayloadsTxStatus();
    setSequenceRunning(false);
    const QPointer<TxSequenceEngine> self(this);
    flushTxFifo();
    if (self)
        m_res.logger->createLog(Logger::APP, QStringLiteral("--- Tx SEQUENCE STOP/RESET ---"));
}

void TxSequenceEngine::scheduleNextTx()
{
    switch (m_profile) {
    case TxManager::PERIODIC:
        schedulePeriodicTx();
        break;
    case TxManager::PREPASS:
        schedulePrepassTx();
        break;
    case TxManager::PREPASS_ON_MODULE:
        deferPrepassOnModuleTx();
        break;
    }
}

// Replaces any step already waiting, so at most one is outstanding. The member is cleared before
// the step runs, so a stop() inside it leaves the firing timer alone; deleteLater() is used
// because that timer is still emitting its signal.
void TxSequenceEngine::deferPrepassOnModuleTx()
{
    cancelDeferredModuleStep();
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("prepassOnModuleTimer"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        m_deferredModuleStep = nullptr;
        timer->deleteLater();
        schedulePrepassOnModuleTx();
    });
    m_deferredModuleStep = timer;
    timer->start(ModuleStepDelayMs);
}

void TxSequenceEngine::cancelDeferredModuleStep()
{
    if (!m_deferredModuleStep)
        return;
    m_deferredModuleStep->stop();
    m_deferredModuleStep->deleteLater();
    m_deferredModuleStep = nullptr;
}

// The very first transmission goes out at once. Later ones wait the delay, in seconds, between
// repetitions of a payload, or the period, in minutes, after its last one. With redundancy 3,
// delay 30 and period 10, the waits are 30000 ms after counts 1 and 2 and 600000 ms after count 3.
void TxSequenceEngine::schedulePeriodicTx()
{
    if (isFirstTx()) {
        onScheduleOver();
        return;
    }
    const PeriodicProfile *periodic = m_res.periodicProfile;
    const bool payloadDone = m_currentRedundancyCount >= qMax<quint8>(periodic->redundancy(), 1);
    m_scheduleTimer->start(payloadDone ? periodic->period() * 60000 : periodic->delay() * 1000);
    updateCountdown();
}

// Places transmissions inside the imported passes. The first goes out at once if a pass is in
// progress, otherwise when the next one starts.
void TxSequenceEngine::schedulePrepassTx()
{
    PrepassModel *passes = m_res.passes;
    const QDateTime now = m_res.programTime();
    const bool passToCome = m_nextPassIdx < quint64(passes->rowCount());

    qint64 next = PrepassTxIntervalMs;
    if (passToCome) {
        next = now.msecsTo(passes->getStartUtc(m_nextPassIdx));
        if (next > MaxTimerIntervalMs) {
            fail(PassTooFarError);
            return;
        }
    }

    if (isFirstTx()) {
        if (!isPayloadValid(m_currentPayloadIdx))
            return;
        if (m_activePassIdxCount != 0) {
            onScheduleOver();
            return;
        }
        m_res.payloads->setStatus(m_currentPayloadIdx, Payload::PENDING);
        m_scheduleTimer->start(int(qMax<qint64>(next, 0)));
        updateCountdown();
        return;
    }

    // Row m_nextPassIdx - 1 is the pass that started last. If it lasts more than another minute,
    // the next transmission stays inside it; if the following pass starts within a minute, the
    // same interval lands after that start; otherwise the timer runs to that start. At 10:00:00, a
    // pass ending at 10:05:00 gives 10:01:00, while one ending at 10:00:40 with the next at
    // 10:30:00 gives 10:30:00.
    if (m_activePassIdxCount != 0 && m_nextPassIdx > 0
        && now.msecsTo(passEnd(passes, m_nextPassIdx - 1)) > PrepassTxIntervalMs) {
        m_scheduleTimer->start(PrepassTxIntervalMs);
    } else if (next < PrepassTxIntervalMs) {
        m_scheduleTimer->start(PrepassTxIntervalMs);
    } else if (passToCome) {
        m_scheduleTimer->start(int(next));
    } else {
        // The latest transmission may still be unreported, and stopping now would drop its result,
        // so its report gets a limited time before the sequence fails.
        const quint64 sequenceId = m_sequenceId;
        const QPointer<TxSequenceEngine> self(this);
        waitForTxReport();
        // A stop during the wait has ended this sequence already.
        if (isCurrentSequence(self, sequenceId))
            fail(PassesUsedUpError);
        return;
    }
    updateCountdown();
}

// Blocks in a local event loop until the report is handled, the sequence stops, the engine is
// destroyed or the time runs out. User input is held back meanwhile, but timers and module data
// are still processed. The caller must check the engine and the sequence afterwards.
void TxSequenceEngine::waitForTxReport()
{
    // The report being handled right now is not awaited any more.
    if (!m_ackPending || m_handlingTxResponse)
        return;

    QEventLoop loop;
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("txReportWaitTimer"));
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer); // a coarse timer may end up to 5% early
    connect(timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A stop meanwhile leaves nothing to wait for.
    const auto quitWhenOver = [this, &loop] {
        if (!m_ackPending || !m_sequenceRunning)
            loop.quit();
    };
    // The loop is the context of these connections, so they end with it and the captured reference
    // is not used after this method returns.
    connect(this, &TxSequenceEngine::ackPendingChanged, &loop, quitWhenOver);
    connect(this, &TxSequenceEngine::sequenceRunningChanged, &loop, quitWhenOver);
    // The engine may go with its owner meanwhile, its timer with it.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    const QPointer<TxSequenceEngine> self(this);
    timer->start(TxReportWaitMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (self)
        delete timer;
}

// Judged by the end of the pass, so one in progress counts: at 12:05, a pass from 12:00 to 12:10
// qualifies, and its negative time to start makes the timer fire at once.
bool TxSequenceEngine::hasUpcomingNextPass() const
{
    const PrepassModel *nextPasses = m_res.nextPasses;
    return nextPasses->rowCount() > 0 && nextPasses->getStartUtc(0).isValid()
            && passEnd(nextPasses, 0) > m_res.programTime();
}

// Queues the current row on the module, then waits for the start of its pass. When a row is queued
// during a pass that start is already past, so the timer fires at once and onScheduleOver() takes
// the pass-end branch, which asks the module for its next pass again.
void TxSequenceEngine::schedulePrepassOnModuleTx()
{
    if (!m_sequenceRunning)
        return;
    // Outside the module's pass, the list must announce a pass to come: the
    // placeholder or a pass already over means the module computed none.
    if (m_res.nextPasses->rowCount() == 0 || (m_activePassIdxCount == 0 && !hasUpcomingNextPass())) {
        fail(NoNextPassError);
        return;
    }

    const quint64 sequenceId = m_sequenceId;
    const QPointer<TxSequenceEngine> self(this);
    if (!requestTx(true)) {
        // Nothing queued: the module would never report, the sequence never end.
        if (isCurrentSequence(self, sequenceId)) {
            fail(txFailedError(m_res.payloads->getMessage(m_currentPayloadIdx)));
            if (self && m_ackPending)
                setAckPendingState(false);
        }
        return;
    }
    if (!isCurrentSequence(self, sequenceId))
        return;

    if (armScheduleTimer(m_res.programTime().msecsTo(m_res.nextPasses->getStartUtc(0))))
        updateCountdown();
}

// Runs at each timer expiry, and directly when a transmission is due at once. Under the module's
// scheduling it sends nothing and switches between the start and the end of the pass.
void TxSequenceEngine::onScheduleOver()
{
    if (!m_sequenceRunning || m_sequenceCompleted)
        return;

    if (m_profile == TxManager::PREPASS_ON_MODULE) {
        Q_ASSERT(m_activePassIdxCount <= 1 && "Invalid value for m_activePassIdxCount");
        if (m_activePassIdxCount == 0)
            onModulePassStart();
        else
            onModulePassEnd();
        return;
    }

    // The counters move before the request, so they name the transmission being made when its
    // report comes in. Two rows of redundancy 2 give row 0 count 1, row 0 count 2, row 1 count 1,
    // row 1 count 2.
    if (m_currentRedundancyCount >= redundancyOf(m_currentPayloadIdx)) {
        if (m_currentPayloadIdx + 1 >= m_res.payloads->rowCount())
            return;
        ++m_currentPayloadIdx;
        m_currentRedundancyCount = 1;
    } else {
        ++m_currentRedundancyCount;
    }

    const quint64 sequenceId = m_sequenceId;
    const QPointer<TxSequenceEngine> self(this);
    const bool sent = requestTx(false);
    if (!isCurrentSequence(self, sequenceId))
        return;
    // After the last transmission no timer is armed; its report decides between a repeat and
    // completion. A refused request earlier in the list does not end the sequence, and the
    // schedule goes on to the next one.
    if (isLastTx()) {
        // No report will come for it, so nothing would ever end the repeat.
        if (!sent)
            fail(txFailedError(m_res.payloads->getMessage(m_currentPayloadIdx)));
        return;
    }
    scheduleNextTx();
}

// The count jumps to the full redundancy, so a single matching report completes the row. The timer
// then runs to the end of the pass.
void TxSequenceEngine::onModulePassStart()
{
    m_activePassIdxCount = 1;
    m_res.nextPasses->setIsActive(0, true);
    m_res.payloads->setStatus(m_currentPayloadIdx, Payload::ACTIVE);
    m_currentRedundancyCount = redundancyOf(m_currentPayloadIdx);
    armScheduleTimer(m_res.programTime().msecsTo(passEnd(m_res.nextPasses, 0)));
}

// Reached when the timer runs out with the pass marked active. The row goes back to waiting for
// the module's next pass and is not queued a second time.
void TxSequenceEngine::onModulePassEnd()
{
    m_activePassIdxCount = 0;
    if (!isPayloadValid(m_currentPayloadIdx))
        return;
    m_res.payloads->setStatus(m_currentPayloadIdx, Payload::PENDING);

    const quint64 sequenceId = m_sequenceId;
    const QPointer<TxSequenceEngine> self(this);
    requestSatelliteNextPass();
    if (!isCurrentSequence(self, sequenceId))
        return;
    // A failed request leaves the pass just ended in the list.
    if (!hasUpcomingNextPass()) {
        fail(NoNextPassError);
        return;
    }
    armScheduleTimer(m_res.programTime().msecsTo(m_res.nextPasses->getStartUtc(0)));
}

// A failure under the module's scheduling ends the sequence; in the other profiles it costs one
// transmission, unless that was the last. Without a running sequence it just clears the pending
// flag.
void TxSequenceEngine::processTxFailure()
{
    if (!m_ackPending)
        return;
    if (!m_sequenceRunning) {
        setAckPendingState(false);
        return;
    }
    if (m_profile != TxManager::PREPASS_ON_MODULE) {
        giveUpTransmission();
        return;
    }
    fail(txFailedError(m_res.payloads->getMessage(m_currentPayloadIdx)));
    if (m_ackPending)
        setAckPendingState(false);
}

// The failed transmission has already used up its count and is not made again. Whether it was the
// last is read first, since the signals sent below can run other code.
void TxSequenceEngine::giveUpTransmission()
{
    const bool last = isLastTx();
    m_res.payloads->setStatus(m_currentPayloadIdx, Payload::PENDING);
    setAckPendingState(false);
    // Only a report would have moved the sequence on from its last transmission.
    if (last)
        fail(txFailedError(m_res.payloads->getMessage(m_currentPayloadIdx)));
}

// Matches a report against the current row and moves the sequence on. Reports that are not awaited
// are ignored, and one arriving after a stop just clears the pending flag.
void TxSequenceEngine::processTxResponse(const QString &data)
{
    if (!m_ackPending)
        return;
    if (!m_sequenceRunning) {
        setAckPendingState(false);
        return;
    }

    // What follows may start requests, whose waits may outlive the engine.
    const QPointer<TxSequenceEngine> self(this);
    // While this is set, waitForTxReport() returns at once; otherwise it would wait for the very
    // report being handled. The former value is restored, so nested handling does not clear the
    // flag for the outer call.
    const bool wasHandling = std::exchange(m_handlingTxResponse, true);
    const auto handled = qScopeGuard([&] {
        if (self)
            m_handlingTxResponse = wasHandling;
    });
    const quint8 row = m_currentPayloadIdx;
    const QString message = m_res.payloads->getMessage(row);
    const bool moduleScheduling = m_profile == TxManager::PREPASS_ON_MODULE;

    // The report alone is converted to upper case, so the payload text must be held in upper case
    // to match.
    if (data.toUpper() != message) {
        m_res.logger->createLog(Logger::APP, QStringLiteral("Data ") + message + QStringLiteral(" could not be sent"));
        // The module still holds the queued payload and will report it.
        if (!moduleScheduling)
            giveUpTransmission();
        return;
    }

    m_res.logger->createLog(Logger::APP,
                            QStringLiteral("Data ") + message + QStringLiteral(" successfully transmitted! (")
                                    + QString::number(m_currentRedundancyCount) + QLatin1Char('/')
                                    + QString::number(m_res.payloads->getRedundancy(row)) + QLatin1Char(')'));
    m_res.payloads->setTxCount(row, m_currentRedundancyCount);

    const quint64 sequenceId = m_sequenceId;
    if (m_currentRedundancyCount >= redundancyOf(row)) {
        m_res.payloads->setStatus(row, Payload::COMPLETE);
        if (row + 1 < m_res.payloads->rowCount()) {
            const quint8 nextRow = row + 1;
            // Checked as soon as the previous row is complete, so a bad payload stops the sequence
            // now and not at the next expiry.
            if (!isPayloadValid(nextRow)) {
                if (self && m_ackPending)
                    setAckPendingState(false);
                return;
            }
            m_res.payloads->setStatus(nextRow, Payload::PENDING);
            emit currentIndexUpdated(nextRow);
            // Here the report moves to the next row; in the other profiles onScheduleOver() does
            // that when the timer expires. The pending flag stays set, because the row about to be
            // queued will be reported too.
            if (moduleScheduling) {
                ++m_currentPayloadIdx;
                scheduleNextTx();
                return;
            }
        }
    } else {
        m_res.payloads->setStatus(row, Payload::PENDING);
    }

    if (isLastTx()) {
        ++m_currentSequenceRepeatCount;
        emit currentSequenceRepeatCountChanged();
        m_res.logger->createLog(Logger::APP,
                                QStringLiteral("--- Tx SEQUENCE COMPLETE (")
                                        + QString::number(m_currentSequenceRepeatCount) + QLatin1Char('/')
                                        + QString::number(m_sequenceRepeatNum) + QStringLiteral(") ---"));
        // With two repeats requested, the first pass through the list gives 1 and schedules
        // another, the second gives 2 and completes.
        if (m_currentSequenceRepeatCount >= m_sequenceRepeatNum) {
            m_scheduleTimer->stop();
            // Makes onScheduleOver() ignore a late expiry. The sequence still counts as running
            // until stop() is called.
            m_sequenceCompleted = true;
            emit sequenceCompleted();
        } else {
            // Computed on the counters of the last transmission, so that
            // PERIODIC waits the payload interval.
            scheduleNextTx();
            // Scheduling may have failed and stopped the sequence, which has then been reset
            // already. Under the module's scheduling the deferred step runs after this reset and
            // so queues row 0, and its report stays awaited.
            if (isCurrentSequence(self, sequenceId)) {
                resetPayloadsTxStatus();
                m_res.payloads->setStatus(0, Payload::PENDING);
                emit currentIndexUpdated(0);
                if (moduleScheduling)
                    return;
            }
        }
    }

    if (self && m_ackPending)
        setAckPendingState(false);
}
