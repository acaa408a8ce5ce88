import QtQuick
import QtQuick.Layouts
import Style
import "../types" as T

// The traffic log (second dashboard column).
// A panel view: it sits in mParentPane, the dashboard pane that holds it,
// and its expand button moves it into a window of its own; it then emits
// windowOpened(layoutId) and, back in its pane, windowClosed(layoutId), which
// the dashboard forwards as its own.
ColumnLayout {
    id: view

    required property T.Pane mParentPane
    // The dashboard column the view belongs to: 1 second, 2 third.
    readonly property int layoutId: 1
    readonly property string viewTitle: qsTr("Misc / Logs")

    // In its own window, not in its dashboard pane.
    readonly property bool inWindow: panelWindow.visible

    signal windowOpened(int layoutId)
    signal windowClosed(int layoutId)

    clip: true

    RowLayout {
        objectName: "logViewHeader"
        Layout.fillWidth: true
        spacing: 0

        T.Label {
            text: view.viewTitle
        }
        T.ExpandButton {
            objectName: "logViewExpandButton"
            panelWindow: panelWindow
        }
        Item {
            Layout.fillWidth: true
        }
    }
    T.LogFrame {
        objectName: "logViewFrame"
        Layout.fillWidth: true
        Layout.fillHeight: true
    }

    T.PanelWindow {
        id: panelWindow
        objectName: "logViewWindow"
        view: view
        parentPane: view.mParentPane
        title: view.viewTitle
        paneBottomPadding: Style.size.panelPadding
        onViewExpanded: view.windowOpened(view.layoutId)
        onViewReturned: view.windowClosed(view.layoutId)
    }
}
