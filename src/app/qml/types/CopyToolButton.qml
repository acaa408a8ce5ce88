import QtQuick as Q
import com.ortane.qml

// Copies the text of inputTextEdit to the clipboard without any white space
// (the displays it serves show hexadecimal bytes separated by blanks). A
// display that masks its content sets sourceText to the text it stands for.
CopyingToolButton {
    property Q.TextEdit inputTextEdit
    property string sourceText: inputTextEdit ? inputTextEdit.text : ""

    spacing: 0
    icon.source: "qrc:/images/copy.svg"
    hoverText: qsTr("Copy")

    onClicked: {
        Clipboard.setText(HexText.compact(sourceText))
        confirmCopy()
    }
}
