#include "hextext.h"
#include "linkrecorder.h"
#include "modulationmodel.h"
#include "payloadmodel.h"
#include "periodicprofile.h"
#include "simulatedboard.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QDesktopServices>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using Cmd = AtCmdHandler;

namespace {

const QColor Red(QStringLiteral("red"));
const QColor LightRed(QStringLiteral("#F44336"));
const QColor LightBlue(QStringLiteral("#2196F3"));
const QString Lda2Sizes = QStringLiteral("4, 8, 12, 16, 20, 24");

// The first `count` digits of the bytes 01 02 03 ...
QString digits(int count)
{
    QByteArray bytes;
    while (bytes.size() * 2 < count)
        bytes.append(char(bytes.size() + 1));
    return QString::fromLatin1(bytes.toHex().toUpper().left(count));
}

} // namespace

// The transmission view against a simulated VYX2 over a pseudo-terminal, in
// the periodic profile: composing payloads, a sequence's rows, counters,
// countdown and buttons, and its errors. The module accepts each transmission
// ("+OK") and reports it later, when the test says. The sequence's waits (the
// interval between payloads is minutes long) are cut short by firing the
// engine's own schedule and countdown timers from the test.
class TestTxView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addUpToSixteen();
    void addRule_data();
    void addRule();
    void messageEditing_data();
    void messageEditing();
    void displayFormIsEditedInPlace();
    void longMessageShowsItsStartWhileNotEdited();
    void wrongSizeIsRedWhileTyping();
    void optionsPerBoard_data();
    void optionsPerBoard();
    void acknowledgementAndDownlinkExclusive();
    void optionsLeftOnAVyx2AreOffOnAnotherBoard_data();
    void optionsLeftOnAVyx2AreOffOnAnotherBoard();
    void prepassProfileCountsNoOption();
    void rowsUpToTheCurrentOneAreReadOnly();
    void countdown_data();
    void countdown();
    void completedSequenceIsReset();
    void sequenceEndedByTheModuleStartsAfresh();
    void stopWhileAcknowledgementAwaited();
    void errorDialog_data();
    void errorDialog();
    void rowAddedDuringASequence();

private:
    SimulatedBoard *connectVyx2();
    TxManager *tx() const;
    PayloadModel *payloads() const;
    QQuickItem *item(const QString &name, int row = -1) const;
    QString text(const QString &name, int row = -1) const;
    QColor fieldColour(int row) const;
    // The field's first character is in view, not scrolled out to its left.
    static bool showsItsStart(QQuickItem *field);
    bool isShown(const QString &name, int row = -1) const;
    bool isEnabled(const QString &name, int row = -1) const;

    // Adds payloads with the Add button; true once every row stands still.
    bool addPayloads(int count);
    // Scrolls the row into view, as a user does, once the rows stand still.
    bool showRow(int row);
    bool rowsAtRest() const;
    // Types into the row's message field (which it clicks first).
    bool typeMessage(int row, const QString &typed);
    bool storeMessage(int row, const QString &typed);
    // A click on the row's name: checks or unchecks it.
    bool toggleRow(int row);
    // Checks the row, unless it is, and clicks its Delete; true once it is gone.
    bool deleteRow(int row);

    // The module reports every transmission shortly after it was accepted.
    void reportEachTransmission();
    // The module reports the last transmission it was asked for.
    void reportLastTransmission();
    QStringList transmitted() const;
    QTimer *engineTimer(const QString &name) const;
    // The wait for the next step is over now; false when none runs.
    bool fireSchedule();
    // The sequence as a line, so that a failed wait shows where it stands:
    // running or not, whether a report is awaited, the list's current row.
    QString sequenceState() const;
    // That line for a sequence waiting to send the payload of this row.
    static QString waitingAt(int row);

    std::unique_ptr<UiTestBench> m_bench;
};

void TestTxView::init()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    QVERIFY(m_bench->start());
}

void TestTxView::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

SimulatedBoard *TestTxView::connectVyx2()
{
    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::VYX2);
    if (!board)
        return nullptr;
    board->script().setAnswer(Cmd::TX, { QStringLiteral("+OK") });
    // Each payload sent once per repeat.
    tx()->periodicProfile()->setRedundancy(1);
    return board;
}

TxManager *TestTxView::tx() const
{
    return m_bench->manager()->tx();
}

PayloadModel *TestTxView::payloads() const
{
    return tx()->payloadListModel();
}

QQuickItem *TestTxView::item(const QString &name, int row) const
{
    return m_bench->item(row < 0 ? name : name + QString::number(row));
}

QString TestTxView::text(const QString &name, int row) const
{
    QQuickItem *found = item(name, row);
    return found ? found->property(found->property("mText").isValid() ? "mText" : "text").toString()
                 : QStringLiteral("<no %1%2>").arg(name).arg(row);
}

QColor TestTxView::fieldColour(int row) const
{
    return item(QStringLiteral("txPayloadField"), row)->property("color").value<QColor>();
}

bool TestTxView::isShown(const QString &name, int row) const
{
    return UiTestBench::isShown(item(name, row));
}

bool TestTxView::isEnabled(const QString &name, int row) const
{
    QQuickItem *found = item(name, row);
    return found && found->isEnabled();
}

