#pragma once

#include <QDateTime>
#include <QMetaEnum>
#include <QString>

#include <algorithm>

namespace Utils {

// Value of the enumerator of E whose key text is exactly `key` (case-sensitive),
// -1 when E has no such key. Qualified names ("Class::KEY") are not accepted.
template<typename E>
int stringToEnum(const QString &key)
{
    if (key.isEmpty())
        return -1;
    const QMetaEnum metaEnum = QMetaEnum::fromType<E>();
    const QByteArray name = key.toLocal8Bit();
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        if (name == metaEnum.key(i))
            return metaEnum.value(i);
    }
    return -1;
}

// Key text of an enumerator value, empty for a value that is no enumerator.
template<typename E>
QString enumToString(int value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(value));
}

// True when every character of `text` is an ASCII hexadecimal digit (vacuously
// for an empty text). Texts that end up as AT parameters must pass this, since a
// comma, CR or LF would add parameters or a second command to the line.
inline bool isHexText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
}
// `value` rounded to `significantDigits` significant digits, as
// QString::number(value, 'g', significantDigits) rounds it, but always written in
// plain decimal notation with a point: 1.23e-05 becomes 0.0000123. Numbers sent to
// the module or written to a configuration file are read back through patterns
// that admit no exponent. Trailing zeros are dropped; -0 is written as 0.
// Values that are not finite keep QString::number's text. With `minDecimals`,
// the digits are as many as keep at least that many decimals, when six
// significant digits would keep fewer: with 6, 179.123456 stays whole (a
// coordinate, whose precision lies in its decimals), 0.0000123 too.
QString formatDecimal(double value, int significantDigits = 6, int minDecimals = 0);

// `value` rounded to at most `maxDecimals` decimals and written with as many as
// it needs, in plain decimal notation with a point: with 6, 43.1234567 becomes
// 43.123457, 43.5 stays 43.5 and 2.0 becomes 2. For positions, whose precision
// lies in their decimals whatever the size of the integer part (six significant
// digits would move a longitude of 179.123456 by some 50 m). -0 is written as 0;
// values that are not finite keep QString::number's text.
QString formatFixed(double value, int maxDecimals);

// The local file that `pathOrUrl` names, as a file dialog or a caller hands it
// over. A text that starts with the scheme "file:" (in any case) is a URL,
// read in tolerant mode and decoded: "file:///tmp/a%2541b" names the file
// a%41b, and a "#" or "?" in it starts the fragment or the query, which are no
// part of the path. An absolute path (QDir::isAbsolutePath) is taken
// literally: "/tmp/a%41b" and "/tmp/a#b" are the files of those names, as Qt
// Quick's file dialog gives a name typed into it. A URL starts with its scheme
// and a path with "/", so neither is taken for the other. Anything else (an
// empty text, a relative path, another scheme) names no local file: empty.
QString localFilePath(const QString &pathOrUrl);

// `text` read in the Qt date-time `format` as a UTC date and time, its wall-clock
// values unchanged; invalid when the text does not fit the format. Reading it as
// local time instead would lose the times that fall into a daylight-saving gap.
// For single dates such as those of the module's answers (MODULE_DATETIME_FORMAT):
// Qt's format parser takes microseconds per date.
QDateTime utcFromString(const QString &text, const QString &format);

} // namespace Utils
