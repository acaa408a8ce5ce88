import QtQuick
import QtQuick.Controls as C

// Moves a panel view into its own window. Half transparent while the view is
// in its dashboard pane; while the window is shown, disabled and invisible.
ToolButton {
    required property PanelWindow panelWindow

    icon.source: "qrc:/images/expand.svg"
    C.ToolTip.text: qsTr("Expand window")
    enabled: !panelWindow.visible
    opacity: panelWindow.visible ? 0 : 0.5

    onClicked: panelWindow.expand()
}
