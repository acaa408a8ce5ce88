#pragma once

#include "simulatedboard.h"
#include "vyxmanager.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

// A module manager connected to a simulated board of one type, as the user
// has them: a payload composed, the board's settings read at connection. It
// keeps its log lines ("[TAG] text", without the time stamp) and the ends of
// long operations it reports.
struct FuzzStation
{
    explicit FuzzStation(VyxBoard::Module module);

    // Forgets the log and the reported ends, before the next input.
    void clear();

    SimulatedBoard device;
    VyxManager manager;
    QStringList log;
    QList<std::pair<QString, bool>> outcomes; // processingDataChanged(msg, error)
};

// What the targets that drive module managers share: the application object,
// a throw-away settings store with a loopback config.ini, and one station per
// board type. Created on the first call, under the name of the fuzz target,
// and kept, reachable, to the end of the run.
class FuzzStations
{
public:
    static FuzzStations &instance(const char *program);

    const QList<FuzzStation *> &stations() const;
    // A file in the throw-away directory, removed at the end of the run.
    QString scratchFile(const QString &name) const;

private:
    FuzzStations();

    QTemporaryDir m_store; // the settings and the scratch files
    QList<FuzzStation *> m_stations;
};

// A LoRa App key command followed by anything but the mask or a query.
bool showsAppKey(const QString &logText);
