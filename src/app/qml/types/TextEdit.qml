import QtQuick as Q
import QtQuick.Controls.Material as M

// A read-only text display whose text can be selected with the mouse.
Q.TextEdit {
    readOnly: true
    selectByMouse: true
    textFormat: Q.TextEdit.PlainText
    color: M.Material.foreground
    selectionColor: M.Material.accent
    font.bold: true
    font.pointSize: 12
    opacity: 0.8
}
