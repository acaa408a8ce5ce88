import QtQuick as Q
import QtQuick.Controls as C
import com.ortane.qml

// Copies the text of inputTextEdit to the clipboard without any white space
// (the displays it serves show hexadecimal bytes separated by blanks). A
// display that masks its content sets sourceText to the text it stands for.
ToolButton {
    id: control

    property Q.TextEdit inputTextEdit
    property string sourceText: inputTextEdit ? inputTextEdit.text : ""
    property bool copied: false

    spacing: 0
    icon.source: "qrc:/images/copy.svg"
    C.ToolTip.text: copied ? qsTr("Copied!") : qsTr("Copy")
    C.ToolTip.visible: copied || (hovered && C.ToolTip.text.length > 0)
    C.ToolTip.delay: copied ? 0 : 500
    C.ToolTip.timeout: copied ? 1000 : 3000

    onClicked: {
        Clipboard.setText(HexText.compact(sourceText))
        copied = true
        copiedTimer.restart()
    }

    Q.Timer {
        id: copiedTimer
        interval: 1000
        onTriggered: control.copied = false
    }
}
