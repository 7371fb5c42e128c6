import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest

// One row of the division list over its states: the badge and chip lines taking room only when
// asked for, the amount's colour, the row's height, and names kept as plain text.
Item {
    id: window
    width: 375
    height: 812

    Component {
        id: rowComponent
        DivideItemDelegate {
            width: 359
            name: "Суп"
            quantityText: "1 шт"
            amount: 0
            isSelected: false
            isPriceHighlighted: false
            modifierChips: []
            hasChips: false
            hasBadges: false
            rrStatus: ""
            tspiotStatus: ""
            lmchzStatus: ""
            oismStatus: ""
        }
    }

    SignalSpy { id: clickSpy }

    TestCase {
        name: "DivideItemDelegate"
        when: windowShown

        function make(props) {
            const row = createTemporaryObject(rowComponent, window, props)
            verify(row !== null)
            return row
        }

        function shownOf(row, name) {
            const loader = findChild(row, name)
            verify(loader !== null, "no " + name)
            return loader.active && loader.item ? loader.item : null
        }

        function badgeCount(line) {
            let n = 0
            for (let i = 0; i < line.children.length; ++i)
                if (line.children[i] instanceof MarkirovkaBadge)
                    ++n
            return n
        }

        function test_lines_data() {
            return [
                { tag: "top line only", props: {}, badges: -1, chips: -1 },
                { tag: "online check passed", props: { hasBadges: true, rrStatus: "success" }, badges: 1, chips: -1 },
                { tag: "online failed, fallback and register", props: { hasBadges: true, tspiotStatus: "error",
                    lmchzStatus: "success", oismStatus: "success" }, badges: 3, chips: -1 },
                { tag: "badge line asked, rule yields none", props: { hasBadges: true }, badges: 0, chips: -1 },
                { tag: "chips", props: { hasChips: true, modifierChips: ["Убрать: Лук", "Сыр x2"] }, badges: -1, chips: 2 },
            ]
        }

        function test_lines(data) {
            const row = make(data.props)
            const badges = shownOf(row, "divideorderpage.row_badges")
            const chips = shownOf(row, "divideorderpage.row_chips")
            if (data.badges < 0)
                compare(badges, null)
            else
                compare(badgeCount(badges), data.badges)
            if (data.chips < 0)
                compare(chips, null)
            else
                compare(chips.children.length - 1, data.chips) // the Repeater is a child too
            if (data.badges < 0 && data.chips < 0) {
                const check = findChild(row, "divideorderpage.row_check")
                const name = findChild(row, "divideorderpage.row_name")
                compare(row.height, Math.max(check.height, name.height) + DpiSettings.scaling(24))
            }
        }

        // The amount's colour, zero as money, a touch that only reports, and a long name kept
        // before the quantity as plain text, on as many lines as it needs.
        function test_topLine() {
            const row = make({ name: "<b>Очень длинное название блюда, которое не помещается в строку</b>",
                               isPriceHighlighted: true, currency: "₽" })
            const amount = findChild(row, "divideorderpage.row_amount")
            compare(amount.text, UiUtils.formatMoney(0) + " ₽")
            compare(amount.color, Theme.colorGreen)
            const name = findChild(row, "divideorderpage.row_name")
            compare(name.textFormat, Text.PlainText)
            verify(!name.truncated)
            verify(name.lineCount > 1)
            verify(name.x + name.width <= findChild(row, "divideorderpage.row_quantity").x)
            const spy = clickSpy
            spy.target = row
            spy.signalName = "clicked"
            spy.clear()
            const check = findChild(row, "divideorderpage.row_check")
            mouseClick(check)
            compare(spy.count, 1)
            compare(check.checked, false, "the check box follows the model only")
            row.isSelected = true
            compare(check.checked, true)
            waitForRendering(row)
            Screenshots.save(row, "row_long_name")
        }
    }
}
