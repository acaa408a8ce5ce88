#pragma once

// UiTestBench: the application as the program starts it, driven the way a
// user drives it, for the tests of the user interface.
//
// Writing a UI test
// -----------------
//     class TestSomeView : public QObject
//     {
//         Q_OBJECT
//         std::unique_ptr<UiTestBench> m_bench;
//     private slots:
//         void init() { m_bench = std::make_unique<UiTestBench>(); QVERIFY(m_bench->start()); }
//         void cleanup() { QVERIFY2(m_bench->noWarnings(), ""); m_bench.reset(); }
//         void somethingWorks()
//         {
//             SimulatedBoard *board = m_bench->connectBoard(VyxBoard::VYX2);
//             QVERIFY(board);
//             m_bench->click("someButton");               // by objectName
//             QTRY_VERIFY(board->requests().contains("AT+..."));
//         }
//     };
//     QTEST_MAIN(TestSomeView)   // a GUI application: QTEST_MAIN, not GUILESS
//
// Register the test in tests/app/CMakeLists.txt with vyx_add_ui_test().
//
// What the bench does:
// - start() runs Startup::start, the program's own start-up, with the default
//   main window (or another main QML file, by its URL; a small harness made
//   from QML text is what create() is for), in a throw-away per-user settings
//   store and working directory (never the user's own); stop() ends the
//   engine as the program's exit does, and a later start() sees what the run
//   stored (a "next start").
//   Settings can be written before start() with setSetting().
// - Every QML warning (the engine's warnings, binding loops, images or fonts
//   that fail to load, any warning message) is collected from the start on,
//   although the start-up's logging filter silences them for the user;
//   noWarnings() is false (and prints them) if there was any.
// - Items are found by objectName, in the windows and in their popups
//   (item(), object()); click(), typeText(), keyClick() and chooseInCombo()
//   send mouse and key events to the window at the item's position, as a
//   user would; no QML function is called and no property set.
//   fillInFileDialog() types a file into Qt Quick's file dialog and accepts it.
// - A click lands where the item is drawn, or fails: the press must go to
//   the item, to an item inside it, or to one that holds it once the item
//   lets the press through (a label to its delegate, a spin box's arrow to
//   the spin box, a disabled control to its pane), or to nothing. A press
//   that goes anywhere else (a sibling drawn over the item, a modal popup's
//   overlay) makes click() print who took it and return false; the release
//   follows all the same, as a user's would.
// - connectBoard() starts a SimulatedBoard of the type on a pseudo-terminal,
//   lists its path in serialPort.portListModel, chooses the type and the port
//   and presses the real Connect button; a Roamlet is woken by its button
//   when the manager asks for it (unless told otherwise). hangUp() makes the
//   board's line go dead.
//
// Controls that block (Connect, Get, Set...) run the manager's request inside
// the click: click() returns once the request is over. To act while a request
//   waits (e.g. on the wake-up dialog), arrange it before the click with
// whileBlocked().

#include "simulatedboard.h"
#include "tempworkingdir.h"
#include "vyxboard.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;
class VyxManager;

class UiTestBench : public QObject
{
    Q_OBJECT

public:
    enum class WakeUp {
        PressButton, // a sleeping Roamlet is woken when the manager asks
        Leave, // the test deals with the wake-up dialog itself
    };

    UiTestBench();
    ~UiTestBench() override;

    // Starts the application with this main QML file; true when its window is
    // shown and exposed.
    // `extraPorts` as the program takes them from VYX_EXTRA_PORTS.
    bool start(const QUrl &mainQml = QUrl(QStringLiteral("qrc:/qml/main.qml")),
               const QStringList &extraPorts = QStringList());
    // Whether start() returns only once the pages the window builds in the
    // background stand (the default), or at once, while they are built.
    void setPagesAwaited(bool awaited);
    // Ends the engine, and with it the windows and the VyxManager singleton.
    // The main window's closing handler runs first when `closeWindow`.
    void stop(bool closeWindow = true);

    // An object made from QML text in the running engine, as if the file lay
    // in qrc:/qml/ (so `import "types" as T` reaches the styled controls); a
    // window is shown and exposed. Owned by the engine; null (and a warning)
    // when the text does not compile.
    QObject *create(const QByteArray &qml);

    QQmlApplicationEngine *engine() const;
    QQuickWindow *window() const; // the main window
    VyxManager *manager() const; // the engine's singleton

