import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// A drop-down holding an hours/minutes/seconds tumbler.
Popup {
    id: root

    property alias hoursIndex: tumbler.hoursIndex
    property alias minutesIndex: tumbler.minutesIndex
    property alias secondsIndex: tumbler.secondsIndex

    signal hoursChanged(int hour)
    signal minutesChanged(int min)
    signal secondsChanged(int sec)

    closePolicy: Popup.CloseOnPressOutsideParent
    height: DpiSettings.scaling(294)
    width: DpiSettings.scaling(289)
    padding: 0
    background: Item {}

    onOpened: tumbler.forceActiveFocus()

    contentItem: VLTumbler {
        id: tumbler
        width: root.width
        height: root.height
        onHoursChanged: hour => root.hoursChanged(hour)
        onMinutesChanged: min => root.minutesChanged(min)
        onSecondsChanged: sec => root.secondsChanged(sec)
    }
}
