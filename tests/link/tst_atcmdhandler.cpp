/*
 * Checks how AtCmdHandler turns one line of text into a command id and a list of fields, and how
 * it builds request lines from an id and values. The data functions fill tables whose columns the
 * test functions fetch by name, so name and type must agree on both sides. The handler keeps the
 * result of the last decode, which the accessors and errorString() then read; init() makes a new
 * one so that no row sees the state of another.
 */
#include "atcmdhandler.h"
#include "constants.h"

#include <QtTest>

namespace {

// A table built like a board's: the shared answer patterns.
AtCmdHandler::ResponsePatterns sharedPatterns()
{
    // Ids left out of this table count too: RST and PING have no pattern here, and the decode rows
    // expect them to accept whatever data follows.
    return {
        { AtCmdHandler::OK, OK_PATTERN },
        { AtCmdHandler::ERROR, ERROR_PATTERN },
        { AtCmdHandler::ID, ID_PATTERN },
        { AtCmdHandler::ADDR, ADDR_PATTERN },
        { AtCmdHandler::PREPASS_EN, PREPASS_EN_PATTERN },
        { AtCmdHandler::PREPASS_CFG, PREPASS_CFG_PATTERN },
        { AtCmdHandler::POS, POS_PATTERN },
        { AtCmdHandler::AOP, AOP_PATTERN },
        { AtCmdHandler::SAT, SAT_PATTERN },
        { AtCmdHandler::UDATE, UDATE_PATTERN },
        { AtCmdHandler::NEXTPASS, NEXTPASS_PATTERN },
        { AtCmdHandler::RCONF, RCONF_PATTERN },
    };
}

// Eight values: an id, a date and six numbers. Field 0 is the whole text, so this decodes to nine
// fields, or ten when ",blacklisted" follows.
const QString aopData = QStringLiteral("a5,2023-1-5T9:3:7Z,7195.6,98.54,327.7,-25.3,100.9,0");

} // namespace

class TestAtCmdHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void decode_data();
    void decode();
    void decodeKeepsStateOnFailure_data();
    void decodeKeepsStateOnFailure();
    void errorString_data();
    void errorString();
    void numericFields_data();
    void numericFields();
    void accessorsBeyondFields();
    void generateCmd_data();
    void generateCmd();

private:
    std::unique_ptr<AtCmdHandler> m_handler;
};

void TestAtCmdHandler::init()
{
    // Qt Test calls init() before each data row, not just once per function. A new handler reports
    // OK as its id and has no fields, which the rows for malformed lines rely on.
    m_handler = std::make_unique<AtCmdHandler>(nullptr, sharedPatterns());
}

