import QtQuick
import QtQuick.Controls as C
import "../types" as T

// A LoRa identifier or key: its display with a copy button and a pencil,
// or, while editing, a field with Set and Cancel. A secret value is
// masked in the display and in the field; its copy button copies it.
// Each group is a row of its own, and a positioner's row, not a layout:
// once the keys grid has been laid out, it no longer takes note of a
// change inside a layout it holds, so the edit items would stay piled
// where the grid left them, and a display that grows (an App EUI set
// where there was none) would run under its buttons.
Row {
    id: row

    required property string name
    required property string value
    required property string shownValue
    required property var pattern
    required property string editTooltip
    required property bool editing
    property bool secret: false

    signal editingRequested(bool editing)
    signal valueSet(string value)

    spacing: 5

    function startEditing() {
        field.text = value
        editingRequested(true)
    }

    function cancel() {
        field.text = value
        editingRequested(false)
    }

    // An edit finished on an empty field keeps the value in force.
    function finishEditing() {
        if (field.text.length === 0)
            field.text = value
    }

    function set() {
        valueSet(field.text)
        editingRequested(false)
    }

    Row {
        visible: !row.editing
        spacing: row.spacing

        T.TextEdit {
            id: display
            objectName: row.name + "Display"
            anchors.verticalCenter: parent.verticalCenter
            text: row.shownValue
        }
        T.CopyToolButton {
            objectName: row.name + "CopyButton"
            anchors.verticalCenter: parent.verticalCenter
            inputTextEdit: display
            sourceText: row.value
        }
        T.ToolButton {
            objectName: row.name + "EditButton"
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/images/pencil.svg"
            C.ToolTip.text: row.editTooltip
            onClicked: row.startEditing()
        }
    }

    Row {
        visible: row.editing
        spacing: row.spacing

        T.InputTextField {
            id: field
            objectName: row.name + "Field"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 290
            selectByMouse: true
            echoMode: row.secret ? TextInput.Password : TextInput.Normal
            Accessible.passwordEdit: row.secret
            validator: RegularExpressionValidator {
                regularExpression: row.pattern
            }
            // Return on an empty field finishes no edit for the validator: seen here.
            Keys.onReturnPressed: (event) => {
                row.finishEditing()
                event.accepted = false
            }
            Keys.onEnterPressed: (event) => {
                row.finishEditing()
                event.accepted = false
            }
            onActiveFocusChanged: if (!activeFocus) row.finishEditing()
        }
        T.SetButton {
            objectName: row.name + "SetButton"
            anchors.verticalCenter: parent.verticalCenter
            enabled: field.acceptableInput
            C.ToolTip.visible: false
            onClicked: row.set()
        }
        T.ToolButton {
            objectName: row.name + "CancelButton"
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/images/return.svg"
            C.ToolTip.text: qsTr("Cancel")
            onClicked: row.cancel()
        }
    }
}
