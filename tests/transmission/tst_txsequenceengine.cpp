/*
 * Drives a TxManager through whole transmission sequences while the TxTestBench plays its
 * surroundings: the clock, the schedule timer's expiry, the transmit callback and the module's
 * next-pass answer. A test builds the manager with makeTx, sets redundancy and passes, calls
 * start, then alternates reports (processTxResponse) with fireSchedule and compares what was sent,
 * the interval armed next, the statuses and the errors. Hooks such as duringTx and duringNextPass
 * have to be set before the call that triggers them, and stored settings before makeTx. The bench
 * and the status list are shared by the helpers and renewed for each data row.
 */
#include "txtestbench.h"

#include "utils.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>

// Timelines of transmission sequences. The computer clock is frozen and the
// schedule timer's expiry is fired by hand, so that every step is exact; the
// last tests run each profile on real timers to prove the wiring.
class TestTxSequenceEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Periodic profile.
    void periodicTimeline();
    void periodicRepeats();
    void reportText_data();
    void reportText();
    void reportWithoutAwaitedReport();
    void invalidPayloadStopsAtPreviousCompletion();
    void invalidPayloadIsNeverSent_data();
    void invalidPayloadIsNeverSent();

    // Pre-pass profile.
    void prepassStart_data();
    void prepassStart();
    void prepassPacing_data();
    void prepassPacing();
    void prepassWithoutPasses();
    void prepassPassesUsedUp_data();
    void prepassPassesUsedUp();
    void passesEndingInTheSameSecond();
    void stopWhileReportAwaited();

    // Module-scheduled profile.
    void moduleTimelineWithRepeats();
    void moduleNextPayloadEndsThePass();
    void moduleComputedPassAlreadyEnded();
    void moduleStopFlushClearsReport();

    // Faults.
    void zeroRedundancy_data();
    void zeroRedundancy();
    void moduleCountLeftBehind_data();
    void moduleCountLeftBehind();
    void unusableNextPass_data();
    void unusableNextPass();
    void stopDuringCallback_data();
    void stopDuringCallback();
    void repeatEndAfterPassesUsedUp();
    void failedTransmission_data();
    void failedTransmission();
    void passTooFar_data();
    void passTooFar();

    // Real timers, end to end.
    void realTimers_data();
    void realTimers();

private:
    // The empty default leaves the choice of clock to the bench; realTimers is the one test that
    // passes a clock of its own.
    TxManager *makeTx(TxManager::Profile profile, const QStringList &messages, const UtcClock &clock = {});
    // (row, status) of every status the views were told, in order.
    QList<std::pair<int, int>> m_statuses;
    QStringList statusesOf(int row) const;
    // Each pair is a pass start and its duration, not its end: QTime(0, 15) means a pass of 15
    // minutes.
    void importPasses(const QList<std::pair<QDateTime, QTime>> &passes);
    // The fake module reports every transmission it accepts, from the event loop.
    void reportFromEventLoop(int delayMs = 0);

    std::unique_ptr<TxTestBench> m_bench;
};

namespace {

// Both texts are 4 bytes long, a length that LDA2 accepts, so a test can make one payload invalid
// while the other stays sendable. P0 holds hex letters, which is what makes its lower case form a
// different text in reportText_data.
const QString P0 = QStringLiteral("0A0B0C0D");
const QString P1 = QStringLiteral("11223344");

// The full text of the error expected when the sequence ends on a failed transmission;
// failedTransmission compares it exactly, line break included.
QString failedText(const QString &message)
{
    return QStringLiteral("Error: Data ") + message + QStringLiteral(" could not be sent.\nStopping sequence...");
}

} // namespace

// Qt Test calls this before each test function and again before each data row, so no pass, hook or
// recorded status carries over from one row to the next.
void TestTxSequenceEngine::init()
{
    m_bench = std::make_unique<TxTestBench>();
    m_statuses.clear();
}

// Runs also after a failed check, which returns early from the test function, so the bench is torn
// down in either case.
void TestTxSequenceEngine::cleanup()
{
    m_bench.reset();
}

// Makes the manager, selects the profile, adds the payloads and only then starts recording
// statuses. A test that stores its payloads in the settings passes an empty list here.
TxManager *TestTxSequenceEngine::makeTx(TxManager::Profile profile, const QStringList &messages,
                                         const UtcClock &clock)
{
    TxManager *tx = m_bench->makeTx(clock);
    tx->setSelectedProfile(profile);
    m_bench->addPayloads(messages);
    PayloadModel *payloads = tx->payloadListModel();
    // Connected after the payloads are added, so m_statuses begins with what the test itself
    // causes. The status is read at the moment of the signal, and a signal that repeats the same
    // status is recorded too; expected lists can therefore hold the same name several times in a
    // row. The manager is the context object, so the connection ends with it.
    connect(payloads, &PayloadModel::dataChanged, tx,
            [this, payloads](const QModelIndex &index, const QModelIndex &, const QList<int> &roles) {
                // Changes of other roles, such as the message or the count, are left out. Only the
                // first row of a changed range is recorded.
                if (roles.contains(PayloadModel::StatusRole))
                    m_statuses.append({ index.row(), payloads->data(index, PayloadModel::StatusRole).toInt() });
            });
    return tx;
}

// Picks the history of one payload out of the common list and turns it into enum names, so that a
// failed comparison shows readable text.
QStringList TestTxSequenceEngine::statusesOf(int row) const
{
    QStringList names;
    for (const auto &[r, status] : m_statuses) {
        if (r == row)
            names << Utils::enumToString<Payload::Status>(status);
    }
    return names;
}

// Goes through a real pass file and the manager's own import. The manager must exist already, so
// makeTx comes first.
void TestTxSequenceEngine::importPasses(const QList<std::pair<QDateTime, QTime>> &passes)
{
    m_bench->tx()->importPrepassData(m_bench->writePassFile(passes));
}

void TestTxSequenceEngine::reportFromEventLoop(int delayMs)
{
    // The report is posted with a timer and not delivered inside the callback, so even a delay of
    // 0 brings it only once an event loop runs. The text is copied into the inner lambda because
    // the call it comes from is over by then. A flush gets no report.
    m_bench->duringTx = [this, delayMs](const TxTestBench::TxCall &call) {
        if (call.flush)
            return;
        QTimer::singleShot(delayMs, m_bench->tx(), [this, data = call.data] { m_bench->tx()->processTxResponse(data); });
    };
}