void TestAtCmdHandler::decode_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isRequest");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<int>("cmdId");
    // With a pattern, item 0 is the whole data text and the captured groups follow from 1. Data
    // that the pattern refuses leaves the single item "NA".
    QTest::addColumn<QStringList>("fields");

    const int invalid = AtCmdHandler::InvalidCmdId;

    // Empty data still counts as one field, an empty one. No fields at all means that no known
    // command was read from the line.
    QTest::newRow("ok") << "+OK" << false << true << int(AtCmdHandler::OK) << QStringList { "" };
    QTest::newRow("ok with =") << "+OK=" << false << true << int(AtCmdHandler::OK) << QStringList { "" };
    // The command is known but its data is refused: decode() fails, yet the id is set.
    QTest::newRow("ok with data") << "+OK=1" << false << false << int(AtCmdHandler::OK) << QStringList { "NA" };
    QTest::newRow("error") << "+ERROR=5" << false << true << int(AtCmdHandler::ERROR) << QStringList { "5" };
    QTest::newRow("udate with colon") << "+UDATE:2023-1-5T9:3:7Z" << false << true << int(AtCmdHandler::UDATE)
                                      << QStringList { "2023-1-5T9:3:7Z" };
    QTest::newRow("udate with =") << "+UDATE=2023-1-5T9:3:7Z" << false << true << int(AtCmdHandler::UDATE)
                                  << QStringList { "2023-1-5T9:3:7Z" };
    // The line is refused before a command is found, so the id stays at the OK of a new handler.
    // Here OK does not mean an OK answer; the result and the empty field list tell the two apart.
    QTest::newRow("no plus") << "OK" << false << false << int(AtCmdHandler::OK) << QStringList();
    QTest::newRow("lower case") << "+ok" << false << false << int(AtCmdHandler::OK) << QStringList();
    QTest::newRow("unknown command") << "+FOO=1" << false << false << invalid << QStringList();
    // The name runs over all the capitals, so this is the unknown command IDABC and not ID with
    // the data "ABC".
    QTest::newRow("name takes all capitals") << "+IDABC" << false << false << invalid << QStringList();
    QTest::newRow("aop end") << "+AOP=end" << false << true << int(AtCmdHandler::AOP) << QStringList { "end" };
    QTest::newRow("aop satellite")
            << "+AOP=" + aopData << false << true << int(AtCmdHandler::AOP)
            << QStringList { aopData, "a5", "2023-1-5T9:3:7Z", "7195.6", "98.54", "327.7", "-25.3", "100.9", "0" };
    // The last group keeps its comma, so the field reads ",blacklisted".
    QTest::newRow("aop blacklisted")
            << "+AOP=" + aopData + ",blacklisted" << false << true << int(AtCmdHandler::AOP)
            << QStringList { aopData + ",blacklisted", "a5", "2023-1-5T9:3:7Z", "7195.6", "98.54", "327.7",
                             "-25.3", "100.9", "0", ",blacklisted" };
    // An optional last group that did not take part adds no field: four items here, not a fifth
    // empty one.
    QTest::newRow("sat without optional group")
            << "+SAT=a5,3,0" << false << true << int(AtCmdHandler::SAT) << QStringList { "a5,3,0", "a5", "3", "0" };
    QTest::newRow("no pattern, no data") << "+RST" << false << true << int(AtCmdHandler::RST) << QStringList { "" };
    // Without a pattern the data is accepted but not kept; field 0 is empty, not "anything".
    QTest::newRow("no pattern, any data")
            << "+PING=anything" << false << true << int(AtCmdHandler::PING) << QStringList { "" };
    QTest::newRow("pattern mismatch") << "+POS=north" << false << false << int(AtCmdHandler::POS)
                                      << QStringList { "NA" };
    // fromUtf8() puts replacement characters in place of the bad bytes, and the id pattern refuses
    // those.
    QTest::newRow("invalid utf-8 replaced") << QString::fromUtf8("+ID=\xff\xfe") << false << false
                                            << int(AtCmdHandler::ID) << QStringList { "NA" };

    QTest::newRow("request pos") << "AT+POS=1.5,2.5" << true << true << int(AtCmdHandler::POS)
                                 << QStringList { "1.5,2.5", "1.5", "2.5" };
    QTest::newRow("request without value") << "AT+RST=" << true << true << int(AtCmdHandler::RST)
                                           << QStringList { "" };
    // A request needs its "=" even without a value, while an answer such as "+RST" does without.
    QTest::newRow("request without =") << "AT+RST" << true << false << int(AtCmdHandler::OK) << QStringList();
    QTest::newRow("answer read as request") << "+OK" << true << false << int(AtCmdHandler::OK) << QStringList();
    QTest::newRow("request read as answer") << "AT+RST=" << false << false << int(AtCmdHandler::OK)
                                            << QStringList();
}

