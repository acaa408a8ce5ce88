/*
 * Judges a message by stripping its white space first, then testing the digit count and the
 * characters. validate() only translates that answer into a validator state.
 */
#include "payloadvalidator.h"

#include "hextext.h"
#include "utils.h"

PayloadValidator::PayloadValidator(QObject *parent)
    : QValidator(parent)
{
}

int PayloadValidator::maxDigits()
{
    return MaxDigits;
}

bool PayloadValidator::isAcceptable(const QString &text)
{
    const QString digits = HexText::compact(text);
    return digits.size() <= MaxDigits && Utils::isHexText(digits);
}

QValidator::State PayloadValidator::validate(QString &input, int &) const
{
    return isAcceptable(input) ? Acceptable : Invalid;
}
