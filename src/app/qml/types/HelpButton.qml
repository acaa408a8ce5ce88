import QtQuick

// A question mark whose tooltip (ToolTip.text) says what it helps with.
ToolButton {
    icon.source: "qrc:/images/question.svg"
    icon.width: 18
    icon.height: 18
    opacity: 0.5
}
