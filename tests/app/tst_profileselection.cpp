/*
 * Runs ProfileSelection without any user interface. The mapping from board type and current
 * profile to the requested one is checked by plain calls to prepassRequest(), with no bench. The
 * changes themselves go through a ManagerBench: connect a board, set the starting profile, script
 * the reply, then act as one of the radios. Three results have to agree afterwards: the profile
 * returned to the caller, the profile held by the TxManager and the exact list of commands that
 * reached the simulated device.
 */
#include "managerbench.h"
#include "profileselection.h"

#include <QtTest>

// The rule of the profile radios against a simulated board of each type: the
// profile each radio asks for, the module's own pass scheduling switched on or
// off where the rule says, and the profile in force kept when the module
// refuses or stays silent.
class TestProfileSelection : public QObject
{
    Q_OBJECT

public:
    // Reply of the simulated module to AT+PREPASS_EN. Accepts installs nothing in the script, so
    // the board's usual reply stands. Q_ENUM makes the type usable as a test column.
    enum Answer { Accepts, Refuses, Silent };
    Q_ENUM(Answer)

private slots:
    void prepassRadioRequest_data();
    void prepassRadioRequest();
    void choose_data();
    void choose();
    void withoutBoardNothingChanges();
};

// addColumn() and QFETCH need a type known to Qt's meta-type system, and the declaration has to
// come before their first use with it.
Q_DECLARE_METATYPE(TxManager::Profile)

void TestProfileSelection::prepassRadioRequest_data()
{
    QTest::addColumn<VyxBoard::Module>("board");
    QTest::addColumn<TxManager::Profile>("selected");
    QTest::addColumn<TxManager::Profile>("requested");

    for (VyxBoard::Module board : { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX }) {
        const QByteArray name = QMetaEnum::fromType<VyxBoard::Module>().valueToKey(board);
        QTest::newRow(name + ", periodic") << board << TxManager::PERIODIC << TxManager::PREPASS;
        QTest::newRow(name + ", pre-pass") << board << TxManager::PREPASS << TxManager::PREPASS;
        QTest::newRow(name + ", on module") << board << TxManager::PREPASS_ON_MODULE << TxManager::PREPASS_ON_MODULE;
    }
    // The Roamlet ends at PREPASS_ON_MODULE from any starting profile, so the expected value is a
    // constant here.
    for (TxManager::Profile selected : { TxManager::PERIODIC, TxManager::PREPASS, TxManager::PREPASS_ON_MODULE })
        QTest::newRow(QByteArray("ROAMLET, ") + QMetaEnum::fromType<TxManager::Profile>().valueToKey(selected))
                << VyxBoard::ROAMLET << selected << TxManager::PREPASS_ON_MODULE;
}

void TestProfileSelection::prepassRadioRequest()
{
    QFETCH(VyxBoard::Module, board);
    QFETCH(TxManager::Profile, selected);
    QFETCH(TxManager::Profile, requested);

    QCOMPARE(ProfileSelection::prepassRequest(board, selected), requested);
}

