pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Layouts
import Style
import com.ortane.qml
import "../delegates"
import "../dialogs"
import "../types" as T

// The payloads and the transmission sequence (third dashboard column), a
// panel view: the user composes up to payloadListSizeMax payloads, starts a
// sequence of 1 to 10 repeats, follows its progress and its countdown, and
// stops or resets it.
T.PanelView {
    id: view

    readonly property int payloadListSizeMax: 16
    // The importance option of the rows, in the pre-pass profiles, where it is offered at all.
    readonly property bool importantOptionShown: g_importantTxOptionEnabled && (g_prepassProfileSelected || g_prepassOnModuleProfileSelected) // qmllint disable unqualified

    // A sequence runs, or its last acknowledgement is awaited.
    readonly property bool txLocked: VyxManager.tx.sequenceRunning || VyxManager.tx.ackPending
    // Every repeat is done; the sequence waits for Reset.
    property bool txSequenceCompleted: false
    // Stopped, but the last acknowledgement is still awaited.
    readonly property bool txStopping: !VyxManager.tx.sequenceRunning && VyxManager.tx.ackPending
    // Payloads can be added during a sequence, except while the module is
    // answering: an awaited acknowledgement, or the module's own next pass.
    readonly property bool canAdd: payloadList.count < payloadListSizeMax
                                   && (g_prepassOnModuleProfileSelected ? !VyxManager.tx.computingSatelliteNextPass // qmllint disable unqualified
                                                                        : !VyxManager.tx.ackPending)

    // A heading of the rows' option switches.
    component OptionHeading: T.ToolButton {
        Layout.leftMargin: 9
        Layout.rightMargin: 9
    }

    function addPayload() {
        VyxManager.tx.addPayloadItem("")
        if (!txLocked)
            payloadList.currentIndex = payloadList.count - 1
    }

    // The list is at its first row before the engine starts: the start waits
    // for the module's answers, and the sequence may move on meanwhile.
    function startSequence() {
        payloadList.currentIndex = 0
        payloadList.positionViewAtBeginning()
        VyxManager.tx.start(repeatBox.value)
    }

    function stopSequence() {
        VyxManager.tx.stop()
        txSequenceCompleted = false
    }

    layoutId: 2
    viewTitle: qsTr("Tx payloads")
    headerItems: [
        OptionHeading {
            objectName: "txAckHeading"
            text: qsTr("ACK")
            visible: VyxManager.tx.payloadListModel.boardOffersOptions
            enabled: VyxManager.tx.payloadListModel.optionsOffered
            C.ToolTip.text: qsTr("Request the satellite acknowledgment")
        },
        OptionHeading {
            objectName: "txMailHeading"
            icon.source: "qrc:/images/mail.svg"
            visible: VyxManager.tx.payloadListModel.boardOffersOptions
            enabled: VyxManager.tx.payloadListModel.optionsOffered
            C.ToolTip.text: qsTr("Check for any downlink message")
        },
        OptionHeading {
            objectName: "txImportantHeading"
            icon.source: "qrc:/images/exclamation.svg"
            visible: view.importantOptionShown
            C.ToolTip.text: qsTr("Increase repetition and QoS")
        }
    ]

    ConnectionPopups {
        manager: VyxManager
        popups: [errorDialog]
    }

    Connections {
        target: VyxManager.tx

        function onCurrentIndexUpdated(index) {
            payloadList.currentIndex = index
        }
        function onSequenceCompleted() {
            payloadList.positionViewAtBeginning()
            view.txSequenceCompleted = true
        }
        function onSequenceStopped() {
            payloadList.positionViewAtBeginning()
            view.txSequenceCompleted = false
        }
        // However the sequence ended (Reset, an error, the module's assertion,
        // a disconnection), the next one starts uncompleted.
        function onSequenceRunningChanged() {
            if (!VyxManager.tx.sequenceRunning)
                view.txSequenceCompleted = false
        }
        function onTxErrorOccured(error) {
            errorDialog.title = error
            errorDialog.open()
        }
    }

    TxStatusLine {
        id: statusLine
        sequenceCompleted: view.txSequenceCompleted
        moduleScheduling: g_prepassOnModuleProfileSelected // qmllint disable unqualified
        computingNextPass: VyxManager.tx.computingSatelliteNextPass
        ackPending: VyxManager.tx.ackPending
        secondsToNextStep: VyxManager.tx.timeUntilNextTx
        nextPasses: VyxManager.tx.prepassProfile.nextPassModel
    }

    C.Label {
        objectName: "txStatusLine"
        Layout.fillWidth: true
        visible: view.txLocked
        text: statusLine.text
        textFormat: Text.StyledText
        elide: Text.ElideRight
        font.pointSize: 11
        opacity: 0.8
    }

    ListView {
        id: payloadList
        objectName: "txPayloadList"

        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        focus: true
        // During a sequence the current row is the payload being sent: the
        // keys do not move it.
        keyNavigationEnabled: !VyxManager.tx.sequenceRunning
        model: VyxManager.tx.payloadListModel
        delegate: TxPayloadDelegate {
            importantOptionShown: view.importantOptionShown
        }

        C.ScrollBar.vertical: C.ScrollBar {}

        add: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 200
            }
            NumberAnimation {
                property: "scale"
                from: 0
                to: 1
                duration: 200
            }
        }
        displaced: Transition {
            NumberAnimation {
                properties: "x,y"
                duration: 200
                // A row the list scrolls away from while it slides would
                // otherwise stay where its slide was cut off.
                alwaysRunToEnd: true
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        T.Label {
            objectName: "txSizeHint"
            color: view.M.Material.primary
            font.pointSize: 10
            text: qsTr("TX payloads length must be ") + VyxManager.tx.modulationModel.allowedSizeListStr + qsTr(" bytes")
        }
        T.ToolButton {
            objectName: "txSizeHelp"
            icon.source: "qrc:/images/question.svg"
            opacity: 0.5
            C.ToolTip.text: qsTr("Payload allowed lengths depends on your modulation")
                            + (VyxManager.tx.payloadListModel.boardOffersOptions ? qsTr(" (if enabled, 2 bytes are used for ack or downlink options)") : "")
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        T.Label {
            text: qsTr("Repeat")
        }
        C.SpinBox {
            id: repeatBox
            objectName: "txRepeatBox"
            implicitWidth: 120
            from: 1
            to: 10
            value: 1
            // Plain digits, whatever the user's locale.
            textFromValue: (value) => String(value)
            valueFromText: (text) => parseInt(text, 10)
            visible: !view.txLocked
            enabled: !view.txLocked
            C.ToolTip.text: qsTr("Repeat the sequence N times")
            C.ToolTip.visible: hovered
            C.ToolTip.delay: 500
            C.ToolTip.timeout: 3000
        }
        // Completed repeats over requested repeats.
        C.Label {
            objectName: "txRepeatProgress"
            visible: !repeatBox.visible
            textFormat: Text.StyledText
            text: "<b>" + VyxManager.tx.currentSequenceRepeatCount + "</b>/" + repeatBox.value
        }
        Item {
            Layout.fillWidth: true
        }
        T.Button {
            objectName: "txAddButton"
            Layout.preferredWidth: 50
            mColor: Style.color.lightGrey
            mText: "Add"
            enabled: view.canAdd
            C.ToolTip.text: qsTr("Add a payload message")
            C.ToolTip.visible: hovered
            C.ToolTip.delay: 1000
            C.ToolTip.timeout: 3000
            onClicked: view.addPayload()
        }
        T.Button {
            objectName: "txStartButton"
            Layout.preferredWidth: 100
            mColor: Style.color.lightGreen
            mText: "Start"
            visible: !view.txLocked
            enabled: payloadList.count > 0
            C.ToolTip.text: qsTr("Start Tx sequence")
            C.ToolTip.visible: hovered
            C.ToolTip.delay: 1000
            C.ToolTip.timeout: 3000
            onClicked: view.startSequence()
        }
        T.Button {
            objectName: "txStopButton"
            Layout.preferredWidth: 100
            mColor: view.txSequenceCompleted ? Style.color.lightBlue : Style.color.lightRed
            mText: view.txSequenceCompleted ? "Reset" : view.txStopping ? "Stopping..." : "Stop"
            visible: view.txLocked
            // Disabled exactly while stopping.
            enabled: VyxManager.tx.sequenceRunning || !VyxManager.tx.ackPending
            onClicked: view.stopSequence()
        }
        C.BusyIndicator {
            objectName: "txStoppingBusy"
            implicitWidth: 32
            implicitHeight: 32
            padding: 0
            M.Material.accent: Style.color.ortanePink
            visible: view.txStopping
            running: visible
        }
    }

    // A sequence's error. Errors about the pass file point to the satellite
    // operator's website, where such files come from.
    MessageDialog {
        id: errorDialog
        objectName: "txErrorDialog"
        anchors.centerIn: parent
        standardButtons: C.Dialog.Ok

        C.Label {
            objectName: "txErrorLink"
            visible: errorDialog.title.includes("CSV")
            textFormat: Text.StyledText
            text: "<a href=\"" + ExternalLinks.operatorWebsite + "\">" + ExternalLinks.operatorWebsite + "</a>"
            linkColor: Style.color.ortanePink
            onLinkActivated: (link) => ExternalLinks.open(link)
        }
    }
}
