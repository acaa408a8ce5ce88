import QtQuick
import QtQuick.Controls as C
import Style
import com.ortane.qml

// A tutorial text of Strings (rich text), word-wrapped and scrolled
// vertically. Its links open in the browser only when they are the program's
// own (see ExternalLinks).
C.ScrollView {
    id: control

    property string tutoText

    anchors.fill: parent
    padding: Style.size.panelPadding
    contentWidth: availableWidth
    C.ScrollBar.horizontal.policy: C.ScrollBar.AlwaysOff

    C.Label {
        objectName: "tutoText"
        width: control.availableWidth
        text: control.tutoText
        textFormat: Text.RichText
        wrapMode: Text.WordWrap
        onLinkActivated: (link) => ExternalLinks.open(link)
    }
}
