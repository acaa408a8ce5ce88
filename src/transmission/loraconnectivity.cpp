/*
 * Holds the LoRaWAN settings behind getters and setters. The three text setters go through
 * storeHex(), which decides whether a text may be stored, whereas the acknowledgement flag and the
 * redundancy are taken as given. toByteList() touches no stored state and only formats its
 * argument.
 */
#include "loraconnectivity.h"

#include "utils.h"

#include <QtDebug>

namespace {

// Stores `text` in `field` unless it would carry anything but hexadecimal digits
// into an AT line.
void storeHex(QString &field, const QString &text, const char *name)
{
    // The caller is not told of a refusal, which is only logged here, so it emits its signal on
    // both paths.
    if (Utils::isHexText(text))
        field = text;
    else
        qCritical() << "LoRa" << name << "refused: only hexadecimal digits are allowed";
}

} // namespace

LoRaConnectivity::LoRaConnectivity(QObject *parent)
    : QObject(parent)
{
}

QString LoRaConnectivity::devEui() const
{
    return m_devEui;
}

QString LoRaConnectivity::appEui() const
{
    return m_appEui;
}

QString LoRaConnectivity::appKey() const
{
    return m_appKey;
}

bool LoRaConnectivity::ackEnabled() const
{
    return m_ackEnabled;
}

quint8 LoRaConnectivity::redundancy() const
{
    return m_redundancy;
}

void LoRaConnectivity::reset()
{
    m_devEui.clear();
    m_appEui.clear();
    m_appKey.clear();
    m_ackEnabled = DefaultAckEnabled;
    m_redundancy = DefaultRedundancy;
}

QString LoRaConnectivity::toByteList(const QString &text)
{
    QString list;
    // Half as much again leaves room for the commas: six digits reserve 9 characters and use 8.
    list.reserve(text.size() + text.size() / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        list.append(text.at(i));
        // In "0A1B2C" commas follow indexes 1 and 3, while index 5 is the last, giving "0A,1B,2C";
        // an odd "0A1" gives "0A,1".
        if (i % 2 == 1 && i != text.size() - 1)
            list.append(QLatin1Char(','));
    }
    return list;
}

void LoRaConnectivity::setDevEui(const QString &devEui)
{
    storeHex(m_devEui, devEui, "device EUI");
    emit devEuiChanged();
}

void LoRaConnectivity::setAppEui(const QString &appEui)
{
    storeHex(m_appEui, appEui, "App EUI");
    emit appEuiChanged();
}

void LoRaConnectivity::setAppKey(const QString &appKey)
{
    storeHex(m_appKey, appKey, "App key");
    emit appKeyChanged();
}

void LoRaConnectivity::setAckEnabled(const bool &ackEnabled)
{
    m_ackEnabled = ackEnabled;
    emit ackEnabledChanged();
}

void LoRaConnectivity::setRedundancy(const quint8 &redundancy)
{
    m_redundancy = redundancy;
    emit redundancyChanged();
}
