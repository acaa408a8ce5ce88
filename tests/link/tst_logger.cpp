/*
 * Checks the log lines that Logger builds, the hiding of the LoRa App key, and the export of a log
 * to a file. A line is observed through the logCreated signal, which lastLog() catches while it
 * runs an action. The export tests work in temporary directories and look at the result on disk;
 * for failures they also expect a false result and a log line, and that a file already there
 * survives.
 */
#include "filesizelimit.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// The clock is frozen so that the time stamp is exact.
class TestLogger : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void logLine_data();
    void logLine();
    void clearLogs();
    void appKeyMask_data();
    void appKeyMask();
    void diagnosticMasksAppKey();
    void exportLogs_data();
    void exportLogs();
    void exportToAwkwardPaths_data();
    void exportToAwkwardPaths();
    void exportFailureIsReported_data();
    void exportFailureIsReported();
    void failedExportKeepsTheOldFile_data();
    void failedExportKeepsTheOldFile();

private:
    // Runs the action and returns the text of the last log line it caused, or an empty string if
    // there was none.
    QString lastLog(const std::function<void()> &action);

    std::unique_ptr<Logger> m_logger;
    // The time that the logger's clock returns; a test sets it before it logs.
    QDateTime m_now;
};

void TestLogger::init()
{
    m_logger = std::make_unique<Logger>();
    // The lambda reads m_now at each call, so a time set after init() still takes effect.
    m_logger->setClock([this] { return m_now; });
}

QString TestLogger::lastLog(const std::function<void()> &action)
{
    // The spy must exist before the action runs, as it records only the signals sent from then on.
    QSignalSpy created(m_logger.get(), &Logger::logCreated);
    action();
    return created.isEmpty() ? QString() : created.constLast().at(0).toString();
}

void TestLogger::logLine_data()
{
    QTest::addColumn<QDateTime>("now");
    // In seconds, added to the UTC time before the stamp is made.
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    const QDateTime beforeMidnight(QDate(2023, 3, 25), QTime(23, 59, 59, 999), Qt::UTC);
    const QDateTime afterMidnight(QDate(2023, 3, 26), QTime(0, 0, 0, 5), Qt::UTC);
    const QDateTime morning(QDate(2023, 1, 5), QTime(9, 3, 7, 42), Qt::UTC);

    // The line end of the request is cut off, whereas the row for an inner line break shows that
    // one within the text stays.
    QTest::newRow("request line") << morning << qint64(0) << int(Logger::APP) << "AT+PING=?\r\n"
                                  << "[09:03:07:042] [APP] AT+PING=?";
    QTest::newRow("module tag") << morning << qint64(0) << int(Logger::VYX) << "+OK" << "[09:03:07:042] [VYX] +OK";
    QTest::newRow("roamlet tag") << morning << qint64(0) << int(Logger::RLT) << "+OK" << "[09:03:07:042] [RLT] +OK";
    // No blank is left after the tag when the text is empty.
    QTest::newRow("empty text") << morning << qint64(0) << int(Logger::VYX) << "" << "[09:03:07:042] [VYX]";
    QTest::newRow("leading blanks kept") << morning << qint64(0) << int(Logger::APP) << "  x"
                                         << "[09:03:07:042] [APP]   x";
    QTest::newRow("inner line break kept") << morning << qint64(0) << int(Logger::APP) << "a\nb\n"
                                           << "[09:03:07:042] [APP] a\nb";
    QTest::newRow("no offset before midnight") << beforeMidnight << qint64(0) << int(Logger::APP) << "x"
                                               << "[23:59:59:999] [APP] x";
    QTest::newRow("offset forward across midnight")
            << beforeMidnight << qint64(3600) << int(Logger::APP) << "x" << "[00:59:59:999] [APP] x";
    // 00:00:00.005 minus 60 seconds falls on the day before: 23:59:00.005.
    QTest::newRow("offset back across midnight")
            << afterMidnight << qint64(-60) << int(Logger::APP) << "x" << "[23:59:00:005] [APP] x";
    // Three days back and one second forward. The stamp holds no date, so only the second shows:
    // 09:03:07 becomes 09:03:08.
    QTest::newRow("offset of days") << morning << qint64(-3 * 86400 + 1) << int(Logger::APP) << "x"
                                    << "[09:03:08:042] [APP] x";
    // Whatever writes the line, the LoRa App key does not reach it.
    QTest::newRow("App key request") << morning << qint64(0) << int(Logger::APP) << "AT+LORA_AKEY=00,11,22\r\n"
                                     << "[09:03:07:042] [APP] AT+LORA_AKEY=********";
    QTest::newRow("App key answer") << morning << qint64(0) << int(Logger::RLT) << "+LORA_AKEY=00,11,22"
                                    << "[09:03:07:042] [RLT] +LORA_AKEY=********";
    // The mask ends with the line, so the "reset" on the next one is kept.
    QTest::newRow("App key quoted by an event")
            << morning << qint64(0) << int(Logger::APP) << "VYX ASSERT! lora.c:88 LORA_AKEY=00,11\nreset"
            << "[09:03:07:042] [APP] VYX ASSERT! lora.c:88 LORA_AKEY=********\nreset";
}

