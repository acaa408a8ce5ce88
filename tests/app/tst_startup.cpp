/*
 * Tests the start-up in two ways: inside this process, through a UiTestBench made afresh for each
 * data row, and in a child process, which is this same executable run again with a special option.
 * main() chooses between the two from its arguments. The child answers through its exit code, its
 * stderr and one line on stdout with the number of windows shown, which an event filter counts.
 * runChild() gathers these into a ChildResult, and the tests compare it. The filter is installed
 * in both modes, but only the child prints its count.
 */
#include "serialportmanager.h"
#include "startup.h"
#include "tempworkingdir.h"
#include "uitestbench.h"
#include "vyxmanager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

// The child mode of this test program: the real start-up with the main QML
// file given on the command line, in a process of its own, so that the exit
// code and the output are the program's.
constexpr char ChildRunOption[] = "--run-main";

// A plain global, because the post routine that prints it takes no arguments.
int shownWindows = 0;

class ExposeCounter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application object, the filter sees the events of every object in the
        // GUI thread, so the cast leaves out receivers that are no windows. A window hidden and
        // shown again counts twice.
        if (event->type() == QEvent::Show && qobject_cast<QWindow *>(watched))
            ++shownWindows;
        // False passes the event on; true would keep it from the window.
        return false;
    }
};

// Runs while the application object is being destroyed, when no more windows can be shown, so the
// count is final.
void reportShownWindows()
{
    std::fprintf(stdout, "windows shown: %d\n", shownWindows);
    // In the child stdout is a pipe and therefore block buffered; flushing sends the line at once.
    std::fflush(stdout);
}

} // namespace

// The program's start-up (Startup): its exit code, the logging filter, the
// registrations and the context property, run as the program runs them.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exitCodeOfTheProgram_data();
    void exitCodeOfTheProgram();
    void onlyCriticalMessagesAreShown();
    void applicationIdentity();
    void qtVersionIsReadableAnywhere();
    void enumerationsAreReadButNotCreated_data();
    void enumerationsAreReadButNotCreated();
    void everyFileSeesTheSameManager();
    void extraPortsAreListed_data();
    void extraPortsAreListed();
    void benchReportsWarnings_data();
    void benchReportsWarnings();

private:
    struct ChildResult
    {
        // Stays at -2 when the child could not be set up or started, hung or crashed. No data row
        // expects that value, so such a run fails its test.
        int exitCode = -2;
        QString out;
        QString err;
    };
    ChildResult runChild(const QByteArray &mainQml);

    // Exists from init() to cleanup(). runChild() does not use it: the child has its own process
    // and settings.
    std::unique_ptr<UiTestBench> m_bench;
};

void TestStartup::init()
{
    m_bench = std::make_unique<UiTestBench>();
    // Stored before any test calls start(), so that the start-up already finds it.
    m_bench->setSetting(QStringLiteral("firstVisit"), false);
}

void TestStartup::cleanup()
{
    // Applies to every test, so one that provokes warnings on purpose has to clear them before it
    // ends.
    QVERIFY(m_bench->noWarnings());
    m_bench.reset();
}

// Writes the QML text to a file, runs this executable on it in child mode and waits for the end.
// Each early return hands back the untouched result with its -2.
TestStartup::ChildResult TestStartup::runChild(const QByteArray &mainQml)
{
    ChildResult result;
    // Declared before the process and so destroyed after it: on a timeout QProcess first kills the
    // child, and only then is the directory removed.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("main.qml"));
    QFile qml(file);
    if (!qml.open(QIODevice::WriteOnly) || qml.write(mainQml) != mainQml.size())
        return result;
    // Closing writes out the buffered text; the child opens the file by its name and could
    // otherwise find it empty or cut short.
    qml.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // On Linux QSettings keeps its user files below this directory, so the child neither reads nor
    // changes the settings of whoever runs the tests.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // Inherited logging rules would mix with the program's own filter and make the output depend
    // on the caller's shell.
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(dir.path());
    // Exactly two arguments, since main() enters the child mode only with argc == 3. The file goes
    // as a URL because main() builds a QUrl straight from the text.
    child.start(QCoreApplication::applicationFilePath(),
                { QString::fromLatin1(ChildRunOption), QUrl::fromLocalFile(file).toString() });
    // A crashed process has finished too, but its exit code means nothing, hence the second
    // condition.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = child.exitCode();
    result.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(child.readAllStandardError());
    return result;
}

void TestStartup::exitCodeOfTheProgram_data()
{
    QTest::addColumn<QByteArray>("mainQml");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("windowShown");

    // -1 as the process sees it.
    QTest::newRow("does not compile") << QByteArray("import QtQuick\nWindow { visible: true; width: }\n") << 255
                                      << false;
    QTest::newRow("no such type") << QByteArray("import QtQuick\nNoSuchWindow { visible: true }\n") << 255 << false;
    // Component.onCompleted runs while the file is still loading, and quitting has no effect
    // before the event loop runs. Qt.callLater puts the call off until then.
    QTest::newRow("runs, exits with 0")
            << QByteArray("import QtQuick\nWindow { visible: true; Component.onCompleted: Qt.callLater(Qt.quit) }\n")
            << 0 << true;
    // Qt.callLater passes its further arguments on, so this calls Qt.exit(3).
    QTest::newRow("the event loop's code")
            << QByteArray("import QtQuick\nWindow { visible: true; Component.onCompleted: Qt.callLater(Qt.exit, 3) }\n")
            << 3 << true;
}

