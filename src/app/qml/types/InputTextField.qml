import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import Style

// A text field that shows whether its validator accepts the text: accent and
// text in the window's accent and foreground colours while it does, in red
// while it does not. Its tooltip (ToolTip.text) shows on hover. Number fields
// take their validators from this folder (IntValidator, DoubleValidator),
// which read numbers in the C locale whatever the user's locale.
C.TextField {
    id: control

    horizontalAlignment: TextInput.AlignHCenter
    implicitWidth: 60
    bottomPadding: 8

    M.Material.accent: acceptableInput ? Style.color.ortanePink : Style.color.lightRed
    color: !enabled ? M.Material.hintTextColor : acceptableInput ? M.Material.foreground : Style.color.lightRed

    // Not being edited, the field shows its text from the first character:
    // the text scrolls to the cursor, which a new text puts at its end.
    onActiveFocusChanged: {
        if (!activeFocus)
            cursorPosition = 0
    }
    onTextChanged: {
        if (!activeFocus)
            cursorPosition = 0
    }

    C.ToolTip.visible: hovered && C.ToolTip.text.length > 0
    C.ToolTip.delay: 500
    C.ToolTip.timeout: 3000
}
