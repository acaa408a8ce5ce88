import QtQuick
import QtQuick.Controls as C

// Selects the whole text of a log panel and copies it to the clipboard; its
// tooltip then says so at once.
ToolButton {
    id: control

    required property LogFrame logFrame
    property bool copied: false

    function copy() {
        logFrame.selectAllAndCopy()
        copied = true
        copiedTimer.restart()
    }

    icon.source: "qrc:/images/select.svg"
    C.ToolTip.text: copied ? qsTr("Copied!") : qsTr("Select and copy all logs")
    C.ToolTip.visible: copied || hovered
    C.ToolTip.delay: copied ? 0 : 500
    C.ToolTip.timeout: copied ? 1000 : 3000

    onClicked: copy()

    Timer {
        id: copiedTimer
        interval: 1000
        onTriggered: control.copied = false
    }
}
