#pragma once

#include "position.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The bounds of the fields of the module form (GNSS position and pass
// prediction), for their validators: nothing outside them reaches the core.
// Every lower bound not named is 0.
class PassFieldLimits : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double latitude READ latitude CONSTANT)
    Q_PROPERTY(double longitude READ longitude CONSTANT)
    Q_PROPERTY(int coordinateDecimals READ coordinateDecimals CONSTANT)
    Q_PROPERTY(int predictionDuration READ predictionDuration CONSTANT)
    Q_PROPERTY(double minElevation READ minElevation CONSTANT)
    Q_PROPERTY(int elevationDecimals READ elevationDecimals CONSTANT)
    Q_PROPERTY(int minPassDuration READ minPassDuration CONSTANT)

public:
    explicit PassFieldLimits(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Degrees either side of 0.
    double latitude() const { return 90.0; }
    double longitude() const { return 180.0; }
    int coordinateDecimals() const { return Position::Decimals; }
    // The most days a prediction may cover.
    int predictionDuration() const { return 182; }
    // Degrees; with two decimals.
    double minElevation() const { return 90.0; }
    int elevationDecimals() const { return 2; }
    // Minutes.
    int minPassDuration() const { return 60; }
};