// Period 5 min, redundancy 2, delay 60 s, two payloads, one repeat.
void TestTxSequenceEngine::periodicTimeline()
{
    // Two payloads with redundancy 2 make four transmissions: P0, 60 s, P0, 5 min, P1, 60 s, P1,
    // then the wait for the last report.
    TxManager *tx = makeTx(TxManager::PERIODIC, { P0, P1 });
    tx->periodicProfile()->setPeriod(5);
    tx->periodicProfile()->setRedundancy(2);
    tx->periodicProfile()->setDelay(60);
    QSignalSpy completed(tx, &TxManager::sequenceCompleted);
    QSignalSpy index(tx, &TxManager::currentIndexUpdated);

    tx->start(1);
    QVERIFY(tx->sequenceRunning());
    QCOMPARE(m_bench->sent(), QStringList { P0 });
    QVERIFY(tx->ackPending());
    // The delay, in seconds, separates the sends of one payload: 60 * 1000 = 60000 ms. The period,
    // in minutes, separates one payload from the next and shows up below as 5 * 60000 = 300000 ms.
    QCOMPARE(m_bench->scheduleInterval(), 60000);
    QCOMPARE(m_bench->timer(QStringLiteral("countdownTimer"))->interval(), 1000);
    QVERIFY(m_bench->timer(QStringLiteral("countdownTimer"))->isActive());
    QVERIFY(qAbs(tx->timeUntilNextTx() - 60) <= 1);

    tx->processTxResponse(P0);
    QVERIFY(!tx->ackPending());
    QVERIFY(m_bench->logged(QStringLiteral("Data 0A0B0C0D successfully transmitted! (1/2)")));
    QCOMPARE(tx->payloadListModel()->data(tx->payloadListModel()->index(0), PayloadModel::TxCountRole).toInt(), 1);

    // The second send of P0 uses up its redundancy, so the interval armed is now the period. It is
    // armed by the send itself, before the report comes.
    m_bench->fireSchedule();
    QCOMPARE(m_bench->sent(), (QStringList { P0, P0 }));
    QCOMPARE(m_bench->scheduleInterval(), 5 * 60000);
    tx->processTxResponse(P0);
    // The index moves to 1 once in the whole exchange, although P0 was sent twice: it follows
    // payloads, not transmissions.
    QCOMPARE(index.size(), 1);
    QCOMPARE(index.first().at(0).toInt(), 1);

    m_bench->fireSchedule();
    QCOMPARE(m_bench->sent(), (QStringList { P0, P0, P1 }));
    QCOMPARE(m_bench->scheduleInterval(), 60000);
    tx->processTxResponse(P1);
    m_bench->fireSchedule();
    QCOMPARE(m_bench->sent(), (QStringList { P0, P0, P1, P1 }));
    // The last transmission waits for its report, nothing else.
    QCOMPARE(m_bench->scheduleInterval(), -1);
    QCOMPARE(completed.size(), 0);

    tx->processTxResponse(P1);
    QVERIFY(m_bench->logged(QStringLiteral("--- Tx SEQUENCE COMPLETE (1/1) ---")));
    // Completion comes from the last report and not from a timer. The sequence still counts as
    // running afterwards, until stop() resets it.
    QCOMPARE(completed.size(), 1);
    QVERIFY(tx->sequenceRunning());
    QVERIFY(!tx->ackPending());
    // PENDING between the two ACTIVE entries is the wait between two sends of the same payload. P1
    // has one PENDING more in front, because it is waiting from the start while P0 is sent at
    // once.
    QCOMPARE(statusesOf(0), (QStringList { "ACTIVE", "PENDING", "ACTIVE", "COMPLETE" }));
    QCOMPARE(statusesOf(1), (QStringList { "PENDING", "ACTIVE", "PENDING", "ACTIVE", "COMPLETE" }));

    // Reset.
    tx->stop();
    QVERIFY(!tx->sequenceRunning());
    QCOMPARE(tx->timeUntilNextTx(), 0);
    QVERIFY(!m_bench->timer(QStringLiteral("countdownTimer"))->isActive());
    QVERIFY(m_bench->logged(QStringLiteral("--- Tx SEQUENCE STOP/RESET ---")));
    // The stop calls the transmit callback once more as a flush. The bench counts flushes apart,
    // so sent() still lists the four payloads. A total of one also shows that a periodic start
    // does not flush, unlike a module-scheduled one.
    QCOMPARE(m_bench->flushes(), 1);
    QCOMPARE(m_bench->sent().size(), 4);
}

// Redundancy 1 makes one repeat two transmissions, P0 and P1. The report of P1 closes the first of
// three repeats: the counts go back to 0, the index returns to 0 and the usual period is armed
// before P0 is sent again.
void TestTxSequenceEngine::periodicRepeats()
{
    TxManager *tx = makeTx(TxManager::PERIODIC, { P0, P1 });
    tx->periodicProfile()->setRedundancy(1);
    QSignalSpy index(tx, &TxManager::currentIndexUpdated);
    QSignalSpy repeats(tx, &TxManager::currentSequenceRepeatCountChanged);

    tx->start(3);
    tx->processTxResponse(P0);
    m_bench->fireSchedule();
    tx->processTxResponse(P1);

    QCOMPARE(repeats.size(), 1);
    QCOMPARE(int(tx->currentSequenceRepeatCount()), 1);
    QVERIFY(m_bench->logged(QStringLiteral("--- Tx SEQUENCE COMPLETE (1/3) ---")));
    QCOMPARE(index.constLast().at(0).toInt(), 0);
    PayloadModel *payloads = tx->payloadListModel();
    QCOMPARE(payloads->data(payloads->index(0), PayloadModel::TxCountRole).toInt(), 0);
    QCOMPARE(payloads->data(payloads->index(1), PayloadModel::TxCountRole).toInt(), 0);
    QCOMPARE(m_bench->scheduleInterval(), 5 * 60000);
    QVERIFY(!tx->ackPending());

    m_bench->fireSchedule();
    QCOMPARE(m_bench->sent(), (QStringList { P0, P1, P0 }));
}

// The report is compared with the payload without regard to letter case; a different or empty text
// counts as a failure.
void TestTxSequenceEngine::reportText_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("success");
    QTest::newRow("same text") << P0 << true;
    QTest::newRow("lower case") << P0.toLower() << true;
    QTest::newRow("other text") << P1 << false;
    QTest::newRow("empty") << QString() << false;
}

