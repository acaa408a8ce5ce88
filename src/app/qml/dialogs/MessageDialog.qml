import QtQuick
import QtQuick.Controls as C

// A modal dialog centred in its window whose title is shown as plain text
// (titles often carry texts from outside: error texts, port names). It closes
// only through its buttons: not by Escape, nor by a click outside it.
C.Dialog {
    id: dialog

    modal: true
    closePolicy: C.Popup.NoAutoClose
    anchors.centerIn: C.Overlay.overlay

    header: C.Label {
        objectName: dialog.objectName + "Title"
        text: dialog.title
        textFormat: Text.PlainText
        visible: dialog.title.length > 0
        elide: Text.ElideRight
        wrapMode: Text.Wrap
        padding: 24
        bottomPadding: 0
        font.bold: true
        font.pixelSize: 16
    }
}
