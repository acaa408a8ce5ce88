import QtQuick
import QtQuick.Controls as C

// Writes parameters to the module.
ActionButton {
    icon.source: "qrc:/images/checkmark.svg"
    C.ToolTip.text: qsTr("Set parameter(s) in module")
}
