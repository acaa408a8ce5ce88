import QtQuick
import QtQuick.Controls as C
import QtQuick.Dialogs
import QtQuick.Layouts
import Style
import com.ortane.qml
import "../types" as T

// The traffic log (second dashboard column), a panel view.
T.PanelView {
    id: view

    layoutId: 1
    viewTitle: qsTr("Misc / Logs")
    windowPaneBottomPadding: Style.size.panelPadding

    headerItems: [
        T.SelectAllButton {
            objectName: "logViewCopyButton"
            logFrame: logFrame
        },
        T.ToolButton {
            objectName: "logViewClearButton"
            icon.source: "qrc:/images/delete.svg"
            C.ToolTip.text: qsTr("Clear all logs")
            // Every log panel empties: this one, the RX view's and the settings page's.
            onClicked: VyxManager.logger.clearLogs()
        },
        T.ToolButton {
            objectName: "logViewExportButton"
            icon.source: "qrc:/images/export.svg"
            C.ToolTip.text: qsTr("Export logs/AT commands")
            onClicked: exportDialog.open()
        },
        T.CheckableButton {
            id: atCommandFilter
            objectName: "logViewFilterButton"
            icon.source: "qrc:/images/filter_at_cmd.svg"
            C.ToolTip.text: qsTr("Filter AT commands when exporting")
        }
    ]

    ConnectionPopups {
        manager: VyxManager
        popups: [exportDialog]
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
}
