import QtQuick.Dialogs
import Qt.labs.platform as P

// The choice of a satellite-pass CSV file exported from ArgosWeb, from the
// user's documents folder on.
FileDialog {
    title: qsTr("Please choose your prepass csv file")
    fileMode: FileDialog.OpenFile
    nameFilters: [qsTr("CSV files (*.csv)")]
    currentFolder: P.StandardPaths.writableLocation(P.StandardPaths.DocumentsLocation)
}
