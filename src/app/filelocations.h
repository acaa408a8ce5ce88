#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the program's file dialogs start.
class FileLocations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The user's documents folder, or the home folder when there is none.
    Q_PROPERTY(QUrl documents READ documents CONSTANT)

public:
    explicit FileLocations(QObject *parent = nullptr);

    static QUrl documents();
};
