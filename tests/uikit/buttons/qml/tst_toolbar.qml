import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "ToolBarAndChips"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: barComponent
        MVLToolBar {
            width: 300
        }
    }

    Component {
        id: chipsComponent
        MVLChipsView {}
    }

    Component {
        id: listModelComponent
        ListModel {
            ListElement { title: "a" }
            ListElement { title: "b" }
            ListElement { title: "c" }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Item {
        id: chipsHolder
        y: 100
        width: 300
        height: 400
    }

    function cleanup() {
        Theme.theme = "dark"
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function tab(bar, i) {
        return findChild(bar, "toolbar.tab_" + i)
    }

    function tabLabel(bar, i) {
        return tab(bar, i).contentItem.children[0]
    }

    function test_defaults() {
        Theme.theme = "light"
        const bar = createTemporaryObject(barComponent, testCase)
        Settle.settle(testCase, bar)
        compare(bar.tabCount, 2)
        compare(bar.tabWidth, 150)
        compare(bar.currentIndex, 0)
        compare(bar.height, DpiSettings.scaling(40))
        compare(tabLabel(bar, 0).text, "left")
        compare(tabLabel(bar, 1).text, "right")
        verify(Qt.colorEqual(tabLabel(bar, 0).color, Theme.colorTextButton))
        verify(Qt.colorEqual(tabLabel(bar, 1).color, Theme.colorTextDark))
        const highlight = findChild(bar, "toolbar.highlight")
        compare(highlight.x, 0)
        compare(highlight.width, 150)
    }

    function test_tapSlidesHighlight() {
        const bar = createTemporaryObject(barComponent, testCase)
        Settle.settle(testCase, bar)
        const clicked = spy(bar, "clicked")
        let seenIndex = -2
        bar.clicked.connect(function (index) { seenIndex = bar.currentIndex })
        mouseClick(tab(bar, 1))
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], 1)
        compare(seenIndex, 1, "the index is current before the signal")
        tryCompare(findChild(bar, "toolbar.highlight"), "x", 150)
        verify(Qt.colorEqual(tabLabel(bar, 0).color, Theme.colorTextPrimary), "dark theme: every title primary")
        verify(Qt.colorEqual(tabLabel(bar, 1).color, Theme.colorTextPrimary))
        mouseClick(tab(bar, 1))
        compare(clicked.count, 2, "the current tab clicks again")
        bar.currentIndex = 0
        compare(clicked.count, 2, "writing the index emits nothing")
    }

    function test_tabCount_data() {
        return [
            { tag: "array of three", model: ["a", "b", "c"], count: 3 },
            { tag: "empty array", model: [], count: 1 },
            { tag: "a number", model: 5, count: 1 },
            { tag: "null", model: null, count: 1 }
        ]
    }

    function test_tabCount(data) {
        const bar = createTemporaryObject(barComponent, testCase, { model: data.model })
        compare(bar.tabCount, data.count)
        compare(bar.tabWidth, 300 / data.count)
        if (Array.isArray(data.model) && data.model.length === 0) {
            compare(bar.currentIndex, -1)
            tryCompare(findChild(bar, "toolbar.highlight"), "width", 0)
            compare(findChild(bar, "toolbar.highlight").x, 0)
        }
    }

    function test_listModelAndWidth() {
        const model = createTemporaryObject(listModelComponent, testCase)
        const bar = createTemporaryObject(barComponent, testCase, { model: model, toolbarWidth: 200 })
        compare(bar.tabCount, 3)
        compare(bar.effectiveWidth, 200)
        compare(bar.tabWidth, 200 / 3)
        model.append({ title: "d" })
        compare(bar.tabCount, 4)
        bar.toolbarWidth = 0
        compare(bar.effectiveWidth, 300)
    }

    function test_disabledIgnoresTaps() {
        const bar = createTemporaryObject(barComponent, testCase, { enabled: false })
        Settle.settle(testCase, bar)
        const clicked = spy(bar, "clicked")
        compare(bar.opacity, 0.5)
        mouseClick(tab(bar, 1))
        compare(clicked.count, 0)
        compare(bar.currentIndex, 0)
    }

    Component {
        id: emptyModelComponent
        ListModel {}
    }

    function rowsModel(rows) {
        const model = createTemporaryObject(emptyModelComponent, testCase)
        for (const row of rows)
            model.append(row)
        return model
    }

    function rows() {
        return rowsModel([
            { idRole: 11, textRole: "Новые", colorRole: "#009CF3", orderCountRole: 3 },
            { idRole: 12, textRole: "Готовятся", colorRole: "transparent", orderCountRole: -1 },
            { idRole: 13, textRole: "<b>Оплачены</b>", colorRole: "#64CC64", orderCountRole: 0 }
        ])
    }

    function test_chipsCurrentAndClicks() {
        const chips = createTemporaryObject(chipsComponent, chipsHolder, { model: rows() })
        Settle.settle(testCase, chips)
        compare(chips.count, 3)
        verify(chips.itemAt(0).isCurrentItem)
        compare(chips.itemAt(0).height, DpiSettings.scaling(40))
        const clicked = spy(chips, "clicked")
        mouseClick(chips.itemAt(2))
        compare(chips.currentIndex, 2)
        verify(chips.itemAt(2).isCurrentItem)
        verify(!chips.itemAt(0).isCurrentItem)
        compare(clicked.signalArguments[0][0], 13)
        mouseClick(chips.itemAt(2))
        compare(clicked.count, 2)
        compare(chips.itemAt(3), null)
        compare(chips.itemAt(-1), null)
        compare(chips.itemAt(1).count, -1)
        compare(chips.itemAt(1).statusName, "Готовятся")
    }

    function test_chipsWrapAndEmpty() {
        const empty = createTemporaryObject(chipsComponent, chipsHolder)
        compare(empty.count, 0)
        compare(empty.height, 0)
        const many = []
        for (let i = 0; i < 12; ++i)
            many.push({ idRole: i, textRole: "Статус " + i, colorRole: "#F36E0E", orderCountRole: i })
        const chips = createTemporaryObject(chipsComponent, chipsHolder, { model: rowsModel(many) })
        Settle.settle(testCase, chips)
        verify(chips.height > DpiSettings.scaling(40) * 2, "the chips wrap into rows")
        const second = chips.itemAt(11)
        verify(second.y >= DpiSettings.scaling(48))
    }
}
