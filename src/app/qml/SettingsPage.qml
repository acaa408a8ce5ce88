import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.impl as CI
import QtQuick.Controls.Material as M
import QtQuick.Layouts
import Settings
import Style
import com.ortane.qml
import "types" as T
import "views"

// The settings page: the colour theme and, in expert mode, the module
// settings beside a second, unfiltered log panel. Its footer names the
// application, its version and the Qt version it runs with.
Item {
    id: page
    objectName: "settingsPage"

    readonly property bool expertMode: Settings.mode === VyxManager.EXPERT

    ColumnLayout {
        objectName: "settingsColumn"
        anchors.horizontalCenter: parent.horizontalCenter
        width: page.width * (page.expertMode ? 0.8 : 0.4)
        height: page.height

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            spacing: Style.size.panelMargin

            ColumnLayout {
                id: leftColumn
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop

                T.Label {
                    Layout.alignment: page.expertMode ? Qt.AlignLeft : Qt.AlignHCenter
                    text: qsTr("UI settings")
                }

                T.Pane {
                    objectName: "themePane"
                    Layout.fillWidth: true

                    RowLayout {
                        anchors.fill: parent

                        CI.IconImage {
                            Layout.preferredWidth: 24
                            Layout.preferredHeight: 24
                            sourceSize.width: 24
                            sourceSize.height: 24
                            source: "qrc:/images/day_night.svg"
                            color: page.M.Material.foreground
                        }
                        T.Label {
                            text: qsTr("Theme")
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        C.RadioButton {
                            objectName: "darkThemeRadio"
                            text: qsTr("Dark")
                            checked: Settings.darkTheme
                            onClicked: Settings.darkTheme = true
                        }
                        C.RadioButton {
                            objectName: "lightThemeRadio"
                            text: qsTr("Light")
                            checked: !Settings.darkTheme
                            onClicked: Settings.darkTheme = false
                        }
                    }
                }

                T.Label {
                    objectName: "moduleSettingsTitle"
                    Layout.topMargin: Style.size.panelPadding
                    visible: page.expertMode
                    text: VyxManager.board ? VyxManager.board.name + " " + qsTr("Module settings") : qsTr("Module settings")
                }

                T.Pane {
                    id: moduleSettingsPane
                    objectName: "moduleSettingsPane"
                    Layout.fillWidth: true
                    visible: page.expertMode
                    enabled: false
                    clip: true

                    Connections {
                        target: VyxManager

                        function onConnected() {
                            moduleSettingsPane.enabled = true
                        }
                        function onDisconnected() {
                            moduleSettingsPane.enabled = false
                        }
                    }

                    ModuleSettingsView {
                        anchors.fill: parent
                    }
                }

                C.Label {
                    Layout.topMargin: 5
                    visible: page.expertMode
                    text: qsTr("Please be aware that 'Expert' commands can <b>damage</b> the module if they are not used properly!")
                    textFormat: Text.StyledText
                    color: Style.color.ortanePink
                    font.italic: true
                    font.pointSize: 10
                }
            }

            ColumnLayout {
                objectName: "settingsLogColumn"
                Layout.fillWidth: true
                Layout.preferredWidth: page.width * 0.5
                Layout.maximumHeight: leftColumn.height
                Layout.fillHeight: true
                visible: page.expertMode
                clip: true

                T.Label {
                    text: qsTr("Misc / Logs")
                }
                T.LogFrame {
                    objectName: "settingsLogFrame"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        ColumnLayout {
            objectName: "settingsFooter"
            Layout.alignment: Qt.AlignHCenter
            spacing: 0

            C.Label {
                objectName: "settingsFooterName"
                Layout.alignment: Qt.AlignHCenter
                text: Qt.application.name + " " + Qt.application.version
                textFormat: Text.PlainText
                font.bold: true
            }
            C.Label {
                objectName: "settingsFooterQt"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Based on Qt ") + QT_VERSION + qsTr(" under LGPLv3") // qmllint disable unqualified
                textFormat: Text.PlainText
            }
        }
    }
}
