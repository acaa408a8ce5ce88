pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import com.ortane.qml
import "../delegates"
import "../dialogs"
import "../types" as T

// The Roamlet's sensors (third dashboard column), a panel view: which are
// acquired, which raise alerts, their thresholds and the acquisition period.
// Changes stay in the board's sensor model until the configuration upload;
// the refresh button reads the device's settings back.
T.PanelView {
    id: view

    // Width of the Enable and Alert columns.
    readonly property real checkboxWidth: 60
    // Width of the rows' threshold fields.
    readonly property real thresholdFieldWidth: 120

    layoutId: 2
    viewTitle: qsTr("Sensors config")

    SensorSettingsEditor {
        id: sensorEditor
        board: VyxManager.board
        tx: VyxManager.tx
        onGnssRequired: gnssWarning.open()
    }

    // The warning concerns the board it was opened for.
    ConnectionPopups {
        manager: VyxManager
        popups: [gnssWarning]
    }

    // The widest of the labels a Repeater made.
    function widest(labels) {
        let width = 0
        for (let i = 0; i < labels.count; ++i)
            width = Math.max(width, labels.itemAt(i).implicitWidth)
        return width
    }

    // The sensors' names and threshold captions as the rows show them,
    // unseen: their columns have room for the widest.
    Item {
        visible: false

        Repeater {
            id: names
            model: sensorEditor.sensors

            SensorName {
                required property string name

                text: name
            }
        }
        Repeater {
            id: thresholdCaptions
            model: sensorEditor.sensors

            SensorThresholdCaption {
                required property string thresholdTitle

                text: thresholdTitle
            }
        }
    }

    // The headings stand over the rows' columns: the title and the expand
    // button over the names, with room for the widest name in the frame;
    // Enable and Alert over their boxes; the threshold heading, 35 % of the
    // view where there is room, over the thresholds and their captions
    // (never narrower than the widest); the refresh button over the frame's
    // right edge.
    titleMinimumWidth: Math.max(view.titleImplicitWidth, sensorFrame.leftPadding + view.widest(names))
    headerItems: [
        T.Label {
            objectName: "sensorEnableHeading"
            Layout.preferredWidth: view.checkboxWidth
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Enable")
        },
        T.Label {
            objectName: "sensorAlertHeading"
            Layout.preferredWidth: view.checkboxWidth
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Alert")
        },
        T.Label {
            id: thresholdHeading
            objectName: "sensorThresholdHeading"

            // Room for the heading, and for the widest caption beside its
            // field in the rows (which take the refresh button's width too).
            readonly property real minimumWidth: Math.max(implicitWidth, view.widest(thresholdCaptions)
                                                          + view.thresholdFieldWidth + sensorFrame.rightPadding
                                                          - refreshButton.implicitWidth)

            Layout.fillWidth: true
            Layout.minimumWidth: minimumWidth
            Layout.preferredWidth: minimumWidth
            Layout.maximumWidth: Math.max(minimumWidth, view.width * 0.35)
            horizontalAlignment: Text.AlignRight
            rightPadding: sensorFrame.rightPadding
            text: qsTr("Threshold")
        },
        T.ToolButton {
            id: refreshButton
            objectName: "sensorsRefreshButton"
            icon.source: "qrc:/images/refresh.svg"
            C.ToolTip.text: qsTr("Get onboard configuration")
            onClicked: VyxManager.getSensorsConfig()
        }
    ]

    C.Frame {
        id: sensorFrame
        Layout.fillWidth: true
        Layout.fillHeight: true

        ListView {
            id: sensorList
            objectName: "sensorList"
            anchors.fill: parent
            clip: true
            model: sensorEditor.sensors
            C.ScrollBar.vertical: C.ScrollBar {}

            delegate: SensorDelegate {
                width: sensorList.width
                editor: sensorEditor
                checkboxWidth: view.checkboxWidth
                thresholdFieldWidth: view.thresholdFieldWidth
                thresholdLabelWidth: thresholdHeading.width - sensorFrame.rightPadding + refreshButton.width
            }
        }

        MessageDialog {
            id: gnssWarning
            objectName: "gnssWarningDialog"
            parent: sensorList
            anchors.centerIn: parent
            // Over the list, its title wrapped to the list's width (a title of
            // two lines would otherwise ask for the width of both together).
            width: sensorList.width
            title: qsTr("WARNING! GNSS sensor is mandatory in Pre-pass mode\nfor accurate prediction pass calculation")
            standardButtons: C.Dialog.Ok
            onAccepted: sensorEditor.keepGnssEnabled()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        C.Label {
            text: qsTr("Acquisition period")
        }
        T.InputTextField {
            objectName: "acquisitionPeriodField"
            C.ToolTip.text: qsTr("Sensors acquisition period (in seconds)")
            enabled: g_enableInput // qmllint disable unqualified
            text: sensorEditor.acquisitionPeriodText
            validator: T.IntValidator {
                bottom: sensorEditor.minAcquisitionPeriod
                top: sensorEditor.maxAcquisitionPeriod
            }
            onEditingFinished: sensorEditor.setAcquisitionPeriod(text)
        }
        C.Label {
            text: qsTr("sec")
            font.italic: true
            font.pointSize: 10
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
