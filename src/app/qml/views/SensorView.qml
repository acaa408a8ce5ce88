pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import com.ortane.qml
import "../delegates"
import "../dialogs"
import "../types" as T

// The Roamlet's sensors (third dashboard column): which are acquired, which
// raise alerts, their thresholds and the acquisition period. Changes stay in
// the board's sensor model until the configuration upload; the refresh button
// reads the device's settings back.
// A panel view: it sits in mParentPane, the dashboard pane that holds it,
// and its expand button moves it into a window of its own; it then emits
// windowOpened(layoutId) and, back in its pane, windowClosed(layoutId), which
// the dashboard forwards as its own.
ColumnLayout {
    id: view

    required property T.Pane mParentPane
    // Width of the Enable and Alert columns.
    readonly property real checkboxWidth: 60
    // The dashboard column the view belongs to: 1 second, 2 third.
    readonly property int layoutId: 2
    readonly property string viewTitle: qsTr("Sensors config")

    // In its own window, not in its dashboard pane.
    readonly property bool inWindow: panelWindow.visible

    signal windowOpened(int layoutId)
    signal windowClosed(int layoutId)

    clip: true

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

    RowLayout {
        objectName: "sensorViewHeader"
        Layout.fillWidth: true
        spacing: 0

        T.Label {
            text: view.viewTitle
        }
        T.ExpandButton {
            objectName: "sensorViewExpandButton"
            panelWindow: panelWindow
        }
        // The filler, with the column headings at its right end. The headings
        // are placed, not laid out: the threshold heading takes a share of the
        // view's width, which a layout would feed back into the view's own
        // size.
        Item {
            Layout.fillWidth: true
            implicitHeight: headings.implicitHeight

            Row {
                id: headings
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                T.Label {
                    width: view.checkboxWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Enable")
                }
                T.Label {
                    width: view.checkboxWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Alert")
                }
                T.Label {
                    id: thresholdHeading
                    width: view.width * 0.35
                    horizontalAlignment: Text.AlignRight
                    rightPadding: sensorFrame.rightPadding
                    text: qsTr("Threshold")
                }
            }
        }
        T.ToolButton {
            id: refreshButton
            objectName: "sensorsRefreshButton"
            icon.source: "qrc:/images/refresh.svg"
            C.ToolTip.text: qsTr("Get onboard configuration")
            onClicked: VyxManager.getSensorsConfig()
        }
    }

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

    T.PanelWindow {
        id: panelWindow
        objectName: "sensorViewWindow"
        view: view
        parentPane: view.mParentPane
        title: view.viewTitle
        onViewExpanded: view.windowOpened(view.layoutId)
        onViewReturned: view.windowClosed(view.layoutId)
    }
}
