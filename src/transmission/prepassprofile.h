#pragma once

#include "position.h"
#include "prepassconfig.h"

#include <QList>
#include <QObject>

class PrepassModel;
class QNetworkReply;
class SatelliteAopModel;

// Parameters of the two pre-pass profiles, the constellation's orbit data and
// the module's next pass; downloads the orbit data from the web service whose
// address config.ini names.
class PrepassProfile : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("prepassmodel.h")
    Q_MOC_INCLUDE("satelliteaopmodel.h")
    Q_PROPERTY(Position position READ position NOTIFY positionChanged)
    Q_PROPERTY(PrepassConfig config READ config NOTIFY configChanged)
    Q_PROPERTY(SatelliteAopModel *satelliteAopModel READ satelliteAopModel CONSTANT)
    Q_PROPERTY(PrepassModel *nextPassModel READ nextPassModel CONSTANT)
    Q_PROPERTY(uchar redundancy READ redundancy WRITE setRedundancy NOTIFY redundancyChanged)

public:
    // Transfer time-out of the download: no data moved for this long aborts it.
    static constexpr int DownloadTimeoutMs = 5000;

    // The most a download may take and the largest document it takes. The
    // document of a whole constellation is a few tens of kilobytes.
    struct DownloadLimits
    {
        int deadlineMs = 30000;
        qint64 maxBodyBytes = 4 * 1024 * 1024;
    };

    explicit PrepassProfile(QObject *parent = nullptr);
    // Ends the downloads still waiting, so that their callers return.
    ~PrepassProfile() override;

    Position position() const;
    PrepassConfig config() const;
    SatelliteAopModel *satelliteAopModel() const;
    PrepassModel *nextPassModel() const;
    uchar redundancy() const;
    DownloadLimits downloadLimits() const;
    // For tests, which cannot wait the real deadline or send the real cap.
    void setDownloadLimits(const DownloadLimits &limits);
    // The orbit-data address (it may carry the service account: never log it).
    QString aopWebRequestUrl() const;

    Q_INVOKABLE void setConfigMinElevation(double minElevation);
    Q_INVOKABLE void setConfigMinPassDuration(uchar minPassDuration);

    // Fetches and parses the orbit data, waiting in a local event loop until
    // the reply has come, the deadline has passed, the body has grown past
    // the cap or abortDownloads() was called. The result and the text of
    // aopDataDownloadFinished always agree.
    Q_INVOKABLE bool downloadAopData();
    // Every download still waiting fails now (when the device is disconnected,
    // the operation that waits for it has nothing left to do).
    void abortDownloads();

public slots:
    void setPosition(const Position &position);
    void setConfig(const PrepassConfig &config);
    void setRedundancy(const uchar &redundancy);

signals:
    void positionChanged();
    void configChanged();
    void redundancyChanged();
    void aopDataDownloadFinished(QString error = QString());

private:
    bool finishDownload(const QString &error);
    // Aborts `reply` once its announced length or its bytes received pass the
    // cap; true when it did.
    bool capBody(QNetworkReply *reply) const;

    Position m_position;
    PrepassConfig m_config;
    SatelliteAopModel *m_satelliteAopModel;
    PrepassModel *m_nextPassModel;
    uchar m_redundancy = 4;
    QString m_aopWebRequestUrl;
    DownloadLimits m_downloadLimits;
    // The replies that downloads wait for, innermost last.
    QList<QNetworkReply *> m_downloads;
};
