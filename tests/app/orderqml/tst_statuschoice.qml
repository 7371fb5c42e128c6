import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App

// The status chips over the order list, the status choice of the order details and the table
// choice of a new order, over small models of their own.
TestCase {
    id: testCase
    name: "StatusChoice"
    when: windowShown
    visible: true
    width: 375
    height: 812

    ListModel {
        id: statuses
        ListElement { nameRole: "new"; textRole: "Новый"; colorRole: "#00ff00"; orderCountRole: 2 }
        ListElement { nameRole: "cooking"; textRole: "Готовится"; colorRole: "transparent"; orderCountRole: 1 }
        ListElement { nameRole: "ready"; textRole: "Готов к выдаче"; colorRole: "#0000ff"; orderCountRole: 0 }
    }

    ListModel {
        id: manyStatuses
    }

    ListModel {
        id: tables
        ListElement { idRole: "t1"; titleRole: "Стол 1" }
        ListElement { idRole: "t2"; titleRole: "Стол 2" }
    }

    ListModel {
        id: noRows
    }

    Component {
        id: chipComponent
        Row {
            property alias model: repeater.model
            property alias repeater: repeater
            height: 40
            Repeater {
                id: repeater
                delegate: ModelChipDelegate {}
            }
        }
    }

    Component {
        id: statusViewComponent
        OrderStatusView {}
    }

    Component {
        id: chooseComponent
        ChooseStatusDialog {}
    }

    Component {
        id: comboComponent
        ComboBoxDialog {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    // A wait lets events run, and those may delete items found before it: the walk starts again
    // from `item` after every wait and keeps no item across one.
    function settle(item) {
        for (let waits = 0; ; ++waits) {
            const pending = firstPending(item)
            if (!pending)
                return
            if (waits === 100)
                fail("items keep asking for a layout pass under " + item)
            waitForItemPolished(pending)
        }
    }

    function firstPending(item) {
        const stack = [item]
        while (stack.length > 0) {
            const current = stack.pop()
            if (!current)
                continue
            if (isPolishScheduled(current))
                return current
            for (let i = 0; i < current.children.length; ++i)
                stack.push(current.children[i])
        }
        return null
    }

    function openDialog(dialog) {
        dialog.open()
        tryCompare(dialog, "opened", true)
        settle(dialog.contentItem)
    }

    function init() {
        manyStatuses.clear()
        for (let i = 0; i < 12; ++i)
            manyStatuses.append({ nameRole: "s" + i, textRole: "Статус номер " + i, colorRole: "#ff8800",
                                  orderCountRole: i })
    }

    function test_chipReadsItsRow_data() {
        return [
            { tag: "status row without idRole", row: { nameRole: "new", textRole: "Новый", colorRole: "#00ff00",
                                                       orderCountRole: 3 },
              id: 0, key: "new", dot: true, text: "Новый 3" },
            { tag: "row with idRole", row: { idRole: 7, nameRole: "x", textRole: "Икс", colorRole: "#123456",
                                             orderCountRole: 0 },
              id: 7, key: "x", dot: true, text: "Икс 0" },
            { tag: "row without nameRole, transparent", row: { textRole: "Без ключа", colorRole: "transparent",
                                                               orderCountRole: 1 },
              id: 0, key: "", dot: false, text: "Без ключа 1" }
        ]
    }

    function test_chipReadsItsRow(data) {
        const model = createTemporaryQmlObject("import QtQuick; ListModel {}", testCase)
        model.append(data.row)
        const row = createTemporaryObject(chipComponent, testCase, { model: model })
        const chip = row.repeater.itemAt(0)
        verify(chip)
        compare(chip.statusId, data.id)
        compare(chip.statusKey, data.key)
        compare(findChild(chip, "vlchip.dot").visible, data.dot)
        compare(findChild(chip, "vlchip.text").text, data.text)
    }

    function test_chipsReportTheirKeyAndAllScrollsBack() {
        const view = createTemporaryObject(statusViewComponent, testCase, { width: 375, allOrderCount: 5,
                                                                              model: manyStatuses })
        const clicked = spy(view, "clicked")
        settle(view)
        const all = findChild(view, "orderstatusview.all")
        compare(view.currentIndex, -1, "a new row starts on \"Все\"")
        verify(all.isCurrentItem)
        compare(findChild(all, "vlchip.dot").visible, false)
        compare(findChild(all, "vlchip.text").text, "Все 5")
        verify(view.interactive, "twelve chips are wider than the row")

        const chips = findChild(view, "orderstatusview.chips")
        // The first chip that does not fit: tapping it brings it wholly into view at the right.
        let hidden = -1
        for (let i = 0; i < chips.count && hidden < 0; ++i) {
            const chip = chips.itemAt(i)
            if (chips.x + chip.x + chip.width > view.width)
                hidden = i
        }
        verify(hidden > 0)
        const chip = chips.itemAt(hidden)
        mouseClick(view, view.width - 4, view.height / 2)
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], "s" + hidden)
        compare(view.currentIndex, hidden)
        verify(chip.isCurrentItem)
        verify(!all.isCurrentItem)
        fuzzyCompare(view.contentX, chips.x + chip.x + chip.width - view.width, 0.5)

        view.contentX = 0
        mouseClick(all)
        compare(clicked.count, 2)
        compare(clicked.signalArguments[1][0], "")
        compare(view.currentIndex, -1)
        compare(view.contentX, 0)
    }

    function test_fewChipsDoNotScroll() {
        const two = createTemporaryQmlObject("import QtQuick; ListModel {}", testCase)
        two.append({ nameRole: "new", textRole: "Новый", colorRole: "#00ff00", orderCountRole: 2 })
        two.append({ nameRole: "done", textRole: "Готов", colorRole: "#0000ff", orderCountRole: 1 })
        const view = createTemporaryObject(statusViewComponent, testCase, { width: 375, model: two })
        settle(view)
        verify(!view.interactive)
        mouseDrag(view, 300, 20, -200, 0)
        compare(view.contentX, 0)
    }

    function test_selectStatusMarksWithoutReporting() {
        const view = createTemporaryObject(statusViewComponent, testCase, { width: 375, model: manyStatuses })
        const clicked = spy(view, "clicked")
        settle(view)
        verify(view.selectStatus("s10"))
        compare(view.currentIndex, 10)
        verify(!view.selectStatus("nope"))
        compare(view.currentIndex, 10, "an unknown key changes nothing")
        compare(clicked.count, 0)
        const chips = findChild(view, "orderstatusview.chips")
        tryVerify(() => view.contentX + view.width >= chips.x + chips.itemAt(10).x + chips.itemAt(10).width - 0.5)
    }

    function test_statusChoiceReportsOnlyANewStatus_data() {
        return [
            { tag: "another status applied", tap: "ready", button: "accept", changes: ["ready"] },
            { tag: "own status applied", tap: "new", button: "accept", changes: [] },
            { tag: "nothing tapped", tap: "", button: "accept", changes: [] },
            { tag: "another status cancelled", tap: "ready", button: "reject", changes: [] }
        ]
    }

    function test_statusChoiceReportsOnlyANewStatus(data) {
        const dialog = createTemporaryObject(chooseComponent, testCase, { model: statuses })
        const changed = spy(dialog, "changeStatus")
        dialog.currentStatus = "new"
        dialog.shooseStatus = "new"
        openDialog(dialog)
        const own = findChild(dialog.contentItem, "choosestatus.option_new")
        verify(findChild(own, "choosestatus.highlight").visible, "the order's status is highlighted")
        compare(findChild(findChild(dialog.contentItem, "choosestatus.option_cooking"), "choosestatus.dot").visible,
                false, "a transparent status has no dot")
        if (data.tap !== "") {
            mouseClick(findChild(dialog.contentItem, "choosestatus.option_" + data.tap))
            compare(dialog.shooseStatus, data.tap)
            verify(findChild(findChild(dialog.contentItem, "choosestatus.option_" + data.tap),
                             "choosestatus.highlight").visible)
        }
        mouseClick(findChild(dialog.contentItem, "statusdialog." + data.button + "_button"))
        compare(changed.count, data.changes.length)
        if (data.changes.length > 0)
            compare(changed.signalArguments[0][0], data.changes[0])
        tryCompare(dialog, "visible", false)
    }

    function test_dialogsIgnoreOutsideTapAndEscape_data() {
        return [ { tag: "status choice", component: chooseComponent, model: statuses },
                 { tag: "table choice", component: comboComponent, model: tables } ]
    }

    function test_dialogsIgnoreOutsideTapAndEscape(data) {
        const dialog = createTemporaryObject(data.component, testCase, { model: data.model })
        openDialog(dialog)
        mouseClick(testCase, 4, 4)
        keyClick(Qt.Key_Escape)
        wait(50)
        verify(dialog.opened)
        dialog.close()
    }

    function test_longStatusListScrollsWithItsBar() {
        const dialog = createTemporaryObject(chooseComponent, testCase, { model: manyStatuses })
        openDialog(dialog)
        const list = findChild(dialog.contentItem, "choosestatus.list")
        verify(list.contentHeight > list.height)
        verify(list.interactive)
        compare(list.ScrollBar.vertical.policy, ScrollBar.AlwaysOn)
        dialog.model = statuses
        tryVerify(() => list.contentHeight <= list.height)
        verify(!list.interactive)
        compare(list.ScrollBar.vertical.policy, ScrollBar.AlwaysOff)
        dialog.close()
    }

    function test_tableChoiceHandsOnTheRowAndStaysOpen() {
        const dialog = createTemporaryObject(comboComponent, testCase, { model: tables, textRole: "titleRole",
                                                                          text: "Выберите стол" })
        const accepted = spy(dialog, "acceptClicked")
        const rejected = spy(dialog, "rejected")
        openDialog(dialog)
        compare(findChild(dialog.contentItem, "comboboxdialog.title").text, "Выберите стол")
        compare(findChild(dialog.contentItem, "comboboxdialog.combo").displayText, "Стол 1")
        const accept = findChild(dialog.contentItem, "statusdialog.accept_button")
        compare(findChild(accept, "buttonTextLabel").text, "Продолжить")
        mouseClick(accept)
        compare(accepted.count, 1)
        compare(accepted.signalArguments[0][0], "t1", "untouched, the first row is handed on")
        verify(dialog.opened, "the listener closes it")

        findChild(dialog.contentItem, "comboboxdialog.combo").currentIndex = 1
        dialog.close()
        tryCompare(dialog, "visible", false)
        openDialog(dialog)
        compare(findChild(dialog.contentItem, "comboboxdialog.combo").currentIndex, 1, "reopening keeps the choice")

        mouseClick(findChild(dialog.contentItem, "statusdialog.reject_button"))
        compare(rejected.count, 1)
        compare(accepted.count, 1)
        tryCompare(dialog, "visible", false)
    }

    function test_tableChoiceOverNoTables() {
        const dialog = createTemporaryObject(comboComponent, testCase, { model: noRows, textRole: "titleRole" })
        const accepted = spy(dialog, "acceptClicked")
        openDialog(dialog)
        mouseClick(findChild(dialog.contentItem, "statusdialog.accept_button"))
        compare(accepted.count, 1)
        compare(accepted.signalArguments[0][0], undefined)
        dialog.close()
    }
}
