pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Controls.impl as CI
import QtQuick.Layouts
import Payload
import Style
import com.ortane.qml
import "../types" as T

// One payload of the transmission view's list: how far a running sequence has
// got with it, its sent count over its redundancy, its message (shown with a
// blank after every byte, edited as bare digits) and its options. A click
// checks it, while no sequence runs, and offers its Delete button. During a
// sequence only the rows after the list's current row (the payload being
// sent) can be edited.
C.ItemDelegate {
    id: payloadRow

    required property int index
    required property string message
    required property int redundancy
    required property bool optionAck
    required property bool optionMail
    required property bool optionImportant
    required property int txCount
    required property int status
    // The importance switch shows where the view shows its heading.
    required property bool importantOptionShown

    readonly property bool running: VyxManager.tx.sequenceRunning
    readonly property bool enableEditing: !running || index > payloadRow.ListView.view.currentIndex
    // The board's options show, but where they are not offered (the pre-pass
    // profile) they stay stored and the row shows them off, as they are sent.
    readonly property bool optionsShown: VyxManager.tx.payloadListModel.boardOffersOptions
    readonly property bool optionsOffered: VyxManager.tx.payloadListModel.optionsOffered
    readonly property string shownMessage: HexText.spaced(message)

    objectName: "txPayloadRow" + index
    width: payloadRow.ListView.view.width
    leftPadding: 0
    rightPadding: 0
    checkable: !running
    highlighted: checked
    onCheckedChanged: payloadRow.ListView.view.currentIndex = index

    PayloadEditor {
        id: editor
        payloads: VyxManager.tx.payloadListModel
        row: payloadRow.index
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            C.BusyIndicator {
                objectName: "txPayloadBusy" + payloadRow.index
                implicitWidth: 32
                implicitHeight: 32
                padding: 0
                visible: payloadRow.running && (payloadRow.status === Status.PENDING || payloadRow.status === Status.ACTIVE)
                running: visible
                M.Material.accent: payloadRow.status === Status.ACTIVE ? Style.color.ortaneYellow : Style.color.ortanePink
            }
            CI.IconImage {
                objectName: "txPayloadDone" + payloadRow.index
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                sourceSize.width: 32
                sourceSize.height: 32
                source: "qrc:/images/checkmark.svg"
                color: Style.color.lightGreen
                visible: payloadRow.running && payloadRow.status === Status.COMPLETE
            }
            C.Label {
                objectName: "txPayloadCounter" + payloadRow.index
                Layout.leftMargin: payloadRow.running ? 5 : 10
                font.pointSize: 10
                textFormat: Text.StyledText
                // An acknowledged transmission is sent until the satellite
                // acknowledges it, whatever the redundancy.
                text: payloadRow.optionsOffered && payloadRow.optionAck ? "<b>X/</b>?"
                                                                        : "<b>" + payloadRow.txCount + "</b>/" + payloadRow.redundancy
            }
            C.Label {
                objectName: "txPayloadName" + payloadRow.index
                Layout.leftMargin: 10
                font.pointSize: 12
                text: "P" + payloadRow.index
            }
            T.InputTextField {
                // What is being typed, checked live; text the field will not
                // take gives way to the stored message.
                function edited() {
                    if (!acceptableInput)
                        text = payloadRow.shownMessage
                    editor.checkTyped(text)
                }

                // Enter or the focus gone: the digits are stored (none: the
                // stored message stays), and the field shows the stored
                // message again.
                function finishEdit() {
                    editor.finishEdit(text)
                    text = Qt.binding(() => payloadRow.shownMessage)
                }

                objectName: "txPayloadField" + payloadRow.index
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 15
                topPadding: 0
                bottomPadding: 0
                horizontalAlignment: TextInput.AlignLeft
                font.pointSize: 12
                font.bold: payloadRow.running && payloadRow.status === Status.ACTIVE
                selectByMouse: true
                enabled: payloadRow.enableEditing
                color: editor.sizeAllowed ? M.Material.foreground : "red"
                validator: PayloadValidator {}
                text: payloadRow.shownMessage
                // Editing happens on the bare digits.
                onPressed: text = HexText.compact(text)
                onTextEdited: edited()
                onAccepted: finishEdit()
                onActiveFocusChanged: {
                    if (!activeFocus)
                        finishEdit()
                }
            }
            C.Switch {
                objectName: "txPayloadAck" + payloadRow.index
                topPadding: 0
                bottomPadding: 0
                visible: payloadRow.optionsShown
                checked: payloadRow.optionAck && payloadRow.optionsOffered
                enabled: payloadRow.enableEditing && payloadRow.optionsOffered
                onToggled: editor.setAck(checked)
            }
            C.Switch {
                objectName: "txPayloadMail" + payloadRow.index
                topPadding: 0
                bottomPadding: 0
                visible: payloadRow.optionsShown
                checked: payloadRow.optionMail && payloadRow.optionsOffered
                enabled: payloadRow.enableEditing && payloadRow.optionsOffered
                onToggled: editor.setMail(checked)
            }
            C.Switch {
                objectName: "txPayloadImportant" + payloadRow.index
                topPadding: 0
                bottomPadding: 0
                visible: payloadRow.importantOptionShown
                checked: payloadRow.optionImportant
                enabled: payloadRow.enableEditing
                onToggled: editor.setImportant(checked)
            }
        }

        T.Button {
            objectName: "txPayloadDelete" + payloadRow.index
            Layout.leftMargin: 15
            Layout.topMargin: 15
            visible: payloadRow.checked && !payloadRow.running
            mColor: Style.color.lightRed
            mText: "Delete"
            onClicked: VyxManager.tx.payloadListModel.remove(payloadRow.index)
        }
    }
}
