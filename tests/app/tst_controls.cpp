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
#include <QQuickItem>
#include <QStringListModel>
#include <QtTest>

// The reusable controls and the helpers behind them: the copy button, the
// hexadecimal display form, the links the program opens, and outside texts
// shown as the characters they are.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hexTextForms_data();
    void hexTextForms();
    void copyButtonCopiesTheDigits_data();
    void copyButtonCopiesTheDigits();
    void onlyTheProgramsOwnLinksOpen_data();
    void onlyTheProgramsOwnLinksOpen();
    void outsideTextIsShownAsText_data();
    void outsideTextIsShownAsText();
    void numberValidatorsReadTheCLocale_data();
    void numberValidatorsReadTheCLocale();

private:
    std::unique_ptr<UiTestBench> m_bench;
};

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

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