// P0 is not the last payload here, so a failed report does not end the sequence.
// failedTransmission covers the last one, where it does.
void TestTxSequenceEngine::reportText()
{
    QFETCH(QString, report);
    QFETCH(bool, success);

    TxManager *tx = makeTx(TxManager::PERIODIC, { P0, P1 });
    tx->periodicProfile()->setRedundancy(1);
    tx->start(1);
    tx->processTxResponse(report);

    PayloadModel *payloads = tx->payloadListModel();
    QVERIFY(!tx->ackPending());
    QVERIFY(tx->sequenceRunning());
    QCOMPARE(m_bench->logged(QStringLiteral("Data 0A0B0C0D successfully transmitted! (1/1)")), success);
    QCOMPARE(m_bench->logged(QStringLiteral("Data 0A0B0C0D could not be sent")), !success);
    // A report of another text is no success: nothing is counted or completed.
    QCOMPARE(payloads->data(payloads->index(0), PayloadModel::TxCountRole).toInt(), success ? 1 : 0);
    // With redundancy 1 a matching report completes P0 at once. After a wrong one it stays
    // PENDING, though it is not sent again: the next send is P1.
    QCOMPARE(statusesOf(0).constLast(), success ? QStringLiteral("COMPLETE") : QStringLiteral("PENDING"));
    // The sequence goes on either way.
    m_bench->fireSchedule();
    QCOMPARE(m_bench->sent(), (QStringList { P0, P1 }));
}

// No sequence was started, so no report is awaited and the call has to leave no trace: no signal,
// no log line, no status change.
void TestTxSequenceEngine::reportWithoutAwaitedReport()
{
    TxManager *tx = makeTx(TxManager::PERIODIC, { P0 });
    QSignalSpy pending(tx, &TxManager::ackPendingChanged);
    tx->processTxResponse(P0);
    QCOMPARE(pending.size(), 0);
    QVERIFY(m_bench->logs.isEmpty());
    QVERIFY(m_statuses.isEmpty());
}

void TestTxSequenceEngine::invalidPayloadStopsAtPreviousCompletion()
{
    TxManager *tx = makeTx(TxManager::PERIODIC, { P0, P1 });
    tx->modulationModel()->setModulation(ModulationModel::LDA2);
    tx->periodicProfile()->setRedundancy(1);
    QSignalSpy errors(tx, &TxManager::txErrorOccured);
    QSignalSpy stopped(tx, &TxManager::sequenceStopped);

    // P0 is valid and goes out. P1 is broken only after the start: 112233 is 3 bytes, and LDA2
    // takes multiples of 4 up to 24.
    tx->start(1);
    PayloadModel *payloads = tx->payloadListModel();
    payloads->setData(payloads->index(1), QStringLiteral("112233"), PayloadModel::MessageRole);
    QCOMPARE(payloads->getStatus(1), Payload::ERROR);
    // The report of P0 moves the sequence on to P1, and the check made there stops it. The
    // schedule is never fired in this test, so the error does not wait for the time of the next
    // send.
    tx->processTxResponse(P0);

    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(),
             QStringLiteral("Payload P1 (112233) is not correctly formatted.\r\nLength must be 4, 8, 12, 16, 20, 24 "
                            "bytes\r\n(minus two bytes if ack or downlink options are enabled)."));
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!tx->sequenceRunning());
    QVERIFY(!tx->ackPending());
    QCOMPARE(m_bench->scheduleInterval(), -1);
}

void TestTxSequenceEngine::invalidPayloadIsNeverSent_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<QString>("stored"); // the second payload, as the settings store holds it
    QTest::addColumn<int>("modulation");

    // Valid hex digits followed by a line break and a second command. Sent as it stands, it would
    // be more than one payload.
    const QString injected = QStringLiteral("0A0B0C0D\r\nAT+RST=");
    const int any = ModulationModel::UNKNOWN;
    QTest::newRow("periodic, a second command") << int(TxManager::PERIODIC) << injected << any;
    QTest::newRow("prepass, a second command") << int(TxManager::PREPASS) << injected << any;
    QTest::newRow("periodic, a parameter") << int(TxManager::PERIODIC) << "0A0B,0x4" << any;
    QTest::newRow("periodic, a size the modulation refuses") << int(TxManager::PERIODIC) << "112233"
                                                              << int(ModulationModel::LDA2);
}

// The schedule moves on to the next payload whether or not the report of the
// one before came: the payload is checked right before it is sent.
void TestTxSequenceEngine::invalidPayloadIsNeverSent()
{
    QFETCH(int, profile);
    QFETCH(QString, stored);
    QFETCH(int, modulation);

    // Written before makeTx, because the payload model finds its messages in the settings when the
    // manager is made. This way a text gets into the model without passing through addPayloads;
    // the two checks below confirm that it arrived unchanged and marked as an error.
    QSettings().setValue(QStringLiteral("Payloads/msg0"), P0);
    QSettings().setValue(QStringLiteral("Payloads/msg1"), stored);
    TxManager *tx = makeTx(TxManager::Profile(profile), {});
    tx->modulationModel()->setModulation(ModulationModel::Modulation(modulation));
    QCOMPARE(tx->payloadListModel()->getMessage(1), stored);
    QCOMPARE(tx->payloadListModel()->getStatus(1), Payload::ERROR);
    // Redundancy is set on the periodic profile and on the payload itself, so one body serves both
    // profiles: P0 is done after a single send and the next step is the second payload.
    tx->periodicProfile()->setRedundancy(1);
    tx->payloadListModel()->setRedundancy(0, 1);
    importPasses({ { m_bench->now.addSecs(-60), QTime(0, 15) } });
    // Advancing by zero seconds lets the manager take note of the current time without moving it.
    // The pass that began 60 s ago is then found in progress, which a prepass start needs in order
    // to send at once.
    m_bench->advanceSecs(0);
    QSignalSpy errors(tx, &TxManager::txErrorOccured);
    QSignalSpy stopped(tx, &TxManager::sequenceStopped);

    tx->start(1);
    QCOMPARE(m_bench->sent(), QStringList { P0 });
    m_bench->fireSchedule(); // no report of P0 came

    QCOMPARE(m_bench->sent(), QStringList { P0 });
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().at(0).toString().startsWith(QStringLiteral("Payload P1 (") + stored + ")"));
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!tx->sequenceRunning());
}

// A start inside a pass sends at once and plans the next send 60 s later. A start before the pass
// sends nothing and waits for the pass: 1800 s gives an interval of 1800000 ms.
void TestTxSequenceEngine::prepassStart_data()
{
    QTest::addColumn<int>("startOffset"); // pass start relative to now, seconds
    QTest::addColumn<bool>("sentAtOnce");
    QTest::addColumn<int>("countdown");
    QTest::newRow("pass in progress") << -120 << true << 60;
    QTest::newRow("30 minutes before") << 1800 << false << 1800;
}

void TestTxSequenceEngine::prepassStart()
{
    QFETCH(int, startOffset);
    QFETCH(bool, sentAtOnce);
    QFETCH(int, countdown);

    TxManager *tx = makeTx(TxManager::PREPASS, { P0 });
    importPasses({ { m_bench->now.addSecs(startOffset), QTime(0, 15) } });
    m_bench->advanceSecs(0);

    tx->start(1);
    QCOMPARE(m_bench->sent().size(), sentAtOnce ? 1 : 0);
    QCOMPARE(statusesOf(0).constFirst(), sentAtOnce ? QStringLiteral("ACTIVE") : QStringLiteral("PENDING"));
    QVERIFY2(qAbs(tx->timeUntilNextTx() - countdown) <= 1, qPrintable(QString::number(tx->timeUntilNextTx())));
    QCOMPARE(m_bench->scheduleInterval(), countdown * 1000);
}

