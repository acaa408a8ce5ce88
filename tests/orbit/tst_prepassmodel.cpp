/*
 * Tests PrepassModel, a list model of satellite passes whose rows are Prepass objects parented to
 * the model. init() gives each test an empty model; the tests fill it with addPrepass() or
 * importCsv() and read it back through roles and getters. For the import, describeRows() turns the
 * rows into plain texts, so that a whole list is compared at once. Signal spies check what views
 * are told, and findChildren() finds the Prepass objects still alive, so that rows that were
 * removed but not freed would show.
 */
#include "prepass.h"
#include "prepassmodel.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The import compares the header strictly: the rows below show that one extra blank or lower case
// is refused. The final line feed lets data lines be appended directly.
const QByteArray Header = "Satellite,Start date/time,Middle date/time,End date/time,Duration,Middle elevation,"
                          "Start azimuth,Middle azimuth,End azimuth\n";

// One data line; only satellite, start, duration and elevation are read.
QByteArray line(const QByteArray &satellite, const QByteArray &start, const QByteArray &duration,
                const QByteArray &elevation, char separator = ',')
{
    // The middle and end dates are "x", which is no date, so an import that succeeds shows that
    // they are not parsed.
    const QList<QByteArray> fields { satellite, start, "x", "x", duration, elevation, "1", "2", "3" };
    return fields.join(separator) + '\n';
}

// A row as name|start (ISO, so that a non-UTC time shows)|duration text|elevation text.
QString describeRow(const PrepassModel &model, int row)
{
    const QModelIndex index = model.index(row);
    // The start is taken from getStartUtc() because the text of its role leaves out the year and
    // the zone.
    return QStringList {
        model.data(index, PrepassModel::SatelliteNameRole).toString(),
        model.getStartUtc(quint64(row)).toString(Qt::ISODate),
        model.data(index, PrepassModel::DurationRole).toString(),
        model.data(index, PrepassModel::MiddleElevationRole).toString(),
    }.join(QLatin1Char('|'));
}

QStringList describeRows(const PrepassModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << describeRow(model, row);
    return rows;
}

} // namespace

class TestPrepassModel : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void importCsv_data();
    void importCsv();
    void emptyInputSortsKeptRows();
    void roleTexts_data();
    void roleTexts();
    void setDataStoresOnlyTheFlag();
    void rowOperationsFreeItems();

private:
    std::unique_ptr<PrepassModel> m_model;
};

void TestPrepassModel::init()
{
    // The assignment also destroys the model of the previous test, together with its rows.
    m_model = std::make_unique<PrepassModel>();
}

