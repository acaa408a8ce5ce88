/*
 * Checks the list of payloads waiting to be sent, joined to a real modulation model. Choosing a
 * modulation emits its allowed sizes, setAllowedSize() takes them and the rows are checked again.
 * Cases add or edit rows and then compare the answers of checkPayload(), the stored status and the
 * signals logged by record(). Two views of the status are kept apart: getStatus() gives the result
 * of the check, NONE or ERROR, while StatusRole can also show what setStatus() wrote. Both models
 * are built anew for each case and data row.
 */
#include "modulationmodel.h"
#include "payloadmodel.h"
#include "tempworkingdir.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The payload list wired to a real modulation model, as the transmission
// manager wires them, in a working directory without radio configuration files.
class TestPayloadModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkPayload_data();
    void checkPayload();
    void nonHexMessageNeverValid_data();
    void nonHexMessageNeverValid();

    void addItem_data();
    void addItem();
    void addItemStopsAtRowLimit();
    void setDataMessageIsUpperCased();
    void importanceSetsRedundancy_data();
    void importanceSetsRedundancy();
    void writtenStatusIsAnnouncedThenRederived_data();
    void writtenStatusIsAnnouncedThenRederived();
    void allowedSizeRechecksEveryRow();
    void optionsNotOfferedCountInNoCheck();
    void rowsOutsideTheList();
    void remove();

private:
    // dataChanged (with its roles) and payloadChecked, in the order emitted.
    QStringList record(const std::function<void()> &action);

    std::unique_ptr<TempWorkingDir> m_workDir;
    std::unique_ptr<ModulationModel> m_modulation;
    std::unique_ptr<PayloadModel> m_model;
};

void TestPayloadModel::init()
{
    m_workDir = std::make_unique<TempWorkingDir>();
    QVERIFY(m_workDir->isValid());
    m_workDir->writeConfig({ { "rconf/dir", "rconf" } });
    m_modulation = std::make_unique<ModulationModel>();
    m_model = std::make_unique<PayloadModel>();
    // Connected before any modulation is set, so no sizes are missed. Until the first one arrives
    // the list applies no size limit.
    connect(m_modulation.get(), &ModulationModel::allowedSizeChanged, m_model.get(), &PayloadModel::setAllowedSize);
}

void TestPayloadModel::cleanup()
{
    // The receiver of the connection goes first, then its sender, and last the directory both were
    // built in.
    m_model.reset();
    m_modulation.reset();
    m_workDir.reset();
}

QStringList TestPayloadModel::record(const std::function<void()> &action)
{
    QStringList signalLog;
    // Ends the connections when the function returns, before the log they refer to goes out of
    // use.
    QObject context;
    connect(m_model.get(), &PayloadModel::dataChanged, &context,
            [&](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                QStringList names;
                for (const int role : roles)
                    names << QString::fromLatin1(m_model->roleNames().value(role));
                // First row, last row and the names of the changed roles, as in
                // "changed(0-0:message)". The names come from roleNames(), so renaming a role
                // there changes the expected texts too.
                signalLog << QStringLiteral("changed(%1-%2:%3)")
                                     .arg(topLeft.row())
                                     .arg(bottomRight.row())
                                     .arg(names.join(' '));
            });
    connect(m_model.get(), &PayloadModel::payloadChecked, &context, [&](uchar index, bool status) {
        // The row and the result appear as numbers: "checked(0,1)" means that row 0 passed.
        signalLog << QStringLiteral("checked(%1,%2)").arg(index).arg(status);
    });
    action();
    return signalLog;
}