bool TestTxView::addPayloads(int count)
{
    const int before = payloads()->rowCount();
    for (int i = 0; i < count; ++i) {
        if (!m_bench->click(QStringLiteral("txAddButton")))
            return false;
    }
    if (payloads()->rowCount() != before + count)
        return false;
    for (int row = before; row < before + count; ++row) {
        if (!showRow(row))
            return false;
    }
    return true;
}

bool TestTxView::showRow(int row)
{
    QQuickItem *list = item(QStringLiteral("txPayloadList"));
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 4 /* Contain */));
    return QTest::qWaitFor([this, list, row] {
        return !list->property("moving").toBool() && item(QStringLiteral("txPayloadRow"), row) && rowsAtRest();
    });
}

bool TestTxView::rowsAtRest() const
{
    // Every row grown in full, each right under the one before it: no row
    // still fading in or sliding to its place.
    QQuickItem *previous = nullptr;
    for (int row = 0; row < payloads()->rowCount(); ++row) {
        QQuickItem *delegate = item(QStringLiteral("txPayloadRow"), row);
        if (!delegate) {
            previous = nullptr;
            continue;
        }
        if (delegate->scale() != 1.0 || delegate->opacity() != 1.0)
            return false;
        if (previous && !qFuzzyCompare(1.0 + delegate->y(), 1.0 + previous->y() + previous->height()))
            return false;
        previous = delegate;
    }
    return true;
}

bool TestTxView::typeMessage(int row, const QString &typed)
{
    return showRow(row) && m_bench->typeText(QStringLiteral("txPayloadField") + QString::number(row), typed);
}

bool TestTxView::storeMessage(int row, const QString &typed)
{
    if (!typeMessage(row, typed))
        return false;
    m_bench->keyClick(Qt::Key_Return);
    return true;
}

bool TestTxView::toggleRow(int row)
{
    return showRow(row) && m_bench->click(item(QStringLiteral("txPayloadName"), row));
}

bool TestTxView::deleteRow(int row)
{
    const int before = payloads()->rowCount();
    if (!showRow(row))
        return false;
    if (!item(QStringLiteral("txPayloadRow"), row)->property("checked").toBool() && !toggleRow(row))
        return false;
    if (!QTest::qWaitFor([this, row] { return isShown(QStringLiteral("txPayloadDelete"), row); }))
        return false;
    // Checked, the row has grown by its second line.
    return showRow(row) && m_bench->click(item(QStringLiteral("txPayloadDelete"), row))
            && QTest::qWaitFor([this, before] { return payloads()->rowCount() == before - 1; });
}

void TestTxView::reportEachTransmission()
{
    connect(tx(), &TxManager::ackPendingChanged, m_bench->board(), [this] {
        if (tx()->ackPending())
            QTimer::singleShot(30, m_bench->board(), [this] { reportLastTransmission(); });
    });
}

void TestTxView::reportLastTransmission()
{
    const QStringList sent = transmitted();
    if (!sent.isEmpty())
        m_bench->board()->device().sendLine(QStringLiteral("+TX=0,") + sent.last());
}

QStringList TestTxView::transmitted() const
{
    QStringList messages;
    const QStringList requests = m_bench->board()->requests();
    for (const QString &request : requests) {
        if (request.startsWith(QLatin1String("AT+TX=")))
            messages << request.mid(6).section(QLatin1Char(','), 0, 0);
    }
    return messages;
}

QTimer *TestTxView::engineTimer(const QString &name) const
{
    return tx()->findChild<QTimer *>(name);
}

bool TestTxView::fireSchedule()
{
    QTimer *schedule = engineTimer(QStringLiteral("scheduleTimer"));
    if (!schedule->isActive())
        return false;
    schedule->start(0);
    return true;
}

QString TestTxView::sequenceState() const
{
    QStringList state { tx()->sequenceRunning() ? QStringLiteral("running") : QStringLiteral("not running") };
    if (tx()->ackPending())
        state << QStringLiteral("report awaited");
    state << QStringLiteral("row ") + QString::number(item(QStringLiteral("txPayloadList"))->property("currentIndex").toInt());
    return state.join(QStringLiteral(", "));
}

QString TestTxView::waitingAt(int row)
{
    return QStringLiteral("running, row ") + QString::number(row);
}

