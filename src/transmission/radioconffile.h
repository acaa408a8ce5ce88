#pragma once

#include <QByteArray>
#include <QString>

// A radio configuration file holds exactly the configuration bytes the module
// stores; it travels to the module as lower-case hexadecimal text. Anything else
// (unreadable, empty, wrong size) must never be handed on to be sent.
namespace RadioConfFile {

inline constexpr qint64 Size = 16;

// Hexadecimal text of the file at `path` (2 * Size lower-case digits), or an
// empty array when it cannot be read or is not Size bytes long; `error` then
// says why.
QByteArray readHex(const QString &path, QString *error = nullptr);

// True for the hexadecimal text of exactly Size bytes: what may be sent.
bool isValidHex(const QByteArray &hex);

} // namespace RadioConfFile
