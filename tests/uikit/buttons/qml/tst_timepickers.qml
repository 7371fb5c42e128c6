import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "TimePickers"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Item {
        id: page
        anchors.fill: parent
    }

    Component {
        id: modalPickerComponent
        MTimePicker {
            x: 20
            y: 20
        }
    }

    Component {
        id: dropPickerComponent
        TimePicker {
            x: 20
            y: 20
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: delegateComponent
        TumblerDelegate {}
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function cleanup() {
        Theme.theme = "dark"
    }

    function makePicker(component, time) {
        const picker = createTemporaryObject(component, page, time ? { currentTime: time } : {})
        verify(picker)
        Settle.settle(testCase, picker)
        return picker
    }

    function typeTime(picker, digits) {
        mouseClick(picker.textField, 10, picker.textField.height / 2)
        verify(picker.editing)
        picker.textField.selectAll()
        keyClick(Qt.Key_Backspace)
        picker.textField.cursorPosition = 0
        for (const ch of digits)
            keyClick(ch)
    }

    function dropFocus(picker) {
        picker.textField.focus = false
        testCase.forceActiveFocus()
        verify(!picker.editing)
    }

    function test_typedTimes_data() {
        return [
            { tag: "last minute", digits: "235959", valid: true, h: 23, m: 59, s: 59 },
            { tag: "hour 24", digits: "240000", valid: false },
            { tag: "minute 60", digits: "126000", valid: false },
            { tag: "second 60", digits: "120060", valid: false },
            { tag: "half-typed seconds", digits: "12345", valid: true, h: 12, m: 34, s: 5 },
            { tag: "only separators", digits: "", valid: false }
        ]
    }

    function test_typedTimes(data) {
        for (const component of [modalPickerComponent, dropPickerComponent]) {
            const start = new Date(2024, 2, 5, 17, 20, 11, 345)
            const picker = makePicker(component, start)
            const inputed = spy(picker, "dateInputed")
            typeTime(picker, data.digits.slice(0, -1))
            // the keystrokes before the last may leave valid times of their own
            const beforeLast = picker.currentTime.getTime()
            if (data.digits !== "")
                keyClick(data.digits.slice(-1))
            else
                picker.text = "::"
            if (data.valid) {
                verify(inputed.count > 0)
                verify(!picker.isError)
                compare(picker.currentTime.getHours(), data.h)
                compare(picker.currentTime.getMinutes(), data.m)
                compare(picker.currentTime.getSeconds(), data.s)
                compare(picker.currentTime.getMilliseconds(), 0)
                compare(picker.currentTime.getDate(), 5, "the day stays")
                compare(picker.currentTime.getMonth(), 2)
                const tumbler = component === dropPickerComponent ? picker.tumblerPopup : popupTumbler(picker)
                compare([tumbler.hoursIndex, tumbler.minutesIndex, tumbler.secondsIndex], [data.h, data.m, data.s])
            } else {
                verify(picker.isError)
                compare(picker.currentTime.getTime(), beforeLast, "the time is unchanged")
            }
        }
    }

    function test_everyValidKeystrokeReports() {
        const picker = makePicker(modalPickerComponent, new Date(2024, 2, 5, 17, 20, 11))
        const inputed = spy(picker, "dateInputed")
        typeTime(picker, "12345")
        const before = inputed.count
        keyClick("6")
        compare(inputed.count, before + 1)
        compare(picker.currentTime.getSeconds(), 56)
    }

    function test_textFollowsTimeWhenNotEditing() {
        const picker = makePicker(modalPickerComponent, new Date(2024, 2, 5, 7, 5, 9))
        compare(picker.text, "07:05:09")
        picker.currentTime = new Date(2024, 2, 5, 18, 30, 0)
        compare(picker.text, "18:30:00")
    }

    function popupButton(picker, name) {
        return findChild(picker.tumblerPopup.contentItem, "timepicker." + name)
    }

    function popupTumbler(picker) {
        return picker.tumblerPopup.contentItem.children[0]
    }

    function test_modalSaveAndCancel() {
        const start = new Date(2024, 2, 5, 17, 20, 11, 345)
        const picker = makePicker(modalPickerComponent, start)
        const picked = spy(picker, "datePicked")
        picker.afterIconClicked()
        tryCompare(picker.tumblerPopup, "opened", true)
        const tumbler = popupTumbler(picker)
        compare([tumbler.hoursIndex, tumbler.minutesIndex, tumbler.secondsIndex], [17, 20, 11])

        tumbler.hoursIndex = 9
        Settle.settle(testCase, picker.tumblerPopup.contentItem)
        mouseClick(popupButton(picker, "cancel_button"))
        tryCompare(picker.tumblerPopup, "visible", false)
        compare(picked.count, 0)
        compare(picker.currentTime.getTime(), start.getTime(), "cancel changes nothing")

        picker.tumblerPopup.open()
        tryCompare(picker.tumblerPopup, "opened", true)
        compare(tumbler.hoursIndex, 17, "an unsaved turn is dropped on reopening")
        keyClick(Qt.Key_Escape)
        mouseClick(testCase.Overlay.overlay, 2, 2)
        verify(picker.tumblerPopup.opened, "neither Escape nor a press outside closes it")

        tumbler.minutesIndex = 45
        Settle.settle(testCase, picker.tumblerPopup.contentItem)
        mouseClick(popupButton(picker, "save_button"))
        tryCompare(picker.tumblerPopup, "visible", false)
        compare(picked.count, 1)
        compare(picker.currentTime.getMinutes(), 45)
        compare(picker.currentTime.getMilliseconds(), 345, "saving keeps the milliseconds")
        compare(picked.signalArguments[0][0].getTime(), picker.currentTime.getTime())
        compare(picker.text, "17:45:11")
    }

    function test_modalSaveUntouched() {
        const picker = makePicker(modalPickerComponent, new Date(2024, 2, 5, 17, 20, 11))
        const picked = spy(picker, "datePicked")
        picker.tumblerPopup.open()
        tryCompare(picker.tumblerPopup, "opened", true)
        Settle.settle(testCase, picker.tumblerPopup.contentItem)
        mouseClick(popupButton(picker, "save_button"))
        compare(picked.count, 1)
        compare(picker.text, "17:20:11")
    }

    // A new drop-down picker shows its own time, not midnight.
    function test_newDropPickerShowsItsTime() {
        const start = new Date(2024, 2, 5, 17, 20, 11)
        const picker = makePicker(dropPickerComponent, start)
        compare(picker.text, "17:20:11")
        compare(picker.currentTime.getHours(), 17)
        compare([picker.tumblerPopup.hoursIndex, picker.tumblerPopup.minutesIndex, picker.tumblerPopup.secondsIndex],
                [17, 20, 11])
        const fresh = makePicker(dropPickerComponent)
        verify(fresh.text !== "00:00:00" || new Date().getHours() === 0)
    }

    function test_dropTumblerChangesTimeAtOnce() {
        const picker = makePicker(dropPickerComponent, new Date(2024, 2, 5, 17, 20, 11, 345))
        const picked = spy(picker, "datePicked")
        picker.afterIconClicked()
        tryCompare(picker.tumblerPopup, "opened", true)
        compare(picker.tumblerPopup.y, picker.height + DpiSettings.scaling(1))
        compare(picker.tumblerPopup.width, picker.width)
        picker.tumblerPopup.minutesIndex = 5
        compare(picker.currentTime.getMinutes(), 5)
        compare(picker.currentTime.getMilliseconds(), 0)
        compare(picker.text, "17:05:11")
        compare(picked.count, 0)
        picker.afterIconClicked()
        tryCompare(picker.tumblerPopup, "visible", false)
        picker.afterIconClicked()
        tryCompare(picker.tumblerPopup, "opened", true)
        mouseClick(page, page.width - 5, page.height - 5)
        tryCompare(picker.tumblerPopup, "visible", false, 1000, "a press outside the picker closes it")
    }

    function test_upateCurrentTime() {
        const picker = makePicker(dropPickerComponent, new Date(2020, 0, 1, 1, 2, 3))
        picker.upateCurrentTime()
        const now = new Date()
        verify(Math.abs(picker.currentTime.getTime() - now.getTime()) < 60 * 60 * 1000)
        compare(picker.tumblerPopup.hoursIndex, picker.currentTime.getHours())
    }

    function test_clockIconByTheme() {
        const modal = makePicker(modalPickerComponent)
        const drop = makePicker(dropPickerComponent)
        compare(modal.afterIcon, "qrc:/vl4uikit/icons/clock-white.svg")
        Theme.theme = "light"
        compare(modal.afterIcon, "qrc:/vl4uikit/icons/clock-gray.svg")
        compare(drop.afterIcon, "qrc:/vl4uikit/icons/clock-white.svg")
    }

    function test_tumblerDelegate_data() {
        return [
            { tag: "zero", index: 0, current: 0, text: "00", currentRow: true },
            { tag: "nine", index: 9, current: 0, text: "09", currentRow: false },
            { tag: "ten", index: 10, current: 10, text: "10", currentRow: true }
        ]
    }

    function test_tumblerDelegate(data) {
        const label = createTemporaryObject(delegateComponent, testCase, { index: data.index, currentIndex: data.current })
        compare(label.text, data.text)
        verify(Qt.colorEqual(label.color, data.currentRow ? Theme.colorTextPrimary : Theme.colorTextDisable))
        const clicks = spy(label, "clicked")
        const presses = spy(label, "pressed")
        mouseClick(label)
        compare(clicks.count, 1)
        compare(presses.count, 1)
    }
}