void TestTxView::addUpToSixteen()
{
    QVERIFY(connectVyx2());
    QCOMPARE(payloads()->rowCount(), 0);
    QVERIFY(isShown("txStartButton"));
    QVERIFY(!isEnabled("txStartButton"));
    QVERIFY(isEnabled("txAddButton"));
    QVERIFY(!isShown("txStatusLine"));

    QVERIFY(addPayloads(1));
    QVERIFY(isEnabled("txStartButton"));
    // The engine's default message: the row number as 4 bytes.
    QCOMPARE(text("txPayloadField", 0), QStringLiteral("00 00 00 00 "));
    QCOMPARE(text("txPayloadName", 0), QStringLiteral("P0"));
    QCOMPARE(text("txPayloadCounter", 0), QStringLiteral("<b>0</b>/1"));

    QVERIFY(addPayloads(15));
    QCOMPARE(payloads()->rowCount(), 16);
    QVERIFY(!isEnabled("txAddButton"));
    QCOMPARE(payloads()->getMessage(15), QStringLiteral("00000015"));
    // Each new row became current, which scrolled the list to it.
    QQuickItem *list = item("txPayloadList");
    QCOMPARE(list->property("currentIndex").toInt(), 15);
    QVERIFY(UiTestBench::isShown(item("txPayloadRow", 15)));

    // A checked row offers Delete; removing one lets Add work again.
    QVERIFY(!isShown("txPayloadDelete", 3));
    QVERIFY(toggleRow(3));
    QTRY_VERIFY(isShown("txPayloadDelete", 3));
    QCOMPARE(list->property("currentIndex").toInt(), 3);
    QVERIFY(toggleRow(3));
    QTRY_VERIFY(!isShown("txPayloadDelete", 3));
    QVERIFY(deleteRow(3));
    QCOMPARE(payloads()->getMessage(3), QStringLiteral("00000004"));
    QVERIFY(isEnabled("txAddButton"));
    // Added at once, while the rows below the deleted one still slide up.
    QVERIFY(addPayloads(1));
    QVERIFY(!isEnabled("txAddButton"));
    for (int row = 0; row < 16; ++row)
        QVERIFY2(showRow(row), qPrintable(QString::number(row)));

    // Several rows may be checked at once, each with its Delete.
    QVERIFY(toggleRow(5));
    QVERIFY(toggleRow(6));
    QTRY_VERIFY(isShown("txPayloadDelete", 6));
    QVERIFY(showRow(5));
    QVERIFY(isShown("txPayloadDelete", 5));

    // Emptied, the list cannot be started.
    while (payloads()->rowCount() > 0)
        QVERIFY(deleteRow(payloads()->rowCount() - 1));
    QVERIFY(!isEnabled("txStartButton"));
    QVERIFY(isEnabled("txAddButton"));
}

void TestTxView::addRule_data()
{
    QTest::addColumn<TxManager::Profile>("profile");
    QTest::addColumn<bool>("ackPending");
    QTest::addColumn<bool>("computing");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("periodic") << TxManager::PERIODIC << false << false << true;
    QTest::newRow("periodic, acknowledgement awaited") << TxManager::PERIODIC << true << false << false;
    QTest::newRow("pre-pass, acknowledgement awaited") << TxManager::PREPASS << true << false << false;
    QTest::newRow("periodic, next pass computed") << TxManager::PERIODIC << false << true << true;
    // The module's own scheduling awaits its report for the whole sequence.
    QTest::newRow("module, acknowledgement awaited") << TxManager::PREPASS_ON_MODULE << true << false << true;
    QTest::newRow("module, next pass computed") << TxManager::PREPASS_ON_MODULE << true << true << false;
}

void TestTxView::addRule()
{
    QFETCH(TxManager::Profile, profile);
    QFETCH(bool, ackPending);
    QFETCH(bool, computing);
    QFETCH(bool, enabled);

    QVERIFY(connectVyx2());
    QVERIFY(addPayloads(2));
    tx()->setSelectedProfile(profile);
    if (ackPending)
        tx()->setAckPending(true);
    tx()->setComputingSatelliteNextPass(computing);
    QCOMPARE(isEnabled("txAddButton"), enabled);
    if (enabled) {
        // Added while the view is locked, a row does not become current.
        const bool locked = ackPending;
        QVERIFY(addPayloads(1));
        QCOMPARE(item("txPayloadList")->property("currentIndex").toInt(), locked ? 1 : 2);
    }
    tx()->setComputingSatelliteNextPass(false);
    if (ackPending)
        tx()->setAckPending(false);
}

void TestTxView::messageEditing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("lower case, Enter") << "a1b2" << true << "A1B2" << "A1 B2 ";
    QTest::newRow("lower case, focus moved") << "a1b2" << false << "A1B2" << "A1 B2 ";
    QTest::newRow("with blanks") << "a1 b2 c3 d4" << true << "A1B2C3D4" << "A1 B2 C3 D4 ";
    QTest::newRow("odd digit count") << "A1B2C" << true << "A1B2C" << "A1 B2 C";
    // What is no hexadecimal digit cannot be typed.
    QTest::newRow("letters beyond F") << "a1zg,b2" << true << "A1B2" << "A1 B2 ";
    QTest::newRow("63 digits") << digits(63) << true << digits(62) << HexText::spaced(digits(62));
    // Empty, or blanks only: the stored message stays.
    QTest::newRow("blanks only") << "   " << true << "00000000" << "00 00 00 00 ";
    QTest::newRow("blanks only, focus moved") << "  " << false << "00000000" << "00 00 00 00 ";
}

void TestTxView::messageEditing()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    QVERIFY(connectVyx2());
    QVERIFY(addPayloads(2));
    QSignalSpy changes(payloads(), &QAbstractItemModel::dataChanged);
    QVERIFY(typeMessage(0, typed));
    // Editing happens on the bare digits, nothing is stored meanwhile.
    QCOMPARE(changes.size(), 0);
    if (byEnter)
        m_bench->keyClick(Qt::Key_Return);
    else
        QVERIFY(m_bench->click(item("txPayloadField", 1)));
    QCOMPARE(payloads()->getMessage(0), stored);
    QCOMPARE(text("txPayloadField", 0), shown);
    QCOMPARE(changes.isEmpty(), stored == QLatin1String("00000000"));
    QCOMPARE(payloads()->getMessage(1), QStringLiteral("00000001"));
}

