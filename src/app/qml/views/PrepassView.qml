pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Layouts
import Style
import com.ortane.qml
import "../types" as T
import "../delegates"
import "../dialogs"

// The satellite passes and the orbit data (first dashboard column). Two
// toggles choose the content: the data view, or the satellites (SatelliteView).
// The data view shows the passes imported from a CSV file while the
// application schedules the transmissions, and the module's next pass with
// the module form while the module does (PREPASS_ON_MODULE, and always on the
// Roamlet).
ColumnLayout {
    id: view
    objectName: "prepassView"

    // Set by the dashboard while one of its two orbit-data download notices
    // shows: the download buttons' tooltip stays hidden meanwhile.
    property bool downloadNoticeShown: false
    // From the click on "Import data" until the import is over or the file
    // dialog is cancelled.
    property bool importing: false

    readonly property bool satellitesChosen: satelliteToggle.checked
    // Who schedules the transmissions: the module (its next pass and form) or
    // the application (the imported passes).
    readonly property bool moduleSchedules: g_prepassOnModuleProfileSelected || g_roamletModuleSelected // qmllint disable unqualified

    function startImport() {
        importing = true
        fileDialog.open()
    }

    function importDone(error) {
        importing = false
        if (error.length === 0)
            return
        errorDialog.title = error
        errorDialog.open()
    }

    clip: true
    // The Roamlet sends periodically without regard to passes.
    enabled: !(g_roamletModuleSelected && g_periodicProfileSelected) // qmllint disable unqualified

    AopDownload {
        id: aopDownload
        profile: VyxManager.tx.prepassProfile
    }

    RowCounter {
        id: satellites
        model: VyxManager.tx.prepassProfile.satelliteAopModel
    }

    ConnectionPopups {
        manager: VyxManager
        popups: [errorDialog, fileDialog]
    }

    Connections {
        target: VyxManager.tx

        function onLoadPrepassDataCompleted(error) {
            view.importDone(error)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        T.Label {
            text: qsTr("Satellite pass predictions")
        }
        Item {
            Layout.fillWidth: true
        }
        T.ToolButton {
            objectName: "nextPassButton"
            icon.source: "qrc:/images/next.svg"
            C.ToolTip.text: qsTr("Get next pass")
            enabled: g_enableInput // qmllint disable unqualified
            visible: !view.satellitesChosen && view.moduleSchedules && !VyxManager.tx.computingSatelliteNextPass
            onClicked: VyxManager.getSatelliteNextPass()
        }
        C.BusyIndicator {
            objectName: "nextPassBusy"
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            implicitWidth: 20
            padding: 0
            M.Material.accent: Style.color.ortanePink
            visible: VyxManager.tx.computingSatelliteNextPass
            running: visible
        }
        T.ToolButton {
            objectName: "clearPassesButton"
            icon.source: "qrc:/images/delete.svg"
            C.ToolTip.text: qsTr("Clear data")
            enabled: g_enableInput // qmllint disable unqualified
            visible: !view.satellitesChosen && !view.moduleSchedules
            onClicked: VyxManager.tx.clearPrepassData()
        }
        T.ToolButton {
            objectName: "importPassesButton"
            icon.source: "qrc:/images/import.svg"
            C.ToolTip.text: qsTr("Import data")
            enabled: g_enableInput // qmllint disable unqualified
            visible: !view.satellitesChosen && !view.moduleSchedules
            onClicked: view.startImport()
        }
        // Exactly one of the two is on: a click on the one that is on changes nothing.
        C.ButtonGroup {
            buttons: [dataToggle, satelliteToggle]
        }
        T.CheckableButton {
            id: dataToggle
            objectName: "dataViewToggle"
            icon.source: "qrc:/images/table.svg"
            C.ToolTip.text: qsTr("Data view")
            checked: true
        }
        T.CheckableButton {
            id: satelliteToggle
            objectName: "satelliteViewToggle"
            icon.source: "qrc:/images/satellite.svg"
            C.ToolTip.text: qsTr("Satellite infos")
        }
    }

    // A pass table: the heading over a row per pass. The imported file's
    // table scrolls in the room it is given; the module's is as high as its
    // row.
    component PassTable: C.Frame {
        id: table

        required property var passes
        required property string listName
        // Successful orbit-data downloads so far, for the rows' downlink cells.
        required property int aopDownloads
        property bool scrolling: false
        readonly property int count: rows.count

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            PrepassTableDelegate {
                Layout.fillWidth: true
                isHeader: true
            }
            ListView {
                id: rows
                objectName: table.listName
                Layout.fillWidth: true
                Layout.fillHeight: table.scrolling
                Layout.preferredHeight: table.scrolling ? -1 : contentHeight
                clip: table.scrolling
                interactive: table.scrolling
                boundsBehavior: Flickable.StopAtBounds
                model: table.passes
                delegate: PrepassTableDelegate {
                    required property int index
                    required satelliteName
                    required startUTC
                    required duration
                    required middleElevation
                    required isActive

                    width: ListView.view.width
                    rowIndex: index
                    aopDownloads: table.aopDownloads
                }
                displaced: Transition {
                    NumberAnimation {
                        properties: "x,y"
                        duration: 200
                    }
                }
                C.ScrollBar.vertical: C.ScrollBar {
                    policy: table.scrolling ? C.ScrollBar.AsNeeded : C.ScrollBar.AlwaysOff
                }
            }
        }
    }

    // The passes of the imported file.
    PassTable {
        id: importedPasses
        objectName: "importedPassFrame"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: !view.satellitesChosen && !view.moduleSchedules
        passes: VyxManager.tx.prepassListModel
        listName: "importedPassList"
        aopDownloads: aopDownload.successCount
        scrolling: true

        ColumnLayout {
            objectName: "noPassData"
            anchors.centerIn: parent
            visible: importedPasses.count === 0 && !view.importing

            Repeater {
                model: [qsTr("No data available."), qsTr("Please import a CSV file exported from ArgosWeb"),
                    qsTr("(with UTC time zone).")]

                C.Label {
                    required property string modelData

                    Layout.alignment: Qt.AlignHCenter
                    text: modelData
                }
            }
        }

        C.BusyIndicator {
            objectName: "importBusy"
            anchors.centerIn: parent
            M.Material.accent: Style.color.ortanePink
            visible: view.importing
            running: visible
        }
    }

    // The module's next pass.
    PassTable {
        objectName: "nextPassFrame"
        Layout.fillWidth: true
        Layout.minimumHeight: 65
        visible: !view.satellitesChosen && view.moduleSchedules
        passes: VyxManager.tx.prepassProfile.nextPassModel
        listName: "nextPassList"
        aopDownloads: aopDownload.successCount
    }

    C.ScrollView {
        objectName: "moduleFormScroll"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.topMargin: 10
        visible: !view.satellitesChosen && view.moduleSchedules

        PrepassModuleForm {
            download: aopDownload
            satelliteCount: satellites.count
            noticeShown: view.downloadNoticeShown
        }
    }

    C.ScrollView {
        id: satelliteArea
        objectName: "satelliteArea"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: view.satellitesChosen
        // The tiles fill the width the area is given, as many in a line as
        // fit; the area asks for none (see PrepassTableDelegate).
        implicitWidth: 0
        contentWidth: availableWidth
        C.ScrollBar.horizontal.policy: C.ScrollBar.AlwaysOff

        SatelliteView {
            objectName: "satelliteView"
            width: satelliteArea.availableWidth
            download: aopDownload
            noticeShown: view.downloadNoticeShown
        }
    }

    MessageDialog {
        id: errorDialog
        objectName: "passErrorDialog"
        anchors.centerIn: parent
        standardButtons: C.Dialog.Ok
    }

    PrepassFileDialog {
        id: fileDialog
        objectName: "passFileDialog"
        onAccepted: VyxManager.tx.importPrepassData(String(selectedFile))
        onRejected: view.importing = false
    }
}
