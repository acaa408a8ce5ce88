pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl as MI
import QtQuick.Layouts
import Style
import com.ortane.qml

// The heading (isHeader) or one row of a pass table: name, downlink, middle
// elevation, start time and duration of a pass. A click checks or unchecks a
// row; its background tells a pass in progress, the next pass and a checked
// row apart (PassRow). The texts come from files and the module: plain text.
C.ItemDelegate {
    id: row

    property bool isHeader: false
    // The pass, from the model's roles (a list marks them required).
    property int rowIndex: -1
    property string satelliteName
    property string startUTC
    property string duration
    property string middleElevation
    property bool isActive: false
    // Successful orbit-data downloads so far: the downlink cell is computed
    // again after each.
    property int aopDownloads: 0

    readonly property int highlight: isHeader ? PassRow.NoHighlight
                                              : PassRow.highlight(isActive, rowIndex, VyxManager.tx.nextPassIdx, checked)
    readonly property color textColor: highlight === PassRow.InProgress ? Style.color.ortaneDark
                                     : highlight === PassRow.NextPass ? Style.color.ortaneLight
                                     : enabled ? M.Material.foreground : M.Material.hintTextColor

    // The cells share the width the row is given; the row asks for none, so
    // that a table does not keep its column as wide as it once was.
    implicitWidth: 0
    checkable: !isHeader
    hoverEnabled: !isHeader
    topPadding: 0
    bottomPadding: 0

    FontLoader {
        id: robotoMono
        source: Style.font.robotoMono
    }

    // The five cells: their share of the width, their alignment, their texts.
    readonly property var cellShares: [0.1, 0.1, 0.2, 0.4, 0.2]
    readonly property list<string> cellTexts: isHeader
        ? [qsTr("Name"), qsTr("DNLK"), qsTr("Elevation"), qsTr("Start UTC time"), qsTr("Duration")]
        : [satelliteName,
           PassRow.downlinkText(VyxManager.tx.prepassProfile.satelliteAopModel, satelliteName, aopDownloads),
           PassRow.elevationText(middleElevation), PassRow.startText(startUTC), duration]

    contentItem: RowLayout {
        spacing: 0

        Repeater {
            model: row.cellShares.length

            C.Label {
                required property int index

                objectName: "passCell" + index
                Layout.preferredWidth: row.availableWidth * row.cellShares[index]
                Layout.fillWidth: true
                // Name, downlink and elevation to the left; start and duration to the right.
                horizontalAlignment: index >= 3 ? Text.AlignRight : Text.AlignLeft
                text: row.cellTexts[index]
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: robotoMono.name
                font.pointSize: 10
                font.bold: row.isHeader
                color: row.textColor
            }
        }
    }

    background: Rectangle {
        objectName: "passRowBackground"
        color: row.highlight === PassRow.InProgress ? Style.color.ortaneYellow
             : row.highlight === PassRow.NextPass ? Style.color.ortanePink
             : row.highlight === PassRow.Checked ? Style.color.transparentPink
             : "transparent"

        MI.Ripple {
            anchors.fill: parent
            clip: true
            pressed: row.pressed
            anchor: row
            active: row.hovered || row.visualFocus
            color: row.M.Material.rippleColor
        }
    }
}
