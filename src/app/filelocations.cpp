#include "filelocations.h"

#include <QDir>
#include <QStandardPaths>

FileLocations::FileLocations(QObject *parent)
    : QObject(parent)
{
}

QUrl FileLocations::documents()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A dialog opened on a folder that is not there would show nothing to choose from.
    return QUrl::fromLocalFile(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());
}
