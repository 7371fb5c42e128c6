import QtQuick
import QtTest
import vl4UiKit

// The date field with its calendar popup: typed dates checked against the limits and the
// calendar, picks and time changes in the popup, the icon opening and closing it.
TestCase {
    id: testCase
    name: "DatePicker"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: pickerComponent
        Item {
            property alias picker: picker
            property var events: []
            property var paging: []
            anchors.fill: parent
            DatePicker {
                id: picker
                x: 20
                y: 20
                width: 320
                onDateInputed: parent.events.push("inputed")
                onDatePicked: date => parent.events.push("picked " + Qt.formatDateTime(date, "dd.MM.yyyy hh:mm:ss"))
                onNextMonth: parent.paging.push("next")
                onPrevMonth: parent.paging.push("prev")
            }
        }
    }

    Component {
        id: popupComponent
        Item {
            property alias popup: popup
            property var events: []
            property var paging: []
            anchors.fill: parent
            CalendarPopup {
                id: popup
                minimumDate: new Date(2024, 0, 1)
                maximumDate: new Date(2024, 11, 31)
                onDatePicked: date => parent.events.push("picked " + Qt.formatDateTime(date, "dd.MM.yyyy hh:mm:ss"))
                onTimeChanged: date => parent.events.push("time " + Qt.formatDateTime(date, "dd.MM.yyyy hh:mm:ss"))
                onNextMonth: parent.paging.push("next")
                onPrevMonth: parent.paging.push("prev")
                onAccepted: parent.events.push("accepted")
                onRejected: parent.events.push("rejected")
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function makePicker(properties) {
        const host = createTemporaryObject(pickerComponent, testCase)
        for (const key in properties)
            host.picker[key] = properties[key]
        return host
    }

    function field(picker) {
        return findChild(picker, "field")
    }

    function iconOf(picker) {
        return findChild(picker, "afterIcon")
    }

    // Types into the field as a user would: all selected first; ">" steps the cursor right,
    // leaving a blank. Returns once the field has reported the pause in typing.
    function type(picker, keys) {
        const edited = createTemporaryObject(spyComponent, testCase, { target: picker, signalName: "textEdited" })
        const box = field(picker)
        box.forceActiveFocus()
        box.selectAll()
        for (const key of keys) {
            if (key === ">")
                keyClick(Qt.Key_Right)
            else
                keyClick(key)
        }
        edited.wait(2000)
    }

    function dayCell(popup, year, month, day) {
        return findChild(popup.contentItem, "vlcalendar.day_" + year + "_" + month + "_" + day)
    }

    // The month list reaches its page with its own (short) movement.
    function settle(popup) {
        const list = findChild(popup.contentItem, "vlcalendar.month_list")
        tryVerify(() => list.currentItem && list.contentX === list.currentItem.x, 2000)
    }

    function openPopup(picker) {
        mouseClick(iconOf(picker))
        tryCompare(picker.calendarPopup, "opened", true)
        settle(picker.calendarPopup)
    }

    function test_typedDates_data() {
        const today = new Date()
        const tomorrow = new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1)
        const digits = date => Qt.formatDate(date, "ddMMyyyy")
        return [
            { tag: "lower limit itself", keys: "01021900", shown: null },
            { tag: "day after the lower limit", keys: "02021900", shown: "02.02.1900" },
            { tag: "today", keys: digits(today), shown: Qt.formatDate(today, "dd.MM.yyyy") },
            { tag: "tomorrow", keys: digits(tomorrow), shown: null },
            { tag: "day 31 of a 30-day month", keys: "31042024", shown: null },
            { tag: "29 February of a common year", keys: "29022023", shown: null },
            { tag: "29 February of a leap year", keys: "29022024", shown: "29.02.2024" },
            { tag: "day 0", keys: "00052024", shown: null },
            { tag: "month 13", keys: "12132024", shown: null },
            { tag: "two-digit year", keys: "12050024", shown: null },
            { tag: "one-digit month", keys: "125>2024", shown: "12.05.2024" },
            { tag: "no month", keys: "12>>2024", shown: null }
        ]
    }

    function test_typedDates(data) {
        const host = makePicker({})
        const picker = host.picker
        const before = picker.currentDate
        type(picker, data.keys)
        if (data.shown === null) {
            verify(picker.isError)
            compare(picker.currentDate, before)
            compare(host.events, [])
        } else {
            verify(!picker.isError)
            compare(picker.text, data.shown)
            compare(Qt.formatDateTime(picker.currentDate, "dd.MM.yyyy hh:mm:ss"), data.shown + " 00:00:00")
            compare(host.events, ["inputed"])
        }
    }

    function test_typedTimes_data() {
        return [
            { tag: "last minute", seconds: false, keys: "120520242359", stored: "12.05.2024 23:59:00" },
            { tag: "hour 24", seconds: false, keys: "120520242400", stored: null },
            { tag: "minute 60", seconds: false, keys: "120520241060", stored: null },
            { tag: "time left blank", seconds: false, keys: "12052024", stored: null },
            { tag: "with seconds", seconds: true, keys: "12052024101530", stored: "12.05.2024 10:15:30" },
            { tag: "second 60", seconds: true, keys: "12052024101560", stored: null },
            // The limit is tested on the day alone.
            { tag: "time after the lower limit", seconds: false, keys: "010219001000", stored: null }
        ]
    }

    function test_typedTimes(data) {
        const host = makePicker({ enableTime: true, visibleSeconds: data.seconds })
        const picker = host.picker
        type(picker, data.keys)
        if (data.stored === null) {
            verify(picker.isError)
        } else {
            verify(!picker.isError)
            compare(Qt.formatDateTime(picker.currentDate, "dd.MM.yyyy hh:mm:ss"), data.stored)
        }
    }

    function test_textFollowsFormat_data() {
        return [
            { tag: "date", time: false, seconds: false, shown: "05.03.2024" },
            { tag: "date and time", time: true, seconds: false, shown: "05.03.2024 14:07" },
            { tag: "date and time with seconds", time: true, seconds: true, shown: "05.03.2024 14:07:09" }
        ]
    }

    function test_textFollowsFormat(data) {
        const picker = makePicker({ currentDate: new Date(2024, 2, 5, 14, 7, 9) }).picker
        picker.enableTime = data.time
        picker.visibleSeconds = data.seconds
        compare(picker.text, data.shown)
        compare(field(picker).inputMethodHints & Qt.ImhDigitsOnly, Qt.ImhDigitsOnly)
        picker.currentDate = new Date(2023, 11, 31, 14, 7, 9)
        compare(picker.text, data.shown.replace("05.03.2024", "31.12.2023"))
    }

    function test_defaultsFixedAtCreation() {
        const picker = makePicker({}).picker
        const today = new Date()
        compare(picker.minimumDate, new Date(1900, 1, 1))
        compare(picker.maximumDate, new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1))
        compare(picker.text, Qt.formatDate(today, "dd.MM.yyyy"))
    }

    // A picker made with its date (today, by default) opens on that date's month, not on the
    // first month of its range.
    function test_opensOnMonthOfDate() {
        const picker = makePicker({}).picker
        const popup = picker.calendarPopup
        const today = new Date()
        const month = date => UiUtils.getMonthName(date.getMonth()) + " " + date.getFullYear()
        const caption = findChild(popup.contentItem, "vlcalendar.caption")
        openPopup(picker)
        compare(caption.text, month(today))
        verify(dayCell(popup, today.getFullYear(), today.getMonth(), today.getDate()).visible)
        // Paged back and closed: opening again returns to the month of the date.
        mouseClick(findChild(popup.contentItem, "vlcalendar.back"))
        compare(caption.text, month(new Date(today.getFullYear(), today.getMonth() - 1, 1)))
        mouseClick(iconOf(picker))
        tryCompare(popup, "visible", false)
        openPopup(picker)
        compare(caption.text, month(today))
    }

    function test_iconOpensAndCloses() {
        const picker = makePicker({}).picker
        const popup = picker.calendarPopup
        verify(!popup.visible)
        openPopup(picker)
        // Under the picker, right edges flush, as wide as the picker times widthX.
        compare(popup.width, picker.width)
        compare(popup.y, picker.height + 1)
        mouseClick(field(picker), 10, 10)
        verify(popup.visible, "a press on the picker leaves it open")
        keyClick(Qt.Key_Escape)
        verify(popup.visible, "Escape leaves it open")
        mouseClick(iconOf(picker))
        tryCompare(popup, "visible", false)
        picker.widthX = 0.5
        openPopup(picker)
        compare(popup.width, picker.width * 0.5)
        compare(popup.x, picker.width - popup.width)
        mouseClick(testCase, 360, 10)
        tryCompare(popup, "visible", false)
    }

    function test_dayPickedWithoutTimeCloses() {
        const host = makePicker({ minimumDate: new Date(2024, 0, 1), maximumDate: new Date(2024, 11, 31),
                                  currentDate: new Date(2024, 4, 10) })
        const picker = host.picker
        type(picker, "31042024")
        verify(picker.isError)
        host.events = []
        openPopup(picker)
        mouseClick(dayCell(picker.calendarPopup, 2024, 4, 15))
        compare(host.events, ["picked 15.05.2024 00:00:00"])
        compare(picker.text, "15.05.2024")
        verify(!picker.isError, "a pick clears the error")
        tryCompare(picker.calendarPopup, "visible", false)
    }

    function test_dayPickedWithTimeKeepsTimeAndStaysOpen() {
        const host = makePicker({ enableTime: true, minimumDate: new Date(2024, 0, 1),
                                  maximumDate: new Date(2024, 11, 31) })
        const picker = host.picker
        picker.currentDate = new Date(2024, 4, 10, 9, 30, 15)
        openPopup(picker)
        mouseClick(dayCell(picker.calendarPopup, 2024, 4, 20))
        compare(host.events, ["picked 20.05.2024 09:30:15"])
        verify(picker.calendarPopup.visible)
        const hours = findChild(findChild(picker.calendarPopup.contentItem, "calendarpopup.time"), "hours")
        mouseClick(findChild(hours, "up"))
        compare(host.events, ["picked 20.05.2024 09:30:15", "picked 20.05.2024 10:30:15"])
        compare(picker.text, "20.05.2024 10:30")
        verify(picker.calendarPopup.visible)
    }

    function test_pagingPassedOnCrossed() {
        const host = makePicker({ minimumDate: new Date(2024, 0, 1), maximumDate: new Date(2024, 11, 31),
                                  currentDate: new Date(2024, 4, 10) })
        const popupEvents = []
        const picker = host.picker
        picker.calendarPopup.nextMonth.connect(() => popupEvents.push("next"))
        picker.calendarPopup.prevMonth.connect(() => popupEvents.push("prev"))
        openPopup(picker)
        host.paging = []
        mouseClick(findChild(picker.calendarPopup.contentItem, "vlcalendar.forward"))
        compare(popupEvents, ["next"])
        compare(host.paging, ["prev"])
        mouseClick(findChild(picker.calendarPopup.contentItem, "vlcalendar.back"))
        compare(popupEvents, ["next", "prev"])
        compare(host.paging, ["prev", "next"])
    }

    function test_popupPickAndTime() {
        const host = createTemporaryObject(popupComponent, testCase)
        const popup = host.popup
        compare(popup.height, 332)
        popup.currentDate = new Date(2024, 4, 10)
        popup.open()
        tryCompare(popup, "opened", true)
        settle(popup)
        mouseClick(dayCell(popup, 2024, 4, 14))
        compare(host.events, ["picked 14.05.2024 00:00:00"])
        compare(popup.currentDate, new Date(2024, 4, 14))

        // Without time the counter's changes are ignored.
        const counter = findChild(popup.contentItem, "calendarpopup.time")
        verify(!counter.visible)
        counter.hoursChanged(7)
        compare(popup.currentDate, new Date(2024, 4, 14))
        compare(host.events.length, 1)

        popup.enableTime = true
        compare(popup.height, 420)
        popup.saveTime = new Date(2000, 0, 1, 18, 45, 5)
        mouseClick(dayCell(popup, 2024, 4, 16))
        compare(host.events[1], "picked 16.05.2024 18:45:05")
        compare(findChild(findChild(counter, "hours"), "number").text, "18")
        mouseClick(findChild(findChild(counter, "minutes"), "down"))
        compare(host.events[2], "time 16.05.2024 18:44:05")
        compare(popup.saveTime, new Date(2024, 4, 16, 18, 44, 5))
        verify(popup.opened)
    }

    function test_popupFooterAnswersAndStaysOpen() {
        const host = createTemporaryObject(popupComponent, testCase, {})
        const popup = host.popup
        popup.enableFooter = true
        popup.enableTime = true
        compare(popup.height, 404.5)
        compare(findChild(popup.contentItem, "calendarpopup.calendar").height, 332)
        popup.open()
        tryCompare(popup, "opened", true)
        const footer = findChild(popup.contentItem, "calendarpopup.footer")
        compare(footer.y, popup.height - footer.height)
        mouseClick(findChild(footer, "statusdialog.accept_button"))
        mouseClick(findChild(footer, "statusdialog.reject_button"))
        compare(host.events, ["accepted", "rejected"])
        verify(popup.opened)
    }

    function test_footerPickLeftToItsUser() {
        const host = makePicker({ minimumDate: new Date(2024, 0, 1), maximumDate: new Date(2024, 11, 31),
                                  currentDate: new Date(2024, 4, 10) })
        const picker = host.picker
        picker.calendarPopup.enableFooter = true
        openPopup(picker)
        mouseClick(dayCell(picker.calendarPopup, 2024, 4, 15))
        compare(host.events, [])
        compare(picker.currentDate, new Date(2024, 4, 10))
        verify(picker.calendarPopup.visible)
    }
}
