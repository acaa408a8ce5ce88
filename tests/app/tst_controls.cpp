#include "externallinks.h"
#include "hextext.h"
#include "linkrecorder.h"
#include "serialportmanager.h"
#include "simulatedboard.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QStringListModel>
#include <QtTest>

// The reusable controls and the helpers behind them: the copy button, the
// hexadecimal display form, the links the program opens, and outside texts
// shown as the characters they are.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hexTextForms_data();
    void hexTextForms();
    void copyButtonCopiesTheDigits_data();
    void copyButtonCopiesTheDigits();
    void copiedShowsAtOnce_data();
    void copiedShowsAtOnce();
    void onlyTheProgramsOwnLinksOpen_data();
    void onlyTheProgramsOwnLinksOpen();
    void outsideTextIsShownAsText_data();
    void outsideTextIsShownAsText();
    void numberValidatorsReadTheCLocale_data();
    void numberValidatorsReadTheCLocale();
    void fieldShowsItsStartWhileNotEdited_data();
    void fieldShowsItsStartWhileNotEdited();

private:
    std::unique_ptr<UiTestBench> m_bench;
};

void TestControls::initTestCase()
{
    // Controls follow the pointer as on a desktop, which the offscreen platform is not.
    QGuiApplication::styleHints()->setUseHoverEffects(true);
}

void TestControls::init()
{
    m_bench = std::make_unique<UiTestBench>();
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
    QVERIFY(m_bench->start());
}

void TestControls::cleanup()
{
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

void TestControls::hexTextForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("one digit") << "A" << "A";
    QTest::newRow("one pair") << "A1" << "A1 ";
    QTest::newRow("pairs") << "A1B2C3" << "A1 B2 C3 ";
    QTest::newRow("odd last digit") << "A1B2C" << "A1 B2 C";
}

void TestControls::hexTextForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    QCOMPARE(HexText::spaced(stored), shown);
    QCOMPARE(HexText::compact(shown), stored);
    QCOMPARE(HexText::compact(QStringLiteral(" \tA1\n B2  ")), QStringLiteral("A1B2"));
}

void TestControls::copyButtonCopiesTheDigits_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("masked");
    QTest::addColumn<QString>("copied");

    QTest::newRow("spaced pairs") << "70 B3 D5 49 " << "" << "70B3D549";
    QTest::newRow("tabs and line feeds") << "01\t02\n03" << "" << "010203";
    // A masking display hands over the text it stands for.
    QTest::newRow("masked display") << "** ** ** " << "A1B2C3" << "A1B2C3";
}

void TestControls::copyButtonCopiesTheDigits()
{
    QFETCH(QString, source);
    QFETCH(QString, masked);
    QFETCH(QString, copied);

    QObject *window = m_bench->create(R"(import QtQuick
import "types" as T
T.ApplicationWindow {
    property string value
    property string unmasked
    width: 400; height: 100; visible: true
    Row {
        T.TextEdit { id: display; objectName: "display"; text: value }
        T.CopyToolButton {
            objectName: "copyButton"
            inputTextEdit: display
            sourceText: unmasked.length > 0 ? unmasked : display.text
        }
    }
}
)");
    QVERIFY(window);
    window->setProperty("value", source);
    window->setProperty("unmasked", masked);
    QGuiApplication::clipboard()->clear();
    QVERIFY(m_bench->click(QStringLiteral("copyButton")));
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);

    // The display keeps its text, and follows its source later on.
    QObject *display = m_bench->object(QStringLiteral("display"));
    QCOMPARE(display->property("text").toString(), source);
    window->setProperty("value", QStringLiteral("FF EE "));
    QCOMPARE(display->property("text").toString(), QStringLiteral("FF EE "));

    // "Copied!" at once, for a second; then the tooltip is the button's again.
    QObject *button = m_bench->object(QStringLiteral("copyButton"));
    QVERIFY(button->property("copied").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!button->property("copied").toBool(), 3000);
}

void TestControls::copiedShowsAtOnce_data()
{
    QTest::addColumn<VyxBoard::Module>("board");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hoverText");

    QTest::newRow("select and copy all logs") << VyxBoard::VYX2 << "" << "logViewCopyButton"
                                              << "Select and copy all logs";
    QTest::newRow("RX view") << VyxBoard::VYX2 << "" << "rxViewCopyButton" << "Select and copy all logs";
    QTest::newRow("copy button") << VyxBoard::ROAMLET << "loraTab" << "devEuiCopyButton" << "Copy";
}

