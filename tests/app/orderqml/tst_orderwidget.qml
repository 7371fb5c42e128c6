import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App

// The order cards' payment state from their amounts, the list's end and current card, and the
// details' rows, over models of their own.
TestCase {
    id: testCase
    name: "OrderWidget"
    when: windowShown
    visible: true
    width: 375
    height: 812

    ListModel {
        id: orders
    }

    ListModel {
        id: noStatuses
    }

    Component {
        id: widgetComponent
        OrderWidget {
            width: 359
            height: 692
            currency: "Р"
            statusModel: noStatuses
        }
    }

    Component {
        id: detailsComponent
        Item {
            property alias dialog: details
            width: 375
            height: 812
            OrderInfoDialog {
                id: details
            }
        }
    }

    function row(number, amounts) {
        return Object.assign({
            orderUuid: "o" + number, orderNumber: String(number), openDate: new Date(), statusName: "new",
            statusTitle: "Новый", statusColor: "#64CC64", tableName: "Стол " + number, hallName: "Зал",
            clientFirstname: "", clientLastname: "", clientPatronymic: "", clientPhone: "", comment: "",
            countReadyItems: 0, totalReceiptCount: 0, isPaid: false,
            totalAmount: 0, totalAmountIsPaid: 0, totalAmountReturn: 0
        }, amounts || {})
    }

    function init() {
        orders.clear()
    }

    function test_paymentFlagsFromAmounts_data() {
        return [
            { tag: "paid whole", amounts: { totalAmount: 1000, totalAmountIsPaid: 1000, totalAmountReturn: 0 },
              flags: [true, false, false, false] },
            { tag: "paid in part", amounts: { totalAmount: 1000, totalAmountIsPaid: 400, totalAmountReturn: 0 },
              flags: [false, true, false, false] },
            { tag: "returned whole", amounts: { totalAmount: 1000, totalAmountIsPaid: 1000, totalAmountReturn: 1000 },
              flags: [false, false, false, true] },
            { tag: "returned in part", amounts: { totalAmount: 1000, totalAmountIsPaid: 1000, totalAmountReturn: 300 },
              flags: [false, false, true, false] },
            { tag: "unpaid", amounts: { totalAmount: 1000, totalAmountIsPaid: 0, totalAmountReturn: 0 },
              flags: [false, false, false, false] },
            { tag: "no amounts", amounts: {}, flags: [true, false, false, true] }
        ]
    }

    function test_paymentFlagsFromAmounts(data) {
        orders.append(row(1, data.amounts))
        const widget = createTemporaryObject(widgetComponent, testCase, { orderModel: orders })
        const list = findChild(widget, "orderpage.orders_view")
        tryCompare(list, "count", 1)
        const card = list.itemAtIndex(0)
        compare([card.isFullPaid, card.isPartPaid, card.isPartReturned, card.isReturned], data.flags)
    }

    function test_cardsReportTheirOrder() {
        orders.append(row(5, { clientFirstname: "Иван", clientLastname: "Петров", comment: "у окна" }))
        const widget = createTemporaryObject(widgetComponent, testCase, { orderModel: orders })
        const opened = signalSpy.createObject(testCase, { target: widget, signalName: "orderClicked" })
        const details = signalSpy.createObject(testCase, { target: widget, signalName: "orderInfoCliked" })
        const list = findChild(widget, "orderpage.orders_view")
        tryCompare(list, "count", 1)
        waitForRendering(widget)
        const card = list.itemAtIndex(0)
        mouseClick(findChild(card, "order.open_area"))
        compare(opened.count, 1)
        compare(opened.signalArguments[0][0], "o5")
        mouseClick(findChild(card, "order.details_button"))
        compare(opened.count, 1, "the details button opens no order")
        compare(details.count, 1)
        const args = details.signalArguments[0]
        compare(args[0], "o5")
        compare(args[1], 5)
        compare(args[2][0].value, "Иван Петров")
        compare(args[3], "new")
        opened.destroy()
        details.destroy()
    }

    function test_lastCardScrollsIntoViewAndNoneIsCurrent() {
        for (let i = 1; i <= 12; ++i)
            orders.append(row(i))
        const widget = createTemporaryObject(widgetComponent, testCase, { orderModel: orders })
        const list = findChild(widget, "orderpage.orders_view")
        tryCompare(list, "count", 12)
        compare(list.currentIndex, -1)
        // As far as a flick goes: the content's end and the bottom margin.
        list.positionViewAtEnd()
        list.contentY = list.originY + list.contentHeight + list.bottomMargin - list.height
        waitForRendering(widget)
        const last = list.itemAtIndex(11)
        verify(last)
        const bottom = last.mapToItem(widget, 0, last.height).y
        verify(bottom <= widget.height, "the last card ends " + bottom + " within " + widget.height)
        orders.append(row(13))
        compare(list.currentIndex, -1)
        widget.orderModel = []
        compare(list.currentIndex, -1)
    }

    function test_detailsShowOnlyRowsWithText() {
        const holder = createTemporaryObject(detailsComponent, testCase)
        const dialog = holder.dialog
        dialog.orderNumber = 5
        dialog.orderInfoModel = [{ key: "Клиент", value: "   " }, { key: "Номер телефона", value: 0 },
                                 { key: "Комментарий", value: null }, { key: "Скидка", value: undefined }]
        dialog.open()
        tryCompare(dialog, "opened", true)
        compare(findChild(dialog.contentItem, "header.title").text, "Заказ #5")
        verify(!findChild(dialog.contentItem, "orderinfo.status_button").visible, "no active statuses")
        verify(findChild(dialog.contentItem, "orderinfo.remove_button").visible)
        const rows = findChild(dialog.contentItem, "orderinfo.rows")
        compare([0, 1, 2, 3].map(i => rows.itemAt(i).visible), [false, true, false, false])
        compare(findChild(rows.itemAt(1), "orderinfo.value").text, "0")
        const removed = signalSpy.createObject(testCase, { target: dialog, signalName: "removeOrderClicked" })
        dialog.orderUuid = "o5"
        mouseClick(findChild(dialog.contentItem, "orderinfo.remove_button"))
        compare(removed.count, 1)
        compare(removed.signalArguments[0][0], "o5")
        verify(dialog.opened, "its user closes it")
        removed.destroy()
        dialog.close()
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
