/*
 * Drives a TxManager made by TxTestBench. Inputs go in through the manager's methods, through
 * QSettings or through files in the bench's directory; results are read from signals, list models,
 * timers and the log lines the bench collects. Time moves when a test calls advanceSecs(), so
 * clock ticks and pass starts fall on known seconds. Settings that a manager is to load must be
 * stored before makeTx(), and a second makeTx() plays the next session on the same settings.
 */
#include "txtestbench.h"

#include "constants.h"

#include <QSignalSpy>
#include <QStringListModel>

using Passes = QList<std::pair<QDateTime, QTime>>;

// The manager around the sequence: clock, settings, pass file, profiles and
// radio configuration requests. The computer clock is frozen by the bench.
class TestTxManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void construction();
    void applyUtcOffset_data();
    void applyUtcOffset();
    void setCustomUtcTime_data();
    void setCustomUtcTime();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void loadSettings_data();
    void loadSettings();
    void savedPayloadKeys_data();
    void savedPayloadKeys();
    void saveWritesThrough();
    void importPrepassData_data();
    void importPrepassData();
    void expiredPassFileIsForgotten();
    void selectProfile_data();
    void selectProfile();
    void periodicRedundancyFollowsProfile();
    void payloadOptionsOffered_data();
    void payloadOptionsOffered();
    void payloadOptionsFollowTheBoard_data();
    void payloadOptionsFollowTheBoard();
    void addPayloadItem_data();
    void addPayloadItem();
    void importRadioConfFile_data();
    void importRadioConfFile();
    void changeModulationRadioConfiguration();
    void modulationList();

private:
    QString validPassFile() const;

    // Replaced for each test. The tests do not delete the TxManager that makeTx() hands out, and
    // they use it no longer than the bench lives.
    std::unique_ptr<TxTestBench> m_bench;
};

// Runs before each test function and each data row. Rows that expect default settings rely on
// starting without those stored by another row.
void TestTxManager::init()
{
    m_bench = std::make_unique<TxTestBench>();
}

// Qt also runs this after a failed check, so a bench does not outlive its row even when the test
// returned early.
void TestTxManager::cleanup()
{
    m_bench.reset();
}

// Writes two passes that are still ahead of the frozen clock, one starting in 10 minutes and
// lasting 10, the other starting in an hour and lasting 12. The returned text is what
// importPrepassData() takes. Because both are in the future, an import keeps both rows.
QString TestTxManager::validPassFile() const
{
    return m_bench->writePassFile({ { m_bench->now.addSecs(600), QTime(0, 10) },
                                    { m_bench->now.addSecs(3600), QTime(0, 12) } });
}

void TestTxManager::construction()
{
    TxManager *tx = m_bench->makeTx();
    QCOMPARE(tx->utcDateTime(), m_bench->now);
    QCOMPARE(tx->utcTime(), QStringLiteral("Mon Jan 5, 09:00:00"));
    QCOMPARE(tx->selectedProfile(), TxManager::PERIODIC);
    QCOMPARE(tx->payloadListModel()->rowCount(), 0);
    QCOMPARE(tx->nextPassIdx(), 0ull);
    QVERIFY(!tx->sequenceRunning());
    QVERIFY(!tx->ackPending());
    QTimer *utc = m_bench->timer(QStringLiteral("utcTimer"));
    QVERIFY(utc && utc->isActive());
    QCOMPARE(utc->interval(), 1000);
    // Nothing is scheduled until a sequence starts. The schedule timer is single-shot, so it has
    // to be armed again for each further step.
    QVERIFY(!m_bench->timer(QStringLiteral("scheduleTimer"))->isActive());
    QVERIFY(m_bench->timer(QStringLiteral("scheduleTimer"))->isSingleShot());
    QVERIFY(!m_bench->timer(QStringLiteral("countdownTimer"))->isActive());

    // The clock tick refreshes the program time.
    QSignalSpy changed(tx, &TxManager::utcTimeChanged);
    m_bench->advanceSecs(1);
    // One second is one interval of utcTimer, so exactly one change is expected.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(tx->utcDateTime(), m_bench->now);
}

// The row first sets oldOffset and then applies offset, both in seconds. The completions column
// counts the loadPrepassDataCompleted signals of the second call alone.
void TestTxManager::applyUtcOffset_data()
{
    QTest::addColumn<qint64>("oldOffset");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("reload");
    QTest::addColumn<QString>("log"); // empty: no change at all
    QTest::addColumn<int>("completions");

    // A difference of one second in either direction is taken as no change, while two seconds are
    // applied. Completion is still signalled once, even when no reload was asked for, as in the
    // row from 100 to 99.
    QTest::newRow("0 to 1 is no change") << qint64(0) << qint64(1) << true << QString() << 1;
    QTest::newRow("100 to 99 is no change") << qint64(100) << qint64(99) << false << QString() << 1;
    QTest::newRow("0 to -1 is no change") << qint64(0) << qint64(-1) << true << QString() << 1;
    QTest::newRow("0 to 2 reloads") << qint64(0) << qint64(2) << true << "UTC time updated (Mon Jan 5, 09:00:02)" << 1;
    // A real change without a reload signals no completion, unlike the rows where nothing changes.
    QTest::newRow("0 to 2 without reload") << qint64(0) << qint64(2) << false
                                            << "UTC time updated (Mon Jan 5, 09:00:02)" << 0;
    QTest::newRow("back a day") << qint64(0) << qint64(-86400) << false << "UTC time updated (Sun Jan 4, 09:00:00)"
                                << 0;
    // An offset of 0 means the computer's own time, and the log then says "restored" instead of
    // "updated".
    QTest::newRow("3600 restored") << qint64(3600) << qint64(0) << false << "UTC time restored (Mon Jan 5, 09:00:00)"
                                   << 0;
}