void TestLogger::logLine()
{
    QFETCH(QDateTime, now);
    QFETCH(qint64, offset);
    QFETCH(int, source);
    QFETCH(QString, text);
    QFETCH(QString, line);

    m_now = now;
    // The clock and the offset are set before the line is created, because the stamp is made at
    // that point.
    m_logger->setUtcOffset(offset);
    QCOMPARE(lastLog([&] { m_logger->createLog(static_cast<Logger::Source>(source), text); }), line);
}

void TestLogger::clearLogs()
{
    QSignalSpy cleared(m_logger.get(), &Logger::logsCleared);
    m_logger->clearLogs();
    QCOMPARE(cleared.size(), 1);
}

void TestLogger::appKeyMask_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");

    QTest::newRow("request") << "AT+LORA_AKEY=00,11,22\r\n" << "AT+LORA_AKEY=********\r\n";
    QTest::newRow("answer") << "+LORA_AKEY=00,11,22" << "+LORA_AKEY=********";
    QTest::newRow("answer with colon") << "+LORA_AKEY:00112233" << "+LORA_AKEY:********";
    // Everything after the separator is hidden, whether or not it looks like a key, so a damaged
    // answer does not show parts of it.
    QTest::newRow("malformed answer") << "+LORA_AKEY=00,1x,zz,," << "+LORA_AKEY=********";
    QTest::newRow("no separator") << "+LORA_AKEY 0011" << "+LORA_AKEY ********";
    // The command is found in lower case too. The blank before "=" is kept, and the one after it
    // goes into the mask.
    QTest::newRow("typed in lower case") << "at+lora_akey = 0011" << "at+lora_akey =********";
    QTest::newRow("quoted in a text") << "Unable to parse configuration entry: AT+LORA_AKEY=00,11"
                                      << "Unable to parse configuration entry: AT+LORA_AKEY=********";
    QTest::newRow("two lines") << "AT+LORA_AKEY=00\nAT+LORA_AKEY=11" << "AT+LORA_AKEY=********\nAT+LORA_AKEY=********";
    // A carriage return in the middle does not end the key, so the digits after it are hidden as
    // well. The line end itself is kept.
    QTest::newRow("carriage return inside") << "AT+LORA_AKEY=\r00,11\r\n" << "AT+LORA_AKEY=********\r\n";
    // Only a bare "?" is left readable. As soon as more follows, the whole value is masked, the
    // question mark included.
    QTest::newRow("query, carriage return, key") << "AT+LORA_AKEY=?\r00,11" << "AT+LORA_AKEY=********";
    QTest::newRow("query") << "AT+LORA_AKEY=?" << "AT+LORA_AKEY=?";
    QTest::newRow("other command") << "AT+LORA_AEUI=00,11" << "AT+LORA_AEUI=00,11";
}

void TestLogger::appKeyMask()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(Logger::maskLoRaAppKey(text), masked);
}

void TestLogger::diagnosticMasksAppKey()
{
    // A plain string has to equal the message exactly, and the test fails if it never comes. This
    // proves that the diagnostic output is masked and not just the log.
    QTest::ignoreMessage(QtCriticalMsg, "VYX ASSERT! lora.c:88 LORA_AKEY=********");
    Logger::critical(QStringLiteral("VYX ASSERT! lora.c:88 LORA_AKEY=00,11,22"));
}

void TestLogger::exportLogs_data()
{
    QTest::addColumn<QString>("logs");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<QByteArray>("file");

    // The last line has no line feed. The filtered export ends it with one, while the unfiltered
    // export leaves the text as it is.
    const QString session = QStringLiteral("[10:00:00:000] [APP] AT+UDATE=?\n"
                                           "[10:00:00:120] [VYX] +UDATE=2023-1-5T10:0:0Z\n"
                                           "[10:00:01:000] [APP] AT+RST=");
    QString sessionCrLf = session;
    sessionCrLf.replace(QLatin1String("\n"), QLatin1String("\r\n"));

    // The filter keeps the requests, cuts off stamp and tag, and leaves out the answer.
    QTest::newRow("filtered") << session << true << QByteArray("AT+UDATE=?\nAT+RST=\n");
    QTest::newRow("filtered CR LF") << sessionCrLf << true << QByteArray("AT+UDATE=?\nAT+RST=\n");
    // The text decides, not the sender: a line starting with "AT+" is exported under the VYX tag
    // too.
    QTest::newRow("filter ignores the tag") << "[10:00:00:000] [VYX] AT+ID=?" << true << QByteArray("AT+ID=?\n");
    // Nothing passes the filter, yet the export succeeds and writes an empty file.
    QTest::newRow("lower-case command") << "[10:00:00:000] [APP] at+id=?" << true << QByteArray();
    QTest::newRow("long tag") << "[10:00:00:000] [APPX] AT+ID=?" << true << QByteArray();
    QTest::newRow("nothing after plus") << "[10:00:00:000] [APP] AT+" << true << QByteArray();
    QTest::newRow("unfiltered") << session << false << session.toUtf8();
    QTest::newRow("unfiltered utf-8") << QStringLiteral("[..] [VYX] +RX=\u00e9") << false
                                      << QByteArray("[..] [VYX] +RX=\xc3\xa9");
}