void TestPrepassModel::importCsv_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");

    // The model already holds this row; a failed import must leave it alone.
    const QStringList old { "OLD|2023-03-27T00:00:00Z|00:01:00|1.00" };
    const QString syntax = QStringLiteral("The CSV file syntax is not correct");
    const QString header = QStringLiteral("The CSV file header(s) are not correct");
    const QString date = QStringLiteral("Wrong date format");

    // The reference time is 2023-03-26 01:00:00 UTC.
    const QByteArray endsAtReference = line("ENDED", "03-26-2023 00:50:00", "00:10:00", "10");
    // 00:50:00 plus 00:10:00 ends exactly at the reference time and counts as over. One second
    // more ends at 01:00:01, and the pass is kept.
    const QByteArray endsAfterReference = line("LAST", "03-26-2023 00:50:00", "00:10:01", "10");
    const QByteArray later = line("NEXT", "03-26-2023 05:00:00", "00:12:00", "45");
    const QStringList keptRows { "LAST|2023-03-26T00:50:00Z|00:10:01|10.00", "NEXT|2023-03-26T05:00:00Z|00:12:00|45.00" };

    QTest::newRow("header only empties the list") << Header << true << QString() << QStringList();
    // No input at all is a success that leaves the rows in place, whereas a header without data
    // lines empties the list.
    QTest::newRow("empty input keeps the rows") << QByteArray() << true << QString() << old;
    QTest::newRow("comma: ended at reference dropped, later kept")
            << Header + endsAtReference + endsAfterReference + later << true << QString() << keptRows;
    QTest::newRow("semicolon")
            << QByteArray(Header).replace(',', ';') + line("ENDED", "03-26-2023 00:50:00", "00:10:00", "10", ';')
                    + line("LAST", "03-26-2023 00:50:00", "00:10:01", "10", ';')
                    + line("NEXT", "03-26-2023 05:00:00", "00:12:00", "45", ';')
            << true << QString() << keptRows;
    // The first data line contains a comma, so it is split there and the semicolon stays part of
    // the name A;B. The second has only semicolons and is split at those.
    QTest::newRow("separator chosen per line") << Header + line("A;B", "03-26-2023 05:00:00", "00:12:00", "45")
                    + line("C", "03-26-2023 06:00:00", "00:12:00", "45", ';')
            << true << QString()
            << QStringList { "A;B|2023-03-26T05:00:00Z|00:12:00|45.00", "C|2023-03-26T06:00:00Z|00:12:00|45.00" };
    // chopped(1) takes the line feed off the last line, and mid(1) leaves NEXT as the only row
    // expected.
    QTest::newRow("CRLF, no final line break") << QByteArray(Header).replace("\n", "\r\n") + later.chopped(1)
                                               << true << QString() << keptRows.mid(1);
    // The lines come in the order C, NEXT, B and must end up ordered by start time.
    QTest::newRow("out of order comes out sorted")
            << Header + line("C", "03-27-2023 01:00:00", "00:10:00", "1") + later
                    + line("B", "03-26-2023 23:00:00", "00:10:00", "1")
            << true << QString()
            << QStringList { keptRows.at(1), "B|2023-03-26T23:00:00Z|00:10:00|1.00",
                             "C|2023-03-27T01:00:00Z|00:10:00|1.00" };
    // Under Europe/Paris 02:30 does not exist on 26 March and exists twice on 29 October.
    QTest::newRow("start in a local daylight-saving gap")
            << Header + line("GAP", "03-26-2023 02:30:00", "00:10:00", "30")
                    + line("OVERLAP", "10-29-2023 02:30:00", "00:10:00", "30")
            << true << QString()
            << QStringList { "GAP|2023-03-26T02:30:00Z|00:10:00|30.00", "OVERLAP|2023-10-29T02:30:00Z|00:10:00|30.00" };
    // Without a duration the start alone decides. STARTED began a minute before the reference time
    // and goes; SOON begins one second after it and stays, with an empty duration text.
    QTest::newRow("empty duration: kept only when not yet started")
            << Header + line("STARTED", "03-26-2023 00:59:00", "", "1") + line("SOON", "03-26-2023 01:00:01", "", "1")
            << true << QString() << QStringList { "SOON|2023-03-26T01:00:01Z||1.00" };
    // An elevation that cannot be read does not fail the import; it shows as 0.00.
    QTest::newRow("elevation not a number") << Header + line("N", "03-26-2023 05:00:00", "00:12:00", "high")
                                            << true << QString()
                                            << QStringList { "N|2023-03-26T05:00:00Z|00:12:00|0.00" };

    // Blank lines are not skipped. Each one makes the whole import fail, even at the very end of
    // the input.
    QTest::newRow("blank line after header") << Header + "\n" + later << false << syntax << old;
    QTest::newRow("blank last line") << Header + later + "\n" << false << syntax << old;
    // A data line needs nine fields; this one stops after the eighth.
    QTest::newRow("eight fields") << Header + "A,03-26-2023 05:00:00,x,x,00:12:00,45,1,2\n" << false << syntax
                                  << old;
    QTest::newRow("blank after a header separator") << QByteArray(Header).replace(",Duration", ", Duration") + later
                                                    << false << header << old;
    QTest::newRow("header in lower case") << Header.toLower() + later << false << header << old;
    // The good line has come first, yet it must not reach the model: an import replaces the whole
    // list or changes nothing.
    QTest::newRow("month 13 after good lines") << Header + later + line("BAD", "13-26-2023 05:00:00", "00:12:00", "1")
                                               << false << date << old;
    // There are two blanks between date and time, where the format has one.
    QTest::newRow("start with a blank") << Header + line("BAD", "03-26-2023  05:00:00", "00:12:00", "1") << false
                                        << date << old;
}