void TestProfileSelection::choose_data()
{
    QTest::addColumn<VyxBoard::Module>("board");
    QTest::addColumn<TxManager::Profile>("selected");
    QTest::addColumn<bool>("prepassRadio"); // else the "Periodic" radio
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<TxManager::Profile>("result");

    // An empty list is a strict expectation: the row fails if any command at all is sent.
    const QStringList none;
    const QStringList disable { "AT+PREPASS_EN=0" };
    const QStringList enable { "AT+PREPASS_EN=1" };
    using P = TxManager::Profile;

    QTest::newRow("VYX1: pre-pass without a command") << VyxBoard::VYX1 << P::PERIODIC << true << Accepts << none << P::PREPASS;
    QTest::newRow("VYX1: periodic without a command") << VyxBoard::VYX1 << P::PREPASS << false << Accepts << none << P::PERIODIC;
    QTest::newRow("MOX: pre-pass without a command") << VyxBoard::MOX << P::PERIODIC << true << Accepts << none << P::PREPASS;
    // Only a VYX2 is told to leave its own scheduling.
    QTest::newRow("MOX: periodic from on-module") << VyxBoard::MOX << P::PREPASS_ON_MODULE << false << Accepts << none
                                                  << P::PERIODIC;
    QTest::newRow("VYX2: periodic from pre-pass") << VyxBoard::VYX2 << P::PREPASS << false << Accepts << none << P::PERIODIC;
    QTest::newRow("VYX2: periodic from on-module") << VyxBoard::VYX2 << P::PREPASS_ON_MODULE << false << Accepts << disable
                                                   << P::PERIODIC;
    QTest::newRow("VYX2: periodic refused") << VyxBoard::VYX2 << P::PREPASS_ON_MODULE << false << Refuses << disable
                                            << P::PREPASS_ON_MODULE;
    QTest::newRow("VYX2: periodic unanswered") << VyxBoard::VYX2 << P::PREPASS_ON_MODULE << false << Silent << disable
                                               << P::PREPASS_ON_MODULE;
    // The enabling command goes out again although the module already schedules its passes, while
    // the profile stays what it was.
    QTest::newRow("VYX2: on-module again") << VyxBoard::VYX2 << P::PREPASS_ON_MODULE << true << Accepts << enable
                                           << P::PREPASS_ON_MODULE;
    QTest::newRow("MOX: on-module refused") << VyxBoard::MOX << P::PREPASS_ON_MODULE << true << Refuses << enable
                                            << P::PREPASS_ON_MODULE;
    // The Roamlet is never told.
    QTest::newRow("ROAMLET: pre-pass") << VyxBoard::ROAMLET << P::PERIODIC << true << Refuses << none
                                       << P::PREPASS_ON_MODULE;
    // Refuses has no effect in the Roamlet rows: with no request there is nothing to refuse, so
    // the profile changes all the same.
    QTest::newRow("ROAMLET: periodic") << VyxBoard::ROAMLET << P::PREPASS_ON_MODULE << false << Refuses << none
                                       << P::PERIODIC;
}

void TestProfileSelection::choose()
{
    QFETCH(VyxBoard::Module, board);
    QFETCH(TxManager::Profile, selected);
    QFETCH(bool, prepassRadio);
    QFETCH(Answer, answer);
    QFETCH(QStringList, requests);
    QFETCH(TxManager::Profile, result);

    ManagerBench bench(board);
    QVERIFY(bench.start());
    QVERIFY(bench.connect());
    TxManager *tx = bench.manager->tx();
    tx->setSelectedProfile(selected);
    // Scripted after the connection, so that the reply concerns what the choice below sends. An
    // empty answer list means silence, as opposed to an error.
    if (answer == Refuses)
        bench.device.script().setError(AtCmdHandler::PREPASS_EN, 3);
    else if (answer == Silent)
        bench.device.script().setAnswer(AtCmdHandler::PREPASS_EN, {});

    ProfileSelection selection;
    selection.setManager(bench.manager.get());
    // choosePrepass() works out the profile itself, from the board and the profile in force; the
    // periodic radio names its profile.
    const TxManager::Profile shown = prepassRadio ? selection.choosePrepass() : selection.choose(TxManager::PERIODIC);
    QCOMPARE(shown, result);
    QCOMPARE(tx->selectedProfile(), result);
    QCOMPARE(bench.takeRequests(), requests);
}

// The bench is started but not connected. Leaving PREPASS_ON_MODULE on a VYX2 takes a command, as
// the rows above show, and here no link can carry it, so the old profile is returned and kept.
void TestProfileSelection::withoutBoardNothingChanges()
{
    ManagerBench bench(VyxBoard::VYX2);
    QVERIFY(bench.start());
    TxManager *tx = bench.manager->tx();
    tx->setSelectedProfile(TxManager::PREPASS_ON_MODULE);
    ProfileSelection selection;
    selection.setManager(bench.manager.get());
    QCOMPARE(selection.choose(TxManager::PERIODIC), TxManager::PREPASS_ON_MODULE);
    QCOMPARE(tx->selectedProfile(), TxManager::PREPASS_ON_MODULE);
    QVERIFY(bench.device.requests().isEmpty());
}

// No window is involved, so an application object without GUI is enough.
QTEST_GUILESS_MAIN(TestProfileSelection)
#include "tst_profileselection.moc"
