import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Layouts
import Strings
import Style
import TxManager
import com.ortane.qml
import "../types" as T
import "../dialogs"

// The profile tab of the profile selection: the transmission profile, the
// parameters of the periodic one, the program's UTC time for the pre-pass
// ones, and the dialogs these open.
ColumnLayout {
    id: tab

    // The main window's flags, read once here for the whole tab.
    readonly property bool enableInput: g_enableInput // qmllint disable unqualified
    readonly property bool vyx2: g_vyx2ModuleSelected // qmllint disable unqualified
    readonly property bool roamlet: g_roamletModuleSelected // qmllint disable unqualified
    readonly property bool periodicSelected: g_periodicProfileSelected // qmllint disable unqualified
    readonly property bool prepassOnModuleSelected: g_prepassOnModuleProfileSelected // qmllint disable unqualified

    // The radios show the profile in force, also after a refused change.
    function showProfile(profile) {
        periodicRadio.checked = profile === Profile.PERIODIC
        prepassRadio.checked = profile !== Profile.PERIODIC
    }

    // A value typed but never accepted is replaced by the value in force.
    function showPeriodicValues() {
        if (!periodicSelected)
            return
        delayField.text = String(VyxManager.tx.periodicProfile.delay)
        redundancyField.text = String(VyxManager.tx.periodicProfile.redundancy)
        intervalField.text = String(VyxManager.tx.periodicProfile.period)
    }

    function showPrepassRedundancy() {
        if (prepassOnModuleSelected)
            prepassRedundancyField.text = String(VyxManager.tx.prepassProfile.redundancy)
    }

    function openUtcDialog() {
        utcBusy.visible = true
        utcDialog.open()
    }

    Component.onCompleted: {
        showProfile(VyxManager.tx.selectedProfile)
        showPeriodicValues()
        showPrepassRedundancy()
    }

    ProfileSelection {
        id: selection
        manager: VyxManager
    }

    ConnectionPopups {
        manager: VyxManager
        popups: [profileHelp, utcDialog]
    }

    component Separator: Rectangle {
        Layout.fillHeight: true
        implicitWidth: 1
        color: M.Material.foreground
    }

    Connections {
        target: VyxManager.tx

        function onSelectedProfileChanged() {
            tab.showProfile(VyxManager.tx.selectedProfile)
            tab.showPeriodicValues()
            tab.showPrepassRedundancy()
        }
        function onSequenceRunningChanged() {
            tab.showPeriodicValues()
        }
        function onLoadPrepassDataCompleted() {
            utcBusy.visible = false
        }
    }

    Connections {
        target: VyxManager.tx.periodicProfile

        function onDelayChanged() {
            tab.showPeriodicValues()
        }
        function onRedundancyChanged() {
            tab.showPeriodicValues()
        }
        function onPeriodChanged() {
            tab.showPeriodicValues()
        }
    }

    Connections {
        target: VyxManager.tx.prepassProfile

        function onRedundancyChanged() {
            tab.showPrepassRedundancy()
        }
    }

    RowLayout {
        T.Label {
            text: qsTr("Choose your transmission profile")
        }
        T.HelpButton {
            objectName: "profileHelpButton"
            C.ToolTip.text: qsTr("Need some help about transmission profiles?")
            onClicked: profileHelp.open()
        }
        T.GetButton {
            objectName: "profileGetButton"
            visible: tab.roamlet
            onClicked: VyxManager.getPrepassEnable()
        }
    }

    RowLayout {
        spacing: 10

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 0

            C.RadioButton {
                id: periodicRadio
                objectName: "periodicRadio"
                text: qsTr("Periodic")
                enabled: tab.enableInput
                onClicked: tab.showProfile(selection.choose(Profile.PERIODIC))
            }
            C.RadioButton {
                id: prepassRadio
                objectName: "prepassRadio"
                text: qsTr("Pre-pass")
                enabled: tab.enableInput
                onClicked: tab.showProfile(selection.choosePrepass())
            }
        }

        Separator {}

        // Periodic parameters.
        RowLayout {
            objectName: "periodicParameters"
            Layout.alignment: Qt.AlignTop
            visible: tab.periodicSelected
            spacing: 10

            GridLayout {
                columns: tab.roamlet ? 4 : 3
                rows: 2
                columnSpacing: 5

                T.Label {
                    text: qsTr("Period")
                }
                T.NumberField {
                    id: delayField
                    objectName: "periodField"
                    C.ToolTip.text: qsTr("Time in seconds between two transmissions")
                    validator: T.IntValidator {
                        bottom: 60
                        top: 255
                    }
                    enabled: tab.enableInput && !tab.roamlet
                    onValueEdited: (value) => VyxManager.tx.periodicProfile.delay = value
                }
                T.UnitLabel {
                    Layout.columnSpan: tab.roamlet ? 2 : 1
                    text: qsTr("sec")
                }

                T.Label {
                    text: qsTr("Redundancy")
                }
                T.NumberField {
                    id: redundancyField
                    objectName: "periodicRedundancyField"
                    C.ToolTip.text: qsTr("Number of times a given payload should be transmitted (notion of QoS)")
                    validator: T.IntValidator {
                        bottom: 1
                        top: 10
                    }
                    enabled: tab.enableInput
                    onValueEdited: (value) => VyxManager.tx.periodicProfile.redundancy = value
                }
                T.UnitLabel {
                    text: qsTr("time(s)")
                }
                T.GetButton {
                    objectName: "periodicRedundancyGetButton"
                    visible: tab.roamlet
                    onClicked: VyxManager.getTxRedundancy()
                }
            }

            Separator {
                visible: !tab.roamlet
            }

            GridLayout {
                Layout.alignment: Qt.AlignTop
                visible: !tab.roamlet
                columns: 3
                rows: 1
                columnSpacing: 5

                T.Label {
                    text: qsTr("Payload interval")
                }
                T.NumberField {
                    id: intervalField
                    objectName: "payloadIntervalField"
                    C.ToolTip.text: qsTr("Time in minutes between two different payload transmissions")
                    validator: T.IntValidator {
                        bottom: 1
                        top: 255
                    }
                    enabled: tab.enableInput
                    onValueEdited: (value) => VyxManager.tx.periodicProfile.period = value
                }
                T.UnitLabel {
                    text: qsTr("min")
                }
            }
        }

        // Pre-pass parameters.
        GridLayout {
            objectName: "prepassParameters"
            Layout.alignment: Qt.AlignTop
            visible: !tab.periodicSelected
            columns: 2
            columnSpacing: tab.roamlet ? 5 : 15

            T.Label {
                text: qsTr("UTC time")
            }
            RowLayout {
                spacing: 0

                C.TextField {
                    objectName: "prepassUtcTimeField"
                    implicitWidth: 150
                    readOnly: true
                    enabled: false
                    color: tab.M.Material.foreground
                    // Only while shown, as the dashboard's clock.
                    text: visible ? VyxManager.tx.utcTime : ""
                }
                C.BusyIndicator {
                    id: utcBusy
                    objectName: "utcBusy"
                    Layout.leftMargin: 8
                    Layout.rightMargin: 16
                    implicitWidth: 20
                    implicitHeight: 20
                    padding: 0
                    M.Material.accent: Style.color.ortanePink
                    visible: false
                    running: visible
                }
                T.ToolButton {
                    objectName: "utcEditButton"
                    visible: !utcBusy.visible
                    icon.source: "qrc:/images/pencil.svg"
                    C.ToolTip.text: qsTr("Choose a custom UTC date and time")
                    enabled: tab.enableInput
                    onClicked: tab.openUtcDialog()
                }
                T.GetButton {
                    objectName: "utcGetButton"
                    visible: !utcBusy.visible && (tab.vyx2 || tab.roamlet)
                    onClicked: VyxManager.getModuleUtcDate()
                }
            }

            T.Label {
                visible: tab.roamlet
                text: qsTr("Redundancy")
            }
            RowLayout {
                visible: tab.roamlet
                spacing: 5

                T.NumberField {
                    id: prepassRedundancyField
                    objectName: "prepassRedundancyField"
                    C.ToolTip.text: qsTr("Number of times a given payload should be transmitted (notion of QoS)")
                    validator: T.IntValidator {
                        bottom: 1
                        top: 10
                    }
                    onValueEdited: (value) => VyxManager.tx.prepassProfile.redundancy = value
                }
                T.UnitLabel {
                    text: qsTr("time(s)")
                }
                T.GetButton {
                    objectName: "prepassRedundancyGetButton"
                    onClicked: VyxManager.getTxRedundancy()
                }
            }

            T.Note {
                objectName: "prepassDefaultsNote"
                Layout.columnSpan: 2
                visible: !tab.roamlet
                text: qsTr("Redundancy: <b>4</b> (default) - Period : <b>60s</b>")
                textFormat: Text.StyledText
            }
        }
    }

    HelpDialog {
        id: profileHelp
        objectName: "profileHelpDialog"
        width: tab.width
        text: Strings.tuto.txProfiles
    }

    UtcDialog {
        id: utcDialog
        onRejected: utcBusy.visible = false
    }
}
