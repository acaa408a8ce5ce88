#pragma once

#include "sensormodel.h"
#include "txmanager.h"
#include "vyxboard.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules by which the sensors view changes the Roamlet's sensor settings.
// Every change goes into the board's sensor model only (the configuration
// upload takes it to the device), and nothing that the device could not take
// is ever written. The GNSS sensor gives the module the position it computes
// its passes from: it is switched on whenever a pre-pass profile is selected,
// and cannot be switched off while the module schedules its own passes.
class SensorSettingsEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VyxBoard *board READ board WRITE setBoard NOTIFY boardChanged)
    Q_PROPERTY(TxManager *tx READ tx WRITE setTx NOTIFY txChanged)
    // The board's sensors; null without a board that has any.
    Q_PROPERTY(SensorModel *sensors READ sensors NOTIFY boardChanged)
    // Seconds, in the C locale; empty without sensors. Announced with every
    // announcement of the model's period.
    Q_PROPERTY(QString acquisitionPeriodText READ acquisitionPeriodText NOTIFY acquisitionPeriodTextChanged)
    Q_PROPERTY(int minAcquisitionPeriod READ minAcquisitionPeriod CONSTANT)
    Q_PROPERTY(int maxAcquisitionPeriod READ maxAcquisitionPeriod CONSTANT)
    // The threshold text of a sensor that has none.
    Q_PROPERTY(QString noThreshold READ noThreshold CONSTANT)

public:
    static constexpr int MinAcquisitionPeriod = 60;
    static constexpr int MaxAcquisitionPeriod = 65535;

    explicit SensorSettingsEditor(QObject *parent = nullptr);

    VyxBoard *board() const;
    void setBoard(VyxBoard *board);
    TxManager *tx() const;
    void setTx(TxManager *tx);
    SensorModel *sensors() const;
    QString acquisitionPeriodText() const;
    static int minAcquisitionPeriod();
    static int maxAcquisitionPeriod();
    static QString noThreshold();

    // A decimal number of seconds in the C locale, within the bounds.
    static bool isAcceptablePeriod(const QString &text);

    // The Enable box of the sensor's row now shows `enable`. Switching a
    // sensor off clears its alert first. Switching GNSS off while the module
    // schedules its own passes writes nothing and returns false: gnssRequired()
    // asks the user to acknowledge that it stays on.
    Q_INVOKABLE bool setEnable(int row, bool enable);
    Q_INVOKABLE void setAlert(int row, bool alert);
    // True when written: only a text that ThresholdValidator accepts.
    Q_INVOKABLE bool setThresholdValues(int row, const QString &text);
    // True when written: only an acceptable period.
    Q_INVOKABLE bool setAcquisitionPeriod(const QString &text);
    // The user acknowledged that GNSS stays on: its row shows it on again.
    Q_INVOKABLE void keepGnssEnabled();

signals:
    void boardChanged();
    void txChanged();
    void acquisitionPeriodTextChanged();
    void gnssRequired();

private:
    void announceBoard();
    void onProfileChanged();

    QPointer<VyxBoard> m_board;
    QPointer<TxManager> m_tx;
    QMetaObject::Connection m_releaseConnection;
    QMetaObject::Connection m_periodConnection;
    QMetaObject::Connection m_profileConnection;
};
