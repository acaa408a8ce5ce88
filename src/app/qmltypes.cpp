/*
 * Builds the manager QML works with, taking its port listing and extra ports from Startup.
 */
#include "qmltypes.h"

#include "startup.h"

#include <QQmlEngine>

VyxManager *VyxManagerForeign::create(QQmlEngine *engine, QJSEngine *)
{
    auto *manager = new VyxManager(nullptr, systemUtcNow, Startup::portListing(engine));
    manager->serialPort()->setExtraPorts(Startup::extraPorts(engine));
    return manager;
}