// During a pass one transmission is planned per minute, as long as that minute still fits. With 90
// s left the next send at 60 s does; with 50 s left it does not, so the schedule jumps to the pass
// that starts 7200 s from now, 7200000 ms.
void TestTxSequenceEngine::prepassPacing_data()
{
    QTest::addColumn<int>("passLeft"); // seconds the pass in progress still lasts
    QTest::addColumn<int>("interval");
    QTest::newRow("90 s left: next minute") << 90 << 60000;
    QTest::newRow("50 s left: next pass") << 50 << 2 * 3600 * 1000;
}

void TestTxSequenceEngine::prepassPacing()
{
    QFETCH(int, passLeft);
    QFETCH(int, interval);

    TxManager *tx = makeTx(TxManager::PREPASS, { P0 });
    const QDateTime start = m_bench->now.addSecs(-60);
    // The first pass began 60 s ago and lasts 60 + passLeft seconds, so exactly passLeft remain:
    // for 90 it is 150 s long.
    importPasses({ { start, QTime(0, 0).addSecs(60 + passLeft) }, { m_bench->now.addSecs(7200), QTime(0, 10) } });
    m_bench->advanceSecs(0);
    // The index points at the first pass that has not begun. With one pass in progress it is 1,
    // the entry two hours away.
    QCOMPARE(tx->nextPassIdx(), 1ull);
    QVERIFY(m_bench->logged(QStringLiteral("1 satellite(s) available")));

    tx->start(1);
    QCOMPARE(m_bench->sent(), QStringList { P0 });
    QCOMPARE(m_bench->scheduleInterval(), interval);
}

// Without passes the start is refused before anything changes: the running flag never flips, and
// txCalls, which holds flushes as well as payloads, stays empty.
void TestTxSequenceEngine::prepassWithoutPasses()
{
    TxManager *tx = makeTx(TxManager::PREPASS, { P0 });
    QSignalSpy errors(tx, &TxManager::txErrorOccured);
    QSignalSpy running(tx, &TxManager::sequenceRunningChanged);
    tx->start(1);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(),
             QStringLiteral("Error: No prepass data imported.\nPlease import data as a CSV file retrieved from ArgosWeb."));
    QCOMPARE(running.size(), 0);
    QVERIFY(m_bench->txCalls.isEmpty());
}

void TestTxSequenceEngine::prepassPassesUsedUp_data()
{
    QTest::addColumn<bool>("stopDuringWait");
    QTest::newRow("report during the wait") << false;
    QTest::newRow("stop during the wait") << true;
}

// The last pass has less than a minute left after a transmission: the sequence
// waits for the awaited report, then stops. A stop (a disconnection, an ASSERT
// answer) during the wait has ended it already: no error then.
void TestTxSequenceEngine::prepassPassesUsedUp()
{
    QFETCH(bool, stopDuringWait);

    TxManager *tx = makeTx(TxManager::PREPASS, { P0 });
    // The pass lasts 110 s and began 60 s ago, so 50 s are left and the next minute no longer
    // fits. More sends are still due, as the count (1/4) in the log below shows, and there is no
    // further pass for them.
    importPasses({ { m_bench->now.addSecs(-60), QTime(0, 1, 50) } });
    m_bench->advanceSecs(0);
    // start() itself waits for the report and does not return before that, so the stop or the
    // report has to be prepared here and arrive from the event loop, 50 ms after the send.
    if (stopDuringWait)
        m_bench->duringTx = [tx](const TxTestBench::TxCall &call) {
            if (!call.flush)
                QTimer::singleShot(50, tx, [tx] { tx->stop(); });
        };
    else
        reportFromEventLoop(50);
    QSignalSpy errors(tx, &TxManager::txErrorOccured);

    QElapsedTimer elapsed;
    elapsed.start();
    tx->start(1);

    QVERIFY(elapsed.elapsed() < 3000);
    QVERIFY(!tx->sequenceRunning());
    // The timer of the wait must be gone once start() has returned, whichever way the wait ended.
    QVERIFY(!m_bench->timer(QStringLiteral("txReportWaitTimer")));
    if (stopDuringWait) {
        QCOMPARE(errors.size(), 0);
        // The stop ends the wait but not the expectation of a report: the payload was sent and its
        // report can still come, as in stopWhileReportAwaited.
        QVERIFY(tx->ackPending());
        QCOMPARE(m_bench->scheduleInterval(), -1);
        return;
    }
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(),
             QStringLiteral("Error: No more prepass data to continue Tx scheduling.\n"
                            "Please import new data from ArgosWeb.\nStopping sequence..."));
    // The report that came during the wait ended it.
    QVERIFY(m_bench->logged(QStringLiteral("Data 0A0B0C0D successfully transmitted! (1/4)")));
    QVERIFY(!tx->ackPending());
}

// Two passes overlap and end together, 600 s from now; they start at 300 s and 400 s. A third one
// starts at 3600 s and must survive.
void TestTxSequenceEngine::passesEndingInTheSameSecond()
{
    TxManager *tx = makeTx(TxManager::PREPASS, { P0 });
    const QDateTime end = m_bench->now.addSecs(600);
    importPasses({ { end.addSecs(-300), QTime(0, 5) },
                   { end.addSecs(-200), QTime(0, 0).addSecs(200) },
                   { m_bench->now.addSecs(3600), QTime(0, 10) } });
    // The clock goes to 350 s, inside the first pass, and then to 450 s, inside both, so each
    // start is seen by itself and the index reaches 2.
    m_bench->advanceTo(end.addSecs(-250));
    m_bench->advanceTo(end.addSecs(-150));
    QCOMPARE(tx->nextPassIdx(), 2ull);

    m_bench->logs.clear();
    QSignalSpy counters(tx, &TxManager::nextPassIdxChanged);
    // One step past the common end removes both passes. The index drops from 2 to 0 with one
    // signal and one log line for each pass, first 1 and then 0 available, not with a single jump.
    m_bench->advanceTo(end.addSecs(1));
    QCOMPARE(tx->prepassListModel()->rowCount(), 1);
    QCOMPARE(tx->nextPassIdx(), 0ull);
    QCOMPARE(counters.size(), 2);
    QCOMPARE(m_bench->logs.size(), 2);
    QVERIFY(m_bench->logs.at(0).endsWith(QLatin1String("1 satellite(s) available")));
    QVERIFY(m_bench->logs.at(1).endsWith(QLatin1String("0 satellite(s) available")));
}

