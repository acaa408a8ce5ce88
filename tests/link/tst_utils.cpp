/*
 * Checks the helper functions in Utils against tables of input and expected result: enum names,
 * hex text, number formats, UTC dates and file paths. The rows come from the _data() function that
 * goes with each test, except for enumToString(), which holds its cases itself. Many rows sit at a
 * border, such as the last enum value, a rounding that carries or a local time that does not
 * exist. The number tests also match their output against the FLOAT pattern, except the one with a
 * minimum of decimals.
 */
#include "atcmdhandler.h"
#include "constants.h"
#include "utils.h"

#include <QUrl>
#include <QtTest>

class TestUtils : public QObject
{
    Q_OBJECT

private slots:
    void stringToEnum_data();
    void stringToEnum();
    void enumToString();
    void isHexText_data();
    void isHexText();
    void formatDecimal_data();
    void formatDecimal();
    void formatDecimalWithDecimals_data();
    void formatDecimalWithDecimals();
    void formatFixed_data();
    void formatFixed();
    void utcFromString_data();
    void utcFromString();
    void localFilePath_data();
    void localFilePath();
};

void TestUtils::stringToEnum_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");

    // These rows pin the numbers 0, 38 and 44, so inserting a command into CmdId or removing one
    // shifts them and has to be followed here.
    QTest::newRow("first") << "OK" << 0;
    QTest::newRow("VYX_REDUN") << "VYX_REDUN" << 38;
    QTest::newRow("last") << "LORA_AKEY" << 44;
    QTest::newRow("lower case") << "vyx_redun" << -1;
    QTest::newRow("empty") << "" << -1;
    // Only the bare name counts. QMetaEnum itself can look up a scoped key, so this form has to be
    // turned down explicitly.
    QTest::newRow("qualified") << "AtCmdHandler::PING" << -1;
    QTest::newRow("prefix only") << "LORA" << -1;
    QTest::newRow("trailing blank") << "PING " << -1;
}

void TestUtils::stringToEnum()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    QCOMPARE(Utils::stringToEnum<AtCmdHandler::CmdId>(key), value);
}

void TestUtils::enumToString()
{
    QCOMPARE(Utils::enumToString<AtCmdHandler::CmdId>(AtCmdHandler::PACQ_SENS), QStringLiteral("PACQ_SENS"));
    QCOMPARE(Utils::enumToString<AtCmdHandler::CmdId>(-1), QString());
    // The last value is 44, so 45 is the first one past the end. Like -1 it gives an empty string.
    QCOMPARE(Utils::enumToString<AtCmdHandler::CmdId>(45), QString());
}

void TestUtils::isHexText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hex");

    QTest::newRow("all digits") << "0123456789abcdefABCDEF" << true;
    // Empty text counts as hex, so a caller that needs at least one digit has to check for that
    // itself.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("comma") << "01,02" << false;
    // A regular expression that ends in $ would let this through, because $ also matches before a
    // final line feed.
    QTest::newRow("trailing LF") << "0102\n" << false;
    QTest::newRow("CR LF") << "01\r\n02" << false;
    QTest::newRow("blank") << "01 02" << false;
    QTest::newRow("letter beyond f") << "0g" << false;
    // Unicode classes this character as a decimal digit, so a check with QChar::isDigit() would
    // accept it.
    QTest::newRow("non-ASCII digit") << QString(QChar(0x0661)) << false;
    QTest::newRow("full-width letter") << QString(QChar(0xFF21)) << false;
}

void TestUtils::isHexText()
{
    QFETCH(QString, text);
    QFETCH(bool, hex);
    QCOMPARE(Utils::isHexText(text), hex);
}

void TestUtils::formatDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");

    // The 'g' format would write 1.23e-05 here; the zeros have to be written out instead.
    QTest::newRow("small drift") << 0.0000123 << 6 << "0.0000123";
    // The digits count from the first one that is not zero: 1.2345678 rounds to 1.23457, and the
    // leading zeros come on top.
    QTest::newRow("negative small") << -0.000012345678 << 6 << "-0.0000123457";
    QTest::newRow("fraction") << 7195.6 << 6 << "7195.6";
    QTest::newRow("rounded to six digits") << 98.765432 << 6 << "98.7654";
    // Six digits of 9.9999996 round up to 10.0000, one integer digit more than before; the zeros
    // and the point then go.
    QTest::newRow("rounding carries") << 9.9999996 << 6 << "10";
    // Digits past the sixth are rounded away but keep their places as zeros: 1.23457 times 10 to
    // the 8th is 123457000.
    QTest::newRow("large") << 123456789.0 << 6 << "123457000";
    QTest::newRow("integer") << 100.0 << 6 << "100";
    QTest::newRow("zero") << 0.0 << 6 << "0";
    QTest::newRow("negative zero") << -0.0 << 6 << "0";
    QTest::newRow("one digit") << 0.26 << 1 << "0.3";
    QTest::newRow("ten digits") << 1.0 / 3.0 << 10 << "0.3333333333";
}

