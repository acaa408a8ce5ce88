/*
 * Checks the conversions between AtCmdHandler::CmdId keys and their numbers, and the test for text
 * made of hex digits alone. Qt Test runs each _data function first, then the slot of the same name
 * once per row, so one failing row does not hide the others.
 */
#include "atcmdhandler.h"
#include "utils.h"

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
};

void TestUtils::stringToEnum_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");

    QTest::newRow("first") << "OK" << 0;
    // Pins a number amid the enum: a key inserted before it that shifts the numbering fails here.
    QTest::newRow("VYX_REDUN") << "VYX_REDUN" << 38;
    QTest::newRow("last") << "LORA_AKEY" << 44;
    // Keys match exactly, case included; a failed lookup gives -1, since 0 is OK.
    QTest::newRow("lower case") << "vyx_redun" << -1;
    QTest::newRow("empty") << "" << -1;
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
    // One past LORA_AKEY (44): a command added as 45 must move this bound.
    QCOMPARE(Utils::enumToString<AtCmdHandler::CmdId>(45), QString());
}

void TestUtils::isHexText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hex");

    QTest::newRow("all digits") << "0123456789abcdefABCDEF" << true;
    // Empty text passes, so a caller needing digits must check the length itself.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("comma") << "01,02" << false;
    QTest::newRow("trailing LF") << "0102\n" << false;
    QTest::newRow("CR LF") << "01\r\n02" << false;
    QTest::newRow("blank") << "01 02" << false;
    QTest::newRow("letter beyond f") << "0g" << false;
    // QChar::isDigit() accepts this Arabic-Indic one; only ASCII digits may pass.
    QTest::newRow("non-ASCII digit") << QString(QChar(0x0661)) << false;
    QTest::newRow("full-width letter") << QString(QChar(0xFF21)) << false;
}

void TestUtils::isHexText()
{
    QFETCH(QString, text);
    QFETCH(bool, hex);
    QCOMPARE(Utils::isHexText(text), hex);
}

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
