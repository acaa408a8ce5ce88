// A device configuration file imported through the answer dispatcher, into a
// module manager connected to a simulated board of each type.
#include "fuzzstations.h"
#include "fuzzsupport.h"
#include "loraconnectivity.h"
#include "payloadmodel.h"
#include "prepassprofile.h"
#include "satelliteaopmodel.h"
#include "txmanager.h"

#include <QFile>
#include <QUrl>

#include <cstdint>

namespace {

// What the import leaves alone: the payloads, the device EUI (never set from a
// file) and the board's identity.
QStringList untouched(const FuzzStation &station)
{
    // The values are compared as one list, so a new entry here is covered by the check after the
    // import without further code.
    const TxManager *tx = station.manager.tx();
    const VyxBoard *board = station.manager.board();
    return { tx->payloadListModel()->getMessage(0), tx->loraConfig()->devEui(), board->id(), board->addr(),
             board->serialNumber(), board->firmwareVersion() };
}

} // namespace

// Writes the input to a file and imports it into each station in turn. The stations live on from
// one input to the next with whatever settings earlier imports left, so the checks compare the
// state before and after this import instead of expecting fixed values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzStations &s = FuzzStations::instance("fuzz_configimport");
    const QString filePath = s.scratchFile(QStringLiteral("imported.cfg"));
    QFile file(filePath);
    // The same file serves every input; truncating it keeps the tail of a longer earlier input
    // from following a shorter one.
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the configuration file can be written");
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    // Closing flushes the buffered bytes, so the import below reads the whole input.
    file.close();
    const QString url = QUrl::fromLocalFile(filePath).toString();

    for (FuzzStation *station : s.stations()) {
        const QStringList before = untouched(*station);
        // Without this, the outcomes and log lines of the previous input would be counted as this
        // import's.
        station->clear();

        station->manager.importConfig(url);

        require(station->manager.board() != nullptr, "an import keeps the connection");
        require(untouched(*station) == before, "an import changes no payload, device EUI or identity");
        require(!station->manager.processingData(), "an import ends with nothing in progress");
        // Must come before constFirst(), which needs a non-empty list; require() aborts when the
        // count is wrong.
        require(station->outcomes.size() == 1, "an import reports its end once");
        const auto [msg, error] = station->outcomes.constFirst();
        require(msg == (error ? QLatin1String("Unable to import config!") : QLatin1String("Configuration imported!")),
                "an import ends in success or in its failure text");
        require(station->log.constLast()
                        == (error ? QLatin1String("[APP] Unable to import config!")
                                  : QLatin1String("[APP] Config imported successfully!")),
                "the log says how the import ended");
        // Lines are stored without their time stamp, so the tag is at the start and a prefix test
        // is enough.
        for (const QString &line : std::as_const(station->log)) {
            require(!line.startsWith(QLatin1String("[APP] AT+")), "an import sends nothing");
            require(!showsAppKey(line), "the LoRa App key never reaches the log");
        }
        const SatelliteAopModel *satellites = station->manager.tx()->prepassProfile()->satelliteAopModel();
        require(satellites->rowCount() <= SatelliteAopModel::MaxSatellites, "at most MaxSatellites satellites");
    }
    return 0;
}
