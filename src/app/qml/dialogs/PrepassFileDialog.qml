import QtQuick.Dialogs
import com.ortane.qml

// The choice of a satellite-pass CSV file exported from ArgosWeb, from the
// user's documents folder on.
FileDialog {
    title: qsTr("Please choose your prepass csv file")
    fileMode: FileDialog.OpenFile
    nameFilters: [qsTr("CSV files (*.csv)")]
    currentFolder: FileLocations.documents
}
