#pragma once

#include "portlisting.h"

#include <QStringList>
#include <QUrl>

class QObject;
class QQmlApplicationEngine;

// The program's start-up, in two steps so that tests can run it inside a
// process that already has its application object:
//
//   Startup::start()  starts listing the serial ports on a worker thread,
//                     sets the application identity, registers the QML
//                     singletons and enumerations, switches diagnostics down to
//                     critical messages, publishes QT_VERSION and loads the main
//                     QML file into the given engine;
//   Startup::run()    is the whole program: it creates the application object
//                     and the engine, calls start() and runs the event loop.
//
// The module "com.ortane.qml" (the VyxManager singleton) needs no call: it is
// registered by a static object before main() runs and created by the engine
// on first use.
namespace Startup {

struct Options
{
    // The main window; another file for tests and benchmarks.
    QUrl mainQml = QUrl(QStringLiteral("qrc:/qml/main.qml"));
    // Serial port paths the port list shows after Qt's own.
    QStringList extraPorts;
};

// The environment variable that names extra serial ports, separated by ':'.
inline constexpr char ExtraPortsVariable[] = "VYX_EXTRA_PORTS";

// The options of the real program: the default main QML file and the extra
// ports of VYX_EXTRA_PORTS, read once.
Options optionsFromEnvironment();

// The port listing started, then steps 3 to 8 of the start-up, on an existing
// application object. True when the engine holds a root object afterwards.
bool start(QQmlApplicationEngine &engine, const Options &options);

// The program: -1 when no main window was created, else the event loop's exit
// code. The command line goes to the application object unchanged.
int run(int argc, char *argv[], const Options &options);

// The extra ports that start() handed to this engine, and the port listing it
// started, for the VyxManager the engine creates.
QStringList extraPorts(const QObject *engine);
PortListing portListing(const QObject *engine);

} // namespace Startup
