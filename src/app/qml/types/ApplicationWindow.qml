pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import Settings
import Style
import com.ortane.qml
import "../dialogs"

// Every window of the program: the main window (mIsMainWindow) and the panel
// windows. It follows the theme of Settings, and shows the wake-up dialog
// while the manager waits for the Roamlet's button. A serial error opens the
// error dialog in the main window, whose OK disconnects, and closes a panel
// window, as a disconnection does.
C.ApplicationWindow {
    id: window

    property bool mIsMainWindow: false
    // Whether the wake-up dialog follows VyxManager.board. Cleared before a
    // disconnection releases the board, set again when the next one comes.
    property bool followingBoard: true
    // The serial error last reported: the title of the error dialog.
    property string serialError

    // Every window has its own dialogs: those of a panel window are named
    // after the window, so that each can be told from the main window's.
    function dialogName(name) {
        return mIsMainWindow ? name : objectName + name.charAt(0).toUpperCase() + name.slice(1)
    }

    title: qsTr(Qt.application.name)
    font.family: barlow.name

    M.Material.theme: Settings.darkTheme ? M.Material.Dark : M.Material.Light
    M.Material.background: Settings.darkTheme ? Style.color.ortaneDark : Style.color.ortaneLight
    M.Material.primary: Settings.darkTheme ? Style.color.ortaneYellow : Style.color.lightOrange
    M.Material.accent: Style.color.ortanePink

    FontLoader {
        id: barlow
        source: Style.font.barlow
    }

    LazyDialog {
        id: serialErrorDialog
        host: window.contentItem

        component: MessageDialog {
            objectName: window.dialogName("serialErrorDialog")
            title: window.serialError
            standardButtons: C.Dialog.Ok
            onAccepted: {
                window.followingBoard = false
                VyxManager.disconnect()
            }
        }
    }

    LazyDialog {
        id: wakeUpDialog
        host: window.contentItem

        component: MessageDialog {
            objectName: window.dialogName("wakeUpDialog")
            title: qsTr("Please press wake up button")
            standardButtons: C.Dialog.Cancel
            onRejected: VyxManager.cancelModuleRequest()
        }
    }

    Connections {
        target: VyxManager

        function onUserActionRequested() {
            wakeUpDialog.open()
        }
        // Also when another window's Cancel ended the wait.
        function onUserActionEnded() {
            wakeUpDialog.close()
        }
        function onBoardChanged() {
            window.followingBoard = true
        }
        // A field commits what is typed in it when it loses the focus: before
        // the settings are saved, not once the window has gone.
        function onShuttingDown() {
            if (window.activeFocusItem)
                window.activeFocusItem.focus = false
        }
        function onDisconnected() {
            wakeUpDialog.close()
            if (!window.mIsMainWindow)
                window.close()
        }
    }

    Connections {
        target: VyxManager.board
        enabled: window.followingBoard

        // The board's setters always announce: only an awake board ends the wait.
        function onIsAwakeChanged() {
            if (VyxManager.board.isAwake)
                wakeUpDialog.close()
        }
    }

    Connections {
        target: VyxManager.serialPort

        function onSerialError(error) {
            if (!window.mIsMainWindow) {
                window.close()
                return
            }
            window.serialError = error
            serialErrorDialog.open()
        }
    }
}