void TestStartup::exitCodeOfTheProgram()
{
    QFETCH(QByteArray, mainQml);
    QFETCH(int, exitCode);
    QFETCH(bool, windowShown);

    const ChildResult result = runChild(mainQml);
    QCOMPARE(result.exitCode, exitCode);
    // All of stdout is compared, so any other output fails as well. The line is expected even when
    // loading failed, then with a count of 0.
    QCOMPARE(result.out.trimmed(), QStringLiteral("windows shown: %1").arg(windowShown ? 1 : 0));
    // The engine's own load errors are warnings: not shown.
    QVERIFY2(!result.err.contains(QStringLiteral("main.qml")), qPrintable(result.err));
}

void TestStartup::onlyCriticalMessagesAreShown()
{
    const ChildResult result = runChild(R"(import QtQuick
Window {
    LoggingCategory { id: custom; name: "vyx.custom" }
    Component.onCompleted: {
        console.debug("debug-line"); console.info("info-line"); console.warn("warning-line")
        console.warn(custom, "custom-warning-line"); console.error(custom, "custom-critical-line")
        console.error("critical-line")
        Qt.callLater(Qt.quit)
    }
}
)");
    // Checked first: 0 means that the handler got as far as its last line, so a message absent
    // below was filtered and not merely never logged.
    QCOMPARE(result.exitCode, 0);
    // "warning-line" is also the end of "custom-warning-line", so one search covers the default
    // category and the custom one.
    for (const char *hidden : { "debug-line", "info-line", "warning-line" })
        QVERIFY2(!result.err.contains(QLatin1String(hidden)), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("critical-line")), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("custom-critical-line")), qPrintable(result.err));
}

void TestStartup::applicationIdentity()
{
    QVERIFY(m_bench->start());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("VyxGUI"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("4.0.2"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Ortane"));
    QVERIFY(!QCoreApplication::organizationDomain().isEmpty());
}

void TestStartup::qtVersionIsReadableAnywhere()
{
    QVERIFY(m_bench->start());
    // Only QtQml is imported, so the name has to come from the engine's context.
    QObject *object = m_bench->create("import QtQml\nQtObject { property string version: QT_VERSION }\n");
    QVERIFY(object);
    // qVersion() gives the version of the Qt library that is running, not of the one compiled
    // against.
    QCOMPARE(object->property("version").toString(), QString::fromLatin1(qVersion()));
}

void TestStartup::enumerationsAreReadButNotCreated_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("Module") << "VyxBoard" << "Module" << "Module.ROAMLET" << 4;
    QTest::newRow("Module NA") << "VyxBoard" << "Module" << "Module.NA" << 0;
    QTest::newRow("Status") << "Payload" << "Status" << "Status.ERROR" << 1;
    QTest::newRow("Profile") << "TxManager" << "Profile" << "Profile.PREPASS_ON_MODULE" << 2;
    QTest::newRow("Id") << "Sensor" << "Id" << "Id.PUSH_BUTTON" << 7;
}

void TestStartup::enumerationsAreReadButNotCreated()
{
    QFETCH(QString, module);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(int, expected);

    QVERIFY(m_bench->start());
    // The first row, for example, becomes "import VyxBoard" and "property int value:
    // Module.ROAMLET", which must read 4.
    QObject *reader = m_bench->create(
            QStringLiteral("import QtQml\nimport %1\nQtObject { property int value: %2 }\n").arg(module, value).toUtf8());
    QVERIFY(reader);
    QCOMPARE(reader->property("value").toInt(), expected);

    // A bare component keeps the expected error to itself, where it can be inspected. The URL
    // names no existing file; it serves as base address and in messages.
    QQmlComponent creator(m_bench->engine());
    creator.setData(QStringLiteral("import QtQml\nimport %1\n%2 {}\n").arg(module, type).toUtf8(),
                    QUrl(QStringLiteral("qrc:/qml/Creator.qml")));
    // The type is known (importing worked) but cannot be created.
    QVERIFY(creator.isError());
    // That wording is the engine's message for an unknown name, which would mean a missing
    // registration.
    QVERIFY2(!creator.errorString().contains(QStringLiteral("is not a type")), qPrintable(creator.errorString()));
}

void TestStartup::everyFileSeesTheSameManager()
{
    QVERIFY(m_bench->start());
    const QByteArray reader = "import QtQml\nimport com.ortane.qml\nQtObject { property QtObject manager: VyxManager; "
                              "property int expert: VyxManager.EXPERT }\n";
    // Two objects from two separate texts: a manager made anew for each importing file would show
    // as different pointers.
    QObject *first = m_bench->create(reader);
    QObject *second = m_bench->create("// another file\n" + reader);
    QVERIFY(first && second);
    QVERIFY(m_bench->manager());
    QCOMPARE(first->property("manager").value<QObject *>(), m_bench->manager());
    QCOMPARE(second->property("manager").value<QObject *>(), m_bench->manager());
    QCOMPARE(first->property("expert").toInt(), int(VyxManager::EXPERT));
    // The engine owns it: it has no parent.
    QVERIFY(!m_bench->manager()->parent());
}

void TestStartup::extraPortsAreListed_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QStringList>("ports");

    QTest::newRow("unset") << QByteArray() << QStringList();
    QTest::newRow("one") << QByteArray("/dev/pts/9") << QStringList { "/dev/pts/9" };
    // Split at the colons this gives "", "/dev/pts/9", "", "/tmp/vyx-sim" and ""; the two that are
    // not empty remain, in their order.
    QTest::newRow("two, empty parts dropped") << QByteArray(":/dev/pts/9::/tmp/vyx-sim:")
                                              << QStringList { "/dev/pts/9", "/tmp/vyx-sim" };
}

