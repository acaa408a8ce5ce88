#include "simulatedboard.h"
#include "txmanager.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_DECLARE_METATYPE(TxManager::Profile)

// Every field that writes to the device, through the real window, against a
// board that refuses the write (an ERROR answer) or never answers it: the
// field shows the value in force again, as it was before the edit, and not
// the value the device did not take.
class TestRefusedWrites : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldShowsTheValueInForce_data();
    void fieldShowsTheValueInForce();

private:
    // What the field shows: a combo box its current entry, a text field its text.
    QString shownValue(const QString &field) const;
    // Until the window has drawn what changed, so that a click finds the
    // controls where the user sees them.
    bool settle() const;

    std::unique_ptr<UiTestBench> m_bench;
};

void TestRefusedWrites::init()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    // The settings page shows the module settings in expert mode only.
    m_bench->setSetting(QStringLiteral("mode"), int(VyxManager::EXPERT));
    // A radio configuration file for LDK, so that applying LDK writes it.
    QFile ldk(QDir::current().filePath(QStringLiteral("rconf/radio_conf_1_0_2_LDK.bin")));
    QVERIFY(ldk.open(QIODevice::WriteOnly));
    ldk.write(QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
    ldk.close();
    QVERIFY(m_bench->start());
}

void TestRefusedWrites::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

QString TestRefusedWrites::shownValue(const QString &field) const
{
    QObject *object = m_bench->object(field);
    if (!object)
        return QStringLiteral("<no %1>").arg(field);
    const QVariant entry = object->property("currentText");
    return (entry.isValid() ? entry : object->property("text")).toString();
}

bool TestRefusedWrites::settle() const
{
    QSignalSpy drawn(m_bench->window(), &QQuickWindow::frameSwapped);
    m_bench->window()->update();
    return drawn.wait();
}

void TestRefusedWrites::fieldShowsTheValueInForce_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<int>("profile"); // selected after connecting; -1: as it is
    QTest::addColumn<QStringList>("steps"); // clicks that bring the field into view
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input"); // typed, or the entry chosen in a combo box
    QTest::addColumn<QString>("setButton");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("silent"); // the board says nothing, else ERROR

    const int module = TxManager::PREPASS_ON_MODULE;
    for (const bool silent : { false, true }) {
        const auto row = [silent](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", name, silent ? "unanswered" : "refused");
        };
        row("latitude") << VyxBoard::VYX2 << module << QStringList() << "latitudeField" << "12.5"
                        << "positionSetButton" << int(AtCmdHandler::POS) << silent;
        row("longitude") << VyxBoard::VYX2 << module << QStringList() << "longitudeField" << "-20"
                         << "positionSetButton" << int(AtCmdHandler::POS) << silent;
        row("prediction duration") << VyxBoard::VYX2 << module << QStringList() << "durationField" << "7"
                                   << "predictionSetButton" << int(AtCmdHandler::PREPASS_CFG) << silent;
        row("min. elevation") << VyxBoard::VYX2 << module << QStringList() << "minElevationField" << "12.25"
                              << "predictionSetButton" << int(AtCmdHandler::PREPASS_CFG) << silent;
        row("min. pass duration") << VyxBoard::MOX << module << QStringList() << "minPassDurationField" << "30"
                                  << "predictionSetButton" << int(AtCmdHandler::PREPASS_CFG) << silent;
        row("transmit power") << VyxBoard::VYX1 << -1 << QStringList { "pageIcon" } << "txPowerCombo" << "250"
                              << "txPowerSetButton" << int(AtCmdHandler::PWR) << silent;
        row("modulation") << VyxBoard::VYX2 << -1 << QStringList { "modulationTab" } << "modulationCombo" << "LDK"
                          << "modulationSetButton" << int(AtCmdHandler::RCONF) << silent;
    }
}

void TestRefusedWrites::fieldShowsTheValueInForce()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(int, profile);
    QFETCH(QStringList, steps);
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(QString, setButton);
    QFETCH(int, command);
    QFETCH(bool, silent);

    SimulatedBoard *board = m_bench->connectBoard(module);
    QVERIFY(board);
    if (profile >= 0)
        m_bench->manager()->tx()->setSelectedProfile(TxManager::Profile(profile));
    for (const QString &step : std::as_const(steps)) {
        QVERIFY(settle());
        QVERIFY2(m_bench->click(step), qPrintable(step));
    }
    QVERIFY(settle());
    const QString inForce = shownValue(field);
    QVERIFY2(inForce != input, qPrintable(inForce));

    const auto cmdId = AtCmdHandler::CmdId(command);
    if (silent)
        board->script().setAnswer(cmdId, {});
    else
        board->script().setError(cmdId, 3);
    board->device().clearRequests();
    if (m_bench->object(field)->property("currentText").isValid())
        QVERIFY(m_bench->chooseInCombo(field, input));
    else
        QVERIFY(m_bench->typeText(field, input));
    QCOMPARE(shownValue(field), input);
    QVERIFY(settle());
    QVERIFY(m_bench->click(setButton));

    // The value went out, and the device did not take it.
    const QString written = QStringLiteral("AT+") + QString::fromLatin1(QMetaEnum::fromType<AtCmdHandler::CmdId>()
                                                                               .valueToKey(command))
            + QLatin1Char('=');
    const QStringList requests = board->device().requests();
    QVERIFY2(!requests.filter(written).isEmpty() && requests.filter(written + QLatin1Char('?')).isEmpty(),
             qPrintable(requests.join(QLatin1Char(' '))));
    QTRY_COMPARE(shownValue(field), inForce);
}

QTEST_MAIN(TestRefusedWrites)
#include "tst_refusedwrites.moc"
