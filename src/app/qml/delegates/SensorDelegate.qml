import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import Sensor
import com.ortane.qml
import "../types" as T

// One sensor of the Roamlet in the sensors view: its name, the Enable and
// Alert boxes and the alert threshold, in columns under the view's headings.
// The boxes and the field show the model's roles again whenever the model
// announces them, also unchanged (the `model` object re-reads every announced
// role), so that a refused or confirmed change is seen as it is stored.
// Every change goes through the editor's rules.
C.ItemDelegate {
    id: row

    required property int index
    // The sensor's roles: id, name, enable, alert, hasAlertCmd,
    // thresholdTitle, thresholdValues.
    required property var model
    required property SensorSettingsEditor editor
    // Widths given by the view, so that the columns line up under its headings.
    property real checkboxWidth: 60
    property real thresholdLabelWidth: 0
    property real thresholdFieldWidth: 120

    objectName: "sensorRow" + index
    padding: 0
    checkable: false
    implicitHeight: implicitContentHeight

    contentItem: RowLayout {
        spacing: 0

        SensorName {
            objectName: "sensorName" + row.index
            Layout.fillWidth: true
            text: row.model.name
            elide: Text.ElideRight
        }
        C.CheckBox {
            objectName: "sensorEnableBox" + row.index
            Layout.preferredWidth: row.checkboxWidth
            topPadding: 0
            bottomPadding: 0
            checked: row.model.enable
            // The push button is always acquired.
            enabled: row.index !== Id.PUSH_BUTTON
            onClicked: row.editor.setEnable(row.index, checked)
        }
        C.CheckBox {
            objectName: "sensorAlertBox" + row.index
            Layout.preferredWidth: row.checkboxWidth
            topPadding: 0
            bottomPadding: 0
            checked: row.model.alert
            enabled: row.model.enable && row.model.hasAlertCmd
            onClicked: row.editor.setAlert(row.index, checked)
        }
        RowLayout {
            Layout.preferredWidth: row.thresholdLabelWidth
            Layout.minimumWidth: row.thresholdLabelWidth
            Layout.maximumWidth: row.thresholdLabelWidth
            spacing: 0

            Item {
                Layout.fillWidth: true
            }
            SensorThresholdCaption {
                objectName: "sensorThresholdTitle" + row.index
                text: row.model.thresholdTitle
            }
            T.InputTextField {
                objectName: "sensorThresholdField" + row.index
                Layout.preferredWidth: row.thresholdFieldWidth
                Layout.alignment: Qt.AlignVCenter
                topPadding: 7
                bottomPadding: 7
                text: row.model.thresholdValues
                enabled: row.model.thresholdValues !== row.editor.noThreshold
                validator: ThresholdValidator {
                    board: row.editor.board
                    sensor: row.index
                }
                onEditingFinished: row.editor.setThresholdValues(row.index, text)
            }
        }
    }
}
