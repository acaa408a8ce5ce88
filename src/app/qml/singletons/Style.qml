pragma Singleton

import QtQuick

// Colours, fonts and sizes of the user interface.
QtObject {
    component Colors: QtObject {
        readonly property color ortaneDark: "#002028"
        readonly property color ortaneLight: "#F9F9F9"
        readonly property color ortanePink: "#E93B77"
        readonly property color ortaneYellow: "#FEE02F"
        readonly property color lightBlue: "#2196F3"
        readonly property color lightGreen: "#009688"
        readonly property color lightGrey: "#607D8B"
        readonly property color lightOrange: "#FFC107"
        readonly property color lightRed: "#F44336"
        readonly property color transparentDark: "#365158"
        readonly property color transparentPink: "#22E93B77"
    }

    component Fonts: QtObject {
        readonly property url barlow: "qrc:/fonts/Barlow-Regular.ttf"
        readonly property url robotoMono: "qrc:/fonts/RobotoMono-VariableFont.ttf"
    }

    component Sizes: QtObject {
        readonly property int boardMargin: 35
        readonly property int panelMargin: 30
        readonly property int panelPadding: 25
        // The smallest main window: every control of every board's
        // dashboard can still be reached (a common laptop's work area).
        readonly property int windowMinimumWidth: 1024
        readonly property int windowMinimumHeight: 700
    }

    readonly property Colors color: Colors {}
    readonly property Fonts font: Fonts {}
    readonly property Sizes size: Sizes {}
}