void TestTxManager::applyUtcOffset()
{
    QFETCH(qint64, oldOffset);
    QFETCH(qint64, offset);
    QFETCH(bool, reload);
    QFETCH(QString, log);
    QFETCH(int, completions);

    TxManager *tx = m_bench->makeTx();
    // Gives a reload two passes to read. Without a remembered file, the re-import could not reset
    // the pass counters as expected below.
    tx->importPrepassData(validPassFile());
    // Sets the state the row starts from. The log is cleared and the spies are created after this
    // call, so that its own effects are not counted.
    tx->applyUtcOffset(oldOffset, false);
    const QDateTime before = tx->utcDateTime();
    m_bench->logs.clear();

    QSignalSpy completed(tx, &TxManager::loadPrepassDataCompleted);
    QSignalSpy passes(tx, &TxManager::nextPassIdxChanged);
    tx->applyUtcOffset(offset, reload);

    QCOMPARE(completed.size(), completions);
    for (const QList<QVariant> &args : std::as_const(completed))
        QCOMPARE(args.at(0).toString(), QString());
    if (log.isEmpty()) {
        QVERIFY(m_bench->logs.isEmpty());
        QCOMPARE(tx->utcDateTime(), before);
        QCOMPARE(passes.size(), 0);
    } else {
        QCOMPARE(m_bench->logs.size(), 1);
        QVERIFY2(m_bench->logs.first().endsWith(QStringLiteral("[APP] ") + log), qPrintable(m_bench->logs.first()));
        QCOMPARE(tx->utcDateTime(), m_bench->now.addSecs(offset));
        // The re-import resets the pass counters.
        QCOMPARE(passes.size(), reload ? 1 : 0);
    }

    // The logger stamps with the same offset.
    m_bench->logs.clear();
    m_bench->logger.createLog(Logger::APP, QStringLiteral("x"));
    // A log line has its time at positions 1 to 8, after one leading character. Comparing it with
    // the manager's time shows that the logger was given the new offset, or kept the old one when
    // nothing changed.
    QCOMPARE(m_bench->logs.first().mid(1, 8), tx->utcDateTime().toString(QStringLiteral("hh:mm:ss")));
}

// The test starts from an offset of -60 seconds. Rows that expect -60 are therefore dates that
// must be ignored, and the others replace it, the computer's own time included, with 0.
void TestTxManager::setCustomUtcTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<qint64>("expectedOffset");
    QTest::addColumn<bool>("valid");

    QTest::newRow("an hour ahead") << "2026-01-05T10:00:00Z" << qint64(3600) << true;
    // The fraction is dropped: 3600.75 seconds ahead gives an offset of 3600.
    QTest::newRow("with milliseconds") << "2026-01-05T10:00:00.750Z" << qint64(3600) << true;
    QTest::newRow("in the past") << "2026-01-04T09:00:00Z" << qint64(-86400) << true;
    QTest::newRow("computer's time") << "2026-01-05T09:00:00Z" << qint64(0) << true;
    // TZ is Europe/Paris in the tests: 11:00 there is 10:00 UTC.
    QTest::newRow("no zone is local time") << "2026-01-05T11:00:00" << qint64(3600) << true;
    QTest::newRow("not a date") << "NA" << qint64(-60) << false;
    QTest::newRow("empty") << "" << qint64(-60) << false;
    QTest::newRow("month 13") << "2026-13-05T10:00:00Z" << qint64(-60) << false;
}