// A report that arrives after the stop still clears the awaited flag, so the next sequence is not
// held up by it, but it touches no payload status and writes no log line.
void TestTxSequenceEngine::stopWhileReportAwaited()
{
    TxManager *tx = makeTx(TxManager::PREPASS, { P0 });
    importPasses({ { m_bench->now.addSecs(-60), QTime(0, 15) } });
    m_bench->advanceSecs(0);
    tx->start(1);
    QVERIFY(tx->ackPending());

    tx->stop();
    QVERIFY(!tx->sequenceRunning());
    QVERIFY(tx->ackPending());
    QCOMPARE(m_bench->scheduleInterval(), -1);

    m_statuses.clear();
    m_bench->logs.clear();
    tx->processTxResponse(P0);
    QVERIFY(!tx->ackPending());
    QVERIFY(m_statuses.isEmpty());
    QVERIFY(m_bench->logs.isEmpty());
}

void TestTxSequenceEngine::moduleTimelineWithRepeats()
{
    TxManager *tx = makeTx(TxManager::PREPASS_ON_MODULE, { P0 });
    QDateTime passStart = m_bench->now.addSecs(600);
    // The hook takes passStart by reference. Assigning it later in the test changes what the next
    // request is answered with. The second argument is the duration in milliseconds, 10 minutes.
    m_bench->duringNextPass = [&] { m_bench->setNextPass(passStart, 600000); };
    QSignalSpy completed(tx, &TxManager::sequenceCompleted);
    QSignalSpy index(tx, &TxManager::currentIndexUpdated);

    tx->start(2);
    // A module-scheduled start flushes the module and asks for the next pass, but sends nothing
    // yet. The payload is queued by a deferred step, which runDeferredStep runs by hand. The
    // report already counts as awaited before that step.
    QCOMPARE(m_bench->flushes(), 1);
    QCOMPARE(m_bench->nextPassCalls, 1);
    QVERIFY(tx->ackPending());
    QVERIFY(m_bench->sent().isEmpty());
    QVERIFY(m_bench->runDeferredStep());
    QCOMPARE(m_bench->sent(), QStringList { P0 });
    QCOMPARE(m_bench->scheduleInterval(), 600000);

    // The first expiry is the start of the pass, and it arms its end: the duration of 600000 ms,
    // which happens to equal the wait before it.
    m_bench->advanceTo(passStart);
    m_bench->fireSchedule();
    QVERIFY(tx->prepassProfile()->nextPassModel()->getIsActive(0));
    QCOMPARE(m_bench->scheduleInterval(), 600000);
    m_bench->advanceSecs(100);
    tx->processTxResponse(P0);
    // The payload was handed over once and one report came, yet it counts as all four repetitions,
    // unlike in the other profiles, where each send has its own report.
    QVERIFY(m_bench->logged(QStringLiteral("Data 0A0B0C0D successfully transmitted! (4/4)")));
    QVERIFY(m_bench->logged(QStringLiteral("--- Tx SEQUENCE COMPLETE (1/2) ---")));
    QCOMPARE(index.constLast().at(0).toInt(), 0);
    // The report stays awaited for the new repeat.
    QVERIFY(tx->ackPending());

    // Queued again; its pass has started, so the pass ends at once.
    QVERIFY(m_bench->runDeferredStep());
    QCOMPARE(m_bench->sent(), (QStringList { P0, P0 }));
    QCOMPARE(m_bench->scheduleInterval(), 0);
    // Set before the expiry, because it is the expiry that asks for the next pass: 5400 s gives
    // 5400000 ms.
    passStart = m_bench->now.addSecs(5400);
    m_bench->fireSchedule();
    QCOMPARE(m_bench->nextPassCalls, 2);
    QCOMPARE(m_bench->scheduleInterval(), 5400 * 1000);

    m_bench->advanceTo(passStart);
    m_bench->fireSchedule();
    // The payload queued above is reported inside the new pass, which ends the second and last
    // repeat. Nothing stays awaited or planned.
    tx->processTxResponse(P0);
    QVERIFY(m_bench->logged(QStringLiteral("--- Tx SEQUENCE COMPLETE (2/2) ---")));
    QCOMPARE(completed.size(), 1);
    QVERIFY(!tx->ackPending());
    QCOMPARE(m_bench->scheduleInterval(), -1);
}

void TestTxSequenceEngine::moduleNextPayloadEndsThePass()
{
    TxManager *tx = makeTx(TxManager::PREPASS_ON_MODULE, { P0, P1 });
    QDateTime passStart = m_bench->now.addSecs(60);
    m_bench->duringNextPass = [&] { m_bench->setNextPass(passStart, 600000); };
    tx->start(1);
    QVERIFY(m_bench->runDeferredStep());
    QCOMPARE(m_bench->sent(), QStringList { P0 });
    m_bench->advanceTo(passStart);
    m_bench->fireSchedule();

    // P0 is reported as soon as its pass has begun. P1 is queued right away, and the current pass
    // is closed with an interval of 0, so the next expiry asks for a new pass for it.
    tx->processTxResponse(P0);
    QVERIFY(tx->ackPending());
    QVERIFY(m_bench->runDeferredStep());
    QCOMPARE(m_bench->sent(), (QStringList { P0, P1 }));
    QCOMPARE(m_bench->scheduleInterval(), 0);
    passStart = m_bench->now.addSecs(3000);
    m_bench->fireSchedule();
    QCOMPARE(m_bench->nextPassCalls, 2);
    QCOMPARE(m_bench->scheduleInterval(), 3000 * 1000);
    // Three signals, none of them ACTIVE: P1 is queued, but its pass is still 3000 s away.
    QCOMPARE(statusesOf(1), (QStringList { "PENDING", "PENDING", "PENDING" }));
}

void TestTxSequenceEngine::moduleComputedPassAlreadyEnded()
{
    TxManager *tx = makeTx(TxManager::PREPASS_ON_MODULE, { P0 });
    const QDateTime passStart = m_bench->now.addSecs(60);
    m_bench->duringNextPass = [&] { m_bench->setNextPass(passStart, 60000); };
    tx->start(1);
    QVERIFY(m_bench->runDeferredStep());
    QCOMPARE(m_bench->sent(), QStringList { P0 });
    // The pass lasts 60 s, but the expiry is handled 600 s after its start. The time left would be
    // 60 - 600 = -540 s, and the interval has to be 0 instead of a negative number.
    m_bench->advanceTo(passStart.addSecs(600));
    m_bench->fireSchedule();
    QCOMPARE(m_bench->scheduleInterval(), 0);
}

