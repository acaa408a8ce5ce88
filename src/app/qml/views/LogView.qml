import QtQuick
import QtQuick.Controls as C
import QtQuick.Dialogs
import QtQuick.Layouts
import Style
import com.ortane.qml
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

    ConnectionPopups {
        manager: VyxManager
        popups: [exportDialog]
    }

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
        T.SelectAllButton {
            objectName: "logViewCopyButton"
            logFrame: logFrame
        }
        T.ToolButton {
            objectName: "logViewClearButton"
            icon.source: "qrc:/images/delete.svg"
            C.ToolTip.text: qsTr("Clear all logs")
            // Every log panel empties: this one, the RX view's and the settings page's.
            onClicked: VyxManager.logger.clearLogs()
        }
        T.ToolButton {
            objectName: "logViewExportButton"
            icon.source: "qrc:/images/export.svg"
            C.ToolTip.text: qsTr("Export logs/AT commands")
            onClicked: exportDialog.open()
        }
        T.CheckableButton {
            id: atCommandFilter
            objectName: "logViewFilterButton"
            icon.source: "qrc:/images/filter_at_cmd.svg"
            C.ToolTip.text: qsTr("Filter AT commands when exporting")
        }
    }
    T.LogFrame {
        id: logFrame
        objectName: "logViewFrame"
        Layout.fillWidth: true
        Layout.fillHeight: true
    }

    FileDialog {
        id: exportDialog
        objectName: "logExportDialog"
        // In the window the view is in: the dashboard's or its own.
        parentWindow: view.Window.window
        title: qsTr("Export logs to file...")
        fileMode: FileDialog.SaveFile
        currentFolder: FileLocations.documents
        onAccepted: VyxManager.logger.exportLogsToFile(selectedFile, logFrame.getLogs(), atCommandFilter.checked)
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
