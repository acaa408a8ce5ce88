/*
 * Drives a SerialPortManager from the test thread against a FakeDevice and checks, mainly through
 * signal spies, what comes out: received lines, errors, dropped lines and port lists. init() gives
 * each test a fresh device and manager; tests that need a link go through openPort() or open the
 * port themselves. Received data arrives asynchronously, so the tests spin the event loop with the
 * QTRY macros, and wait a fixed time where the point is that nothing more may arrive. The last
 * group covers the list of ports, including one filled by a listing that runs on a worker thread.
 */
#include "fakedevice.h"
#include "randomflood.h"
#include "serialportmanager.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <termios.h>

#include <atomic>

// Makes the settings struct known to Qt's metatype system, so that it can be the type of a test
// data column.
Q_DECLARE_METATYPE(SerialPortSettings)

// The serial link against the scripted device on a real pseudo-terminal.
class TestSerialPortManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineSettingsReachThePort_data();
    void lineSettingsReachThePort();
    void openMissingPortFails();
    void openTwiceFails();
    void linesAreSplitAtLineFeeds_data();
    void linesAreSplitAtLineFeeds();
    void linesAreDeliveredWhileAHandlerWaits();
    void linesSplitAtEveryByteArriveWhole();
    void endlessLineIsDroppedInBoundedMemory();
    void floodOfRandomLinesArrivesWhole();
    void writtenLinesReachTheDevice();
    void lostDeviceIsReported();
    void closeForgetsPendingLines();
    void enumerateRefreshesTheList();
    void extraPortsFollowQtsList_data();
    void extraPortsFollowQtsList();
    void extraPortOpensLikeAnyPort();
    void listingStartedEarlierFillsTheList_data();
    void listingStartedEarlierFillsTheList();

private:
    bool openPort(const SerialPortSettings &settings = {});
    QStringList receivedLines(const QSignalSpy &spy) const;

    // Declared before the manager, so that implicit destruction would also take the manager down
    // first, in the order cleanup() uses.
    std::unique_ptr<FakeDevice> m_device;
    std::unique_ptr<SerialPortManager> m_manager;
};

void TestSerialPortManager::init()
{
    m_device = std::make_unique<FakeDevice>();
    // If this fails, init() returns with m_manager still null; Qt Test then skips the test
    // function, so no test body runs without a manager.
    QVERIFY(m_device->start());
    m_manager = std::make_unique<SerialPortManager>();
}

void TestSerialPortManager::cleanup()
{
    // The manager goes first, so that m_device still exists while the manager is torn down.
    m_manager.reset();
    m_device.reset();
}

// Hands over the settings before opening, so that they are in place when the port is set up. The
// result is that of open(), and callers wrap it in QVERIFY. Called without an argument it uses
// default-constructed settings.
bool TestSerialPortManager::openPort(const SerialPortSettings &settings)
{
    m_manager->setSettings(settings);
    return m_manager->open(m_device->portName());
}

// Takes the first argument of each recorded emission, in order of arrival, so that a whole
// sequence of lines can be compared at once.
QStringList TestSerialPortManager::receivedLines(const QSignalSpy &spy) const
{
    QStringList lines;
    for (const QList<QVariant> &args : spy)
        lines.append(args.at(0).toString());
    return lines;
}