void TestTxSequenceEngine::moduleStopFlushClearsReport()
{
    TxManager *tx = makeTx(TxManager::PREPASS_ON_MODULE, { P0 });
    m_bench->duringNextPass = [&] { m_bench->setNextPass(m_bench->now.addSecs(60), 60000); };
    // The module manager of a VYX2 empties the module's queue, which ends the wait.
    m_bench->duringTx = [&](const TxTestBench::TxCall &call) {
        if (call.flush && tx->ackPending())
            tx->setAckPending(false);
    };
    tx->start(1);
    // The event loop runs the deferred step here instead of runDeferredStep. The two flushes
    // counted at the end are the one at start and the one at stop.
    QTRY_COMPARE(m_bench->sent(), QStringList { P0 });
    QVERIFY(tx->ackPending());
    tx->stop();
    QVERIFY(!tx->ackPending());
    QCOMPARE(m_bench->flushes(), 2);
}

// The redundancy is kept in 8 bits, so a stored 256 becomes 256 - 256 = 0 and must behave like a
// stored 0.
void TestTxSequenceEngine::zeroRedundancy_data()
{
    QTest::addColumn<int>("storedRedundancy");
    QTest::newRow("stored 0") << 0;
    QTest::newRow("256 cut to 0") << 256;
}

// Every payload is sent once, and the sequence ends at the last one.
void TestTxSequenceEngine::zeroRedundancy()
{
    QFETCH(int, storedRedundancy);

    QSettings().setValue(QStringLiteral("Tx/Periodic/redundancy"), storedRedundancy);
    QSettings().setValue(QStringLiteral("Payloads/msg0"), P0);
    QSettings().setValue(QStringLiteral("Payloads/msg1"), P1);
    TxManager *tx = makeTx(TxManager::PERIODIC, {});
    QCOMPARE(int(tx->payloadListModel()->getRedundancy(1)), 0);
    QSignalSpy completed(tx, &TxManager::sequenceCompleted);

    tx->start(1);
    tx->processTxResponse(P0);
    // With redundancy 0 one send already completes P0, so the period is armed and not the delay
    // between repetitions.
    QCOMPARE(m_bench->scheduleInterval(), 5 * 60000);
    m_bench->fireSchedule();
    QCOMPARE(m_bench->scheduleInterval(), -1);
    tx->processTxResponse(P1);
    // One expiry too many after the end: it must send nothing, so the list below still holds two
    // payloads.
    m_bench->fireSchedule();

    QCOMPARE(m_bench->sent(), (QStringList { P0, P1 }));
    QCOMPARE(completed.size(), 1);
}

// The three ways out of a pass: a stop, a completion followed by a stop, and a mere change of
// profile while the sequence is still running.
void TestTxSequenceEngine::moduleCountLeftBehind_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("nextProfile");
    QTest::newRow("stopped in the pass, periodic") << "stop" << int(TxManager::PERIODIC);
    QTest::newRow("stopped in the pass, prepass") << "stop" << int(TxManager::PREPASS);
    QTest::newRow("completed in the pass, reset") << "complete" << int(TxManager::PERIODIC);
    QTest::newRow("switched in the pass") << "switch" << int(TxManager::PERIODIC);
}

// After a module-scheduled sequence ends inside the module's pass, the tick of
// another profile finds no pass in progress that is not there.
void TestTxSequenceEngine::moduleCountLeftBehind()
{
    QFETCH(QString, how);
    QFETCH(int, nextProfile);

    TxManager *tx = makeTx(TxManager::PREPASS_ON_MODULE, { P0 });
    m_bench->duringNextPass = [&] { m_bench->setNextPass(m_bench->now.addSecs(60), 600000); };
    tx->start(1);
    QVERIFY(m_bench->runDeferredStep());
    QCOMPARE(m_bench->sent(), QStringList { P0 });
    // The clock reaches the start of the module's pass and the expiry marks it as in progress, so
    // the engine's count of active passes is 1 when the sequence is ended.
    m_bench->advanceSecs(60);
    m_bench->fireSchedule();
    QCOMPARE(m_bench->engine()->activePassIdxCount(), 1ull);

    if (how == QLatin1String("complete")) {
        tx->processTxResponse(P0);
        tx->stop();
    } else if (how == QLatin1String("stop")) {
        tx->stop();
    }
    tx->setSelectedProfile(TxManager::Profile(nextProfile));
    QCOMPARE(m_bench->engine()->activePassIdxCount(), 0ull);

    m_bench->logs.clear();
    QSignalSpy counters(tx, &TxManager::nextPassIdxChanged);
    // No pass was imported, so two ticks must leave the index at 0, without a signal and without a
    // log line. A count left at 1 would stand for a pass that the list does not have.
    m_bench->advanceSecs(1);
    m_bench->advanceSecs(1);
    QCOMPARE(counters.size(), 0);
    QCOMPARE(tx->nextPassIdx(), 0ull);
    QVERIFY(!m_bench->logged(QStringLiteral("satellite(s) available")));

    // Imported passes are followed as usual afterwards.
    importPasses({ { m_bench->now.addSecs(-10), QTime(0, 10) } });
    m_bench->advanceSecs(1);
    QCOMPARE(tx->nextPassIdx(), 1ull);
    m_bench->advanceSecs(600);
    QCOMPARE(tx->nextPassIdx(), 0ull);
    QCOMPARE(tx->prepassListModel()->rowCount(), 0);
}

// An unusable answer is either none at all or a pass that is already over. In the last row the
// second request gets no answer, so the pass known from the first one is still there, although it
// has ended.
void TestTxSequenceEngine::unusableNextPass_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("nextPassCalls");
    QTest::addColumn<int>("queued");
    QTest::newRow("no answer at start") << "none" << 1 << 0;
    QTest::newRow("pass over at start") << "over" << 1 << 0;
    QTest::newRow("no answer at pass end") << "stale" << 2 << 1;
}

// The module gave no usable pass: one clear error, not request after request.
void TestTxSequenceEngine::unusableNextPass()
{
    QFETCH(QString, answer);
    QFETCH(int, nextPassCalls);
    QFETCH(int, queued);

    TxManager *tx = makeTx(TxManager::PREPASS_ON_MODULE, { P0 });
    // The bench has counted the request before it runs this hook, so nextPassCalls is 1 during the
    // first one. The pass of the "over" row ran from 600 s to 540 s ago.
    m_bench->duringNextPass = [&] {
        if (answer == QLatin1String("over"))
            m_bench->setNextPass(m_bench->now.addSecs(-600), 60000);
        else if (answer == QLatin1String("stale") && m_bench->nextPassCalls == 1)
            m_bench->setNextPass(m_bench->now.addSecs(60), 60000);
    };
    QSignalSpy errors(tx, &TxManager::txErrorOccured);

    tx->start(1);
    if (answer == QLatin1String("stale")) {
        QTRY_COMPARE(m_bench->sent().size(), 1);
        // The pass runs from 60 s to 120 s: the first expiry is its start, the second its end,
        // where the next pass is requested.
        m_bench->advanceSecs(60);
        m_bench->fireSchedule();
        m_bench->advanceSecs(60);
        m_bench->fireSchedule();
    }
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("Error: No satellite pass was computed/predicted!"));
    QVERIFY(!tx->sequenceRunning());
    // Gives the event loop time for any further request or send; the counts below show that none
    // followed.
    QTest::qWait(50);
    QCOMPARE(m_bench->nextPassCalls, nextPassCalls);
    QCOMPARE(m_bench->sent().size(), queued);
    QCOMPARE(m_bench->scheduleInterval(), -1);
}

