// Lines of the device, as the serial link hands them on, through the request
// engine and the answer dispatcher of a module manager connected to a
// simulated board of each type.
#include "fuzzstations.h"
#include "fuzzsupport.h"
#include "payloadmodel.h"
#include "prepassmodel.h"
#include "prepassprofile.h"
#include "satelliteaopmodel.h"
#include "serialportmanager.h"
#include "txmanager.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace {

// What no line of the device changes: the payloads and the board's port.
QStringList untouched(const FuzzStation &station)
{
    const TxManager *tx = station.manager.tx();
    return { tx->payloadListModel()->getMessage(0), station.manager.board()->port() };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzStations &s = FuzzStations::instance("fuzz_dispatcher");
    // Cut and trimmed as the serial link does; its splitter has a target of its own.
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n');

    for (FuzzStation *station : s.stations()) {
        const QStringList before = untouched(*station);
        station->clear();

        // The link's own signal: the round trip through the pseudo-terminal
        // would slow the run a thousandfold and add nothing the tests do not cover.
        SerialPortManager *link = station->manager.serialPort();
        for (const QByteArray &line : lines)
            emit link->doneReading(QString::fromUtf8(line).trimmed());

        require(station->manager.board() != nullptr, "a line of the device keeps the connection");
        require(untouched(*station) == before, "a line of the device changes no payload");
        require(station->outcomes.isEmpty(), "a line of the device ends no operation when none runs");
        require(!station->manager.processingData(), "a line of the device starts no operation");
        for (const QString &line : std::as_const(station->log)) {
            require(!line.startsWith(QLatin1String("[APP] AT+")), "a line of the device makes no request");
            require(!showsAppKey(line), "the LoRa App key never reaches the log");
        }
        PrepassProfile *prepass = station->manager.tx()->prepassProfile();
        require(prepass->satelliteAopModel()->rowCount() <= SatelliteAopModel::MaxSatellites,
                "at most MaxSatellites satellites");
        require(prepass->nextPassModel()->rowCount() == 1, "the module's next-pass list holds one pass");
    }
    return 0;
}
