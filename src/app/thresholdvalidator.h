#pragma once

#include "sensormodel.h"
#include "vyxboard.h"

#include <QPointer>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

// What the threshold field of a sensor row accepts: digits and commas only,
// making exactly the values that the sensor's alert command carries on the
// connected board (two numbers for the light sensor, one for the
// accelerometer, the dry contact's active level 0 or 1). The upload sends the
// text after the alert flag, and an export writes it so; a text that the
// board's alert answer could not hold would be refused by the device and would
// make a configuration file that cannot be imported again.
class ThresholdValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VyxBoard *board READ board WRITE setBoard NOTIFY boardChanged)
    // A SensorModel::Id.
    Q_PROPERTY(int sensor READ sensor WRITE setSensor NOTIFY sensorChanged)

public:
    explicit ThresholdValidator(QObject *parent = nullptr);

    VyxBoard *board() const;
    void setBoard(VyxBoard *board);
    int sensor() const;
    void setSensor(int sensor);

    // False without a board, or for a sensor without an alert threshold.
    static bool isAcceptable(const VyxBoard *board, SensorModel::Id sensor, const QString &text);

    // Any character but a digit or a comma is refused as it is typed; a text
    // of digits and commas that is not acceptable stays, marked as such.
    State validate(QString &input, int &pos) const override;

signals:
    void boardChanged();
    void sensorChanged();

private:
    QPointer<VyxBoard> m_board;
    int m_sensor = -1;
};
