#pragma once

#include <QObject>

// Parameters of the periodic transmission profile.
class PeriodicProfile : public QObject
{
    Q_OBJECT
    // Minutes between the transmissions of two different payloads.
    Q_PROPERTY(uchar period READ period WRITE setPeriod NOTIFY periodChanged)
    // Transmissions of each payload in one repeat of the sequence.
    Q_PROPERTY(uchar redundancy READ redundancy WRITE setRedundancy NOTIFY redundancyChanged)
    // Seconds between two transmissions of the same payload.
    Q_PROPERTY(uchar delay READ delay WRITE setDelay NOTIFY delayChanged)

public:
    explicit PeriodicProfile(QObject *parent = nullptr);

    uchar period() const;
    uchar redundancy() const;
    uchar delay() const;

public slots:
    void setPeriod(const uchar &period);
    void setRedundancy(const uchar &redundancy);
    void setDelay(const uchar &delay);

signals:
    void periodChanged();
    void redundancyChanged();
    void delayChanged();

private:
    uchar m_period = 5;
    uchar m_redundancy = 4;
    uchar m_delay = 60;
};
