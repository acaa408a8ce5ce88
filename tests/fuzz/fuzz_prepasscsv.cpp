// The import of a satellite pass CSV file.
#include "fuzzsupport.h"
#include "prepass.h"
#include "prepassmodel.h"

#include <QBuffer>

#include <cstdint>

// Imports the input over a list holding one pass, then checks the list whether or not the import
// succeeded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QBuffer reads from this array in place, so it is declared first and outlives the buffer.
    QByteArray csv(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer file(&csv);
    file.open(QIODevice::ReadOnly | QIODevice::Text);

    // A list that already holds a pass, which a failed import must keep.
    PrepassModel model;
    const QDateTime held(QDate(2023, 3, 27), QTime(0, 0), Qt::UTC);
    model.addPrepass(QStringLiteral("HELD"), held, 60000, 1.0, false);

    // The reference time is the instant Paris clocks go from UTC+1 to UTC+2.
    const bool imported = model.importCsv(file, QDateTime(QDate(2023, 3, 26), QTime(1, 0), Qt::UTC));

    const int rows = model.rowCount();
    if (!imported)
        require(rows == 1 && model.getStartUtc(0) == held, "a failed import keeps the list");
    // The search covers the model's children, so an item left behind by a replaced row would make
    // the count too high.
    require(model.findChildren<Prepass *>().size() == rows, "every row has its item, and only they");
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < rows; ++row) {
        for (const int role : roles)
            model.data(model.index(row), role);
        model.getDuration(quint64(row));
        model.getIsActive(quint64(row));
        // Equal starts are allowed; only a step back in time fails.
        if (row > 0)
            require(model.getStartUtc(quint64(row - 1)) <= model.getStartUtc(quint64(row)), "passes sorted by start");
    }
    // Past the last row.
    model.getStartUtc(quint64(rows));
    model.getDuration(quint64(rows));
    model.getIsActive(quint64(rows));
    return 0;
}
