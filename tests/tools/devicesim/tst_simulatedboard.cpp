/*
 * Runs a simulated board against a real SerialPortManager and compares the lines that come back
 * with the expected ones. A case calls open(), which starts the board before the link connects to
 * its port, and then mostly ask(), which sends a request, waits a fixed time and returns what the
 * spy m_lines caught. Delays, errors, fixed replies and hang-ups are set on the board object, so
 * its behaviour can change between two requests. Board, link and spy are shared members that
 * cleanup() releases after each case or data row.
 */
#include "boardrows.h"
#include "constants.h"
#include "serialportmanager.h"
#include "simulatedboard.h"
#include "utils.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

// The simulated boards as the program sees them: through a real serial port on
// the pseudo-terminal.
class TestSimulatedBoard : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void awakeBoardsAnswerWithoutEcho_data();
    void awakeBoardsAnswerWithoutEcho();
    void roamletSleepCycle();
    void roamletResetRestoresParameters();
    void lateAnswersKeepTheirOrder();
    void multiLineAnswersArePaced_data();
    void multiLineAnswersArePaced();
    void exactRepliesComeFirst();
    void transmissionsAreReportedOnceSent_data();
    void transmissionsAreReportedOnceSent();
    void answersGoOutByteByByte();
    void hangsUpInTheMiddleOfAnAnswer_data();
    void hangsUpInTheMiddleOfAnAnswer();

private:
    void open(VyxBoard::Module module);
    QStringList received() const;
    // Writes the request and returns the lines received within `ms`.
    QStringList ask(const QByteArray &request, int ms = 150);

    std::unique_ptr<SimulatedBoard> m_board;
    std::unique_ptr<SerialPortManager> m_link;
    std::unique_ptr<QSignalSpy> m_lines;
};

void TestSimulatedBoard::cleanup()
{
    // Reverse order of creation: the spy watches the link, and the link is connected to the
    // board's port.
    m_lines.reset();
    m_link.reset();
    m_board.reset();
}

void TestSimulatedBoard::open(VyxBoard::Module module)
{
    m_board = std::make_unique<SimulatedBoard>(module);
    QVERIFY(m_board->start());
    m_link = std::make_unique<SerialPortManager>();
    QVERIFY(m_link->open(m_board->portName()));
    // Attached last, so the list holds what is read from here on, one entry per doneReading
    // signal.
    m_lines = std::make_unique<QSignalSpy>(m_link.get(), &SerialPortManager::doneReading);
}

QStringList TestSimulatedBoard::received() const
{
    QStringList lines;
    for (const QList<QVariant> &arguments : std::as_const(*m_lines))
        lines.append(arguments.at(0).toString());
    return lines;
}

QStringList TestSimulatedBoard::ask(const QByteArray &request, int ms)
{
    // Clearing first keeps earlier lines out of the result. The wait runs the event loop and lasts
    // the full time, so an empty list means the board stayed silent for that long.
    m_lines->clear();
    m_link->write(request);
    QTest::qWait(ms);
    return received();
}

void TestSimulatedBoard::awakeBoardsAnswerWithoutEcho_data()
{
    // The Roamlet is left out because it starts asleep and would not answer.
    addBoardRows({ VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX });
}

void TestSimulatedBoard::awakeBoardsAnswerWithoutEcho()
{
    QFETCH(VyxBoard::Module, module);
    open(module);
    QVERIFY(m_board->isAwake());

    QCOMPARE(ask("AT+PING=?\r\n"), QStringList { "+OK" });
    QCOMPARE(ask("AT+NOPE=?\r\n"), QStringList { "+ERROR=6" });
    m_board->script().setError(AtCmdHandler::PING, 3);
    QCOMPARE(ask("AT+PING=?\r\n"), QStringList { "+ERROR=3" });
    m_board->script().setAnswer(AtCmdHandler::PING, {});
    QCOMPARE(ask("AT+PING=?\r\n"), QStringList());
    // Requests are recorded without their line ending, also those refused with an error or left
    // without an answer.
    QCOMPARE(m_board->requests(), (QStringList { "AT+PING=?", "AT+NOPE=?", "AT+PING=?", "AT+PING=?" }));

    // No idle sleep on the modules, whatever the setting.
    m_board->setIdleTimeout(20);
    // Three times the timeout just set, long enough for an idle sleep to show.
    QTest::qWait(60);
    QVERIFY(m_board->isAwake());
}

