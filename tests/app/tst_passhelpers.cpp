/*
 * Checks small rules by calling their functions directly, without a window or a board. Most tests
 * are tables: the _data function lists inputs with the expected result, and the function of the
 * same name makes one call per row. The downlink text and the row counter need real item models,
 * which their tests fill step by step.
 */
#include "decimaltext.h"
#include "passrow.h"
#include "rowcounter.h"
#include "satellitegrid.h"
#include "satelliteaopmodel.h"

#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

// The rules behind the passes and satellites views: the numbers of the module
// form, the rows of the pass tables, the satellite tiles and the row count the
// orbit-data Set button follows.
class TestPassHelpers : public QObject
{
    Q_OBJECT

private slots:
    void formatsNumbers_data();
    void formatsNumbers();
    void keepsWhatIsBeingTyped_data();
    void keepsWhatIsBeingTyped();
    void readsNumbersInTheCLocale_data();
    void readsNumbersInTheCLocale();
    void rowHighlight_data();
    void rowHighlight();
    void cellTexts_data();
    void cellTexts();
    void downlinkText();
    void tileColumns_data();
    void tileColumns();
    void tilePaletteColours_data();
    void tilePaletteColours();
    void rowCounterFollowsTheModel();
};

void TestPassHelpers::formatsNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // As many decimals as the value has, up to the field's; never a comma.
    QTest::newRow("latitude, six decimals") << 43.123456 << 6 << "43.123456";
    // The limits of the field do not matter here: the value is only turned into text, whatever its
    // size or sign.
    QTest::newRow("longitude, three-digit degrees") << -179.654321 << 6 << "-179.654321";
    QTest::newRow("latitude, one decimal") << 43.5 << 6 << "43.5";
    QTest::newRow("zero") << 0.0 << 6 << "0";
    // The last decimal is rounded, not cut off: 1.23456789 with six decimals ends in 568, as the
    // digit after the 7 is an 8.
    QTest::newRow("beyond the field's decimals") << 1.23456789 << 6 << "1.234568";
    // Trailing zeros go, and the point with them: 5.0 gives 5, not 5.00.
    QTest::newRow("elevation") << 5.0 << 2 << "5";
    QTest::newRow("elevation, two decimals") << 12.345 << 2 << "12.35";
    QTest::newRow("duration") << 182.0 << 0 << "182";
}

void TestPassHelpers::formatsNumbers()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);

    // Makes sure the test can fail at all: only under a locale with a decimal comma does a format
    // that follows the locale differ from the expected text.
    QVERIFY(QLocale().decimalPoint() == QStringLiteral(",")); // the tests run under fr_FR
    QCOMPARE(DecimalText::format(value, decimals), text);
}

// The text in the field is kept while it reads as the same number as the value; otherwise the
// formatted value replaces it.
void TestPassHelpers::keepsWhatIsBeingTyped_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty field") << "" << 43.5 << 6 << "43.5";
    QTest::newRow("the same value") << "43.5" << 43.5 << 6 << "43.5";
    // Reads as 12 and is therefore kept. Replacing it with 12 would take away the point before the
    // decimals could be typed.
    QTest::newRow("a point being typed") << "12." << 12.0 << 2 << "12.";
    QTest::newRow("a trailing zero") << "5.50" << 5.5 << 2 << "5.50";
    QTest::newRow("another value") << "45" << 43.5 << 6 << "43.5";
    // A lone minus is no number, so it equals no value, not even 0, and is replaced.
    QTest::newRow("no number") << "-" << 0.0 << 6 << "0";
    // The comma makes this text unreadable as a number, so it gives way to 43.5 although the same
    // value is meant.
    QTest::newRow("a comma") << "43,5" << 43.5 << 6 << "43.5";
}

void TestPassHelpers::keepsWhatIsBeingTyped()
{
    QFETCH(QString, current);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, shown);

    QCOMPARE(DecimalText::shown(current, value, decimals), shown);
}

