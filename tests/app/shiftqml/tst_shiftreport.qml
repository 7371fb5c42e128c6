import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest

// The report card and its sections, given their data directly.
TestCase {
    id: testCase
    name: "ShiftReport"
    when: windowShown
    visible: true
    // Room for the card at the largest scale shot (1.5 of the terminal's 375 × 812).
    width: 563
    height: 1218

    // The kit's own narrow-screen factor, which the tests of the card in its window set aside.
    property real kitFontScale: 1

    function initTestCase() {
        kitFontScale = DpiSettings.fontScale
    }

    ListModel {
        id: sections
    }

    Component {
        id: cardComponent
        PersonalShiftsWidget {
            width: 359
            height: 700
            amountReceipt: 1234567
            countOrder: 3
            countReceipt: 4
            currency: "Р"
            enabledOpenClosePersonalShift: true
            isClosedShift: false
            isOpenPersonalShift: true
            shiftStatistic: ({})
            statsPaymentViewModel: sections
            visibleStatsView: true
        }
    }

    Component {
        id: categoryComponent
        ShiftPaymentCategory {
            width: 359
        }
    }

    VLFonts {
        id: fonts
    }

    // The card as the shift page shows it in the program's window: in the window's typeface, as wide
    // as the window less its margins, the window and the margins following the scale, the type only
    // the font size (the root window leaves the kit's narrow-screen factor at 1).
    Component {
        id: framedCardComponent
        Control {
            required property var statistic
            width: DpiSettings.scaling(375 - 16)
            height: DpiSettings.scaling(700)
            padding: 0
            font.family: fonts.onest
            contentItem: PersonalShiftsWidget {
                amountReceipt: 123456789
                countOrder: 567
                countReceipt: 1234
                currency: "Р"
                enabledOpenClosePersonalShift: true
                isClosedShift: true
                isOpenPersonalShift: false
                shiftStatistic: parent ? parent.statistic : ({})
                statsPaymentViewModel: sections
                visibleStatsView: true
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function texts(item, name) {
        const found = []
        const stack = [item]
        while (stack.length > 0) {
            const current = stack.shift()
            if (current.objectName === name && current.visible)
                found.push(current.text)
            for (let i = 0; i < current.children.length; ++i)
                stack.push(current.children[i])
        }
        return found
    }

    function init() {
        sections.clear()
    }

    function cleanup() {
        DpiSettings.fontScale = testCase.kitFontScale
        Theme.theme = "dark"
        DpiSettings.dpiScale = 1.0
        DpiSettings.dFontScale = 1.0
    }

    function test_buttonAsksForWhatTheShiftNeeds_data() {
        return [
            { tag: "open shift", open: true, text: "Закрыть личную смену", type: "attention", signal: "closeShiftClicked" },
            { tag: "no open shift", open: false, text: "Открыть личную смену", type: "secondary", signal: "openShiftClicked" }
        ]
    }

    function test_buttonAsksForWhatTheShiftNeeds(data) {
        const card = createTemporaryObject(cardComponent, testCase, { isOpenPersonalShift: data.open })
        const other = spy(card, data.open ? "openShiftClicked" : "closeShiftClicked")
        const wanted = spy(card, data.signal)
        const button = findChild(card, "shift.personal_button")
        compare(button.text, data.text)
        compare(button.type, data.type)
        mouseClick(button)
        compare(wanted.count, 1)
        compare(other.count, 0)
        compare(card.isOpenPersonalShift, data.open, "the card changes nothing itself")
    }

    function test_emptyStatisticAndHiddenReport() {
        const card = createTemporaryObject(cardComponent, testCase)
        compare(findChild(card, "shift.title").text, "Личная смена №")
        compare(findChild(card, "shift.created_at").value, "")
        compare(findChild(card, "shift.created_by").value, "")
        verify(!findChild(card, "shift.closed_at").visible)
        compare(findChild(card, "shift.revenue").value, "12 345,67")
        card.visibleStatsView = false
        verify(!findChild(card, "shift.title").visible)
        verify(!findChild(card, "shift.print_button").visible)
        verify(!findChild(card, "shift.body").visible)
        verify(findChild(card, "shift.personal_button").visible)
        card.enabledOpenClosePersonalShift = false
        verify(!findChild(card, "shift.personal_button").visible)
    }

    function test_disabledCardTakesNoPress() {
        const card = createTemporaryObject(cardComponent, testCase, { enabled: false })
        const printed = spy(card, "printClicked")
        const closed = spy(card, "closeShiftClicked")
        mouseClick(findChild(card, "shift.print_button"))
        mouseClick(findChild(card, "shift.personal_button"))
        compare(printed.count + closed.count, 0)
    }

    function test_longReportScrollsInsideTheCard() {
        for (let i = 0; i < 6; ++i) {
            const payments = []
            for (let j = 0; j < 5; ++j)
                payments.push({ name: "Оплата " + j, src: "", total: 1000 * j, values: [] })
            sections.append({ nameRole: "Раздел " + i, paymentRole: payments, totalMoneyRole: 10000,
                              visibleTotalRole: true, columnsRole: [], totalsRole: [] })
        }
        const card = createTemporaryObject(cardComponent, testCase, { height: 500 })
        const body = findChild(card, "shift.body")
        const button = findChild(card, "shift.personal_button")
        compare(body.y + body.height, button.y - DpiSettings.scaling(8))
        verify(body.contentHeight > body.height)
        body.contentY = body.contentHeight - body.height + body.bottomMargin
        verify(body.contentY > 0)
    }

    // A closed shift with large figures: every field of the card shows its caption and value.
    function closedShiftCard() {
        compare(fonts.onest !== "", true, "the window's typeface is loaded")
        DpiSettings.fontScale = 1
        const frame = createTemporaryObject(framedCardComponent, testCase, {
            statistic: { number: 128, created_at: 1765872000, closed_at: 1765915200, created_by: "Demo User" } })
        waitForRendering(frame)
        return frame.contentItem
    }

    // Each line of the field lies inside the field's place in the card, whole, and ends a blank of 8
    // before the place ends, so that it never runs into its neighbour's.
    function verifyFieldFits(card, name) {
        const field = findChild(card, name)
        const place = field.mapToItem(card, 0, 0)
        verify(place.x >= 0 && place.x + field.width <= card.width + 0.5, name + " lies inside the card")
        for (const label of [findChild(field, "title"), findChild(field, "value")]) {
            verify(!label.truncated, name + ": " + label.text + " is cut")
            const end = label.mapToItem(card, 0, 0).x + label.contentWidth
            verify(end + DpiSettings.scaling(8) <= place.x + field.width + 0.5,
                   name + ": " + label.text + " ends at " + end + " in a place ending at " + (place.x + field.width))
        }
    }

    function test_fieldsFitAtEveryScale_data() {
        const rows = []
        for (const dpi of [0.7, 0.8, 0.9, 1.0])
            for (const font of [0.8, 0.9, 1.0, 1.1, 1.2, 1.3])
                rows.push({ tag: "scale " + dpi + ", font " + font, dpi: dpi, font: font })
        return rows
    }

    // The scales and font sizes the settings page offers.
    function test_fieldsFitAtEveryScale(data) {
        DpiSettings.dpiScale = data.dpi
        DpiSettings.dFontScale = data.font
        const card = closedShiftCard()
        // A third of the smallest card is narrower than some single words at the largest fonts
        // ("Открытие", "Выручка:"): only there do the lines break inside a word.
        for (const name of ["shift.created_at", "shift.closed_at"])
            verifyFieldFits(card, name)
        const figures = ["shift.revenue", "shift.receipts", "shift.orders"]
        for (const name of figures)
            verifyFieldFits(card, name)
        // The three figures side by side, none over its neighbour, their captions on one top line.
        for (let i = 1; i < figures.length; ++i) {
            const [left, right] = [findChild(card, figures[i - 1]), findChild(card, figures[i])]
            verify(left.x + left.width <= right.x + 0.5)
            compare(right.y, left.y)
        }
        // The button's caption stays inside the button, whole: where it is wider than the button
        // short of its rounded corners it takes a second line and the button grows with it.
        const button = findChild(card, "shift.personal_button")
        const caption = findChild(button, "buttonTextLabel")
        const at = caption.mapToItem(button, 0, 0)
        verify(at.x >= 0 && at.x + caption.width <= button.width + 0.5,
               caption.text + " runs from " + at.x + " to " + (at.x + caption.width) + " in a button " + button.width + " wide")
        verify(!caption.truncated, "the caption is whole")
        verify(at.y >= 0 && at.y + caption.height <= button.height + 0.5, "the caption's lines lie inside the button")
        // Of a shift still open only the opening time shows: it keeps to the card, on one line
        // where the card holds it.
        card.isClosedShift = false
        const opened = findChild(card, "shift.created_at")
        for (const label of [findChild(opened, "title"), findChild(opened, "value")]) {
            const end = label.mapToItem(card, 0, 0).x + label.contentWidth
            verify(end <= card.width - DpiSettings.scaling(8) + 0.5, label.text + " ends at " + end)
            compare(label.lineCount, 1)
        }
    }

    function test_looks_data() {
        const rows = []
        for (const theme of ["dark", "light"])
            for (const dpi of [0.7, 1.0, 1.5])
                rows.push({ tag: theme + " scale " + dpi.toFixed(1) + " font 1.3", theme: theme, dpi: dpi, font: 1.3 })
        return rows
    }

    function test_looks(data) {
        Theme.theme = data.theme
        DpiSettings.dpiScale = data.dpi
        DpiSettings.dFontScale = data.font
        const card = closedShiftCard()
        verify(Screenshots.save(card, "shift_card_" + data.theme + "_dpi" + data.dpi.toFixed(1) + "_font"
                                + data.font.toFixed(1)) !== "")
    }

    function test_sectionLines_data() {
        return [
            { tag: "plain with total", props: { title: "Продажи", totalMoney: 150000, currency: "Р",
                                                 payments: [{ name: "Наличные", src: "", total: 100000 },
                                                            { name: "Карта", src: "", total: 50000 }] },
              header: ["1 500,00"], lines: ["1 000,00", "500,00"], values: [], totals: false },
            { tag: "plain without total", props: { title: "Возвраты", totalMoney: 5, visibleTotal: false,
                                                    payments: [{ name: "Карта", src: "", total: 5 }] },
              header: [], lines: ["0,05"], values: [], totals: false },
            { tag: "columns with totals", props: { title: "Итого", totalMoney: 9, columns: ["Прод.", "Возв."],
                                                   totals: [300, 100], visibleTotal: true,
                                                   payments: [{ name: "Наличные", src: "", values: [200, 100] },
                                                              { name: "Карта", src: "", values: [100] }] },
              header: [], lines: [], values: ["2,00", "1,00", "1,00"], totals: true },
            { tag: "columns without totals", props: { title: "Итого", columns: ["Прод."], totals: [],
                                                      payments: [] },
              header: [], lines: [], values: [], totals: false }
        ]
    }

    function test_sectionLines(data) {
        const section = createTemporaryObject(categoryComponent, testCase, data.props)
        verify(section)
        const total = findChild(section, "shiftpaymentcategory.total")
        compare(total.visible ? [total.children[0].text] : [], data.header)
        compare(texts(section, "shiftpaymentcategory.amount"), data.lines)
        compare(texts(section, "shiftpaymentcategory.value"), data.values)
        compare(findChild(section, "shiftpaymentcategory.totals").visible, data.totals)
        verify(section.valueWidth <= DpiSettings.scaling(72))
        compare(section.valueWidth, Math.min(359 * 0.16, DpiSettings.scaling(72)))
    }

    function test_sectionNamesArePlainTextAndIconsOptional() {
        const section = createTemporaryObject(categoryComponent, testCase, {
            title: "<b>Продажи</b>", payments: [{ name: "<i>Карта</i>", src: "", total: 1 },
                                               { name: "Наличные", src: "qrc:/icons/lock-white.svg", total: 2 }] })
        compare(findChild(section, "shiftpaymentcategory.title").textFormat, Text.PlainText)
        const lines = findChild(section, "shiftpaymentcategory.lines")
        compare(findChild(lines.itemAt(0), "shiftpaymentcategory.icon").visible, false)
        compare(findChild(lines.itemAt(0), "shiftpaymentcategory.name").textFormat, Text.PlainText)
        compare(findChild(lines.itemAt(1), "shiftpaymentcategory.icon").visible, true)
    }
}