void TestSerialPortManager::lineSettingsReachThePort_data()
{
    QTest::addColumn<SerialPortSettings>("settings");
    QTest::addColumn<speed_t>("speed");
    // Control-mode bits that must be on; clearFlags holds those that must be off. Outside these
    // two masks and the CSIZE field nothing is compared.
    QTest::addColumn<tcflag_t>("setFlags");
    QTest::addColumn<tcflag_t>("clearFlags");

    SerialPortSettings board;
    // Only the baud rate is set here. The rest of 8N1 comes from the struct's defaults, so the
    // first two rows depend on those as well.
    board.baudRate = QSerialPort::Baud9600;
    QTest::newRow("9600 8N1") << board << speed_t(B9600) << tcflag_t(CS8) << tcflag_t(PARENB | CSTOPB | CRTSCTS);

    // The object can be reused, because the first row already holds its own copy of the settings.
    board.baudRate = QSerialPort::Baud115200;
    QTest::newRow("115200 8N1") << board << speed_t(B115200) << tcflag_t(CS8)
                                << tcflag_t(PARENB | CSTOPB | CRTSCTS);

    // A pseudo-terminal forces 8 bits without parity; stop bits and flow control show.
    SerialPortSettings other;
    other.baudRate = QSerialPort::Baud19200;
    other.stopBits = QSerialPort::TwoStop;
    other.flowControl = QSerialPort::HardwareControl;
    QTest::newRow("19200 8N2 RTS/CTS") << other << speed_t(B19200) << tcflag_t(CS8 | CSTOPB | CRTSCTS)
                                       << tcflag_t(PARENB);
}

void TestSerialPortManager::lineSettingsReachThePort()
{
    QFETCH(SerialPortSettings, settings);
    QFETCH(speed_t, speed);
    QFETCH(tcflag_t, setFlags);
    QFETCH(tcflag_t, clearFlags);

    QVERIFY(openPort(settings));
    termios attributes;
    // Read back through the device object, not from the manager's own record of its settings.
    QVERIFY(m_device->lineSettings(&attributes));
    QCOMPARE(cfgetispeed(&attributes), speed);
    QCOMPARE(cfgetospeed(&attributes), speed);
    // The character size is a field of several bits and has to be compared whole. On Linux CS6 is
    // 0x10 and CS8 is 0x30, so a plain test for the CS6 bit would also accept CS8.
    QCOMPARE(attributes.c_cflag & CSIZE, setFlags & CSIZE);
    // In the 19200 row this leaves CSTOPB and CRTSCTS, which must both be on. In the 8N1 rows the
    // mask is 0 and the comparison holds trivially.
    QCOMPARE(attributes.c_cflag & (setFlags & ~CSIZE), setFlags & ~CSIZE);
    QCOMPARE(attributes.c_cflag & clearFlags, tcflag_t(0));
}

void TestSerialPortManager::openMissingPortFails()
{
    QSignalSpy errors(m_manager.get(), &SerialPortManager::serialError);
    // Has to be registered before the open. Qt Test also fails the test if the announced message
    // never comes, so this checks the logging too.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^DeviceNotFoundError:"));
    QVERIFY(!m_manager->open(QStringLiteral("/dev/no-such-vyx-port")));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Unable to open port /dev/no-such-vyx-port"));
}

void TestSerialPortManager::openTwiceFails()
{
    QVERIFY(openPort());
    // Created after the first open, so it records only what the second attempt emits. That attempt
    // is refused through the return value alone.
    QSignalSpy errors(m_manager.get(), &SerialPortManager::serialError);
    QVERIFY(!m_manager->open(m_device->portName()));
    QVERIFY(errors.isEmpty());

    // Still open and working.
    QSignalSpy lines(m_manager.get(), &SerialPortManager::doneReading);
    m_device->sendLine(QStringLiteral("+OK"));
    QTRY_COMPARE(lines.size(), 1);
}