void TestTxView::displayFormIsEditedInPlace()
{
    QVERIFY(connectVyx2());
    m_bench->manager()->getRadioConfig();
    QCOMPARE(tx()->modulationModel()->allowedSizeListStr(), Lda2Sizes);
    QVERIFY(addPayloads(1));

    // A 24-byte payload: its display form holds 72 characters.
    const QString large = digits(48);
    QVERIFY(storeMessage(0, large.toLower()));
    QQuickItem *field = item("txPayloadField", 0);
    QCOMPARE(text("txPayloadField", 0), HexText::spaced(large));
    QVERIFY(field->hasActiveFocus());
    QVERIFY(field->property("acceptableInput").toBool());
    QVERIFY(fieldColour(0) != Red);

    // Still in the field, the user changes its last digit.
    m_bench->keyClick(Qt::Key_End);
    m_bench->keyClick(Qt::Key_Backspace);
    m_bench->keyClick(Qt::Key_Backspace);
    QCOMPARE(text("txPayloadField", 0), HexText::spaced(large).chopped(2));
    m_bench->keyClick(Qt::Key_0);
    m_bench->keyClick(Qt::Key_Return);
    QCOMPARE(payloads()->getMessage(0), large.chopped(1) + QLatin1Char('0'));
    QCOMPARE(text("txPayloadField", 0), HexText::spaced(large.chopped(1) + QLatin1Char('0')));

    // The largest payload the field takes, 31 bytes, is edited the same way.
    const QString largest = digits(62);
    QVERIFY(storeMessage(0, largest));
    QCOMPARE(text("txPayloadField", 0), HexText::spaced(largest));
    QVERIFY(field->property("acceptableInput").toBool());
    m_bench->keyClick(Qt::Key_Home);
    m_bench->keyClick(Qt::Key_Delete);
    m_bench->keyClick(Qt::Key_F);
    QVERIFY(m_bench->click(QStringLiteral("txAddButton")));
    QCOMPARE(payloads()->getMessage(0), QLatin1Char('F') + largest.mid(1));
    // Too long for LDA2.
    QCOMPARE(fieldColour(0), Red);
}

bool TestTxView::showsItsStart(QQuickItem *field)
{
    QRectF first;
    QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
    return first.x() >= field->property("leftPadding").toReal() - 0.5;
}

// A message wider than its field shows from its first digits while the field
// is not being edited: once the user has left it, and at the next start.
// While it is edited, the field follows the cursor.
void TestTxView::longMessageShowsItsStartWhileNotEdited()
{
    QVERIFY(connectVyx2());
    QVERIFY(addPayloads(2));
    const QString large = digits(48);
    QVERIFY(storeMessage(0, large));
    QQuickItem *field = item("txPayloadField", 0);
    QVERIFY(field->property("contentWidth").toReal() > field->width());
    QVERIFY(field->hasActiveFocus());
    QVERIFY(!showsItsStart(field));

    QVERIFY(m_bench->click(item("txPayloadField", 1)));
    QVERIFY(!field->hasActiveFocus());
    QCOMPARE(text("txPayloadField", 0), HexText::spaced(large));
    QTRY_VERIFY(showsItsStart(field));

    // Stored, the message is shown the same way by the next start.
    m_bench->stop();
    QVERIFY(m_bench->start());
    QVERIFY(connectVyx2());
    QVERIFY(showRow(0));
    field = item("txPayloadField", 0);
    QCOMPARE(text("txPayloadField", 0), HexText::spaced(large));
    QVERIFY(!field->hasActiveFocus());
    QTRY_VERIFY(showsItsStart(field));
}

void TestTxView::wrongSizeIsRedWhileTyping()
{
    QVERIFY(connectVyx2());
    m_bench->manager()->getRadioConfig();
    QCOMPARE(text("txSizeHint"), "TX payloads length must be " + Lda2Sizes + " bytes");
    QVERIFY(addPayloads(2));
    QVERIFY(fieldColour(0) != Red);

    // Live, keystroke by keystroke.
    QVERIFY(typeMessage(0, QStringLiteral("A1B2C3")));
    QCOMPARE(fieldColour(0), Red);
    m_bench->keyClick(Qt::Key_D);
    QCOMPARE(fieldColour(0), Red);
    m_bench->keyClick(Qt::Key_4);
    QVERIFY(fieldColour(0) != Red);
    m_bench->keyClick(Qt::Key_Return);
    QCOMPARE(payloads()->getMessage(0), QStringLiteral("A1B2C3D4"));
    QVERIFY(fieldColour(0) != Red);

    // The acknowledgement takes 2 bytes: 6 is no LDA2 size.
    QVERIFY(m_bench->click(item("txPayloadAck", 0)));
    QTRY_COMPARE(fieldColour(0), Red);
    QVERIFY(typeMessage(0, QStringLiteral("A1B2C3D4E5F6")));
    QVERIFY(fieldColour(0) != Red);
    m_bench->keyClick(Qt::Key_Return);
    QVERIFY(fieldColour(0) != Red);

    // A stored payload of a wrong size stays red once the edit is over, and
    // turns back when the modulation allows it.
    QVERIFY(storeMessage(1, QStringLiteral("A1B2C3")));
    QCOMPARE(fieldColour(1), Red);
    QVERIFY(m_bench->click(item("txPayloadField", 0)));
    QCOMPARE(fieldColour(1), Red);
    tx()->modulationModel()->setModulation(ModulationModel::VLDA4);
    QCOMPARE(text("txSizeHint"), QStringLiteral("TX payloads length must be 3 bytes"));
    QVERIFY(fieldColour(1) != Red);
    QCOMPARE(fieldColour(0), Red);
}

