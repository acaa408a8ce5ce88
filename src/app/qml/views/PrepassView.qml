import QtQuick
import QtQuick.Layouts
import "../types" as T

// The satellite passes and the orbit data (first dashboard column).
ColumnLayout {
    clip: true

    T.Label {
        text: qsTr("Satellite pass predictions")
    }
    Item {
        Layout.fillHeight: true
    }
}
