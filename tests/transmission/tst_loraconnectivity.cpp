/*
 * Checks the holder of the LoRa identifiers, the acknowledgement flag and the redundancy: its
 * initial values, when it signals a change, which texts it refuses and how it splits a hexadecimal
 * text into bytes. Each case builds its own object, so no state passes from one to the next. Where
 * only later signals matter, the spies are created after the set-up calls.
 */
#include "loraconnectivity.h"

#include <QSignalSpy>
#include <QtTest>

class TestLoRaConnectivity : public QObject
{
    Q_OBJECT

private slots:
    void initialAndResetValues();
    void settersAlwaysEmit();
    void identifiersAreHexOnly_data();
    void identifiersAreHexOnly();
    void toByteList_data();
    void toByteList();
};

void TestLoRaConnectivity::initialAndResetValues()
{
    LoRaConnectivity lora;
    // Used before any change and again after reset(), so both must give the same values.
    const auto checkInitial = [&] {
        QCOMPARE(lora.devEui(), QString());
        QCOMPARE(lora.appEui(), QString());
        QCOMPARE(lora.appKey(), QString());
        QCOMPARE(lora.ackEnabled(), true);
        QCOMPARE(lora.redundancy(), quint8(4));
    };
    checkInitial();

    lora.setDevEui(QStringLiteral("0011223344556677"));
    lora.setAppEui(QStringLiteral("8899AABBCCDDEEFF"));
    lora.setAppKey(QStringLiteral("00112233445566778899aabbccddeeff"));
    lora.setAckEnabled(false);
    lora.setRedundancy(9);

    QSignalSpy dev(&lora, &LoRaConnectivity::devEuiChanged);
    QSignalSpy app(&lora, &LoRaConnectivity::appEuiChanged);
    QSignalSpy key(&lora, &LoRaConnectivity::appKeyChanged);
    QSignalSpy ack(&lora, &LoRaConnectivity::ackEnabledChanged);
    QSignalSpy redundancy(&lora, &LoRaConnectivity::redundancyChanged);
    lora.reset();
    checkInitial();
    // Sizes cannot be negative, so a sum of 0 means that none of the five signals came: reset() is
    // silent, unlike the setters.
    QCOMPARE(dev.size() + app.size() + key.size() + ack.size() + redundancy.size(), 0);
}

void TestLoRaConnectivity::settersAlwaysEmit()
{
    LoRaConnectivity lora;
    QSignalSpy app(&lora, &LoRaConnectivity::appEuiChanged);
    QSignalSpy ack(&lora, &LoRaConnectivity::ackEnabledChanged);
    QSignalSpy redundancy(&lora, &LoRaConnectivity::redundancyChanged);

    lora.setAppEui(QStringLiteral("0102"));
    lora.setAppEui(QStringLiteral("0102"));
    // true and 4 are already the initial values; the signals come all the same.
    lora.setAckEnabled(true);
    lora.setRedundancy(4);

    QCOMPARE(app.size(), 2);
    QCOMPARE(ack.size(), 1);
    QCOMPARE(redundancy.size(), 1);
    // Stored as given: no case conversion, no length check.
    lora.setAppEui(QStringLiteral("abC"));
    QCOMPARE(lora.appEui(), QStringLiteral("abC"));
}

void TestLoRaConnectivity::identifiersAreHexOnly_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("comma adds a parameter") << "01,02";
    QTest::newRow("CR LF adds a command") << "0102\r\nAT+RST=";
    // In many regular expression dialects "$" also matches before a final line feed, so this row
    // catches a pattern that relies on it.
    QTest::newRow("trailing LF") << "0102\n";
    QTest::newRow("blank") << "01 02";
    QTest::newRow("letter beyond F") << "010G";
}

// The identifiers reach the device as AT parameters: a text that could change
// the line is refused, the stored text kept, and the view told to show it again.
void TestLoRaConnectivity::identifiersAreHexOnly()
{
    QFETCH(QString, text);

    LoRaConnectivity lora;
    const QString good = QStringLiteral("0011223344556677");
    // Starting from a valid text lets the test tell a refused text from a cleared one.
    lora.setDevEui(good);
    lora.setAppEui(good);
    lora.setAppKey(good);

    QSignalSpy dev(&lora, &LoRaConnectivity::devEuiChanged);
    QSignalSpy app(&lora, &LoRaConnectivity::appEuiChanged);
    QSignalSpy key(&lora, &LoRaConnectivity::appKeyChanged);
    lora.setDevEui(text);
    lora.setAppEui(text);
    lora.setAppKey(text);

    QCOMPARE(lora.devEui(), good);
    QCOMPARE(lora.appEui(), good);
    QCOMPARE(lora.appKey(), good);
    QCOMPARE(dev.size(), 1);
    QCOMPARE(app.size(), 1);
    QCOMPARE(key.size(), 1);
}

void TestLoRaConnectivity::toByteList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("list");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("one character") << "A" << "A";
    QTest::newRow("one byte") << "0A" << "0A";
    // Pairs are cut from the left and a leftover digit stands alone, without padding: "0A1" gives
    // "0A" and "1".
    QTest::newRow("odd length") << "0A1" << "0A,1";
    QTest::newRow("two bytes") << "0A1B" << "0A,1B";
    QTest::newRow("EUI") << "0011223344556677" << "00,11,22,33,44,55,66,77";
    // 32 digits give 16 bytes, and the lower-case letters stay as they are.
    QTest::newRow("key") << "00112233445566778899aabbccddeeff"
                         << "00,11,22,33,44,55,66,77,88,99,aa,bb,cc,dd,ee,ff";
}

void TestLoRaConnectivity::toByteList()
{
    QFETCH(QString, text);
    QFETCH(QString, list);
    QCOMPARE(LoRaConnectivity::toByteList(text), list);
}

QTEST_GUILESS_MAIN(TestLoRaConnectivity)
#include "tst_loraconnectivity.moc"
