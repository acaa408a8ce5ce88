import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import "../types" as T

// The data a VYX2 received (second dashboard column).
// A panel view: it sits in mParentPane, the dashboard pane that holds it,
// and its expand button moves it into a window of its own; it then emits
// windowOpened(layoutId) and, back in its pane, windowClosed(layoutId), which
// the dashboard forwards as its own.
ColumnLayout {
    id: view

    required property T.Pane mParentPane
    // The dashboard column the view belongs to: 1 second, 2 third.
    readonly property int layoutId: 1
    readonly property string viewTitle: qsTr("RX commands")

    // In its own window, not in its dashboard pane.
    readonly property bool inWindow: panelWindow.visible

    signal windowOpened(int layoutId)
    signal windowClosed(int layoutId)

    clip: true

    RowLayout {
        objectName: "rxViewHeader"
        Layout.fillWidth: true
        spacing: 0

        T.Label {
            text: view.viewTitle
        }
        T.ExpandButton {
            objectName: "rxViewExpandButton"
            panelWindow: panelWindow
        }
        Item {
            Layout.fillWidth: true
        }
        T.SelectAllButton {
            objectName: "rxViewCopyButton"
            logFrame: rxFrame
        }
        T.ToolButton {
            objectName: "rxViewClearButton"
            icon.source: "qrc:/images/delete.svg"
            C.ToolTip.text: qsTr("Clear all logs")
            // This view's lines only: the traffic log keeps them.
            onClicked: rxFrame.clear()
        }
    }
    T.LogFrame {
        id: rxFrame
        objectName: "rxViewFrame"
        Layout.fillWidth: true
        Layout.fillHeight: true
        filterRx: true
    }

    T.PanelWindow {
        id: panelWindow
        objectName: "rxViewWindow"
        view: view
        parentPane: view.mParentPane
        title: view.viewTitle
        onViewExpanded: view.windowOpened(view.layoutId)
        onViewReturned: view.windowClosed(view.layoutId)
    }
}
