import QtQuick
import QtQuick.Controls as C

// A bold label. Its text is plain: a fixed text that needs markup sets
// textFormat itself, never one that shows a value from outside.
C.Label {
    font.bold: true
    opacity: 0.8
    textFormat: Text.PlainText
}
