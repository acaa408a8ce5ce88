#pragma once

#include <QMetaEnum>
#include <QString>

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

} // namespace Utils