void TestSimulatedBoard::roamletSleepCycle()
{
    open(VyxBoard::ROAMLET);
    QVERIFY(!m_board->isAwake());
    QCOMPARE(ask("AT+PING=?\r\n"), QStringList()); // asleep: heard, not answered
    QCOMPARE(m_board->requests(), QStringList { "AT+PING=?" });

    m_lines->clear();
    m_board->pressButton();
    QTRY_COMPARE(received(), QStringList { "ROAMLET -- BUTTON PUSHED" });
    QCOMPARE(ask("AT+PING=?\r\n"), QStringList { "+OK" });

    // Idle time counts from the last request.
    m_board->setIdleTimeout(200);
    QTest::qWait(120);
    // The request comes 120 ms after the timeout was set and ask() waits another 120 ms. That
    // makes 240 ms in all, beyond the 200 ms limit, but about 120 ms since the request, so the
    // board must still be awake.
    QCOMPARE(ask("AT+PING=?\r\n", 120), QStringList { "+OK" });
    QVERIFY(m_board->isAwake());
    m_lines->clear();
    QTRY_COMPARE(received(), QStringList { "ROAMLET -- SLEEP" });
    QVERIFY(!m_board->isAwake());
    QCOMPARE(ask("AT+ID=?\r\n"), QStringList());

    m_board->setIdleTimeout(0);
    m_board->pressButton();
    // Lets the wake-up line arrive before ask() clears the list; otherwise it could turn up among
    // the answer's lines.
    QTest::qWait(50);
    QCOMPARE(ask("AT+ID=?\r\n"), QStringList { "+ID=4d2e8c" });
}

void TestSimulatedBoard::roamletResetRestoresParameters()
{
    open(VyxBoard::ROAMLET);
    m_board->pressButton();
    QTest::qWait(50);
    m_board->setResetDelay(100);
    // Waits 50 ms, less than the reset delay of 100 ms, so the acknowledgement stands alone. The
    // list is not cleared afterwards, which is why the next comparison expects both lines.
    QCOMPARE(ask("AT+RST=\r\n", 50), QStringList { "+OK" });
    QTRY_COMPARE(received(), (QStringList { "+OK", "ROAMLET -- PARAMETERS RESTORED" }));

    // A refused reset restores nothing.
    m_board->script().setError(AtCmdHandler::RST, 5);
    // 250 ms is well past the reset delay, so a restore line would have shown up.
    QCOMPARE(ask("AT+RST=\r\n", 250), QStringList { "+ERROR=5" });
}

void TestSimulatedBoard::lateAnswersKeepTheirOrder()
{
    open(VyxBoard::VYX2);
    m_board->setAnswerDelay(AtCmdHandler::ID, 150);
    QElapsedTimer clock;
    clock.start();
    // Both requests go out in one write. The second has no delay of its own, yet its answer must
    // stay behind the one held back for 150 ms.
    m_link->write("AT+ID=?\r\nAT+PING=?\r\n");
    QTRY_COMPARE(received().size(), 2);
    QVERIFY(clock.elapsed() >= 140);
    QCOMPARE(received(), (QStringList { "+ID=0b5e4a7c", "+OK" }));

    // A delay for every command, but where a command has its own.
    m_board->setAnswerDelay(100);
    m_board->setAnswerDelay(AtCmdHandler::ID, 0);
    clock.restart();
    QCOMPARE(ask("AT+ID=?\r\n", 50), QStringList { "+ID=0b5e4a7c" });
    QCOMPARE(ask("AT+PING=?\r\n", 50), QStringList());
    QTRY_COMPARE(received(), QStringList { "+OK" });
    // Counted from the restart: 50 ms spent in the first ask(), then the 100 ms delay of the
    // second command, 150 ms together with 10 ms of tolerance.
    QVERIFY(clock.elapsed() >= 140);
}

void TestSimulatedBoard::multiLineAnswersArePaced_data()
{
    QTest::addColumn<int>("stallMs");
    QTest::newRow("idle program") << 0;
    // A loaded machine: the program is held up longer than the line interval
    // right after the first line.
    QTest::newRow("program held up") << 250;
}