// Clicked at once after the pointer came onto it, well inside the hover's
// delay, a copy control says "Copied!" without waiting out that delay, for a
// second, and its tooltip is then its own again.
void TestControls::copiedShowsAtOnce()
{
    QFETCH(VyxBoard::Module, board);
    QFETCH(QString, tab);
    QFETCH(QString, button);
    QFETCH(QString, hoverText);

    QVERIFY(m_bench->connectBoard(board));
    if (!tab.isEmpty()) {
        QVERIFY(m_bench->click(tab));
        QTRY_VERIFY(m_bench->item(tab)->property("checked").toBool());
    }
    QQuickItem *copy = m_bench->item(button);
    QTRY_VERIFY(UiTestBench::isShown(copy));
    const auto attached = [copy](const char *name) {
        return QQmlProperty(copy, QStringLiteral("C.ToolTip.") + QLatin1String(name), qmlContext(copy)).read();
    };
    QObject *tip = attached("toolTip").value<QObject *>();
    QVERIFY(tip);

    // Onto the button, then a click before the hover's delay has run out.
    const QPoint centre = copy->mapToScene(QPointF(copy->width() / 2, copy->height() / 2)).toPoint();
    QTest::mouseMove(copy->window(), centre);
    QVERIFY(copy->property("hovered").toBool());
    QVERIFY(!tip->property("visible").toBool());
    QTest::mouseClick(copy->window(), Qt::LeftButton, Qt::NoModifier, centre);

    // Shown by the click itself, with no delay, for 1000 ms.
    QVERIFY(tip->property("visible").toBool());
    QCOMPARE(tip->property("text").toString(), QStringLiteral("Copied!"));
    QCOMPARE(tip->property("delay").toInt(), 0);
    QCOMPARE(tip->property("timeout").toInt(), 1000);
    QCOMPARE(tip->property("parent").value<QObject *>(), copy);

    // Gone after that second (and the tooltip's fading in and out), while the
    // pointer stays on the button; the button's own tooltip is back for the
    // next hover, and does not show again meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!tip->property("visible").toBool(), 5000);
    QTRY_COMPARE(attached("text").toString(), hoverText);
    QCOMPARE(attached("delay").toInt(), 500);
    QCOMPARE(attached("timeout").toInt(), 3000);
    QVERIFY(!QTest::qWaitFor([tip] { return tip->property("visible").toBool(); }, 1500));
}

void TestControls::onlyTheProgramsOwnLinksOpen_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");

    QTest::newRow("the operator's website") << ExternalLinks::operatorWebsite() << true;
    QTest::newRow("another https address") << "https://example.org/" << false;
    QTest::newRow("a look-alike") << ExternalLinks::operatorWebsite() + "../evil" << false;
    QTest::newRow("a file") << "file:///etc/passwd" << false;
    QTest::newRow("a program") << "file:///usr/bin/xterm" << false;
    QTest::newRow("plain http") << QString(ExternalLinks::operatorWebsite()).replace("https:", "http:") << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("empty") << "" << false;
}

