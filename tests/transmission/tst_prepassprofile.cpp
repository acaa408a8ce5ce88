/*
 * Runs PrepassProfile's AOP download against a loopback HTTP server and compares the returned
 * flag, the error text carried by aopDataDownloadFinished, the requests the server counted and the
 * rows in the satellite model. The server address reaches the profile through config.ini, so a
 * test writes that file before it creates the profile. Further tests cover the defaults, the
 * setters and the choice between the configured and the built-in address.
 */
#include "constants.h"
#include "httptestserver.h"
#include "prepassmodel.h"
#include "prepassprofile.h"
#include "satelliteaopmodel.h"
#include "tempworkingdir.h"

#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QtTest>

namespace {

// One satellite with a filled aop block, enough for a successful download to leave at least one
// row in the satellite model. Rows that expect a failure with this body therefore fail for the
// transport or the address, not for the content.
const QByteArray goodDocument = R"({
  "creationDate": "2023-03-03_12:00:00",
  "satellitesInformation": [ {
    "satellite": "MA",
    "broadcastedStatus": { "allcastIdent": "a", "downlinkStatus": "ARGOS-4 TX ON",
                           "operatingStatus": "ARGOS-4 payload" },
    "aop": { "date": "2023-03-02_23:20:21", "semiMajorAxis": 7195.6, "semiMajorAxisDrift": -0.09,
             "inclination": 98.54, "ascendantNodeLongitude": 327.7, "ascendantNodeDrift": -25.3,
             "orbitalPeriod": 100.9 }
  } ]
})";

// Both texts are compared whole, so a change of wording in the profile has to be made here as
// well.
const QString fetchFailed = QStringLiteral("Unable to fetch last AOP data from server. Check your internet access.");
const QString parseFailed = QStringLiteral("Unable to parse AOP data from server.");

} // namespace

// Every profile here reads config.ini from a temporary working directory that
// names a loopback server: the built-in address is never contacted.
class TestPrepassProfile : public QObject
{
    Q_OBJECT

public:
    enum Server { Plain, TrustedTls, UntrustedTls, Refused };
    // Makes the enum known to the meta-object system, which lets it serve as the type of a test
    // data column.
    Q_ENUM(Server)

private slots:
    void initTestCase();
    void init();

    void newProfile();
    void addressFromConfigFile();
    void settersAlwaysNotify();
    void setConfigMinElevationKeepsTheRest();
    void download_data();
    void download();
    void downloadTimesOutOnASilentServer();
    void downloadHasADeadline();
    void downloadBodyIsCapped_data();
    void downloadBodyIsCapped();
    void accountOnlyOverHttps_data();
    void accountOnlyOverHttps();

private:
    void writeConfig(const QString &url);

    TempWorkingDir m_workDir;
    TestCertificate m_trusted;
    TestCertificate m_untrusted;
};

// Runs once, before the first test. Both certificates are made in the same way; what separates the
// two TLS servers is that one certificate is added to the accepted ones and the other is not.
void TestPrepassProfile::initTestCase()
{
    QVERIFY(m_workDir.isValid());

    m_trusted = TestCertificate::create(m_workDir.path(), QStringLiteral("trusted"));
    m_untrusted = TestCertificate::create(m_workDir.path(), QStringLiteral("untrusted"));
    QVERIFY(m_trusted.isValid() && m_untrusted.isValid());

    // Only the trusted test certificate joins the certificates the program accepts.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(m_trusted.certificate);
    // The default configuration holds for the whole process and applies to connections made from
    // then on, so it has to be set before the first download.
    QSslConfiguration::setDefaultConfiguration(configuration);
}

// Qt calls this before each test function and each data row, so none of them inherits the address
// written by the one before.
void TestPrepassProfile::init()
{
    writeConfig(QStringLiteral("http://127.0.0.1:9/unused"));
}

// Removes the old file first, so that no key of an earlier configuration survives. The tests call
// this before constructing the profile that is to see the address.
void TestPrepassProfile::writeConfig(const QString &url)
{
    QFile::remove(QStringLiteral("config.ini"));
    m_workDir.writeConfig({ { QStringLiteral("Prepass/aopWebRequestUrl"), url } });
}

