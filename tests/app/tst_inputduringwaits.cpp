#include "simulatedboard.h"
#include "uitestbench.h"
#include "vyxmanager.h"
#include "windowsystemevents.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using Cmd = AtCmdHandler;

namespace {

// A click in the middle of the item, as the window system delivers it; false
// when the item is not shown.
bool clickAsTheUser(QQuickItem *item)
{
    if (!item || !item->window() || !item->isVisible())
        return false;
    WindowSystem::click(item->window(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    return true;
}

} // namespace

// The user's input while the program waits for a board's answer, delivered
// as the window system delivers it: left out, for good.
class TestInputDuringWaits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clickDuringAnAnswerWaitIsDropped();

private:
    std::unique_ptr<UiTestBench> m_bench;
};

void TestInputDuringWaits::init()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    QVERIFY(m_bench->start());
}

void TestInputDuringWaits::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// A click made while a request waits for its answer does nothing, neither
// then nor once the wait is over; the next click, made after it, acts.
void TestInputDuringWaits::clickDuringAnAnswerWaitIsDropped()
{
    SimulatedBoard *board = m_bench->connectBoard(VyxBoard::ROAMLET);
    QVERIFY(board);
    // The periodic profile's redundancy has a Get of its own on the Roamlet.
    QVERIFY(m_bench->click(QStringLiteral("periodicRadio")));
    QTRY_VERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("periodicRedundancyGetButton"))));
    board->script().setAnswer(Cmd::VYX_REDUN, {});
    board->device().clearRequests();
    const QString redundancyQuery = QStringLiteral("AT+VYX_REDUN=?");

    // The sensors' Get, clicked while the redundancy's Get waits a second
    // for the silent board.
    bool clickedDuringTheWait = false;
    m_bench->whileBlocked([board] { return !board->device().requests().isEmpty(); }, [&] {
        clickedDuringTheWait = clickAsTheUser(m_bench->item(QStringLiteral("sensorsRefreshButton")));
    });
    QVERIFY(m_bench->click(QStringLiteral("periodicRedundancyGetButton")));
    QVERIFY(clickedDuringTheWait);
    QCOMPARE(board->device().requests(), QStringList { redundancyQuery });

    // The window system's events are handled in their order: once the next
    // click has acted, the one before it would have too.
    QVERIFY(clickAsTheUser(m_bench->item(QStringLiteral("periodicRedundancyGetButton"))));
    QTRY_VERIFY(board->device().requests().size() > 1 && board->device().requests().constLast() == redundancyQuery);
    QCOMPARE(board->device().requests(), QStringList({ redundancyQuery, redundancyQuery }));
}

QTEST_MAIN(TestInputDuringWaits)
#include "tst_inputduringwaits.moc"