void TestSerialPortManager::linesAreSplitAtLineFeeds_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("one line") << QList<QByteArray> { "+OK\r\n" } << QStringList { "+OK" };
    QTest::newRow("line in two chunks") << QList<QByteArray> { "+UDA", "TE=2023-1-5T9:3:7Z\r\n" }
                                        << QStringList { "+UDATE=2023-1-5T9:3:7Z" };
    QTest::newRow("two lines in one chunk") << QList<QByteArray> { "+OK\r\n+ID=12ab\r\n" }
                                            << QStringList { "+OK", "+ID=12ab" };
    // An empty line still counts as a line: once the CR is trimmed nothing is left, and one empty
    // string is delivered.
    QTest::newRow("lone CR LF") << QList<QByteArray> { "\r\n" } << QStringList { "" };
    QTest::newRow("blanks around") << QList<QByteArray> { " \t+OK  \r\n" } << QStringList { "+OK" };
    QTest::newRow("blanks inside kept") << QList<QByteArray> { "ROAMLET -- SLEEP\n" }
                                        << QStringList { "ROAMLET -- SLEEP" };
    // Neither chunk holds a line feed, so both stay pending and nothing is delivered.
    QTest::newRow("lone CR ends nothing") << QList<QByteArray> { "+OK\r", "+ID=1\r" } << QStringList();
    QTest::newRow("CR then LF later") << QList<QByteArray> { "+OK\r", "\n" } << QStringList { "+OK" };
    // Neither 0xff nor 0xfe can occur in UTF-8. Each becomes one replacement character, and the
    // line is delivered all the same.
    QTest::newRow("invalid utf-8") << QList<QByteArray> { "+RX=\xff\xfe\r\n" }
                                   << QStringList { QStringLiteral("+RX=\uFFFD\uFFFD") };
    QTest::newRow("utf-8") << QList<QByteArray> { "+RX=\xc3\xa9\n" } << QStringList { QStringLiteral("+RX=\u00e9") };
}

void TestSerialPortManager::linesAreSplitAtLineFeeds()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, lines);

    QVERIFY(openPort());
    QSignalSpy received(m_manager.get(), &SerialPortManager::doneReading);
    // The wait below allows 30 ms per chunk plus 150 ms, so 210 ms for two chunks. It is a fixed
    // wait because the row that expects no line must also be given time to produce a wrong one.
    m_device->sendChunks(chunks, 30);

    // Each chunk is handed out before the next is sent; a partial line gives nothing.
    QTest::qWait(30 * int(chunks.size()) + 150);
    QCOMPARE(receivedLines(received), lines);
}

void TestSerialPortManager::linesAreDeliveredWhileAHandlerWaits()
{
    QVERIFY(openPort());

    // The handler of the first line waits in a nested loop for the second, as a
    // device request does; the third arrives after both waits are over.
    QStringList order;
    // This flag and the two variables after it are shared by two nested runs of the same handler:
    // the run for +B starts while the run for +A is still inside wait.exec().
    bool secondArrivedDuringWait = false;
    bool waiting = false;
    QEventLoop *loop = nullptr;
    connect(m_manager.get(), &SerialPortManager::doneReading, this, [&](const QString &line) {
        order.append(line);
        if (line == QLatin1String("+A")) {
            QEventLoop wait;
            loop = &wait;
            waiting = true;
            // Upper limit for the wait. If +B is not delivered in the nested loop, the loop ends
            // after 3 s, waiting turns false, and the test fails instead of hanging.
            QTimer::singleShot(3000, &wait, &QEventLoop::quit);
            // Sent from inside the handler, so +B cannot have been read together with +A.
            m_device->sendLine(QStringLiteral("+B"));
            wait.exec(QEventLoop::ExcludeUserInputEvents);
            waiting = false;
            // The nested loop object dies at the end of this block; a later +B must not call
            // quit() on it.
            loop = nullptr;
        } else if (line == QLatin1String("+B")) {
            secondArrivedDuringWait = waiting;
            if (loop)
                loop->quit();
        }
    });

    m_device->sendLine(QStringLiteral("+A"));
    QTRY_COMPARE(order.size(), 2);
    QVERIFY(secondArrivedDuringWait);
    m_device->sendLine(QStringLiteral("+C"));
    QTRY_COMPARE(order.size(), 3);
    // Gives a repeated or late line time to show up before the order is compared.
    QTest::qWait(50);
    QCOMPARE(order, (QStringList { "+A", "+B", "+C" }));
}

