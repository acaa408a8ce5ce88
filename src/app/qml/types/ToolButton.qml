import QtQuick
import QtQuick.Controls as C

// A small icon button whose tooltip (ToolTip.text, set by its user) shows on
// hover after 500 ms for 3000 ms.
C.ToolButton {
    id: control

    icon.width: 16
    icon.height: 16
    implicitHeight: 32
    topInset: 2
    bottomInset: 2
    topPadding: 0
    bottomPadding: 0

    C.ToolTip.visible: hovered && C.ToolTip.text.length > 0
    C.ToolTip.delay: 500
    C.ToolTip.timeout: 3000
}