void TestTxView::optionsPerBoard_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<bool>("options");

    QTest::newRow("VYX1") << VyxBoard::VYX1 << false;
    QTest::newRow("VYX2") << VyxBoard::VYX2 << true;
    QTest::newRow("MOX") << VyxBoard::MOX << false;
}

void TestTxView::optionsPerBoard()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(bool, options);

    QVERIFY(m_bench->connectBoard(module));
    QVERIFY(addPayloads(1));
    QCOMPARE(isShown("txAckHeading"), options);
    QCOMPARE(isShown("txMailHeading"), options);
    QCOMPARE(isShown("txPayloadAck", 0), options);
    QCOMPARE(isShown("txPayloadMail", 0), options);
    // The importance option is never offered.
    QVERIFY(!isShown("txImportantHeading"));
    QVERIFY(!isShown("txPayloadImportant", 0));
}

void TestTxView::acknowledgementAndDownlinkExclusive()
{
    QVERIFY(connectVyx2());
    QVERIFY(addPayloads(1));
    QQuickItem *ack = item("txPayloadAck", 0);
    QQuickItem *mail = item("txPayloadMail", 0);

    QVERIFY(m_bench->click(mail));
    QTRY_VERIFY(payloads()->getOptions(0).optionMail);
    QVERIFY(mail->property("checked").toBool());
    QCOMPARE(text("txPayloadCounter", 0), QStringLiteral("<b>0</b>/1"));

    QVERIFY(m_bench->click(ack));
    QTRY_VERIFY(payloads()->getOptions(0).optionAck);
    QVERIFY(!payloads()->getOptions(0).optionMail);
    QVERIFY(ack->property("checked").toBool());
    QVERIFY(!mail->property("checked").toBool());
    // Acknowledged, it is sent until the satellite answers.
    QCOMPARE(text("txPayloadCounter", 0), QStringLiteral("<b>X/</b>?"));

    QVERIFY(m_bench->click(mail));
    QTRY_VERIFY(payloads()->getOptions(0).optionMail);
    QVERIFY(!payloads()->getOptions(0).optionAck);
    QVERIFY(!ack->property("checked").toBool());

    QVERIFY(m_bench->click(mail));
    QTRY_VERIFY(!payloads()->getOptions(0).optionMail);
    QVERIFY(!mail->property("checked").toBool());

    // The pre-pass profile sends no option: both show off and cannot be used,
    // and the stored options stay.
    QVERIFY(m_bench->click(ack));
    QTRY_VERIFY(payloads()->getOptions(0).optionAck);
    tx()->setSelectedProfile(TxManager::PREPASS);
    QVERIFY(!ack->property("checked").toBool());
    QVERIFY(!mail->property("checked").toBool());
    QVERIFY(!ack->isEnabled());
    QVERIFY(!mail->isEnabled());
    QVERIFY(!isEnabled("txAckHeading"));
    QVERIFY(!isEnabled("txMailHeading"));
    QVERIFY(payloads()->getOptions(0).optionAck);
    QCOMPARE(text("txPayloadCounter", 0), QStringLiteral("<b>0</b>/4"));

    tx()->setSelectedProfile(TxManager::PERIODIC);
    QVERIFY(ack->property("checked").toBool());
    QVERIFY(ack->isEnabled());
    QVERIFY(isEnabled("txAckHeading"));
}

void TestTxView::optionsLeftOnAVyx2AreOffOnAnotherBoard_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<QString>("option");

    QTest::newRow("MOX, ACK") << VyxBoard::MOX << "txPayloadAck";
    QTest::newRow("MOX, downlink") << VyxBoard::MOX << "txPayloadMail";
    QTest::newRow("VYX1, ACK") << VyxBoard::VYX1 << "txPayloadAck";
    QTest::newRow("VYX1, downlink") << VyxBoard::VYX1 << "txPayloadMail";
}

