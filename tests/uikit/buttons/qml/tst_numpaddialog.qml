import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "NumpadDialog"
    when: windowShown
    visible: true
    width: 375
    height: 812

    NumpadDialog {
        id: dialog
        textWarning: "Введите количество"
        currency: "шт"
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: presetComponent
        NumpadPresett {
            width: 300
        }
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function openDialog() {
        dialog.open()
        tryCompare(dialog, "opened", true)
        Settle.settle(testCase, dialog.contentItem)
    }

    function cleanup() {
        if (dialog.visible) {
            dialog.close()
            tryCompare(dialog, "visible", false)
        }
        dialog.visibleWarning = false
    }

    function press(sequence) {
        for (const ch of sequence) {
            const item = findChild(dialog.numpad, "numpad.key_" + (ch === "," ? "comma" : ch === "<" ? "delete" : ch))
            mouseClick(item, item.width / 2, item.height / 2)
        }
    }

    function accept() {
        mouseClick(findChild(dialog.contentItem, "statusdialog.accept_button"))
    }

    function warningShown() {
        return findChild(dialog.contentItem, "numpaddialog.warning").text === dialog.textWarning
    }

    function test_accept_data() {
        return [
            { tag: "empty is refused", keys: "", count: -1 },
            { tag: "zero comma is refused", keys: ",", count: -1 },
            { tag: "twelve and a half", keys: "12,5", count: 12.5 },
            { tag: "seven", keys: "7", count: 7 }
        ]
    }

    function test_accept(data) {
        const closes = spy(dialog, "closeClicked")
        openDialog()
        press(data.keys)
        accept()
        if (data.count < 0) {
            compare(closes.count, 0)
            verify(dialog.visibleWarning)
            verify(warningShown())
            verify(dialog.opened, "the dialog stays open for correction")
            compare(dialog.input.cash, data.keys === "," ? "0," : "")
        } else {
            compare(closes.count, 1)
            compare(closes.signalArguments[0][0], data.count)
            tryCompare(dialog, "visible", false)
            compare(dialog.input.cash, "", "the field is emptied on closing")
        }
    }

    function test_cancelWays_data() {
        return [
            { tag: "cancel button", way: "cancel" },
            { tag: "escape", way: "escape" },
            { tag: "press outside", way: "outside" }
        ]
    }

    function test_cancelWays(data) {
        const closes = spy(dialog, "closeClicked")
        openDialog()
        press("42")
        if (data.way === "cancel")
            mouseClick(findChild(dialog.contentItem, "statusdialog.reject_button"))
        else if (data.way === "escape")
            keyClick(Qt.Key_Escape)
        else
            mouseClick(testCase.Overlay.overlay, 3, 3)
        tryCompare(dialog, "visible", false)
        compare(closes.count, 0)
        compare(dialog.input.cash, "")
    }

    // A fresh entry never starts under the warning of an earlier one.
    function test_reopenClearsWarningAndStartsAnew() {
        openDialog()
        accept()
        verify(dialog.visibleWarning)
        press("5")
        dialog.close()
        tryCompare(dialog, "visible", false)
        dialog.input.cash = "3,5"
        openDialog()
        verify(!dialog.visibleWarning)
        verify(!warningShown())
        press("8")
        compare(dialog.input.cash, "8", "the first key replaces what the field held")
    }

    function test_presetCells_data() {
        return [
            { tag: "four presets", model: [{ key: "+0.3", value: 0.3 }, { key: "+0.5", value: 0.5 },
                                           { key: "+1", value: 1 }, { key: "+1.5", value: 1.5 }],
              click: 0, value: 0.3 },
            { tag: "one preset", model: [{ key: "+2", value: 2 }], click: 0, value: 2 },
            { tag: "no presets", model: [], click: -1, value: 0 }
        ]
    }

    function test_presetCells(data) {
        const presets = createTemporaryObject(presetComponent, testCase, { model: data.model, y: 700 })
        Settle.settle(testCase, presets)
        const clicked = spy(presets, "clicked")
        const cellWidth = presets.width / Math.max(1, data.model.length) - 1
        if (data.click >= 0) {
            mouseClick(presets, cellWidth * data.click + cellWidth / 2, presets.height / 2)
            compare(clicked.count, 1)
            compare(typeof clicked.signalArguments[0][0], "number")
            compare(clicked.signalArguments[0][0], data.value)
        } else {
            mouseClick(presets, presets.width / 2, presets.height / 2)
            compare(clicked.count, 0)
        }
    }
}
