#include "managerbench.h"
#include "txmanager.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>

using Cmd = AtCmdHandler;
// A request and its result: a bool, or nothing for the operations without one.
using Request = std::function<QVariant(VyxManager *)>;
Q_DECLARE_METATYPE(Request)

// How long each kind of request waits for a late answer, on real timers:
// 1000 ms as a rule, 5000 ms for the module's clock and pre-pass switch,
// 15000 ms for the pass-prediction read, the transmissions of VYX2 and MOX,
// their queue flush and the next-pass request.
class TestOperationTimeouts : public QObject
{
    Q_OBJECT

private slots:
    void lateAnswers_data();
    void lateAnswers();
};

void TestOperationTimeouts::lateAnswers_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<Request>("request");
    QTest::addColumn<Cmd::CmdId>("cmdId");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("answered");

    using M = VyxBoard;
    using V = VyxManager;
    const Payload::Options none;
    QTest::newRow("pre-pass switch query, 1000 ms") << M::VYX2 << Request([](V *m) {
        m->getPrepassEnable();
        return QVariant();
    }) << Cmd::PREPASS_EN << 1300 << false;
    QTest::newRow("pre-pass switch, 5000 ms")
            << M::VYX2 << Request([](V *m) { return QVariant(m->setPrepassEnable(true)); }) << Cmd::PREPASS_EN << 1300
            << true;
    QTest::newRow("module date, 5000 ms") << M::MOX << Request([](V *m) {
        m->getModuleUtcDate();
        return QVariant();
    }) << Cmd::UDATE << 1300 << true;
    QTest::newRow("pre-pass configuration, 15000 ms") << M::ROAMLET << Request([](V *m) {
        m->getPrepassConfig();
        return QVariant();
    }) << Cmd::PREPASS_CFG << 5300 << true;
    QTest::newRow("VYX2 transmission, 15000 ms")
            << M::VYX2 << Request([none](V *m) { return QVariant(m->requestTx("0A0B0C0D", none, false)); }) << Cmd::TX
            << 5300 << true;
    QTest::newRow("VYX1 transmission, 1000 ms")
            << M::VYX1 << Request([none](V *m) { return QVariant(m->requestTx("0A0B0C0D", none, false)); }) << Cmd::TX
            << 1300 << false;
    QTest::newRow("next pass, 15000 ms") << M::MOX << Request([](V *m) {
        m->getSatelliteNextPass();
        return QVariant();
    }) << Cmd::NEXTPASS << 5300 << true;
}

void TestOperationTimeouts::lateAnswers()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(Request, request);
    QFETCH(Cmd::CmdId, cmdId);
    QFETCH(int, delay);
    QFETCH(bool, answered);

    ManagerBench b(module);
    QVERIFY(b.start());
    QVERIFY(b.connect());
    b.device.setAnswerDelay(cmdId, delay);
    const qsizetype before = b.log.size();

    QElapsedTimer clock;
    clock.start();
    const QVariant result = request(b.manager.get());
    QCOMPARE(b.appLog(before).contains("[APP] AT command request timeout!"), !answered);
    if (result.isValid())
        QCOMPARE(result.toBool(), answered);
    if (answered)
        QVERIFY(clock.elapsed() >= delay);
    else
        QVERIFY(clock.elapsed() < delay);
}

QTEST_GUILESS_MAIN(TestOperationTimeouts)
#include "tst_operationtimeouts_slow.moc"