// An option switched on with a VYX2 stays with the payload when another board
// connects in the same run; that board shows no switch, and the payload is
// checked and sent as shown: without it. A VYX2 shows it again.
void TestTxView::optionsLeftOnAVyx2AreOffOnAnotherBoard()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(QString, option);

    QVERIFY(connectVyx2());
    QTRY_COMPARE(text("txSizeHint"), "TX payloads length must be " + Lda2Sizes + " bytes");
    QVERIFY(addPayloads(1));
    QCOMPARE(payloads()->getMessage(0), QStringLiteral("00000000"));
    QVERIFY(m_bench->click(item(option, 0)));
    // 4 bytes and the option's 2: no LDA2 size.
    QTRY_COMPARE(fieldColour(0), Red);

    QVERIFY(m_bench->disconnectByTheTopBar());
    SimulatedBoard *board = m_bench->connectBoard(module);
    QVERIFY(board);
    board->script().setAnswer(Cmd::TX, { QStringLiteral("+OK") });
    board->device().clearRequests();
    QVERIFY(showRow(0));
    QVERIFY(!isShown(option, 0));
    QVERIFY(fieldColour(0) != Red);
    QCOMPARE(text("txPayloadCounter", 0), "<b>0</b>/" + QString::number(payloads()->getRedundancy(0)));

    reportEachTransmission();
    QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
    QTRY_COMPARE(text("txStopButton"), QStringLiteral("Reset"));
    QVERIFY(!UiTestBench::isShown(m_bench->object(QStringLiteral("txErrorDialog"))));
    QVERIFY(m_bench->click(QStringLiteral("txStopButton")));
    QTRY_VERIFY(isShown("txStartButton"));
    const QStringList transmission { QStringLiteral("AT+TX=00000000") };
    QCOMPARE(board->requests(),
             module == VyxBoard::MOX ? QStringList { QStringLiteral("AT+ATXRP=0") } + transmission : transmission);

    QVERIFY(m_bench->disconnectByTheTopBar());
    QVERIFY(connectVyx2());
    QVERIFY(showRow(0));
    QVERIFY(item(option, 0)->property("checked").toBool());
    QTRY_COMPARE(fieldColour(0), Red);
}

// The pre-pass profile sends no option: the options its switches show off
// count in no size check either, and come back with the periodic profile.
void TestTxView::prepassProfileCountsNoOption()
{
    QVERIFY(connectVyx2());
    QTRY_COMPARE(text("txSizeHint"), "TX payloads length must be " + Lda2Sizes + " bytes");
    QVERIFY(addPayloads(1));
    QVERIFY(m_bench->click(item("txPayloadAck", 0)));
    QTRY_COMPARE(fieldColour(0), Red);

    QVERIFY(m_bench->click(QStringLiteral("prepassRadio")));
    QTRY_COMPARE(tx()->selectedProfile(), TxManager::PREPASS);
    QVERIFY(showRow(0));
    QVERIFY(!item("txPayloadAck", 0)->property("checked").toBool());
    QVERIFY(fieldColour(0) != Red);
    QVERIFY(typeMessage(0, QStringLiteral("A1B2C3")));
    QCOMPARE(fieldColour(0), Red);
    m_bench->keyClick(Qt::Key_D);
    m_bench->keyClick(Qt::Key_4);
    QVERIFY(fieldColour(0) != Red);
    m_bench->keyClick(Qt::Key_Return);
    QVERIFY(fieldColour(0) != Red);

    QVERIFY(m_bench->click(QStringLiteral("periodicRadio")));
    QTRY_COMPARE(tx()->selectedProfile(), TxManager::PERIODIC);
    QVERIFY(showRow(0));
    QVERIFY(item("txPayloadAck", 0)->property("checked").toBool());
    QCOMPARE(fieldColour(0), Red);
}

void TestTxView::rowsUpToTheCurrentOneAreReadOnly()
{
    SimulatedBoard *board = connectVyx2();
    QVERIFY(board);
    QVERIFY(addPayloads(4));
    QVERIFY(toggleRow(3));
    QTRY_VERIFY(isShown("txPayloadDelete", 3));
    reportEachTransmission();

    QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
    QTRY_COMPARE(sequenceState(), waitingAt(1));
    QVERIFY(fireSchedule());
    QTRY_COMPARE(sequenceState(), waitingAt(2));
    QCOMPARE(transmitted(), (QStringList { "00000000", "00000001" }));

    for (int row = 0; row < 4; ++row) {
        QVERIFY(showRow(row));
        const bool editable = row > 2;
        QCOMPARE(isEnabled("txPayloadField", row), editable);
        QCOMPARE(isEnabled("txPayloadAck", row), editable);
        QCOMPARE(isEnabled("txPayloadMail", row), editable);
        QVERIFY(!item("txPayloadRow", row)->property("checkable").toBool());
        QVERIFY(!isShown("txPayloadDelete", row));
        // Sent rows are done, the current one waits for its turn.
        QCOMPARE(isShown("txPayloadDone", row), row < 2);
        QCOMPARE(isShown("txPayloadBusy", row), row == 2);
    }
    QVERIFY(!isShown("txStartButton"));
    QVERIFY(isShown("txStopButton"));
    QCOMPARE(text("txStopButton"), QStringLiteral("Stop"));
    QCOMPARE(item("txStopButton")->property("mColor").value<QColor>(), LightRed);
    QVERIFY(!isShown("txRepeatBox"));
    QCOMPARE(text("txRepeatProgress"), QStringLiteral("<b>0</b>/1"));
    // The keys do not move the current row during a sequence.
    item("txPayloadList")->forceActiveFocus();
    m_bench->keyClick(Qt::Key_Up);
    QCOMPARE(item("txPayloadList")->property("currentIndex").toInt(), 2);

    QVERIFY(m_bench->click(QStringLiteral("txStopButton")));
    QTRY_VERIFY(isShown("txStartButton"));
    for (int row = 0; row < 4; ++row) {
        QVERIFY(showRow(row));
        QVERIFY(isEnabled("txPayloadField", row));
        QVERIFY(!isShown("txPayloadDone", row));
    }
    // The row checked before the sequence offers its Delete again.
    QVERIFY(isShown("txPayloadDelete", 3));
}

