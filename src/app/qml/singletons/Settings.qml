pragma Singleton

import QtQuick
import Qt.labs.settings as Labs

// The user interface's persisted settings: top-level keys of the
// application's per-user settings store, beside the core's "Tx" and
// "Payloads" groups. Each value is stored when it changes.
Labs.Settings {
    property bool darkTheme: true
    property bool firstVisit: true
    property int mode: 0 // VyxManager.BASIC
    property int module: 1 // Module.VYX1
    property int windowHeight: 850
    property int windowWidth: 1350
}
