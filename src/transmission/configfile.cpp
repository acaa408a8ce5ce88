/*
 * Opens the INI file on each call and returns one value as text.
 */
#include "configfile.h"

#include <QSettings>

QString ConfigFile::text(const QString &key, const QString &defaultValue)
{
    const QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
    return config.value(key, defaultValue).toString();
}
