/*
 * Converts between numbers and field text, and compares values by their formatted form, so that
 * digits beyond the field's decimals do not count as a difference.
 */
#include "decimaltext.h"

#include "utils.h"

#include <QLocale>

#include <limits>

DecimalText::DecimalText(QObject *parent)
    : QObject(parent)
{
}

QString DecimalText::format(double value, int decimals)
{
    return Utils::formatFixed(value, decimals);
}

QString DecimalText::shown(const QString &current, double value, int decimals)
{
    const QString formatted = format(value, decimals);
    const double typed = toNumber(current);
    // With 2 decimals and the value 5.5, "5.50" formats alike and stays, while "5.4" is replaced.
    // Text that reads as no number gives way to the value.
    if (!qIsNaN(typed) && format(typed, decimals) == formatted)
        return current;
    return formatted;
}

double DecimalText::toNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}