void TestTxManager::setCustomUtcTime()
{
    QFETCH(QString, date);
    QFETCH(qint64, expectedOffset);
    QFETCH(bool, valid);

    TxManager *tx = m_bench->makeTx();
    // Starting away from 0 tells an ignored date, which leaves -60, from one wrongly taken as a
    // return to the computer's time, which would give 0.
    tx->applyUtcOffset(-60, false);
    m_bench->logs.clear();
    QSignalSpy completed(tx, &TxManager::loadPrepassDataCompleted);

    tx->setCustomUtcTime(date);

    // Completion is signalled once whether the date was read or not. Its text is empty on success
    // and carries the error otherwise.
    QCOMPARE(completed.size(), 1);
    if (valid) {
        QCOMPARE(tx->utcDateTime(), m_bench->now.addSecs(expectedOffset));
        QCOMPARE(completed.first().at(0).toString(), QString());
    } else {
        // An unreadable date changes nothing and says so: it is not "restored".
        QCOMPARE(tx->utcDateTime(), m_bench->now.addSecs(-60));
        QVERIFY(!m_bench->logged(QStringLiteral("restored (Mon Jan 5, 09:00:00)")));
        QCOMPARE(m_bench->logs.size(), 1);
        QVERIFY(m_bench->logs.first().contains(QLatin1String("Unable to set UTC time")));
        QVERIFY(completed.first().at(0).toString().startsWith(QLatin1String("Error: ")));
    }
}

void TestTxManager::settingsRoundTrip_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("redundancy");
    QTest::addColumn<int>("delay");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("predictionDuration");
    QTest::addColumn<double>("minElevation");
    QTest::addColumn<int>("minPassDuration");
    QTest::addColumn<int>("prepassRedundancy");
    QTest::addColumn<QStringList>("messages");

    // The rows go to the edges of the stored types: 0 and 255 for the 8-bit period and prediction
    // duration, negative coordinates, and a payload list with nothing in it.
    QTest::newRow("periodic") << int(TxManager::PERIODIC) << 7 << 3 << 30 << 43.5 << 1.25 << 2 << 12.5 << 8 << 6
                              << QStringList { "0A0B0C0D", "11223344", "AABBCCDD" };
    QTest::newRow("prepass, southern") << int(TxManager::PREPASS) << 255 << 1 << 1 << -33.875 << -151.25 << 255
                                       << 0.0 << 0 << 10 << QStringList { "00000000" };
    QTest::newRow("module, no payload") << int(TxManager::PREPASS_ON_MODULE) << 0 << 4 << 60 << 0.0 << 0.0 << 0
                                        << 5.0 << 5 << 4 << QStringList();
}

// Fills one manager and saves it, looks at the stored keys, then makes a second manager and
// compares what it loaded. Values that are not saved are set on purpose to something other than
// their default, so that the second half can show them back at the default.
void TestTxManager::settingsRoundTrip()
{
    QFETCH(int, profile);
    QFETCH(int, period);
    QFETCH(int, redundancy);
    QFETCH(int, delay);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, predictionDuration);
    QFETCH(double, minElevation);
    QFETCH(int, minPassDuration);
    QFETCH(int, prepassRedundancy);
    QFETCH(QStringList, messages);

    TxManager *tx = m_bench->makeTx();
    // Whatever an earlier session left in the group goes.
    QSettings().setValue(QStringLiteral("Payloads/msg7"), QStringLiteral("FFFFFFFF"));
    tx->importPrepassData(validPassFile());
    tx->setSelectedProfile(TxManager::Profile(profile));
    tx->periodicProfile()->setPeriod(uchar(period));
    tx->periodicProfile()->setRedundancy(uchar(redundancy));
    tx->periodicProfile()->setDelay(uchar(delay));
    tx->prepassProfile()->setPosition(Position(latitude, longitude));
    PrepassConfig config;
    config.setPredictionDuration(quint8(predictionDuration));
    config.setMinElevation(minElevation);
    config.setMinPassDuration(quint8(minPassDuration));
    config.setMaxElevation(45.0); // not stored
    tx->prepassProfile()->setConfig(config);
    tx->prepassProfile()->setRedundancy(uchar(prepassRedundancy));
    m_bench->addPayloads(messages);
    PayloadModel *payloads = tx->payloadListModel();
    // The acknowledgement option is switched on but not stored: the reloaded payloads must have
    // the default options.
    for (int row = 0; row < payloads->rowCount(); ++row)
        payloads->setData(payloads->index(row), true, PayloadModel::OptionAckRole);
    tx->saveSettings();

    QSettings store;
    // Saving must replace the whole group, so msg7 from before has to be gone and the keys must
    // run from msg0 without a gap. Both lists are in text order, which equals the numeric order
    // for the few messages used here.
    store.beginGroup(SETTINGS_KEY_PAYLOADS);
    QStringList expectedKeys;
    for (int row = 0; row < messages.size(); ++row)
        expectedKeys << QStringLiteral("msg%1").arg(row);
    QStringList keys = store.childKeys();
    keys.sort();
    QCOMPARE(keys, expectedKeys);
    store.endGroup();
    QCOMPARE(store.value(QStringLiteral("Tx/Periodic/period")).toInt(), period);

    // A second manager on the same settings; what it holds now can have come from the store alone.
    TxManager *loaded = m_bench->makeTx();
    QCOMPARE(int(loaded->selectedProfile()), profile);
    QCOMPARE(int(loaded->periodicProfile()->period()), period);
    QCOMPARE(int(loaded->periodicProfile()->redundancy()), redundancy);
    QCOMPARE(int(loaded->periodicProfile()->delay()), delay);
    QCOMPARE(loaded->prepassProfile()->position(), Position(latitude, longitude));
    // The 45.0 set above was not saved, so the loaded configuration has 90.0. The local copy is
    // changed to match before the two are compared whole.
    config.setMaxElevation(90.0);
    QCOMPARE(loaded->prepassProfile()->config(), config);
    QCOMPARE(int(loaded->prepassProfile()->redundancy()), prepassRedundancy);
    PayloadModel *reloaded = loaded->payloadListModel();
    QCOMPARE(reloaded->rowCount(), messages.size());
    for (int row = 0; row < messages.size(); ++row) {
        QCOMPARE(reloaded->getMessage(quint8(row)), messages.at(row));
        QCOMPARE(reloaded->getOptions(quint8(row)), Payload::Options());
    }
    // The remembered pass file comes back too.
    QSignalSpy completed(loaded, &TxManager::loadPrepassDataCompleted);
    // No path is given: the manager uses the one it saved. Both passes are still ahead of the
    // frozen clock, so neither is dropped.
    loaded->reloadPrepassData();
    QCOMPARE(loaded->prepassListModel()->rowCount(), 2);
}

