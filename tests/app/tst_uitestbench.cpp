#include "uitestbench.h"

#include <QQuickItem>
#include <QtTest>

// The bench's click, on a small window of its own: it lands where the item
// is drawn, and fails when the press goes to something drawn over the item
// (a sibling above it, a modal popup's overlay) rather than to the item, to
// one inside it, or to the control it is part of.
class TestUiTestBench : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clickLandsWhereTheItemIsDrawn_data();
    void clickLandsWhereTheItemIsDrawn();

private:
    std::unique_ptr<UiTestBench> m_bench;
};

namespace {

const char *const Harness = R"(
import QtQuick
import QtQuick.Controls

Window {
    width: 400
    height: 300
    visible: true

    component CountingButton: Button {
        property int clicks: 0
        width: 120
        onClicked: clicks++
    }

    CountingButton {
        objectName: "free"
        x: 10; y: 10
        text: "Free"
    }

    CountingButton {
        objectName: "covered"
        x: 10; y: 60
        text: "Covered"
    }
    CountingButton {
        objectName: "cover"
        x: 10; y: 60
        text: "Cover"
    }

    CountingButton {
        objectName: "underLabel"
        x: 10; y: 110
        text: "Under a label"
    }
    Label {
        x: 10; y: 110
        width: 120
        text: "A label over it"
    }

    ItemDelegate {
        objectName: "delegate"
        x: 10; y: 160
        checkable: true
        contentItem: Label {
            objectName: "delegateName"
            text: "P0"
        }
    }

    CountingButton {
        objectName: "disabled"
        x: 10; y: 210
        enabled: false
        text: "Disabled"
    }

    CountingButton {
        objectName: "popupOpener"
        x: 200; y: 10
        text: "Open"
        onClicked: popup.open()
    }
    Popup {
        id: popup
        objectName: "popup"
        x: 200; y: 100
        modal: true

        CountingButton {
            objectName: "inPopup"
            text: "In the popup"
        }
    }
}
)";

} // namespace

void TestUiTestBench::init()
{
    m_bench = std::make_unique<UiTestBench>();
    QVERIFY(m_bench->start());
    QVERIFY(m_bench->create(Harness));
}

void TestUiTestBench::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

void TestUiTestBench::clickLandsWhereTheItemIsDrawn_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("popupOpen");
    QTest::addColumn<bool>("landed"); // what click() returns
    QTest::addColumn<bool>("acted"); // whether the target's control did its work

    QTest::newRow("free") << "free" << false << true << true;
    QTest::newRow("a button drawn over it") << "covered" << false << false << false;
    QTest::newRow("a label drawn over it") << "underLabel" << false << true << true;
    QTest::newRow("a delegate's label") << "delegateName" << false << true << true;
    QTest::newRow("disabled") << "disabled" << false << true << false;
    QTest::newRow("behind a modal popup") << "free" << true << false << false;
    QTest::newRow("in the popup") << "inPopup" << true << true << true;
}

void TestUiTestBench::clickLandsWhereTheItemIsDrawn()
{
    QFETCH(QString, target);
    QFETCH(bool, popupOpen);
    QFETCH(bool, landed);
    QFETCH(bool, acted);

    QObject *popup = m_bench->object("popup");
    if (popupOpen) {
        QVERIFY(m_bench->click("popupOpener"));
        QTRY_VERIFY(popup->property("opened").toBool());
    }
    QCOMPARE(m_bench->click(target), landed);
    QObject *control = m_bench->object(target == "delegateName" ? "delegate" : target);
    QCOMPARE(control->property(target == "delegateName" ? "checked" : "clicks").toInt(), acted ? 1 : 0);

    // Closed as a user closes it, before the window goes.
    if (popup->property("visible").toBool())
        m_bench->keyClick(Qt::Key_Escape);
    QTRY_VERIFY(!popup->property("visible").toBool());
}

QTEST_MAIN(TestUiTestBench)
#include "tst_uitestbench.moc"
