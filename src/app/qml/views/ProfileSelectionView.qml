import QtQuick
import QtQuick.Layouts

// The choice of the transmission profile, the modulation and the LoRa
// settings, in three tabs (first dashboard column, under the clock).
ColumnLayout {
}
