#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The web addresses the program's own texts link to, and the one way to open
// them: only these https addresses reach the desktop's browser, so that a link
// in a text from outside (a device answer, a file) opens nothing.
class ExternalLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The satellite operator's website (ArgosWeb), where pass files come from.
    Q_PROPERTY(QString operatorWebsite READ operatorWebsite CONSTANT)

public:
    explicit ExternalLinks(QObject *parent = nullptr);

    static QString operatorWebsite();
    // Every address above.
    static QStringList allowed();

    // Opens `url` in the desktop's browser if it is one of the addresses above;
    // false (and nothing opens) for any other text.
    Q_INVOKABLE static bool open(const QString &url);
};