void TestSerialPortManager::linesSplitAtEveryByteArriveWhole()
{
    QVERIFY(openPort());
    QSignalSpy received(m_manager.get(), &SerialPortManager::doneReading);
    const QByteArray line = "+FW=VYX 2.2.0 \xc3\xa9\r\n"; // a split inside the UTF-8 sequence too
    const QString text = QStringLiteral("+FW=VYX 2.2.0 \u00e9");

    // The line is 18 bytes long, which makes 17 split points. As one line arrives per pass, the
    // split position is also the number of lines expected so far.
    for (int at = 1; at < line.size(); ++at) {
        m_device->sendChunks({ line.left(at), line.mid(at) }, 20);
        QTRY_COMPARE(received.size(), at);
    }
    QList<QByteArray> bytes;
    for (const char byte : line)
        bytes.append(QByteArray(1, byte));
    m_device->sendChunks(bytes, 5);
    // The 17 lines sent in two parts and this one, sent byte by byte, make 18, again the length of
    // the line.
    QTRY_COMPARE(received.size(), int(line.size()));

    QTest::qWait(50);
    QCOMPARE(receivedLines(received), QStringList(line.size(), text));
}

void TestSerialPortManager::endlessLineIsDroppedInBoundedMemory()
{
    QVERIFY(openPort());
    QSignalSpy received(m_manager.get(), &SerialPortManager::doneReading);
    QSignalSpy dropped(m_manager.get(), &SerialPortManager::overlongLineDropped);
    qsizetype mostHeld = 0;
    QTimer sampler;
    // The peak cannot be read afterwards, so it is sampled about every millisecond whenever the
    // waits below process events.
    connect(&sampler, &QTimer::timeout, this, [&] { mostHeld = std::max(mostHeld, m_manager->pendingBytes()); });
    sampler.start(1);

    QTest::ignoreMessage(QtCriticalMsg, "Dropped a received line longer than 65536 bytes");
    m_device->sendRaw(randomFlood(false));
    // The drop has to be reported while the line is still unfinished, since its line feed is sent
    // only after this wait.
    QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 1, 30000);
    // The line feed that ends the dropped line, then a normal answer.
    m_device->sendRaw("\n+OK\r\n");
    // Only +OK may come through: whatever remains of the dropped line, up to its line feed, is
    // discarded with it.
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 30000);

    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("+OK"));
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.at(0).at(0).toInt(), int(LineSplitter::DefaultMaxLineLength));
    // The peak may reach the limit but not pass it. A failure prints the measured number of bytes.
    QVERIFY2(mostHeld <= LineSplitter::DefaultMaxLineLength, qPrintable(QString::number(mostHeld)));
    QCOMPARE(m_manager->pendingBytes(), qsizetype(0));
}

void TestSerialPortManager::floodOfRandomLinesArrivesWhole()
{
    const QByteArray flood = randomFlood(true);
    QStringList expected;
    // split() keeps empty pieces and also returns the text after the last line feed, so n line
    // feeds give n + 1 expected lines.
    for (const QByteArray &line : flood.split('\n')) {
        // Guards the test data, not the manager: a line that reached the limit could be dropped
        // and would upset the count below.
        QVERIFY(line.size() < LineSplitter::DefaultMaxLineLength);
        // Mirrors what is expected of the manager: white space and CR trimmed at both ends,
        // invalid UTF-8 replaced.
        expected.append(QString::fromUtf8(line.trimmed()));
    }
    // The flood's last, unfinished line ends at the next line feed.
    expected.append(QStringLiteral("+OK"));

    QVERIFY(openPort());
    QSignalSpy received(m_manager.get(), &SerialPortManager::doneReading);
    QSignalSpy dropped(m_manager.get(), &SerialPortManager::overlongLineDropped);
    m_device->sendRaw(flood);
    m_device->sendRaw("\n+OK\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), int(expected.size()), 30000);

    QCOMPARE(receivedLines(received), expected);
    QVERIFY(dropped.isEmpty());
}

void TestSerialPortManager::writtenLinesReachTheDevice()
{
    QVERIFY(openPort());
    m_manager->write("AT+PING=?\r\n");
    m_manager->write("AT+ID=?\r\n");
    // Two writes must come out as two requests, in order and without their line ends.
    QTRY_COMPARE(m_device->requests(), (QStringList { "AT+PING=?", "AT+ID=?" }));
}

void TestSerialPortManager::lostDeviceIsReported()
{
    QVERIFY(openPort());
    QSignalSpy errors(m_manager.get(), &SerialPortManager::serialError);
    // Static because a message handler is a plain function pointer: the lambda may not capture, so
    // it can only reach variables with static storage.
    static int diagnostics = 0;
    // The initialiser runs once per process; this resets the count if the test is run again.
    diagnostics = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {
        ++diagnostics;
    });
    m_device->hangUp();
    QTRY_VERIFY(!errors.isEmpty());

    // Reported once, and the vanished device does not keep waking the event loop.
    QTest::qWait(300);
    qInstallMessageHandler(previous);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("The evaluation kit is not reachable, it may have been unplugged"));
    // Up to four messages are accepted, while one message on each needless wake-up during the 300
    // ms would soon exceed that.
    QVERIFY2(diagnostics < 5, qPrintable(QString::number(diagnostics)));

    // The port can be closed and another one opened.
    m_manager->close();
    // The same manager goes on with a second device, so state left over from the lost one would
    // show here.
    FakeDevice other;
    QVERIFY(other.start());
    m_manager->setSettings({});
    QVERIFY(m_manager->open(other.portName()));
    QSignalSpy lines(m_manager.get(), &SerialPortManager::doneReading);
    other.sendLine(QStringLiteral("+OK"));
    QTRY_COMPARE(lines.size(), 1);
}