void TestPayloadModel::checkPayload_data()
{
    QTest::addColumn<int>("modulation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("option"); // the one option switched on, or "none"
    QTest::addColumn<bool>("valid");

    // Two digits make a byte, so hex(4) is eight letters.
    const auto hex = [](int bytes) { return QString(2 * bytes, QLatin1Char('A')); };
    const int unknown = ModulationModel::UNKNOWN;
    const int lda2 = ModulationModel::LDA2;
    const int ldk = ModulationModel::LDK;
    const int vlda4 = ModulationModel::VLDA4;

    // Without sizes to compare with, even half a byte passes; the characters are still checked.
    QTest::newRow("unknown: odd length accepted") << unknown << "ABC" << "none" << true;
    QTest::newRow("unknown: any size with ack") << unknown << hex(30) << "ack" << true;
    QTest::newRow("end marker: no check") << int(ModulationModel::MODULATION_LAST) << "ABC" << "mail" << true;
    QTest::newRow("unnamed modulation: no check") << -1 << "ABC" << "none" << true;

    QTest::newRow("LDA2: 4 bytes") << lda2 << hex(4) << "none" << true;
    QTest::newRow("LDA2: 24 bytes") << lda2 << hex(24) << "none" << true;
    QTest::newRow("LDA2: 5 bytes") << lda2 << hex(5) << "none" << false;
    QTest::newRow("LDA2: 28 bytes") << lda2 << hex(28) << "none" << false;
    // Seven digits are three and a half bytes, which no size can match.
    QTest::newRow("LDA2: odd length") << lda2 << "ABCDEFA" << "none" << false;
    QTest::newRow("LDA2: lower-case digits") << lda2 << "abcdef01" << "none" << true;
    // An acknowledgement or downlink request takes 2 bytes of the frame: 4 + 2 = 6 is not an LDA2
    // size, while 2 + 2 = 4 and 22 + 2 = 24 are.
    QTest::newRow("LDA2: 4 bytes with ack is 6") << lda2 << hex(4) << "ack" << false;
    QTest::newRow("LDA2: 2 bytes with ack is 4") << lda2 << hex(2) << "ack" << true;
    QTest::newRow("LDA2: 22 bytes with downlink is 24") << lda2 << hex(22) << "mail" << true;
    QTest::newRow("LDA2: importance adds nothing") << lda2 << hex(4) << "important" << true;

    // With 19 as the single size, 17 + 2 fits and 19 + 2 = 21 does not.
    QTest::newRow("LDK: 19 bytes") << ldk << hex(19) << "none" << true;
    QTest::newRow("LDK: 18 bytes") << ldk << hex(18) << "none" << false;
    QTest::newRow("LDK: 17 bytes with ack") << ldk << hex(17) << "ack" << true;
    QTest::newRow("LDK: 19 bytes with downlink") << ldk << hex(19) << "mail" << false;
    QTest::newRow("LDK: 19 bytes important") << ldk << hex(19) << "important" << true;

    QTest::newRow("VLDA4: 3 bytes") << vlda4 << hex(3) << "none" << true;
    QTest::newRow("VLDA4: 1 byte with ack") << vlda4 << hex(1) << "ack" << true;
    // 3 + 2 = 5 is over the single size of 3, whereas 1 + 2 in the row above meets it.
    QTest::newRow("VLDA4: 3 bytes with downlink") << vlda4 << hex(3) << "mail" << false;
}

// The same answer for the text being edited and for the stored payload, whose
// status follows when the modulation arrives after the payload.
void TestPayloadModel::checkPayload()
{
    QFETCH(int, modulation);
    QFETCH(QString, message);
    QFETCH(QString, option);
    QFETCH(bool, valid);

    // Added before the modulation is set, so the status asked for below must come from the later
    // check.
    m_model->addItem(message, 4);
    const QModelIndex row0 = m_model->index(0);
    if (option == "ack")
        QVERIFY(m_model->setData(row0, true, PayloadModel::OptionAckRole));
    else if (option == "mail")
        QVERIFY(m_model->setData(row0, true, PayloadModel::OptionMailRole));
    else if (option == "important")
        QVERIFY(m_model->setData(row0, true, PayloadModel::OptionImportantRole));

    // Created after the option is written, so it counts the check caused by the modulation and not
    // that of the edit.
    QSignalSpy checked(m_model.get(), &PayloadModel::payloadChecked);
    m_modulation->setModulation(static_cast<ModulationModel::Modulation>(modulation));

    // This form is told by a flag whether 2 bytes are to be added, and importance does not set it.
    // The next call takes the options from the stored row instead; its cast selects that overload.
    QCOMPARE(m_model->checkPayload(message, option == "ack" || option == "mail"), valid);
    QCOMPARE(m_model->checkPayload(quint8(0)), valid);
    QCOMPARE(m_model->getStatus(0), valid ? Payload::NONE : Payload::ERROR);
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked.at(0).at(1).toBool(), valid);
}

