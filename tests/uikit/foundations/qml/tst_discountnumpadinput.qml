import QtQuick
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "DiscountNumpadInput"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: fieldComponent
        Column {
            property alias field: field
            property alias pad: pad
            width: 375
            DiscountNumpadInput {
                id: field
                title: "Скидка"
                currency: "Р"
                numpad: pad
            }
            // The keypad's three signals, as the field listens to them.
            Item {
                id: pad
                signal numpadClicked(int num)
                signal commaClicked()
                signal deleteClicked()
            }
        }
    }

    // Keys: digits, "," for the comma key, "<" for the delete key, as the keypad sends them.
    function type(host, keys) {
        for (const key of keys) {
            if (key === ",")
                host.pad.commaClicked()
            else if (key === "<")
                host.pad.deleteClicked()
            else
                host.pad.numpadClicked(parseInt(key))
        }
    }

    function test_keySequences_data() {
        return [
            { tag: "empty shows zero", keys: "", cash: "", shown: "0" },
            { tag: "leading zero gets a comma", keys: "0", cash: "0,", shown: "0," },
            { tag: "zero comma five zero", keys: "050", cash: "0,50", shown: "0,50" },
            { tag: "third decimal refused", keys: "0507", cash: "0,50", shown: "0,50" },
            { tag: "comma first refused", keys: ",", cash: "", shown: "0" },
            { tag: "second separator refused", keys: "12,3,", cash: "12,3", shown: "12,3" },
            { tag: "six whole digits", keys: "123456", cash: "123456", shown: "123456" },
            { tag: "seventh whole digit refused", keys: "1234567", cash: "123456", shown: "123456" },
            { tag: "separator after six digits", keys: "123456,99", cash: "123456,99", shown: "123456,99" },
            { tag: "deleted to zero, then five", keys: "0<5", cash: "05", shown: "05" },
            { tag: "delete on empty stays empty", keys: "<<", cash: "", shown: "0" }
        ]
    }

    function test_keySequences(data) {
        const host = createTemporaryObject(fieldComponent, testCase)
        type(host, data.keys)
        compare(host.field.cash, data.cash)
        compare(findChild(host.field, "discount_numpad.value").text, data.shown)
    }

    function test_oldValue_data() {
        return [
            { tag: "digit replaces", keys: "7", cash: "7" },
            { tag: "comma empties", keys: ",", cash: "" },
            { tag: "delete keeps and edits", keys: "<5", cash: "150,05" }
        ]
    }

    function test_oldValue(data) {
        const host = createTemporaryObject(fieldComponent, testCase)
        host.field.cash = "150,00"
        host.field.isOldCash = true
        type(host, data.keys)
        compare(host.field.cash, data.cash)
        verify(!host.field.isOldCash)
    }

    function test_pointFromOutside() {
        const host = createTemporaryObject(fieldComponent, testCase)
        host.field.cash = "12.5"
        type(host, "03")
        compare(host.field.cash, "12.50")
    }

    function test_unitSwitch() {
        const host = createTemporaryObject(fieldComponent, testCase)
        type(host, "15")
        const money = findChild(host.field, "discount_numpad.money_mode")
        const percent = findChild(host.field, "discount_numpad.percent_mode")
        verify(money.checked)
        verify(!percent.checked)
        mouseClick(percent)
        verify(host.field.isPercent)
        verify(percent.checked)
        verify(!money.checked)
        mouseClick(percent)
        verify(host.field.isPercent)
        mouseClick(money)
        verify(!host.field.isPercent)
        compare(host.field.cash, "15")
        host.field.isPercent = true
        host.field.reset()
        verify(!host.field.isPercent)
        compare(host.field.cash, "15")
    }

    function test_priceOnly() {
        const host = createTemporaryObject(fieldComponent, testCase)
        host.field.isOnlyPriceInput = true
        verify(!findChild(host.field, "discount_numpad.unit_switch").visible)
        const unit = findChild(host.field, "discount_numpad.unit")
        verify(unit.visible)
        compare(unit.text, "Р")
        host.field.isPercent = true
        compare(unit.text, "%")
    }

    function test_footer_data() {
        return [
            { tag: "free price with caption", type: "free_price", footerText: "Минимальная цена", footer: true, height: 96 },
            { tag: "free price without caption", type: "free_price", footerText: "", footer: false, height: 80 },
            { tag: "discount with caption", type: "discount", footerText: "Минимальная цена", footer: false, height: 80 }
        ]
    }

    function test_footer(data) {
        const host = createTemporaryObject(fieldComponent, testCase)
        host.field.type = data.type
        host.field.footerText = data.footerText
        host.field.footerPrice = 123456
        compare(host.field.height, data.height)
        compare(findChild(host.field, "discount_numpad.footer").visible, data.footer)
        compare(findChild(host.field, "discount_numpad.footer_price").text, "1 234,56 Р")
    }
}
