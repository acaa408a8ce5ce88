import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M

// One entry of a tumbler: opaque in the middle, fading towards the edges.
C.Label {
    id: entry

    required property int index
    required property string modelData

    text: modelData
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    // The font and the Material colours come down from the tumbler.
    color: M.Material.foreground
    // Only once the entry has its parent: an entry made in the background (the
    // dashboard is) has none at first, and the tumbler's attached properties
    // cannot find their tumbler without one.
    opacity: entry.parent && C.Tumbler.tumbler
             ? 1.0 - Math.abs(C.Tumbler.displacement) / (C.Tumbler.tumbler.visibleItemCount / 2) : 1.0
}
