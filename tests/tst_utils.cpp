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
};

void TestUtils::stringToEnum_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");

    QTest::newRow("first") << "OK" << 0;
    QTest::newRow("VYX_REDUN") << "VYX_REDUN" << 38;
    QTest::newRow("last") << "LORA_AKEY" << 44;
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
    QCOMPARE(Utils::enumToString<AtCmdHandler::CmdId>(45), QString());
}

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