void TestPayloadModel::nonHexMessageNeverValid_data()
{
    // Eight characters each, a length LDA2 accepts, so nothing but the check of the characters can
    // refuse them.
    QTest::addColumn<QString>("message"); // 4 bytes long if taken as hexadecimal text

    QTest::newRow("comma adds a parameter") << "0102,0x4";
    QTest::newRow("CR LF adds a command") << "01\r\nAT+X";
    QTest::newRow("trailing LF") << "0102030\n";
    QTest::newRow("CR") << "0102030\r";
    QTest::newRow("blank") << "0102 304";
    QTest::newRow("letter beyond F") << "0102030G";
    // Unicode classes this character as a digit, and the next row's as a letter that looks like an
    // A. Tests based on Unicode classes rather than on 0-9 and A-F would let them through.
    QTest::newRow("non-ASCII digit") << QStringLiteral("0102030") + QChar(0x0661);
    QTest::newRow("full-width letter") << QStringLiteral("0102030") + QChar(0xFF21);
}

// Whatever the sizes, a message that is not pure hexadecimal text fails every
// check, so the sequence refuses to send it; one written through setData is
// refused outright, one loaded through addItem is kept but stays ERROR.
void TestPayloadModel::nonHexMessageNeverValid()
{
    QFETCH(QString, message);

    // No modulation is set yet: the characters are checked even where sizes are not.
    QVERIFY(!m_model->checkPayload(message, false));
    m_modulation->setModulation(ModulationModel::LDA2);
    QVERIFY(!m_model->checkPayload(message, false));

    m_model->addItem(QStringLiteral("01020304"), 4);
    m_model->addItem(message, 4);
    QCOMPARE(m_model->getMessage(1), message);
    QCOMPARE(m_model->getStatus(1), Payload::ERROR);

    // Writing NONE cannot clear the error, because the stored status is worked out again from the
    // message.
    m_model->setStatus(1, Payload::NONE);
    QCOMPARE(m_model->getStatus(1), Payload::ERROR);
    // Removing the size limit rescues a payload of the wrong length, but not one with foreign
    // characters.
    m_modulation->setModulation(ModulationModel::UNKNOWN);
    QCOMPARE(m_model->getStatus(1), Payload::ERROR);
    QVERIFY(!m_model->checkPayload(quint8(1)));

    // A refused edit returns false, sends no signal and leaves text and status of the row as they
    // were.
    const QStringList signalLog = record([&] { QVERIFY(!m_model->setData(m_model->index(0), message, PayloadModel::MessageRole)); });
    QVERIFY(signalLog.isEmpty());
    QCOMPARE(m_model->getMessage(0), QStringLiteral("01020304"));
    QCOMPARE(m_model->getStatus(0), Payload::NONE);

    // Corrected through the editor, it becomes valid.
    QVERIFY(m_model->setData(m_model->index(1), QStringLiteral("0a0b0c0d"), PayloadModel::MessageRole));
    QCOMPARE(m_model->getStatus(1), Payload::NONE);
}

void TestPayloadModel::addItem_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");

    QTest::newRow("empty message to an empty list") << 0 << "" << "00000000";
    // An empty message is replaced by the number of rows already there, padded to eight digits:
    // five rows give "00000005".
    QTest::newRow("empty message to a list of five") << 5 << "" << "00000005";
    QTest::newRow("lower case kept as given") << 1 << "abcdef01" << "abcdef01";
}

void TestPayloadModel::addItem()
{
    QFETCH(int, existing);
    QFETCH(QString, message);
    QFETCH(QString, stored);

    for (int i = 0; i < existing; ++i)
        m_model->addItem(QStringLiteral("FFFFFFFF"), 4);
    // Its sizes include 4 bytes, the length of each stored text, so the new row is expected to be
    // valid.
    m_modulation->setModulation(ModulationModel::LDA2);

    QSignalSpy inserted(m_model.get(), &PayloadModel::rowsInserted);
    const QStringList signalLog = record([&] { m_model->addItem(message, 7); });

    QVERIFY(signalLog.isEmpty()); // no payloadChecked for a new row
    QCOMPARE(inserted.size(), 1);
    // First and last inserted row are the same and equal the old count: with five rows the new one
    // is row 5.
    QCOMPARE(inserted.at(0).at(1).toInt(), existing);
    QCOMPARE(inserted.at(0).at(2).toInt(), existing);
    QCOMPARE(m_model->rowCount(), existing + 1);
    const quint8 row = quint8(existing);
    QCOMPARE(m_model->getMessage(row), stored);
    QCOMPARE(m_model->getRedundancy(row), quint8(7));
    QCOMPARE(m_model->getOptions(row), Payload::Options());
    QCOMPARE(m_model->data(m_model->index(row), PayloadModel::TxCountRole).toInt(), 0);
    // The status is settled on insertion although no check was announced. A view learns of it
    // through the inserted row.
    QCOMPARE(m_model->getStatus(row), Payload::NONE);

    // LDK wants 19 bytes, so the same 4-byte message is now in error as soon as it is added.
    m_modulation->setModulation(ModulationModel::LDK);
    m_model->addItem(message, 7);
    QCOMPARE(m_model->getStatus(row + 1), Payload::ERROR);
}

