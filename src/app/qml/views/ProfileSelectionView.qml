import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Layouts
import com.ortane.qml
import "../types" as T

// The choice of the transmission profile, the modulation and the LoRa
// settings, in three tabs (first dashboard column, under the clock).
ColumnLayout {
    id: view

    // The main window's flags: which tabs the board offers.
    readonly property bool vyx2: g_vyx2ModuleSelected // qmllint disable unqualified
    readonly property bool mox: g_moxModuleSelected // qmllint disable unqualified
    readonly property bool roamlet: g_roamletModuleSelected // qmllint disable unqualified

    spacing: 0

    Connections {
        target: VyxManager

        function onDisconnected() {
            tabBar.currentIndex = 0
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

        ProfileTab {
            objectName: "profilePage"
        }
        ModulationTab {
            objectName: "modulationPage"
        }
        LoRaTab {
            objectName: "loraPage"
        }
    }
}
