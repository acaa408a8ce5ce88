#include "utils.h"

#include <QDir>
#include <QUrl>
#include <QtMath>

#include <cmath>

namespace {

// "12.500" becomes "12.5", "12.0" becomes "12"; a text without a point is kept.
void dropTrailingZeros(QString &text)
{
    if (!text.contains(QLatin1Char('.')))
        return;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
}

} // namespace

namespace Utils {

QString formatDecimal(double value, int significantDigits, int minDecimals)
{
    if (!qIsFinite(value))
        return QString::number(value, 'g', significantDigits);
    significantDigits = qMax(1, significantDigits);
    if (minDecimals > 0 && qAbs(value) >= 1.0) {
        const int integerDigits = int(std::floor(std::log10(qAbs(value)))) + 1;
        significantDigits = qMax(significantDigits, integerDigits + minDecimals);
    }

    // Exponent form rounds to exactly the digits wanted: "-d.ddddde+XX".
    const QString scientific = QString::number(value, 'e', significantDigits - 1);
    const qsizetype exponentAt = scientific.indexOf(QLatin1Char('e'));
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    QString digits = scientific.mid(negative ? 1 : 0, exponentAt - (negative ? 1 : 0));
    digits.remove(QLatin1Char('.'));
    const int exponent = scientific.mid(exponentAt + 1).toInt();

    QString text;
    if (exponent < 0) {
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (exponent + 1 >= digits.size()) {
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }

    dropTrailingZeros(text);
    if (text == QLatin1String("0"))
        return text;
    return negative ? QLatin1Char('-') + text : text;
}

QString formatFixed(double value, int maxDecimals)
{
    if (!qIsFinite(value))
        return QString::number(value);
    QString text = QString::number(value, 'f', qMax(0, maxDecimals));
    dropTrailingZeros(text);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString localFilePath(const QString &pathOrUrl)
{
    if (pathOrUrl.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(pathOrUrl, QUrl::TolerantMode).toLocalFile();
    return QDir::isAbsolutePath(pathOrUrl) ? pathOrUrl : QString();
}

QDateTime utcFromString(const QString &text, const QString &format)
{
    // Naming the zone in the text makes Qt read the values as UTC; the zone is
    // added here, so a text that carries a zone of its own does not fit.
    return QDateTime::fromString(text + QStringLiteral(" UTC"), format + QStringLiteral(" t"));
}

} // namespace Utils
