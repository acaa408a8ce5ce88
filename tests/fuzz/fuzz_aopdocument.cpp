// The orbit-data document of the web service, read into the orbit-data model.
#include "fuzzsupport.h"
#include "satelliteaopmodel.h"

#include <QByteArray>

#include <cstdint>

// Builds a fresh model for each input, so nothing carries over between runs. The result of the
// parse decides how strict the checks are: a refusal must leave the two seeded rows as they were,
// while an accepted document may change rows but not which identifiers count as supported.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wraps the fuzzer's buffer without a copy, so json is valid only until this call returns.
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    // A satellite known from an earlier document and one known only from the module.
    SatelliteAopModel model;
    const QDateTime epoch(QDate(2022, 3, 3), QTime(12, 0), Qt::UTC);
    model.updateSatelliteAop('Z', epoch, 1, 1, 1, 1, 1, 1, QStringLiteral("OLD"), SatelliteAop::DNLK_ARGOS_3_ON,
                             SatelliteAop::UPLK_ARGOS_3_ON);
    model.updateSatelliteAop('A', epoch, 2, 2, 2, 2, 2, 2, QStringLiteral("NA"), SatelliteAop::DNLK_NA,
                             SatelliteAop::UPLK_NA);

    const bool parsed = model.parseAopData(json);

    const int rows = model.rowCount();
    require(rows <= SatelliteAopModel::MaxSatellites, "at most MaxSatellites rows");
    if (!parsed)
        require(rows == 2 && model.at(0)->satelliteName() == QLatin1String("OLD"), "a refused document changes nothing");
    require(model.isIdentSupported('A') && !model.isIdentSupported('Z'), "the document never marks module support");
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < rows; ++row) {
        const SatelliteAop *satellite = model.at(quint8(row));
        for (const int role : roles)
            model.data(model.index(row), role);
        // The results are dropped; these calls only have to get through whatever values the
        // document left in the row.
        SatelliteAopModel::aopDataHtml(satellite);
        satellite->aopDataList();
        satellite->statusList();
        model.getDownlinkCapability(satellite->satelliteName());
        // If two rows shared identifier 'B' under different names, the lookup would give one name
        // for both and the check would fail on the other row.
        require(model.satelliteNameByIdent(satellite->allcastIdent()) == satellite->satelliteName(),
                "one row per identifier");
    }
    model.creationDate();
    return 0;
}
