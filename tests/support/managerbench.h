#pragma once

#include "logger.h"
#include "simulatedboard.h"
#include "txtestbench.h"
#include "vyxmanager.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

// The manager as the application has it, in a throw-away settings store and
// working directory with a frozen computer clock, and one simulated board on a
// pseudo-terminal for it to connect to.
struct ManagerBench
{
    explicit ManagerBench(VyxBoard::Module module)
        : device(module)
    { }

    bool start()
    {
        if (!device.start())
            return false;
        manager = std::make_unique<VyxManager>(nullptr, [this] { return env.now; });
        QObject::connect(manager->logger(), &Logger::logCreated, [this](const QString &line) {
            log.append(line.section(QLatin1Char(' '), 1)); // without the time stamp
        });
        return true;
    }

    // A Roamlet is woken when the manager asks for it. The requests of the
    // connection (the presence check and the reads after it) are forgotten.
    bool connect(const QString &baudrate = QStringLiteral("Default")) { return connectTo(device, baudrate); }

    // The same with another simulated board, for a later connection.
    bool connectTo(SimulatedBoard &board, const QString &baudrate = QStringLiteral("Default"))
    {
        const auto waking = QObject::connect(manager.get(), &VyxManager::userActionRequested, manager.get(),
                                             [&board] { QTimer::singleShot(20, [&board] { board.pressButton(); }); });
        QSignalSpy connected(manager.get(), &VyxManager::connected);
        manager->connect(board.board(), board.portName(), baudrate);
        QObject::disconnect(waking);
        connectionRequests = board.requests();
        board.device().clearRequests();
        return connected.size() == 1;
    }

    // The Roamlet falls asleep, and the user cancels every wake-up the manager
    // asks for from now on.
    bool cancelWakeUps()
    {
        device.fallAsleep();
        QObject::connect(manager.get(), &VyxManager::userActionRequested, manager.get(),
                         [this] { QTimer::singleShot(20, manager.get(), &VyxManager::cancelModuleRequest); });
        return QTest::qWaitFor([this] { return !manager->board()->isAwake(); });
    }

    // Sends the device's lines and waits until the last one is handled.
    void deliver(const QStringList &lines)
    {
        const qsizetype before = log.size();
        for (const QString &line : lines)
            device.device().sendLine(line);
        const QString last = deviceTag() + Logger::maskLoRaAppKey(lines.last());
        QTRY_VERIFY(log.mid(before).contains(last));
    }

    // How the log tags the lines of the device.
    QString deviceTag() const { return device.board() == VyxBoard::ROAMLET ? "[RLT] " : "[VYX] "; }

    // The request lines the device received since the last call, forgotten then.
    QStringList takeRequests()
    {
        const QStringList requests = device.requests();
        device.device().clearRequests();
        return requests;
    }

    // The application's log lines written since line `from`.
    QStringList appLog(qsizetype from = 0) const { return log.mid(from).filter(QRegularExpression("^\\[APP\\] ")); }

    TxTestBench env;
    SimulatedBoard device;
    std::unique_ptr<VyxManager> manager;
    QStringList log; // "[TAG] text"
    QStringList connectionRequests; // received while the last connect() ran
};

// The value at a dotted property path from `root`, through objects and gadgets.
inline QVariant valueAt(QObject *root, const QString &path)
{
    QVariant value = QVariant::fromValue(root);
    for (const QString &name : path.split(QLatin1Char('.'))) {
        if (QObject *object = value.value<QObject *>()) {
            value = object->property(qPrintable(name));
            continue;
        }
        const QMetaObject *gadget = value.metaType().metaObject();
        const int index = gadget ? gadget->indexOfProperty(qPrintable(name)) : -1;
        if (index < 0)
            return QVariant();
        value = gadget->property(index).readOnGadget(value.constData());
    }
    return value;
}
