import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import com.ortane.qml
import "../types" as T

// The LoRa tab of the profile selection (Roamlet): LoRa connectivity, its
// acknowledgement or redundancy, and the device's identifiers and key. The
// settings stay in the core until the configuration upload.
// The stack shows and hides its pages: what the board offers shows inside.
ColumnLayout {
    id: tab

    property bool onAppEuiEditing: false
    property bool onAppKeyEditing: false

    // A check box that mirrors a setting of the core and writes it when toggled.
    component SettingCheckBox: C.CheckBox {
        topPadding: 0
        bottomPadding: 0
    }

    ColumnLayout {
        id: content
        objectName: "loraContent"

        readonly property bool stackIntegrated: VyxManager.board !== null && VyxManager.board.loraStackIntegrated

        visible: VyxManager.board !== null && VyxManager.board.loraCompatible

        T.Label {
            objectName: "loraMinVersionLabel"
            visible: !content.stackIntegrated
            text: qsTr("Support of LoRa connectivity is available on version >= ")
                  + (VyxManager.board ? VyxManager.board.loraMinVersion : "")
        }

        RowLayout {
            enabled: content.stackIntegrated

            T.GetButton {
                objectName: "loraGetButton"
                onClicked: VyxManager.getLoRaConfig()
            }
            SettingCheckBox {
                id: loraBox
                objectName: "loraEnabledCheckBox"
                text: qsTr("LoRa connectivity")
                checked: VyxManager.tx.loraEnabled
                onToggled: VyxManager.tx.loraEnabled = checked
            }
            SettingCheckBox {
                id: ackBox
                objectName: "loraAckCheckBox"
                text: qsTr("ACK")
                visible: loraBox.checked
                checked: VyxManager.tx.loraConfig.ackEnabled
                onToggled: VyxManager.tx.loraConfig.ackEnabled = checked
                C.ToolTip.text: qsTr("Ask for CONFIRMED message or not. If ACK is enabled, the Tx redundancy is not used")
                C.ToolTip.visible: hovered
                C.ToolTip.delay: 500
                C.ToolTip.timeout: 4000
            }
            RowLayout {
                visible: !ackBox.checked

                T.Label {
                    text: "➔  "
                }
                T.Label {
                    text: qsTr("Redundancy")
                }
                T.NumberField {
                    objectName: "loraRedundancyField"
                    C.ToolTip.text: qsTr("Repeat a Tx payload X times")
                    validator: T.IntValidator {
                        bottom: 1
                        top: 10
                    }
                    text: String(VyxManager.tx.loraConfig.redundancy)
                    onValueEdited: (value) => VyxManager.tx.loraConfig.redundancy = value
                }
                T.UnitLabel {
                    text: qsTr("time(s)")
                }
            }
        }

        GridLayout {
            objectName: "loraKeysGrid"
            Layout.topMargin: 8
            columns: 2
            columnSpacing: 10
            enabled: content.stackIntegrated
            visible: loraBox.checked

            T.Label {
                text: qsTr("Dev EUI")
            }
            RowLayout {
                T.TextEdit {
                    id: devEuiDisplay
                    objectName: "devEuiDisplay"
                    text: HexText.spaced(VyxManager.tx.loraConfig.devEui)
                }
                T.CopyToolButton {
                    objectName: "devEuiCopyButton"
                    inputTextEdit: devEuiDisplay
                }
                T.HelpButton {
                    C.ToolTip.text: qsTr("The device EUI depends on the board HW and cannot be changed")
                }
            }

            T.Label {
                text: qsTr("App EUI")
            }
            KeyRow {
                objectName: "appEuiRow"
                name: "appEui"
                value: VyxManager.tx.loraConfig.appEui
                shownValue: HexText.spaced(value)
                pattern: /[0-9a-fA-F]{16}/
                editTooltip: qsTr("Update App EUI")
                editing: tab.onAppEuiEditing
                onEditingRequested: (editing) => tab.onAppEuiEditing = editing
                onValueSet: (value) => VyxManager.tx.loraConfig.appEui = value
            }

            T.Label {
                text: qsTr("App Key")
            }
            KeyRow {
                objectName: "appKeyRow"
                name: "appKey"
                value: VyxManager.tx.loraConfig.appKey
                shownValue: KeyMask.masked(value)
                secret: true
                pattern: /[0-9a-fA-F]{32}/
                editTooltip: qsTr("Update App Key")
                editing: tab.onAppKeyEditing
                onEditingRequested: (editing) => tab.onAppKeyEditing = editing
                onValueSet: (value) => VyxManager.tx.loraConfig.appKey = value
            }
        }
    }
}