void TestUtils::formatDecimalWithDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Six significant digits, or six decimals where those keep more.
    QTest::newRow("three-digit integer part") << -179.1234567 << "-179.123457";
    // Six significant digits would cut this to 43.1235, so the six decimals decide.
    QTest::newRow("two-digit integer part") << 43.123456 << "43.123456";
    // Here the significant digits keep more: six decimals would leave only 0.000012.
    QTest::newRow("below one") << 0.0000123456789 << "0.0000123457";
    QTest::newRow("short") << 43.5 << "43.5";
    QTest::newRow("whole") << 90.0 << "90";
    QTest::newRow("rounding carries") << 99.9999999 << "100";
}

void TestUtils::formatDecimalWithDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The first 6 is the number of significant digits, the second the number of decimals.
    // formatDecimal() below tests the call without decimals.
    QCOMPARE(Utils::formatDecimal(value, 6, 6), text);
}

void TestUtils::formatDecimal()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, text);

    // The last check below compares numbers, not texts, so 1.23457e+08 from the 'g' format and
    // 123457000 count as equal.
    const QString formatted = Utils::formatDecimal(value, digits);
    QCOMPARE(formatted, text);
    // The module's answers are matched against FLOAT, which admits no exponent.
    QVERIFY(QRegularExpression("^" + FLOAT + "$").match(formatted).hasMatch());
    // Same rounding as the 'g' format, only written out.
    QCOMPARE(formatted.toDouble(), QString::number(value, 'g', digits).toDouble());
}

void TestUtils::formatFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("six decimals kept") << 43.123456 << 6 << "43.123456";
    QTest::newRow("large integer part") << -179.123456 << 6 << "-179.123456";
    QTest::newRow("rounded to six decimals") << 1.9876545678 << 6 << "1.987655";
    QTest::newRow("as many as it has") << 43.5 << 6 << "43.5";
    QTest::newRow("whole") << 2.0 << 6 << "2";
    QTest::newRow("rounding carries") << 89.9999996 << 6 << "90";
    // Less than half of 0.000001, so it rounds to zero. The negative value in the next row must
    // lose its sign as well.
    QTest::newRow("below the last decimal") << 0.0000004 << 6 << "0";
    QTest::newRow("negative below the last decimal") << -0.0000004 << 6 << "0";
    QTest::newRow("negative zero") << -0.0 << 6 << "0";
    // Unlike formatDecimal(), which keeps 0.0000123 in full, a fixed number of decimals cuts off
    // the last 3.
    QTest::newRow("small") << 0.0000123 << 6 << "0.000012";
    // Just above 5.125, which a double holds exactly, so the result does not hang on how ties are
    // rounded.
    QTest::newRow("two decimals") << 5.125001 << 2 << "5.13";
    QTest::newRow("no decimals") << 182.4 << 0 << "182";
}

void TestUtils::formatFixed()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);

    const QString formatted = Utils::formatFixed(value, decimals);
    QCOMPARE(formatted, text);
    // The anchors make the pattern cover the whole text; without them the 1.23 in 1.23e-05 would
    // be enough for a match.
    QVERIFY(QRegularExpression("^" + FLOAT + "$").match(formatted).hasMatch());
}

