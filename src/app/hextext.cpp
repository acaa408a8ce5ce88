/*
 * Adds or removes the blanks between digit pairs, without checking that the characters are
 * hexadecimal.
 */
#include "hextext.h"

HexText::HexText(QObject *parent)
    : QObject(parent)
{
}

QString HexText::spaced(const QString &digits)
{
    QString shown;
    // One blank per complete pair: 5 digits need 5 + 2 = 7 characters.
    shown.reserve(digits.size() + digits.size() / 2);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        shown.append(digits.at(i));
        // An odd index ends a pair, so text of even length ends in a blank.
        if (i % 2 == 1)
            shown.append(QLatin1Char(' '));
    }
    return shown;
}

QString HexText::compact(const QString &text)
{
    QString bare;
    bare.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            bare.append(c);
    }
    return bare;
}
