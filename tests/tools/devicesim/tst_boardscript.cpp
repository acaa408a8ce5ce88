/*
 * Checks the simulator's scripted answers in two ways: as text straight from the script, and as
 * lines that cross a pseudo-terminal and are decoded with the board's own patterns. In the second
 * way a request goes from the command handler through the serial port to the fake device, whose
 * responder asks the script, and the answer lines come back through a signal spy to the same
 * handler. The per-board tests run once for each row of the shared board table, so a mismatch
 * between a script and its board shows up under that board.
 */
#include "atcmdhandler.h"
#include "boardrows.h"
#include "boardfactory.h"
#include "boardscript.h"
#include "fakedevice.h"
#include "serialportmanager.h"
#include "utils.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString acknowledged = QStringLiteral("+OK");

} // namespace

// The simulator's board scripts against each board's own answer patterns, over
// a real serial port on a pseudo-terminal.
class TestBoardScript : public QObject
{
    Q_OBJECT

private slots:
    void everyAnswerDecodesWithItsBoard_data() { addBoardRows(); }
    void everyAnswerDecodesWithItsBoard();
    void everyPatternHasAnAnswer_data() { addBoardRows(); }
    void everyPatternHasAnAnswer();
    void requestsOutsideTheScript_data();
    void requestsOutsideTheScript();
    void hooksReplaceAnswers();
};

// Sends each scripted query, then each report, then one transmission, and waits for the answer to
// one before sending the next. The handler keeps its last decoded line, which the final check
// relies on.
void TestBoardScript::everyAnswerDecodesWithItsBoard()
{
    QFETCH(VyxBoard::Module, module);

    BoardScript script(module);
    FakeDevice device;
    QVERIFY(device.start());
    device.setResponder(script.responder());

    const std::unique_ptr<VyxBoard> board(
            BoardFactory::create(module, nullptr, BoardFactory::defaultBaudRate(module)));
    const AtCmdHandler::ResponsePatterns patterns = board->responsePatterns();
    AtCmdHandler handler(nullptr, patterns);
    SerialPortManager link;
    link.setSettings(board->serialSettings());
    QVERIFY(link.open(device.portName()));
    // The spy records only what is emitted after its creation, so it has to exist before the first
    // write.
    QSignalSpy received(&link, &SerialPortManager::doneReading);

    // Every line decodes, by the board's own pattern for its command. A failure
    // here returns from the lambda only: the callers stop on it.
    const auto checkLines = [&](AtCmdHandler::CmdId cmdId, qsizetype count) {
        // Waits with the event loop running, as the lines arrive asynchronously.
        QTRY_COMPARE(received.size(), count);
        for (const QList<QVariant> &arguments : std::as_const(received)) {
            const QString line = arguments.at(0).toString();
            QVERIFY2(handler.decode(line, false), qPrintable(line));
            // A bare +OK is a valid answer to any request here, and decodes as OK instead of the
            // command that was sent.
            const auto expected = line == acknowledged ? AtCmdHandler::OK : cmdId;
            QCOMPARE(handler.cmdId(), expected);
            QVERIFY2(patterns.contains(handler.cmdId()), qPrintable(line));
        }
        // Each count starts from zero; lines left here would be added to those of the next
        // request.
        received.clear();
    };

    for (const AtCmdHandler::CmdId cmdId : script.queries()) {
        const QByteArray query = handler.generateCmd(cmdId, {});
        // The script itself says how many lines to wait for. It takes the request without its line
        // ending, hence the trim.
        const qsizetype count = script.answer(QString::fromLatin1(query).trimmed()).size();
        QVERIFY(count > 0);
        link.write(query);
        checkLines(cmdId, count);
        if (QTest::currentTestFailed())
            return;
    }

    const QMap<AtCmdHandler::CmdId, QString> reports = script.reports();
    for (auto report = reports.cbegin(); report != reports.cend(); ++report) {
        // Reports come unasked, so the device sends them without a request.
        device.sendLine(report.value());
        checkLines(report.key(), 1);
        if (QTest::currentTestFailed())
            return;
    }

    // A transmission draws the board's report, which carries the message back.
    link.write(handler.generateCmd(AtCmdHandler::TX, { "0A0B0C0D" }));
    checkLines(AtCmdHandler::TX, 1);
    // A board such as the Roamlet only acknowledges a transmission: the last id is then OK and
    // there is no message to compare.
    if (!QTest::currentTestFailed() && handler.cmdId() == AtCmdHandler::TX)
        QCOMPARE(handler.data(0), QStringLiteral("0A0B0C0D"));
}