// Each row names the point at which the stop arrives. The sent column is 0 where the stop comes
// before the module's queueing step, otherwise 1, as the transmission in question was already
// recorded.
void TestTxSequenceEngine::stopDuringCallback_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<QString>("during"); // the callback in which the stop arrives
    QTest::addColumn<int>("sent");
    QTest::addColumn<bool>("pendingAfter");

    QTest::newRow("periodic transmission") << int(TxManager::PERIODIC) << "tx" << 1 << true;
    QTest::newRow("prepass transmission") << int(TxManager::PREPASS) << "tx" << 1 << true;
    QTest::newRow("module, first next pass") << int(TxManager::PREPASS_ON_MODULE) << "nextpass1" << 0 << true;
    QTest::newRow("module, queueing") << int(TxManager::PREPASS_ON_MODULE) << "tx" << 1 << true;
    QTest::newRow("module, next pass at pass end") << int(TxManager::PREPASS_ON_MODULE) << "nextpass2" << 1 << true;
    QTest::newRow("module, before the deferred step") << int(TxManager::PREPASS_ON_MODULE) << "deferred" << 0
                                                      << true;
}

// A stop handled while a callback waits (the user's Stop, an ASSERT answer,
// a disconnection) leaves the sequence stopped for good.
void TestTxSequenceEngine::stopDuringCallback()
{
    QFETCH(int, profile);
    QFETCH(QString, during);
    QFETCH(int, sent);
    QFETCH(bool, pendingAfter);

    TxManager *tx = makeTx(TxManager::Profile(profile), { P0, P1 });
    importPasses({ { m_bench->now.addSecs(-60), QTime(0, 15) } });
    m_bench->advanceSecs(0);

    // The stop is handled from the event loop that the callback spins.
    const auto stopInsideEventLoop = [tx] {
        QEventLoop loop;
        QTimer::singleShot(0, tx, [tx] { tx->stop(); });
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    };
    m_bench->duringTx = [&](const TxTestBench::TxCall &call) {
        if (!call.flush && during == QLatin1String("tx"))
            stopInsideEventLoop();
    };
    m_bench->duringNextPass = [&] {
        // The pass has already begun, so the module rows can fire its start and end without moving
        // the clock. The number in "nextpass1" and "nextpass2" picks the request in which the stop
        // happens.
        m_bench->setNextPass(m_bench->now.addSecs(-10), 600000);
        if (during == QStringLiteral("nextpass%1").arg(m_bench->nextPassCalls))
            stopInsideEventLoop();
    };

    tx->start(1);
    if (during == QLatin1String("deferred")) {
        // The stop falls between start() and the queueing step; the runDeferredStep check below
        // makes sure that the step was dropped.
        tx->stop();
    } else if (during == QLatin1String("nextpass2")) {
        QVERIFY(m_bench->runDeferredStep());
        m_bench->fireSchedule(); // pass start
        m_bench->fireSchedule(); // pass end
    }
    QTest::qWait(50);

    QVERIFY(!tx->sequenceRunning());
    QCOMPARE(m_bench->sent().size(), sent);
    QCOMPARE(m_bench->scheduleInterval(), -1);
    QVERIFY(!m_bench->timer(QStringLiteral("countdownTimer"))->isActive());
    QVERIFY(!m_bench->runDeferredStep());
    QCOMPARE(tx->ackPending(), pendingAfter);
    // The payloads were reset by the stop and stay so.
    QCOMPARE(statusesOf(0).constLast(), QStringLiteral("NONE"));

    // A sequence started afterwards runs on its own.
    if (tx->ackPending())
        tx->processTxResponse(P0);
    m_bench->txCalls.clear();
    m_bench->duringTx = nullptr;
    m_bench->duringNextPass = [&] { m_bench->setNextPass(m_bench->now.addSecs(60), 600000); };
    tx->start(1);
    QTRY_COMPARE(m_bench->sent(), QStringList { P0 });
}

// At the end of a repeat with no pass left, the report being handled is not
// waited for: the sequence stops at once.
void TestTxSequenceEngine::repeatEndAfterPassesUsedUp()
{
    // The pass has 30 s left. P0 with redundancy 1 is the whole repeat, so the start ends
    // normally; only its report opens the second repeat, which finds no pass. Waiting for a report
    // at that point could not end well, because the call that handles it would be waiting for
    // itself.
    TxManager *tx = makeTx(TxManager::PREPASS, { P0 });
    tx->payloadListModel()->setRedundancy(0, 1);
    importPasses({ { m_bench->now.addSecs(-60), QTime(0, 1, 30) } });
    m_bench->advanceSecs(0);
    QSignalSpy errors(tx, &TxManager::txErrorOccured);

    tx->start(2);
    QCOMPARE(m_bench->sent(), QStringList { P0 });
    QElapsedTimer elapsed;
    elapsed.start();
    tx->processTxResponse(P0);
    QVERIFY2(elapsed.elapsed() < 1000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().at(0).toString().startsWith(QLatin1String("Error: No more prepass data")));
    QVERIFY(!tx->sequenceRunning());
    QVERIFY(!tx->ackPending());
}

// A failure ends the sequence only if it hits the last transmission. With redundancy 2 the first
// one is followed by another, so the schedule goes on with the delay of 60 s.
void TestTxSequenceEngine::failedTransmission_data()
{
    QTest::addColumn<int>("profile");
    // refused: the callback fails; report: the module reports another text;
    // failure: the module reports that the transmission failed
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("redundancy");
    QTest::addColumn<bool>("stops");

    QTest::newRow("periodic, last refused") << int(TxManager::PERIODIC) << "refused" << 1 << true;
    QTest::newRow("prepass, last refused") << int(TxManager::PREPASS) << "refused" << 1 << true;
    QTest::newRow("module, queueing refused") << int(TxManager::PREPASS_ON_MODULE) << "refused" << 1 << true;
    QTest::newRow("periodic, last reported wrong") << int(TxManager::PERIODIC) << "report" << 1 << true;
    QTest::newRow("periodic, earlier refused") << int(TxManager::PERIODIC) << "refused" << 2 << false;
    QTest::newRow("periodic, last failed") << int(TxManager::PERIODIC) << "failure" << 1 << true;
    QTest::newRow("prepass, last failed") << int(TxManager::PREPASS) << "failure" << 1 << true;
    QTest::newRow("module, queued payload failed") << int(TxManager::PREPASS_ON_MODULE) << "failure" << 1 << true;
    QTest::newRow("periodic, earlier failed") << int(TxManager::PERIODIC) << "failure" << 2 << false;
}