void TestPayloadModel::addItemStopsAtRowLimit()
{
    // One more than the list holds; the surplus call must add nothing.
    for (int i = 0; i < PayloadModel::MaxRowCount + 1; ++i)
        m_model->addItem(QString(), 4);
    QCOMPARE(m_model->rowCount(), PayloadModel::MaxRowCount);
    // The texts count from 0, so the last of 255 rows is number 254. Row numbers thus fit the
    // quint8 that the row methods take.
    QCOMPARE(m_model->getMessage(PayloadModel::MaxRowCount - 1), QStringLiteral("00000254"));
}

void TestPayloadModel::setDataMessageIsUpperCased()
{
    m_model->addItem(QStringLiteral("01020304"), 4);
    const QStringList signalLog = record([&] {
        QVERIFY(m_model->setData(m_model->index(0), QStringLiteral("abcdef"), PayloadModel::MessageRole));
    });
    // The change is announced before the check. Three bytes pass because no modulation is set.
    QCOMPARE(signalLog, QStringList({ "changed(0-0:message)", "checked(0,1)" }));
    // An edited text is put in capitals, whereas addItem() keeps the case it was given.
    QCOMPARE(m_model->getMessage(0), QStringLiteral("ABCDEF"));
    QCOMPARE(m_model->data(m_model->index(0), PayloadModel::MessageRole).toString(), QStringLiteral("ABCDEF"));
}

void TestPayloadModel::importanceSetsRedundancy_data()
{
    QTest::addColumn<bool>("important");
    QTest::addColumn<int>("redundancy");

    QTest::newRow("on") << true << 10;
    QTest::newRow("off") << false << 4;
}

void TestPayloadModel::importanceSetsRedundancy()
{
    QFETCH(bool, important);
    QFETCH(int, redundancy);

    // A redundancy of 7 differs from both results, 10 and 4, so either row shows that the option
    // has written it.
    m_model->addItem(QString(), 7);
    const QStringList signalLog = record([&] {
        QVERIFY(m_model->setData(m_model->index(0), important, PayloadModel::OptionImportantRole));
    });
    // The redundancy is announced ahead of the option that caused it. No check follows, since
    // importance adds no bytes. In the "off" row the option was already off, yet both signals come
    // and the redundancy still drops to 4.
    QCOMPARE(signalLog, QStringList({ "changed(0-0:redundancy)", "changed(0-0:optionImportant)" }));
    QCOMPARE(m_model->getRedundancy(0), quint8(redundancy));
    QCOMPARE(m_model->getOptions(0).optionImportant, important);
}

void TestPayloadModel::writtenStatusIsAnnouncedThenRederived_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("shownLater"); // what a view created afterwards reads

    // Under LDA2 the 4 bytes of this message are valid; the 3 bytes of "010203" in the later rows
    // are not.
    QTest::newRow("valid payload made ACTIVE") << "01020304" << int(Payload::ACTIVE) << true << int(Payload::ACTIVE);
    QTest::newRow("valid payload made PENDING") << "01020304" << int(Payload::PENDING) << true
                                                << int(Payload::PENDING);
    QTest::newRow("valid payload made COMPLETE") << "01020304" << int(Payload::COMPLETE) << true
                                                 << int(Payload::COMPLETE);
    QTest::newRow("valid payload made NONE") << "01020304" << int(Payload::NONE) << true << int(Payload::NONE);
    // At rest an invalid payload shows as such.
    QTest::newRow("invalid payload made NONE") << "010203" << int(Payload::NONE) << false << int(Payload::ERROR);
    QTest::newRow("invalid payload made COMPLETE") << "010203" << int(Payload::COMPLETE) << false
                                                   << int(Payload::COMPLETE);
}