void TestBoardScript::everyPatternHasAnAnswer()
{
    QFETCH(VyxBoard::Module, module);

    // So that a dialogue can reach every answer the board's table knows.
    const BoardScript script(module);
    // The board only supplies its pattern table here; no port is opened, so the baud rate plays no
    // part.
    const std::unique_ptr<VyxBoard> board(BoardFactory::create(module, nullptr, 9600));
    const QList<AtCmdHandler::CmdId> queries = script.queries();
    const QList<AtCmdHandler::CmdId> reports = script.reports().keys();
    for (const AtCmdHandler::CmdId cmdId : board->responsePatterns().keys()) {
        if (cmdId == AtCmdHandler::OK || cmdId == AtCmdHandler::ERROR || cmdId == AtCmdHandler::TX)
            continue; // acknowledgements, errors and transmit reports answer settings
        QVERIFY2(queries.contains(cmdId) || reports.contains(cmdId),
                 qPrintable(Utils::enumToString<AtCmdHandler::CmdId>(cmdId)));
    }
}

void TestBoardScript::requestsOutsideTheScript_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("answer");

    const QStringList unknown { "+ERROR=6" };
    QTest::newRow("ping") << VyxBoard::ROAMLET << "AT+PING=?" << QStringList { acknowledged };
    QTest::newRow("setting a known command") << VyxBoard::VYX2 << "AT+POS=43.5,1.25" << QStringList { acknowledged };
    QTest::newRow("reset") << VyxBoard::MOX << "AT+RST=" << QStringList { acknowledged };
    QTest::newRow("query of a write-only command") << VyxBoard::MOX << "AT+TXDATA=?" << unknown;
    QTest::newRow("query the board lacks") << VyxBoard::VYX1 << "AT+POS=?" << unknown;
    QTest::newRow("setting the board lacks") << VyxBoard::ROAMLET << "AT+SAT=a,3,0" << unknown;
    QTest::newRow("unknown command") << VyxBoard::VYX2 << "AT+FOO=?" << unknown;
    QTest::newRow("not a request") << VyxBoard::VYX2 << "hello" << unknown;
    QTest::newRow("no board") << VyxBoard::NA << "AT+PING=?" << unknown;
    QTest::newRow("roamlet transmission") << VyxBoard::ROAMLET << "AT+TX=0A0B" << QStringList { acknowledged };
    // The report carries the message alone: 0A0B comes back, the option 0x4 does not.
    QTest::newRow("report quotes the message") << VyxBoard::VYX2 << "AT+TX=0A0B,0x4" << QStringList { "+TX=0,0A0B" };
}

void TestBoardScript::requestsOutsideTheScript()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, request);
    QFETCH(QStringList, answer);

    // The whole list is compared, so the number and order of the lines count too.
    QCOMPARE(BoardScript(module).answer(request), answer);
}

void TestBoardScript::hooksReplaceAnswers()
{
    BoardScript script(VyxBoard::VYX2);
    // Taken before any hook is set, as the reference for the last check.
    const QStringList original = script.answer(QStringLiteral("AT+ID=?"));

    script.setError(AtCmdHandler::ID, 5);
    // The error replaces the answer to the query and to the setting alike, while other commands
    // keep theirs.
    QCOMPARE(script.answer(QStringLiteral("AT+ID=?")), QStringList { "+ERROR=5" });
    QCOMPARE(script.answer(QStringLiteral("AT+ID=12")), QStringList { "+ERROR=5" });
    QCOMPARE(script.answer(QStringLiteral("AT+FW=?")), BoardScript(VyxBoard::VYX2).answer("AT+FW=?"));

    // Set while the error is still in place: the later hook wins.
    script.setAnswer(AtCmdHandler::ID, { "+ID=not hex" });
    QCOMPARE(script.answer(QStringLiteral("AT+ID=?")), QStringList { "+ID=not hex" });
    // An empty list means silence, not a return to the scripted answer.
    script.setAnswer(AtCmdHandler::ID, {});
    QVERIFY(script.answer(QStringLiteral("AT+ID=?")).isEmpty());

    script.clearHooks();
    QCOMPARE(script.answer(QStringLiteral("AT+ID=?")), original);
}

QTEST_GUILESS_MAIN(TestBoardScript)
#include "tst_boardscript.moc"
