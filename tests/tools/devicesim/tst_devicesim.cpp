#include "serialportmanager.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

// The simulator as a user runs it by hand (tools/devicesim/main.cpp), in
// particular its fixed link path: one port path to open through restarts.
class TestDeviceSim : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkServesThePortUntilTheEnd_data();
    void linkServesThePortUntilTheEnd();
    void linkReplacesAnEarlierLinkOnly_data();
    void linkReplacesAnEarlierLinkOnly();
    void linkRefusesWhatIsNoLink_data();
    void linkRefusesWhatIsNoLink();
    void restartedSimulatorTakesTheLink();

private:
    // A simulator of the board linked at `link`; null unless it printed the
    // path to open.
    QProcess *startSimulator(const QString &board, const QString &link);
    // Whether a real serial port opened at `path` gets the board's answer to a ping.
    static bool answersAPing(const QString &path);
    // The pseudo-terminal the link points to, without following it further.
    static QString linkTarget(const QString &link);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_link;
    std::vector<std::unique_ptr<QProcess>> m_simulators;
};

void TestDeviceSim::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_link = m_dir->filePath(QStringLiteral("vyx-sim"));
}

void TestDeviceSim::cleanup()
{
    for (const auto &simulator : m_simulators) {
        simulator->terminate();
        simulator->waitForFinished();
    }
    m_simulators.clear();
    m_dir.reset();
}

QProcess *TestDeviceSim::startSimulator(const QString &board, const QString &link)
{
    auto simulator = std::make_unique<QProcess>();
    simulator->start(QStringLiteral(VYX_DEVICESIM), { QStringLiteral("--board"), board, QStringLiteral("--link"), link });
    // Under the sanitizers, seconds.
    if (!simulator->waitForStarted() || !QTest::qWaitFor([&] { return simulator->canReadLine(); }, 30000))
        return nullptr;
    if (QString::fromLocal8Bit(simulator->readLine()).trimmed() != link)
        return nullptr;
    m_simulators.push_back(std::move(simulator));
    return m_simulators.back().get();
}

bool TestDeviceSim::answersAPing(const QString &path)
{
    SerialPortManager port;
    QSignalSpy lines(&port, &SerialPortManager::doneReading);
    if (!port.open(path))
        return false;
    port.write("AT+PING=?\r\n");
    return lines.wait(5000) && lines.constFirst().constFirst().toString() == QLatin1String("+OK");
}

QString TestDeviceSim::linkTarget(const QString &link)
{
    const QFileInfo info(link);
    return info.isSymLink() ? info.symLinkTarget() : QString();
}

void TestDeviceSim::linkServesThePortUntilTheEnd_data()
{
    QTest::addColumn<int>("signal");

    QTest::newRow("Ctrl-C") << SIGINT;
    QTest::newRow("terminated") << SIGTERM;
    QTest::newRow("terminal closed") << SIGHUP;
}

// The link leads to the simulator's terminal, and goes when it ends.
void TestDeviceSim::linkServesThePortUntilTheEnd()
{
    QFETCH(int, signal);

    QProcess *simulator = startSimulator(QStringLiteral("VYX2"), m_link);
    QVERIFY(simulator);
    QVERIFY2(linkTarget(m_link).startsWith(QLatin1String("/dev/pts/")), qPrintable(linkTarget(m_link)));
    QVERIFY(answersAPing(m_link));

    QCOMPARE(::kill(pid_t(simulator->processId()), signal), 0);
    QVERIFY(simulator->waitForFinished(30000));
    QCOMPARE(simulator->exitStatus(), QProcess::NormalExit);
    QCOMPARE(simulator->exitCode(), 0);
    QVERIFY(!QFileInfo(m_link).isSymLink());
    QVERIFY(!QFileInfo::exists(m_link));
}

void TestDeviceSim::linkReplacesAnEarlierLinkOnly_data()
{
    QTest::addColumn<bool>("toAFile");

    QTest::newRow("left by an earlier run") << false;
    QTest::newRow("to a file") << true;
}

// A symbolic link at the path is replaced, never followed: what it pointed to
// stays as it was.
void TestDeviceSim::linkReplacesAnEarlierLinkOnly()
{
    QFETCH(bool, toAFile);

    const QString file = m_dir->filePath(QStringLiteral("keep.txt"));
    if (toAFile) {
        QFile keep(file);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("precious");
    }
    // An earlier run's terminal is gone: its link leads nowhere.
    QVERIFY(QFile::link(toAFile ? file : QStringLiteral("/dev/pts/999999"), m_link));

    QVERIFY(startSimulator(QStringLiteral("MOX"), m_link));
    QVERIFY(linkTarget(m_link).startsWith(QLatin1String("/dev/pts/")));
    QVERIFY(answersAPing(m_link));
    if (toAFile) {
        QFile keep(file);
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QCOMPARE(keep.readAll(), QByteArray("precious"));
    }
}

void TestDeviceSim::linkRefusesWhatIsNoLink_data()
{
    QTest::addColumn<bool>("directory");

    QTest::newRow("a file") << false;
    QTest::newRow("a directory") << true;
}

void TestDeviceSim::linkRefusesWhatIsNoLink()
{
    QFETCH(bool, directory);

    if (directory) {
        QVERIFY(QDir().mkdir(m_link));
    } else {
        QFile file(m_link);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }

    QProcess simulator;
    simulator.start(QStringLiteral(VYX_DEVICESIM), { QStringLiteral("--link"), m_link });
    QVERIFY(simulator.waitForFinished(30000));
    QCOMPARE(simulator.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(simulator.readAllStandardError()).trimmed(),
             m_link + QStringLiteral(" exists and is not a symbolic link: left as it is"));
    QVERIFY(simulator.readAllStandardOutput().isEmpty());

    const QFileInfo kept(m_link);
    QVERIFY(!kept.isSymLink());
    QCOMPARE(kept.isDir(), directory);
    if (!directory) {
        QFile file(m_link);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }
}

// A simulator started while another serves the path takes it over; the first
// one's end leaves the second one's link in place.
void TestDeviceSim::restartedSimulatorTakesTheLink()
{
    QProcess *first = startSimulator(QStringLiteral("VYX1"), m_link);
    QVERIFY(first);
    const QString firstTerminal = linkTarget(m_link);
    QProcess *second = startSimulator(QStringLiteral("ROAMLET"), m_link);
    QVERIFY(second);
    const QString secondTerminal = linkTarget(m_link);
    QVERIFY(secondTerminal.startsWith(QLatin1String("/dev/pts/")));
    QVERIFY(secondTerminal != firstTerminal);

    first->terminate();
    QVERIFY(first->waitForFinished(30000));
    QCOMPARE(linkTarget(m_link), secondTerminal);
    second->terminate();
    QVERIFY(second->waitForFinished(30000));
    QVERIFY(!QFileInfo(m_link).isSymLink());
}

QTEST_GUILESS_MAIN(TestDeviceSim)
#include "tst_devicesim.moc"