void TestControls::onlyTheProgramsOwnLinksOpen()
{
    QFETCH(QString, link);
    QFETCH(bool, opens);

    LinkRecorder recorder;
    for (const char *scheme : { "https", "http", "file", "javascript" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    const bool result = ExternalLinks::open(link);
    for (const char *scheme : { "https", "http", "file", "javascript" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    QCOMPARE(result, opens);
    QCOMPARE(recorder.opened.size(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(recorder.opened.constFirst(), QUrl(link));
}

void TestControls::outsideTextIsShownAsText_data()
{
    QTest::addColumn<QString>("outside");

    QTest::newRow("image") << "<img src=\"file:///etc/hosts\">";
    QTest::newRow("link") << "<a href=\"https://example.org\">here</a>";
    QTest::newRow("bold") << "<b>bold</b>";
}

// A device answer or a port name reaches the labels as the characters it is.
void TestControls::outsideTextIsShownAsText()
{
    QFETCH(QString, outside);

    // The port name in the serial-error dialog's title.
    QStringListModel *ports = m_bench->manager()->serialPort()->portListModel();
    const QString port = QStringLiteral("/dev/") + outside;
    ports->setStringList(ports->stringList() << port);
    QVERIFY(m_bench->chooseInCombo(QStringLiteral("portCombo"), port));
    QVERIFY(m_bench->click(QStringLiteral("connectButton")));
    QObject *error = m_bench->shownObject(QStringLiteral("serialErrorDialog"));
    QVERIFY(error);
    QQuickItem *title = m_bench->item(QStringLiteral("serialErrorDialogTitle"));
    QCOMPARE(title->property("text").toString(), QStringLiteral("Unable to open port ") + port);
    QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(m_bench->click(m_bench->itemWithText(error, QStringLiteral("OK"))));
    QTRY_VERIFY(!error->property("visible").toBool());

    // The identity the device reports, in the top bar.
    QVERIFY(m_bench->connectBoard(VyxBoard::VYX2));
    m_bench->manager()->board()->setFirmwareVersion(outside);
    m_bench->manager()->board()->setAddr(outside);
    for (const char *name : { "boardIdLabel", "boardAddrLabel", "boardPortLabel" }) {
        QQuickItem *label = m_bench->item(QString::fromLatin1(name));
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    }
    QVERIFY(m_bench->item(QStringLiteral("boardIdLabel"))->property("text").toString().contains(outside));
}

void TestControls::numberValidatorsReadTheCLocale_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("point") << "12.5" << "12.5" << true;
    // The user's French locale would take it; the C locale does not.
    QTest::newRow("comma") << "12,5" << "12,5" << false;
    // No exponent: the "e" is refused as it is typed.
    QTest::newRow("exponent") << "1e1" << "11" << true;
    QTest::newRow("over the bound") << "300" << "300" << false;
}

void TestControls::numberValidatorsReadTheCLocale()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, acceptable);

    QVERIFY(QLocale().decimalPoint() == QStringLiteral(",")); // the tests run under fr_FR
    QVERIFY(m_bench->create(R"(import QtQuick
import "types" as T
T.ApplicationWindow {
    width: 400; height: 100; visible: true
    T.InputTextField {
        objectName: "number"
        width: 200
        validator: T.DoubleValidator { bottom: 0; top: 255; decimals: 2 }
    }
}
)"));
    QVERIFY(m_bench->typeText(QStringLiteral("number"), typed));
    QCOMPARE(m_bench->item(QStringLiteral("number"))->property("text").toString(), shown);
    QCOMPARE(m_bench->item(QStringLiteral("number"))->property("acceptableInput").toBool(), acceptable);
}

void TestControls::fieldShowsItsStartWhileNotEdited_data()
{
    QTest::addColumn<QString>("alignment");

    QTest::newRow("centred") << "AlignHCenter";
    QTest::newRow("left") << "AlignLeft";
    QTest::newRow("right") << "AlignRight";
}

// A text wider than its field shows from its first character while the field
// is not being edited: as first shown, once the user has left it, and when
// its text changes meanwhile. While it is edited, it follows the cursor.
void TestControls::fieldShowsItsStartWhileNotEdited()
{
    QFETCH(QString, alignment);

    QObject *window = m_bench->create(QStringLiteral(R"(import QtQuick
import "types" as T
T.ApplicationWindow {
    property string value: "1234567890123456789"
    width: 400; height: 200; visible: true
    Column {
        T.InputTextField { objectName: "field"; width: 80; horizontalAlignment: TextInput.%1; text: value }
        T.InputTextField { objectName: "other"; width: 80 }
    }
}
)").arg(alignment).toUtf8());
    QVERIFY(window);
    QQuickItem *field = m_bench->item(QStringLiteral("field"));
    const auto showsItsStart = [field] {
        QRectF first;
        QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
        return first.x() >= field->property("leftPadding").toReal() - 0.5;
    };
    QVERIFY(field->property("contentWidth").toReal() > field->width());
    QVERIFY(showsItsStart());

    QVERIFY(m_bench->typeText(QStringLiteral("field"), QStringLiteral("98765432109876543210")));
    QVERIFY(field->hasActiveFocus());
    QVERIFY(!showsItsStart());

    QVERIFY(m_bench->click(QStringLiteral("other")));
    QVERIFY(!field->hasActiveFocus());
    QCOMPARE(field->property("text").toString(), QStringLiteral("98765432109876543210"));
    QVERIFY(showsItsStart());

    // A new value from the device, say.
    window->setProperty("value", QStringLiteral("5555555555666666666677777"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("5555555555666666666677777"));
    QVERIFY(showsItsStart());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
