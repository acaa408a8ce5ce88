import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import Settings
import Style

// A raised panel. The items of mView are its content: assigning a list moves
// those items into this pane.
C.Pane {
    id: control

    property list<Item> mView

    function adoptView() {
        for (let i = 0; i < mView.length; ++i)
            mView[i].parent = contentItem
    }

    M.Material.background: Settings.darkTheme ? Style.color.transparentDark : "white"
    M.Material.elevation: 3
    leftPadding: Style.size.panelPadding
    rightPadding: Style.size.panelPadding

    onMViewChanged: adoptView()
    Component.onCompleted: adoptView()
}
