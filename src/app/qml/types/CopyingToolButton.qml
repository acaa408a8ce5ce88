import QtQuick
import QtQuick.Controls as C

// A tool button that copies to the clipboard: its user copies on click and
// calls confirmCopy(). Its tooltip (hoverText, shown on hover as on every tool
// button) then says "Copied!" at once for a second, also while the hover's
// delay is still running, and is the button's own again once it has closed.
ToolButton {
    id: control

    property string hoverText
    property bool copied: false

    function confirmCopy() {
        copied = true
        // Shown here rather than through the visible binding: a hover's show
        // already pending would keep its delay.
        C.ToolTip.show(C.ToolTip.text, C.ToolTip.timeout)
    }

    C.ToolTip.text: copied ? qsTr("Copied!") : hoverText
    // Not bound to copied: the end of "Copied!" must not show the tooltip again
    // while the pointer stays on the button.
    C.ToolTip.visible: hovered && hoverText.length > 0
    C.ToolTip.delay: copied ? 0 : 500
    C.ToolTip.timeout: copied ? 1000 : 3000

    // The button's own text comes back once "Copied!" is gone, so that the
    // closing tooltip neither changes its text nor starts another 3000 ms.
    Connections {
        target: control.C.ToolTip.toolTip
        function onClosed() {
            control.copied = false
        }
    }
}
