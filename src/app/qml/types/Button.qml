import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M

// A filled button in the colour mColor with the white caption mText.
C.Button {
    id: control

    property color mColor: M.Material.accent
    property string mText

    M.Material.background: mColor
    font.bold: true

    C.Label {
        anchors.centerIn: parent
        text: qsTr(control.mText)
        textFormat: Text.PlainText
        color: "white"
        font: control.font
    }
}