void TestTxSequenceEngine::failedTransmission()
{
    QFETCH(int, profile);
    QFETCH(QString, how);
    QFETCH(int, redundancy);
    QFETCH(bool, stops);

    TxManager *tx = makeTx(TxManager::Profile(profile), { P0 });
    tx->periodicProfile()->setRedundancy(uchar(redundancy));
    tx->payloadListModel()->setRedundancy(0, quint8(redundancy));
    importPasses({ { m_bench->now.addSecs(-60), QTime(0, 15) } });
    m_bench->advanceSecs(0);
    m_bench->duringNextPass = [&] { m_bench->setNextPass(m_bench->now.addSecs(60), 600000); };
    // For "refused" the transmit callback returns false. The bench records the payload even then,
    // so one entry in sent() is expected in every row.
    m_bench->txResult = how != QLatin1String("refused");
    QSignalSpy errors(tx, &TxManager::txErrorOccured);

    tx->start(1);
    QTRY_COMPARE(m_bench->sent().size(), 1);
    if (how == QLatin1String("report"))
        tx->processTxResponse(P1);
    else if (how == QLatin1String("failure"))
        tx->processTxFailure();
    // Lets steps still waiting in the event loop run before the result is checked.
    QTest::qWait(20);

    if (how == QLatin1String("refused"))
        QVERIFY(m_bench->logged(QStringLiteral("Unable to write Tx command")));
    QCOMPARE(tx->sequenceRunning(), !stops);
    QVERIFY(!tx->ackPending());
    if (stops) {
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().at(0).toString(), failedText(P0));
    } else {
        QCOMPARE(errors.size(), 0);
        QCOMPARE(m_bench->scheduleInterval(), 60000);
    }
}

// A timer interval is an int of milliseconds, at most 2147483647. 30 days are 2592000000 ms: too
// much for it, but within the range of the quint32 duration, so the value reaches the check uncut.
void TestTxSequenceEngine::passTooFar_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<qint64>("startSecs");
    QTest::addColumn<quint32>("durationMs");
    QTest::addColumn<int>("queued");

    const qint64 days30 = 30ll * 86400;
    QTest::newRow("imported pass") << int(TxManager::PREPASS) << days30 << quint32(600000) << 0;
    // The module rows expect one payload in the queue, as it is handed over before the wait is
    // worked out. An imported pass is waited for first, so nothing is sent.
    QTest::newRow("module's pass start") << int(TxManager::PREPASS_ON_MODULE) << days30 << quint32(600000) << 1;
    QTest::newRow("module's pass end") << int(TxManager::PREPASS_ON_MODULE) << qint64(60) << quint32(days30 * 1000)
                                       << 1;
}

// More than ~24.8 days does not fit a timer interval: a clear error, not an
// overflowed interval.
void TestTxSequenceEngine::passTooFar()
{
    QFETCH(int, profile);
    QFETCH(qint64, startSecs);
    QFETCH(quint32, durationMs);
    QFETCH(int, queued);

    TxManager *tx = makeTx(TxManager::Profile(profile), { P0 });
    importPasses({ { m_bench->now.addSecs(startSecs), QTime(0, 10) } });
    m_bench->duringNextPass = [&] { m_bench->setNextPass(m_bench->now.addSecs(startSecs), durationMs); };
    QSignalSpy errors(tx, &TxManager::txErrorOccured);

    tx->start(1);
    // Only the row with the overlong duration starts this soon. Its wait of 60 s fits; the error
    // comes at the start of the pass, when the interval to its end is worked out.
    if (startSecs < 3600) {
        QTRY_COMPARE(m_bench->sent().size(), 1);
        m_bench->advanceSecs(startSecs);
        m_bench->fireSchedule();
    }
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("Error: Next satellite pass date is too far from today!"));
    QVERIFY(!tx->sequenceRunning());
    QCOMPARE(m_bench->sent().size(), queued);
    QCOMPARE(m_bench->scheduleInterval(), -1);
}

void TestTxSequenceEngine::realTimers_data()
{
    QTest::addColumn<int>("profile");
    QTest::newRow("periodic") << int(TxManager::PERIODIC);
    QTest::newRow("prepass") << int(TxManager::PREPASS);
    QTest::newRow("module") << int(TxManager::PREPASS_ON_MODULE);
}

// The timers themselves drive the sequence to its end, with the fake module
// answering from the event loop.
void TestTxSequenceEngine::realTimers()
{
    QFETCH(int, profile);

    // The real clock replaces the frozen one, since the timers run in real time too. Period and
    // delay of 0 keep the periodic run short.
    TxManager *tx = makeTx(TxManager::Profile(profile), { P0 }, systemUtcNow);
    tx->periodicProfile()->setPeriod(0);
    tx->periodicProfile()->setDelay(0);
    tx->periodicProfile()->setRedundancy(2);
    if (profile != TxManager::PERIODIC)
        tx->payloadListModel()->setRedundancy(0, 1);
    // Pass files name whole seconds: the pass starts one to two seconds from now.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Adding 2000 minus the current milliseconds lands on a whole second: at .350 it adds 1650 ms,
    // at .999 it adds 1001 ms.
    importPasses({ { now.addMSecs(2000 - now.time().msec()), QTime(0, 10) } });
    // The module's pass starts soon after the payload is queued; its report
    // comes inside that pass.
    m_bench->duringNextPass = [&] { m_bench->setNextPass(tx->utcDateTime().addMSecs(300), 1500); };
    reportFromEventLoop(profile == TxManager::PREPASS_ON_MODULE ? 600 : 10);
    QSignalSpy completed(tx, &TxManager::sequenceCompleted);

    tx->start(1);
    // wait() sees only signals emitted while it runs. The reports come from the event loop, so the
    // sequence cannot complete inside start() and be missed here.
    QVERIFY(completed.wait(8000));
    QVERIFY(!tx->ackPending());
    QCOMPARE(m_bench->sent(), profile == TxManager::PERIODIC ? (QStringList { P0, P0 }) : QStringList { P0 });
    tx->stop();
}

// Starts a QCoreApplication, which is enough for the timers and event loops used here; no display
// is needed.
QTEST_GUILESS_MAIN(TestTxSequenceEngine)
#include "tst_txsequenceengine.moc"