void TestTxView::countdown_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shown");

    QTest::newRow("3725 s") << 3725 << "01:02:05";
    QTest::newRow("100 hours") << 100 * 3600 << "100:00:00";
}

void TestTxView::countdown()
{
    QFETCH(int, seconds);
    QFETCH(QString, shown);

    QVERIFY(connectVyx2());
    tx()->periodicProfile()->setRedundancy(2);
    QVERIFY(addPayloads(1));
    QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
    QTRY_VERIFY(tx()->ackPending());
    QVERIFY(isShown("txStatusLine"));
    QCOMPARE(text("txStatusLine"), QStringLiteral("Waiting for ACK..."));

    // Reported: the next transmission of the payload is due after the delay.
    reportLastTransmission();
    QTRY_VERIFY(!tx()->ackPending());
    QTRY_VERIFY(text("txStatusLine").startsWith(QLatin1String("Next transmission in <b>00:0")));

    // The wait made that long, then the countdown's next tick. The timer is
    // made precise, whose remaining time is exact to the millisecond: one of
    // 20 s or more otherwise keeps whole seconds, give or take half a second.
    QTimer *schedule = engineTimer(QStringLiteral("scheduleTimer"));
    schedule->setTimerType(Qt::PreciseTimer);
    schedule->start(seconds * 1000 - 1);
    QMetaObject::invokeMethod(engineTimer(QStringLiteral("countdownTimer")), "timeout", Qt::DirectConnection);
    QCOMPARE(text("txStatusLine"), "Next transmission in <b>" + shown + "</b>");
    QVERIFY(m_bench->click(QStringLiteral("txStopButton")));
    QTRY_VERIFY(!isShown("txStatusLine"));
}

void TestTxView::completedSequenceIsReset()
{
    QVERIFY(connectVyx2());
    // More rows than the pane shows.
    const int rows = 8;
    QVERIFY(addPayloads(rows));
    QQuickItem *list = item("txPayloadList");
    QVERIFY(list->property("contentHeight").toReal() > list->height());
    reportEachTransmission();
    QSignalSpy completed(tx(), &TxManager::sequenceCompleted);

    QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
    QVERIFY(list->property("atYBeginning").toBool());
    for (int row = 1; row < rows; ++row) {
        QTRY_COMPARE(sequenceState(), waitingAt(row));
        QVERIFY(fireSchedule());
    }
    // The list followed the sequence down to its last row, and is back at
    // the top once it is complete.
    QTRY_VERIFY(!list->property("atYBeginning").toBool());
    QTRY_COMPARE(completed.size(), 1);
    QCOMPARE(transmitted().size(), rows);
    QTRY_COMPARE(text("txStatusLine"), QStringLiteral("Transmission complete!"));
    QTRY_VERIFY(list->property("atYBeginning").toBool());
    QCOMPARE(text("txStopButton"), QStringLiteral("Reset"));
    QCOMPARE(item("txStopButton")->property("mColor").value<QColor>(), LightBlue);
    QVERIFY(isEnabled("txStopButton"));
    QCOMPARE(text("txRepeatProgress"), QStringLiteral("<b>1</b>/1"));
    QVERIFY(showRow(rows - 1));
    QVERIFY(isShown("txPayloadDone", rows - 1));

    QVERIFY(m_bench->click(QStringLiteral("txStopButton")));
    QTRY_VERIFY(isShown("txStartButton"));
    QVERIFY(!tx()->sequenceRunning());
    QVERIFY(!isShown("txStatusLine"));
    QVERIFY(!isShown("txStopButton"));
    QVERIFY(isShown("txRepeatBox"));
    QVERIFY(!isShown("txPayloadDone", rows - 1));
}

// However a completed sequence ends, the next one is not shown completed.
void TestTxView::sequenceEndedByTheModuleStartsAfresh()
{
    SimulatedBoard *board = connectVyx2();
    QVERIFY(board);
    QVERIFY(addPayloads(1));
    QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
    QTRY_VERIFY(tx()->ackPending());
    reportLastTransmission();
    QTRY_COMPARE(text("txStopButton"), QStringLiteral("Reset"));

    // A reset of the module stops the sequence.
    board->device().sendLine(QStringLiteral("+ASSERT=radio.c:214 pll lock"));
    QTRY_VERIFY(isShown("txStartButton"));
    QVERIFY(!isShown("txStatusLine"));

    QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
    QTRY_VERIFY(tx()->ackPending());
    QCOMPARE(text("txStopButton"), QStringLiteral("Stop"));
    QCOMPARE(item("txStopButton")->property("mColor").value<QColor>(), LightRed);
    QCOMPARE(text("txStatusLine"), QStringLiteral("Waiting for ACK..."));
    reportLastTransmission();
    QTRY_COMPARE(text("txStatusLine"), QStringLiteral("Transmission complete!"));
}

