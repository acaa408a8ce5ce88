/*
 * Puts a PayloadEditor on a PayloadModel and checks both ends: what the editor returns and
 * reports, and what the list then stores and announces. Each test and each data row starts from a
 * new pair made by init(), so no stored item carries over. The tests that count data changes add
 * the item, set its options and choose the row before they attach the signal spy; otherwise the
 * changes of the set-up would be counted too. The rule for the field's text needs no list and is
 * put to PayloadValidator directly.
 */
#include "hextext.h"
#include "payloadeditor.h"
#include "payloadmodel.h"
#include "payloadvalidator.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The payload sizes of the LDA2 modulation, in bytes.
const QList<uint> Lda2Sizes { 4, 8, 12, 16, 20, 24 };

// Runs through 0 to F again and again, two digits a byte: digits(48) is a 24-byte payload that
// ends in EF, since positions 46 and 47 give 14 and 15 modulo 16. An odd count leaves half a byte,
// zero an empty text.
QString digits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QLatin1Char("0123456789ABCDEF"[i % 16]));
    return text;
}

} // namespace

// How a payload row edits its payload: what its message field accepts, the
// size check while typing, the message written when an edit ends, and the two
// options of which at most one is on; over a real payload list.
class TestPayloadEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldRule_data();
    void fieldRule();
    void finishEdit_data();
    void finishEdit();
    void liveSizeCheck_data();
    void liveSizeCheck();
    void sizeAllowedFollowsTheListsChecks();
    void options_data();
    void options();
    void importanceSetsTheRedundancy();
    void rowOutsideTheList();

private:
    // The roles of the list's data changes, in the order announced.
    QList<int> writtenRoles(const QSignalSpy &spy) const;

    // Declared before the editor, which is handed this pointer: members are destroyed in reverse
    // order, so the editor goes first, as it does in cleanup().
    std::unique_ptr<PayloadModel> m_model;
    std::unique_ptr<PayloadEditor> m_editor;
};

void TestPayloadEditing::init()
{
    m_model = std::make_unique<PayloadModel>();
    // Set before a test adds its first item, so the stored checks the tests read are made against
    // these sizes.
    m_model->setAllowedSize(Lda2Sizes);
    m_editor = std::make_unique<PayloadEditor>();
    m_editor->setPayloads(m_model.get());
}

void TestPayloadEditing::cleanup()
{
    m_editor.reset();
    m_model.reset();
}

// The third argument of dataChanged holds the roles. They are joined over all the signals, so the
// result shows their order but not their grouping: two signals with one role each and one signal
// with both give the same list.
QList<int> TestPayloadEditing::writtenRoles(const QSignalSpy &spy) const
{
    QList<int> roles;
    for (const QList<QVariant> &change : spy)
        roles += change.at(2).value<QList<int>>();
    return roles;
}

void TestPayloadEditing::fieldRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");

    // A field without digits has to pass, or the user could not delete the last digit to type
    // another message.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks only") << "   " << true;
    QTest::newRow("lower-case digits") << "a1b2" << true;
    QTest::newRow("display form") << "A1 B2 " << true;
    QTest::newRow("62 digits") << digits(62) << true;
    QTest::newRow("63 digits") << digits(63) << false;
    // Only the digits count: the display forms of the largest payloads fit.
    QTest::newRow("display form of 24 bytes") << HexText::spaced(digits(48)) << true;
    // The limit is 62 digits, which is 31 bytes; with its blanks this text is longer than 62
    // characters and still passes.
    QTest::newRow("display form of 31 bytes") << HexText::spaced(digits(62)) << true;
    QTest::newRow("display form of 32 bytes") << HexText::spaced(digits(64)) << false;
    QTest::newRow("tabs and line feeds between digits") << "A1\tB2\nC3 \t" << true;
    QTest::newRow("no hexadecimal letter") << "A1G2" << false;
    QTest::newRow("prefix") << "0xA1" << false;
    // What would add parameters or a command to the transmission's line.
    QTest::newRow("comma") << "A1,B2" << false;
    QTest::newRow("second command") << "A1\r\nAT+RST=1" << false;
    // QChar::isDigit() is true for these characters and for those of the next row, so a rule built
    // on it would let them through. Only the ASCII digits and letters count.
    QTest::newRow("full-width digits") << QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x92") << false;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\xD9\xA1\xD9\xA2") << false;
}

// Asks the static check and the validator object the same question, as the two must agree. A
// refused text is Invalid rather than Intermediate, which makes a line edit reject the keystroke
// instead of keeping it.
void TestPayloadEditing::fieldRule()
{
    QFETCH(QString, text);
    QFETCH(bool, acceptable);

    QCOMPARE(PayloadValidator::isAcceptable(text), acceptable);
    PayloadValidator validator;
    // validate() takes text and cursor by reference and may change them; the copy allows the check
    // below that the text comes back as typed.
    QString input = text;
    int pos = int(text.size());
    QCOMPARE(validator.validate(input, pos), acceptable ? QValidator::Acceptable : QValidator::Invalid);
    QCOMPARE(input, text);
}

