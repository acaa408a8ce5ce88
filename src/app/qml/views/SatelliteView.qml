pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.impl as CI
import QtQuick.Controls.Material as M
import QtQuick.Layouts
import Style
import com.ortane.qml
import "../types" as T

// The constellation's orbit data: the date of the last update beside the
// download, then one tile per satellite, as many in a line as fit. A tile
// shows the satellite's name and statuses (texts from the network: plain
// text); hovered, its orbit data.
GridLayout {
    id: view

    required property AopDownload download
    // One of the dashboard's download notices shows: the download's tooltip stays hidden.
    property bool noticeShown: false

    columns: SatelliteGrid.columns(width)
    columnSpacing: 10
    rowSpacing: 10

    RowLayout {
        Layout.columnSpan: view.columns
        Layout.bottomMargin: 5
        spacing: 4

        C.Label {
            objectName: "satelliteUpdateTitle"
            text: tiles.count === 0 ? qsTr("No satellite info available") : qsTr("Last update:")
            textFormat: Text.PlainText
            font.pointSize: 10
            font.bold: tiles.count > 0
        }
        C.Label {
            objectName: "satelliteUpdateDate"
            visible: tiles.count > 0
            // Satellites read from the module alone come with no date.
            text: VyxManager.tx.prepassProfile.satelliteAopModel.creationDateKnown
                  ? VyxManager.tx.prepassProfile.satelliteAopModel.creationDate : "NA"
            textFormat: Text.PlainText
            font.pointSize: 10
        }
        AopDownloadButton {
            name: "satelliteDownload"
            download: view.download
            noticeShown: view.noticeShown
        }
    }

    Repeater {
        id: tiles
        model: VyxManager.tx.prepassProfile.satelliteAopModel

        C.Pane {
            id: tile

            required property int index
            required property string satelliteName
            required property string downlinkStatus
            required property string uplinkStatus
            required property string aopData
            // The first rows take the Material palette's colours in order; the
            // others keep the background they inherit.
            readonly property color tileColour: SatelliteGrid.hasPaletteColour(index) ? M.Material.color(index)
                                                                                      : view.M.Material.background

            objectName: "satelliteTile" + index
            contentWidth: SatelliteGrid.elementWidth
            M.Material.theme: M.Material.Dark
            M.Material.background: tileColour

            ColumnLayout {
                width: parent.width
                spacing: 2

                CI.IconImage {
                    Layout.alignment: Qt.AlignHCenter
                    source: "qrc:/images/satellite.svg"
                    sourceSize.width: 18
                    sourceSize.height: 18
                    color: Style.color.ortaneDark
                }
                T.Label {
                    objectName: "satelliteName" + tile.index
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: parent.width
                    elide: Text.ElideRight
                    text: tile.satelliteName
                    color: Style.color.ortaneDark
                }
                C.Label {
                    objectName: "satelliteDownlink" + tile.index
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("DNLK: ") + tile.downlinkStatus
                    textFormat: Text.PlainText
                    font.pointSize: 10
                    color: Style.color.ortaneDark
                }
                C.Label {
                    objectName: "satelliteUplink" + tile.index
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("UPLK: ") + tile.uplinkStatus
                    textFormat: Text.PlainText
                    font.pointSize: 10
                    color: Style.color.ortaneDark
                }
            }

            HoverHandler {
                id: hover
            }

            // The orbit data, rendered by the core as rich text with its own
            // values escaped.
            C.ToolTip {
                objectName: "satelliteToolTip" + tile.index
                visible: hover.hovered
                delay: 175
                x: 0
                width: view.width * 0.75
                contentItem: C.Label {
                    text: tile.aopData
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    color: Style.color.ortaneDark
                }
                background: Rectangle {
                    color: tile.tileColour
                }
            }
        }
    }
}