// The payloadRedundancy column is what a loaded payload ends up with: the periodic redundancy
// under PERIODIC, but 4 under PREPASS, even when the stored periodic value is 7.
void TestTxManager::loadSettings_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("redundancy");
    QTest::addColumn<int>("payloadRedundancy");

    QTest::newRow("defaults") << QVariantMap() << int(TxManager::PERIODIC) << 5 << 4 << 4;
    QTest::newRow("prepass gets 4") << QVariantMap { { "Tx/profile", 1 }, { "Tx/Periodic/redundancy", 7 } }
                                    << int(TxManager::PREPASS) << 5 << 7 << 4;
    QTest::newRow("periodic gets its own") << QVariantMap { { "Tx/profile", 0 }, { "Tx/Periodic/redundancy", 7 } }
                                           << int(TxManager::PERIODIC) << 5 << 7 << 7;
    // 300 does not fit in 8 bits and is cut, not clamped: 300 - 256 = 44.
    QTest::newRow("period cut to 8 bits") << QVariantMap { { "Tx/Periodic/period", 300 } }
                                          << int(TxManager::PERIODIC) << 44 << 4 << 4;
    // A number that names no profile gives PERIODIC, as does the text in the next row.
    QTest::newRow("unknown profile") << QVariantMap { { "Tx/profile", 7 } } << int(TxManager::PERIODIC) << 5 << 4
                                     << 4;
    QTest::newRow("profile not a number") << QVariantMap { { "Tx/profile", "x" } } << int(TxManager::PERIODIC) << 5
                                          << 4 << 4;
}

void TestTxManager::loadSettings()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, profile);
    QFETCH(int, period);
    QFETCH(int, redundancy);
    QFETCH(int, payloadRedundancy);

    {
        // The enclosing block destroys this object before the manager is made, which hands the
        // pending writes over to the store.
        QSettings store;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            store.setValue(it.key(), it.value());
        // The payload list must not be empty, since the redundancy of its first row is read below.
        store.setValue(QStringLiteral("Payloads/msg0"), QStringLiteral("0A0B0C0D"));
    }
    TxManager *tx = m_bench->makeTx();
    QCOMPARE(int(tx->selectedProfile()), profile);
    QCOMPARE(int(tx->periodicProfile()->period()), period);
    QCOMPARE(int(tx->periodicProfile()->redundancy()), redundancy);
    QCOMPARE(int(tx->payloadListModel()->getRedundancy(0)), payloadRedundancy);
}

// Shows how stored keys become rows: the number after msg sets the order and not the position.
void TestTxManager::savedPayloadKeys_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("in order") << QVariantMap { { "msg0", "AA" }, { "msg1", "BB" } } << QStringList { "AA", "BB" };
    // A missing number leaves no empty row, so msg2 becomes the second payload.
    QTest::newRow("gap") << QVariantMap { { "msg0", "AA" }, { "msg2", "CC" } } << QStringList { "AA", "CC" };
    // Sorted as text, msg10 would come before msg2. The keys have to be ordered by their number.
    QTest::newRow("numeric order") << QVariantMap { { "msg10", "KK" }, { "msg2", "CC" }, { "msg0", "AA" } }
                                   << QStringList { "AA", "CC", "KK" };
    // A key without the msg prefix is skipped, and so is one whose rest is not a number.
    QTest::newRow("foreign keys") << QVariantMap { { "note", "x" }, { "msg1", "BB" }, { "msgX", "y" } }
                                  << QStringList { "BB" };
    // An empty stored message is replaced by the generated one, as for a new payload.
    QTest::newRow("empty message") << QVariantMap { { "msg0", "" } } << QStringList { "00000000" };
}