// Views see the status the sequence wrote, also when they read it later; the
// stored status the engine checks is the check's.
void TestPayloadModel::writtenStatusIsAnnouncedThenRederived()
{
    QFETCH(QString, message);
    QFETCH(int, written);
    QFETCH(bool, valid);
    QFETCH(int, shownLater);

    m_modulation->setModulation(ModulationModel::LDA2);
    m_model->addItem(message, 4);

    QList<int> shown;
    connect(m_model.get(), &PayloadModel::dataChanged, this, [&](const QModelIndex &index) {
        // Reads the role while the signal is being handled, as a view would, and so catches what
        // is shown at that moment.
        shown << m_model->data(index, PayloadModel::StatusRole).toInt();
    });
    const QStringList signalLog = record([&] { m_model->setStatus(0, Payload::Status(written)); });

    // One announcement with the written value, even for an invalid payload: NONE written to
    // "010203" is shown as NONE here and reads as ERROR once the check has run.
    QCOMPARE(shown, QList<int>({ written }));
    QCOMPARE(signalLog, QStringList({ "changed(0-0:status)", QStringLiteral("checked(0,%1)").arg(int(valid)) }));
    // ACTIVE, PENDING and COMPLETE do not reach this getter; it tells whether the payload is
    // valid.
    QCOMPARE(m_model->getStatus(0), valid ? Payload::NONE : Payload::ERROR);
    QCOMPARE(m_model->data(m_model->index(0), PayloadModel::StatusRole).toInt(), shownLater);
}

void TestPayloadModel::allowedSizeRechecksEveryRow()
{
    m_modulation->setModulation(ModulationModel::LDK);
    m_model->addItem(QStringLiteral("01020304"), 4);
    // 38 digits are 19 bytes, the LDK size; the 4 and 3 bytes of its neighbours fail.
    m_model->addItem(QString(38, QLatin1Char('A')), 4);
    m_model->addItem(QStringLiteral("010203"), 4);
    QCOMPARE(m_model->getStatus(0), Payload::ERROR);
    QCOMPARE(m_model->getStatus(1), Payload::NONE);
    QCOMPARE(m_model->getStatus(2), Payload::ERROR);

    const QStringList signalLog = record([&] { m_model->setAllowedSize({}); });

    // An empty list lifts the size limit. Each row is reported in order, also row 1, whose result
    // stays the same, and no dataChanged comes with it.
    QCOMPARE(signalLog, QStringList({ "checked(0,1)", "checked(1,1)", "checked(2,1)" }));
    for (quint8 row = 0; row < 3; ++row)
        QCOMPARE(m_model->getStatus(row), Payload::NONE);
}

