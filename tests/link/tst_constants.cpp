/*
 * Checks the regular expressions and date formats of constants.h by their effect, not by their
 * text. Each pattern row pairs an expression with a sample and says whether it has to match, so an
 * expression may be rewritten as long as the same samples pass. The date tests fix one moment, 5
 * January 2023 at 09:03:07 UTC, and check how it is displayed and how it is read back.
 */
#include "constants.h"

#include <QRegularExpression>
#include <QtTest>

// The shared blocks and answer patterns, checked by what they accept.
class TestConstants : public QObject
{
    Q_OBJECT

private slots:
    void patternAcceptance_data();
    void patternAcceptance();
    void utcDisplayFormatIsEnglish();
    void moduleDateFormatReadsModuleDates_data();
    void moduleDateFormatReadsModuleDates();
};

void TestConstants::patternAcceptance_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    const QString aopSat = QStringLiteral("a5,2023-1-5T9:3:7Z,7195.6,98.54,327.7,-25.3,100.9,0");
    // The blocks are parts for building longer patterns, so the anchors are added here. Without
    // them "01" would count as a match because it contains a valid character.
    const QString wholeBool = "^" + BOOL + "$";
    const QString wholeDate = "^" + DATETIME + "$";

    QTest::newRow("bool 0") << wholeBool << "0" << true;
    QTest::newRow("bool 1") << wholeBool << "1" << true;
    QTest::newRow("bool bar") << wholeBool << "|" << true;
    QTest::newRow("bool 2") << wholeBool << "2" << false;
    QTest::newRow("bool two chars") << wholeBool << "01" << false;

    // Numbers may come with or without leading zeros, but the "T" and the final "Z" are required.
    QTest::newRow("date short") << wholeDate << "2023-1-5T9:3:7Z" << true;
    QTest::newRow("date padded") << wholeDate << "2023-01-05T09:03:07Z" << true;
    QTest::newRow("date without Z") << wholeDate << "2023-1-5T9:3:7" << false;
    QTest::newRow("date blank for T") << wholeDate << "2023-1-5 9:3:7Z" << false;

    QTest::newRow("aop end") << AOP_PATTERN << "end" << true;
    QTest::newRow("aop satellite") << AOP_PATTERN << aopSat << true;
    QTest::newRow("aop blacklisted") << AOP_PATTERN << aopSat + ",blacklisted" << true;
    // Satellite data needs six numbers after the date. This row has five and the next has seven,
    // one off on either side.
    QTest::newRow("aop five numbers") << AOP_PATTERN << "a5,2023-1-5T9:3:7Z,1,2,3,4,5" << false;
    QTest::newRow("aop seven numbers") << AOP_PATTERN << aopSat + ",7" << false;

    QTest::newRow("sat end") << SAT_PATTERN << "end" << true;
    QTest::newRow("sat status") << SAT_PATTERN << "a5,3,0" << true;
    QTest::newRow("sat blacklisted") << SAT_PATTERN << "a5,3,0,blacklisted" << true;
    QTest::newRow("sat missing uplink") << SAT_PATTERN << "a5,3" << false;

    QTest::newRow("rconf with name") << RCONF_PATTERN << "399910000,401580000,350,LDA2" << true;
    // The name may be empty, but the comma before it has to be there.
    QTest::newRow("rconf empty name") << RCONF_PATTERN << "1,2,3," << true;
    QTest::newRow("rconf two numbers") << RCONF_PATTERN << "1,2" << false;

    QTest::newRow("prepass_en 0") << PREPASS_EN_PATTERN << "0" << true;
    QTest::newRow("prepass_en 2") << PREPASS_EN_PATTERN << "2" << true;
    QTest::newRow("prepass_en 3") << PREPASS_EN_PATTERN << "3" << false;
    // The answer patterns are used as they are, so this row fails unless the pattern itself covers
    // the whole text.
    QTest::newRow("prepass_en 11") << PREPASS_EN_PATTERN << "11" << false;

    QTest::newRow("ok empty") << OK_PATTERN << "" << true;
    QTest::newRow("ok data") << OK_PATTERN << "1" << false;
    QTest::newRow("error code") << ERROR_PATTERN << "21" << true;
    QTest::newRow("error text") << ERROR_PATTERN << "x" << false;
    QTest::newRow("id hex") << ID_PATTERN << "00aBf1" << true;
    QTest::newRow("id not hex") << ID_PATTERN << "12g" << false;
    QTest::newRow("pos") << POS_PATTERN << "43.5,-1.25" << true;
    QTest::newRow("pos exponent") << POS_PATTERN << "1e-5,2" << false;
    QTest::newRow("udate") << UDATE_PATTERN << "2023-1-5T9:3:7Z" << true;
    QTest::newRow("nextpass") << NEXTPASS_PATTERN << "a5,2023-1-5T9:3:7Z,2023-1-5T9:13:7Z,600.0,45" << true;
    // The last value, the elevation, must be a whole number, while the duration before it may have
    // a decimal point.
    QTest::newRow("nextpass float elevation") << NEXTPASS_PATTERN
                                              << "a5,2023-1-5T9:3:7Z,2023-1-5T9:13:7Z,600,45.5" << false;
    QTest::newRow("prepass_cfg") << PREPASS_CFG_PATTERN
                                 << "43.5,1.25,2023-1-5T0:0:0Z,2023-1-6T0:0:0Z,5.0,90.0,5,1000,5.0,30" << true;
}

void TestConstants::patternAcceptance()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    const QRegularExpression regex(pattern);
    // An invalid expression matches nothing, so without this check the rows that expect a refusal
    // would pass for the wrong reason.
    QVERIFY2(regex.isValid(), qPrintable(regex.errorString()));
    QCOMPARE(regex.match(text).hasMatch(), accepted);
}

void TestConstants::utcDisplayFormatIsEnglish()
{
    const QDateTime time(QDate(2023, 1, 5), QTime(9, 3, 7), Qt::UTC);
    // That day was a Thursday. The expected text holds a day and a month name, so it breaks if
    // either comes out in another language.
    QCOMPARE(time.toString(UTC_TIME_DISPLAY_FORMAT), QStringLiteral("Thu Jan 5, 09:03:07"));
}

void TestConstants::moduleDateFormatReadsModuleDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "2023-1-5T9:3:7Z";
    QTest::newRow("padded") << "2023-01-05T09:03:07Z";
}

void TestConstants::moduleDateFormatReadsModuleDates()
{
    QFETCH(QString, text);
    QDateTime date = QDateTime::fromString(text, MODULE_DATETIME_FORMAT);
    // Relabels the parsed clock time as UTC without shifting it. Dates are compared as moments, so
    // one left in local time would differ on a machine with another offset.
    date.setTimeSpec(Qt::UTC);
    QCOMPARE(date, QDateTime(QDate(2023, 1, 5), QTime(9, 3, 7), Qt::UTC));
}

QTEST_GUILESS_MAIN(TestConstants)
#include "tst_constants.moc"