void TestAtCmdHandler::decode()
{
    QFETCH(QString, line);
    QFETCH(bool, isRequest);
    QFETCH(bool, decoded);
    QFETCH(int, cmdId);
    QFETCH(QStringList, fields);

    // Must come before decode(). It also demands the message: Qt Test fails the row if no critical
    // message appears, so each refused line has to be reported.
    if (!decoded)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*"));
    QCOMPARE(m_handler->decode(line, isRequest), decoded);
    QCOMPARE(int(m_handler->cmdId()), cmdId);
    // The count is compared first, so the loop below reads just the fields that exist.
    QCOMPARE(int(m_handler->dataCount()), fields.size());
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(m_handler->data(quint8(i)), fields.at(i));
    // The name is empty exactly when the id is InvalidCmdId, so a refused line that leaves the id
    // at OK still has a name.
    QCOMPARE(m_handler->cmdIdToString().isEmpty(), cmdId == AtCmdHandler::InvalidCmdId);
}

void TestAtCmdHandler::decodeKeepsStateOnFailure_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<quint32>("errorCode");

    QTest::newRow("error without code") << "+ERROR" << false << 21u;
    QTest::newRow("unknown command") << "+FOO=2" << false << 21u;
    QTest::newRow("malformed line") << "garbage" << false << 21u;
    QTest::newRow("data mismatch") << "+OK=1" << false << 21u;
    // A successful answer that is not an error sets the code back to 0, which has no text of its
    // own.
    QTest::newRow("ok resets the code") << "+OK" << true << 0u;
}

void TestAtCmdHandler::decodeKeepsStateOnFailure()
{
    QFETCH(QString, line);
    QFETCH(bool, decoded);
    QFETCH(quint32, errorCode);

    // Puts a known code, 21, into the handler first. A failed decode afterwards must not wipe or
    // replace it.
    QVERIFY(m_handler->decode(QStringLiteral("+ERROR=21"), false));
    if (!decoded)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*"));
    QCOMPARE(m_handler->decode(line, false), decoded);
    // The code is seen through its text alone, so the rows can tell 21 from a code without a text
    // but not, say, 0 from 9.
    const QString expected = errorCode == 21 ? QStringLiteral("The message queue is already full")
                                             : QStringLiteral("Unknown error");
    QCOMPARE(m_handler->errorString(), expected);
}

void TestAtCmdHandler::errorString_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("2") << "2" << "Format of parameter is incorrect";
    QTest::newRow("5") << "5" << "The value of the parameter is incompatible";
    QTest::newRow("22") << "22" << "The message queue is empty";
    QTest::newRow("44") << "44" << "Transceiver error (reset)";
    QTest::newRow("9 unknown") << "9" << "Unknown error";
    QTest::newRow("45 unknown") << "45" << "Unknown error";
    QTest::newRow("eleven nines") << "99999999999" << "Unknown error";
    // 4294967298 is 2^32 + 2. Cut to 32 bits it would become 2 and give the text "Format of
    // parameter is incorrect", so the overflow has to be noticed.
    QTest::newRow("beyond 32 bits") << "4294967298" << "Unknown error";
}

void TestAtCmdHandler::errorString()
{
    QFETCH(QString, code);
    QFETCH(QString, text);

    // Decoding succeeds for unknown and oversized codes as well; they show up only in the text.
    QVERIFY(m_handler->decode("+ERROR=" + code, false));
    QCOMPARE(m_handler->errorString(), text);
}

void TestAtCmdHandler::numericFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<quint8>("index");
    QTest::addColumn<unsigned long>("asUInt");
    QTest::addColumn<double>("asDouble");

    // Index 1 is the first value, because index 0 holds the whole data text.
    QTest::newRow("integer") << "+RCONF=399910000,401580000,350,LDA2" << quint8(1) << 399910000ul << 399910000.0;
    QTest::newRow("max uint32") << "+RCONF=4294967295,1,2,x" << quint8(1) << 4294967295ul << 4294967295.0;
    // One above the largest 32-bit value: the integer accessors give 0 instead of wrapping or
    // clamping, while the double keeps the number.
    QTest::newRow("beyond uint32") << "+RCONF=4294967296,1,2,x" << quint8(1) << 0ul << 4294967296.0;
    QTest::newRow("negative") << "+RCONF=-5,1,2,x" << quint8(1) << 0ul << -5.0;
    QTest::newRow("decimal point") << "+POS=43.5,-1.25" << quint8(1) << 0ul << 43.5;
    QTest::newRow("negative decimal") << "+POS=43.5,-1.25" << quint8(2) << 0ul << -1.25;
    // The pattern lets "1.2.3" through, so the conversion is what fails, and it yields 0. A caller
    // cannot tell this from a real zero.
    QTest::newRow("not a number") << "+POS=1.2.3,4" << quint8(1) << 0ul << 0.0;
    QTest::newRow("text field") << "+RCONF=1,2,3,LDA2" << quint8(4) << 0ul << 0.0;
}

