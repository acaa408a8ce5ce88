#pragma once

#include "atcmdhandler.h"
#include "utcclock.h"

class Logger;
class TxManager;
class VyxBoard;

// Turns one decoded line, an answer of the device or a line of an imported
// configuration, into changes of the models: the board, the transmission
// engine with its profiles, the LoRa settings, the modulation model, the
// satellite and pass lists and the Roamlet's sensors. It sends nothing and
// keeps no state; whether the line ends a request's wait is the request
// engine's business.
class ResponseDispatcher
{
public:
    // `clock` gives the computer's UTC time.
    ResponseDispatcher(Logger *logger, TxManager *tx, const UtcClock &clock);

    // Applies the line `codec` decoded last. `board` is that of the connection.
    void dispatch(const AtCmdHandler &codec, VyxBoard *board) const;

private:
    struct Line;
    using Handler = void (ResponseDispatcher::*)(const Line &) const;
    struct Row;
    static const Row *rowOf(int cmdId);

    void log(const QString &text) const;
    // A decoded number for a narrower field of the models: out of the field's
    // range, the nearest bound, and a log line says so.
    template<typename T>
    T narrowed(const Line &line, double value) const;

    void onNothing(const Line &) const;
    void onUnsupported(const Line &) const;
    void onError(const Line &line) const;
    void onIdentity(const Line &line) const;
    void onTx(const Line &line) const;
    void onTxFrequency(const Line &line) const;
    void onTxPower(const Line &line) const;
    void onMessageFormat(const Line &line) const;
    void onPrepassEnable(const Line &line) const;
    void onPrepassConfig(const Line &line) const;
    void onPosition(const Line &line) const;
    void onAop(const Line &line) const;
    void onSatelliteStatus(const Line &line) const;
    void onUtcDate(const Line &line) const;
    void onNextPass(const Line &line) const;
    void onTxFifo(const Line &line) const;
    void onTxRepetition(const Line &line) const;
    void onAssert(const Line &line) const;
    void onRadioConfig(const Line &line) const;
    void onAcquisitionPeriod(const Line &line) const;
    void onSensorsEnable(const Line &line) const;
    void onSensorAlert(const Line &line) const;
    void onPushButtonAlert(const Line &line) const;
    void onTxRedundancy(const Line &line) const;
    void onLoraEnable(const Line &line) const;
    void onLoraRedundancy(const Line &line) const;
    void onLoraAck(const Line &line) const;
    void onLoraEui(const Line &line) const;
    void onLoraAppKey(const Line &line) const;

    Logger *m_logger;
    TxManager *m_tx;
    UtcClock m_clock;
};
