/*
 * Checks how AopDownload counts successful downloads and reports that one is running, using a real
 * HTTP exchange with a local server. init() gives each case a new server. The case then calls
 * serve() to set the reply and the address in config.ini before it creates its PrepassProfile and
 * AopDownload. start() returns only when the download has ended, so a case that has to act in the
 * middle of one sets a timer before calling it.
 */
#include "aopdownload.h"
#include "httptestserver.h"
#include "orbitdocument.h"
#include "prepassprofile.h"
#include "satelliteaopmodel.h"
#include "tempworkingdir.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Holds one satellite, so a good download leaves one row in the model. That lets counts() compare
// the row count and the success count with the same column.
const QByteArray document = orbitDocument({ QStringLiteral("MA") });

} // namespace

// The download shared by the buttons of the passes view, against a loopback
// server that config.ini names.
class TestAopDownload : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void counts_data();
    void counts();
    void noSecondDownloadInsideTheFirst();
    void countsDownloadsStartedElsewhere();
    void survivesItsProfile();

private:
    void serve(int status, const QByteArray &body);

    TempWorkingDir m_workDir;
    std::unique_ptr<HttpTestServer> m_server;
};

void TestAopDownload::init()
{
    m_server = std::make_unique<HttpTestServer>();
    QVERIFY(m_server->listen());
}

void TestAopDownload::serve(int status, const QByteArray &body)
{
    m_server->respond(status, body);
    // The working directory outlives the case but the server does not, so a config.ini left by an
    // earlier case would name a server that is gone.
    QFile::remove(m_workDir.filePath(QStringLiteral("config.ini")));
    m_workDir.writeConfig({ { QStringLiteral("Prepass/aopWebRequestUrl"),
                              m_server->url(QStringLiteral("/uda/resources/allcast")).toString() } });
}

void TestAopDownload::counts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("successes");

    QTest::newRow("a document") << 200 << document << 1;
    QTest::newRow("a server error") << 500 << QByteArray("oops") << 0;
    QTest::newRow("no document") << 200 << QByteArray("<html>") << 0;
}

void TestAopDownload::counts()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, successes);

    serve(status, body);
    PrepassProfile profile;
    AopDownload download;
    download.setProfile(&profile);
    QSignalSpy running(&download, &AopDownload::runningChanged);
    // ignoreMessage() also fails the case if no critical message comes, so the failing rows check
    // that the error is logged.
    if (!successes)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*"));

    download.start();
    QCOMPARE(running.size(), 2); // on, then off again
    QVERIFY(!download.running());
    QCOMPARE(download.successCount(), successes);
    QCOMPARE(profile.satelliteAopModel()->rowCount(), successes);
}

void TestAopDownload::noSecondDownloadInsideTheFirst()
{
    serve(200, document);
    m_server->setTrickle(5); // long enough to click again meanwhile
    PrepassProfile profile;
    AopDownload download;
    download.setProfile(&profile);

    bool runningMeanwhile = false;
    // Fires inside the event loop that the first start() runs while it waits for the slow reply.
    QTimer::singleShot(50, &download, [&] {
        runningMeanwhile = download.running();
        download.start(); // the other button, clicked during the first download
    });
    download.start();

    // Were this false, the second start() would have run outside the first and the single request
    // below would prove nothing.
    QVERIFY(runningMeanwhile);
    QCOMPARE(m_server->requestCount(), 1);
    QVERIFY(!download.running());
    QCOMPARE(download.successCount(), 1);
}

void TestAopDownload::countsDownloadsStartedElsewhere()
{
    serve(200, document);
    PrepassProfile profile;
    AopDownload download;
    download.setProfile(&profile);
    QSignalSpy running(&download, &AopDownload::runningChanged);

    // As the module manager downloads before it sends orbit data.
    QVERIFY(profile.downloadAopData());
    // The success counts although start() was not used, while runningChanged stays silent.
    QCOMPARE(download.successCount(), 1);
    QVERIFY(running.isEmpty());

    // Without a profile the object no longer follows the downloads: the next one succeeds, yet the
    // count stays at 1.
    download.setProfile(nullptr);
    QVERIFY(profile.downloadAopData());
    QCOMPARE(download.successCount(), 1);
    download.start(); // nothing to download through
    QVERIFY(running.isEmpty());
}

void TestAopDownload::survivesItsProfile()
{
    serve(200, document);
    m_server->setSilent(true);
    // On the heap because the timer deletes it while start() is still waiting on the silent
    // server.
    auto *profile = new PrepassProfile;
    AopDownload download;
    download.setProfile(profile);
    QTimer::singleShot(50, profile, [profile] { delete profile; });

    download.start();
    QVERIFY(!download.running());
    QVERIFY(!download.profile());
}

QTEST_GUILESS_MAIN(TestAopDownload)
#include "tst_aopdownload.moc"