void TestPrepassModel::importCsv()
{
    QFETCH(QByteArray, csv);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);

    // The row the test data calls "OLD": 60000 ms is one minute and shows as 00:01:00.
    m_model->addPrepass("OLD", QDateTime(QDate(2023, 3, 27), QTime(0, 0), Qt::UTC), 60000, 1.0, false);
    // The spies are created after the first row is added, so they record only what the import
    // emits.
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);

    QBuffer buffer(&csv);
    // Text mode turns CR LF into a plain line feed while reading, so the importer gets the header
    // of the CRLF row in its usual form.
    QVERIFY(buffer.open(QIODevice::ReadOnly | QIODevice::Text));
    // For a row that fails, the import has to log exactly this text, or Qt Test reports the
    // missing message as a failure.
    if (!message.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, message.toUtf8());

    // The reference time is passed in, so the outcome does not depend on the day the test is run.
    QCOMPARE(m_model->importCsv(buffer, QDateTime(QDate(2023, 3, 26), QTime(1, 0), Qt::UTC)), ok);
    QCOMPARE(describeRows(*m_model), rows);
    // Rows that went are freed.
    QCOMPARE(m_model->findChildren<Prepass *>().size(), m_model->rowCount());
    // Views learn of a replaced list through one reset; a failure tells them nothing.
    const bool replaced = ok && !csv.isEmpty();
    // Empty input is expected to cause no reset here, where the single kept row has nothing to be
    // sorted against. emptyInputSortsKeptRows() covers two rows in the wrong order, which do cause
    // one.
    QCOMPARE(reset.size(), replaced ? 1 : 0);
    QCOMPARE(removed.size() + inserted.size(), 0);
}

void TestPrepassModel::emptyInputSortsKeptRows()
{
    m_model->addPrepass("LATE", QDateTime(QDate(2023, 3, 27), QTime(0, 0), Qt::UTC), 0, 0.0, false);
    m_model->addPrepass("EARLY", QDateTime(QDate(2023, 3, 26), QTime(0, 0), Qt::UTC), 0, 0.0, false);
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // Both rows lie before this reference time, yet EARLY must still be found: the time limit is
    // not applied to rows the model already holds.
    QVERIFY(m_model->importCsv(buffer, QDateTime(QDate(2023, 3, 28), QTime(0, 0), Qt::UTC)));

    QCOMPARE(m_model->data(m_model->index(0), PrepassModel::SatelliteNameRole).toString(), QStringLiteral("EARLY"));
    QCOMPARE(reset.size(), 1);
}

void TestPrepassModel::roleTexts_data()
{
    QTest::addColumn<QDateTime>("start");
    // In milliseconds: 754000 is 754 s, or 12 minutes and 34 seconds, shown as 00:12:34.
    QTest::addColumn<quint32>("duration");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("durationText");
    QTest::addColumn<QString>("elevationText");

    const QDateTime start(QDate(2023, 1, 5), QTime(9, 3, 7), Qt::UTC);
    // The tests run under a French locale and Europe/Paris: neither may show.
    QTest::newRow("ordinary") << start << quint32(754000) << 12.5 << "Thu Jan 5, 09:03:07" << "00:12:34" << "12.50";
    // An invalid start gives an empty text, while a duration of zero is still written out.
    QTest::newRow("placeholder") << QDateTime() << quint32(0) << 0.0 << "" << "00:00:00" << "0.00";
    // 86400000 ms is the first value that no longer fits a clock of 24 hours. The text is left
    // empty and does not wrap round to 00:00:00.
    QTest::newRow("a day or more") << start << quint32(24 * 3600 * 1000) << -1.234 << "Thu Jan 5, 09:03:07" << ""
                                   << "-1.23";
    QTest::newRow("unreadable duration") << start << Prepass::UnreadableDuration << 90.0 << "Thu Jan 5, 09:03:07"
                                         << "" << "90.00";
}