void TestPayloadEditing::finishEdit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("storedAfter");

    // The new message is 2 bytes long and that of the next row 3. Neither is an LDA2 size, yet
    // both are written: a wrong size is reported by sizeAllowed() and does not stop the edit.
    QTest::newRow("lower case") << "00000000" << "a1b2" << true << "A1B2";
    QTest::newRow("display form") << "00000000" << "C3 D4\tE5 " << true << "C3D4E5";
    // A field of blanks only is empty: the stored message stays.
    QTest::newRow("empty") << "A1B2" << "" << false << "A1B2";
    QTest::newRow("blanks only") << "A1B2" << " \t " << false << "A1B2";
    // Compared after blanks and case are evened out: "a1 b2 " is the stored A1B2, so nothing is
    // written or announced.
    QTest::newRow("unchanged") << "A1B2" << "a1 b2 " << false << "A1B2";
    // The display form of a 24-byte payload, its last byte changed in place.
    const QString large = digits(48);
    // The first 46 digits are 23 unchanged bytes; the last byte goes from EF to FF. The text
    // carries the blanks of the display form, and the message is stored without them.
    QTest::newRow("24 bytes edited in place") << large << HexText::spaced(large.left(46) + "FF") << true
                                              << large.left(46) + "FF";
    QTest::newRow("63 digits") << "A1B2" << digits(63) << false << "A1B2";
    QTest::newRow("no hexadecimal letter") << "A1B2" << "A1G2" << false << "A1B2";
}

void TestPayloadEditing::finishEdit()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, written);
    QFETCH(QString, storedAfter);

    m_model->addItem(stored, 1);
    m_editor->setRow(0);
    QSignalSpy changes(m_model.get(), &QAbstractItemModel::dataChanged);

    QCOMPARE(m_editor->finishEdit(typed), written);
    QCOMPARE(m_model->getMessage(0), storedAfter);
    QCOMPARE(writtenRoles(changes), written ? QList<int> { PayloadModel::MessageRole } : QList<int>());
    // Whether the edit was written or dropped, the editor must end with the list's own verdict on
    // the stored payload, not with one on the typed text.
    QCOMPARE(m_editor->sizeAllowed(), m_model->checkPayload(quint8(0)));
}

void TestPayloadEditing::liveSizeCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("optionAck");
    QTest::addColumn<bool>("optionMail");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("4 bytes") << "A1B2C3D4" << false << false << true;
    QTest::newRow("4 bytes in the display form") << " A1 B2 C3 D4 " << false << false << true;
    QTest::newRow("3 bytes") << "A1B2C3" << false << false << false;
    QTest::newRow("odd digit count") << "A1B2C3D" << false << false << false;
    // Either option takes 2 bytes of the payload.
    QTest::newRow("4 bytes and acknowledgement") << "A1B2C3D4" << true << false << false;
    // The 2 bytes come on top of the message: 6 + 2 = 8 is an LDA2 size, while 4 + 2 = 6 in the
    // row above is not.
    QTest::newRow("6 bytes and acknowledgement") << "A1B2C3D4E5F6" << true << false << true;
    QTest::newRow("6 bytes and downlink") << "A1B2C3D4E5F6" << false << true << true;
    QTest::newRow("blanks only") << "  " << false << false << false;
}

void TestPayloadEditing::liveSizeCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, optionAck);
    QFETCH(bool, optionMail);
    QFETCH(bool, allowed);

    m_model->addItem(QStringLiteral("00000000"), 1);
    m_model->setData(m_model->index(0), optionAck, PayloadModel::OptionAckRole);
    m_model->setData(m_model->index(0), optionMail, PayloadModel::OptionMailRole);
    m_editor->setRow(0);
    QSignalSpy changes(m_model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy sizeAllowed(m_editor.get(), &PayloadEditor::sizeAllowedChanged);

    m_editor->checkTyped(typed);
    QCOMPARE(m_editor->sizeAllowed(), allowed);
    // Nothing is stored while typing.
    QCOMPARE(changes.size(), 0);
    // Typing stores nothing, so checkPayload() still gives the verdict the editor started from,
    // and the signal is due only if the typed text changes it. With an acknowledgement the stored
    // 4 bytes count as 6, not allowed; typing 6 bytes makes 8, allowed, hence one signal. Typing 4
    // bytes leaves it as it was, hence none.
    QCOMPARE(sizeAllowed.size(), m_model->checkPayload(quint8(0)) == allowed ? 0 : 1);
}

