/*
 * Checks, for four board types, which commands have an answer pattern and how lines are split by
 * those patterns. The entries test compares the keys of responsePatterns() with a list per board;
 * the decode test gives the same patterns to an AtCmdHandler and compares its verdict and its
 * fields. The rows of decode come from addRow(), which writes the values in the order of the
 * columns that decode_data() declares. Each row builds its own board and handler, so no row
 * depends on an earlier one.
 */
#include "atcmdhandler.h"
#include "boardfactory.h"
#include "utils.h"

#include <QtTest>

#include <memory>

using Cmd = AtCmdHandler;
using CmdList = QList<AtCmdHandler::CmdId>;

namespace {

QString boardName(VyxBoard::Module module)
{
    return Utils::enumToString<VyxBoard::Module>(module);
}

// A data row "<BOARD> <what>".
void addRow(VyxBoard::Module module, const char *what, const QString &line, bool decoded,
            const QStringList &fields = {}, bool isRequest = false)
{
    // The values must follow the column order of decode_data(). A refused line expects the single
    // field "NA" whatever was passed as fields, because the handler then holds that one
    // placeholder instead of an empty list.
    QTest::newRow(qPrintable(boardName(module) + " " + what))
            << module << line << isRequest << decoded << (decoded ? fields : QStringList { "NA" });
}

// The same eight bytes twice: field 0 holds the whole text after the equals sign, the fields after
// it one byte each.
const QString deviceEui = QStringLiteral("70,B3,D5,7E,D0,05,A1,B2");
const QStringList deviceEuiBytes { "70", "B3", "D5", "7E", "D0", "05", "A1", "B2" };
const QString appKey = QStringLiteral("00,11,22,33,44,55,66,77,88,99,AA,BB,CC,DD,EE,FF");
// Derived from appKey, so it must stay below it: constants of one source file are initialized in
// the order they are written.
const QStringList appKeyBytes = appKey.split(',');

} // namespace

// Each board type's answer patterns, through the codec that uses them.
class TestBoardPatterns : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void decode_data();
    void decode();
};

void TestBoardPatterns::entries_data()
{
    // The column types must match the values streamed below and those fetched in entries(), or Qt
    // Test aborts the run.
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<CmdList>("commands");

    const CmdList common { Cmd::OK, Cmd::ERROR, Cmd::ID, Cmd::FW };
    const CmdList passPrediction { Cmd::PREPASS_EN, Cmd::PREPASS_CFG, Cmd::POS, Cmd::AOP, Cmd::UDATE, Cmd::NEXTPASS };
    const CmdList modem { Cmd::ADDR, Cmd::TX, Cmd::SAT, Cmd::TXFIFO, Cmd::ATXRP, Cmd::ASSERT, Cmd::RCONF };

    // The plus binds tighter than the stream operator, so the lists are joined before they become
    // one column: 4 common commands and 5 others make 9. TX is listed here by hand because this
    // board takes neither the modem nor the pass prediction list.
    QTest::newRow("VYX1") << VyxBoard::VYX1 << common + CmdList { Cmd::TX, Cmd::SN, Cmd::ATXFRQ, Cmd::PWR, Cmd::AFMT };
    // Same set as MOX below plus RX and BC, 19 commands against 17. The decode rows rely on that
    // difference too.
    QTest::newRow("VYX2") << VyxBoard::VYX2 << common + passPrediction + modem + CmdList { Cmd::RX, Cmd::BC };
    QTest::newRow("MOX") << VyxBoard::MOX << common + passPrediction + modem;
    QTest::newRow("ROAMLET") << VyxBoard::ROAMLET
                             << common + passPrediction
                                    + CmdList { Cmd::PACQ,      Cmd::PACQ_SENS,  Cmd::ALRT_SENS,  Cmd::ALRT_LIGHT,
                                                Cmd::ALRT_ACC,  Cmd::ALRT_DRYC,  Cmd::ALRT_PB,    Cmd::VYX_REDUN,
                                                Cmd::LORA_EN,   Cmd::LORA_REDUN, Cmd::LORA_ACK,   Cmd::LORA_DEUI,
                                                Cmd::LORA_AEUI, Cmd::LORA_AKEY };
}

