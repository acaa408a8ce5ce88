import QtQuick
import QtQuick.Layouts

// A panel view of the dashboard (the traffic log, the received data, the
// payloads, the sensors): a column that fills the pane it is in, under a
// header of its title, its expand button and the items the view adds there
// (headerItems). It sits in mParentPane, the dashboard pane that holds it;
// the expand button moves it into its panel window, and it then emits
// windowOpened(layoutId) and, back in its pane, windowClosed(layoutId), which
// the dashboard forwards as its own. The header, the title, the expand button
// and the window are named after the view's objectName.
ColumnLayout {
    id: view

    required property Pane mParentPane
    // Each view's own: the dashboard column it belongs to (1 second, 2 third)
    // and its title.
    required property int layoutId
    required property string viewTitle
    // Items of the header, after the title and the expand button. They are
    // added to the header's own, not put in their place.
    property alias headerItems: header.data
    // The least room of the title and the expand button in the header; a view
    // whose headings stand over its rows' columns keeps its first column's
    // room there.
    property real titleMinimumWidth: 0
    readonly property alias titleImplicitWidth: titleGroup.implicitWidth
    property alias windowPaneBottomPadding: panelWindow.paneBottomPadding

    // In its own window, not in its dashboard pane.
    readonly property bool inWindow: panelWindow.visible

    signal windowOpened(int layoutId)
    signal windowClosed(int layoutId)

    anchors.fill: parent
    clip: true

    RowLayout {
        id: header
        objectName: view.objectName + "Header"
        Layout.fillWidth: true
        spacing: 0

        RowLayout {
            id: titleGroup
            Layout.fillWidth: true
            Layout.minimumWidth: view.titleMinimumWidth
            spacing: 0

            Label {
                objectName: view.objectName + "Title"
                text: view.viewTitle
            }
            ExpandButton {
                objectName: view.objectName + "ExpandButton"
                panelWindow: panelWindow
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }

    PanelWindow {
        id: panelWindow
        objectName: view.objectName + "Window"
        view: view
        parentPane: view.mParentPane
        title: view.viewTitle
        onViewExpanded: view.windowOpened(view.layoutId)
        onViewReturned: view.windowClosed(view.layoutId)
    }
}
