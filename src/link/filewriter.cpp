#include "filewriter.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Small writes stay in the device's buffer: their failure shows only in the
// flush, which close() and QSaveFile::commit() do without reporting it.
bool writeAndFlush(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.flush();
}

bool writeInPlace(const QString &localPath, const QByteArray &bytes, QString *error)
{
    QFile file(localPath);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Text) && writeAndFlush(file, bytes);
    if (!written && error)
        *error = file.errorString();
    return written;
}

} // namespace

bool FileWriter::writeWhole(const QString &localPath, const QByteArray &bytes,
                            std::optional<QFileDevice::Permissions> permissions, QString *error)
{
    const QFileInfo target(localPath);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeInPlace(localPath, bytes, error);

    QSaveFile file(localPath);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (written && permissions)
        written = file.setPermissions(*permissions);
    written = written && writeAndFlush(file, bytes);
    if (!written && error)
        *error = file.errorString();
    if (!written) {
        // The temporary file goes; the old one was never touched.
        file.cancelWriting();
        file.commit();
        return false;
    }
    written = file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}