// Paced means that every line is read on its own before the board sends the
// next one, however late the event loop gets to the board's timer.
void TestSimulatedBoard::multiLineAnswersArePaced()
{
    QFETCH(int, stallMs);

    open(VyxBoard::MOX);
    const QStringList table = m_board->script().answer(QStringLiteral("AT+AOP=?"));
    QVERIFY(table.size() > 2);
    QCOMPARE(table.last(), QStringLiteral("+AOP=end"));

    m_board->setLineInterval(100);
    QSignalSpy sent(m_board.get(), &SimulatedBoard::sent);
    QList<qsizetype> sentWhenRead;
    connect(m_link.get(), &SerialPortManager::doneReading, this, [&] {
        // Notes how many lines the board had sent when each one was read. Good pacing gives 1, 2,
        // 3 and so on; a second line sent too early would make the first entry 2. The sleep blocks
        // this thread's event loop, so the board's timer is overdue when it ends.
        sentWhenRead.append(sent.size());
        if (sentWhenRead.size() == 1)
            QThread::msleep(stallMs);
    });
    m_link->write("AT+AOP=?\r\n");
    QTRY_COMPARE(received(), table);

    QCOMPARE(sent.size(), table.size());
    QList<qsizetype> oneByOne;
    for (qsizetype line = 1; line <= table.size(); ++line)
        oneByOne.append(line);
    QCOMPARE(sentWhenRead, oneByOne);
}

void TestSimulatedBoard::exactRepliesComeFirst()
{
    open(VyxBoard::VYX1);
    // The reply is tied to the exact request text and sent as given, even a line that is no answer
    // to it. Other requests still get the script's answer.
    m_board->addReply(QStringLiteral("AT+ID=?"), { "+ID=ab", "ROAMLET -- SLEEP" });
    QCOMPARE(ask("AT+ID=?\r\n"), (QStringList { "+ID=ab", "ROAMLET -- SLEEP" }));
    QCOMPARE(ask("AT+FW=?\r\n"), QStringList { "+FW=VYX1 FW 1.0.4" });
}

void TestSimulatedBoard::transmissionsAreReportedOnceSent_data()
{
    addBoardRows({ VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX });
}

// Taken at once, reported once sent: the report is no answer of the request,
// and the requests meanwhile do not wait for it.
void TestSimulatedBoard::transmissionsAreReportedOnceSent()
{
    QFETCH(VyxBoard::Module, module);
    open(module);

    QCOMPARE(ask("AT+TX=0A0B0C0D\r\n"), QStringList { "+OK" });
    // Answered while the transmission report is still to come, so the report blocks nothing.
    QCOMPARE(ask("AT+PING=?\r\n"), QStringList { "+OK" });
    m_lines->clear();
    QTRY_COMPARE(received(), QStringList { "+TX=0,0A0B0C0D" });

    // A hook answers for itself, report and all.
    m_board->script().setAnswer(AtCmdHandler::TX, { "+TX=2,0A0B" });
    QCOMPARE(ask("AT+TX=0A0B\r\n"), QStringList { "+TX=2,0A0B" });
}

void TestSimulatedBoard::answersGoOutByteByByte()
{
    open(VyxBoard::MOX);
    const QStringList table = m_board->script().answer(QStringLiteral("AT+AOP=?"));
    qsizetype bytes = 0;
    // Two bytes more per line for CR LF: "+AOP=end" counts as 10.
    for (const QString &line : table)
        bytes += line.size() + 2;

    m_board->setByteInterval(1);
    QElapsedTimer clock;
    clock.start();
    m_link->write("AT+AOP=?\r\n");
    QTRY_COMPARE(received(), table);
    // With 1 ms between bytes, n bytes have n - 1 gaps, hence the lower bound.
    QVERIFY(clock.elapsed() >= bytes - 1);
}

void TestSimulatedBoard::hangsUpInTheMiddleOfAnAnswer_data()
{
    QTest::addColumn<int>("linesSent");
    QTest::newRow("before the answer") << 0;
    QTest::newRow("after its first line") << 1;
}

void TestSimulatedBoard::hangsUpInTheMiddleOfAnAnswer()
{
    QFETCH(int, linesSent);

    open(VyxBoard::VYX2);
    const QStringList table = m_board->script().answer(QStringLiteral("AT+AOP=?"));
    QSignalSpy errors(m_link.get(), &SerialPortManager::serialError);
    m_board->hangUpAt(AtCmdHandler::AOP, linesSent);
    // The hang-up is tied to one command; another one is still answered.
    QCOMPARE(ask("AT+PING=?\r\n"), QStringList { "+OK" });

    m_lines->clear();
    m_link->write("AT+AOP=?\r\n");
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY(!m_board->device().isRunning());
    // The lines sent before the hang-up must still be delivered: none for 0, the first one for 1.
    QCOMPARE(received(), table.mid(0, linesSent));
}

// Supplies main() with an event loop but no GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSimulatedBoard)
#include "tst_simulatedboard.moc"
