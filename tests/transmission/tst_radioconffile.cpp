/*
 * Checks that readHex() turns a file of exactly 16 bytes into 32 lower-case digits, or returns
 * nothing and sets an error text, and that isValidHex() accepts exactly 32 hexadecimal digits of
 * either case. The two are also held against each other: what readHex() returns must satisfy
 * isValidHex() unless it is empty.
 */
#include "radioconffile.h"

#include <QTemporaryDir>
#include <QtTest>

class TestRadioConfFile : public QObject
{
    Q_OBJECT

private slots:
    void readHex_data();
    void readHex();
    void unreadablePaths_data();
    void unreadablePaths();
    void isValidHex_data();
    void isValidHex();

private:
    QTemporaryDir m_dir;
};

void TestRadioConfFile::readHex_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("hex");

    QByteArray counting;
    for (int i = 0; i < 16; ++i)
        counting.append(char(i));
    QTest::newRow("16 bytes, lower-case digits") << counting << QByteArray("000102030405060708090a0b0c0d0e0f");
    QTest::newRow("high bytes") << QByteArray(16, '\xAB') << QByteArray("abababababababababababababababab");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("15 bytes") << QByteArray(15, '\x01') << QByteArray();
    QTest::newRow("17 bytes") << QByteArray(17, '\x01') << QByteArray();
    QTest::newRow("1 MiB") << QByteArray(1 << 20, '\x01') << QByteArray();
}

void TestRadioConfFile::readHex()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, hex);

    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("radio_conf_1_0_0_LDK.bin"));
    QFile file(path);
    // The rows share one path, so the bytes of the row before have to go first.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
    // Closing flushes the buffered bytes. readHex() opens the file by its path and could otherwise
    // find it too short.
    file.close();

    QString error;
    QCOMPARE(RadioConfFile::readHex(path, &error), hex);
    QCOMPARE(error.isEmpty(), !hex.isEmpty());
    QCOMPARE(RadioConfFile::isValidHex(hex), !hex.isEmpty());
}

void TestRadioConfFile::unreadablePaths_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("missing.bin"));
    QTest::newRow("directory") << m_dir.path();
    QTest::newRow("empty path") << QString();
    // On Linux this file can be opened, but reading from its start fails, which covers an error
    // that comes after a successful open.
    QTest::newRow("read error") << QStringLiteral("/proc/self/mem");
}

void TestRadioConfFile::unreadablePaths()
{
    QFETCH(QString, path);

    QString error;
    QCOMPARE(RadioConfFile::readHex(path, &error), QByteArray());
    QVERIFY(!error.isEmpty());
}

void TestRadioConfFile::isValidHex_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<bool>("valid");

    QTest::newRow("32 lower-case digits") << QByteArray("000102030405060708090a0b0c0d0e0f") << true;
    QTest::newRow("32 upper-case digits") << QByteArray("000102030405060708090A0B0C0D0E0F") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("30 digits") << QByteArray(30, 'a') << false;
    QTest::newRow("34 digits") << QByteArray(34, 'a') << false;
    // This row and the two after it are 32 characters long, for instance 30 digits plus CR and LF,
    // so a check of the length alone would accept them.
    QTest::newRow("comma") << QByteArray("0001020304050607,8090a0b0c0d0e0f") << false;
    QTest::newRow("line break") << QByteArray("000102030405060708090a0b0c0d0e\r\n") << false;
    QTest::newRow("not hexadecimal") << QByteArray("000102030405060708090a0b0c0d0e0g") << false;
}

void TestRadioConfFile::isValidHex()
{
    QFETCH(QByteArray, hex);
    QFETCH(bool, valid);
    QCOMPARE(RadioConfFile::isValidHex(hex), valid);
}

QTEST_GUILESS_MAIN(TestRadioConfFile)
#include "tst_radioconffile.moc"
