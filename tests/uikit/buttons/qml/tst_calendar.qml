import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "MVLCalendar"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: calendarComponent
        MVLCalendar {
            width: 359
            height: 340
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function makeCalendar(properties) {
        const calendar = createTemporaryObject(calendarComponent, testCase, properties)
        verify(calendar)
        Settle.settle(testCase, calendar)
        return calendar
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function grid(calendar) {
        return findChild(calendar, "calendar.grid")
    }

    function button(calendar, name) {
        const item = findChild(calendar, "calendar." + name)
        verify(item, name)
        return item
    }

    function click(calendar, name) {
        const item = button(calendar, name)
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function dayCell(calendar, year, month, day) {
        const view = findChild(calendar, "calendar.days_view")
        tryVerify(function () { return view.currentItem && !view.moving && view.contentX === view.currentItem.x })
        const cells = findDays(view.currentItem)
        for (const cell of cells) {
            if (cell.model && cell.model.year === year && cell.model.month === month && cell.model.day === day)
                return cell
        }
        return null
    }

    function findDays(item) {
        let found = []
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.hasOwnProperty("equalsCurrentDate"))
                found.push(child)
            else
                found = found.concat(findDays(child))
        }
        return found
    }

    function standardRange() {
        return {
            minimumDate: new Date(2024, 0, 10),
            maximumDate: new Date(2024, 11, 20),
            currentDate: new Date(2024, 4, 15)
        }
    }

    // A calendar laid out before it has a size (a closed popup's) builds no page beyond the
    // few it shows, however many months its bounds hold.
    function test_unsizedCalendarBuildsFewPages() {
        const calendar = createTemporaryObject(calendarComponent, testCase, {
            width: 0, height: 0, minimumDate: new Date(1900, 0, 1), maximumDate: new Date(2024, 11, 31),
            currentDate: new Date(2024, 4, 15) })
        const view = findChild(calendar, "calendar.days_view")
        verify(view.count > 1000)
        verify(view.contentItem.children.length < 10, view.contentItem.children.length + " pages built")
    }

    function test_opensOnCurrentMonth() {
        const calendar = makeCalendar(standardRange())
        compare(calendar.currentIndex, 4)
        compare(button(calendar, "days_title").text, "Май 2024")
        compare(calendar.selectedDay, 15)
        compare(calendar.selectedMonth, 4)
        compare(calendar.selectedYear, 2024)
    }

    function test_boundsAreExcluded_data() {
        return [
            { tag: "minimum itself", date: new Date(2024, 0, 10), available: false },
            { tag: "a millisecond after the minimum", date: new Date(2024, 0, 10, 0, 0, 0, 1), available: true },
            { tag: "maximum itself", date: new Date(2024, 11, 20), available: false },
            { tag: "inside", date: new Date(2024, 5, 1), available: true },
            { tag: "before", date: new Date(2023, 11, 31), available: false }
        ]
    }

    function test_boundsAreExcluded(data) {
        const calendar = makeCalendar(standardRange())
        compare(calendar.isAvailableDate(data.date), data.available)
    }

    function test_unsetBoundsMakeEveryDayUnavailable() {
        const calendar = makeCalendar({ currentDate: new Date(2024, 4, 15) })
        verify(!calendar.isAvailableDate(new Date(2024, 4, 15)))
        verify(isNaN(calendar.minimumMs))
    }

    function test_arrowsPageOnceEach() {
        const calendar = makeCalendar(standardRange())
        const next = spy(calendar, "nextMonth")
        const prev = spy(calendar, "prevMonth")
        click(calendar, "days_forward")
        compare(calendar.currentIndex, 5)
        compare(next.count, 1)
        compare(button(calendar, "days_title").text, "Июнь 2024")
        click(calendar, "days_back")
        click(calendar, "days_back")
        compare(calendar.currentIndex, 3)
        compare(prev.count, 2)
        compare(next.count, 1)
    }

    function test_arrowsStopAtEnds() {
        const calendar = makeCalendar({ minimumDate: new Date(2024, 0, 10), maximumDate: new Date(2024, 2, 20),
                                        currentDate: new Date(2024, 0, 15) })
        const prev = spy(calendar, "prevMonth")
        click(calendar, "days_back")
        compare(calendar.currentIndex, 0)
        compare(prev.count, 0)
        click(calendar, "days_forward")
        click(calendar, "days_forward")
        click(calendar, "days_forward")
        compare(calendar.currentIndex, 2)
    }

    function test_openPageStaysInRange_data() {
        return [
            { tag: "before the range", date: new Date(2020, 3, 1), index: 0 },
            { tag: "after the range", date: new Date(2030, 3, 1), index: 11 },
            { tag: "inside", date: new Date(2024, 8, 1), index: 8 }
        ]
    }

    function test_openPageStaysInRange(data) {
        const calendar = makeCalendar(standardRange())
        calendar.openPage(data.date)
        compare(calendar.currentIndex, data.index)
        click(calendar, "days_back")
        verify(calendar.currentIndex >= 0)
    }

    function test_dayClickOnPreviousMonth() {
        const calendar = makeCalendar(standardRange())
        const prev = spy(calendar, "prevMonth")
        const picked = spy(calendar, "datePicked")
        let order = []
        calendar.prevMonth.connect(function () { order.push("prev") })
        calendar.datePicked.connect(function () { order.push("picked") })
        // 30 April shows at the start of May's page
        const cell = dayCell(calendar, 2024, 3, 30)
        verify(cell, "30 April on May's page")
        mouseClick(cell, cell.width / 2, cell.height / 2)
        compare(picked.count, 1)
        compare(prev.count, 1)
        compare(order, ["prev", "picked"])
        compare(calendar.selectedMonth, 3)
        compare(calendar.selectedDay, 30)
        compare(calendar.currentIndex, 3)
        compare(picked.signalArguments[0][0].getDate(), 30)
    }

    function test_unavailableDayTakesNoClick() {
        const calendar = makeCalendar({ minimumDate: new Date(2024, 0, 10), maximumDate: new Date(2024, 11, 20),
                                        currentDate: new Date(2024, 0, 15) })
        const picked = spy(calendar, "datePicked")
        const cell = dayCell(calendar, 2024, 0, 5)
        verify(cell)
        verify(!cell.isAvailable)
        verify(Qt.colorEqual(cell.color, Theme.colorTextDisable))
        mouseClick(cell, cell.width / 2, cell.height / 2)
        compare(picked.count, 0)
        compare(calendar.selectedDay, 15)
    }

    function test_monthChoiceKeepsDayInMonth_data() {
        return [
            { tag: "31 January to February", start: new Date(2024, 0, 31), month: 1, day: 29, index: 1 },
            { tag: "31 March to April", start: new Date(2024, 2, 31), month: 3, day: 30, index: 3 },
            { tag: "15 May to June", start: new Date(2024, 4, 15), month: 5, day: 15, index: 5 }
        ]
    }

    function test_monthChoiceKeepsDayInMonth(data) {
        const calendar = makeCalendar({ minimumDate: new Date(2023, 0, 1), maximumDate: new Date(2025, 11, 31),
                                        currentDate: data.start })
        const next = spy(calendar, "nextMonth")
        mouseClick(button(calendar, "days_title"))
        compare(grid(calendar).currentGrid, "months")
        const month = button(calendar, "month_" + data.month)
        mouseClick(month)
        compare(grid(calendar).currentGrid, "days")
        compare(calendar.currentDate.getMonth(), data.month)
        compare(calendar.currentDate.getDate(), data.day)
        compare(calendar.currentIndex, 12 + data.index)
        compare(next.count, 0, "page steps made off the days grid emit nothing")
        // the selection follows the current date until a day is clicked
        compare(calendar.selectedMonth, data.month)
    }

    function test_yearChoiceKeepsLeapDay() {
        const calendar = makeCalendar({ minimumDate: new Date(2010, 0, 1), maximumDate: new Date(2030, 11, 31),
                                        currentDate: new Date(2024, 1, 29) })
        mouseClick(button(calendar, "days_title"))
        mouseClick(button(calendar, "months_title"))
        compare(grid(calendar).currentGrid, "years")
        // the years view opens on its last page
        compare(button(calendar, "years_title").text, "2022-2030")
        click(calendar, "years_back")
        compare(button(calendar, "years_title").text, "2010-2021")
        click(calendar, "years_back")
        compare(button(calendar, "years_title").text, "2010-2021")
        click(calendar, "years_forward")
        const year = button(calendar, "year_2023")
        mouseClick(year)
        compare(grid(calendar).currentGrid, "months")
        compare(calendar.currentDate.getFullYear(), 2023)
        compare(calendar.currentDate.getMonth(), 1)
        compare(calendar.currentDate.getDate(), 28)
    }

    function test_yearArrowsOfMonthsGrid() {
        const calendar = makeCalendar({ minimumDate: new Date(2023, 5, 1), maximumDate: new Date(2024, 5, 1),
                                        currentDate: new Date(2024, 2, 10) })
        mouseClick(button(calendar, "days_title"))
        click(calendar, "months_forward")
        compare(calendar.currentDate.getFullYear(), 2024, "no year past the maximum's")
        click(calendar, "months_back")
        compare(calendar.currentDate.getFullYear(), 2023)
        compare(button(calendar, "months_title").text, "2023")
        click(calendar, "months_back")
        compare(calendar.currentDate.getFullYear(), 2023, "no year before the minimum's")
    }

    function test_selectionStaysAfterDayClick() {
        const calendar = makeCalendar(standardRange())
        const cell = dayCell(calendar, 2024, 4, 20)
        mouseClick(cell, cell.width / 2, cell.height / 2)
        compare(calendar.selectedDay, 20)
        mouseClick(button(calendar, "days_title"))
        mouseClick(button(calendar, "month_7"))
        compare(calendar.currentDate.getMonth(), 7)
        compare(calendar.selectedMonth, 4, "the clicked day stays selected")
    }

    function test_yearPages_data() {
        return [
            { tag: "one page", from: 2020, to: 2025, titles: ["2020-2025"] },
            { tag: "exact pages", from: 2000, to: 2023, titles: ["2000-2011", "2012-2023"] },
            { tag: "last page of one year", from: 2000, to: 2012, titles: ["2000-2011", "2012"] }
        ]
    }

    function test_yearPages(data) {
        const calendar = makeCalendar({ minimumDate: new Date(data.from, 0, 1), maximumDate: new Date(data.to, 11, 1),
                                        currentDate: new Date(data.from, 5, 1) })
        mouseClick(button(calendar, "days_title"))
        mouseClick(button(calendar, "months_title"))
        const view = findChild(calendar, "calendar.years_view")
        compare(view.count, data.titles.length)
        compare(view.currentIndex, data.titles.length - 1)
        for (let i = data.titles.length - 1; i >= 0; --i) {
            compare(button(calendar, "years_title").text, data.titles[i])
            click(calendar, "years_back")
        }
    }

    function test_weekStartsOnMonday() {
        const calendar = makeCalendar(standardRange())
        // May 2024 starts on a Wednesday; under the Russian locale the first cell is Monday 29 April
        const cells = findDays(findChild(calendar, "calendar.days_view").currentItem)
        compare(cells.length, 42)
        const first = cells.reduce((a, b) => a.y < b.y || (a.y === b.y && a.x <= b.x) ? a : b)
        compare(first.model.day, 29)
        compare(first.model.month, 3)
    }
}
