pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick
import Style
import com.ortane.qml

// The tutorial texts (Qt rich text), built at run time so that their rules
// take the accent colour of Style.
QtObject {
    id: strings

    // A heading's horizontal rule in the accent colour.
    readonly property string rule: "<span style=\"color:" + Style.color.ortanePink
                                   + "\">&nbsp;<hr/></span>"

    component Tutorials: QtObject {
        readonly property string welcome: "<h4>" + qsTr("Hello there!") + "</h4>" + strings.rule
            + "<p>" + qsTr("This application controls the Ortane evaluation kits for <b>VYX modules</b> "
                           + "or configures the <b>Roamlet</b> device. It helps you evaluate the Ortane "
                           + "network and technology through a representative application using Ortane "
                           + "modules.") + "</p>"
            + "<p>" + qsTr("Please contact Ortane support team for any issue with this tool.") + "</p>"

        readonly property string txProfiles: "<h3>" + qsTr("Transmission profiles") + "</h3>"
            + "<p>" + qsTr("A transmission profile is the <b>best compromise</b> between transmission "
                           + "efficiency and satellite visibility.") + "</p>"
            + "<h4>" + qsTr("Periodic") + "</h4>" + strings.rule
            + "<p>" + qsTr("VYX1/VYX2: one payload of the payload list is sent every \"payload interval\" "
                           + "minutes, each repeated according to the \"redundancy\" and \"period\" "
                           + "parameters, without any satellite visibility information.") + "</p>"
            + "<p>" + qsTr("ROAMLET: messages are sent every 60 seconds, each repeated \"redundancy\" "
                           + "times. This profile is used when the GNSS sensor is off.") + "</p>"
            + "<h4>" + qsTr("Pre-pass") + "</h4>" + strings.rule
            + "<p>" + qsTr("VYX1: the application schedules the transmissions inside the satellite passes "
                           + "of a CSV file exported beforehand from the satellite operator's")
            + " <a style=\"color:" + Style.color.ortanePink + "\" href=\"" + ExternalLinks.operatorWebsite
            + "\">ArgosWeb</a> " + qsTr("website. Pressing \"Start\" schedules the timers.") + "</p>"
            + "<p>" + qsTr("VYX2: the application only pushes the data the module needs to compute the "
                           + "passes and schedule itself. The UTC time can be changed to emulate another "
                           + "time; by default it is the computer's UTC clock.") + "</p>"
            + "<p>" + qsTr("ROAMLET: the device computes the passes and schedules itself; each payload is "
                           + "repeated \"redundancy\" times. The UTC time is the computer's clock and "
                           + "cannot be changed.") + "</p>"

        readonly property string modulation: "<h3>" + qsTr("Modulation") + "</h3>" + strings.rule
            + "<h3>LDA2</h3><p>" + qsTr("TX payloads length must be 4, 8, 12, 16, 20 or 24 bytes (minus 2 "
                                         + "bytes if ACK or downlink is enabled).") + "</p>"
            + "<h3>LDK</h3><p>" + qsTr("TX payloads length must be 19 bytes (minus 2 bytes if ACK or "
                                        + "downlink is enabled).") + "</p>"
            + "<h3>VLDA4</h3><p>" + qsTr("TX payloads length must be 3 bytes (minus 2 bytes if ACK or "
                                          + "downlink is enabled).") + "</p>"
    }

    readonly property Tutorials tuto: Tutorials {}
}
