import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import com.ortane.qml
import "../delegates"

// Sets the program's UTC time (on a VYX2, the module's date, which the
// program then takes) to the minute chosen in the tumblers, or back to the
// computer's clock. The tumblers show only for the VYX1 and VYX2; the Roamlet
// always goes back to the computer's clock. The date is UTC throughout.
MessageDialog {
    id: dialog
    objectName: "utcDialog"

    // The date handed to the core at the last OK.
    property string customIsoDate: choice.isoDate(true)
    readonly property bool tumblersShown: g_vyx1ModuleSelected || g_vyx2ModuleSelected // qmllint disable unqualified
    readonly property bool roamlet: g_roamletModuleSelected // qmllint disable unqualified
    readonly property bool vyx2: g_vyx2ModuleSelected // qmllint disable unqualified
    // The user's choice of the restore box, kept from one opening to the next.
    property bool restoreChosen: false

    function apply() {
        customIsoDate = choice.isoDate(restoreBox.checked)
        if (vyx2)
            VyxManager.setModuleUtcDate(customIsoDate)
        else
            VyxManager.tx.setCustomUtcTime(customIsoDate)
    }

    title: qsTr("Set custom UTC time")
    standardButtons: C.Dialog.Ok | C.Dialog.Cancel

    onAboutToShow: choice.reset()
    onAccepted: apply()

    UtcDateChoice {
        id: choice
    }

    component DateTumbler: C.Tumbler {
        implicitWidth: 60
        implicitHeight: 150
        // Spelled out: an inline component does not wrap a delegate by itself.
        delegate: Component {
            TumblerDelegate {}
        }
    }

    ColumnLayout {
        spacing: 12

        RowLayout {
            objectName: "utcTumblers"
            visible: dialog.tumblersShown
            spacing: 0

            DateTumbler {
                objectName: "utcHoursTumbler"
                model: choice.hourTexts
                currentIndex: choice.hourIndex
                onCurrentIndexChanged: choice.hourIndex = currentIndex
            }
            DateTumbler {
                objectName: "utcMinutesTumbler"
                model: choice.minuteTexts
                currentIndex: choice.minuteIndex
                onCurrentIndexChanged: choice.minuteIndex = currentIndex
            }
            DateTumbler {
                objectName: "utcDayTumbler"
                Layout.leftMargin: 20
                model: choice.dayTexts
                currentIndex: choice.dayIndex
                onCurrentIndexChanged: choice.dayIndex = currentIndex
            }
            DateTumbler {
                objectName: "utcMonthTumbler"
                implicitWidth: 80
                model: choice.monthNames
                currentIndex: choice.monthIndex
                onCurrentIndexChanged: choice.monthIndex = currentIndex
            }
            DateTumbler {
                objectName: "utcYearTumbler"
                implicitWidth: 80
                model: choice.yearTexts
                currentIndex: choice.yearIndex
                onCurrentIndexChanged: choice.yearIndex = currentIndex
            }
        }

        C.CheckBox {
            id: restoreBox
            objectName: "restoreUtcCheckBox"
            text: qsTr("restore UTC time")
            checked: dialog.roamlet || dialog.restoreChosen
            enabled: !dialog.roamlet
            onToggled: dialog.restoreChosen = checked
        }
    }
}