void TestUtils::utcFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDateTime>("utc");

    const QString csvFormat = QStringLiteral("MM-dd-yyyy hh:mm:ss");
    // The tests run under Europe/Paris: 02:30 does not exist on 26 March 2023
    // and exists twice on 29 October 2023 in local time.
    QTest::newRow("spring gap") << "03-26-2023 02:30:00" << csvFormat
                                << QDateTime(QDate(2023, 3, 26), QTime(2, 30), Qt::UTC);
    // Read as UTC this is one instant; read as local time it could be either of two, an hour
    // apart.
    QTest::newRow("autumn overlap") << "10-29-2023 02:30:00" << csvFormat
                                    << QDateTime(QDate(2023, 10, 29), QTime(2, 30), Qt::UTC);
    // Month, hour and second come without leading zeros here.
    QTest::newRow("module date") << "2023-3-26T2:30:5Z" << MODULE_DATETIME_FORMAT
                                 << QDateTime(QDate(2023, 3, 26), QTime(2, 30, 5), Qt::UTC);
    // Text that does not fit the format from start to end gives an invalid date, be it a wrong
    // month, a trailing blank or an added zone.
    QTest::newRow("month 13") << "13-26-2023 02:30:00" << csvFormat << QDateTime();
    QTest::newRow("trailing blank") << "03-26-2023 02:30:00 " << csvFormat << QDateTime();
    QTest::newRow("own zone") << "03-26-2023 02:30:00 CET" << csvFormat << QDateTime();
    QTest::newRow("empty") << "" << csvFormat << QDateTime();
}

void TestUtils::utcFromString()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QDateTime, utc);

    const QDateTime parsed = Utils::utcFromString(text, format);
    QCOMPARE(parsed.isValid(), utc.isValid());
    if (utc.isValid()) {
        QCOMPARE(parsed, utc);
        // QDateTime compares instants, so a local time for the same moment would pass the check
        // above. The offset shows that the result really is in UTC.
        QCOMPARE(parsed.offsetFromUtc(), 0);
    }
}

void TestUtils::localFilePath_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("path");

    // Names as typed into a save dialog, which hands them over as plain
    // paths, and the file URLs of the same files, as its list gives them.
    const QList<std::pair<const char *, QString>> files {
        { "blank", QStringLiteral("/tmp/vyx/my file.txt") },
        { "accent", QStringLiteral("/tmp/vyx/\u00e9t\u00e9.txt") },
        { "#", QStringLiteral("/tmp/vyx/a#b.txt") },
        { "%", QStringLiteral("/tmp/vyx/100%.txt") },
        { "%41", QStringLiteral("/tmp/vyx/a%41b.txt") },
        { "?", QStringLiteral("/tmp/vyx/what?.txt") },
    };
    // Three rows for each of the six names, 18 in all; the typed path and both forms of the URL
    // must lead to the same file.
    for (const auto &[name, file] : files) {
        const QUrl url = QUrl::fromLocalFile(file);
        // The name is passed as an argument and not as part of the format, so a % in it is not
        // taken for a format directive.
        QTest::addRow("typed, %s", name) << file << file;
        QTest::addRow("URL, %s", name) << url.toString() << file;
        QTest::addRow("encoded URL, %s", name) << url.toString(QUrl::FullyEncoded) << file;
    }

    // Decoded exactly once: %25 becomes %, which leaves a%41b. Decoding again would turn %41 into
    // A and name another file.
    QTest::newRow("URL of an escape") << "file:///tmp/vyx/a%2541b.txt" << "/tmp/vyx/a%41b.txt";
    QTest::newRow("URL with a blank") << "file:///tmp/vyx/my file.txt" << "/tmp/vyx/my file.txt";
    // In a URL a bare # starts the fragment and a bare ? the query, so the rest is cut off. In the
    // typed paths above both are part of the name.
    QTest::newRow("URL with its fragment") << "file:///tmp/vyx/a#b.txt" << "/tmp/vyx/a";
    QTest::newRow("URL with its query") << "file:///tmp/vyx/what?.txt" << "/tmp/vyx/what";
    QTest::newRow("URL without authority") << "file:/tmp/vyx/x.txt" << "/tmp/vyx/x.txt";
    QTest::newRow("scheme in capitals") << "FILE:///tmp/vyx/x.txt" << "/tmp/vyx/x.txt";

    QTest::newRow("empty") << "" << "";
    // From here on the input names no absolute local file, and the answer is an empty path.
    QTest::newRow("name only") << "x.txt" << "";
    QTest::newRow("relative path") << "vyx/x.txt" << "";
    QTest::newRow("web URL") << "http://127.0.0.1/x.txt" << "";
    QTest::newRow("resource URL") << "qrc:/x.txt" << "";
}

void TestUtils::localFilePath()
{
    QFETCH(QString, given);
    QFETCH(QString, path);
    QCOMPARE(Utils::localFilePath(given), path);
}

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