void TestPassHelpers::readsNumbersInTheCLocale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number"); // NaN: none

    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("point") << "43.123456" << 43.123456;
    QTest::newRow("negative") << "-180" << -180.0;
    // Accepting the open point is what lets the form keep such a text while it is being typed.
    QTest::newRow("trailing point, half typed") << "12." << 12.0;
    QTest::newRow("comma") << "43,5" << none;
    QTest::newRow("empty") << "" << none;
}

void TestPassHelpers::readsNumbersInTheCLocale()
{
    QFETCH(QString, text);
    QFETCH(double, number);

    const double read = DecimalText::toNumber(text);
    // NaN is not equal to itself, so the rows without a number are tested with qIsNaN() instead of
    // a comparison.
    if (qIsNaN(number))
        QVERIFY(qIsNaN(read));
    else
        QCOMPARE(read, number);
}

// The rows fix an order of precedence: a pass in progress comes before the next pass, and that
// before a checked row. Only a row with none of the three stays plain.
void TestPassHelpers::rowHighlight_data()
{
    QTest::addColumn<bool>("inProgress");
    QTest::addColumn<int>("row");
    QTest::addColumn<qulonglong>("nextPassIdx");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<PassRow::Highlight>("highlight");

    QTest::newRow("in progress") << true << 0 << qulonglong(1) << false << PassRow::InProgress;
    QTest::newRow("in progress beats next and checked") << true << 1 << qulonglong(1) << true << PassRow::InProgress;
    QTest::newRow("next pass") << false << 1 << qulonglong(1) << false << PassRow::NextPass;
    QTest::newRow("next pass beats checked") << false << 1 << qulonglong(1) << true << PassRow::NextPass;
    QTest::newRow("checked") << false << 2 << qulonglong(1) << true << PassRow::Checked;
    QTest::newRow("plain") << false << 2 << qulonglong(1) << false << PassRow::NoHighlight;
    // Converted to qulonglong, -1 becomes the largest value, which is the index of the next pass
    // in this row. A plain comparison would match, so a negative row has to be excluded.
    QTest::newRow("no row") << false << -1 << qulonglong(std::numeric_limits<qulonglong>::max()) << false
                            << PassRow::NoHighlight;
}

void TestPassHelpers::rowHighlight()
{
    QFETCH(bool, inProgress);
    QFETCH(int, row);
    QFETCH(qulonglong, nextPassIdx);
    QFETCH(bool, checked);
    QFETCH(PassRow::Highlight, highlight);

    QCOMPARE(PassRow::highlight(inProgress, row, nextPassIdx, checked), highlight);
}

void TestPassHelpers::cellTexts_data()
{
    QTest::addColumn<QString>("elevation");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("elevationCell");
    QTest::addColumn<QString>("startCell");

    QTest::newRow("a pass") << "45.00" << "Mon Jan 5, 10:02:00" << "45.00" << "Mon Jan 5, 10:02:00";
    // A pass that is only a placeholder has an elevation of zero and no start, and both cells show
    // NA.
    QTest::newRow("the placeholder") << "0.00" << "" << "NA" << "NA";
    // The elevation must be above zero to be shown: -0.00 gives NA, while 0.01 in the next row
    // appears unchanged.
    QTest::newRow("below zero") << "-0.00" << "" << "NA" << "NA";
    QTest::newRow("low") << "0.01" << "x" << "0.01" << "x";
}

void TestPassHelpers::cellTexts()
{
    QFETCH(QString, elevation);
    QFETCH(QString, start);
    QFETCH(QString, elevationCell);
    QFETCH(QString, startCell);

    QCOMPARE(PassRow::elevationText(elevation), elevationCell);
    QCOMPARE(PassRow::startText(start), startCell);
}

