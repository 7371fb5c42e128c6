import QtQuick
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "VLCalendar"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: calendarComponent
        VLCalendar {
            property var events: []
            onNextMonth: events.push("next")
            onPrevMonth: events.push("prev")
            onDatePicked: function (data) { events.push("picked " + data.getDate()) }
        }
    }

    function make(properties) {
        return createTemporaryObject(calendarComponent, testCase, properties)
    }

    function grid(calendar) {
        return calendar.children.filter(function (c) { return c.hasOwnProperty("currentGrid") })[0]
    }

    function test_bounds() {
        const cal = make({ minimumDate: new Date(2025, 0, 10), maximumDate: new Date(2025, 2, 1) })
        verify(!cal.isAvailableDate(new Date(2025, 0, 10)))
        verify(cal.isAvailableDate(new Date(2025, 0, 10, 0, 0, 1)))
        verify(cal.isAvailableDate(new Date(2025, 1, 28, 23, 59)))
        verify(!cal.isAvailableDate(new Date(2025, 2, 1)))
        const unset = make({})
        verify(!unset.isAvailableDate(new Date()))
    }

    // A calendar laid out before it has a size (a closed popup's) builds no page beyond the
    // few it shows, however many months its bounds hold.
    function test_unsizedCalendarBuildsFewPages() {
        const cal = make({ width: 0, height: 0, minimumDate: new Date(1900, 1, 1), maximumDate: new Date(2024, 11, 31),
                           currentDate: new Date(2024, 4, 15) })
        const list = findChild(cal, "vlcalendar.month_list")
        verify(list.count > 1000)
        verify(list.contentItem.children.length < 10, list.contentItem.children.length + " pages built")
    }

    function test_paging() {
        const cal = make({ minimumDate: new Date(2025, 0, 1), maximumDate: new Date(2025, 2, 31) })
        compare(cal.monthModel.count, 3)
        compare(cal.currentIndex, 0)
        mouseClick(findChild(cal, "vlcalendar.back"))
        compare(cal.currentIndex, 0)
        compare(cal.events, [])
        mouseClick(findChild(cal, "vlcalendar.forward"))
        mouseClick(findChild(cal, "vlcalendar.forward"))
        mouseClick(findChild(cal, "vlcalendar.forward"))
        compare(cal.currentIndex, 2)
        compare(cal.events, ["next", "next"])
        compare(findChild(cal, "vlcalendar.caption").text, "Март 2025")
        // A jump over several months is one signal.
        cal.currentDate = new Date(2025, 0, 15)
        compare(cal.currentIndex, 0)
        compare(cal.events, ["next", "next", "prev"])
    }

    function test_openPageKeepsWithinModel_data() {
        return [
            { tag: "before the first month", date: new Date(2024, 5, 1), index: 0 },
            { tag: "after the last month", date: new Date(2026, 5, 1), index: 2 },
            { tag: "inside", date: new Date(2025, 1, 1), index: 1 }
        ]
    }

    function test_openPageKeepsWithinModel(data) {
        const cal = make({ minimumDate: new Date(2025, 0, 1), maximumDate: new Date(2025, 2, 31) })
        cal.openPage(data.date)
        compare(cal.currentIndex, data.index)
    }

    function test_unavailableDayNotPicked() {
        const cal = make({ enableTime: true, minimumDate: new Date(2025, 4, 10), maximumDate: new Date(2025, 11, 31) })
        cal.currentDate = new Date(2025, 4, 20)
        cal.events = []
        mouseClick(findChild(cal, "vlcalendar.day_2025_4_5"))
        compare(cal.events, [])
        compare(cal.currentDay, 20)
        compare(findChild(cal, "vlcalendar.day_2025_4_5").color, Theme.colorTextDisable)
    }

    function test_monthChoiceKeepsDayInMonth_data() {
        return [
            { tag: "31 January to February", date: new Date(2025, 0, 31), month: 1, day: 28 },
            { tag: "31 March to April", date: new Date(2025, 2, 31), month: 3, day: 30 },
            { tag: "15 January to February", date: new Date(2025, 0, 15), month: 1, day: 15 }
        ]
    }

    function test_monthChoiceKeepsDayInMonth(data) {
        const cal = make({ enableTime: true, minimumDate: new Date(2020, 0, 1), maximumDate: new Date(2030, 11, 31) })
        cal.currentDate = data.date
        mouseClick(findChild(cal, "vlcalendar.caption"))
        compare(cal.currentGrid, "months")
        mouseClick(findChild(cal, "vlcalendar.month_" + data.month))
        compare(cal.currentGrid, "days")
        compare(cal.currentMonth, data.month)
        compare(cal.currentDay, data.day)
        compare(findChild(cal, "vlcalendar.caption").text, UiUtils.getMonthName(data.month) + " 2025")
    }

    function test_yearSteps() {
        const cal = make({ enableTime: true, minimumDate: new Date(2023, 0, 1), maximumDate: new Date(2025, 11, 31) })
        cal.currentDate = new Date(2024, 1, 29)
        mouseClick(findChild(cal, "vlcalendar.caption"))
        mouseClick(findChild(cal, "vlcalendar.forward"))
        compare(cal.currentYear, 2025)
        compare(cal.currentMonth, 1)
        compare(cal.currentDay, 28)
        mouseClick(findChild(cal, "vlcalendar.forward"))
        compare(cal.currentYear, 2025)
        mouseClick(findChild(cal, "vlcalendar.back"))
        mouseClick(findChild(cal, "vlcalendar.back"))
        mouseClick(findChild(cal, "vlcalendar.back"))
        compare(cal.currentYear, 2023)
    }

    function test_yearPages_data() {
        return [
            { tag: "2000 to 2030", from: 2000, to: 2030, captions: ["2000-2011", "2012-2023", "2024-2030"] },
            { tag: "2000 to 2024", from: 2000, to: 2024, captions: ["2000-2011", "2012-2023", "2024"] }
        ]
    }

    function test_yearPages(data) {
        const cal = make({ enableTime: true, minimumDate: new Date(data.from, 0, 1), maximumDate: new Date(data.to, 5, 1) })
        const pages = cal.calculateYearModel(cal.minimumDate, cal.maximumDate)
        compare(pages.map(function (p) { return p.text }), data.captions)
        cal.currentDate = new Date(data.from + 1, 3, 3)
        mouseClick(findChild(cal, "vlcalendar.caption"))
        mouseClick(findChild(cal, "vlcalendar.caption"))
        compare(cal.currentGrid, "years")
        // Opens on the last page, whatever the marked year.
        compare(findChild(cal, "vlcalendar.caption").text, data.captions[data.captions.length - 1])
        const cell = findChild(cal, "vlcalendar.year_" + data.to)
        // The list reaches its last page with its own movement.
        const years = findChild(cal, "vlcalendar.year_list")
        tryVerify(function () { return years.currentItem && years.contentX === years.currentItem.x })
        mouseClick(cell)
        compare(cal.currentGrid, "months")
        compare(cal.currentYear, data.to)
    }
}
