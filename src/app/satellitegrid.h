#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The layout of the satellite tiles: how many stand in a line of a view, and
// which of them take a colour of the Material palette.
class SatelliteGrid : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int elementWidth READ elementWidth CONSTANT)

public:
    // Content width of a tile.
    static constexpr int ElementWidth = 125;
    // The Material style's predefined colours, Red (0) to Blue Grey (18): the
    // tile of row n takes colour n.
    static constexpr int PaletteColours = 19;

    explicit SatelliteGrid(QObject *parent = nullptr);

    int elementWidth() const { return ElementWidth; }

    // Tiles in a line of a view `viewWidth` wide: as many as fit in nine tenths
    // of it, at least one.
    Q_INVOKABLE static int columns(qreal viewWidth);
    // Whether the tile of `row` has a palette colour of its own; the others keep
    // the background they inherit.
    Q_INVOKABLE static bool hasPaletteColour(int row);
};
