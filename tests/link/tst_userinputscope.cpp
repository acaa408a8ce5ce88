#include "userinputscope.h"
#include "windowsystemevents.h"

#include <QGuiApplication>
#include <QShortcut>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <vector>

using Scopes = QList<UserInputScope::Input>;

namespace {

// A window that counts what reaches it.
class CountingWindow : public QWindow
{
public:
    int clicks = 0;
    int keys = 0;
    int closes = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *) override { ++clicks; }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QWindow::closeEvent(event);
    }
};

} // namespace

// The user's input during a wait, as the window system delivers it: queued,
// then handled (or dropped) when the program processes its events.
class TestUserInputScope : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void innermostScopeDecides_data();
    void innermostScopeDecides();
    void closeRequestGoesThrough();

private:
    // A click, a key press and a shortcut's key, from the window system, and
    // the program's processing of them; what reached the window is counted.
    void actAndProcess();

    std::unique_ptr<CountingWindow> m_window;
    std::unique_ptr<QShortcut> m_shortcut;
    int m_shortcuts = 0;
};

void TestUserInputScope::init()
{
    m_window = std::make_unique<CountingWindow>();
    m_window->resize(100, 100);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_shortcuts = 0;
    m_shortcut = std::make_unique<QShortcut>(QKeySequence(Qt::CTRL | Qt::Key_K), m_window.get());
    m_shortcut->setContext(Qt::ApplicationShortcut);
    connect(m_shortcut.get(), &QShortcut::activated, this, [this] { ++m_shortcuts; });
}

void TestUserInputScope::cleanup()
{
    m_shortcut.reset();
    m_window.reset();
}

void TestUserInputScope::actAndProcess()
{
    WindowSystem::click(m_window.get(), QPointF(50, 50));
    WindowSystem::keyClick(m_window.get(), Qt::Key_A);
    WindowSystem::keyClick(m_window.get(), Qt::Key_K, Qt::ControlModifier);
    // Everything the window system queued, as a wait's event processing does.
    QWindowSystemInterface::flushWindowSystemEvents();
}

void TestUserInputScope::innermostScopeDecides_data()
{
    QTest::addColumn<Scopes>("scopes"); // the outermost first
    QTest::addColumn<bool>("taken");

    QTest::newRow("no wait") << Scopes() << true;
    QTest::newRow("excluded") << Scopes { UserInputScope::Excluded } << false;
    QTest::newRow("taken") << Scopes { UserInputScope::Taken } << true;
    QTest::newRow("excluded, twice") << Scopes { UserInputScope::Excluded, UserInputScope::Excluded } << false;
    // A wake-up wait inside an answer wait.
    QTest::newRow("taken inside excluded") << Scopes { UserInputScope::Excluded, UserInputScope::Taken } << true;
    // A request made inside that wake-up wait.
    QTest::newRow("excluded inside taken inside excluded")
            << Scopes { UserInputScope::Excluded, UserInputScope::Taken, UserInputScope::Excluded } << false;
}

void TestUserInputScope::innermostScopeDecides()
{
    QFETCH(Scopes, scopes);
    QFETCH(bool, taken);

    {
        std::vector<std::unique_ptr<UserInputScope>> open;
        for (const UserInputScope::Input input : std::as_const(scopes))
            open.push_back(std::make_unique<UserInputScope>(input));
        actAndProcess();
        const int expected = taken ? 1 : 0;
        QCOMPARE(m_window->clicks, expected);
        QCOMPARE(m_window->keys, expected);
        QCOMPARE(m_shortcuts, expected);

        // The innermost scope ends: the one around it decides again.
        if (scopes.size() > 1) {
            open.pop_back();
            actAndProcess();
            const int enclosing = scopes.at(scopes.size() - 2) == UserInputScope::Taken ? 1 : 0;
            QCOMPARE(m_window->clicks, expected + enclosing);
            QCOMPARE(m_window->keys, expected + enclosing);
            QCOMPARE(m_shortcuts, expected + enclosing);
        }
        // As the waits return: the innermost first.
        while (!open.empty())
            open.pop_back();
    }

    // Dropped input is not replayed; once the waits are over, input is taken.
    const int before = m_window->clicks;
    actAndProcess();
    QCOMPARE(m_window->clicks, before + 1);
    QCOMPARE(m_window->keys, before + 1);
    QCOMPARE(m_shortcuts, before + 1);
}

void TestUserInputScope::closeRequestGoesThrough()
{
    const UserInputScope excluded(UserInputScope::Excluded);
    WindowSystem::requestClose(m_window.get());
    QWindowSystemInterface::flushWindowSystemEvents();
    QCOMPARE(m_window->closes, 1);
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(TestUserInputScope)
#include "tst_userinputscope.moc"
