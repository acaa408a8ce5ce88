#pragma once

#include "vyxboard.h"

// The Roamlet tracker: pass prediction, eight sensors with alerts, and LoRa
// from firmware 1.4 on. It sleeps until its button is pressed, so the first
// request waits for the wake-up.
class Roamlet : public VyxBoard
{
public:
    static constexpr qint32 DefaultBaudRate = 115200;

    Roamlet(QObject *parent, qint32 baudRate);

    // Also re-derives loraStackIntegrated, emitting its signal every time.
    void setFirmwareVersion(const QString &firmwareVersion) override;

    // True when the firmware version ("<digits>,SW<major>.<minor>.<patch>") is
    // at least the LoRa minimum; false, with a diagnostic, when it cannot be read.
    bool isLoraStackIntegrated() const;
};
