import QtQuick
import QtQuick.Controls as C
import QtQuick.Dialogs as D
import QtQuick.Layouts
import Strings
import com.ortane.qml
import "../types" as T
import "../dialogs"

// The modulation tab of the profile selection (VYX2 and MOX): the modulation
// to apply or a radio configuration file to upload, and what the modulation
// in force allows.
ColumnLayout {
    id: tab

    readonly property bool enableInput: g_enableInput // qmllint disable unqualified

    function showModulation(index) {
        modulationCombo.currentIndex = index >= 0 && index < modulationCombo.count ? index : -1
    }

    ConnectionPopups {
        manager: VyxManager
        popups: [modulationHelp, radioConfDialog]
    }

    Connections {
        target: VyxManager.tx.modulationModel

        function onModulationChanged(modulation) {
            tab.showModulation(modulation)
        }
    }

    RowLayout {
        T.Label {
            text: qsTr("Choose your modulation")
        }
        T.HelpButton {
            objectName: "modulationHelpButton"
            C.ToolTip.text: qsTr("Need some help about modulation profiles?")
            onClicked: modulationHelp.open()
        }
        C.ComboBox {
            id: modulationCombo
            objectName: "modulationCombo"
            implicitWidth: 120
            model: VyxManager.tx.modulationList
            textRole: "display"
        }
        T.SetButton {
            objectName: "modulationSetButton"
            C.ToolTip.text: qsTr("Apply chosen modulation")
            enabled: tab.enableInput && modulationCombo.currentIndex >= 0
            onClicked: VyxManager.tx.changeModulationRadioConfiguration(modulationCombo.currentIndex)
        }
        T.SetButton {
            objectName: "radioConfFileButton"
            icon.source: "qrc:/images/import.svg"
            C.ToolTip.text: qsTr("Upload your radio configuration from binary file")
            onClicked: radioConfDialog.open()
        }
    }

    T.Label {
        objectName: "modulationLabel"
        text: qsTr("Modulation: ") + VyxManager.tx.modulationModel.modulation
    }
    T.Label {
        objectName: "frequencyLabel"
        text: qsTr("Frequency: ") + VyxManager.tx.modulationModel.frequencyMin + " - "
              + VyxManager.tx.modulationModel.frequencyMax + " Hz"
    }
    T.Label {
        objectName: "powerLabel"
        text: qsTr("Power: ") + VyxManager.tx.modulationModel.power + " dBm"
    }
    T.Note {
        objectName: "payloadLengthNote"
        text: qsTr("TX payloads length must be ") + VyxManager.tx.modulationModel.allowedSizeListStr
              + qsTr(" bytes") + (VyxManager.tx.payloadListModel.boardOffersOptions ? qsTr(" (minus 2 bytes if ACK or downlink are enabled).") : ".")
    }

    HelpDialog {
        id: modulationHelp
        objectName: "modulationHelpDialog"
        width: tab.width
        text: Strings.tuto.modulation
    }

    D.FileDialog {
        id: radioConfDialog
        objectName: "radioConfFileDialog"
        title: qsTr("Please choose your radio configuration binary file")
        currentFolder: FileLocations.documents
        fileMode: D.FileDialog.OpenFile
        nameFilters: [qsTr("Binary files (*.bin)")]
        onAccepted: VyxManager.tx.importRadioConfFile(String(selectedFile))
    }
}