void TestAtCmdHandler::numericFields()
{
    QFETCH(QString, line);
    QFETCH(quint8, index);
    QFETCH(unsigned long, asUInt);
    QFETCH(double, asDouble);

    QVERIFY(m_handler->decode(line, false));
    QCOMPARE(m_handler->dataToULong(index), asUInt);
    // QCOMPARE needs the same type on both sides, hence the cast. Both integer accessors must
    // agree in each row.
    QCOMPARE(static_cast<unsigned long>(m_handler->dataToUInt(index)), asUInt);
    QCOMPARE(m_handler->dataToDouble(index), asDouble);
}

void TestAtCmdHandler::accessorsBeyondFields()
{
    // Gives three fields, 0 to 2: the whole text, "43.5" and "-1.25". Index 3 is thus the first
    // one past the end, and 255 the largest a quint8 can hold.
    QVERIFY(m_handler->decode(QStringLiteral("+POS=43.5,-1.25"), false));
    QCOMPARE(m_handler->dataChar(2), QLatin1Char('-'));
    QCOMPARE(m_handler->data(3), QString());
    QCOMPARE(m_handler->dataChar(200), QChar());
    QCOMPARE(m_handler->dataToUInt(255), 0u);
    QCOMPARE(m_handler->dataToDouble(255), 0.0);
}

void TestAtCmdHandler::generateCmd_data()
{
    QTest::addColumn<int>("cmdId");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QByteArray>("line");

    // An empty list asks for the value with "?", whereas a list with one empty string, as in the
    // RST row, sends nothing after "=".
    QTest::newRow("query") << int(AtCmdHandler::UDATE) << QStringList() << QByteArray("AT+UDATE=?\r\n");
    QTest::newRow("two values") << int(AtCmdHandler::POS) << QStringList { "43.5", "1.25" }
                                << QByteArray("AT+POS=43.5,1.25\r\n");
    QTest::newRow("one empty value") << int(AtCmdHandler::RST) << QStringList { "" } << QByteArray("AT+RST=\r\n");
    QTest::newRow("empty value inside") << int(AtCmdHandler::TX) << QStringList { "a", "", "b" }
                                        << QByteArray("AT+TX=a,,b\r\n");
    // The euro sign has no Latin-1 code and turns into "?", so this line looks the same as a
    // query.
    QTest::newRow("outside latin-1") << int(AtCmdHandler::TX) << QStringList { QString::fromUtf8("\u20ac") }
                                     << QByteArray("AT+TX=?\r\n");
    // An id without a name is not refused; the name is just left empty.
    QTest::newRow("no enumerator") << int(AtCmdHandler::InvalidCmdId) << QStringList() << QByteArray("AT+=?\r\n");
}

void TestAtCmdHandler::generateCmd()
{
    QFETCH(int, cmdId);
    QFETCH(QStringList, params);
    QFETCH(QByteArray, line);

    QCOMPARE(m_handler->generateCmd(static_cast<AtCmdHandler::CmdId>(cmdId), params), line);
}

// Runs with a QCoreApplication and needs no display. The .moc include after it is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAtCmdHandler)
#include "tst_atcmdhandler.moc"
