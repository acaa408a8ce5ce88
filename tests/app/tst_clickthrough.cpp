#include "simulatedboard.h"
#include "uitestbench.h"
#include "vyxboard.h"
#include "vyxmanager.h"

#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// A user's tour of the whole program with each board type: connect, open
// every tab and view the board has, take every panel into its own window and
// back, visit the settings page, and disconnect, without a single QML warning
// on the way (the bench fails the case on any).
class TestClickThrough : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyTabAndView_data();
    void everyTabAndView();

private:
    // Clicks every shown item of `names`; `check` holds once the click took.
    void visit(const QStringList &names, const std::function<bool(QQuickItem *)> &check);
    void visitPanelWindows();
    void visitSettingsPage();

    std::unique_ptr<UiTestBench> m_bench;
};

void TestClickThrough::init()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
}

void TestClickThrough::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

void TestClickThrough::visit(const QStringList &names, const std::function<bool(QQuickItem *)> &check)
{
    for (const QString &name : names) {
        QQuickItem *item = m_bench->item(name);
        if (!UiTestBench::isShown(item))
            continue;
        QVERIFY2(m_bench->click(item), qPrintable(name));
        QTRY_VERIFY2(check(item), qPrintable(name));
    }
}

void TestClickThrough::visitPanelWindows()
{
    const QStringList views { QStringLiteral("logView"), QStringLiteral("rxView"),
                              QStringLiteral("txView"), QStringLiteral("sensorView") };
    for (const QString &view : views) {
        QQuickItem *button = m_bench->item(view + QStringLiteral("ExpandButton"));
        if (!UiTestBench::isShown(button))
            continue;
        auto *window = qobject_cast<QQuickWindow *>(m_bench->object(view + QStringLiteral("Window")));
        QVERIFY2(window, qPrintable(view));
        QVERIFY2(m_bench->click(button), qPrintable(view));
        QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(view));
        window->close();
        QTRY_VERIFY2(m_bench->item(view)->window() == m_bench->window(), qPrintable(view));
    }
}

void TestClickThrough::visitSettingsPage()
{
    QVERIFY(m_bench->click(QStringLiteral("pageIcon")));
    QTRY_VERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("settingsPage"))));
    QVERIFY(m_bench->click(QStringLiteral("pageIcon")));
    QTRY_VERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("dashboardPage"))));
}

void TestClickThrough::everyTabAndView_data()
{
    QTest::addColumn<VyxBoard::Module>("module");
    QTest::addColumn<VyxManager::Mode>("mode");

    const QList<VyxBoard::Module> modules { VyxBoard::VYX1, VyxBoard::VYX2, VyxBoard::MOX,
                                            VyxBoard::ROAMLET };
    for (VyxBoard::Module module : modules) {
        const QByteArray name = QMetaEnum::fromType<VyxBoard::Module>().valueToKey(module);
        QTest::newRow(name + " basic") << module << VyxManager::BASIC;
        QTest::newRow(name + " expert") << module << VyxManager::EXPERT;
    }
}

void TestClickThrough::everyTabAndView()
{
    QFETCH(VyxBoard::Module, module);
    QFETCH(VyxManager::Mode, mode);

    m_bench->setSetting(QStringLiteral("mode"), int(mode));
    QVERIFY(m_bench->start());
    QVERIFY(m_bench->connectBoard(module));

    const auto checked = [](QQuickItem *item) { return item->property("checked").toBool(); };
    visit({ QStringLiteral("profileTab"), QStringLiteral("modulationTab"), QStringLiteral("loraTab"),
            QStringLiteral("profileTab") },
          checked);
    visit({ QStringLiteral("satelliteViewToggle"), QStringLiteral("dataViewToggle") }, checked);
    visitPanelWindows();
    visitSettingsPage();
    QVERIFY(m_bench->disconnectByTheTopBar());
    QTRY_VERIFY(UiTestBench::isShown(m_bench->item(QStringLiteral("connectionPage"))));

    // And once more, so that what the first connection left behind is seen
    // by the second.
    QVERIFY(m_bench->connectBoard(module));
    QVERIFY(m_bench->disconnectByTheTopBar());
}

QTEST_MAIN(TestClickThrough)
#include "tst_clickthrough.moc"