void TestStartup::extraPortsAreListed()
{
    QFETCH(QByteArray, variable);
    QFETCH(QStringList, ports);

    // A null array stands for no variable at all, which is not the same as a variable with an
    // empty value.
    if (variable.isNull())
        qunsetenv(Startup::ExtraPortsVariable);
    else
        qputenv(Startup::ExtraPortsVariable, variable);
    const Startup::Options options = Startup::optionsFromEnvironment();
    // Removed before the first comparison, because a failing QCOMPARE returns at once and would
    // leave the variable to later tests.
    qunsetenv(Startup::ExtraPortsVariable);
    QCOMPARE(options.extraPorts, ports);
    QCOMPARE(options.mainQml, QUrl(QStringLiteral("qrc:/qml/main.qml")));

    QVERIFY(m_bench->start(options.mainQml, options.extraPorts));
    SerialPortManager *serialPort = m_bench->manager()->serialPort();
    const QStringList listed = serialPort->portListModel()->stringList();
    // Takes the tail of the list: with 5 ports listed and 2 extra ones, mid(3) gives the last two.
    // Without extra ports both sides are empty.
    QCOMPARE(listed.mid(listed.size() - ports.size()), ports);
    // The system's ports before them, listed while the window loaded.
    QCOMPARE(listed, PortListing::listNow() + ports);
    // Also after "Refresh list".
    QVERIFY(m_bench->click(QStringLiteral("refreshPortsButton")));
    const QStringList refreshed = serialPort->portListModel()->stringList();
    QCOMPARE(refreshed.mid(refreshed.size() - ports.size()), ports);
}

void TestStartup::benchReportsWarnings_data()
{
    QTest::addColumn<QByteArray>("qml");

    QTest::newRow("binding loop") << QByteArray("import QtQuick\nItem { width: height + 1; height: width + 1 }\n");
    QTest::newRow("missing image")
            << QByteArray("import QtQuick\nImage { source: \"qrc:/images/no-such-image.svg\" }\n");
    QTest::newRow("failed font") << QByteArray("import QtQuick\nFontLoader { source: \"qrc:/fonts/none.ttf\" }\n");
    QTest::newRow("script error") << QByteArray("import QtQml\nQtObject { property int n: undefinedName.length }\n");
}

// The bench sees what the start-up's filter hides from the user.
void TestStartup::benchReportsWarnings()
{
    QFETCH(QByteArray, qml);

    QVERIFY(m_bench->start());
    // Makes sure that what is found below comes from this row's QML and not from the start-up.
    QVERIFY(m_bench->warnings().isEmpty());
    m_bench->create(qml);
    // Polls while the event loop runs, as a warning need not be there when create() returns.
    QTRY_VERIFY(!m_bench->warnings().isEmpty());
    // Otherwise cleanup() would fail the test for the very warnings it wanted.
    m_bench->clearWarnings();
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], ChildRunOption) == 0) {
        Startup::Options options;
        options.mainQml = QUrl(QString::fromLocal8Bit(argv[2]));
        // Registered before the application object exists; the object's destructor calls it.
        qAddPostRoutine(reportShownWindows);
        // No application object is made in this branch, since a process can have only one and the
        // start-up is to run as in the program.
        return Startup::run(argc, argv, options);
    }
    QGuiApplication app(argc, argv);
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

// Counts the windows the child shows, from the application object's creation on.
static void installExposeCounter()
{
    // The application object owns the filter and deletes it with itself.
    qApp->installEventFilter(new ExposeCounter(qApp));
}
// Has the function called during the construction of the application object, before any start-up
// code can show a window.
Q_COREAPP_STARTUP_FUNCTION(installExposeCounter)

#include "tst_startup.moc"
