import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import "../types" as T

// The data a VYX2 received (second dashboard column), a panel view.
T.PanelView {
    layoutId: 1
    viewTitle: qsTr("RX commands")

    headerItems: [
        T.SelectAllButton {
            objectName: "rxViewCopyButton"
            logFrame: rxFrame
        },
        T.ToolButton {
            objectName: "rxViewClearButton"
            icon.source: "qrc:/images/delete.svg"
            C.ToolTip.text: qsTr("Clear all logs")
            // This view's lines only: the traffic log keeps them.
            onClicked: rxFrame.clear()
        }
    ]

    T.LogFrame {
        id: rxFrame
        objectName: "rxViewFrame"
        Layout.fillWidth: true
        Layout.fillHeight: true
        filterRx: true
    }
}
