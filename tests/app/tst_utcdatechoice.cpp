/*
 * Checks the index-based date model against clocks the test supplies, so no result depends on when
 * the run happens. Each case builds a UtcDateChoice around a callable that returns the current
 * instant, moves its indexes, then reads back fields, entry lists or ISO text. Two kinds of clock
 * are used: a frozen one for cases about a single opening, and one reading a local variable by
 * reference where time has to advance during the case. Table-driven slots take their rows from the
 * slot of the same name ending in _data, and each row starts with a fresh object.
 */
#include "utcdatechoice.h"

#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

// The UTC dialog's date: the tumblers' opening values from the computer's
// clock in UTC (the tests run in Europe/Paris, so local time would show), the
// day list of each month and year, the day clamped to it, and the date texts
// handed to the core.
class TestUtcDateChoice : public QObject
{
    Q_OBJECT

private slots:
    void daysInMonth_data();
    void daysInMonth();
    void opensOnTheUtcClock_data();
    void opensOnTheUtcClock();
    void dayFollowsMonthAndYear_data();
    void dayFollowsMonthAndYear();
    void dateTexts_data();
    void dateTexts();
    void entries();
    void outOfRangeIndexesAreIgnored();
    void resetTakesTheClockAgain();
};

namespace {

// The trailing Z in the text is what makes the result UTC; without it Qt would read the same
// digits as local time. Milliseconds may be left out, as most rows do.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// The instant is captured by value because the returned clock is called after the parameter
// reference has gone out of scope.
UtcClock frozenAt(const QDateTime &now)
{
    return [now] { return now; };
}

} // namespace

void TestUtcDateChoice::daysInMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");

    QTest::newRow("January") << 2025 << 1 << 31;
    QTest::newRow("February, common year") << 2025 << 2 << 28;
    QTest::newRow("February, leap year") << 2024 << 2 << 29;
    // 2100 divides by 100 but not by 400, so it has no 29 February; 2000 divides by 400 and keeps
    // it. A plain divide-by-four rule would pass the 2024 row and fail this one.
    QTest::newRow("February, century") << 2100 << 2 << 28;
    QTest::newRow("February, fourth century") << 2000 << 2 << 29;
    QTest::newRow("April") << 2024 << 4 << 30;
    QTest::newRow("July") << 2024 << 7 << 31;
    QTest::newRow("August") << 2024 << 8 << 31;
    QTest::newRow("September") << 2024 << 9 << 30;
    QTest::newRow("December") << 2024 << 12 << 31;
}

void TestUtcDateChoice::daysInMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);

    QCOMPARE(UtcDateChoice::daysInMonth(year, month), days);
}

void TestUtcDateChoice::opensOnTheUtcClock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("years");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");

    // Paris leaves winter time at 01:00 UTC on 31 March 2024 and summer time
    // at 01:00 UTC on 27 October 2024.
    QTest::newRow("before spring change") << utc("2024-03-31T00:59:59Z") << "2023 2024 2025 2026" << 3 << 31 << 0 << 59;
    QTest::newRow("after spring change") << utc("2024-03-31T01:00:00Z") << "2023 2024 2025 2026" << 3 << 31 << 1 << 0;
    // This row and the next both read 02:30 on a Paris clock, first in summer and then in winter
    // time. Only the UTC hour, 0 against 1, tells them apart.
    QTest::newRow("before autumn change") << utc("2024-10-27T00:30:00Z") << "2023 2024 2025 2026" << 10 << 27 << 0 << 30;
    QTest::newRow("after autumn change") << utc("2024-10-27T01:30:00Z") << "2023 2024 2025 2026" << 10 << 27 << 1 << 30;
    // Already the next day, month and year in Paris.
    QTest::newRow("new year's eve") << utc("2024-12-31T23:30:00Z") << "2023 2024 2025 2026" << 12 << 31 << 23 << 30;
    // A clock that hands the instant in local time gives the same UTC fields.
    QTest::newRow("local clock") << utc("2024-12-31T23:30:00Z").toLocalTime() << "2023 2024 2025 2026" << 12 << 31
                                 << 23 << 30;
    QTest::newRow("29 February") << utc("2028-02-29T12:00:00Z") << "2027 2028 2029 2030" << 2 << 29 << 12 << 0;
}

