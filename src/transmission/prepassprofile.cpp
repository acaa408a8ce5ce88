#include "prepassprofile.h"

#include "configfile.h"
#include "constants.h"
#include "prepassmodel.h"
#include "satelliteaopmodel.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QtDebug>

#include <algorithm>
#include <memory>

namespace {

const QString FetchFailedText = QStringLiteral("Unable to fetch last AOP data from server. Check your internet access.");
const QString ParseFailedText = QStringLiteral("Unable to parse AOP data from server.");
const QString InsecureAccountText
        = QStringLiteral("Unable to fetch AOP data: the server address carries an account but is not https.");

// The account in the query, under any spelling of its key names: servers
// commonly read them without regard to case.
bool queryCarriesAccount(const QUrl &url)
{
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    return std::any_of(items.cbegin(), items.cend(), [](const std::pair<QString, QString> &item) {
        return item.first.compare(QLatin1String("login"), Qt::CaseInsensitive) == 0
                || item.first.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
    });
}

// An address that carries the service account, in its query or as user
// information, may only travel encrypted.
bool sendsAccountInTheClear(const QUrl &url)
{
    const bool carriesAccount = !url.userInfo().isEmpty() || queryCarriesAccount(url);
    return carriesAccount && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
}

} // namespace

PrepassProfile::PrepassProfile(QObject *parent)
    : QObject(parent)
    , m_satelliteAopModel(new SatelliteAopModel(this))
    , m_nextPassModel(new PrepassModel(this))
{
    m_nextPassModel->addPrepass(NOT_AVAILABLE, QDateTime(), 0, 0.0, false);

    m_aopWebRequestUrl = ConfigFile::text(QStringLiteral("Prepass/aopWebRequestUrl"), DEFAULT_AOP_WEB_REQUEST_URL);
}

PrepassProfile::~PrepassProfile()
{
    abortDownloads();
}

Position PrepassProfile::position() const
{
    return m_position;
}

PrepassConfig PrepassProfile::config() const
{
    return m_config;
}

SatelliteAopModel *PrepassProfile::satelliteAopModel() const
{
    return m_satelliteAopModel;
}

PrepassModel *PrepassProfile::nextPassModel() const
{
    return m_nextPassModel;
}

uchar PrepassProfile::redundancy() const
{
    return m_redundancy;
}

PrepassProfile::DownloadLimits PrepassProfile::downloadLimits() const
{
    return m_downloadLimits;
}

void PrepassProfile::setDownloadLimits(const DownloadLimits &limits)
{
    m_downloadLimits = limits;
}

QString PrepassProfile::aopWebRequestUrl() const
{
    return m_aopWebRequestUrl;
}

void PrepassProfile::setConfigMinElevation(double minElevation)
{
    m_config.setMinElevation(minElevation);
    emit configChanged();
}

void PrepassProfile::setConfigMinPassDuration(uchar minPassDuration)
{
    m_config.setMinPassDuration(minPassDuration);
    emit configChanged();
}

void PrepassProfile::setPosition(const Position &position)
{
    m_position.setLatitude(position.latitude());
    m_position.setLongitude(position.longitude());
    emit positionChanged();
}

void PrepassProfile::setConfig(const PrepassConfig &config)
{
    m_config = config;
    emit configChanged();
}

void PrepassProfile::setRedundancy(const uchar &redundancy)
{
    m_redundancy = redundancy;
    emit redundancyChanged();
}

bool PrepassProfile::downloadAopData()
{
    const QUrl url(m_aopWebRequestUrl, QUrl::TolerantMode);
    if (sendsAccountInTheClear(url)) {
        qCritical() << "Error: refusing to send the orbit-data account over an unencrypted connection";
        return finishDownload(InsecureAccountText);
    }

    // TLS errors are never ignored: an untrusted server fails like an unreachable one.
    QEventLoop loop;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(DownloadTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QNetworkReply *pending = reply.get();
    // Qt stops reading from the server once this much waits unread, so that a
    // flood never fills the memory before the cap below sees it.
    pending->setReadBufferSize(m_downloadLimits.maxBodyBytes + 1);
    bool tooLarge = false;
    const auto checkSize = [this, pending, &tooLarge] { tooLarge = tooLarge || capBody(pending); };
    // Progress reports are rate-limited: a fast server may send it all between two.
    connect(pending, &QNetworkReply::metaDataChanged, &loop, checkSize);
    connect(pending, &QNetworkReply::readyRead, &loop, checkSize);
    connect(pending, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // The transfer time-out restarts with every byte; this one does not.
    QTimer deadline;
    deadline.setSingleShot(true);
    bool late = false;
    connect(&deadline, &QTimer::timeout, &loop, [pending, &late] {
        late = true;
        pending->abort();
    });
    deadline.start(m_downloadLimits.deadlineMs);

    const QPointer<PrepassProfile> self(this);
    m_downloads.append(pending);
    if (!pending->isFinished())
        loop.exec(QEventLoop::AllEvents);
    if (!self)
        return false;
    m_downloads.removeOne(pending);

    const QByteArray body = pending->error() == QNetworkReply::NoError ? pending->readAll() : QByteArray();
    if (body.isEmpty()) {
        // The code only: the error text and the address may carry the account.
        if (tooLarge)
            qCritical() << "Error: the orbit-data document is larger than" << m_downloadLimits.maxBodyBytes << "bytes";
        else if (late)
            qCritical() << "Error: the orbit-data download took longer than" << m_downloadLimits.deadlineMs << "ms";
        else
            qCritical() << "Error:" << int(pending->error());
        return finishDownload(FetchFailedText);
    }

    return finishDownload(m_satelliteAopModel->parseAopData(body) ? QString() : ParseFailedText);
}

bool PrepassProfile::capBody(QNetworkReply *reply) const
{
    const qint64 maxBytes = m_downloadLimits.maxBodyBytes;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (reply->bytesAvailable() <= maxBytes && !(announced.isValid() && announced.toLongLong() > maxBytes))
        return false;
    reply->abort();
    return true;
}

void PrepassProfile::abortDownloads()
{
    // Each abort ends its own wait only; the outer ones end once control is back in their loops.
    const QList<QNetworkReply *> downloads = m_downloads;
    for (QNetworkReply *reply : downloads)
        reply->abort();
}

bool PrepassProfile::finishDownload(const QString &error)
{
    emit aopDataDownloadFinished(error);
    return error.isEmpty();
}
