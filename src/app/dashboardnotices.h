#pragma once

#include "notice.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The two notices of the dashboard and what shows in them: the manager's
// messages about the data it processes (upload, import, export,
// configuration read) and the outcome of the orbit-data download. The texts
// come from the core as they are; an empty message shows nothing.
class DashboardNotices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Notice *first READ first CONSTANT)
    // Shown above the first, after it.
    Q_PROPERTY(Notice *second READ second CONSTANT)
    // A notice of the orbit-data download shows.
    Q_PROPERTY(bool downloadNoticeShown READ downloadNoticeShown NOTIFY downloadNoticeShownChanged)

public:
    static constexpr int MessageDuration = 1500;
    static constexpr int DownloadErrorDuration = 3000;
    static constexpr int DownloadedDuration = 2000;
    static constexpr int SatellitePaneHintDuration = 2500;
    static constexpr int SatellitePaneHintDelay = 500;

    explicit DashboardNotices(QObject *parent = nullptr);

    Notice *first() const;
    Notice *second() const;
    bool downloadNoticeShown() const;

    // VyxManager::processingDataChanged.
    Q_INVOKABLE void showProcessingMessage(const QString &msg, bool error);
    // PrepassProfile::aopDataDownloadFinished: an empty error is a success.
    Q_INVOKABLE void showDownloadResult(const QString &error);

signals:
    void downloadNoticeShownChanged();

private:
    void updateDownloadNoticeShown();

    Notice *m_first;
    Notice *m_second;
    // The first notice holds the download's outcome, not a message.
    bool m_firstIsDownload = false;
    bool m_downloadNoticeShown = false;
};
