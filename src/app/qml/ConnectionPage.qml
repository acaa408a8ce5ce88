pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import Settings
import Strings
import Style
import VyxBoard
import com.ortane.qml
import "types" as T

// The first page: mode, board type, serial port and (in expert mode) baud
// rate, then Connect. It greets a first-time user with the welcome text.
Item {
    id: page
    objectName: "connectionPage"

    // The board type to connect to: the last one connected, or VYX1 when the
    // stored value names no board (an edited or damaged settings store).
    property int board: Settings.module >= Module.VYX1 && Settings.module <= Module.ROAMLET ? Settings.module
                                                                                            : Module.VYX1
    // The user chose expert mode on this page during this run.
    property bool changedToExpertMode: false
    readonly property bool expertMode: Settings.mode === VyxManager.EXPERT

    Component.onCompleted: {
        VyxManager.setMode(Settings.mode)
        if (Settings.firstVisit)
            welcomeDialog.open()
    }

    Connections {
        target: VyxManager

        function onConnected() {
            connectBusy.running = false
            Settings.module = VyxManager.board.module
        }
    }

    Connections {
        target: VyxManager.serialPort

        function onSerialError() {
            connectBusy.running = false
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 30

        T.Pane {
            Layout.alignment: Qt.AlignHCenter
            topPadding: Style.size.panelPadding
            bottomPadding: Style.size.panelPadding - 5

            RowLayout {
                spacing: 25

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop

                    T.Label {
                        text: qsTr("Mode")
                    }
                    C.RadioButton {
                        id: basicRadio
                        objectName: "basicModeRadio"
                        text: qsTr("Basic")
                        checked: Settings.mode === VyxManager.BASIC
                        onClicked: {
                            Settings.mode = VyxManager.BASIC
                            VyxManager.setMode(VyxManager.BASIC)
                            page.changedToExpertMode = false
                            baudrateCombo.currentIndex = 0
                        }
                    }
                    C.RadioButton {
                        id: expertRadio
                        objectName: "expertModeRadio"
                        text: qsTr("Expert")
                        checked: !basicRadio.checked
                        onClicked: {
                            Settings.mode = VyxManager.EXPERT
                            VyxManager.setMode(VyxManager.EXPERT)
                            page.changedToExpertMode = true
                        }
                    }
                }

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop

                    C.ButtonGroup {
                        id: boardGroup
                    }
                    T.Label {
                        text: qsTr("EVK")
                    }
                    Repeater {
                        model: [
                            { module: Module.VYX1, text: "VYX1", name: "boardRadioVYX1" },
                            { module: Module.VYX2, text: "VYX2", name: "boardRadioVYX2" },
                            { module: Module.MOX, text: "MOX (STM32WL)", name: "boardRadioMOX" },
                            { module: Module.ROAMLET, text: "Roamlet", name: "boardRadioROAMLET" }
                        ]

                        C.RadioButton {
                            required property var modelData

                            objectName: modelData.name
                            text: modelData.text
                            checked: page.board === modelData.module
                            C.ButtonGroup.group: boardGroup
                            onClicked: page.board = modelData.module
                        }
                    }
                }

                ColumnLayout {
                    spacing: 0

                    T.Label {
                        text: qsTr("COM port")
                    }
                    RowLayout {
                        C.ComboBox {
                            id: portCombo
                            objectName: "portCombo"
                            implicitWidth: 150
                            model: VyxManager.serialPort.portListModel
                            textRole: "display"
                            // Port names come from the system: shown as plain text.
                            delegate: C.ItemDelegate {
                                id: portEntry

                                required property int index
                                required property var model

                                width: portCombo.width
                                text: model.display
                                highlighted: portCombo.highlightedIndex === index
                                contentItem: C.Label {
                                    text: portEntry.model.display
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    verticalAlignment: Text.AlignVCenter
                                }
                            }
                        }
                        T.ToolButton {
                            objectName: "refreshPortsButton"
                            icon.source: "qrc:/images/refresh.svg"
                            C.ToolTip.text: qsTr("Refresh list")
                            onClicked: {
                                VyxManager.serialPort.enumerate()
                                portCombo.currentIndex = 0
                            }
                        }
                    }
                    T.Label {
                        objectName: "baudrateLabel"
                        text: qsTr("Baudrate")
                        visible: page.changedToExpertMode || page.expertMode
                    }
                    RowLayout {
                        objectName: "baudrateRow"
                        visible: page.changedToExpertMode || page.expertMode

                        C.ComboBox {
                            id: baudrateCombo
                            objectName: "baudrateCombo"
                            implicitWidth: 150
                            model: ["Default", "9600", "115200"]
                        }
                    }
                    Item {
                        Layout.fillHeight: true
                        Layout.minimumHeight: 30
                    }
                    T.Button {
                        id: connectButton
                        objectName: "connectButton"
                        Layout.alignment: Qt.AlignRight
                        Layout.preferredWidth: implicitWidth + 20
                        mText: qsTr("Connect")
                        mColor: Style.color.ortanePink
                        onClicked: {
                            connectBusy.running = true
                            VyxManager.connect(page.board, portCombo.currentText,
                                               page.expertMode ? baudrateCombo.currentText : "Default")
                        }
                    }
                }
            }
        }

        Image {
            objectName: "productLogo"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 150
            Layout.preferredHeight: 150 * (implicitWidth > 0 ? implicitHeight / implicitWidth : 1)
            fillMode: Image.PreserveAspectFit
            sourceSize.width: 300
            source: Settings.darkTheme ? "qrc:/images/ortane_logo_dark.svg" : "qrc:/images/ortane_logo_light.svg"
        }

        C.BusyIndicator {
            id: connectBusy
            objectName: "connectBusy"
            Layout.alignment: Qt.AlignHCenter
            running: false
        }
    }

    Item {
        id: noticeAnchor
        objectName: "expertNoticeAnchor"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: Style.size.boardMargin

        C.ToolTip {
            objectName: "expertNotice"
            text: qsTr("More settings available!")
            visible: expertRadio.checked && page.changedToExpertMode
            timeout: 2000
        }
    }

    C.ToolButton {
        objectName: "welcomeHelpButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        icon.source: "qrc:/images/question.svg"
        opacity: 0.5
        onClicked: welcomeDialog.open()
    }

    T.LazyDialog {
        id: welcomeDialog
        host: page

        component: C.Dialog {
            objectName: "welcomeDialog"

            modal: true
            width: page.width * 0.3
            height: width
            x: page.width - width
            y: page.height - height
            padding: 0
            onClosed: Settings.firstVisit = false

            T.TutoScroll {
                tutoText: Strings.tuto.welcome
            }
        }
    }
}
