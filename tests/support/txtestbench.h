#pragma once

#include "logger.h"
#include "payloadmodel.h"
#include "prepassmodel.h"
#include "prepassprofile.h"
#include "tempworkingdir.h"
#include "txmanager.h"
#include "txsequenceengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>

// What a TxManager test needs around it: a temporary working directory with a
// loopback config.ini, a throw-away per-user settings store, a frozen computer
// clock, a real logger, and a fake module behind the two callbacks that records
// every call and answers as scripted (also from inside the call, where the real
// module manager re-enters the event loop).
class TxTestBench
{
public:
    struct TxCall
    {
        QString data;
        Payload::Options options;
        bool flush;
    };

    TxTestBench()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OrtaneTest"));
        QCoreApplication::setApplicationName(QStringLiteral("VyxGUITest"));
        QStandardPaths::setTestModeEnabled(true);
        const QString userStore = m_dir.filePath(QStringLiteral("user"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userStore);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userStore);
        QDir().mkpath(m_dir.filePath(QStringLiteral("rconf")));
        m_dir.writeConfig({ { QStringLiteral("rconf/dir"), QStringLiteral("rconf") } });
        QObject::connect(&logger, &Logger::logCreated, [this](const QString &line) { logs << line; });
        logger.setClock([this] { return now; });
    }

    QString dirPath(const QString &name) const { return m_dir.filePath(name); }

    // A new manager over the current settings store; the previous one goes.
    TxManager *makeTx(const UtcClock &clock = {})
    {
        m_tx.reset();
        const UtcClock frozen = [this] { return now; };
        m_tx = std::make_unique<TxManager>(
                nullptr, &logger,
                [this](const QString &data, const Payload::Options &options, const bool &flush) {
                    txCalls.append({ data, options, flush });
                    const TxCall call = txCalls.constLast();
                    if (duringTx)
                        duringTx(call);
                    return flush ? flushResult : txResult;
                },
                [this](const Payload::Options &) {
                    ++nextPassCalls;
                    if (duringNextPass)
                        duringNextPass();
                },
                clock ? clock : frozen);
        return m_tx.get();
    }

    TxManager *tx() const { return m_tx.get(); }

    // Transmissions (not flushes) asked for so far.
    QStringList sent() const
    {
        QStringList messages;
        for (const TxCall &call : txCalls) {
            if (!call.flush)
                messages << call.data;
        }
        return messages;
    }

    int flushes() const
    {
        return int(std::count_if(txCalls.cbegin(), txCalls.cend(), [](const TxCall &c) { return c.flush; }));
    }

    // Moves the computer clock and runs the one-second tick at once.
    void advanceTo(const QDateTime &time)
    {
        now = time;
        QMetaObject::invokeMethod(m_tx.get(), "onUtcTimeRefreshOver", Qt::DirectConnection);
    }
    void advanceSecs(qint64 secs) { advanceTo(now.addSecs(secs)); }

    TxSequenceEngine *engine() const { return m_tx->findChild<TxSequenceEngine *>(); }
    QTimer *timer(const QString &name) const { return m_tx->findChild<QTimer *>(name); }
    // The schedule timer's expiry, fired by hand for an exact timeline.
    void fireSchedule() const
    {
        timer(QStringLiteral("scheduleTimer"))->stop();
        invokeEngine("onScheduleOver");
    }
    // The module-scheduled step deferred by 10 ms, run now; false when none waits.
    bool runDeferredStep() const
    {
        // Timers that served wait for the event loop to be released.
        const QList<QTimer *> timers = m_tx->findChildren<QTimer *>(QStringLiteral("prepassOnModuleTimer"));
        for (QTimer *deferred : timers) {
            if (deferred->isActive() && deferred->interval() == 10) {
                deferred->stop();
                return QMetaObject::invokeMethod(deferred, "timeout", Qt::DirectConnection);
            }
        }
        return false;
    }
    void invokeEngine(const char *slot) const { QMetaObject::invokeMethod(engine(), slot, Qt::DirectConnection); }

    int scheduleInterval() const
    {
        QTimer *schedule = timer(QStringLiteral("scheduleTimer"));
        return schedule->isActive() ? schedule->interval() : -1;
    }

    // Imported pass file: one line per pass, start in UTC and duration.
    QString writePassFile(const QList<std::pair<QDateTime, QTime>> &passes, const QString &name = "passes.csv") const
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write("Satellite,Start date/time,Middle date/time,End date/time,Duration,Middle elevation,"
                   "Start azimuth,Middle azimuth,End azimuth\n");
        int n = 0;
        for (const auto &[start, duration] : passes) {
            file.write(QStringLiteral("SAT%1,%2,,,%3,45,0,0,0\n")
                               .arg(n++)
                               .arg(start.toUTC().toString(QStringLiteral("MM-dd-yyyy hh:mm:ss")),
                                    duration.toString(QStringLiteral("hh:mm:ss")))
                               .toUtf8());
        }
        return QUrl::fromLocalFile(file.fileName()).toString();
    }

    // What the answer dispatcher does with the module's next-pass answer.
    void setNextPass(const QDateTime &start, quint32 durationMs) const
    {
        PrepassModel *model = m_tx->prepassProfile()->nextPassModel();
        model->clear();
        model->addPrepass(QStringLiteral("MA"), start, durationMs, 45.0, false);
    }

    void addPayloads(const QStringList &messages) const
    {
        for (const QString &message : messages)
            m_tx->addPayloadItem(message);
    }

    bool logged(const QString &text) const
    {
        return std::any_of(logs.cbegin(), logs.cend(), [&](const QString &line) { return line.endsWith(text); });
    }

    QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0), Qt::UTC);
    Logger logger;
    QStringList logs;
    QList<TxCall> txCalls;
    bool txResult = true;
    bool flushResult = true;
    std::function<void(const TxCall &)> duringTx;
    int nextPassCalls = 0;
    std::function<void()> duringNextPass;

private:
    TempWorkingDir m_dir;
    std::unique_ptr<TxManager> m_tx;
};
