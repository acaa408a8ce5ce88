import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Layouts
import Style
import com.ortane.qml
import "../types" as T

// The orbit-data download button, with the look of a SetButton but always
// enabled, and the spinner that stands in its place while the download runs.
// Every button of one AopDownload shows the same download: none starts a
// second one inside the first.
RowLayout {
    id: control

    required property AopDownload download
    // One of the dashboard's download notices shows: the tooltip stays hidden.
    property bool noticeShown: false
    // The objectNames of the button and the spinner: name + "Button", name + "Busy".
    property string name

    spacing: 0

    T.SetButton {
        objectName: control.name + "Button"
        icon.source: "qrc:/images/download.svg"
        enabled: true
        visible: !control.download.running
        C.ToolTip.text: qsTr("Download AOP data from ArgosWeb")
        C.ToolTip.visible: hovered && !control.noticeShown
        onClicked: control.download.start()
    }
    C.BusyIndicator {
        objectName: control.name + "Busy"
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        implicitWidth: 20
        padding: 0
        M.Material.accent: Style.color.ortanePink
        visible: control.download.running
        running: visible
    }
}