void TestPrepassProfile::newProfile()
{
    const PrepassProfile profile;
    QCOMPARE(profile.redundancy(), uchar(4));
    QCOMPARE(profile.position(), Position());
    QCOMPARE(profile.config(), PrepassConfig());

    const PrepassModel *nextPass = profile.nextPassModel();
    QCOMPARE(nextPass->rowCount(), 1);
    // Both models are QObject children of the profile and are destroyed with it: their pointers
    // must not be deleted, nor used after the profile is gone.
    QCOMPARE(nextPass->parent(), &profile);
    QCOMPARE(profile.satelliteAopModel()->parent(), &profile);
    // The single row of a new profile is a placeholder: no duration, no valid start and not
    // active.
    QCOMPARE(nextPass->getDuration(0), 0u);
    QVERIFY(!nextPass->getStartUtc(0).isValid());
    QVERIFY(!nextPass->getIsActive(0));
}

void TestPrepassProfile::addressFromConfigFile()
{
    // The address has to come back from the file with its query intact, the '?' and '=' included.
    // No download is started in this test, so nothing needs to listen on the port.
    writeConfig(QStringLiteral("https://127.0.0.1:1/uda/resources/allcast?application=allcast-app"));
    QCOMPARE(PrepassProfile().aopWebRequestUrl(),
             QStringLiteral("https://127.0.0.1:1/uda/resources/allcast?application=allcast-app"));

    // With no file at all the built-in address must be used. The removal has to come before the
    // temporary profile on the next line is constructed.
    QFile::remove(QStringLiteral("config.ini"));
    const QUrl fallback(PrepassProfile().aopWebRequestUrl());
    QCOMPARE(fallback, QUrl(DEFAULT_AOP_WEB_REQUEST_URL));
    // The built-in address names no account and a host that never resolves.
    QVERIFY(fallback.host().endsWith(QLatin1String(".invalid")));
    QVERIFY(!fallback.query().contains(QLatin1String("password")));
}

void TestPrepassProfile::settersAlwaysNotify()
{
    PrepassProfile profile;
    QSignalSpy position(&profile, &PrepassProfile::positionChanged);
    QSignalSpy config(&profile, &PrepassProfile::configChanged);
    QSignalSpy redundancy(&profile, &PrepassProfile::redundancyChanged);

    profile.setPosition(profile.position());
    profile.setConfig(profile.config());
    profile.setRedundancy(profile.redundancy());
    profile.setPosition(Position(43.5, -1.25));

    // Position was written twice, once with its own value and once with a new one; the other two
    // were written once with their own value. Comparing before emitting would lower all three
    // counts.
    QCOMPARE(position.size(), 2);
    QCOMPARE(config.size(), 1);
    QCOMPARE(redundancy.size(), 1);
    QCOMPARE(profile.position(), Position(43.5, -1.25));
}

// A setter for a single field must leave the other fields of the configuration alone. The local
// copy receives the same change and the two objects are compared whole, after other fields were
// given values of their own, so a field that fell back to its default would show.
void TestPrepassProfile::setConfigMinElevationKeepsTheRest()
{
    PrepassProfile profile;
    PrepassConfig config;
    config.setPredictionDuration(3);
    config.setMinPassDuration(12);
    config.setMaxElevation(80.0);
    config.setMaxPasses(20);
    config.setTimeMargin(2.5);
    config.setComputationStep(10);
    profile.setConfig(config);

    QSignalSpy changed(&profile, &PrepassProfile::configChanged);
    profile.setConfigMinElevation(15.5);
    config.setMinElevation(15.5);
    QCOMPARE(profile.config(), config);

    profile.setConfigMinPassDuration(7);
    config.setMinPassDuration(7);
    QCOMPARE(profile.config(), config);
    // One signal for each single-field setter. The spy was created after setConfig(), so that call
    // is not counted.
    QCOMPARE(changed.size(), 2);
}

// The first three columns describe the server and the query is appended to its address. An empty
// error means that the download must succeed; requests is the number the server must have counted.
void TestPrepassProfile::download_data()
{
    QTest::addColumn<Server>("server");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("requests");

    const QString account = QStringLiteral("?login=user&password=secret&application=allcast-app");

    QTest::newRow("good document") << Plain << 200 << goodDocument << "" << "" << 1;
    QTest::newRow("good document over https") << TrustedTls << 200 << goodDocument << "" << "" << 1;
    QTest::newRow("account over https") << TrustedTls << 200 << goodDocument << account << "" << 1;
    // With status 200, an empty body counts as a failed fetch, while a body that is there but
    // holds no AOP data counts as a failed parse.
    QTest::newRow("empty body") << Plain << 200 << QByteArray() << "" << fetchFailed << 1;
    QTest::newRow("not json") << Plain << 200 << QByteArray("<html>busy</html>") << "" << parseFailed << 1;
    QTest::newRow("errors document") << Plain << 200 << QByteArray(R"({"errors":["bad login"]})") << ""
                                     << parseFailed << 1;
    // The status decides before the body does: a perfectly good document is dropped when it comes
    // with 500.
    QTest::newRow("http error status") << Plain << 500 << goodDocument << "" << fetchFailed << 1;
    QTest::newRow("not found") << Plain << 404 << QByteArray("missing") << "" << fetchFailed << 1;
    QTest::newRow("refused connection") << Refused << 200 << goodDocument << "" << fetchFailed << 0;
    // The TLS handshake fails before any HTTP request is sent, hence 0 requests.
    QTest::newRow("untrusted certificate") << UntrustedTls << 200 << goodDocument << "" << fetchFailed << 0;
    // The same query succeeds over https above. Over http the download must be given up before
    // anything is sent, with a message of its own.
    QTest::newRow("account over plain http refused") << Plain << 200 << goodDocument << account
                                                     << "Unable to fetch AOP data: the server address carries "
                                                        "an account but is not https."
                                                     << 0;
}

