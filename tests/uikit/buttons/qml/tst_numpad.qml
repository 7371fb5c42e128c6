import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "Numpad"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Column {
        id: column
        width: 356

        NumpadInput {
            id: field
            currency: "л"
            title: "Объём"
            numpad: keypad
        }

        Numpad {
            id: keypad
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function init() {
        field.cash = ""
        field.resetInput = false
        field.reg = /^[0-9]{0,5}[,.]{0,1}[0-9]{0,3}$/
        keypad.attention = false
        keypad.enableComma = true
        keypad.enableDeleted = true
        Settle.settle(testCase, keypad)
    }

    function key(name) {
        const item = findChild(keypad, "numpad.key_" + name)
        verify(item, name)
        return item
    }

    // Keys are written as "0".."9", "," and "<" for delete.
    function press(sequence) {
        for (const ch of sequence) {
            const item = key(ch === "," ? "comma" : ch === "<" ? "delete" : ch)
            mouseClick(item, item.width / 2, item.height / 2)
        }
    }

    function test_defaultPattern_data() {
        return [
            { tag: "digits and comma", start: "", keys: "12,5", cash: "12,5" },
            { tag: "zero gets its comma", start: "", keys: "0", cash: "0," },
            { tag: "zero comma digits", start: "", keys: "070", cash: "0,70" },
            { tag: "comma first", start: "", keys: ",", cash: "0," },
            { tag: "comma after five digits", start: "12345", keys: ",", cash: "12345," },
            { tag: "up to eight digits", start: "12345", keys: "6789", cash: "12345678" },
            { tag: "no comma after six digits", start: "123456", keys: ",", cash: "123456" },
            { tag: "three decimals at most", start: "1,234", keys: "5", cash: "1,234" },
            { tag: "one comma", start: "1,2", keys: ",", cash: "1,2" },
            { tag: "delete back to a lone zero", start: "0,", keys: "<5", cash: "05" },
            { tag: "delete on empty", start: "", keys: "<", cash: "" },
            { tag: "owner's point stays editable", start: "1.5", keys: "25,", cash: "1.525" },
            { tag: "owner's value off the pattern refuses keys", start: "1,2345", keys: "6,<", cash: "1,234" }
        ]
    }

    function test_defaultPattern(data) {
        field.cash = data.start
        press(data.keys)
        compare(field.cash, data.cash)
    }

    function test_resetInput_data() {
        return [
            { tag: "digit starts anew", keys: "7", cash: "7" },
            { tag: "delete keeps it armed", keys: "<7", cash: "7" },
            { tag: "comma starts at zero", keys: ",", cash: "0," }
        ]
    }

    function test_resetInput(data) {
        field.cash = "2,5"
        field.resetInput = true
        press(data.keys)
        compare(field.cash, data.cash)
        verify(!field.resetInput)
    }

    function test_divideQuantityPattern() {
        field.reg = /^[1-9]{1}[0-9]{0,3}$/
        press("0")
        compare(field.cash, "")
        press(",")
        compare(field.cash, "")
        press("12345")
        compare(field.cash, "1234")
    }

    function test_attention() {
        const digits = createTemporaryObject(spyComponent, testCase, { target: keypad, signalName: "numpadClicked" })
        const commas = createTemporaryObject(spyComponent, testCase, { target: keypad, signalName: "commaClicked" })
        const deletes = createTemporaryObject(spyComponent, testCase, { target: keypad, signalName: "deleteClicked" })
        keypad.attention = true
        press("15<")
        compare(digits.count, 0)
        compare(deletes.count, 0)
        press("0,")
        compare(digits.count, 1)
        compare(digits.signalArguments[0][0], 0)
        compare(commas.count, 1)
        verify(Qt.colorEqual(key("1").border.color, Theme.colorRed))
        verify(Qt.colorEqual(key("0").border.color, Theme.colorRed))
    }

    function test_digitsEmitTheirNumber() {
        const digits = createTemporaryObject(spyComponent, testCase, { target: keypad, signalName: "numpadClicked" })
        press("1234567890")
        compare(digits.count, 10)
        for (let i = 0; i < 10; ++i)
            compare(digits.signalArguments[i][0], (i + 1) % 10)
    }

    function test_pressReleasedOutsideEmitsNothing() {
        const digits = createTemporaryObject(spyComponent, testCase, { target: keypad, signalName: "numpadClicked" })
        const item = key("5")
        mousePress(item, item.width / 2, item.height / 2)
        mouseMove(item, item.width * 3, item.height / 2)
        mouseRelease(item, item.width * 3, item.height / 2)
        compare(digits.count, 0)
    }

    function test_switchedOffKeysKeepTheirCells() {
        const zeroX = key("0").mapToItem(keypad, 0, 0).x
        keypad.enableComma = false
        keypad.enableDeleted = false
        Settle.settle(testCase, keypad)
        compare(key("0").mapToItem(keypad, 0, 0).x, zeroX)
        const commas = createTemporaryObject(spyComponent, testCase, { target: keypad, signalName: "commaClicked" })
        const deletes = createTemporaryObject(spyComponent, testCase, { target: keypad, signalName: "deleteClicked" })
        press(",<")
        compare(commas.count, 0)
        compare(deletes.count, 0)
    }

    function test_implicitSize_data() {
        return [
            { tag: "defaults", keySize: 64, columnSpacing: 24, rowSpacing: 24, width: 240, height: 328 },
            { tag: "discount dialog", keySize: 52, columnSpacing: 20, rowSpacing: 14, width: 196, height: 250 }
        ]
    }

    function test_implicitSize(data) {
        keypad.keySize = data.keySize
        keypad.columnSpacing = data.columnSpacing
        keypad.rowSpacing = data.rowSpacing
        tryCompare(keypad, "implicitWidth", data.width)
        tryCompare(keypad, "implicitHeight", data.height)
        keypad.keySize = 64
        keypad.columnSpacing = 24
        keypad.rowSpacing = 24
        Settle.settle(testCase, keypad)
    }

    function test_deleteIconFollowsTheme() {
        const icon = findChild(key("delete"), "numpad.delete_icon")
        compare(String(icon.source), "qrc:/vl4uikit/icons/delete-white.svg")
        compare(icon.status, Image.Ready)
        Theme.theme = "light"
        compare(String(icon.source), "qrc:/vl4uikit/icons/delete-black.svg")
        compare(icon.status, Image.Ready)
        Theme.theme = "dark"
    }

    function test_fieldShowsValueAndUnit() {
        field.isBigCurrencyInput = false
        press("3,5")
        const value = findChild(field, "numpadinput.value")
        compare(value.text, "3,5")
        field.footerInputText = ""
        verify(!findChild(field, "numpadinput.footer").visible)
        field.footerInputText = "Не больше 10 л"
        verify(findChild(field, "numpadinput.footer").visible)
        field.footerInputText = ""
    }

    function test_imageButtonClicks() {
        const clicks = createTemporaryObject(spyComponent, testCase, { target: field, signalName: "imageClicked" })
        mouseClick(field, field.width - 10, field.height / 2)
        compare(clicks.count, 1)
    }
}