void TestBoardPatterns::entries()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(CmdList, commands);

    // QCOMPARE on lists is sensitive to order. Sorting lets the rows above be grouped by theme,
    // while the patterns' keys are expected in ascending order of the enum.
    std::sort(commands.begin(), commands.end());
    const std::unique_ptr<VyxBoard> board(BoardFactory::create(module, nullptr, 9600));
    // An exact comparison: a missing pattern fails, and so does a new one that was not added to
    // the board's row.
    QCOMPARE(board->responsePatterns().keys(), commands);
}

void TestBoardPatterns::decode_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isRequest");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<QStringList>("fields");

    const auto VYX1 = VyxBoard::VYX1;
    const auto ROAMLET = VyxBoard::ROAMLET;

    // The patterns that the four boards have in common, so a board that overrides one of them
    // differently is noticed.
    for (const auto module : { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX, VyxBoard::ROAMLET }) {
        // A decoded line without data still yields one field, the empty string, so the expected
        // count is 1 and not 0.
        addRow(module, "ok", "+OK", true, { "" });
        addRow(module, "error", "+ERROR=5", true, { "5" });
        addRow(module, "id", "+ID=0b5e4a7c", true, { "0b5e4a7c" });
        addRow(module, "id not hexadecimal", "+ID=0x5e", false);
        addRow(module, "firmware, any text", "+FW=VYX 2.2.0, rc1", true, { "VYX 2.2.0, rc1" });
        // Here the equals sign and the text may both be absent. The beacon further down is
        // stricter: "+BC" alone is refused.
        addRow(module, "firmware empty", "+FW", true, { "" });
        // A command without a pattern on the board is accepted, but its text is dropped: one empty
        // field remains. The "no entry" rows below use this to show that a board does not know a
        // command, since a pattern would either refuse the text or return it.
        addRow(module, "no entry: ping", "+PING=anything", true, { "" });
    }

    // Only a successful transmission is reported, so the status is always 0.
    addRow(VYX1, "tx report", "+TX=0,anything", true, { "anything", "0", "anything" });
    // Field 0 is the text after the comma here, not the whole "0,". The empty message adds no
    // field of its own at the end, which leaves two fields where the row above has three.
    addRow(VYX1, "tx report without message", "+TX=0,", true, { "", "0" });
    addRow(VYX1, "tx error status", "+TX=3,A1B2", false);
    addRow(VYX1, "tx negative status", "+TX=-3,", false);
    // The prefix must be followed by exactly 11 digits; the next two rows try 10 and 12.
    addRow(VYX1, "serial number", "+SN=VYX01234567890", true, { "VYX01234567890" });
    addRow(VYX1, "serial number, 10 digits", "+SN=VYX0123456789", false);
    addRow(VYX1, "serial number, 12 digits", "+SN=VYX012345678901", false);
    addRow(VYX1, "serial number, other prefix", "+SN=VYZ01234567890", false);
    // The optional suffix is captured with its comma: field 1 is ",1", not "1". Without a suffix
    // that field is absent, as the next row shows.
    addRow(VYX1, "frequency with suffix", "+ATXFRQ=123456789,1", true, { "123456789,1", ",1" });
    addRow(VYX1, "frequency", "+ATXFRQ=123456789", true, { "123456789" });
    addRow(VYX1, "frequency, 10 digits", "+ATXFRQ=1234567890", false);
    addRow(VYX1, "frequency, other suffix", "+ATXFRQ=401650000,2", false);
    addRow(VYX1, "power, 3 digits", "+PWR=500", true, { "500" });
    addRow(VYX1, "power, 4 digits", "+PWR=1000", true, { "1000" });
    addRow(VYX1, "power, 2 digits", "+PWR=50", false);
    addRow(VYX1, "power, 5 digits", "+PWR=10000", false);
    // Each position accepts its own value or 0: 16 belongs in the second place and 32 in the
    // third, so "1,32,16" is refused though all its numbers are known.
    addRow(VYX1, "format", "+AFMT=1,16,32", true, { "1,16,32", "1", "16", "32" });
    addRow(VYX1, "format, all off", "+AFMT=0,0,0", true, { "0,0,0", "0", "0", "0" });
    addRow(VYX1, "format, swapped values", "+AFMT=1,32,16", false);
    addRow(VYX1, "no entry: address", "+ADDR=zz", true, { "" });
    addRow(VYX1, "no entry: pass prediction", "+PREPASS_EN=9", true, { "" });

    for (const auto module : { VyxBoard::VYX2, VyxBoard::MOX }) {
        addRow(module, "tx report", "+TX=0,A1B2", true, { "A1B2", "0", "A1B2" });
        // Unlike VYX1, these boards also report a failed transmission, so a negative status is
        // decoded. The comma stays mandatory, and a message must be hexadecimal.
        addRow(module, "tx status without message", "+TX=-3,", true, { "", "-3" });
        addRow(module, "tx status, text message", "+TX=0,hello", false);
        addRow(module, "tx without comma", "+TX=0", false);
        addRow(module, "queue end", "+TXFIFO=end", true, { "end" });
        // The "0x" is required but not captured: field 0 keeps "0x04" while the last field is
        // "04". The end marker in the row above has no parts and gives one field.
        addRow(module, "queue entry", "+TXFIFO=1,0A0B,0x04", true, { "1,0A0B,0x04", "1", "0A0B", "04" });
        addRow(module, "queue entry, bad flag", "+TXFIFO=2,0A0B,0x04", false);
        addRow(module, "queue entry without 0x", "+TXFIFO=1,0A0B,04", false);
        addRow(module, "repetition", "+ATXRP=4,60000", true, { "4,60000", "4", "60000" });
        addRow(module, "repetition, one number", "+ATXRP=4", false);
        addRow(module, "assertion", "+ASSERT=radio.c:214 pll lock", true, { "radio.c:214 pll lock" });
        addRow(module, "address", "+ADDR=8a1b2c3d", true, { "8a1b2c3d" });
        addRow(module, "satellite status", "+SAT=a5,3,0", true, { "a5,3,0", "a5", "3", "0" });
        addRow(module, "radio configuration", "+RCONF=401620000,401680000,350,LDA2", true,
               { "401620000,401680000,350,LDA2", "401620000", "401680000", "350", "LDA2" });
        // One-digit months, days and times are accepted. The date is not split, so the whole text
        // is the only field.
        addRow(module, "date", "+UDATE=2026-1-5T9:3:7Z", true, { "2026-1-5T9:3:7Z" });
        addRow(module, "no entry: serial number", "+SN=anything", true, { "" });
        addRow(module, "no entry: sensors", "+PACQ=x", true, { "" });
    }
    addRow(VyxBoard::VYX2, "received data", "+RX=0A0B", true, { "0A0B" });
    addRow(VyxBoard::VYX2, "received data, not hexadecimal", "+RX=0G", false);
    addRow(VyxBoard::VYX2, "beacon", "+BC=5A3C", true, { "5A3C" });
    addRow(VyxBoard::VYX2, "beacon empty", "+BC", false);
    // The lines that VYX2 would refuse pass here with an empty field, because MOX has no pattern
    // for them.
    addRow(VyxBoard::MOX, "no entry: received data", "+RX=zz", true, { "" });
    addRow(VyxBoard::MOX, "no entry: beacon", "+BC=zz", true, { "" });

    addRow(ROAMLET, "date", "+UDATE=2026-1-5T9:3:7Z", true, { "2026-1-5T9:3:7Z" });
    addRow(ROAMLET, "position", "+POS=43.5,1.25", true, { "43.5,1.25", "43.5", "1.25" });
    // Seven flags give eight fields, the whole text first. Six or eight flags are refused, so a
    // reader of the fields can count on the number.
    addRow(ROAMLET, "sensor flags", "+PACQ_SENS=1,0,1,1,1,1,0", true,
           { "1,0,1,1,1,1,0", "1", "0", "1", "1", "1", "1", "0" });
    addRow(ROAMLET, "sensor flags, six", "+PACQ_SENS=1,0,1,1,1,1", false);
    addRow(ROAMLET, "sensor flags, eight", "+PACQ_SENS=1,0,1,1,1,1,0,1", false);
    addRow(ROAMLET, "alert flags", "+ALRT_SENS=0,0,0,0,1,1,1", true,
           { "0,0,0,0,1,1,1", "0", "0", "0", "0", "1", "1", "1" });
    addRow(ROAMLET, "alert flags, not a flag", "+ALRT_SENS=0,0,0,0,1,1,2", false);
    // Both thresholds stay together in one field, "400,3000", so this gives three fields and not
    // four.
    addRow(ROAMLET, "light alert", "+ALRT_LIGHT=1,400,3000", true, { "1,400,3000", "1", "400,3000" });
    addRow(ROAMLET, "light alert, one threshold", "+ALRT_LIGHT=1,400", false);
    addRow(ROAMLET, "accelerometer alert", "+ALRT_ACC=0,4000", true, { "0,4000", "0", "4000" });
    addRow(ROAMLET, "accelerometer alert, no bound", "+ALRT_ACC=0", false);
    addRow(ROAMLET, "dry contact alert", "+ALRT_DRYC=1,0", true, { "1,0", "1", "0" });
    addRow(ROAMLET, "dry contact alert, bad level", "+ALRT_DRYC=1,2", false);
    addRow(ROAMLET, "push button alert", "+ALRT_PB=1", true, { "1" });
    addRow(ROAMLET, "push button alert, not a flag", "+ALRT_PB=2", false);
    addRow(ROAMLET, "acquisition period", "+PACQ=3600", true, { "3600" });
    addRow(ROAMLET, "acquisition period, not a number", "+PACQ=1h", false);
    addRow(ROAMLET, "redundancy", "+VYX_REDUN=3", true, { "3" });
    addRow(ROAMLET, "lora enabled", "+LORA_EN=1", true, { "1" });
    addRow(ROAMLET, "lora enabled, not a flag", "+LORA_EN=2", false);
    addRow(ROAMLET, "lora redundancy", "+LORA_REDUN=2", true, { "2" });
    addRow(ROAMLET, "lora ack", "+LORA_ACK=0", true, { "0" });
    // One field for the whole and eight for the bytes, nine in all. A byte needs two digits: "7"
    // in place of "70" is refused.
    addRow(ROAMLET, "device eui", "+LORA_DEUI=" + deviceEui, true, QStringList { deviceEui } + deviceEuiBytes);
    addRow(ROAMLET, "device eui, seven bytes", "+LORA_DEUI=70,B3,D5,7E,D0,05,A1", false);
    addRow(ROAMLET, "device eui, nine bytes", "+LORA_DEUI=" + deviceEui + ",C3", false);
    addRow(ROAMLET, "device eui, one-digit byte", "+LORA_DEUI=7,B3,D5,7E,D0,05,A1,B2", false);
    addRow(ROAMLET, "app eui", "+LORA_AEUI=" + deviceEui, true, QStringList { deviceEui } + deviceEuiBytes);
    addRow(ROAMLET, "app key", "+LORA_AKEY=" + appKey, true, QStringList { appKey } + appKeyBytes);
    // Cutting three characters removes the last comma and byte: 47 characters become 44, which
    // hold fifteen bytes.
    addRow(ROAMLET, "app key, fifteen bytes", "+LORA_AKEY=" + appKey.left(appKey.size() - 3), false);
    addRow(ROAMLET, "no entry: tx", "+TX=garbage", true, { "" });
    addRow(ROAMLET, "no entry: address", "+ADDR=zz", true, { "" });
    addRow(ROAMLET, "no entry: serial number", "+SN=zz", true, { "" });
    addRow(ROAMLET, "no entry: satellite status", "+SAT=zz", true, { "" });
    // An imported configuration line is split like the device's answer.
    addRow(ROAMLET, "imported light alert", "AT+ALRT_LIGHT=1,400,3000", true, { "1,400,3000", "1", "400,3000" },
           true);
    // The request form keeps the same strict pattern, so a file cannot bring in a short flag list
    // either.
    addRow(ROAMLET, "imported sensor flags, six", "AT+PACQ_SENS=1,0,1,1,1,1", false, {}, true);
}

void TestBoardPatterns::decode()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, line);
    QFETCH(bool, isRequest);
    QFETCH(bool, decoded);
    QFETCH(QStringList, fields);

    const std::unique_ptr<VyxBoard> board(BoardFactory::create(module, nullptr, 9600));
    // Declared after the board, so the handler is destroyed first and the board is alive as long
    // as its patterns are in use.
    AtCmdHandler handler(nullptr, board->responsePatterns());
    // Must be registered before decode() runs. Qt Test also fails the row if the message never
    // comes, so a refusal has to be logged and a successful decode must not be announced here.
    if (!decoded)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Unable to extract [A-Z_]+ data$"));

    QCOMPARE(handler.decode(line, isRequest), decoded);
    // The count is compared before the loop: QCOMPARE leaves the function on a mismatch, so data()
    // is never asked for a field beyond the handler's count. The casts give both sides the same
    // type, which QCOMPARE requires.
    QCOMPARE(handler.dataCount(), quint8(fields.size()));
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(handler.data(quint8(i)), fields.at(i));
}

// Runs without a GUI application. The moc include below is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestBoardPatterns)
#include "tst_boardpatterns.moc"
