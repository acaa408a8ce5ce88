pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Layouts
import Settings
import Style
import com.ortane.qml
import "types" as T

// The top bar: the page icon that opens and leaves the settings page, the
// page title, and, on the dashboard, the connected board's identity with the
// disconnect button. It is a state machine over the pages (connectionPage,
// dashboardPage, settingsPage) and the only one that pushes and pops them.
C.ToolBar {
    id: topBar
    objectName: "topBar"

    required property Item dashboardPage
    required property Item settingsPage
    required property C.StackView stackView
    // The state to return to from the settings page.
    property string previousState

    readonly property string title: state === "settingsPage" ? qsTr("Settings")
                                  : state === "dashboardPage" ? (Settings.mode === VyxManager.EXPERT ? qsTr("Expert Mode")
                                                                                                      : qsTr("Basic Mode"))
                                  : qsTr("Connect your VYX Evaluation Kit (EVK)")
    readonly property string boardName: VyxManager.board ? VyxManager.board.name : ""

    // A label of the board row. The row shares what room it has out evenly
    // between its labels, from 120 up: a shorter label shows whole, a longer
    // one elides what does not fit and shows its whole text in its tooltip.
    component BoardLabel: C.Label {
        id: label

        // Its whole text's width, in the whole pixels the row lays out on;
        // none while hidden.
        readonly property real wholeWidth: visible ? Math.ceil(implicitWidth) : 0

        Layout.fillWidth: true
        Layout.preferredWidth: Math.min(wholeWidth, 120)
        Layout.maximumWidth: wholeWidth
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Style.color.ortaneDark
        font.pointSize: 11

        HoverHandler {
            id: hover
        }

        C.ToolTip {
            id: tip
            objectName: label.objectName + "ToolTip"
            x: (label.width - width) / 2
            width: Math.min(implicitWidth, label.Window.width - 2 * margins)
            text: label.text
            visible: hover.hovered && label.truncated
            delay: 500
            timeout: 3000

            contentItem: Text {
                text: tip.text
                textFormat: Text.PlainText
                font: tip.font
                wrapMode: Text.Wrap
                color: tip.M.Material.foreground
            }
        }
    }

    function toggleSettingsPage() {
        if (stackView.currentItem !== settingsPage) {
            previousState = state
            state = "settingsPage"
            stackView.push(settingsPage, C.StackView.Immediate)
        } else {
            state = previousState
            stackView.pop(C.StackView.Immediate)
        }
    }

    state: "connectionPage"
    states: [
        State { name: "connectionPage" },
        State { name: "dashboardPage" },
        State { name: "settingsPage" }
    ]

    background: Rectangle {
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Style.color.ortanePink }
            GradientStop { position: 1.0; color: Style.color.ortaneYellow }
        }
    }

    Connections {
        target: VyxManager

        function onConnected() {
            if (topBar.state !== "connectionPage")
                return
            topBar.state = "dashboardPage"
            topBar.stackView.push(topBar.dashboardPage, C.StackView.Immediate)
        }
        function onDisconnected() {
            if (topBar.stackView.currentItem === topBar.settingsPage)
                topBar.stackView.pop(C.StackView.Immediate)
            if (topBar.stackView.depth > 1)
                topBar.stackView.pop(C.StackView.Immediate)
            topBar.state = "connectionPage"
            disconnectDialog.close()
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20

        T.ToolButton {
            objectName: "pageIcon"
            icon.source: topBar.state === "settingsPage" ? "qrc:/images/return.svg" : "qrc:/images/setting.svg"
            icon.color: "white"
            onClicked: topBar.toggleSettingsPage()
        }

        C.Label {
            objectName: "pageTitle"
            text: topBar.title
            textFormat: Text.PlainText
            color: "white"
            font.bold: true
            font.pointSize: 15
        }

        RowLayout {
            objectName: "boardRow"

            // At the right end, as wide as its buttons and whole labels, or
            // as the bar has room for: its labels give way, never its buttons.
            Layout.fillWidth: true
            Layout.maximumWidth: hwInfoButton.implicitWidth + idLabel.wholeWidth + serialLabel.wholeWidth
                                 + addrLabel.wholeWidth + portLabel.wholeWidth + disconnectButton.implicitWidth
            Layout.alignment: Qt.AlignRight
            spacing: 0
            visible: topBar.state === "dashboardPage"

            T.ToolButton {
                id: hwInfoButton
                objectName: "hwInfoButton"
                icon.source: "qrc:/images/refresh.svg"
                icon.color: Style.color.ortaneDark
                C.ToolTip.text: qsTr("Request VYX info")
                onClicked: VyxManager.getHwInfo()
            }
            BoardLabel {
                id: idLabel
                objectName: "boardIdLabel"
                text: VyxManager.board ? "ID: " + VyxManager.board.id + ", FW: " + VyxManager.board.firmwareVersion + ", " : ""
            }
            BoardLabel {
                id: serialLabel
                objectName: "boardSerialLabel"
                visible: g_vyx1ModuleSelected // qmllint disable unqualified
                text: VyxManager.board ? "S/N: " + VyxManager.board.serialNumber + ", " : ""
            }
            BoardLabel {
                id: addrLabel
                objectName: "boardAddrLabel"
                visible: g_vyx2ModuleSelected || g_moxModuleSelected // qmllint disable unqualified
                text: VyxManager.board ? "ADDR: " + VyxManager.board.addr + ", " : ""
            }
            BoardLabel {
                id: portLabel
                objectName: "boardPortLabel"
                text: VyxManager.board ? VyxManager.board.name + " connected to " + VyxManager.board.port : ""
                font.bold: true
            }
            T.ToolButton {
                id: disconnectButton
                objectName: "disconnectButton"
                icon.source: "qrc:/images/on_off.svg"
                icon.color: Style.color.ortaneDark
                onClicked: disconnectDialog.open()
            }
        }
    }

    T.LazyDialog {
        id: disconnectDialog
        host: topBar.contentItem

        component: C.Dialog {
            id: dialog
            objectName: "disconnectDialog"

            x: topBar.width - width - 20
            y: (topBar.height - height) / 2
            width: 300
            modal: true
            title: qsTr("Disconnect ") + topBar.boardName + "?"
            onClosed: disconnectBusy.visible = false

            header: C.Label {
                text: dialog.title
                textFormat: Text.PlainText
                padding: 24
                bottomPadding: 0
                font.bold: true
                font.pixelSize: 16
            }

            // OK stays in the dialog while the manager disconnects (it may wait for
            // a satellite acknowledgement); the disconnection closes the dialog.
            footer: C.DialogButtonBox {
                C.Button {
                    objectName: "disconnectOkButton"
                    text: qsTr("OK")
                    flat: true
                    onClicked: {
                        disconnectBusy.visible = true
                        VyxManager.disconnect()
                    }
                }
                C.Button {
                    objectName: "disconnectCancelButton"
                    text: qsTr("Cancel")
                    flat: true
                    onClicked: dialog.close()
                }
            }

            C.BusyIndicator {
                id: disconnectBusy
                objectName: "disconnectBusy"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 34
                height: 34
                visible: false
                running: visible
            }
        }
    }
}