void TestTxManager::savedPayloadKeys()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QStringList, messages);

    {
        QSettings store;
        store.beginGroup(SETTINGS_KEY_PAYLOADS);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            store.setValue(it.key(), it.value());
    }
    TxManager *tx = m_bench->makeTx();
    QStringList loaded;
    for (int row = 0; row < tx->payloadListModel()->rowCount(); ++row)
        loaded << tx->payloadListModel()->getMessage(quint8(row));
    QCOMPARE(loaded, messages);
}

// The file holds a key such as Tx/Periodic/period as Periodic\period under the section Tx, so the
// test searches for the end of the line, the last part of the key and its value, and not for the
// full key.
void TestTxManager::saveWritesThrough()
{
    TxManager *tx = m_bench->makeTx();
    m_bench->addPayloads({ QStringLiteral("0A0B0C0D") });
    tx->periodicProfile()->setDelay(42);
    tx->saveSettings();

    // Read the file itself, not through a settings object that may share a cache.
    QFile file(QSettings().fileName());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("msg0=0A0B0C0D"));
    QVERIFY(content.contains("delay=42"));
}

// One pass is imported before the row's own file. A rows value of 1 next to an error therefore
// means that the old list was kept. The remembered column tells whether a later reload is to read
// the new file.
void TestTxManager::importPrepassData_data()
{
    QTest::addColumn<QString>("content"); // "-" for a missing file, "" for an empty path
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<int>("rows");

    const QString header = QStringLiteral("Satellite,Start date/time,Middle date/time,End date/time,Duration,"
                                          "Middle elevation,Start azimuth,Middle azimuth,End azimuth\n");
    const QString parseError = QStringLiteral(
            "Error: CSV file could not be parsed!\nCheck file syntax or column headers.\n\n"
            "Export from ArgosWeb with the following format:\n- Date: MM-dd-yyyy\n- Time: 24h\n"
            "- Time zone: UTC\n- CSV separator: ; or ,");

    // An empty path is no error: completion is signalled with an empty text and the old pass
    // stays.
    QTest::newRow("empty path") << "" << "" << false << 1;
    QTest::newRow("missing file") << "-" << "Error: Unable to open file: " << false << 1;
    QTest::newRow("valid") << header + "A1,01-05-2026 10:00:00,,,00:10:00,45,0,0,0\n"
                                       "A2,01-05-2026 09:30:00,,,00:10:00,45,0,0,0\n"
                           << "" << true << 2;
    // A file that can be opened but not parsed keeps the old list, yet it is remembered, so a
    // later reload reads it again.
    QTest::newRow("broken header") << "Sat,Start\n" << parseError << true << 1;
    // The format is month first, so 13 is an invalid month here and the import fails as a whole.
    QTest::newRow("bad date") << header + "A1,13-05-2026 10:00:00,,,00:10:00,45,0,0,0\n" << parseError << true << 1;
    // This pass ended at 08:10, before the frozen 09:00. The list is emptied and the path is not
    // kept, in contrast to a file that does not parse.
    QTest::newRow("all expired") << header + "A1,01-05-2026 08:00:00,,,00:10:00,45,0,0,0\n"
                                 << "Error: All satellite prepass date(s) in this file have expired!" << false << 0;
}