void TestLogger::exportLogs()
{
    QFETCH(QString, logs);
    QFETCH(bool, filter);
    QFETCH(QByteArray, file);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than some of the exports, so a file written over without being cut would show the old
    // tail.
    old.write("previous content that is longer than the new one\n");
    old.close();

    QVERIFY(m_logger->exportLogsToFile(QUrl::fromLocalFile(path).toString(), logs, filter));
    QFile exported(path);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(exported.readAll(), file);
}

void TestLogger::exportToAwkwardPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plainPath"); // as a name typed into the save dialog comes, else a file URL

    // These characters have a meaning in a URL: "#" starts a fragment, "?" a query, and "%41"
    // stands for "A". They must survive both as a file URL and as a plain path, where nothing may
    // be decoded.
    const QList<std::pair<const char *, QString>> names {
        { "blank", QStringLiteral("my logs.txt") },
        { "hash", QStringLiteral("log#1.txt") },
        { "percent", QStringLiteral("100%.txt") },
        { "escape", QStringLiteral("log%41.txt") },
        { "question mark", QStringLiteral("log?.txt") },
        { "non-ascii", QStringLiteral("journal-\u00e9t\u00e9.txt") },
    };
    for (const auto &[row, name] : names) {
        QTest::newRow(row) << name << false;
        QTest::addRow("%s, plain path", row) << name << true;
    }
}

void TestLogger::exportToAwkwardPaths()
{
    QFETCH(QString, name);
    QFETCH(bool, plainPath);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(m_logger->exportLogsToFile(plainPath ? path : QUrl::fromLocalFile(path).toString(), QStringLiteral("x"),
                                       false));
    // Lists the directory instead of opening the path, so a file saved under a changed name, such
    // as "logA.txt", is noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { name });
}

void TestLogger::exportFailureIsReported_data()
{
    QTest::addColumn<QString>("url");

    QTest::newRow("missing directory") << QUrl::fromLocalFile("/nonexistent-vyx-dir/log.txt").toString();
    QTest::newRow("not a file url") << "https://example.invalid/log.txt";
    // A plain path is accepted only when absolute, as this row and the plain paths above show
    // together.
    QTest::newRow("relative path") << "log.txt";
    QTest::newRow("empty") << "";
    // On Linux this device can be opened, but writing to it fails as if the disk were full. The
    // failure therefore comes after a successful open.
    QTest::newRow("full device") << QUrl::fromLocalFile("/dev/full").toString();
}

void TestLogger::exportFailureIsReported()
{
    QFETCH(QString, url);

    // Starts as true, so the check below passes only if the export really returned false.
    bool result = true;
    const QString log = lastLog([&] { result = m_logger->exportLogsToFile(url, QStringLiteral("x"), false); });
    QVERIFY(!result);
    QVERIFY2(log.contains(QLatin1String("[APP] Unable to export logs")), qPrintable(log));
}

void TestLogger::failedExportKeepsTheOldFile_data()
{
    QTest::addColumn<int>("logBytes");
    QTest::addColumn<int>("diskBytes"); // the most a file may grow to
    // Buffered: the write succeeds and only the last flush fails.
    QTest::newRow("small export, disk full") << 100 << 10;
    // The limit is reached halfway, when part of the data may already have been written.
    QTest::newRow("large export, disk full") << 100000 << 50000;
    QTest::newRow("disk full at once") << 100 << 0;
}

// An export that cannot be written whole leaves the file it was to replace as
// it was, and nothing else beside it.
void TestLogger::failedExportKeepsTheOldFile()
{
    QFETCH(int, logBytes);
    QFETCH(int, diskBytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const QByteArray good("[10:00:00:000] [APP] AT+UDATE=?\n");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Written before the limit is set, since even this short line would not fit under the limits
    // of 0 and 10 bytes.
    old.write(good);
    old.close();

    bool result = true;
    QString log;
    {
        // The limit object lives only in this block, so it is gone before the checks read the
        // file.
        const FileSizeLimit fullDisk { rlim_t(diskBytes) };
        // If the limit could not be set, the export would find room and the test would say nothing
        // about a full disk.
        QVERIFY(fullDisk.isValid());
        log = lastLog([&] {
            result = m_logger->exportLogsToFile(QUrl::fromLocalFile(path).toString(), QString(logBytes, 'x'), false);
        });
    }
    QVERIFY(!result);
    QVERIFY2(log.contains(QLatin1String("[APP] Unable to export logs")), qPrintable(log));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), good);
    // Hidden files are listed too, so a temporary file left behind under a name with a leading dot
    // would fail the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "log.txt" });
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
