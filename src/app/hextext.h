#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The two forms of a hexadecimal value: as shown (a blank after every complete
// pair of digits) and as stored, sent and copied (no white space at all).
class HexText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit HexText(QObject *parent = nullptr);

    // "A1B2C" gives "A1 B2 C": each complete pair is followed by a blank.
    Q_INVOKABLE static QString spaced(const QString &digits);
    // Every white-space character removed.
    Q_INVOKABLE static QString compact(const QString &text);
};
