#pragma once

#include <QString>

// The program's tunables file "config.ini", in INI format, read from the working
// directory. Objects read it once, when they are built.
namespace ConfigFile {

// Text under `key` ("group/name"), `defaultValue` when the file or the key is missing.
QString text(const QString &key, const QString &defaultValue);

} // namespace ConfigFile
