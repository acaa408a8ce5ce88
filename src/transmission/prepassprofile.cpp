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
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    const QPointer<PrepassProfile> self(this);
    if (!reply->isFinished())
        loop.exec(QEventLoop::AllEvents);
    if (!self)
        return false;

    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    if (body.isEmpty()) {
        // The code only: the error text and the address may carry the account.
        qCritical() << "Error:" << int(reply->error());
        return finishDownload(FetchFailedText);
    }

    return finishDownload(m_satelliteAopModel->parseAopData(body) ? QString() : ParseFailedText);
}

bool PrepassProfile::finishDownload(const QString &error)
{
    emit aopDataDownloadFinished(error);
    return error.isEmpty();
}