void TestPassHelpers::downlinkText()
{
    SatelliteAopModel satellites;
    const QDateTime epoch(QDate(2026, 1, 4), QTime(22, 0), Qt::UTC);
    // MA has its downlink on. MB has it off but its uplink on, so a text taken from the uplink by
    // mistake would show.
    satellites.updateSatelliteAop('A', epoch, 7195.6, 98.54, 327.7, -25.3, 100.9, 0, QStringLiteral("MA"),
                                  SatelliteAop::DNLK_ARGOS_4_ON, SatelliteAop::UPLK_ARGOS_4_ON);
    satellites.updateSatelliteAop('B', epoch, 7195.6, 98.54, 327.7, -25.3, 100.9, 0, QStringLiteral("MB"),
                                  SatelliteAop::DNLK_OFF, SatelliteAop::UPLK_ARGOS_3_ON);

    QCOMPARE(PassRow::downlinkText(&satellites, QStringLiteral("MA"), 0), QStringLiteral("ON"));
    QCOMPARE(PassRow::downlinkText(&satellites, QStringLiteral("MB"), 1), QStringLiteral("OFF"));
    // A satellite the model does not know gives NA, and so does a null model in the next line;
    // neither may be reported as OFF.
    QCOMPARE(PassRow::downlinkText(&satellites, QStringLiteral("NP"), 1), QStringLiteral("NA"));
    QCOMPARE(PassRow::downlinkText(nullptr, QStringLiteral("MA"), 1), QStringLiteral("NA"));
}

void TestPassHelpers::tileColumns_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("columns");

    // The expected numbers fit a tile of 125 in nine tenths of the width, rounded down: 700 * 0.9
    // = 630, and 630 / 125 = 5.04 gives 5.
    QTest::newRow("700 wide") << qreal(700) << 5;
    QTest::newRow("100 wide") << qreal(100) << 1;
    // There is always at least one column, even for a width of zero before the layout or for one
    // that is no number.
    QTest::newRow("not laid out") << qreal(0) << 1;
    QTest::newRow("exactly two") << qreal(2 * 125 / 0.9) << 2;
    // One unit less leaves about 249.1 of the 250 that two tiles take, so only one fits.
    QTest::newRow("just below two") << qreal(2 * 125 / 0.9 - 1) << 1;
    QTest::newRow("no number") << qreal(qQNaN()) << 1;
}

void TestPassHelpers::tileColumns()
{
    QFETCH(qreal, width);
    QFETCH(int, columns);

    QCOMPARE(SatelliteGrid::columns(width), columns);
}

void TestPassHelpers::tilePaletteColours_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("palette");

    QTest::newRow("first, red") << 0 << true;
    // The palette covers rows 0 to 18; row 19 is the first without a colour from it, and a
    // negative row has none.
    QTest::newRow("nineteenth, blue grey") << 18 << true;
    QTest::newRow("twentieth") << 19 << false;
    QTest::newRow("no row") << -1 << false;
}

void TestPassHelpers::tilePaletteColours()
{
    QFETCH(int, row);
    QFETCH(bool, palette);

    QCOMPARE(SatelliteGrid::hasPaletteColour(row), palette);
}

void TestPassHelpers::rowCounterFollowsTheModel()
{
    RowCounter counter;
    QSignalSpy changed(&counter, &RowCounter::countChanged);
    QCOMPARE(counter.count(), 0);

    // On the heap without a parent, because the test destroys it while the counter still refers to
    // it.
    auto *model = new QStringListModel(QStringList { "a", "b" });
    counter.setModel(model);
    QCOMPARE(counter.count(), 2);
    // Three rows are added at the end, behind index 1: 2 + 3 = 5.
    model->insertRows(2, 3);
    QCOMPARE(counter.count(), 5);
    model->removeRows(0, 1);
    QCOMPARE(counter.count(), 4);
    // Replaces the whole list in one go, which reaches the counter by another way than rows
    // inserted or removed one range at a time.
    model->setStringList({ "x" });
    QCOMPARE(counter.count(), 1);
    // One signal for each change so far: 0 to 2, 2 to 5, 5 to 4 and 4 to 1.
    QCOMPARE(changed.size(), 4);

    // A model that goes leaves nothing to count, and nothing dangling.
    delete model;
    // The counter has to notice the destruction by itself, as nobody calls setModel() again.
    QCOMPARE(counter.count(), 0);
    QVERIFY(!counter.model());
}

// Nothing here is drawn, so an application object without a GUI is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(TestPassHelpers)
#include "tst_passhelpers.moc"
