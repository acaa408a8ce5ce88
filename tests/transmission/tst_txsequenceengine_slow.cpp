#include "txtestbench.h"

#include <QElapsedTimer>
#include <QSignalSpy>

// Sequence cases that take real seconds: kept apart so that the quick test run
// can leave them out (CTest label "slow").
class TestTxSequenceEngineSlow : public QObject
{
    Q_OBJECT

private slots:
    void passesUsedUpWaitsForTheReport();
};

// The imported passes are used up while a report is awaited: the sequence
// waits for it at most 6 s, keeping the event loop running, then stops.
void TestTxSequenceEngineSlow::passesUsedUpWaitsForTheReport()
{
    TxTestBench bench;
    TxManager *tx = bench.makeTx();
    tx->setSelectedProfile(TxManager::PREPASS);
    bench.addPayloads({ QStringLiteral("0A0B0C0D") });
    tx->importPrepassData(bench.writePassFile({ { bench.now.addSecs(-60), QTime(0, 1, 50) } }));
    bench.advanceSecs(0);
    QSignalSpy errors(tx, &TxManager::txErrorOccured);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(100);

    QElapsedTimer elapsed;
    elapsed.start();
    tx->start(1);

    QVERIFY2(elapsed.elapsed() >= 5900 && elapsed.elapsed() < 7500, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(ticks > 40);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().at(0).toString().startsWith(QLatin1String("Error: No more prepass data")));
    QVERIFY(!tx->sequenceRunning());
    // The report is still awaited: it may yet come, or the disconnection gives it up.
    QVERIFY(tx->ackPending());
    QVERIFY(!bench.timer(QStringLiteral("txReportWaitTimer")));
}

QTEST_GUILESS_MAIN(TestTxSequenceEngineSlow)
#include "tst_txsequenceengine_slow.moc"
