import QtQuick
import QtQuick.Layouts
import Settings
import com.ortane.qml
import "../types" as T

// The program's UTC time, beside the small product logo.
RowLayout {
    spacing: 0

    Image {
        Layout.preferredWidth: 22
        Layout.preferredHeight: 35
        Layout.rightMargin: 15
        fillMode: Image.PreserveAspectFit
        sourceSize.height: 70
        source: Settings.darkTheme ? "qrc:/images/ortane_logo_dark_small.svg" : "qrc:/images/ortane_logo_light_small.svg"
    }
    T.Label {
        text: qsTr("UTC time: ")
        font.pointSize: 18
    }
    T.Label {
        objectName: "utcTimeLabel"
        // Only while shown: a hidden item that changes still costs the window
        // a frame, every second on the connection page.
        text: visible ? VyxManager.tx.utcTime : ""
        font.bold: false
        font.pointSize: 20
    }
}
