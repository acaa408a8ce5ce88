import QtQuick
import QtQuick.Controls as C

// A sensor's name, as its row shows it (the sensors view measures the
// widest, so that none is cut).
C.Label {
    leftPadding: 6
    textFormat: Text.PlainText
    font.pointSize: 12
}