// Starts the server the row asks for, writes its address to config.ini and runs one download.
// downloadAopData() has emitted its signal by the time it returns, so the result and the spy can
// be compared at once, without waiting.
void TestPrepassProfile::download()
{
    QFETCH(Server, server);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, query);
    QFETCH(QString, error);
    QFETCH(int, requests);

    HttpTestServer http;
    switch (server) {
    case Plain:
        QVERIFY(http.listen());
        break;
    case TrustedTls:
        QVERIFY(http.listenTls(m_trusted.certificate, m_trusted.key));
        break;
    case UntrustedTls:
        QVERIFY(http.listenTls(m_untrusted.certificate, m_untrusted.key));
        break;
    case Refused: {
        QTcpServer closed; // take a free port, then close it again
        // Port 0 lets the system pick a free port. The listener is destroyed at the end of this
        // block, after its number has gone into config.ini, so the later connection finds nobody
        // there.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        writeConfig(QStringLiteral("http://127.0.0.1:%1/uda/resources/allcast").arg(closed.serverPort()));
        break;
    }
    }
    http.respond(status, body);
    // The refused case has already written the address of the closed port, which must not be
    // overwritten.
    if (server != Refused)
        writeConfig(http.url(QStringLiteral("/uda/resources/allcast") + query).toString());

    PrepassProfile profile;
    QSignalSpy finished(&profile, &PrepassProfile::aopDataDownloadFinished);
    // ignoreMessage() also fails the test when the announced message never arrives, so it is
    // registered just for the rows that expect an error.
    if (!error.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*"));
    const bool result = profile.downloadAopData();

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), error);
    QCOMPARE(result, error.isEmpty());
    QCOMPARE(http.requestCount(), requests);
    QCOMPARE(profile.satelliteAopModel()->rowCount() > 0, result);
}

void TestPrepassProfile::downloadTimesOutOnASilentServer()
{
    HttpTestServer http;
    QVERIFY(http.listen());
    http.setSilent(true);
    writeConfig(http.url(QStringLiteral("/uda/resources/allcast")).toString());

    PrepassProfile profile;
    QSignalSpy finished(&profile, &PrepassProfile::aopDataDownloadFinished);
    // The time is checked against a lower bound alone, so a slow machine cannot fail the test. For
    // a time-out of 10000 ms, say, the bound would be 10000 * 95 / 100 - 50 = 9450 ms.
    QElapsedTimer timer;
    timer.start();
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error:"));
    QVERIFY(!profile.downloadAopData());
    // Qt's coarse timers may fire up to 5 % early.
    QVERIFY(timer.elapsed() >= PrepassProfile::DownloadTimeoutMs * 95 / 100 - 50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), fetchFailed);
}

// A server that sends a byte now and then never lets the transfer time-out
// fire; the deadline ends the download all the same.
void TestPrepassProfile::downloadHasADeadline()
{
    HttpTestServer http;
    QVERIFY(http.listen());
    http.respond(200, goodDocument);
    http.setTrickle(100);
    writeConfig(http.url(QStringLiteral("/uda/resources/allcast")).toString());

    PrepassProfile profile;
    QCOMPARE(profile.downloadLimits().deadlineMs, 30000);
    // Both limits are replaced together, so the body cap is read back and handed in again; the
    // deadline alone drops, from 30 s to 1 s.
    profile.setDownloadLimits({ 1000, profile.downloadLimits().maxBodyBytes });
    QSignalSpy finished(&profile, &PrepassProfile::aopDataDownloadFinished);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error:"));
    QVERIFY(!profile.downloadAopData());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), fetchFailed);
    // What arrived before the deadline must not be turned into rows.
    QCOMPARE(profile.satelliteAopModel()->rowCount(), 0);
}

