import QtQuick
import QtTest
import vl4UiKit
import vl4App

// The report card and its sections, given their data directly.
TestCase {
    id: testCase
    name: "ShiftReport"
    when: windowShown
    visible: true
    width: 375
    height: 812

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