void TestTxView::stopWhileAcknowledgementAwaited()
{
    QVERIFY(connectVyx2());
    QVERIFY(addPayloads(2));
    // Two clicks on the repeat box's up arrow.
    auto *up = item("txRepeatBox")->property("up").value<QObject *>();
    QVERIFY(up);
    QQuickItem *upArrow = up->property("indicator").value<QQuickItem *>();
    QVERIFY(m_bench->click(upArrow));
    QVERIFY(m_bench->click(upArrow));
    QCOMPARE(item("txRepeatBox")->property("value").toInt(), 3);
    QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
    QTRY_VERIFY(tx()->ackPending());
    QCOMPARE(text("txRepeatProgress"), QStringLiteral("<b>0</b>/3"));
    QVERIFY(!isEnabled("txAddButton"));

    // Without an acknowledgement option nothing empties the module's queue:
    // the stop waits for the report.
    QVERIFY(m_bench->click(QStringLiteral("txStopButton")));
    QTRY_VERIFY(!tx()->sequenceRunning());
    QVERIFY(tx()->ackPending());
    QCOMPARE(text("txStopButton"), QStringLiteral("Stopping..."));
    QVERIFY(!isEnabled("txStopButton"));
    QVERIFY(isShown("txStoppingBusy"));
    QVERIFY(!isShown("txStartButton"));
    QVERIFY(!isEnabled("txAddButton"));
    QVERIFY(isShown("txStatusLine"));
    QCOMPARE(text("txStatusLine"), QStringLiteral("Waiting for ACK..."));

    reportLastTransmission();
    QTRY_VERIFY(!tx()->ackPending());
    QTRY_VERIFY(isShown("txStartButton"));
    QVERIFY(!isShown("txStopButton"));
    QVERIFY(!isShown("txStoppingBusy"));
    QVERIFY(isEnabled("txAddButton"));
    // The repeat count stays as set.
    QCOMPARE(m_bench->item("txRepeatBox")->property("value").toInt(), 3);
}

void TestTxView::errorDialog_data()
{
    QTest::addColumn<bool>("passFile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("link");

    QTest::newRow("pre-pass without passes")
            << true << "Error: No prepass data imported.\nPlease import data as a CSV file retrieved from ArgosWeb."
            << true;
    QTest::newRow("payload of a wrong size")
            << false
            << "Payload P0 (A1B2C3) is not correctly formatted.\r\nLength must be " + Lda2Sizes
                    + " bytes\r\n(minus two bytes if ack or downlink options are enabled)."
            << false;
}

void TestTxView::errorDialog()
{
    QFETCH(bool, passFile);
    QFETCH(QString, title);
    QFETCH(bool, link);

    QVERIFY(connectVyx2());
    QVERIFY(addPayloads(1));
    if (passFile) {
        tx()->setSelectedProfile(TxManager::PREPASS);
    } else {
        m_bench->manager()->getRadioConfig();
        QVERIFY(storeMessage(0, QStringLiteral("A1B2C3")));
    }
    LinkRecorder links;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
    const auto unsetHandler = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });

    QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
    QObject *dialog = m_bench->object(QStringLiteral("txErrorDialog"));
    QTRY_VERIFY(UiTestBench::isShown(dialog));
    QCOMPARE(dialog->property("title").toString(), title);
    QCOMPARE(text("txErrorDialogTitle"), title);
    QCOMPARE(isShown("txErrorLink"), link);
    QVERIFY(!tx()->sequenceRunning());
    if (link) {
        QVERIFY(m_bench->click(item("txErrorLink")));
        QTRY_COMPARE(links.opened, (QList<QUrl> { QUrl(QStringLiteral("https://argos-system.cls.fr/")) }));
    }
    QVERIFY(m_bench->click(m_bench->itemWithText(dialog, QStringLiteral("OK"))));
    QTRY_VERIFY(!UiTestBench::isShown(dialog));
    QVERIFY(isShown("txStartButton"));
}

void TestTxView::rowAddedDuringASequence()
{
    QVERIFY(connectVyx2());
    QVERIFY(addPayloads(2));
    QVERIFY(m_bench->click(QStringLiteral("txStartButton")));
    // While the report is awaited, nothing can be added.
    QTRY_VERIFY(tx()->ackPending());
    QVERIFY(!isEnabled("txAddButton"));
    reportLastTransmission();
    reportEachTransmission();
    QTRY_COMPARE(sequenceState(), waitingAt(1));

    // Between two transmissions: added, it does not become current, and it
    // can be edited before the sequence reaches it.
    QVERIFY(isEnabled("txAddButton"));
    QVERIFY(addPayloads(1));
    QCOMPARE(item("txPayloadList")->property("currentIndex").toInt(), 1);
    QVERIFY(isEnabled("txPayloadField", 2));
    QVERIFY(storeMessage(2, QStringLiteral("a1b2c3d4")));
    QCOMPARE(payloads()->getMessage(2), QStringLiteral("A1B2C3D4"));

    QVERIFY(fireSchedule());
    QTRY_COMPARE(sequenceState(), waitingAt(2));
    QVERIFY(!isEnabled("txPayloadField", 2));
    QVERIFY(fireSchedule());
    QTRY_COMPARE(text("txStatusLine"), QStringLiteral("Transmission complete!"));
    QCOMPARE(transmitted(), (QStringList { "00000000", "00000001", "A1B2C3D4" }));
    QVERIFY(m_bench->click(QStringLiteral("txStopButton")));
    QTRY_VERIFY(isShown("txStartButton"));
}

QTEST_MAIN(TestTxView)
#include "tst_txview.moc"