void TestSerialPortManager::closeForgetsPendingLines()
{
    QVERIFY(openPort());
    int handled = 0;
    connect(m_manager.get(), &SerialPortManager::doneReading, this, [&](const QString &) {
        ++handled;
        m_manager->close(); // a disconnection inside a line handler
    });
    // Sent in one piece, so +B and +C may already have been read when the handler of +A closes the
    // port.
    m_device->sendRaw("+A\r\n+B\r\n+C\r\n");
    QTRY_VERIFY(handled > 0);
    QTest::qWait(100);
    QCOMPARE(handled, 1);

    // A reopened port starts with no stray line.
    QVERIFY(openPort());
    // The handler is still connected, so a leftover +B would raise the count to 2.
    QTest::qWait(50);
    QCOMPARE(handled, 1);
}

void TestSerialPortManager::enumerateRefreshesTheList()
{
    QSignalSpy changed(m_manager.get(), &SerialPortManager::portListModelChanged);
    // Put into the model behind the manager's back: if the list were not rebuilt, this entry would
    // still be there.
    m_manager->portListModel()->setStringList({ "stale" });
    m_manager->enumerate();
    QCOMPARE(changed.size(), 1);
    QVERIFY(!m_manager->portListModel()->stringList().contains(QStringLiteral("stale")));
}

void TestSerialPortManager::extraPortsFollowQtsList_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("rebuilt");

    // No extra port: the list made at creation stands, not listed again.
    QTest::newRow("none") << QStringList() << QStringList() << false;
    QTest::newRow("blanks only") << QStringList { " ", "" } << QStringList() << false;
    QTest::newRow("two, in order") << QStringList { "/dev/pts/7", "/tmp/sim" }
                                   << QStringList { "/dev/pts/7", "/tmp/sim" } << true;
    // Trimming turns the four entries into the path, an empty text, the path again and another
    // empty text, which leaves one port.
    QTest::newRow("blanks and repeats dropped") << QStringList { " /dev/pts/7 ", "", "/dev/pts/7", "  " }
                                                << QStringList { "/dev/pts/7" } << true;
}

