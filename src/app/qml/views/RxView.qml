import QtQuick
import QtQuick.Layouts
import "../types" as T

// The data a VYX2 received (second dashboard column).
// A panel view: it sits in mParentPane, the dashboard pane that holds it,
// and can move into a window of its own; it then emits windowOpened(layoutId)
// and, back in its pane, windowClosed(layoutId), which the dashboard
// forwards as its own.
ColumnLayout {
    id: view

    required property T.Pane mParentPane
    // The dashboard column the view belongs to: 1 second, 2 third.
    readonly property int layoutId: 1
    readonly property string viewTitle: qsTr("RX commands")

    signal windowOpened(int layoutId)
    signal windowClosed(int layoutId)

    clip: true

    T.Label {
        text: view.viewTitle
    }
    T.LogFrame {
        objectName: "rxViewFrame"
        Layout.fillWidth: true
        Layout.fillHeight: true
        filterRx: true
    }
}
