#pragma once

#include <QObject>
#include <QString>

// The Roamlet's LoRaWAN settings as the program knows them. The identifiers and
// the key are hexadecimal texts, two digits a byte; they reach the device as AT
// parameters (see toByteList), so a text with any other character is refused
// and the stored one kept. Every setter emits its change signal, also when
// nothing changed, so that a bound view always shows the stored value.
class LoRaConnectivity : public QObject
{
    Q_OBJECT
    // Belongs to the board's hardware: read from the device only.
    Q_PROPERTY(QString devEui READ devEui NOTIFY devEuiChanged)
    Q_PROPERTY(QString appEui READ appEui WRITE setAppEui NOTIFY appEuiChanged)
    Q_PROPERTY(QString appKey READ appKey WRITE setAppKey NOTIFY appKeyChanged)
    // Confirmed messages; when on, the redundancy is not used.
    Q_PROPERTY(bool ackEnabled READ ackEnabled WRITE setAckEnabled NOTIFY ackEnabledChanged)
    // How many times an unconfirmed payload is sent.
    Q_PROPERTY(uchar redundancy READ redundancy WRITE setRedundancy NOTIFY redundancyChanged)

public:
    explicit LoRaConnectivity(QObject *parent = nullptr);

    QString devEui() const;
    QString appEui() const;
    QString appKey() const;
    bool ackEnabled() const;
    quint8 redundancy() const;

    // Back to the initial values, silently: the views no longer show them then.
    void reset();

    // The text with "," after every second character but the last: the byte list
    // parameter of the identifier and key commands ("0A1B" gives "0A,1B").
    static QString toByteList(const QString &text);

public slots:
    void setDevEui(const QString &devEui);
    void setAppEui(const QString &appEui);
    void setAppKey(const QString &appKey);
    void setAckEnabled(const bool &ackEnabled);
    void setRedundancy(const quint8 &redundancy);

signals:
    void devEuiChanged();
    void appEuiChanged();
    void appKeyChanged();
    void ackEnabledChanged();
    void redundancyChanged();

private:
    static constexpr bool DefaultAckEnabled = true;
    static constexpr quint8 DefaultRedundancy = 4;

    QString m_devEui;
    QString m_appEui;
    QString m_appKey;
    bool m_ackEnabled = DefaultAckEnabled;
    quint8 m_redundancy = DefaultRedundancy;
};
