import QtQuick

// Selects the whole text of a log panel and copies it to the clipboard; its
// tooltip then says so at once.
CopyingToolButton {
    required property LogFrame logFrame

    icon.source: "qrc:/images/select.svg"
    hoverText: qsTr("Select and copy all logs")

    onClicked: {
        logFrame.selectAllAndCopy()
        confirmCopy()
    }
}
