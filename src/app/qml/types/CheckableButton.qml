import QtQuick
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl as MI

// A toggle tool button: its ripple stays lit while it is on.
ToolButton {
    id: control

    checkable: true
    icon.color: enabled ? M.Material.foreground : M.Material.hintTextColor

    background: Item {
        implicitWidth: control.M.Material.touchTarget
        implicitHeight: control.M.Material.touchTarget

        MI.Ripple {
            // A centred square of half the height while the content is no
            // wider than high, else the whole button.
            readonly property bool square: control.contentItem.implicitWidth <= control.contentItem.implicitHeight

            x: square ? (parent.width - width) / 2 : 0
            y: square ? (parent.height - height) / 2 : 0
            width: square ? parent.height / 2 : parent.width
            height: square ? parent.height / 2 : parent.height
            clip: !square
            clipRadius: square ? width / 2 : 0
            pressed: control.pressed
            anchor: control
            active: control.enabled && (control.checked || control.visualFocus || control.hovered)
            color: control.checked ? control.M.Material.highlightedRippleColor : control.M.Material.rippleColor
        }
    }
}
