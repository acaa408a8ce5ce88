import QtQuick
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl as MI

// What GetButton and SetButton share: an icon button, enabled while input is
// allowed (g_enableInput of the main window) unless its user binds `enabled`
// otherwise, over a ripple of half its size kept in its centre. (The global
// flags are read by name from the window, hence the lint directive.)
ToolButton {
    id: control

    enabled: g_enableInput // qmllint disable unqualified

    background: Item {
        implicitWidth: control.icon.width
        implicitHeight: control.M.Material.touchTarget

        MI.Ripple {
            anchors.centerIn: parent
            width: parent.width / 2
            height: parent.height / 2
            clipRadius: width / 2
            pressed: control.pressed
            anchor: control
            active: control.enabled && (control.checked || control.visualFocus || control.hovered)
            color: control.M.Material.rippleColor
        }
    }
}
