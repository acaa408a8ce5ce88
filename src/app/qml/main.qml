import QtQuick
import QtQuick.Controls as C
import Settings
import Style
import TxManager
import VyxBoard
import com.ortane.qml
import "types" as T

// The main window: the global flags every page and view reads by name, the
// top bar, and the stack of the three pages. The pages are created with the
// window and live for the whole run; only the top bar pushes and pops them.
T.ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"

    // No transmission sequence runs and no satellite acknowledgement is awaited.
    readonly property bool g_enableInput: !VyxManager.tx.sequenceRunning && !VyxManager.tx.ackPending
    // The type of the connected board; all false without a board.
    readonly property int connectedModule: VyxManager.board ? VyxManager.board.module : Module.NA
    readonly property bool g_vyx1ModuleSelected: connectedModule === Module.VYX1
    readonly property bool g_vyx2ModuleSelected: connectedModule === Module.VYX2
    readonly property bool g_moxModuleSelected: connectedModule === Module.MOX
    readonly property bool g_roamletModuleSelected: connectedModule === Module.ROAMLET
    readonly property bool g_periodicProfileSelected: VyxManager.tx.selectedProfile === Profile.PERIODIC
    readonly property bool g_prepassProfileSelected: VyxManager.tx.selectedProfile === Profile.PREPASS
    readonly property bool g_prepassOnModuleProfileSelected: VyxManager.tx.selectedProfile === Profile.PREPASS_ON_MODULE
    // The importance option of payloads is not offered.
    readonly property bool g_importantTxOptionEnabled: false

    mIsMainWindow: true
    visible: true
    minimumWidth: Style.size.windowMinimumWidth
    minimumHeight: Style.size.windowMinimumHeight
    // A stored size below the smallest gives the smallest.
    width: Math.max(Settings.windowWidth, minimumWidth)
    height: Math.max(Settings.windowHeight, minimumHeight)

    // The program ends with this window.
    onClosing: {
        VyxManager.shutDown()
        Settings.windowHeight = height
        Settings.windowWidth = width
    }

    header: TopBar {
        dashboardPage: dashboardPage
        settingsPage: settingsPage
        stackView: stackView
    }

    C.StackView {
        id: stackView
        objectName: "pageStack"
        anchors.fill: parent
        anchors.margins: Style.size.boardMargin
        initialItem: connectionPage
    }

    ConnectionPage {
        id: connectionPage
    }

    // The dashboard and the settings page are built in the background once
    // the window shows, which keeps the start short. A board's arrival
    // completes them at once, before its connection is announced, so that
    // every view is there for its first answers.
    Loader {
        id: dashboardPage
        visible: false
        asynchronous: !VyxManager.board
        source: "DashboardPage.qml"
    }

    Loader {
        id: settingsPage
        visible: false
        asynchronous: !VyxManager.board
        source: "SettingsPage.qml"
    }
}
