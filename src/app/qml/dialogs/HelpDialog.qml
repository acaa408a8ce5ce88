import QtQuick
import QtQuick.Controls as C
import "../types" as T

// A tutorial text of Strings, scrolled in a modal dialog over the window.
C.Dialog {
    property alias text: tuto.tutoText

    modal: true
    height: Math.min(600, C.Overlay.overlay ? C.Overlay.overlay.height * 0.8 : 600)
    anchors.centerIn: C.Overlay.overlay
    standardButtons: C.Dialog.Ok

    T.TutoScroll {
        id: tuto
    }
}
