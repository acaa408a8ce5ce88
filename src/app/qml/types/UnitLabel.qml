import QtQuick

// The unit after a field.
Label {
    font.italic: true
    font.pointSize: 10
}