void TestUtcDateChoice::opensOnTheUtcClock()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, years);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, minute);

    const UtcDateChoice choice(nullptr, frozenAt(now));
    QCOMPARE(choice.yearTexts().join(' '), years);
    // The list starts one year before the clock's, so the current year is the second entry: 2028
    // opens on 2027 to 2030 with index 1.
    QCOMPARE(choice.yearIndex(), 1);
    // Months and days count from 1 in the rows but their indexes from 0, while hours and minutes
    // equal their index.
    QCOMPARE(choice.monthIndex(), month - 1);
    QCOMPARE(choice.dayIndex(), day - 1);
    QCOMPARE(choice.hourIndex(), hour);
    QCOMPARE(choice.minuteIndex(), minute);
    QCOMPARE(choice.dayTexts().size(), UtcDateChoice::daysInMonth(choice.year(), month));
}

void TestUtcDateChoice::dayFollowsMonthAndYear_data()
{
    QTest::addColumn<QDateTime>("now");
    // Tumbler moves in order: "m<month>" for a month (1 to 12), "y<index>" for a year entry.
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("days");

    // 2024 and 2028 are leap years.
    QTest::newRow("31 March to February, leap year") << utc("2024-03-31T10:05:00Z") << QStringList { "m2" } << 29 << 29;
    QTest::newRow("31 March to February, common year") << utc("2025-03-31T10:05:00Z") << QStringList { "m2" } << 28 << 28;
    // The year moves first: index 2 of 2026 to 2029 is 2028, and February then clamps 31 to 29. In
    // the reverse order February 2027 would clamp to 28, and the day would stay 28 in 2028.
    QTest::newRow("31 March to a leap year's February") << utc("2027-03-31T10:05:00Z") << QStringList { "y2", "m2" } << 29
                                                       << 29;
    QTest::newRow("29 February kept to March") << utc("2024-02-29T10:05:00Z") << QStringList { "m3" } << 29 << 31;
    QTest::newRow("29 February to a common year") << utc("2024-02-29T10:05:00Z") << QStringList { "y2" } << 28 << 28;
    QTest::newRow("29 February to the next leap year") << utc("2027-02-28T10:05:00Z") << QStringList { "y2" } << 28 << 29;
    // Clamping forgets the earlier day: 31 becomes 28 in February and is not brought back by
    // March, though March has 31 entries.
    QTest::newRow("clamped day stays clamped") << utc("2025-03-31T10:05:00Z")
                                               << QStringList { "m2", "m3" } << 28 << 31;
    QTest::newRow("31 to a month of 30") << utc("2024-05-31T10:05:00Z") << QStringList { "m6" } << 30 << 30;
    QTest::newRow("15 stays") << utc("2024-05-15T10:05:00Z") << QStringList { "m2", "y0", "m11" } << 15 << 30;
}

void TestUtcDateChoice::dayFollowsMonthAndYear()
{
    QFETCH(QDateTime, now);
    QFETCH(QStringList, moves);
    QFETCH(int, day);
    QFETCH(int, days);

    UtcDateChoice choice(nullptr, frozenAt(now));
    // The spy is attached after construction, so it counts only signals caused by the moves.
    QSignalSpy dayMoved(&choice, &UtcDateChoice::dayIndexChanged);
    for (const QString &move : moves) {
        const int value = move.mid(1).toInt();
        // Month moves are written from 1 and shifted here, so "m2" sets index 1. Year moves are
        // already indexes, so "y2" picks the third entry.
        if (move.startsWith('m'))
            choice.setMonthIndex(value - 1);
        else
            choice.setYearIndex(value);
    }
    QCOMPARE(choice.day(), day);
    QCOMPARE(choice.dayIndex(), day - 1);
    QCOMPARE(choice.dayTexts().size(), days);
    QCOMPARE(choice.dayTexts().constLast(), QString::number(days));
    // The day tumbler is told after each move, also when its day stayed.
    QCOMPARE(dayMoved.size(), moves.size());
}

void TestUtcDateChoice::dateTexts_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("restored");

    QTest::newRow("4 July") << utc("2026-07-04T10:05:37.250Z") << "2026-07-04T10:05:00Z" << "2026-07-04T10:05:37.250Z";
    QTest::newRow("leading zeros") << utc("2026-01-02T03:04:05.006Z") << "2026-01-02T03:04:00Z"
                                   << "2026-01-02T03:04:05.006Z";
    QTest::newRow("summer time in Paris") << utc("2024-07-14T22:30:00Z") << "2024-07-14T22:30:00Z"
                                          << "2024-07-14T22:30:00.000Z";
    // Seconds are cut off, not rounded: 00:59:59.999 gives 00:59:00, where rounding would reach
    // 01:00.
    QTest::newRow("local clock") << utc("2024-03-31T00:59:59.999Z").toLocalTime() << "2024-03-31T00:59:00Z"
                                 << "2024-03-31T00:59:59.999Z";
}

