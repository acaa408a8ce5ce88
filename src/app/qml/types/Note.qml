import QtQuick
import QtQuick.Layouts

// A faded remark under a group of settings.
Label {
    Layout.topMargin: 8
    font.italic: true
    font.pointSize: 10
    opacity: 0.5
}
