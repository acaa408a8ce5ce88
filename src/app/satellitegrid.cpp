#include "satellitegrid.h"

#include <QtGlobal>

#include <cmath>

SatelliteGrid::SatelliteGrid(QObject *parent)
    : QObject(parent)
{
}

int SatelliteGrid::columns(qreal viewWidth)
{
    // A width that is no number (a view not laid out yet) gives one column;
    // flooring it would be undefined.
    const qreal fitting = 0.9 * viewWidth / ElementWidth;
    if (!(fitting >= 1))
        return 1;
    return int(std::floor(qMin<qreal>(fitting, 1000)));
}

bool SatelliteGrid::hasPaletteColour(int row)
{
    return row >= 0 && row < PaletteColours;
}
