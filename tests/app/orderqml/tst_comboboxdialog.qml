import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest

// The table choice's list, open over its modal dialog, under the mouse and the keys.
TestCase {
    id: testCase
    name: "ComboBoxDialogList"
    when: windowShown
    visible: true
    width: 375
    height: 812

    // The page under the dialog, counting the presses and wheel notches that reach it.
    MouseArea {
        id: page
        property int presses: 0
        property int wheels: 0
        anchors.fill: parent
        onPressed: ++presses
        onWheel: ++wheels
    }

    ListModel {
        id: tables
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: dialogComponent
        ComboBoxDialog {
            model: tables
            textRole: "titleRole"
            text: "Выберите стол"
        }
    }

    function init() {
        tables.clear()
        for (let i = 1; i <= 30; ++i)
            tables.append({ idRole: "t" + i, titleRole: "Стол " + i })
        page.presses = 0
        page.wheels = 0
    }

    // Opens the dialog and its list, tapping the field as a waiter does.
    function openList() {
        const dialog = createTemporaryObject(dialogComponent, testCase)
        dialog.open()
        tryCompare(dialog, "opened", true)
        const combo = findChild(dialog.contentItem, "comboboxdialog.combo")
        mouseMove(combo)
        mouseClick(combo)
        tryCompare(combo.popup, "opened", true)
        waitForRendering(testCase)
        return { dialog: dialog, combo: combo }
    }

    function test_wheelScrollsTheOpenList() {
        const list = openList().combo.popup.contentItem
        verify(list.contentHeight > list.height, "thirty tables do not fit")
        const before = list.contentY
        for (let i = 0; i < 5; ++i)
            mouseWheel(list, list.width / 2, list.height / 2, 0, -120)
        tryVerify(() => list.contentY > before + DpiSettings.scaling(48), 20000,
                  "five notches of the wheel move the list on from its first rows")
    }

    // Nothing reaches the page beneath the dialog while its list is open, nor once it is closed:
    // a wheel beside the dialog goes nowhere, a press there closes the list and goes no further.
    function test_pageBeneathTakesNothing() {
        const opened = openList()
        const combo = opened.combo
        mouseWheel(testCase, 4, 4, 0, -120)
        compare(page.wheels, 0, "a wheel beside the dialog")
        verify(combo.popup.visible)
        mouseClick(testCase, 4, 4)
        tryCompare(combo.popup, "visible", false)
        compare(page.presses, 0, "the press beside the list")
        mouseClick(testCase, 4, 4)
        compare(page.presses, 0, "a press beside the dialog")
        verify(opened.dialog.opened)
        mouseClick(combo)
        tryCompare(combo.popup, "opened", true)
        mouseClick(combo)
        tryCompare(combo.popup, "visible", false, 5000, "a tap on the field closes its list")
        compare(page.presses, 0)
        mouseWheel(testCase, 4, 4, 0, -120)
        compare(page.wheels, 0, "a wheel beside the dialog, its list closed")
        verify(opened.dialog.opened)
    }

    // The rows of the open list drawn apart, once the list has laid out its rows where the model's
    // changes put them.
    function drawnRows(list) {
        tryVerify(() => {
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.index !== i)
                    return false
            }
            return true
        }, 5000, "the list lays out its changed rows")
        const drawn = []
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i)
            if (row && Qt.colorEqual(findChild(row, "vlcomboboxdelegate.background").color, Theme.colorBrand))
                drawn.push(i)
        }
        return drawn
    }

    function test_tablesChangeUnderTheOpenList_data() {
        return [
            { tag: "the tables after it deleted", remove: [27, 3], drawn: ["t27"] },
            { tag: "the tables before it deleted", remove: [0, 5], drawn: ["t27"] },
            { tag: "the table itself deleted", remove: [26, 1], drawn: ["t26", "t28"] },
            { tag: "the table and the list's end deleted", remove: [20, 10], drawn: ["t20"] },
            { tag: "tables added before it", insert: [0, 3], drawn: ["t27"] }
        ]
    }

    // The hub deletes or adds tables while the list is open with the keys on "Стол 27": one table
    // of the list is drawn apart, Enter chooses it, the field shows it and "Продолжить" hands it on.
    function test_tablesChangeUnderTheOpenList(data) {
        const opened = openList()
        const combo = opened.combo
        const list = combo.popup.contentItem
        const accepted = createTemporaryObject(spyComponent, testCase, { target: opened.dialog, signalName: "acceptClicked" })
        for (let i = 0; i < 26; ++i)
            keyClick(Qt.Key_Down)
        compare(drawnRows(list), [26], "drawn before the change")
        if (data.remove)
            tables.remove(data.remove[0], data.remove[1])
        for (let i = 0; data.insert && i < data.insert[1]; ++i)
            tables.insert(data.insert[0], { idRole: "n" + (i + 1), titleRole: "Новый стол " + (i + 1) })
        const drawn = drawnRows(list)
        compare(drawn.length, 1, "rows drawn after the change: " + JSON.stringify(drawn))
        verify(drawn[0] < tables.count, "row " + drawn[0] + " of " + tables.count + " is drawn")
        const table = tables.get(drawn[0])
        verify(data.drawn.indexOf(table.idRole) >= 0, table.idRole + " is drawn, not one of " + JSON.stringify(data.drawn))
        waitForRendering(testCase)
        Screenshots.save(testCase, "tableschanged-" + data.tag.replace(/[^a-z]+/g, "-"))
        keyClick(Qt.Key_Return)
        tryCompare(combo.popup, "visible", false)
        compare(findChild(combo, "vlcombobox.text").text, table.titleRole, "the field shows the table chosen")
        mouseClick(findChild(opened.dialog.contentItem, "statusdialog.accept_button"))
        compare(accepted.count, 1)
        compare(accepted.signalArguments[0][0], table.idRole, "the table handed on")
    }
}
