import QtQuick
import Style

// The window of its own that a panel view (traffic log, received data,
// payloads, sensors) can move into: 700 x 900, titled like the view. expand()
// moves the view into the window's pane and shows the window; when the window
// closes, by the user or by itself (disconnection, serial error), the view
// goes back into its dashboard pane. The view is one object throughout, so
// its state carries over.
ApplicationWindow {
    id: window

    // The view, and the dashboard pane it belongs in.
    required property Item view
    required property Pane parentPane
    property alias paneBottomPadding: pane.bottomPadding

    // The view has moved in, and has gone back.
    signal viewExpanded()
    signal viewReturned()

    function expand() {
        pane.mView = [view]
        show()
        viewExpanded()
    }

    width: 700
    height: 900

    onVisibleChanged: {
        if (visible)
            return
        parentPane.mView = [view]
        viewReturned()
    }

    Pane {
        id: pane
        anchors.fill: parent
        anchors.margins: Style.size.panelMargin
    }
}
