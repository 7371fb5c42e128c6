import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App

// The table choice's list, open over its modal dialog, under the mouse.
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
}
