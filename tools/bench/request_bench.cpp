// Sends 200 sequential PING requests through the module manager to a simulated
// VYX2 on a pseudo-terminal and prints the mean time per request next to the
// floor measured in the same run: a raw QSerialPort write and read of the same
// line on the same pty, plus the 10 ms pause every request takes. The device
// runs in a thread of its own, as a real device would answer on its own.
// Exits with 1 when the engine adds 0.5 ms or more per request over the floor.

#include "atcmdhandler.h"
#include "simulatedboard.h"
#include "vyxmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

constexpr int Requests = 200;
constexpr int Rounds = 3;
constexpr double MaxOverheadMs = 0.5;
constexpr unsigned long PauseMs = 10; // the pause after every request
const QByteArray PingLine = "AT+PING=?\r\n";

// Milliseconds per request, raw: write, wait for the answer line, pause.
double rawMsPerRequest(const QString &portName)
{
    QSerialPort port(portName);
    if (!port.open(QIODevice::ReadWrite))
        return -1;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Requests; ++i) {
        port.write(PingLine);
        port.waitForBytesWritten(1000);
        while (!port.canReadLine()) {
            if (!port.waitForReadyRead(1000))
                return -1;
        }
        port.readLine();
        QThread::msleep(PauseMs);
    }
    return double(clock.nsecsElapsed()) / 1e6 / Requests;
}

// Milliseconds per request through the manager's request engine.
double engineMsPerRequest(VyxManager &manager)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Requests; ++i) {
        if (!manager.sendAtCmd(AtCmdHandler::PING, {}, VyxManager::DefaultTimeout))
            return -1;
    }
    return double(clock.nsecsElapsed()) / 1e6 / Requests;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OrtaneBench"));
    QCoreApplication::setApplicationName(QStringLiteral("VyxGUIBench"));

    // A throw-away working directory and settings store for the transmission engine.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 2;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("user")));
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Prepass/aopWebRequestUrl"), QStringLiteral("http://127.0.0.1:9/"));

    // The device lives in its own thread.
    QThread deviceThread;
    QObject deviceContext;
    deviceContext.moveToThread(&deviceThread);
    deviceThread.start();
    std::unique_ptr<SimulatedBoard> device;
    const auto stopDevice = [&] {
        QMetaObject::invokeMethod(&deviceContext, [&] { device.reset(); }, Qt::BlockingQueuedConnection);
        deviceThread.quit();
        deviceThread.wait();
    };
    QString portName;
    QMetaObject::invokeMethod(
            &deviceContext,
            [&] {
                device = std::make_unique<SimulatedBoard>(VyxBoard::VYX2);
                if (device->start())
                    portName = device->portName();
            },
            Qt::BlockingQueuedConnection);
    if (portName.isEmpty()) {
        std::fprintf(stderr, "Unable to create a pseudo-terminal\n");
        stopDevice();
        return 2;
    }

    double rawTotal = 0;
    double engineTotal = 0;
    {
        VyxManager manager;
        for (int round = 0; round < Rounds; ++round) {
            const double raw = rawMsPerRequest(portName);
            manager.connect(VyxBoard::VYX2, portName, QStringLiteral("Default"));
            const double engine = manager.board() ? engineMsPerRequest(manager) : -1;
            manager.disconnect();
            if (raw < 0 || engine < 0) {
                std::fprintf(stderr, "A request was not answered\n");
                stopDevice();
                return 2;
            }
            std::printf("round %d: floor %.3f ms, engine %.3f ms per request\n", round + 1, raw, engine);
            rawTotal += raw;
            engineTotal += engine;
        }
    }

    stopDevice();

    const double floorMs = rawTotal / Rounds;
    const double engineMs = engineTotal / Rounds;
    const double overheadMs = engineMs - floorMs;
    std::printf("%d sequential PING requests, mean of %d rounds:\n", Requests, Rounds);
    std::printf("  floor (raw write/read + %lu ms pause): %.3f ms per request\n", PauseMs, floorMs);
    std::printf("  request engine:                       %.3f ms per request\n", engineMs);
    std::printf("  engine overhead:                      %.3f ms per request (limit %.1f ms)\n", overheadMs,
                MaxOverheadMs);
    return overheadMs < MaxOverheadMs ? 0 : 1;
}
