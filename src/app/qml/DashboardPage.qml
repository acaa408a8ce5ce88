pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Dialogs
import QtQuick.Layouts
import Style
import com.ortane.qml
import "types" as T
import "views"

// The working page while a board is connected: a grid of three columns on a
// wide window (more than 1600 wide), else two columns with the third column
// under the second. First column: clock, profile and passes, with the footer;
// second: the logs; third: the transmissions or the Roamlet's sensors. The
// footer holds the legend of the highlight colours, or the Roamlet's
// configuration bar, and the notices of the manager's processing and of the
// orbit-data download. No panel is narrower than its controls: on a window too
// narrow for all of them, the first column's panes scroll sideways.
Item {
    id: dashboard
    objectName: "dashboardPage"

    readonly property bool largeDisplay: grid.width > 1600
    // A notice of the orbit-data download shows (the download buttons keep
    // their tooltips down meanwhile).
    readonly property bool downloadNoticeShown: notices.downloadNoticeShown

    // A panel view moved into its own window, or came back; layoutId names
    // its column (1 second, 2 third).
    signal windowOpened(int layoutId)
    signal windowClosed(int layoutId)

    // A pane of the second or third column and the panel view it holds. It
    // shows while its board calls for it and its view is not away in its own
    // window; a column whose panes all hide gives its room to the others.
    component PanelPane: T.Pane {
        id: pane

        required property T.PanelView view
        required property bool boardShows
        readonly property bool shown: boardShows && !view.inWindow

        Layout.fillWidth: true
        // Never narrower than its view's controls, as every panel.
        Layout.minimumWidth: view.Layout.minimumWidth + leftPadding + rightPadding
        Layout.fillHeight: true
        visible: shown
        mView: [view]

        // The view's moves into its window and back are the dashboard's.
        Connections {
            target: pane.view

            function onWindowOpened(layoutId) {
                dashboard.windowOpened(layoutId)
            }
            function onWindowClosed(layoutId) {
                dashboard.windowClosed(layoutId)
            }
        }
    }

    // A notice: its text on its colour, centred over the footer row, up for as
    // long as the notice says.
    component NoticeTip: C.ToolTip {
        id: tip

        required property Notice notice

        x: parent ? (parent.width - width) / 2 : 0
        text: notice.text
        visible: notice.shown
        delay: 0
        timeout: -1
        closePolicy: C.Popup.NoAutoClose

        contentItem: Text {
            text: tip.text
            textFormat: Text.PlainText
            font: tip.font
            color: "white"
        }
        background: Rectangle {
            radius: 2
            color: tip.notice.error ? Style.color.lightRed : Style.color.lightGreen
        }
    }

    GridLayout {
        id: grid
        objectName: "dashboardGrid"

        anchors.fill: parent
        columns: dashboard.largeDisplay ? 3 : 2
        rows: dashboard.largeDisplay ? 1 : 2
        columnSpacing: Style.size.panelMargin

        ColumnLayout {
            id: firstColumn
            objectName: "dashboardFirstColumn"

            // As wide as the widest of its panes (in whole pixels, as the grid
            // lays them out), unless the other columns would then have less
            // room than their controls take: the panes then scroll sideways.
            // Its footer always shows whole.
            readonly property real panesWidth: Math.ceil(Math.max(profilePane.implicitWidth, passPane.implicitWidth))
            // The room the other columns take, side by side or one over the other.
            readonly property real otherColumnsWidth: {
                const second = secondColumn.visible ? secondColumn.Layout.minimumWidth + grid.columnSpacing : 0
                const third = thirdColumn.visible ? thirdColumn.Layout.minimumWidth + grid.columnSpacing : 0
                return dashboard.largeDisplay ? second + third : Math.max(second, third)
            }
            readonly property real minimumWidth: Math.max(footer.Layout.minimumWidth,
                                                          Math.min(panesWidth, grid.width - otherColumnsWidth))

            Layout.row: 0
            Layout.column: 0
            Layout.rowSpan: dashboard.largeDisplay ? 1 : 2
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: grid.width * (dashboard.largeDisplay ? 0.30 : 0.45)
            Layout.maximumWidth: Math.max(grid.width * 0.45, profilePane.implicitWidth, minimumWidth)
            Layout.minimumWidth: minimumWidth
            spacing: 0

            Flickable {
                id: panesArea
                objectName: "dashboardFirstColumnPanes"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: Math.max(width, firstColumn.panesWidth)
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                // In sight whenever some of the panes are out of it. Always on
                // while shown: the style's fading in and out would otherwise
                // run, out of sight too, and cost the window frames at rest.
                C.ScrollBar.horizontal: C.ScrollBar {
                    objectName: "dashboardFirstColumnScrollBar"
                    policy: C.ScrollBar.AlwaysOn
                    visible: panesArea.contentWidth > panesArea.width
                }

                ColumnLayout {
                    width: panesArea.contentWidth
                    height: panesArea.contentHeight
                    spacing: 0

                    UtcView {
                        Layout.fillWidth: true
                    }

                    C.Pane {
                        id: profilePane
                        objectName: "profilePane"
                        Layout.fillWidth: true
                        bottomPadding: 0
                        M.Material.elevation: 0

                        ProfileSelectionView {
                            anchors.fill: parent
                        }
                    }

                    T.Pane {
                        id: passPane
                        objectName: "passPane"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.topMargin: Style.size.panelMargin
                        bottomPadding: Style.size.panelPadding
                        mView: [
                            PrepassView {
                                anchors.fill: parent
                                downloadNoticeShown: dashboard.downloadNoticeShown
                            }
                        ]
                    }
                }
            }

            RowLayout {
                id: footer
                objectName: "dashboardFooter"
                Layout.alignment: Qt.AlignBottom
                Layout.fillWidth: true
                Layout.topMargin: 16

                RowLayout {
                    objectName: "legend"
                    spacing: 6
                    visible: g_vyx1ModuleSelected || g_vyx2ModuleSelected // qmllint disable unqualified

                    Rectangle {
                        width: 10
                        height: 10
                        radius: 5
                        color: dashboard.M.Material.primary
                    }
                    T.Label {
                        text: qsTr("active state")
                        font.pointSize: 10
                    }
                    T.Label {
                        Layout.leftMargin: 4
                        Layout.rightMargin: 4
                        text: "/"
                        font.pointSize: 10
                    }
                    Rectangle {
                        width: 10
                        height: 10
                        radius: 5
                        color: dashboard.M.Material.accent
                    }
                    T.Label {
                        text: qsTr("pending state")
                        font.pointSize: 10
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                RowLayout {
                    id: configurationBar
                    objectName: "roamletConfigBar"

                    // The busy indicator shows from the click on.
                    function choose(dialog) {
                        configuration.fileDialogOpened()
                        dialog.open()
                    }

                    spacing: 10
                    visible: g_roamletModuleSelected // qmllint disable unqualified

                    ConfigurationBar {
                        id: configuration
                        manager: VyxManager
                    }
                    ConnectionPopups {
                        manager: VyxManager
                        popups: [importDialog, exportDialog]
                    }

                    C.BusyIndicator {
                        objectName: "configBusyIndicator"
                        Layout.rightMargin: 4
                        implicitWidth: 20
                        padding: 0
                        M.Material.accent: Style.color.ortanePink
                        visible: configuration.busy
                        running: visible
                    }
                    T.GetButton {
                        objectName: "configGetButton"
                        visible: !configuration.busy
                        onClicked: VyxManager.getConfig()
                    }
                    T.Button {
                        objectName: "configUploadButton"
                        implicitWidth: 150
                        mColor: Style.color.lightGreen
                        mText: qsTr("Upload config")
                        enabled: !VyxManager.processingData
                        C.ToolTip.text: qsTr("Upload global configuration to the Roamlet")
                        C.ToolTip.visible: hovered
                        C.ToolTip.delay: 2000
                        C.ToolTip.timeout: 3000
                        onClicked: VyxManager.uploadConfig()
                    }
                    T.Button {
                        objectName: "configImportButton"
                        mColor: Style.color.lightBlue
                        icon.source: "qrc:/images/import.svg"
                        icon.color: "white"
                        icon.width: 16
                        icon.height: 16
                        enabled: !VyxManager.processingData
                        C.ToolTip.text: qsTr("Import configuration file")
                        C.ToolTip.visible: hovered
                        C.ToolTip.delay: 500
                        C.ToolTip.timeout: 2000
                        onClicked: configurationBar.choose(importDialog)
                    }
                    T.Button {
                        objectName: "configExportButton"
                        mColor: Style.color.lightBlue
                        icon.source: "qrc:/images/export.svg"
                        icon.color: "white"
                        icon.width: 16
                        icon.height: 16
                        enabled: !VyxManager.processingData
                        C.ToolTip.text: qsTr("Export configuration")
                        C.ToolTip.visible: hovered
                        C.ToolTip.delay: 500
                        C.ToolTip.timeout: 2000
                        onClicked: configurationBar.choose(exportDialog)
                    }

                    FileDialog {
                        id: importDialog
                        objectName: "configImportDialog"
                        title: qsTr("Please choose your configuration file")
                        fileMode: FileDialog.OpenFile
                        nameFilters: [qsTr("Conf files (*.cfg *.cnf *.conf *.config *.ini *.log *.txt)")]
                        currentFolder: FileLocations.documents
                        onAccepted: configuration.importFile(selectedFile)
                        onRejected: configuration.fileDialogCancelled()
                    }
                    FileDialog {
                        id: exportDialog
                        objectName: "configExportDialog"
                        title: qsTr("Export config to file...")
                        fileMode: FileDialog.SaveFile
                        defaultSuffix: "conf"
                        modality: Qt.ApplicationModal
                        currentFolder: FileLocations.documents
                        onAccepted: configuration.exportFile(selectedFile)
                        onRejected: configuration.fileDialogCancelled()
                    }
                }

                // The notices stand over the footer, the second above the first.
                DashboardNotices {
                    id: notices
                }
                Connections {
                    target: VyxManager

                    function onProcessingDataChanged(msg, error) {
                        notices.showProcessingMessage(msg, error)
                    }
                }
                Connections {
                    target: VyxManager.tx.prepassProfile

                    function onAopDataDownloadFinished(error) {
                        notices.showDownloadResult(error)
                    }
                }
                NoticeTip {
                    id: firstNotice
                    objectName: "firstNotice"
                    notice: notices.first
                }
                NoticeTip {
                    objectName: "secondNotice"
                    notice: notices.second
                    y: firstNotice.y - height - 10
                }
            }
        }

        ColumnLayout {
            id: secondColumn
            objectName: "dashboardSecondColumn"

            Layout.row: 0
            Layout.column: 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: grid.width * (dashboard.largeDisplay ? 0.35 : 0.55)
            // The room its shown panes' controls take.
            Layout.minimumWidth: Math.max(logPane.shown ? logPane.Layout.minimumWidth : 0,
                                          rxPane.shown ? rxPane.Layout.minimumWidth : 0)
            Layout.preferredHeight: grid.height
            spacing: Style.size.panelMargin
            visible: logPane.shown || rxPane.shown

            PanelPane {
                id: logPane
                objectName: "logPane"
                Layout.preferredHeight: 0.6 * secondColumn.height
                bottomPadding: Style.size.panelPadding
                boardShows: true
                view: LogView {
                    objectName: "logView"
                    mParentPane: logPane
                }
            }

            PanelPane {
                id: rxPane
                objectName: "rxPane"
                Layout.preferredHeight: 0.4 * secondColumn.height
                bottomPadding: Style.size.panelPadding
                boardShows: g_vyx2ModuleSelected // qmllint disable unqualified
                view: RxView {
                    objectName: "rxView"
                    mParentPane: rxPane
                }
            }
        }

        ColumnLayout {
            id: thirdColumn
            objectName: "dashboardThirdColumn"

            Layout.row: dashboard.largeDisplay ? 0 : 1
            Layout.column: dashboard.largeDisplay ? 2 : 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: grid.width * (dashboard.largeDisplay ? 0.35 : 0.55)
            Layout.minimumWidth: Math.max(txPane.shown ? txPane.Layout.minimumWidth : 0,
                                          sensorPane.shown ? sensorPane.Layout.minimumWidth : 0)
            Layout.preferredHeight: grid.height
            spacing: Style.size.panelMargin
            visible: txPane.shown || sensorPane.shown

            PanelPane {
                id: txPane
                objectName: "txPane"
                Layout.topMargin: dashboard.largeDisplay ? 0 : Style.size.panelPadding
                boardShows: !g_roamletModuleSelected // qmllint disable unqualified
                view: TxView {
                    objectName: "txView"
                    mParentPane: txPane
                }
            }

            PanelPane {
                id: sensorPane
                objectName: "sensorPane"
                Layout.topMargin: dashboard.largeDisplay ? 0 : Style.size.panelPadding
                boardShows: g_roamletModuleSelected // qmllint disable unqualified
                view: SensorView {
                    objectName: "sensorView"
                    mParentPane: sensorPane
                }
            }
        }
    }
}