// Options that are not offered stay with each payload, but neither count in
// its check nor go with it; offered again, they count again.
void TestPayloadModel::optionsNotOfferedCountInNoCheck()
{
    m_modulation->setModulation(ModulationModel::LDA2);
    m_model->addItem(QStringLiteral("0A0B"), 4);
    m_model->addItem(QStringLiteral("0A0B0C0D"), 4);
    m_model->addItem(QStringLiteral("0A0B0C0D"), 4);
    QVERIFY(m_model->setData(m_model->index(0), true, PayloadModel::OptionAckRole));
    QVERIFY(m_model->setData(m_model->index(1), true, PayloadModel::OptionMailRole));
    QVERIFY(m_model->setData(m_model->index(2), true, PayloadModel::OptionImportantRole));
    QVERIFY(m_model->optionsOffered());
    // Under LDA2 row 0 has 2 + 2 = 4 bytes and fits, row 1 has 4 + 2 = 6 and does not, and row 2
    // stays at 4 because importance adds nothing.
    const QList<Payload::Status> offered { Payload::NONE, Payload::ERROR, Payload::NONE };
    const auto statuses = [this] {
        QList<Payload::Status> list;
        for (quint8 row = 0; row < m_model->rowCount(); ++row)
            list << m_model->getStatus(row);
        return list;
    };
    QCOMPARE(statuses(), offered);

    QSignalSpy changed(m_model.get(), &PayloadModel::optionsOfferedChanged);
    // Without the extra bytes the first two rows swap: row 0 is left with 2 bytes and fails, row 1
    // with 4 and passes.
    QCOMPARE(record([this] { m_model->setOptionsOffered(false); }),
             QStringList({ "checked(0,0)", "checked(1,1)", "checked(2,1)" }));
    QCOMPARE(changed.size(), 1);
    QVERIFY(!m_model->optionsOffered());
    QCOMPARE(statuses(), (QList<Payload::Status> { Payload::ERROR, Payload::NONE, Payload::NONE }));
    QVERIFY(!m_model->checkPayload(quint8(0)));
    QVERIFY(m_model->checkPayload(quint8(1)));
    // Kept, and shown as kept; only what is sent loses them.
    QVERIFY(m_model->getOptions(0).optionAck);
    QVERIFY(m_model->data(m_model->index(1), PayloadModel::OptionMailRole).toBool());
    QCOMPARE(m_model->sentOptions(0), Payload::Options());
    QCOMPARE(m_model->sentOptions(1), Payload::Options());
    // Importance is not among the options withdrawn and still goes out with the payload.
    QVERIFY(m_model->sentOptions(2).optionImportant);

    // Setting the value it already has neither checks the rows again nor signals.
    QCOMPARE(record([this] { m_model->setOptionsOffered(false); }), QStringList());
    QCOMPARE(changed.size(), 1);
    m_model->setOptionsOffered(true);
    QCOMPARE(changed.size(), 2);
    // The flags were kept in the rows, so offering them again brings back the first results
    // without any edit.
    QCOMPARE(statuses(), offered);
    QVERIFY(m_model->sentOptions(0).optionAck);
    QVERIFY(m_model->sentOptions(1).optionMail);
}

void TestPayloadModel::rowsOutsideTheList()
{
    m_model->addItem(QStringLiteral("01020304"), 4);

    // The list has a single row, so row 1 is the first one outside it.
    QVERIFY(!m_model->setData(m_model->index(1), QStringLiteral("AA"), PayloadModel::MessageRole));
    QVERIFY(!m_model->setData(QModelIndex(), QStringLiteral("AA"), PayloadModel::MessageRole));
    // A row that does not exist passes the check, so a true result is no proof that there is a
    // row. The getters below answer with an empty text, 0 and no options.
    QVERIFY(m_model->checkPayload(quint8(1)));
    QCOMPARE(m_model->getMessage(1), QString());
    QCOMPARE(m_model->getRedundancy(1), quint8(0));
    QCOMPARE(m_model->getOptions(1), Payload::Options());
    // Writing to a missing row or removing it must do nothing; the two comparisons at the end look
    // for a lost row or a redundancy of 9 that landed in row 0.
    m_model->setStatus(1, Payload::ACTIVE);
    m_model->setRedundancy(1, 9);
    m_model->setTxCount(1, 9);
    m_model->remove(1);
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(m_model->getRedundancy(0), quint8(4));
}

void TestPayloadModel::remove()
{
    m_model->addItem(QStringLiteral("AA"), 4);
    m_model->addItem(QStringLiteral("BB"), 4);
    m_model->addItem(QStringLiteral("CC"), 4);
    // The payloads are child objects of the model, listed in the order they were added. The
    // guarded pointer turns null once its object is deleted.
    const QPointer<QObject> removed = m_model->findChildren<Payload *>().at(1);
    QCOMPARE(qobject_cast<Payload *>(removed.data())->message(), QStringLiteral("BB"));

    QSignalSpy removedRows(m_model.get(), &PayloadModel::rowsRemoved);
    m_model->remove(1);

    QCOMPARE(removedRows.size(), 1);
    QCOMPARE(removedRows.at(0).at(1).toInt(), 1);
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(m_model->getMessage(0), QStringLiteral("AA"));
    // The row behind the gap moves up, so row numbers held from before a removal may point to
    // another payload.
    QCOMPARE(m_model->getMessage(1), QStringLiteral("CC"));
    // No event loop has run since remove(), so the payload must be deleted at once; a
    // deleteLater() would still be pending here.
    QVERIFY(removed.isNull());
}

QTEST_GUILESS_MAIN(TestPayloadModel)
#include "tst_payloadmodel.moc"
