#include "satellitegrid.h"

#include <QtMath>

SatelliteGrid::SatelliteGrid(QObject *parent)
    : QObject(parent)
{
}

int SatelliteGrid::columns(qreal viewWidth)
{
    const qreal fitting = qFloor(0.9 * viewWidth / ElementWidth);
    // A width that is no number (a view not laid out yet) gives one column too.
    return fitting >= 1 ? int(qMin<qreal>(fitting, 1000)) : 1;
}

bool SatelliteGrid::hasPaletteColour(int row)
{
    return row >= 0 && row < PaletteColours;
}
