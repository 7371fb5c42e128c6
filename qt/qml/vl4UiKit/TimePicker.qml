pragma ComponentBehavior: Bound
import QtQuick

// A time of day typed as hh:mm:ss, or turned on a tumbler that drops down
// under the field and changes the time at once.
VLTextInput {
    id: root

    property date currentTime: new Date()
    readonly property bool editing: textField.activeFocus
    property alias tumblerPopup: popup
    // The tumbler is filled (and moves to row 0) while the picker is built;
    // those moves must not turn the picker's time to midnight.
    property bool tumblerReady: false

    signal dateInputed()
    signal datePicked(var date)

    function upateCurrentTime() {
        currentTime = new Date()
        popup.hoursIndex = currentTime.getHours()
        popup.minutesIndex = currentTime.getMinutes()
        popup.secondsIndex = currentTime.getSeconds()
    }

    function timeWith(hours, minutes, seconds) {
        return new Date(currentTime.getFullYear(), currentTime.getMonth(), currentTime.getDate(),
                        hours, minutes, seconds, 0)
    }

    afterIcon: "qrc:/vl4uikit/icons/clock-white.svg"
    backgroundColor: Theme.colorBackgroundMain
    inputMask: "99:99:99;_"
    textField.inputMethodHints: Qt.ImhDigitsOnly

    Component.onCompleted: {
        text = Qt.formatDateTime(currentTime, "hh:mm:ss")
        popup.hoursIndex = currentTime.getHours()
        popup.minutesIndex = currentTime.getMinutes()
        popup.secondsIndex = currentTime.getSeconds()
        tumblerReady = true
    }

    onCurrentTimeChanged: {
        if (!editing)
            text = Qt.formatDateTime(currentTime, "hh:mm:ss")
    }

    onTextChanged: {
        if (!editing)
            return
        const parts = text.split(":")
        const hour = parseInt(parts[0], 10)
        const minute = parseInt(parts[1], 10)
        const second = parseInt(parts[2], 10)
        if (hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59) {
            currentTime = timeWith(hour, minute, second)
            popup.hoursIndex = hour
            popup.minutesIndex = minute
            popup.secondsIndex = second
            dateInputed()
            isError = false
        } else {
            isError = true
        }
    }

    onAfterIconClicked: {
        if (popup.visible)
            popup.close()
        else
            popup.open()
    }

    TumblerPopup {
        id: popup
        width: root.width
        x: 0
        y: root.height + DpiSettings.scaling(1)

        onHoursIndexChanged: {
            if (root.tumblerReady)
                root.currentTime = root.timeWith(hoursIndex, root.currentTime.getMinutes(), root.currentTime.getSeconds())
        }
        onMinutesIndexChanged: {
            if (root.tumblerReady)
                root.currentTime = root.timeWith(root.currentTime.getHours(), minutesIndex, root.currentTime.getSeconds())
        }
        onSecondsIndexChanged: {
            if (root.tumblerReady)
                root.currentTime = root.timeWith(root.currentTime.getHours(), root.currentTime.getMinutes(), secondsIndex)
        }
    }
}