void TestTxManager::importPrepassData()
{
    QFETCH(QString, content);
    QFETCH(QString, error);
    QFETCH(bool, remembered);
    QFETCH(int, rows);

    TxManager *tx = m_bench->makeTx();
    // One pass in progress first, so that the counters have moved.
    const QString first = m_bench->writePassFile({ { m_bench->now.addSecs(-60), QTime(0, 10) } }, "first.csv");
    tx->importPrepassData(first);
    // The pass began 60 seconds ago and lasts 10 minutes. The clock tick counts it, which moves
    // nextPassIdx to 1.
    m_bench->advanceSecs(1);
    QCOMPARE(tx->nextPassIdx(), 1ull);

    QString url;
    // The expected text ends with the file's path, which is known only at run time and is
    // therefore added here.
    if (content == QLatin1String("-")) {
        url = QUrl::fromLocalFile(m_bench->dirPath(QStringLiteral("missing.csv"))).toString();
        error += m_bench->dirPath(QStringLiteral("missing.csv"));
    } else if (!content.isEmpty()) {
        QFile file(m_bench->dirPath(QStringLiteral("second.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
        file.close();
        url = QUrl::fromLocalFile(file.fileName()).toString();
    }

    QSignalSpy completed(tx, &TxManager::loadPrepassDataCompleted);
    QSignalSpy counters(tx, &TxManager::nextPassIdxChanged);
    tx->importPrepassData(url);

    QCOMPARE(completed.size(), 1);
    QCOMPARE(completed.first().at(0).toString(), error);
    QCOMPARE(tx->prepassListModel()->rowCount(), rows);
    // Here "imported" means that the file could be opened, not that it was good. Such a file
    // resets the counters to 0 with one signal, even when it fails to parse or has expired; an
    // empty or missing path leaves them at 1.
    const bool imported = !content.isEmpty() && content != QLatin1String("-");
    QCOMPARE(counters.size(), imported ? 1 : 0);
    QCOMPARE(tx->nextPassIdx(), imported ? 0ull : 1ull);

    // Which file a later reload reads.
    tx->saveSettings();
    // Three outcomes are possible: the new path when it is remembered, nothing when all its passes
    // had expired, and the first file's path when no new file could be opened.
    const QString stored = QSettings().value(QStringLiteral("Tx/csvFilePath")).toString();
    if (remembered)
        QCOMPARE(stored, url);
    else if (imported)
        QCOMPARE(stored, QString());
    else
        QCOMPARE(stored, first);
}

// The pass began an hour ago and lasted 10 minutes, so the import drops it along with the path.
// The reload then has no file to read and completes with an empty text; if the path had been kept,
// the expiry error would come a second time.
void TestTxManager::expiredPassFileIsForgotten()
{
    TxManager *tx = m_bench->makeTx();
    tx->importPrepassData(m_bench->writePassFile({ { m_bench->now.addSecs(-3600), QTime(0, 10) } }));
    QSignalSpy completed(tx, &TxManager::loadPrepassDataCompleted);
    tx->reloadPrepassData();
    QCOMPARE(completed.size(), 1);
    QCOMPARE(completed.first().at(0).toString(), QString());
    QCOMPARE(tx->prepassListModel()->rowCount(), 0);
}

// Under PERIODIC both payloads take the profile's redundancy of 6. The other two profiles give 4
// to the plain payload and 10 to the important one. PREPASS_ON_MODULE also sets both pass counters
// back to 0, while the other two leave them at 2.
void TestTxManager::selectProfile_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<QList<int>>("redundancies"); // payload 0 plain, payload 1 important
    QTest::addColumn<quint64>("nextPassIdx");
    QTest::addColumn<quint64>("activePasses");

    QTest::newRow("periodic") << int(TxManager::PERIODIC) << QList<int> { 6, 6 } << 2ull << 2ull;
    QTest::newRow("prepass") << int(TxManager::PREPASS) << QList<int> { 4, 10 } << 2ull << 2ull;
    QTest::newRow("module") << int(TxManager::PREPASS_ON_MODULE) << QList<int> { 4, 10 } << 0ull << 0ull;
}

void TestTxManager::selectProfile()
{
    QFETCH(int, profile);
    QFETCH(QList<int>, redundancies);
    QFETCH(quint64, nextPassIdx);
    QFETCH(quint64, activePasses);

    TxManager *tx = m_bench->makeTx();
    tx->periodicProfile()->setRedundancy(6);
    m_bench->addPayloads({ QStringLiteral("0A0B0C0D"), QStringLiteral("11223344") });
    tx->payloadListModel()->setData(tx->payloadListModel()->index(1), true, PayloadModel::OptionImportantRole);
    // Two passes in progress.
    tx->importPrepassData(m_bench->writePassFile(
            { { m_bench->now.addSecs(-60), QTime(0, 10) }, { m_bench->now.addSecs(-30), QTime(0, 10) } }));
    // Passes are counted one a tick, so two that have already started need two ticks.
    m_bench->advanceSecs(1);
    m_bench->advanceSecs(1);
    QCOMPARE(tx->nextPassIdx(), 2ull);

    QSignalSpy changed(tx, &TxManager::selectedProfileChanged);
    tx->setSelectedProfile(TxManager::Profile(profile));
    tx->setSelectedProfile(TxManager::Profile(profile));
    // Selecting the profile that is already selected signals again, so two calls give two signals.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(int(tx->selectedProfile()), profile);
    QCOMPARE(int(tx->payloadListModel()->getRedundancy(0)), redundancies.at(0));
    QCOMPARE(int(tx->payloadListModel()->getRedundancy(1)), redundancies.at(1));
    QCOMPARE(tx->nextPassIdx(), nextPassIdx);
    QCOMPARE(m_bench->engine()->activePassIdxCount(), activePasses);

    // Back to PREPASS: the passes already started are counted again, one a tick.
    tx->setSelectedProfile(TxManager::PREPASS);
    m_bench->advanceSecs(1);
    m_bench->advanceSecs(1);
    // The result is 2 for all three rows. Where the counters had been kept, the same passes must
    // not be added again to make 4.
    QCOMPARE(tx->nextPassIdx(), 2ull);
    QCOMPARE(m_bench->engine()->activePassIdxCount(), 2ull);
}

// The new value goes straight into the payloads, although PREPASS is selected. It holds until a
// profile is selected again, which assigns the redundancies anew, as selectProfile() shows.
void TestTxManager::periodicRedundancyFollowsProfile()
{
    TxManager *tx = m_bench->makeTx();
    tx->setSelectedProfile(TxManager::PREPASS);
    m_bench->addPayloads({ QStringLiteral("0A0B0C0D"), QStringLiteral("11223344") });
    // Whatever the profile, a new periodic redundancy reaches every payload.
    tx->periodicProfile()->setRedundancy(9);
    QCOMPARE(int(tx->payloadListModel()->getRedundancy(0)), 9);
    QCOMPARE(int(tx->payloadListModel()->getRedundancy(1)), 9);
}

// The offered column equals board and profile != PREPASS: both conditions have to hold.
void TestTxManager::payloadOptionsOffered_data()
{
    QTest::addColumn<bool>("board"); // the connected board offers them
    QTest::addColumn<int>("profile");
    QTest::addColumn<bool>("offered");

    QTest::newRow("board, periodic") << true << int(TxManager::PERIODIC) << true;
    QTest::newRow("board, module scheduling") << true << int(TxManager::PREPASS_ON_MODULE) << true;
    QTest::newRow("board, pre-pass") << true << int(TxManager::PREPASS) << false;
    QTest::newRow("no board, periodic") << false << int(TxManager::PERIODIC) << false;
    QTest::newRow("no board, module scheduling") << false << int(TxManager::PREPASS_ON_MODULE) << false;
}

// The acknowledgement and downlink options are in force on a board that
// offers them, outside the pre-pass profile: only then do they count in the
// size check and reach the module, whatever the payloads hold.
void TestTxManager::payloadOptionsOffered()
{
    QFETCH(bool, board);
    QFETCH(int, profile);
    QFETCH(bool, offered);

    TxManager *tx = m_bench->makeTx();
    PayloadModel *payloads = tx->payloadListModel();
    QVERIFY(!payloads->optionsOffered()); // no board yet
    // The board is set first and the profile second; the second half swaps the order, so the
    // result must not depend on which of the two came last.
    tx->setBoardOffersPayloadOptions(board);
    tx->setSelectedProfile(TxManager::Profile(profile));
    QCOMPARE(payloads->optionsOffered(), offered);
    // The other way round gives the same.
    tx->setSelectedProfile(TxManager::PERIODIC);
    // The board is first set to the opposite value, so that the last call is a real change and not
    // a repeat.
    tx->setBoardOffersPayloadOptions(!board);
    tx->setSelectedProfile(TxManager::Profile(profile));
    tx->setBoardOffersPayloadOptions(board);
    QCOMPARE(payloads->optionsOffered(), offered);

    m_bench->addPayloads({ QStringLiteral("0A0B0C0D") });
    QVERIFY(payloads->setData(payloads->index(0), true, PayloadModel::OptionAckRole));
    // A pass in progress, for the pre-pass profile.
    tx->importPrepassData(m_bench->writePassFile({ { m_bench->now.addSecs(-60), QTime(0, 10) } }));
    // The tick makes the pass active. Without it, the pre-pass row would have no pass to transmit
    // in.
    m_bench->advanceSecs(1);
    tx->start(1);
    m_bench->runDeferredStep();
    // The loop below would pass unnoticed on an empty list, so at least one transmission is
    // required first.
    QVERIFY(!m_bench->txCalls.isEmpty());
    for (const TxTestBench::TxCall &call : std::as_const(m_bench->txCalls))
        QCOMPARE(call.options.optionAck, offered);
    tx->stop();

    // 4 bytes, and 2 for the acknowledgement when it counts: no LDA2 size.
    tx->modulationModel()->setModulation(ModulationModel::LDA2);
    QCOMPARE(payloads->getStatus(0), offered ? Payload::ERROR : Payload::NONE);
    // The payload keeps the option it was given even when it is not in force, so the option can
    // count again once the board or the profile changes.
    QVERIFY(payloads->getOptions(0).optionAck);
}

// Takes over the rows of payloadOptionsOffered(). The offered column is not fetched in this test,
// since the profile makes no difference to what the board has.
void TestTxManager::payloadOptionsFollowTheBoard_data()
{
    payloadOptionsOffered_data();
}

// Whether the board has the options at all, in force or not: the list's views
// show them wherever it does, also in the pre-pass profile.
void TestTxManager::payloadOptionsFollowTheBoard()
{
    QFETCH(bool, board);
    QFETCH(int, profile);

    TxManager *tx = m_bench->makeTx();
    PayloadModel *payloads = tx->payloadListModel();
    QSignalSpy changed(payloads, &PayloadModel::boardOffersOptionsChanged);
    QVERIFY(!payloads->boardOffersOptions()); // no board yet
    tx->setSelectedProfile(TxManager::Profile(profile));
    tx->setBoardOffersPayloadOptions(board);
    QCOMPARE(payloads->boardOffersOptions(), board);
    // Without a board the value goes from false to false and nothing is signalled. Unlike the
    // profile setters, this notification comes with a real change, and selecting a profile does
    // not cause it.
    QCOMPARE(changed.size(), board ? 1 : 0);
    tx->setSelectedProfile(TxManager::PREPASS);
    // Choosing the pre-pass profile puts the options out of force but must not make them look
    // absent from the board.
    QCOMPARE(payloads->boardOffersOptions(), board);
    // The board goes.
    tx->setBoardOffersPayloadOptions(false);
    QVERIFY(!payloads->boardOffersOptions());
}

// The 3 is the periodic redundancy set by the test. The other two profiles give a new payload 4,
// whatever the periodic value is.
void TestTxManager::addPayloadItem_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("redundancy");
    QTest::newRow("periodic") << int(TxManager::PERIODIC) << 3;
    QTest::newRow("prepass") << int(TxManager::PREPASS) << 4;
    QTest::newRow("module") << int(TxManager::PREPASS_ON_MODULE) << 4;
}

void TestTxManager::addPayloadItem()
{
    QFETCH(int, profile);
    QFETCH(int, redundancy);

    TxManager *tx = m_bench->makeTx();
    tx->periodicProfile()->setRedundancy(3);
    tx->setSelectedProfile(TxManager::Profile(profile));
    // An empty message is replaced by a generated 00000000. A given one is kept as written, its
    // lower case and its two bytes included.
    tx->addPayloadItem(QString());
    tx->addPayloadItem(QStringLiteral("0a0b"));
    QCOMPARE(tx->payloadListModel()->getMessage(0), QStringLiteral("00000000"));
    QCOMPARE(tx->payloadListModel()->getMessage(1), QStringLiteral("0a0b"));
    QCOMPARE(int(tx->payloadListModel()->getRedundancy(1)), redundancy);
}

// The request column holds the hexadecimal text expected in the signal. A file that is not exactly
// 16 bytes long, or cannot be read, must cause no request.
void TestTxManager::importRadioConfFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("path"); // when set, used instead of a file with `content`
    QTest::addColumn<QByteArray>("request"); // empty: only the log line

    QByteArray sixteen;
    for (char b = 0; b < 16; ++b)
        sixteen.append(b);
    QTest::newRow("16 bytes") << sixteen << QString() << QByteArray("000102030405060708090a0b0c0d0e0f");
    QTest::newRow("17 bytes") << sixteen + 'x' << QString() << QByteArray();
    QTest::newRow("15 bytes") << sixteen.left(15) << QString() << QByteArray();
    QTest::newRow("empty") << QByteArray() << QString() << QByteArray();
    QTest::newRow("missing") << QByteArray() << "/nonexistent-vyx/radio.bin" << QByteArray();
    // Endless: only as much is read as the check needs.
    QTest::newRow("endless device") << QByteArray() << "/dev/zero" << QByteArray();
}

