#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Numbers of the input fields as the user reads and types them: in the C
// locale (a point, never a comma) whatever the user's locale, and with as many
// decimals as the value has, up to the decimals the field accepts.
class DecimalText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DecimalText(QObject *parent = nullptr);

    // `value` with at most `decimals` decimals: with 6, 43.5 gives "43.5" and
    // 43.1234567 gives "43.123457".
    Q_INVOKABLE static QString format(double value, int decimals);
    // What a field shows for `value`: its `current` text while that reads as
    // the same value to `decimals` decimals (so that "12." or "5.50", half
    // typed, stays as typed), else the value formatted.
    Q_INVOKABLE static QString shown(const QString &current, double value, int decimals);
    // The number `text` reads as in the C locale; NaN when it reads as none.
    Q_INVOKABLE static double toNumber(const QString &text);
};
