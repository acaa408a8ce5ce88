#pragma once

#include <QFileDevice>
#include <QString>

#include <optional>

class QByteArray;

// Replaces a file with new content as a whole or not at all.
namespace FileWriter {

// Writes `bytes` in text mode to a temporary file beside `localPath`, which
// takes the old file's place only once every byte is written; on any failure
// the old file stays as it was, nothing is left beside it, and `error` (when
// given) says why. With `permissions` the new file has exactly those from its
// first byte on; without, an existing file keeps its own. A symbolic link is
// followed. A target that is neither a regular file nor a directory (a device,
// a pipe) is written in place: it holds no content to keep, and a rename would
// replace the node itself.
bool writeWhole(const QString &localPath, const QByteArray &bytes,
                std::optional<QFileDevice::Permissions> permissions = std::nullopt, QString *error = nullptr);

} // namespace FileWriter
