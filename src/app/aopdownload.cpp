/*
 * Runs one download at a time through the profile and publishes its state. start() raises running,
 * calls the profile and lowers running once the call returns, while the profile's finished signal
 * separately drives the success count. A download begun elsewhere on the same profile is therefore
 * counted without raising running.
 */
#include "aopdownload.h"

#include "prepassprofile.h"

AopDownload::AopDownload(QObject *parent)
    : QObject(parent)
{
}

PrepassProfile *AopDownload::profile() const
{
    return m_profile.data();
}

void AopDownload::setProfile(PrepassProfile *profile)
{
    if (m_profile == profile)
        return;
    if (m_profile)
        disconnect(m_profile, nullptr, this, nullptr);
    m_profile = profile;
    if (profile)
        connect(profile, &PrepassProfile::aopDataDownloadFinished, this, &AopDownload::onDownloadFinished);
    emit profileChanged();
}

bool AopDownload::running() const
{
    return m_running;
}

int AopDownload::successCount() const
{
    return m_successCount;
}

void AopDownload::start()
{
    if (m_running || !m_profile)
        return;
    // Raised before the call, because the event loop may run inside it and a second start() must
    // find it set.
    setRunning(true);
    // Either may be gone when the download returns: the view with its window,
    // the profile with the engine.
    const QPointer<AopDownload> self(this);
    m_profile->downloadAopData();
    if (self)
        setRunning(false);
}

void AopDownload::setRunning(bool running)
{
    m_running = running;
    emit runningChanged();
}

void AopDownload::onDownloadFinished(const QString &error)
{
    if (!error.isEmpty())
        return;
    ++m_successCount;
    emit successCountChanged();
}
