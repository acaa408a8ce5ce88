#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Records the links the desktop would open: a handler for
// QDesktopServices::setUrlHandler(scheme, &recorder, "open").
class LinkRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};
