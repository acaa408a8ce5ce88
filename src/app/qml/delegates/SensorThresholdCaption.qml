import QtQuick
import QtQuick.Controls as C

// The caption of a sensor's threshold, as its row shows it beside the field
// (the sensors view measures the widest, so that none is cut).
C.Label {
    rightPadding: 10
    textFormat: Text.PlainText
}