void TestSerialPortManager::extraPortsFollowQtsList()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, listed);
    QFETCH(bool, rebuilt);

    QSignalSpy changed(m_manager.get(), &SerialPortManager::portListModelChanged);
    m_manager->setExtraPorts(given);
    QCOMPARE(changed.size(), rebuilt ? 1 : 0);
    // The same paths again change nothing.
    m_manager->setExtraPorts(given);
    // Still 1 and not 2 in the rebuilt rows: even untidy input such as the path with blanks around
    // it is recognised as the list already set.
    QCOMPARE(changed.size(), rebuilt ? 1 : 0);
    QCOMPARE(m_manager->extraPorts(), listed);
    const QStringList ports = m_manager->portListModel()->stringList();
    // Only the tail is compared, because the ports before it depend on the machine. With nothing
    // listed, mid() starts at the end and gives an empty list, which matches.
    QCOMPARE(ports.mid(ports.size() - listed.size()), listed);

    // They stay after a refresh, which drops whatever else was put in the list.
    m_manager->portListModel()->setStringList({ "stale" });
    m_manager->enumerate();
    const QStringList refreshed = m_manager->portListModel()->stringList();
    QVERIFY(!refreshed.contains(QStringLiteral("stale")));
    QCOMPARE(refreshed.mid(refreshed.size() - listed.size()), listed);
}

void TestSerialPortManager::extraPortOpensLikeAnyPort()
{
    m_manager->setExtraPorts({ m_device->portName() });
    QCOMPARE(m_manager->portListModel()->stringList().constLast(), m_device->portName());
    // The name is taken from the model, as it would be when a user picks a port from the list.
    QVERIFY(m_manager->open(m_manager->portListModel()->stringList().constLast()));
    m_manager->write("AT+PING=?\r\n");
    QTRY_COMPARE(m_device->requests(), QStringList { "AT+PING=?" });
}

void TestSerialPortManager::listingStartedEarlierFillsTheList_data()
{
    QTest::addColumn<bool>("overAtCreation");

    QTest::newRow("over when the manager is created") << true;
    QTest::newRow("still under way") << false;
}

// The ports listed on a worker thread before the manager exists: the manager
// takes the names as it is created, waiting for them if need be, and lists
// nothing itself until "Refresh list".
void TestSerialPortManager::listingStartedEarlierFillsTheList()
{
    QFETCH(bool, overAtCreation);

    const QStringList listed { "ttyVYX0", "ttyVYX1" };
    // Atomic because the worker thread writes these values and the test thread reads them.
    std::atomic<int> listings { 0 };
    std::atomic<bool> onTestThread { false };
    const QThread *testThread = QThread::currentThread();
    // The function captures locals by reference. They live long enough because the test waits for
    // the names, through names() or the manager's creation, before it returns.
    const PortListing listing = PortListing::start([&] {
        ++listings;
        onTestThread = QThread::currentThread() == testThread;
        // Longer than it takes to create the manager.
        if (!overAtCreation)
            QThread::msleep(200);
        return listed;
    });
    QVERIFY(listing.isStarted());
    // names() returns only when the listing is done, so in this row it is over before the manager
    // exists.
    if (overAtCreation)
        QCOMPARE(listing.names(), listed);

    // A separate manager, since the one from init() was created without a listing.
    SerialPortManager manager(nullptr, listing);
    QCOMPARE(manager.portListModel()->stringList(), listed);
    // Both this count and the thread flag are final by now, because the manager already has the
    // names. A count of 2 would mean that it listed the ports itself.
    QCOMPARE(listings.load(), 1);
    QVERIFY(!onTestThread);

    // Extra ports are shown after them, without listing again.
    manager.setExtraPorts({ "/dev/pts/7" });
    QCOMPARE(manager.portListModel()->stringList(), listed + QStringList { "/dev/pts/7" });

    // A refresh asks the system.
    manager.enumerate();
    // The two made-up names are no longer expected, as the refresh replaces them with what the
    // system reports.
    QStringList system = PortListing::listNow();
    // A port the system already lists is not expected a second time at the end.
    if (!system.contains(QStringLiteral("/dev/pts/7")))
        system.append(QStringLiteral("/dev/pts/7"));
    QCOMPARE(manager.portListModel()->stringList(), system);
}

QTEST_GUILESS_MAIN(TestSerialPortManager)
#include "tst_serialportmanager.moc"
