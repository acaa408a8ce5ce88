pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import Style
import com.ortane.qml

// A log panel: every traffic log line from the program's start (or, with
// filterRx, the data a VYX module received), until the log is cleared or the
// board disconnects. The lines live in a LogLineModel and only the lines in
// view are drawn, so a panel keeps a whole session's log and stays fast.
//
// Each line is editable in place: a click puts the cursor into it, the mouse
// selects within it, and what the user types replaces that line's text. The
// panel follows the end: it moves to the last line whenever a line arrives,
// and keeps it in view through a resize, unless the user scrolled away.
// getLogs() and selectAllAndCopy() take the text as shown, edits included.
C.Frame {
    id: frame

    property bool filterRx: false
    readonly property string rxCommandPrefix: lines.rxCommandPrefix
    readonly property string beaconCommandPrefix: lines.beaconCommandPrefix
    // Every line shows as selected after selectAllAndCopy(), until the next
    // click into the panel or the next change of its lines.
    property bool allSelected: false
    readonly property alias lineCount: lines.count

    function clear() {
        allSelected = false
        lines.clear()
    }

    function getLogs() {
        return lines.text()
    }

    function selectAllAndCopy() {
        allSelected = true
        Clipboard.setText(lines.text())
    }

    padding: 4

    LogLineModel {
        id: lines
        filterRx: frame.filterRx
        onCountChanged: {
            frame.allSelected = false
            followEnd.restart()
        }
    }

    // Moves to the last line once per batch of lines, not once per line.
    Timer {
        id: followEnd
        interval: 0
        onTriggered: list.positionViewAtEnd()
    }

    FontLoader {
        id: robotoMono
        source: Style.font.robotoMono
    }

    FontMetrics {
        id: metrics
        font: list.lineFont
    }

    Connections {
        target: VyxManager.logger

        function onLogCreated(log) {
            lines.appendLog(log)
        }
        function onLogsCleared() {
            frame.clear()
        }
    }

    Connections {
        target: VyxManager

        function onDisconnected() {
            frame.clear()
        }
    }

    ListView {
        id: list
        objectName: "logLines"

        readonly property font lineFont: Qt.font({ family: robotoMono.name, pointSize: 10 })
        readonly property real lineHeight: Math.ceil(metrics.height) + 2
        // The last line was in view when the list last moved. A resize moves
        // nothing, so it would leave the end out of view.
        property bool followsEnd: true

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        // The horizontal scroll bar stands below the lines, not over the last one.
        anchors.bottom: horizontalBar.visible ? horizontalBar.top : parent.bottom
        clip: true
        model: lines
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        contentWidth: Math.max(width, lines.longestLine * metrics.averageCharacterWidth + 16)
        // Every line has the same height, so the list never measures lines out of view.
        cacheBuffer: 0

        onContentYChanged: followsEnd = atYEnd
        onHeightChanged: {
            if (followsEnd)
                followEnd.restart()
        }

        C.ScrollBar.vertical: C.ScrollBar {
            policy: C.ScrollBar.AlwaysOn
        }
        C.ScrollBar.horizontal: horizontalBar

        delegate: TextInput {
            id: lineInput

            required property int index
            required property string line

            width: list.contentWidth
            height: list.lineHeight
            verticalAlignment: TextInput.AlignVCenter
            text: line
            font: list.lineFont
            color: frame.M.Material.foreground
            selectByMouse: true
            selectionColor: frame.M.Material.accent
            selectedTextColor: "white"
            onTextEdited: lines.setLine(index, text)
            onActiveFocusChanged: if (activeFocus) frame.allSelected = false

            Rectangle {
                anchors.fill: parent
                z: -1
                visible: frame.allSelected
                color: frame.M.Material.accent
                opacity: 0.35
            }
        }
    }

    C.ScrollBar {
        id: horizontalBar
        objectName: "logHorizontalBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: Qt.Horizontal
        policy: C.ScrollBar.AsNeeded
    }
}
