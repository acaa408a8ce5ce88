#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The display form of a secret hexadecimal value (the LoRa App key): its
// pairs as HexText shows them, with a mask character in place of every
// character, so that only the key's length shows.
class KeyMask : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr QChar MaskCharacter = QChar(0x2022); // bullet

    explicit KeyMask(QObject *parent = nullptr);

    // "A1B2" gives "•• •• ".
    Q_INVOKABLE static QString masked(const QString &digits);
};
