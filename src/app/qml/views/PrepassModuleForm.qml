import QtQuick
import QtQuick.Controls as C
import QtQuick.Controls.Material as M
import QtQuick.Layouts
import com.ortane.qml
import "../types" as T

// The module's pass-prediction inputs: its GNSS position and orbit data (left)
// and its pass-prediction settings (right). The fields show the prepass
// profile's values again whenever the profile announces them; only what the
// field validators accept reaches the core.
RowLayout {
    id: form

    required property AopDownload download
    // Satellites of the orbit-data model.
    required property int satelliteCount
    // One of the dashboard's download notices shows: the download's tooltip stays hidden.
    property bool noticeShown: false

    // The duration counts also where its row is hidden: it is sent all the same.
    readonly property bool configAcceptable: durationField.acceptableInput && minElevationField.acceptableInput
                                             && minPassDurationField.acceptableInput

    function showPosition() {
        const profile = VyxManager.tx.prepassProfile
        const decimals = PassFieldLimits.coordinateDecimals
        latitude.text = DecimalText.shown(latitude.text, profile.position.latitude, decimals)
        longitude.text = DecimalText.shown(longitude.text, profile.position.longitude, decimals)
    }

    function showConfig() {
        const profile = VyxManager.tx.prepassProfile
        durationField.text = DecimalText.shown(durationField.text, profile.config.predictionDuration, 0)
        minElevationField.text = DecimalText.shown(minElevationField.text, profile.config.minElevation,
                                                   PassFieldLimits.elevationDecimals)
        minPassDurationField.text = DecimalText.shown(minPassDurationField.text, profile.config.minPassDuration, 0)
    }

    function setPosition() {
        VyxManager.setGnssPosition(DecimalText.toNumber(latitude.text), DecimalText.toNumber(longitude.text))
    }

    function setConfig() {
        VyxManager.setPrepassConfig(DecimalText.toNumber(durationField.text),
                                    DecimalText.toNumber(minElevationField.text),
                                    DecimalText.toNumber(minPassDurationField.text))
    }

    // The Roamlet has no Set: its settings go with the configuration upload,
    // so each acceptable edit goes into the profile at once.
    function keepMinElevation() {
        if (g_roamletModuleSelected && minElevationField.acceptableInput) // qmllint disable unqualified
            VyxManager.tx.prepassProfile.setConfigMinElevation(DecimalText.toNumber(minElevationField.text))
    }

    function keepMinPassDuration() {
        if (g_roamletModuleSelected && minPassDurationField.acceptableInput) // qmllint disable unqualified
            VyxManager.tx.prepassProfile.setConfigMinPassDuration(DecimalText.toNumber(minPassDurationField.text))
    }

    spacing: 15
    Component.onCompleted: {
        showPosition()
        showConfig()
    }

    // A coordinate of the GNSS position and its unit: degrees from -limit
    // to limit. Only a VYX2 takes a position from the user.
    component CoordinateRow: RowLayout {
        id: row

        required property string fieldName
        required property string tooltip
        required property real limit
        property alias text: field.text
        readonly property alias acceptableInput: field.acceptableInput

        Layout.alignment: Qt.AlignRight

        T.InputTextField {
            id: field
            objectName: row.fieldName
            implicitWidth: 110
            enabled: g_vyx2ModuleSelected && g_enableInput // qmllint disable unqualified
            C.ToolTip.text: row.tooltip
            validator: T.DoubleValidator {
                bottom: -row.limit
                top: row.limit
                decimals: PassFieldLimits.coordinateDecimals
            }
        }
        C.Label {
            text: "°"
            font.italic: true
            font.pointSize: 10
        }
    }

    Connections {
        target: VyxManager.tx.prepassProfile

        function onPositionChanged() {
            form.showPosition()
        }
        function onConfigChanged() {
            form.showConfig()
        }
    }

    GridLayout {
        id: leftGrid

        Layout.alignment: Qt.AlignTop
        columns: 2
        columnSpacing: 10

        T.Label {
            text: qsTr("GNSS position")
            font.pointSize: 10
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 0

            T.GetButton {
                objectName: "positionGetButton"
                onClicked: VyxManager.getGnssPosition()
            }
            T.SetButton {
                objectName: "positionSetButton"
                visible: !g_roamletModuleSelected // qmllint disable unqualified
                enabled: latitude.acceptableInput && longitude.acceptableInput && g_enableInput // qmllint disable unqualified
                onClicked: form.setPosition()
            }
        }

        C.Label {
            text: qsTr("Latitude")
        }
        CoordinateRow {
            id: latitude
            fieldName: "latitudeField"
            tooltip: qsTr("Geodetic latitude of the beacon")
            limit: PassFieldLimits.latitude
        }

        C.Label {
            text: qsTr("Longitude")
        }
        CoordinateRow {
            id: longitude
            fieldName: "longitudeField"
            tooltip: qsTr("Geodetic longitude of the beacon")
            limit: PassFieldLimits.longitude
        }

        T.Label {
            Layout.topMargin: 15
            text: qsTr("AOP data")
            font.pointSize: 10
        }
        RowLayout {
            Layout.topMargin: 15
            Layout.alignment: Qt.AlignRight
            spacing: 0

            AopDownloadButton {
                name: "formDownload"
                download: form.download
                noticeShown: form.noticeShown
            }
            T.GetButton {
                objectName: "aopGetButton"
                onClicked: VyxManager.getAopData()
            }
            T.SetButton {
                objectName: "aopSetButton"
                enabled: form.satelliteCount > 0 && g_enableInput // qmllint disable unqualified
                onClicked: VyxManager.setAopDataAndConstellationStatus()
            }
        }
    }

    Rectangle {
        Layout.topMargin: 8
        Layout.alignment: Qt.AlignTop
        implicitWidth: 1
        implicitHeight: Math.max(leftGrid.height, rightGrid.height)
        color: form.M.Material.dividerColor
    }

    GridLayout {
        id: rightGrid

        Layout.alignment: Qt.AlignTop
        Layout.rightMargin: 15
        columns: 3
        columnSpacing: 10

        T.Label {
            text: qsTr("Pass prediction")
            font.pointSize: 10
        }
        RowLayout {
            Layout.columnSpan: 2
            Layout.alignment: Qt.AlignRight
            spacing: 0

            T.GetButton {
                objectName: "predictionGetButton"
                onClicked: VyxManager.getPrepassConfig()
            }
            T.SetButton {
                objectName: "predictionSetButton"
                visible: !g_roamletModuleSelected // qmllint disable unqualified
                enabled: form.configAcceptable && g_enableInput // qmllint disable unqualified
                onClicked: form.setConfig()
            }
        }

        C.Label {
            visible: g_vyx2ModuleSelected // qmllint disable unqualified
            text: qsTr("Duration")
        }
        T.InputTextField {
            id: durationField
            objectName: "durationField"
            visible: g_vyx2ModuleSelected // qmllint disable unqualified
            enabled: g_enableInput // qmllint disable unqualified
            C.ToolTip.text: qsTr("Duration for prediction calculation (in days)")
            validator: T.IntValidator {
                bottom: 0
                top: PassFieldLimits.predictionDuration
            }
        }
        C.Label {
            visible: g_vyx2ModuleSelected // qmllint disable unqualified
            text: qsTr("days(s)")
            font.italic: true
            font.pointSize: 10
        }

        C.Label {
            text: qsTr("Min. elevation")
        }
        T.InputTextField {
            id: minElevationField
            objectName: "minElevationField"
            enabled: g_enableInput // qmllint disable unqualified
            C.ToolTip.text: qsTr("Minimum elevation (in °)")
            validator: T.DoubleValidator {
                bottom: 0
                top: PassFieldLimits.minElevation
                decimals: PassFieldLimits.elevationDecimals
            }
            onTextEdited: form.keepMinElevation()
        }
        C.Label {
            text: "°"
            font.italic: true
            font.pointSize: 10
        }

        C.Label {
            text: qsTr("Min. pass duration")
        }
        T.InputTextField {
            id: minPassDurationField
            objectName: "minPassDurationField"
            enabled: g_enableInput // qmllint disable unqualified
            C.ToolTip.text: qsTr("Minimum pass duration (in minutes)")
            validator: T.IntValidator {
                bottom: 0
                top: PassFieldLimits.minPassDuration
            }
            onTextEdited: form.keepMinPassDuration()
        }
        C.Label {
            text: qsTr("minutes(s)")
            font.italic: true
            font.pointSize: 10
        }
    }
}