void TestUtcDateChoice::dateTexts()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, chosen);
    QFETCH(QString, restored);

    QDateTime clock = now;
    // Capturing by reference lets the later change to the variable reach the model. The variable
    // is declared first so that it outlives the object holding the clock.
    UtcDateChoice choice(nullptr, [&clock] { return clock; });
    QCOMPARE(choice.isoDate(false), chosen);
    QCOMPARE(choice.isoDate(true), restored);

    // The restored time is the clock's when OK is pressed, the chosen one the opening's.
    clock = clock.addSecs(90);
    // For the 4 July row the clock now stands at 10:07:07.250, yet the chosen text still says
    // 10:05:00.
    QCOMPARE(choice.isoDate(false), chosen);
    QCOMPARE(choice.isoDate(true), clock.toUTC().toString(Qt::ISODateWithMs));
}

void TestUtcDateChoice::entries()
{
    const UtcDateChoice choice(nullptr, frozenAt(utc("2024-04-10T10:05:00Z")));
    QCOMPARE(choice.hourTexts().size(), 24);
    QCOMPARE(choice.hourTexts().constFirst(), QStringLiteral("00"));
    QCOMPARE(choice.hourTexts().at(9), QStringLiteral("09"));
    QCOMPARE(choice.hourTexts().constLast(), QStringLiteral("23"));
    QCOMPARE(choice.minuteTexts().size(), 60);
    QCOMPARE(choice.minuteTexts().at(5), QStringLiteral("05"));
    QCOMPARE(choice.minuteTexts().constLast(), QStringLiteral("59"));
    QCOMPARE(choice.dayTexts().constFirst(), QStringLiteral("01"));
    QCOMPARE(choice.dayTexts().size(), 30);
    // The user's locale names the months (French in the tests).
    const QStringList months = choice.monthNames();
    QCOMPARE(months.size(), 12);
    for (int month = 1; month <= 12; ++month)
        QCOMPARE(months.at(month - 1), QLocale().standaloneMonthName(month, QLocale::ShortFormat));
    // The loop compares with the default locale and would pass under any language; this line pins
    // it to French.
    QCOMPARE(months.constFirst(), QLocale(QLocale::French).standaloneMonthName(1, QLocale::ShortFormat));
}

void TestUtcDateChoice::outOfRangeIndexesAreIgnored()
{
    UtcDateChoice choice(nullptr, frozenAt(utc("2024-04-10T10:05:00Z")));
    // Each index lies just outside its range, and accepting any of them would alter the text
    // compared at the end.
    choice.setHourIndex(24);
    choice.setMinuteIndex(-1);
    choice.setDayIndex(30); // 31 April
    choice.setMonthIndex(12);
    choice.setYearIndex(UtcDateChoice::YearCount);
    QCOMPARE(choice.isoDate(false), QStringLiteral("2024-04-10T10:05:00Z"));
}

void TestUtcDateChoice::resetTakesTheClockAgain()
{
    QDateTime clock = utc("2024-04-10T10:05:00Z");
    UtcDateChoice choice(nullptr, [&clock] { return clock; });
    choice.setHourIndex(3);
    choice.setYearIndex(3);
    choice.setMonthIndex(1);
    choice.setDayIndex(27);
    // Year index 3 of 2023 to 2026 is 2026, month index 1 is February and day index 27 is the
    // 28th. The minute was not touched and remains 05.
    QCOMPARE(choice.isoDate(false), QStringLiteral("2026-02-28T03:05:00Z"));

    // A later opening, a year on: the year list moves with it.
    clock = utc("2025-01-31T23:59:00Z");
    QSignalSpy yearsMoved(&choice, &UtcDateChoice::yearTextsChanged);
    // The selection stands on a 28-day February, so the reset has to reach 31 January without the
    // old month's length limiting the day.
    choice.reset();
    QCOMPARE(yearsMoved.size(), 1);
    QCOMPARE(choice.yearTexts().constFirst(), QStringLiteral("2024"));
    QCOMPARE(choice.isoDate(false), QStringLiteral("2025-01-31T23:59:00Z"));
    QCOMPARE(choice.dayTexts().size(), 31);
}

// No GUI application is needed, as only values and signals are tested. The moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestUtcDateChoice)
#include "tst_utcdatechoice.moc"
