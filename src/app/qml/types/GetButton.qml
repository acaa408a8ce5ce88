import QtQuick
import QtQuick.Controls as C

// Reads parameters from the module.
ActionButton {
    icon.source: "qrc:/images/refresh.svg"
    C.ToolTip.text: qsTr("Get parameter(s) from module")
}
