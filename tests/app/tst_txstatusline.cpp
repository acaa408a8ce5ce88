/*
 * Checks the text shown for a transmission sequence, first for fixed inputs and then while a pass
 * list changes underneath. The first two tests are tables: one for turning seconds into a clock
 * text, one for which state wins when several are set. The last keeps a single TxStatusLine
 * through the whole test and looks at both its text and its textChanged signal as passes are
 * added, activated, cleared and destroyed.
 */
#include "prepassmodel.h"
#include "txstatusline.h"

#include <QSignalSpy>
#include <QtTest>

#include <climits>

// The status line of a transmission sequence: its countdown, and what it says
// in each state of the sequence and profile.
class TestTxStatusLine : public QObject
{
    Q_OBJECT

private slots:
    void countdown_data();
    void countdown();
    void text_data();
    void text();
    void followsTheModulesPass();
};

void TestTxStatusLine::countdown_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nothing left") << 0 << "00:00:00";
    QTest::newRow("seconds") << 5 << "00:00:05";
    QTest::newRow("a minute less a second") << 59 << "00:00:59";
    QTest::newRow("a minute") << 60 << "00:01:00";
    QTest::newRow("an hour less a second") << 3599 << "00:59:59";
    QTest::newRow("an hour") << 3600 << "01:00:00";
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    QTest::newRow("3725 s") << 3725 << "01:02:05";
    QTest::newRow("a day less a second") << 86399 << "23:59:59";
    // The last value whose hours fit in two digits.
    QTest::newRow("100 hours less a second") << 359999 << "99:59:59";
    // Hours keep all of their digits.
    QTest::newRow("100 hours") << 360000 << "100:00:00";
    // 2147483647 = 596523 * 3600 + 847, and 847 = 14 * 60 + 7.
    QTest::newRow("the longest timer") << INT_MAX << "596523:14:07";
    // Below zero the countdown stays at zero and shows no sign.
    QTest::newRow("negative") << -1 << "00:00:00";
}

void TestTxStatusLine::countdown()
{
    QFETCH(int, seconds);
    QFETCH(QString, shown);

    QCOMPARE(TxStatusLine::countdown(seconds), shown);
}

void TestTxStatusLine::text_data()
{
    // Together the rows fix an order. Completed wins over everything. With module scheduling,
    // computing comes next, then a pass in progress, then the countdown. Without it, only the
    // awaited acknowledgement replaces the countdown.
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("moduleScheduling");
    QTest::addColumn<bool>("computing");
    QTest::addColumn<bool>("inPass");
    QTest::addColumn<bool>("ackPending");
    QTest::addColumn<QString>("text");

    QTest::newRow("periodic or pre-pass, waiting") << false << false << false << false << false
                                                   << "Next transmission in <b>01:02:05</b>";
    QTest::newRow("periodic or pre-pass, acknowledgement awaited") << false << false << false << false << true
                                                                   << "Waiting for ACK...";
    // Only the module's own scheduling follows its pass computation.
    QTest::newRow("periodic or pre-pass, a pass computed") << false << false << true << true << false
                                                           << "Next transmission in <b>01:02:05</b>";
    // An acknowledgement is awaited here too, but with module scheduling that alone does not bring
    // up the waiting text.
    QTest::newRow("module, before its pass") << false << true << false << false << true
                                             << "Next satellite pass in <b>01:02:05</b>";
    QTest::newRow("module, in its pass") << false << true << false << true << true
                                         << "Waiting for ACK... Remaining pass duration <b>01:02:05</b>";
    // The pass is still marked as in progress, and computing wins.
    QTest::newRow("module, computing its pass") << false << true << true << true << true
                                                << "Computing satellite next pass...";
    QTest::newRow("completed") << true << false << false << false << true << "Transmission complete!";
    QTest::newRow("completed, module") << true << true << true << true << true << "Transmission complete!";
}

void TestTxStatusLine::text()
{
    QFETCH(bool, completed);
    QFETCH(bool, moduleScheduling);
    QFETCH(bool, computing);
    QFETCH(bool, inPass);
    QFETCH(bool, ackPending);
    QFETCH(QString, text);

    PrepassModel nextPasses;
    // All rows use the same fixed time and still expect different texts, so being in a pass has to
    // come from the last argument and not from the clock.
    nextPasses.addPrepass(QStringLiteral("MA"), QDateTime(QDate(2026, 1, 5), QTime(10, 2), Qt::UTC), 720000, 45.0,
                          inPass);
    TxStatusLine line;
    line.setNextPasses(&nextPasses);
    line.setSequenceCompleted(completed);
    line.setModuleScheduling(moduleScheduling);
    line.setComputingNextPass(computing);
    line.setAckPending(ackPending);
    // 3725 s is the 01:02:05 in the expected texts.
    line.setSecondsToNextStep(3725);
    QCOMPARE(line.text(), text);
}

void TestTxStatusLine::followsTheModulesPass()
{
    TxStatusLine line;
    line.setModuleScheduling(true);
    line.setSecondsToNextStep(90);
    // Without a list, or with an empty one, no pass is in progress.
    QCOMPARE(line.text(), QStringLiteral("Next satellite pass in <b>00:01:30</b>"));
    PrepassModel nextPasses;
    line.setNextPasses(&nextPasses);
    QCOMPARE(line.text(), QStringLiteral("Next satellite pass in <b>00:01:30</b>"));

    // Created after the list was set, so it records only what changes in the list cause.
    QSignalSpy changed(&line, &TxStatusLine::textChanged);
    nextPasses.addPrepass(QStringLiteral("MA"), QDateTime(QDate(2026, 1, 5), QTime(10, 2), Qt::UTC), 720000, 45.0,
                          false);
    // The new pass is not in progress and the text stays as it was, yet the signal is expected: it
    // says that the text may have changed, not that it has.
    QVERIFY(!changed.isEmpty());
    // Emptied before each step, so that a signal from an earlier one cannot satisfy the next
    // check.
    changed.clear();
    nextPasses.setIsActive(0, true);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(line.text(), QStringLiteral("Waiting for ACK... Remaining pass duration <b>00:01:30</b>"));
    changed.clear();
    // Removes the pass while it is in progress, so the text has to fall back to the countdown for
    // the next one.
    nextPasses.clear();
    QVERIFY(!changed.isEmpty());
    QCOMPARE(line.text(), QStringLiteral("Next satellite pass in <b>00:01:30</b>"));

    // The list going away leaves no dangling pass behind.
    {
        PrepassModel shortLived;
        shortLived.addPrepass(QStringLiteral("MB"), QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC), 60000, 30.0,
                              true);
        // Replaces the first list, which is still alive, with one whose pass is already in
        // progress; the text must follow without a further change to the list.
        line.setNextPasses(&shortLived);
        QCOMPARE(line.text(), QStringLiteral("Waiting for ACK... Remaining pass duration <b>00:01:30</b>"));
    }
    // Nobody has called setNextPasses() since the model was destroyed at the end of the block, so
    // the line itself must have let go of it.
    QVERIFY(!line.nextPasses());
    QCOMPARE(line.text(), QStringLiteral("Next satellite pass in <b>00:01:30</b>"));
}

// Only a core application is created, so the test needs no display.
QTEST_GUILESS_MAIN(TestTxStatusLine)
#include "tst_txstatusline.moc"
