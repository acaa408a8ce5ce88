#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class PrepassProfile;

// The orbit-data download of the passes view, shared by its download buttons:
// while one download is under way every button shows it, and no second one
// starts. Also counts the successful downloads of the profile (whoever
// started them), after which the passes' downlink column is computed again.
class AopDownload : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("prepassprofile.h")
    Q_PROPERTY(PrepassProfile *profile READ profile WRITE setProfile NOTIFY profileChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int successCount READ successCount NOTIFY successCountChanged)

public:
    explicit AopDownload(QObject *parent = nullptr);

    PrepassProfile *profile() const;
    void setProfile(PrepassProfile *profile);
    // From start() until the profile's download has returned.
    bool running() const;
    int successCount() const;

    // Downloads the orbit data through the profile, waiting as it does (the
    // event loop runs meanwhile); nothing while a download of this object
    // runs, or without a profile.
    Q_INVOKABLE void start();

signals:
    void profileChanged();
    void runningChanged();
    void successCountChanged();

private:
    void setRunning(bool running);
    void onDownloadFinished(const QString &error);

    QPointer<PrepassProfile> m_profile;
    bool m_running = false;
    int m_successCount = 0;
};
