#include "radioconffile.h"

#include "utils.h"

#include <QFile>

QByteArray RadioConfFile::readHex(const QString &path, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be opened: ") + file.errorString());

    // One byte more than needed tells a long file from a good one without
    // reading a large file whole.
    const QByteArray content = file.read(Size + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot be read: ") + file.errorString());
    if (content.size() != Size)
        return fail(QStringLiteral("is not %1 bytes long").arg(Size));
    return content.toHex();
}

bool RadioConfFile::isValidHex(const QByteArray &hex)
{
    return hex.size() == 2 * Size && Utils::isHexText(QString::fromLatin1(hex));
}
