import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Dialogs as D
import QtQuick.Layouts
import Strings
import Style
import TxManager
import com.ortane.qml
import "../types" as T
import "../dialogs"

// The choice of the transmission profile, the modulation and the LoRa
// settings, in three tabs (first dashboard column, under the clock).
ColumnLayout {
    id: view

    // The main window's flags, read once here for the whole view.
    readonly property bool enableInput: g_enableInput // qmllint disable unqualified
    readonly property bool vyx2: g_vyx2ModuleSelected // qmllint disable unqualified
    readonly property bool mox: g_moxModuleSelected // qmllint disable unqualified
    readonly property bool roamlet: g_roamletModuleSelected // qmllint disable unqualified
    readonly property bool periodicSelected: g_periodicProfileSelected // qmllint disable unqualified
    readonly property bool prepassOnModuleSelected: g_prepassOnModuleProfileSelected // qmllint disable unqualified

    property bool onAppEuiEditing: false
    property bool onAppKeyEditing: false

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

    function showModulation(index) {
        modulationCombo.currentIndex = index >= 0 && index < modulationCombo.count ? index : -1
    }

    spacing: 0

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
        popups: [profileHelp, modulationHelp, utcDialog, radioConfDialog]
    }

    // A number field that writes its property only while its text is acceptable.
    component NumberField: T.InputTextField {
        signal valueEdited(int value)

        onTextEdited: if (acceptableInput) valueEdited(parseInt(text, 10))
    }

    component UnitLabel: T.Label {
        font.italic: true
        font.pointSize: 10
    }

    component Note: T.Label {
        Layout.topMargin: 8
        font.italic: true
        font.pointSize: 10
        opacity: 0.5
    }

    component Separator: Rectangle {
        Layout.fillHeight: true
        implicitWidth: 1
        color: M.Material.foreground
    }

    component HelpButton: T.ToolButton {
        icon.source: "qrc:/images/question.svg"
        icon.width: 18
        icon.height: 18
        opacity: 0.5
    }

    component HelpDialog: C.Dialog {
        property alias text: tuto.tutoText

        modal: true
        height: Math.min(600, C.Overlay.overlay ? C.Overlay.overlay.height * 0.8 : 600)
        anchors.centerIn: C.Overlay.overlay
        standardButtons: C.Dialog.Ok

        T.TutoScroll {
            id: tuto
        }
    }

    // A check box that mirrors a setting of the core and writes it when toggled.
    component SettingCheckBox: C.CheckBox {
        topPadding: 0
        bottomPadding: 0
    }

    Connections {
        target: VyxManager

        function onDisconnected() {
            tabBar.currentIndex = 0
        }
    }

    Connections {
        target: VyxManager.tx

        function onSelectedProfileChanged() {
            view.showProfile(VyxManager.tx.selectedProfile)
            view.showPeriodicValues()
            view.showPrepassRedundancy()
        }
        function onSequenceRunningChanged() {
            view.showPeriodicValues()
        }
        function onLoadPrepassDataCompleted() {
            utcBusy.visible = false
        }
    }

    Connections {
        target: VyxManager.tx.periodicProfile

        function onDelayChanged() {
            view.showPeriodicValues()
        }
        function onRedundancyChanged() {
            view.showPeriodicValues()
        }
        function onPeriodChanged() {
            view.showPeriodicValues()
        }
    }

    Connections {
        target: VyxManager.tx.prepassProfile

        function onRedundancyChanged() {
            view.showPrepassRedundancy()
        }
    }

    Connections {
        target: VyxManager.tx.modulationModel

        function onModulationChanged(modulation) {
            view.showModulation(modulation)
        }
    }

    C.TabBar {
        id: tabBar
        objectName: "profileTabBar"
        Layout.fillWidth: true

        component Tab: C.TabButton {
            property bool shown: true

            leftPadding: 8
            rightPadding: 8
            width: shown ? implicitWidth : 0
            visible: shown
        }

        Tab {
            objectName: "profileTab"
            text: qsTr("Ortane profile")
        }
        Tab {
            objectName: "modulationTab"
            text: qsTr("Modulation")
            shown: view.vyx2 || view.mox
        }
        Tab {
            id: loraTab
            objectName: "loraTab"
            text: qsTr("LoRa connectivity")
            shown: view.roamlet
            hoverEnabled: true

            C.Popup {
                objectName: "loraTabPopup"
                x: loraTab.contentItem.x + loraTab.contentItem.implicitWidth + 8
                y: (loraTab.height - height) / 2
                visible: loraTab.hovered
                closePolicy: C.Popup.NoAutoClose
                padding: 12
                background: Rectangle {
                    color: view.M.Material.background
                    border.color: view.M.Material.foreground
                }

                ColumnLayout {
                    spacing: 12

                    T.Label {
                        text: qsTr("Switch between LoRa and Ortane satellite connectivity")
                    }
                    RowLayout {
                        Image {
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            fillMode: Image.PreserveAspectFit
                            sourceSize.width: 72
                            source: "qrc:/images/lora_operator_logo.svg"
                        }
                        T.Label {
                            text: qsTr("LoRaWAN® network of your LoRa operator")
                        }
                    }
                }
            }
        }
    }

    StackLayout {
        objectName: "profileTabPages"
        Layout.fillWidth: true
        Layout.topMargin: 8
        currentIndex: tabBar.currentIndex

        // ---- Transmission profile -------------------------------------------
        ColumnLayout {
            objectName: "profilePage"

            RowLayout {
                T.Label {
                    text: qsTr("Choose your transmission profile")
                }
                HelpButton {
                    objectName: "profileHelpButton"
                    C.ToolTip.text: qsTr("Need some help about transmission profiles?")
                    onClicked: profileHelp.open()
                }
                T.GetButton {
                    objectName: "profileGetButton"
                    visible: view.roamlet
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
                        enabled: view.enableInput
                        onClicked: view.showProfile(selection.choose(Profile.PERIODIC))
                    }
                    C.RadioButton {
                        id: prepassRadio
                        objectName: "prepassRadio"
                        text: qsTr("Pre-pass")
                        enabled: view.enableInput
                        onClicked: view.showProfile(selection.choosePrepass())
                    }
                }

                Separator {}

                // Periodic parameters.
                RowLayout {
                    objectName: "periodicParameters"
                    Layout.alignment: Qt.AlignTop
                    visible: view.periodicSelected
                    spacing: 10

                    GridLayout {
                        columns: view.roamlet ? 4 : 3
                        rows: 2
                        columnSpacing: 5

                        T.Label {
                            text: qsTr("Period")
                        }
                        NumberField {
                            id: delayField
                            objectName: "periodField"
                            C.ToolTip.text: qsTr("Time in seconds between two transmissions")
                            validator: T.IntValidator {
                                bottom: 60
                                top: 255
                            }
                            enabled: view.enableInput && !view.roamlet
                            onValueEdited: (value) => VyxManager.tx.periodicProfile.delay = value
                        }
                        UnitLabel {
                            Layout.columnSpan: view.roamlet ? 2 : 1
                            text: qsTr("sec")
                        }

                        T.Label {
                            text: qsTr("Redundancy")
                        }
                        NumberField {
                            id: redundancyField
                            objectName: "periodicRedundancyField"
                            C.ToolTip.text: qsTr("Number of times a given payload should be transmitted (notion of QoS)")
                            validator: T.IntValidator {
                                bottom: 1
                                top: 10
                            }
                            enabled: view.enableInput
                            onValueEdited: (value) => VyxManager.tx.periodicProfile.redundancy = value
                        }
                        UnitLabel {
                            text: qsTr("time(s)")
                        }
                        T.GetButton {
                            objectName: "periodicRedundancyGetButton"
                            visible: view.roamlet
                            onClicked: VyxManager.getTxRedundancy()
                        }
                    }

                    Separator {
                        visible: !view.roamlet
                    }

                    GridLayout {
                        Layout.alignment: Qt.AlignTop
                        visible: !view.roamlet
                        columns: 3
                        rows: 1
                        columnSpacing: 5

                        T.Label {
                            text: qsTr("Payload interval")
                        }
                        NumberField {
                            id: intervalField
                            objectName: "payloadIntervalField"
                            C.ToolTip.text: qsTr("Time in minutes between two different payload transmissions")
                            validator: T.IntValidator {
                                bottom: 1
                                top: 255
                            }
                            enabled: view.enableInput
                            onValueEdited: (value) => VyxManager.tx.periodicProfile.period = value
                        }
                        UnitLabel {
                            text: qsTr("min")
                        }
                    }
                }

                // Pre-pass parameters.
                GridLayout {
                    objectName: "prepassParameters"
                    Layout.alignment: Qt.AlignTop
                    visible: !view.periodicSelected
                    columns: 2
                    columnSpacing: view.roamlet ? 5 : 15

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
                            color: view.M.Material.foreground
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
                            enabled: view.enableInput
                            onClicked: view.openUtcDialog()
                        }
                        T.GetButton {
                            objectName: "utcGetButton"
                            visible: !utcBusy.visible && (view.vyx2 || view.roamlet)
                            onClicked: VyxManager.getModuleUtcDate()
                        }
                    }

                    T.Label {
                        visible: view.roamlet
                        text: qsTr("Redundancy")
                    }
                    RowLayout {
                        visible: view.roamlet
                        spacing: 5

                        NumberField {
                            id: prepassRedundancyField
                            objectName: "prepassRedundancyField"
                            C.ToolTip.text: qsTr("Number of times a given payload should be transmitted (notion of QoS)")
                            validator: T.IntValidator {
                                bottom: 1
                                top: 10
                            }
                            onValueEdited: (value) => VyxManager.tx.prepassProfile.redundancy = value
                        }
                        UnitLabel {
                            text: qsTr("time(s)")
                        }
                        T.GetButton {
                            objectName: "prepassRedundancyGetButton"
                            onClicked: VyxManager.getTxRedundancy()
                        }
                    }

                    Note {
                        objectName: "prepassDefaultsNote"
                        Layout.columnSpan: 2
                        visible: !view.roamlet
                        text: qsTr("Redundancy: <b>4</b> (default) - Period : <b>60s</b>")
                        textFormat: Text.StyledText
                    }
                }
            }
        }

        // ---- Modulation ------------------------------------------------------
        ColumnLayout {
            objectName: "modulationPage"

            RowLayout {
                T.Label {
                    text: qsTr("Choose your modulation")
                }
                HelpButton {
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
                    enabled: view.enableInput && modulationCombo.currentIndex >= 0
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
            Note {
                objectName: "payloadLengthNote"
                text: qsTr("TX payloads length must be ") + VyxManager.tx.modulationModel.allowedSizeListStr
                      + qsTr(" bytes") + (view.vyx2 ? qsTr(" (minus 2 bytes if ACK or downlink are enabled).") : ".")
            }
        }

        // ---- LoRa connectivity -----------------------------------------------
        // The stack shows and hides its pages: what the board offers shows inside.
        ColumnLayout {
            objectName: "loraPage"

            ColumnLayout {
                id: loraPage
                objectName: "loraContent"

                readonly property bool stackIntegrated: VyxManager.board !== null && VyxManager.board.loraStackIntegrated

                visible: VyxManager.board !== null && VyxManager.board.loraCompatible

                T.Label {
                    objectName: "loraMinVersionLabel"
                    visible: !loraPage.stackIntegrated
                    text: qsTr("Support of LoRa connectivity is available on version >= ")
                          + (VyxManager.board ? VyxManager.board.loraMinVersion : "")
                }

                RowLayout {
                    enabled: loraPage.stackIntegrated

                    T.GetButton {
                        objectName: "loraGetButton"
                        onClicked: VyxManager.getLoRaConfig()
                    }
                    SettingCheckBox {
                        id: loraBox
                        objectName: "loraEnabledCheckBox"
                        text: qsTr("LoRa connectivity")
                        checked: VyxManager.tx.loraEnabled
                        onToggled: VyxManager.tx.loraEnabled = checked
                    }
                    SettingCheckBox {
                        id: ackBox
                        objectName: "loraAckCheckBox"
                        text: qsTr("ACK")
                        visible: loraBox.checked
                        checked: VyxManager.tx.loraConfig.ackEnabled
                        onToggled: VyxManager.tx.loraConfig.ackEnabled = checked
                        C.ToolTip.text: qsTr("Ask for CONFIRMED message or not. If ACK is enabled, the Tx redundancy is not used")
                        C.ToolTip.visible: hovered
                        C.ToolTip.delay: 500
                        C.ToolTip.timeout: 4000
                    }
                    RowLayout {
                        visible: !ackBox.checked

                        T.Label {
                            text: "➔  "
                        }
                        T.Label {
                            text: qsTr("Redundancy")
                        }
                        NumberField {
                            objectName: "loraRedundancyField"
                            C.ToolTip.text: qsTr("Repeat a Tx payload X times")
                            validator: T.IntValidator {
                                bottom: 1
                                top: 10
                            }
                            text: String(VyxManager.tx.loraConfig.redundancy)
                            onValueEdited: (value) => VyxManager.tx.loraConfig.redundancy = value
                        }
                        UnitLabel {
                            text: qsTr("time(s)")
                        }
                    }
                }

                GridLayout {
                    objectName: "loraKeysGrid"
                    Layout.topMargin: 8
                    columns: 2
                    columnSpacing: 10
                    enabled: loraPage.stackIntegrated
                    visible: loraBox.checked

                    T.Label {
                        text: qsTr("Dev EUI")
                    }
                    RowLayout {
                        T.TextEdit {
                            id: devEuiDisplay
                            objectName: "devEuiDisplay"
                            text: HexText.spaced(VyxManager.tx.loraConfig.devEui)
                        }
                        T.CopyToolButton {
                            objectName: "devEuiCopyButton"
                            inputTextEdit: devEuiDisplay
                        }
                        HelpButton {
                            C.ToolTip.text: qsTr("The device EUI depends on the board HW and cannot be changed")
                        }
                    }

                    T.Label {
                        text: qsTr("App EUI")
                    }
                    KeyRow {
                        objectName: "appEuiRow"
                        name: "appEui"
                        value: VyxManager.tx.loraConfig.appEui
                        shownValue: HexText.spaced(value)
                        pattern: /[0-9a-fA-F]{16}/
                        editTooltip: qsTr("Update App EUI")
                        editing: view.onAppEuiEditing
                        onEditingRequested: (editing) => view.onAppEuiEditing = editing
                        onValueSet: (value) => VyxManager.tx.loraConfig.appEui = value
                    }

                    T.Label {
                        text: qsTr("App Key")
                    }
                    KeyRow {
                        objectName: "appKeyRow"
                        name: "appKey"
                        value: VyxManager.tx.loraConfig.appKey
                        shownValue: KeyMask.masked(value)
                        secret: true
                        pattern: /[0-9a-fA-F]{32}/
                        editTooltip: qsTr("Update App Key")
                        editing: view.onAppKeyEditing
                        onEditingRequested: (editing) => view.onAppKeyEditing = editing
                        onValueSet: (value) => VyxManager.tx.loraConfig.appKey = value
                    }
                }
            }
        }
    }

    // A LoRa identifier or key: its display with a copy button and a pencil,
    // or, while editing, a field with Set and Cancel. A secret value is
    // masked in the display and in the field; its copy button copies it.
    // Each group is a row of its own, and a positioner's row, not a layout:
    // once the keys grid has been laid out, it no longer takes note of a
    // change inside a layout it holds, so the edit items would stay piled
    // where the grid left them, and a display that grows (an App EUI set
    // where there was none) would run under its buttons.
    component KeyRow: Row {
        id: row

        required property string name
        required property string value
        required property string shownValue
        required property var pattern
        required property string editTooltip
        required property bool editing
        property bool secret: false

        signal editingRequested(bool editing)
        signal valueSet(string value)

        spacing: 5

        function startEditing() {
            field.text = value
            editingRequested(true)
        }

        function cancel() {
            field.text = value
            editingRequested(false)
        }

        // An edit finished on an empty field keeps the value in force.
        function finishEditing() {
            if (field.text.length === 0)
                field.text = value
        }

        function set() {
            valueSet(field.text)
            editingRequested(false)
        }

        Row {
            visible: !row.editing
            spacing: row.spacing

            T.TextEdit {
                id: display
                objectName: row.name + "Display"
                anchors.verticalCenter: parent.verticalCenter
                text: row.shownValue
            }
            T.CopyToolButton {
                objectName: row.name + "CopyButton"
                anchors.verticalCenter: parent.verticalCenter
                inputTextEdit: display
                sourceText: row.value
            }
            T.ToolButton {
                objectName: row.name + "EditButton"
                anchors.verticalCenter: parent.verticalCenter
                icon.source: "qrc:/images/pencil.svg"
                C.ToolTip.text: row.editTooltip
                onClicked: row.startEditing()
            }
        }

        Row {
            visible: row.editing
            spacing: row.spacing

            T.InputTextField {
                id: field
                objectName: row.name + "Field"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 290
                selectByMouse: true
                echoMode: row.secret ? TextInput.Password : TextInput.Normal
                Accessible.passwordEdit: row.secret
                validator: RegularExpressionValidator {
                    regularExpression: row.pattern
                }
                // Return on an empty field finishes no edit for the validator: seen here.
                Keys.onReturnPressed: (event) => {
                    row.finishEditing()
                    event.accepted = false
                }
                Keys.onEnterPressed: (event) => {
                    row.finishEditing()
                    event.accepted = false
                }
                onActiveFocusChanged: if (!activeFocus) row.finishEditing()
            }
            T.SetButton {
                objectName: row.name + "SetButton"
                anchors.verticalCenter: parent.verticalCenter
                enabled: field.acceptableInput
                C.ToolTip.visible: false
                onClicked: row.set()
            }
            T.ToolButton {
                objectName: row.name + "CancelButton"
                anchors.verticalCenter: parent.verticalCenter
                icon.source: "qrc:/images/return.svg"
                C.ToolTip.text: qsTr("Cancel")
                onClicked: row.cancel()
            }
        }
    }

    HelpDialog {
        id: profileHelp
        objectName: "profileHelpDialog"
        width: view.width
        text: Strings.tuto.txProfiles
    }

    HelpDialog {
        id: modulationHelp
        objectName: "modulationHelpDialog"
        width: view.width
        text: Strings.tuto.modulation
    }

    UtcDialog {
        id: utcDialog
        onRejected: utcBusy.visible = false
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