void TestPrepassProfile::downloadBodyIsCapped_data()
{
    QTest::addColumn<qint64>("size"); // of the body: a good document padded with blanks
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("taken");

    // Has to equal the cap that downloadBodyIsCapped() sets. The limit is inclusive: 65536 bytes
    // are taken and 65537 are not, whether or not the server announces the length.
    const qint64 cap = 64 * 1024;
    QTest::newRow("at the cap") << cap << true << true;
    QTest::newRow("at the cap, length not announced") << cap << false << true;
    QTest::newRow("one byte over") << cap + 1 << true << false;
    QTest::newRow("one byte over, length not announced") << cap + 1 << false << false;
    QTest::newRow("a flood") << qint64(16 * 1024 * 1024) << true << false;
    QTest::newRow("a flood, length not announced") << qint64(16 * 1024 * 1024) << false << false;
}

// Over a fast loopback the whole body may arrive between two progress reports:
// the cap holds all the same.
void TestPrepassProfile::downloadBodyIsCapped()
{
    QFETCH(qint64, size);
    QFETCH(bool, announced);
    QFETCH(bool, taken);

    // Blanks after the closing brace are legal in JSON, so the padded document still parses and
    // its size alone decides. The size column must not be below the length of goodDocument, or the
    // padding count would be negative.
    QByteArray body = goodDocument;
    body.append(QByteArray(size - body.size(), ' '));
    HttpTestServer http;
    QVERIFY(http.listen());
    http.respond(200, body);
    http.setLengthAnnounced(announced);
    writeConfig(http.url(QStringLiteral("/uda/resources/allcast")).toString());

    PrepassProfile profile;
    QCOMPARE(profile.downloadLimits().maxBodyBytes, qint64(4 * 1024 * 1024));
    // Lowers the cap from 4 MiB to 64 KiB and keeps the deadline, so that small bodies can probe
    // the exact edge.
    profile.setDownloadLimits({ profile.downloadLimits().deadlineMs, 64 * 1024 });
    QSignalSpy finished(&profile, &PrepassProfile::aopDataDownloadFinished);
    if (!taken)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error:"));
    QCOMPARE(profile.downloadAopData(), taken);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), taken ? QString() : fetchFailed);
    QCOMPARE(profile.satelliteAopModel()->rowCount() > 0, taken);
}

void TestPrepassProfile::accountOnlyOverHttps_data()
{
    QTest::addColumn<QString>("address"); // %1: the server's host and port
    QTest::addColumn<bool>("sent");

    const QString path = QStringLiteral("/uda/resources/allcast");
    // The control row: the same plain http server must be asked when the query holds no account,
    // which shows that the rows below are refused for the account.
    QTest::newRow("no account") << "http://%1" + path + "?application=allcast-app" << true;
    QTest::newRow("login key capitalised") << "http://%1" + path + "?Login=USER&application=allcast-app" << false;
    QTest::newRow("password key in capitals") << "http://%1" + path + "?PASSWORD=SECRET" << false;
    // %69 stands for the letter i, so this key decodes to login. Comparing the raw text of the
    // query would miss it.
    QTest::newRow("percent-encoded key") << "http://%1" + path + "?log%69n=USER" << false;
    QTest::newRow("scheme in capitals") << "HTTP://%1" + path + "?login=USER" << false;
    // Here the account stands before the @ and not in the query. A user name without a password is
    // enough for a refusal.
    QTest::newRow("user information") << "http://user:secret@%1" + path << false;
    QTest::newRow("user name only") << "http://user@%1" + path << false;
}

// The account must never travel in the clear, however the address spells it.
void TestPrepassProfile::accountOnlyOverHttps()
{
    QFETCH(QString, address);
    QFETCH(bool, sent);

    HttpTestServer http;
    QVERIFY(http.listen());
    http.respond(200, goodDocument);
    // arg() replaces the lowest-numbered marker, %1. The %69 of the percent-encoded row is left as
    // it is.
    writeConfig(address.arg(QStringLiteral("127.0.0.1:") + QString::number(http.url().port())));

    PrepassProfile profile;
    QSignalSpy finished(&profile, &PrepassProfile::aopDataDownloadFinished);
    if (!sent)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*"));
    QCOMPARE(profile.downloadAopData(), sent);
    // A refusal has to come before the request: an error text alone would not show that nothing
    // was sent.
    QCOMPARE(http.requestCount(), sent ? 1 : 0);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(),
             sent ? QString()
                  : QStringLiteral("Unable to fetch AOP data: the server address carries an account but is not https."));
}

QTEST_GUILESS_MAIN(TestPrepassProfile)
#include "tst_prepassprofile.moc"
