/*
 * Puts processing messages and download outcomes into two timed notices and derives whether a
 * download notice is on show. Messages and outcomes share the first notice, so m_firstIsDownload
 * records which of them it holds; the second carries only the hint that follows a success.
 */
#include "dashboardnotices.h"

namespace {

const QString ErrorPrefix = QStringLiteral("ERROR: ");

} // namespace

DashboardNotices::DashboardNotices(QObject *parent)
    : QObject(parent)
    , m_first(new Notice(this))
    , m_second(new Notice(this))
{
    connect(m_first, &Notice::shownChanged, this, &DashboardNotices::updateDownloadNoticeShown);
    connect(m_second, &Notice::shownChanged, this, &DashboardNotices::updateDownloadNoticeShown);
}

Notice *DashboardNotices::first() const
{
    return m_first;
}

Notice *DashboardNotices::second() const
{
    return m_second;
}

bool DashboardNotices::downloadNoticeShown() const
{
    return m_downloadNoticeShown;
}

void DashboardNotices::showProcessingMessage(const QString &msg, bool error)
{
    if (msg.isEmpty())
        return;
    m_firstIsDownload = false;
    m_first->show(error ? ErrorPrefix + msg : msg, error, MessageDuration);
    // Called besides the signal connection: a message that replaces a visible outcome may leave
    // the notice shown throughout, and the flag must fall all the same.
    updateDownloadNoticeShown();
}

void DashboardNotices::showDownloadResult(const QString &error)
{
    // Set before show(), since a shownChanged from it runs updateDownloadNoticeShown() at once,
    // which reads this flag.
    m_firstIsDownload = true;
    if (!error.isEmpty()) {
        m_first->show(ErrorPrefix + error, true, DownloadErrorDuration);
    } else {
        m_first->show(tr("AOP data downloaded successfully!"), false, DownloadedDuration);
        m_second->show(tr("Check satellite pane for more info."), false, SatellitePaneHintDuration,
                       SatellitePaneHintDelay);
    }
    updateDownloadNoticeShown();
}

void DashboardNotices::updateDownloadNoticeShown()
{
    const bool shown = (m_firstIsDownload && m_first->shown()) || m_second->shown();
    if (shown == m_downloadNoticeShown)
        return;
    m_downloadNoticeShown = shown;
    emit downloadNoticeShownChanged();
}