void TestTxManager::importRadioConfFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, path);
    QFETCH(QByteArray, request);

    TxManager *tx = m_bench->makeTx();
    // The file object goes out of scope at the end of this block. That closes it and flushes its
    // bytes, so the import below sees the full content.
    if (path.isEmpty()) {
        path = m_bench->dirPath(QStringLiteral("radio.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QSignalSpy requested(tx, &TxManager::setRadioConfRequest);
    // Lines logged while the manager was being made must go, because a successful import is
    // expected to log nothing.
    m_bench->logs.clear();
    tx->importRadioConfFile(QUrl::fromLocalFile(path).toString());
    if (request.isEmpty()) {
        QCOMPARE(requested.size(), 0);
        QVERIFY(m_bench->logged(QStringLiteral("Radio configuration file is not valid (should be 16 bytes long)!")));
    } else {
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().at(0).toByteArray(), request);
        QVERIFY(m_bench->logs.isEmpty());
    }
}

void TestTxManager::changeModulationRadioConfiguration()
{
    // The file name ends with the modulation it belongs to, and the manager has to find the file
    // in the rconf directory by itself: the calls below pass the modulation and no path.
    QFile file(m_bench->dirPath(QStringLiteral("rconf/radio_conf_1_0_2_LDK.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(16, '\x5a'));
    file.close();

    TxManager *tx = m_bench->makeTx();
    QSignalSpy requested(tx, &TxManager::setRadioConfRequest);
    tx->changeModulationRadioConfiguration(ModulationModel::LDK);
    tx->changeModulationRadioConfiguration(ModulationModel::LDA2);
    // Both calls make a request. For LDK it carries the 16 bytes as 32 hexadecimal digits, 5a
    // repeated; for LDA2, for which the test writes no file, it carries an empty array and is not
    // left out.
    QCOMPARE(requested.size(), 2);
    QCOMPARE(requested.at(0).at(0).toByteArray(), QByteArray(16, '\x5a').toHex());
    QCOMPARE(requested.at(1).at(0).toByteArray(), QByteArray());
}

void TestTxManager::modulationList()
{
    TxManager *tx = m_bench->makeTx();
    // The first result is dropped on purpose: a second call must give the same three entries and
    // not a list that has grown to six.
    tx->modulationList();
    QCOMPARE(tx->modulationList()->stringList(), (QStringList { "LDA2", "LDK", "VLDA4" }));
    // Also what QML reads through the property.
    QCOMPARE(tx->property("modulationList").value<QStringListModel *>()->rowCount(), 3);
}

// Supplies main() with a QCoreApplication and no GUI, so the tests run without a display. The
// include after it brings in the meta-object code, which is needed because the test class is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTxManager)
#include "tst_txmanager.moc"
