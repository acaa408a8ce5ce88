/*
 * Checks that LineSplitter cuts a byte stream into lines in the same way however the stream is
 * divided into chunks. Bytes go in through append(), which returns the finished lines and the
 * number of lines dropped for being too long; the unfinished rest stays inside until the next
 * call. feed() adds up these results and watches that the rest never exceeds the bound.
 */
#include "linesplitter.h"

#include <QtTest>

using Chunks = QList<QByteArray>;

namespace {

// Feeds the chunks in order into `all` (the lines and drops of all of them);
// false if the splitter ever held more than its bound.
bool feed(LineSplitter &splitter, const Chunks &chunks, LineSplitter::Lines *all)
{
    bool bounded = true;
    for (const QByteArray &chunk : chunks) {
        const LineSplitter::Lines lines = splitter.append(chunk);
        all->complete += lines.complete;
        all->dropped += lines.dropped;
        // Checked after each chunk, as a rest that was too long for a while could be gone by the
        // end. Once false, it stays false.
        bounded = bounded && splitter.pendingSize() <= splitter.maxLineLength();
    }
    return bounded;
}

} // namespace

class TestLineSplitter : public QObject
{
    Q_OBJECT

private slots:
    void append_data();
    void append();
    void everySplitGivesTheSameLines();
    void clearStartsAFreshLine_data();
    void clearStartsAFreshLine();
};

void TestLineSplitter::append_data()
{
    QTest::addColumn<Chunks>("chunks");
    QTest::addColumn<Chunks>("lines");
    QTest::addColumn<int>("dropped");
    // Bytes of the unfinished line still held after the last chunk.
    QTest::addColumn<qsizetype>("pending");

    // The bound is 8 bytes.
    QTest::newRow("line feed ends a line, CR kept") << Chunks { "+OK\r\n" } << Chunks { "+OK\r" } << 0 << qsizetype(0);
    QTest::newRow("empty lines") << Chunks { "\n\n" } << Chunks { "", "" } << 0 << qsizetype(0);
    QTest::newRow("unfinished line held") << Chunks { "+OK", "\r" } << Chunks() << 0 << qsizetype(4);
    // The line feed does not count towards the bound: eight bytes and a line feed still fit.
    QTest::newRow("at the bound kept") << Chunks { "12345678\n" } << Chunks { "12345678" } << 0 << qsizetype(0);
    QTest::newRow("unfinished at the bound held") << Chunks { "1234", "5678" } << Chunks() << 0 << qsizetype(8);
    QTest::newRow("one over the bound dropped") << Chunks { "123456789\n", "ok\n" } << Chunks { "ok" } << 1
                                                << qsizetype(0);
    // The first two chunks fill the bound, and "9" breaks it. "abc" belongs to the same dropped
    // line and is skipped up to the line feed, so "ok" is the next line and the count is 1.
    QTest::newRow("bound crossed across chunks")
            << Chunks { "1234", "5678", "9", "abc\nok\n" } << Chunks { "ok" } << 1 << qsizetype(0);
    QTest::newRow("endless line counted once, nothing held")
            << Chunks { "123456789", "xxxxxxxxxxxx", "xxxxxxxxxxxx" } << Chunks() << 1 << qsizetype(0);
    // The second long line is counted in the first chunk already; "0" only ends it and must not
    // count again. "b" is then the one byte held.
    QTest::newRow("dropped lines between kept ones")
            << Chunks { "a\n123456789\nok\n123456789", "0\nb" } << Chunks { "a", "ok" } << 2 << qsizetype(1);
}

void TestLineSplitter::append()
{
    QFETCH(Chunks, chunks);
    QFETCH(Chunks, lines);
    QFETCH(int, dropped);
    QFETCH(qsizetype, pending);

    LineSplitter splitter(8);
    LineSplitter::Lines got;
    QVERIFY(feed(splitter, chunks, &got));
    QCOMPARE(got.complete, lines);
    QCOMPARE(got.dropped, dropped);
    QCOMPARE(splitter.pendingSize(), pending);
}

void TestLineSplitter::everySplitGivesTheSameLines()
{
    // Holds an empty line with its CR, a two-byte UTF-8 character, a line of 40 bytes against a
    // bound of 32, and an unfinished end. That makes four complete lines and one dropped.
    const QByteArray stream = "+UDATE=2026-1-5T9:3:7Z\r\n\r\n+FW=VYX \xc3\xa9\r\n" + QByteArray(40, 'x')
            + "\n+OK\r\n+ID=12";
    LineSplitter whole(32);
    const LineSplitter::Lines expected = whole.append(stream);
    QCOMPARE(expected.complete.size(), 4);
    QCOMPARE(expected.dropped, 1);

    // Cuts at each inner position, so also between CR and LF, inside the two-byte character and
    // within the long line.
    for (int at = 1; at < stream.size(); ++at) {
        LineSplitter splitter(32);
        LineSplitter::Lines got;
        QVERIFY(feed(splitter, { stream.left(at), stream.mid(at) }, &got));
        QCOMPARE(got.complete, expected.complete);
        QCOMPARE(got.dropped, expected.dropped);
        QCOMPARE(splitter.pendingSize(), whole.pendingSize());
    }

    Chunks bytes;
    // One byte per chunk is the finest division possible.
    for (const char byte : stream)
        bytes.append(QByteArray(1, byte));
    LineSplitter splitter(32);
    LineSplitter::Lines got;
    QVERIFY(feed(splitter, bytes, &got));
    QCOMPARE(got.complete, expected.complete);
    QCOMPARE(got.dropped, expected.dropped);
}

void TestLineSplitter::clearStartsAFreshLine_data()
{
    QTest::addColumn<QByteArray>("before");

    QTest::newRow("unfinished line") << QByteArray("+ID=12");
    QTest::newRow("inside a dropped line") << QByteArray("123456789");
}

void TestLineSplitter::clearStartsAFreshLine()
{
    QFETCH(QByteArray, before);

    LineSplitter splitter(8);
    splitter.append(before);
    // Has to forget both the held bytes and the state of skipping a long line. Otherwise "+OK"
    // would be lost in both rows: "+ID=12+OK" has nine bytes, one over the bound, and after the
    // long line it would pass for its tail.
    splitter.clear();
    QCOMPARE(splitter.pendingSize(), qsizetype(0));
    QCOMPARE(splitter.append("+OK\n").complete, Chunks { "+OK" });
}

// No application object is created; the splitter is used here without one.
QTEST_APPLESS_MAIN(TestLineSplitter)
#include "tst_linesplitter.moc"
