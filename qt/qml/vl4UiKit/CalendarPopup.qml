import QtQuick
import QtQuick.Controls.Basic

// A month calendar in a popup, optionally with a time counter under it and an accept/reject
// footer. A picked day keeps the time of day last set; the popup closes only by a press outside
// it and its parent item.
Popup {
    id: root

    property date currentDate
    property bool enableFooter: false
    property bool enableTime: false
    property date maximumDate
    property date minimumDate
    property date saveTime: new Date()
    property bool visibleSeconds: false

    signal accepted()
    signal datePicked(var date)
    signal nextMonth()
    signal prevMonth()
    signal rejected()
    signal timeChanged(var date)

    function isAvailableDate(date) {
        return calendar.isAvailableDate(date);
    }

    function openPage(date) {
        calendar.openPage(date);
    }

    function pickDay(date) {
        const picked = enableTime
            ? new Date(date.getFullYear(), date.getMonth(), date.getDate(),
                       saveTime.getHours(), saveTime.getMinutes(), saveTime.getSeconds(), 0)
            : new Date(date.getFullYear(), date.getMonth(), date.getDate());
        currentDate = picked;
        datePicked(picked);
    }

    function changeTime(hours, minutes, seconds) {
        if (!enableTime)
            return;
        const changed = new Date(currentDate.getFullYear(), currentDate.getMonth(), currentDate.getDate(),
                                 hours, minutes, seconds);
        saveTime = changed;
        currentDate = changed;
        timeChanged(changed);
    }

    onCurrentDateChanged: {
        calendar.currentDate = currentDate;
        if (enableTime && !isNaN(currentDate.getTime())) {
            timeCounter.hoursValue = currentDate.getHours();
            timeCounter.minutesValue = currentDate.getMinutes();
            timeCounter.secondsValue = currentDate.getSeconds();
            saveTime = currentDate;
        }
    }
    // The date may be the one the calendar already holds, which moves no page: the page is
    // turned to its month as well, so the popup never opens on the first month of its range.
    onOpened: {
        calendar.currentDate = currentDate;
        calendar.openPage(currentDate);
    }

    width: DpiSettings.scaling(296)
    height: enableFooter ? DpiSettings.scaling(404.5)
                         : enableTime ? DpiSettings.scaling(420) : DpiSettings.scaling(332)
    padding: 0
    closePolicy: Popup.CloseOnPressOutsideParent
    background: Item {}

    contentItem: Item {
        id: content

        VLCalendar {
            id: calendar
            objectName: "calendarpopup.calendar"
            x: 0
            y: 0
            width: root.width
            height: root.enableFooter ? DpiSettings.scaling(332) : root.height
            currentDate: root.currentDate
            enableTime: root.enableTime
            minimumDate: root.minimumDate
            maximumDate: root.maximumDate
            onDatePicked: date => root.pickDay(date)
            onNextMonth: root.nextMonth()
            onPrevMonth: root.prevMonth()
        }

        VLTimeCounter {
            id: timeCounter
            objectName: "calendarpopup.time"
            visible: root.enableTime
            visibleSeconds: root.visibleSeconds
            width: root.width
            y: calendar.y + calendar.height - DpiSettings.scaling(25)
            onHoursChanged: hour => root.changeTime(hour, root.currentDate.getMinutes(), root.currentDate.getSeconds())
            onMinutesChanged: min => root.changeTime(root.currentDate.getHours(), min, root.currentDate.getSeconds())
            onSecondsChanged: sec => root.changeTime(root.currentDate.getHours(), root.currentDate.getMinutes(), sec)
        }

        // Covers the calendar's lower rounded edge and the counter's upper one, so that the two
        // read as one panel divided by a line.
        Rectangle {
            id: seam
            objectName: "calendarpopup.seam"
            visible: root.enableTime
            color: Theme.colorBackgroundBasic
            x: 1
            y: calendar.y + calendar.height - DpiSettings.scaling(45)
            width: root.width - 2
            height: DpiSettings.scaling(30)

            VLDivider {
                width: seam.width * 0.9
                height: 1
                x: seam.width / 2 - width / 2
                y: seam.height / 2 - height / 2
            }
        }

        DialogFooter {
            objectName: "calendarpopup.footer"
            visible: root.enableFooter
            onAccepted: root.accepted()
            onRejected: root.rejected()
        }
    }
}