void TestPayloadEditing::sizeAllowedFollowsTheListsChecks()
{
    m_model->addItem(QStringLiteral("A1B2C3D4"), 1);
    m_model->addItem(QStringLiteral("A1B2C3"), 1);
    m_editor->setRow(1);
    // A row's stored check, as the list last made it.
    QVERIFY(!m_editor->sizeAllowed());
    m_editor->setRow(0);
    QVERIFY(m_editor->sizeAllowed());

    // Another row's check leaves it; its own sets it.
    m_model->setData(m_model->index(1), QStringLiteral("A1B2"), PayloadModel::MessageRole);
    QVERIFY(m_editor->sizeAllowed());
    // The 4 bytes of row 0 now count as 6, which LDA2 lacks.
    m_model->setData(m_model->index(0), true, PayloadModel::OptionMailRole);
    QVERIFY(!m_editor->sizeAllowed());

    // A new modulation checks every row again.
    m_model->setAllowedSize({ 6 });
    QVERIFY(m_editor->sizeAllowed());

    // Typed, then left: the stored payload is checked again.
    m_editor->checkTyped(QStringLiteral("A1"));
    QVERIFY(!m_editor->sizeAllowed());
    // Blanks write nothing, so no data change would refresh the verdict; finishEdit() itself has
    // to replace the one left by the typed "A1".
    QVERIFY(!m_editor->finishEdit(QStringLiteral("  ")));
    QVERIFY(m_editor->sizeAllowed());

    // Without a list, nothing is checked and nothing breaks.
    m_editor->setPayloads(nullptr);
    m_editor->checkTyped(QStringLiteral("A1"));
    QVERIFY(!m_editor->finishEdit(QStringLiteral("A1B2")));
    // On a list, the typed "A1" would have been refused; without one the verdict stays true.
    QVERIFY(m_editor->sizeAllowed());
}

// Turning an option on writes the other one off first, even where it was off already, so the two
// are at no moment on together. Turning one off writes that option alone. The roles column fixes
// this order.
void TestPayloadEditing::options_data()
{
    QTest::addColumn<bool>("ackBefore");
    QTest::addColumn<bool>("mailBefore");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QList<int>>("roles");
    QTest::addColumn<bool>("ackAfter");
    QTest::addColumn<bool>("mailAfter");

    const int ack = PayloadModel::OptionAckRole;
    const int mail = PayloadModel::OptionMailRole;
    QTest::newRow("ack on, downlink on before") << false << true << "ack" << true << QList<int> { mail, ack } << true
                                               << false;
    QTest::newRow("ack on") << false << false << "ack" << true << QList<int> { mail, ack } << true << false;
    QTest::newRow("ack off") << true << false << "ack" << false << QList<int> { ack } << false << false;
    QTest::newRow("downlink on, ack on before") << true << false << "mail" << true << QList<int> { ack, mail }
                                                << false << true;
    QTest::newRow("downlink off") << false << true << "mail" << false << QList<int> { mail } << false << false;
}

void TestPayloadEditing::options()
{
    QFETCH(bool, ackBefore);
    QFETCH(bool, mailBefore);
    QFETCH(QString, option);
    QFETCH(bool, on);
    QFETCH(QList<int>, roles);
    QFETCH(bool, ackAfter);
    QFETCH(bool, mailAfter);

    m_model->addItem(QStringLiteral("A1B2C3D4E5F6"), 1);
    m_model->setData(m_model->index(0), ackBefore, PayloadModel::OptionAckRole);
    m_model->setData(m_model->index(0), mailBefore, PayloadModel::OptionMailRole);
    m_editor->setRow(0);
    QSignalSpy changes(m_model.get(), &QAbstractItemModel::dataChanged);

    if (option == QLatin1String("ack"))
        m_editor->setAck(on);
    else
        m_editor->setMail(on);
    QCOMPARE(writtenRoles(changes), roles);
    QCOMPARE(m_model->getOptions(0).optionAck, ackAfter);
    QCOMPARE(m_model->getOptions(0).optionMail, mailAfter);
    // 6 bytes fit LDA2 only with an option.
    QCOMPARE(m_editor->sizeAllowed(), ackAfter || mailAfter);
}

// While the payload is important the list reports a redundancy of 10. The 4 it was added with must
// survive that and come back when the importance is taken away.
void TestPayloadEditing::importanceSetsTheRedundancy()
{
    m_model->addItem(QStringLiteral("A1B2C3D4"), 4);
    m_editor->setRow(0);
    m_editor->setImportant(true);
    QVERIFY(m_model->getOptions(0).optionImportant);
    QCOMPARE(m_model->getRedundancy(0), quint8(10));
    m_editor->setImportant(false);
    QCOMPARE(m_model->getRedundancy(0), quint8(4));
}

void TestPayloadEditing::rowOutsideTheList()
{
    m_model->addItem(QStringLiteral("A1B2"), 1);
    // One past the end, as the list holds row 0 alone. The edits below must be dropped and must
    // not land on row 0.
    m_editor->setRow(1);
    QSignalSpy changes(m_model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(!m_editor->finishEdit(QStringLiteral("C3D4")));
    m_editor->setAck(true);
    m_editor->setMail(true);
    m_editor->checkTyped(QStringLiteral("A1"));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(m_model->getMessage(0), QStringLiteral("A1B2"));
}

// Runs on a QCoreApplication, so no display is needed. The include below brings in the meta-object
// code of the class, which is declared in a source file rather than a header.
QTEST_GUILESS_MAIN(TestPayloadEditing)
#include "tst_payloadediting.moc"