    // The per-user settings store of the application.
    QVariant setting(const QString &key) const;
    void setSetting(const QString &key, const QVariant &value) const;

    // ---- Finding ------------------------------------------------------------
    // The object (item, popup, ...) with this objectName, in any window or
    // popup; null when there is none.
    QObject *object(const QString &objectName) const;
    QQuickItem *item(const QString &objectName) const;
    // The object with this objectName once it is shown, waiting for it (a
    // dialog, for instance, is made when it first opens); null when none is
    // shown within the wait.
    QObject *shownObject(const QString &objectName) const;
    // The first visible item under `root` whose `text` property is `text`.
    QQuickItem *itemWithText(QObject *root, const QString &text) const;
    // Shown on screen: visible, with every ancestor visible (a popup: opened).
    static bool isShown(QObject *object);

    // ---- Acting as a user ---------------------------------------------------
    // A left click in the middle of the item; false when there is no such
    // visible item, or when something drawn over the item takes the press.
    bool click(const QString &objectName);
    bool click(QQuickItem *item);
    // Clicks into the field, selects its text and types `text` over it.
    bool typeText(const QString &objectName, const QString &text);
    bool typeText(QQuickItem *field, const QString &text);
    void keyClick(int key);
    // The mouse wheel turned over the middle of the item, by `angleDelta`
    // (120 a notch; positive: up, or left), on the clock of the bench's other
    // mouse events (false: no such visible item).
    bool turnWheel(QQuickItem *item, const QPoint &angleDelta);
    // Opens the combo box and clicks the entry showing `text`.
    bool chooseInCombo(const QString &objectName, const QString &text);
    // Enters `file` in Qt Quick's own file dialog (the FileDialog with this
    // objectName, opened by the test) and accepts it, as a user does, once the
    // dialog shows; true once the dialog has closed. `file` is a full path, or
    // a name in the folder the dialog shows.
    // - NameField, in a save dialog: the dialog goes first to the folder of a
    //   full path (typed into its path field, opened with Ctrl+L, and Return);
    //   the name is typed into its "File name" field and committed with
    //   Return (Qt's field takes it only then), and its accept button is
    //   clicked (Qt labels it Open there too). The dialog hands the file over
    //   as a plain path.
    // - PathField, and any open dialog (it has no name field): the full path
    //   is typed into the path field, and Return accepts it. The dialog hands
    //   the file over as a file URL.
    enum class FileEntry { NameField, PathField };
    bool fillInFileDialog(const QString &dialogObjectName, const QString &file,
                          FileEntry entry = FileEntry::NameField);
    // Runs `action` from the event loop once `condition` holds, also while a
    // click is inside a blocking request; for acting on what a request shows.
    void whileBlocked(const std::function<bool()> &condition, const std::function<void()> &action);

    // ---- Boards -------------------------------------------------------------
    // A simulated board of the type on a pseudo-terminal, listed in the port
    // list; the bench owns it.
    SimulatedBoard *startBoard(VyxBoard::Module module);
    // Chooses the board's type and port on the connection page and presses
    // Connect; true once the click is over (the connection may have failed).
    bool pressConnect(SimulatedBoard *board);
    // startBoard(), then pressConnect().
    // The board when the dashboard is shown afterwards, else null.
    SimulatedBoard *connectBoard(VyxBoard::Module module, WakeUp wakeUp = WakeUp::PressButton);
    SimulatedBoard *board() const;
    void hangUp();
    // Disconnects as a user does: the top bar's Disconnect button, then OK in
    // its dialog; true once the manager has no board and the dialog is gone
    // (until then its overlay would catch the next click).
    bool disconnectByTheTopBar();

    // ---- Warnings -----------------------------------------------------------
    QStringList warnings() const;
    void clearWarnings();
    // True without any warning; otherwise prints them and returns false.
    bool noWarnings() const;

private:
    void onMessage(QtMsgType type, const QString &category, const QString &message);
    static void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QTemporaryDir m_store;
    TempWorkingDir m_workingDir;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<SimulatedBoard> m_board;
    QStringList m_warnings;
    // The traffic log's latest lines, for the report of a failed test.
    static constexpr int RecentLogLines = 200;
    QStringList m_recentLog;
    bool m_pagesAwaited = true;
    QtMessageHandler m_previousHandler = nullptr;
    static UiTestBench *s_current;
};
