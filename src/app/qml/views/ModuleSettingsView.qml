import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import com.ortane.qml
import "../types" as T

// The expert module settings: the VYX1's transmit frequency and power, and a
// free AT command for any board.
ColumnLayout {
    id: view

    readonly property string frequencyText: VyxManager.board && VyxManager.board.txFrequency !== 0
                                            ? String(VyxManager.board.txFrequency / 1000000) : "NA"
    // The first choice while no board is connected; none for a power that is not a choice.
    readonly property int powerIndex: VyxManager.board ? powerCombo.indexOfValue(VyxManager.board.txPower) : 0

    GridLayout {
        objectName: "txSettingsGrid"
        Layout.fillWidth: true
        columns: 5
        rowSpacing: 0
        visible: g_vyx1ModuleSelected // qmllint disable unqualified

        C.Label {
            text: qsTr("Tx frequency <i>(MHz)</i>")
            textFormat: Text.StyledText
        }
        Item {
            Layout.fillWidth: true
        }
        T.InputTextField {
            id: frequencyField
            objectName: "txFrequencyField"
            Layout.preferredWidth: powerCombo.width
            text: view.frequencyText
            // A text that was typed but cannot be sent is dropped.
            onActiveFocusChanged: text = Qt.binding(() => view.frequencyText)
        }
        T.GetButton {
            objectName: "txFrequencyGetButton"
            onClicked: VyxManager.getTxFrequency()
        }
        T.SetButton {
            objectName: "txFrequencySetButton"
            // The frequency cannot be set.
            enabled: false
        }

        C.Label {
            text: qsTr("Tx power <i>(mW)</i>")
            textFormat: Text.StyledText
        }
        Item {
            Layout.fillWidth: true
        }
        C.ComboBox {
            id: powerCombo
            objectName: "txPowerCombo"
            implicitWidth: 150
            textRole: "text"
            valueRole: "value"
            model: [
                { value: 0, text: "NA" },
                { value: 1000, text: "1000 (default)" },
                { value: 750, text: "750" },
                { value: 500, text: "500" },
                { value: 250, text: "250" },
                { value: 100, text: "100" }
            ]
            currentIndex: view.powerIndex
            // A choice that was not sent is dropped, unless the focus went to
            // the Set button that sends it.
            onActiveFocusChanged: {
                if (!powerSetButton.activeFocus)
                    currentIndex = Qt.binding(() => view.powerIndex)
            }

            // Every report of the board's power shows it, also the same power
            // reported again after a refused Set.
            Connections {
                target: VyxManager.board

                function onTxPowerChanged() {
                    powerCombo.currentIndex = Qt.binding(() => view.powerIndex)
                }
            }
        }
        T.GetButton {
            objectName: "txPowerGetButton"
            onClicked: VyxManager.getTxPower()
        }
        T.SetButton {
            id: powerSetButton
            objectName: "txPowerSetButton"
            // "NA" is no power the module can take.
            enabled: g_enableInput && powerCombo.currentIndex >= 0 && powerCombo.currentValue !== 0 // qmllint disable unqualified
            onClicked: VyxManager.setTxPower(powerCombo.currentValue)
        }
    }

    RowLayout {
        Layout.fillWidth: true

        C.Label {
            text: qsTr("Custom AT command")
        }
        T.InputTextField {
            id: customCommandField
            objectName: "customCommandField"
            Layout.fillWidth: true
            Layout.leftMargin: 10
            C.ToolTip.text: qsTr("Enter any AT command")
            placeholderText: "AT+..."
            validator: CommandValidator {}
            onAccepted: customCommand.send()
        }
        T.SetButton {
            id: customCommand
            objectName: "customCommandSetButton"

            function send() {
                customCommandBusy.visible = true
                VyxManager.requestCustomCmd(customCommandField.text)
            }

            // The command can be sent while a transmission sequence runs.
            enabled: customCommandField.acceptableInput
            visible: !customCommandBusy.visible
            onClicked: send()
        }
        C.BusyIndicator {
            id: customCommandBusy
            objectName: "customCommandBusy"
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            implicitWidth: 20
            padding: 0
            visible: false
            running: visible
        }

        Connections {
            target: VyxManager

            function onCustomCmdCompleted() {
                customCommandBusy.visible = false
            }
        }
    }
}