void TestPrepassModel::roleTexts()
{
    QFETCH(QDateTime, start);
    QFETCH(quint32, duration);
    QFETCH(double, elevation);
    QFETCH(QString, startText);
    QFETCH(QString, durationText);
    QFETCH(QString, elevationText);

    m_model->addPrepass("SAT", start, duration, elevation, true);
    const QModelIndex index = m_model->index(0);
    QCOMPARE(m_model->data(index, PrepassModel::StartUtcRole).toString(), startText);
    QCOMPARE(m_model->data(index, PrepassModel::DurationRole).toString(), durationText);
    QCOMPARE(m_model->data(index, PrepassModel::MiddleElevationRole).toString(), elevationText);
    QCOMPARE(m_model->data(index, PrepassModel::IsActiveRole), QVariant(true));
    // The stored value comes back unchanged, also in the rows where the duration text is empty.
    QCOMPARE(m_model->getDuration(0), duration);
}

void TestPrepassModel::setDataStoresOnlyTheFlag()
{
    m_model->addPrepass("SAT", QDateTime(), 0, 0.0, false);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    const QModelIndex index = m_model->index(0);

    // setData() reports success and announces the change even for a role it does not store; only
    // the flag is really written.
    QVERIFY(m_model->setData(index, "OTHER", PrepassModel::SatelliteNameRole));
    QCOMPARE(m_model->data(index, PrepassModel::SatelliteNameRole).toString(), QStringLiteral("SAT"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int> { PrepassModel::SatelliteNameRole });

    m_model->setIsActive(0, true);
    QVERIFY(m_model->getIsActive(0));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(1).at(2).value<QList<int>>(), QList<int> { PrepassModel::IsActiveRole });

    // A row outside the list changes and announces nothing.
    m_model->setIsActive(1, true);
    // The model holds one row, so row 1 is the first outside it. Reading the flag there gives
    // false.
    QVERIFY(!m_model->getIsActive(1));
    QCOMPARE(changed.size(), 2);
}

void TestPrepassModel::rowOperationsFreeItems()
{
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    m_model->clear();
    // Clearing an empty list must announce nothing, as there is no valid range of rows to name.
    QCOMPARE(removed.size(), 0);

    for (int i = 0; i < 3; ++i)
        m_model->addPrepass(QString::number(i), QDateTime(), 0, 0.0, false);
    // Children are found in the order they were added, so this is row 0. The QPointer turns null
    // when the object is destroyed, which shows that remove() frees it at once, without help from
    // the event loop.
    QPointer<Prepass> first = m_model->findChildren<Prepass *>().constFirst();

    m_model->remove(0);
    QVERIFY(first.isNull());
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(m_model->data(m_model->index(0), PrepassModel::SatelliteNameRole).toString(), QStringLiteral("1"));
    // There is no row 7; the call is ignored.
    m_model->remove(7);
    QCOMPARE(m_model->rowCount(), 2);

    m_model->clear();
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(m_model->findChildren<Prepass *>().isEmpty());
    // One signal from remove(0) and one from the last clear(), which takes out its two rows as a
    // single range. The first clear() and remove(7) add none.
    QCOMPARE(removed.size(), 2);
}

QTEST_GUILESS_MAIN(TestPrepassModel)
#include "tst_prepassmodel.moc"
