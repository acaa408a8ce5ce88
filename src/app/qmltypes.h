#pragma once

// What QML learns of the core's classes: the VyxManager singleton of the
// module "com.ortane.qml", and the classes whose objects it exposes through
// its properties (anonymous: QML reads their properties and calls their
// methods, but never names or creates them).
//
// The declarations are foreign, made here rather than with QML_ELEMENT in the
// core's headers: the device library stays free of Qt QML (its tests, the
// simulator and the fuzz targets link no QML), and the QML side of the core is
// declared in the one library that has a QML engine. qmltyperegistrar reads
// them with the core's meta-types and writes both the module's registration
// and the type description that qmllint and qmlcachegen check the QML with.

#include "logger.h"
#include "loraconnectivity.h"
#include "modulationmodel.h"
#include "payloadmodel.h"
#include "periodicprofile.h"
#include "position.h"
#include "prepassconfig.h"
#include "prepassmodel.h"
#include "prepassprofile.h"
#include "satelliteaopmodel.h"
#include "sensormodel.h"
#include "serialportmanager.h"
#include "txmanager.h"
#include "vyxboard.h"
#include "vyxmanager.h"

#include <QStringListModel>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// Created by the engine on the first use of VyxManager in QML, without a
// parent; the engine owns it from then on and destroys it with itself.
struct VyxManagerForeign
{
    Q_GADGET
    QML_FOREIGN(VyxManager)
    QML_NAMED_ELEMENT(VyxManager)
    QML_SINGLETON

public:
    static VyxManager *create(QQmlEngine *engine, QJSEngine *scriptEngine);
};

// The objects reachable from VyxManager's properties.
struct SerialPortManagerForeign
{
    Q_GADGET
    QML_FOREIGN(SerialPortManager)
    QML_ANONYMOUS
};

struct LoggerForeign
{
    Q_GADGET
    QML_FOREIGN(Logger)
    QML_ANONYMOUS
};

struct VyxBoardForeign
{
    Q_GADGET
    QML_FOREIGN(VyxBoard)
    QML_ANONYMOUS
};

struct SensorModelForeign
{
    Q_GADGET
    QML_FOREIGN(SensorModel)
    QML_ANONYMOUS
};

struct TxManagerForeign
{
    Q_GADGET
    QML_FOREIGN(TxManager)
    QML_ANONYMOUS
};

struct PeriodicProfileForeign
{
    Q_GADGET
    QML_FOREIGN(PeriodicProfile)
    QML_ANONYMOUS
};

struct PrepassProfileForeign
{
    Q_GADGET
    QML_FOREIGN(PrepassProfile)
    QML_ANONYMOUS
};

struct LoRaConnectivityForeign
{
    Q_GADGET
    QML_FOREIGN(LoRaConnectivity)
    QML_ANONYMOUS
};

struct PrepassModelForeign
{
    Q_GADGET
    QML_FOREIGN(PrepassModel)
    QML_ANONYMOUS
};

struct PayloadModelForeign
{
    Q_GADGET
    QML_FOREIGN(PayloadModel)
    QML_ANONYMOUS
};

struct ModulationModelForeign
{
    Q_GADGET
    QML_FOREIGN(ModulationModel)
    QML_ANONYMOUS
};

struct SatelliteAopModelForeign
{
    Q_GADGET
    QML_FOREIGN(SatelliteAopModel)
    QML_ANONYMOUS
};

struct QStringListModelForeign
{
    Q_GADGET
    QML_FOREIGN(QStringListModel)
    QML_ANONYMOUS
};

// The two value types the profiles expose.
struct PositionForeign
{
    Q_GADGET
    QML_FOREIGN(Position)
    QML_VALUE_TYPE(position)
};

struct PrepassConfigForeign
{
    Q_GADGET
    QML_FOREIGN(PrepassConfig)
    QML_VALUE_TYPE(prepassConfig)
};
