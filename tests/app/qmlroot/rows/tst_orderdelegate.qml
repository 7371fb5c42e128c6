import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest

Item {
    id: scene
    width: 375
    height: 812

    Rectangle {
        anchors.fill: parent
        color: Theme.colorBackgroundMain
    }

    Component {
        id: orderComponent
        OrderDelegate {
            width: 343
            x: 16
            y: 16
            clientFirstname: "Анна"
            clientLastname: "Петрова"
            clientPatronymic: ""
            clientPhone: "+7(912)345-67-89"
            comment: "<b>у окна</b>"
            countReadyItems: 0
            currency: "Р"
            hallName: "Основной зал"
            index: 0
            isFullPaid: false
            isPaid: false
            isPartPaid: false
            isPartReturned: false
            isReturned: false
            openDate: 1709600700
            orderNumber: "12"
            orderUuid: "order-12"
            statusColor: "#64CC64"
            statusName: "new"
            statusTitle: "Новый"
            tableName: "Стол 1"
            totalAmount: 130000
            totalAmountIsPaid: 0
            totalAmountReturn: 0
            totalReceiptCount: 0
        }
    }

    SignalSpy { id: clickSpy; signalName: "clicked" }
    SignalSpy { id: infoSpy; signalName: "orderInfoCliked" }

    TestCase {
        name: "OrderDelegate"
        when: windowShown

        function make(props) {
            const card = createTemporaryObject(orderComponent, scene, props || {})
            verify(card)
            clickSpy.clear()
            clickSpy.target = card
            infoSpy.clear()
            infoSpy.target = card
            return card
        }

        function test_readyBadge_data() {
            return [
                { tag: "no items, no badge", ready: 0, total: 0, visible: false, type: "secondary" },
                { tag: "none ready", ready: 0, total: 5, visible: true, type: "system" },
                { tag: "some ready", ready: 3, total: 5, visible: true, type: "warning" },
                { tag: "all ready", ready: 5, total: 5, visible: true, type: "secondary" }
            ]
        }

        function test_readyBadge(data) {
            const card = make({ countReadyItems: data.ready, totalReceiptCount: data.total })
            const badge = findChild(card, "order.ready_badge")
            compare(badge.visible, data.visible)
            compare(badge.type, data.type)
            compare(badge.text, "Готово " + data.ready + "/" + data.total)
        }

        function test_paymentLabel_data() {
            return [
                { tag: "nothing paid: hidden", flags: {}, visible: false },
                { tag: "paid in part and returned in part", flags: { isPaid: true, isPartPaid: true, isPartReturned: true }, visible: true, text: "Частично оплачен", color: Theme.colorOrange },
                { tag: "paid, then returned in part", flags: { isPaid: true, isFullPaid: true, isPartReturned: true }, visible: true, text: "Оплачен", color: Theme.colorOrange },
                { tag: "returned in part only", flags: { isPaid: true, isPartReturned: true }, visible: true, text: "Частично возвращен", color: Theme.colorOrange },
                { tag: "fully returned", flags: { isPaid: true, isReturned: true }, visible: true, text: "Возвращен", color: Theme.colorRed },
                { tag: "zero total counts as paid", flags: { isPaid: true, isFullPaid: true, isReturned: true }, visible: true, text: "Оплачен", color: Theme.colorGreen },
                { tag: "paid, no flag known", flags: { isPaid: true }, visible: true, text: "Неизвестный статус", color: Theme.colorTextSecondary },
                { tag: "flags without isPaid stay hidden", flags: { isFullPaid: true, isReturned: true }, visible: false }
            ]
        }

        function test_paymentLabel(data) {
            const card = make(data.flags)
            const label = findChild(card, "order.payment_label")
            compare(label.visible, data.visible)
            if (data.visible) {
                compare(label.text, data.text)
                verify(Qt.colorEqual(label.color, data.color), label.color + " " + data.color)
            }
        }

        function test_texts() {
            const card = make()
            compare(findChild(card, "order.number_label").text, "#12")
            compare(findChild(card, "order.total_label").text, UiUtils.formatMoney(130000))
            compare(findChild(card, "order.currency_label").text, "Р")
            compare(findChild(card, "order.table_label").text, "Стол 1")
            compare(findChild(card, "order.hall_label").text, "Основной зал")
            const opened = new Date(1709600700 * 1000)
            compare(findChild(card, "order.time_label").text, opened.toLocaleString(Qt.locale("ru_RU"), "dd MMM hh:mm"))
            compare(card.height, findChild(card, "order.open_area").height + findChild(card, "order.details_button").height + 16)
        }

        function test_detailsList_data() {
            return [
                { tag: "both names", first: "Анна", last: "Петрова", client: "Анна Петрова" },
                { tag: "no last name", first: "Анна", last: "", client: "" },
                { tag: "no first name", first: "", last: "Петрова", client: "" }
            ]
        }

        function test_detailsList(data) {
            const card = make({ clientFirstname: data.first, clientLastname: data.last })
            mouseClick(findChild(card, "order.details_button"))
            compare(infoSpy.count, 1)
            compare(clickSpy.count, 0, "the details button does not open the order")
            const info = infoSpy.signalArguments[0][0]
            compare(infoSpy.signalArguments[0][1], "new")
            compare(info.map(r => r.key), ["Клиент", "Номер телефона", "Комментарий"])
            compare(info.map(r => r.value), [data.client, "+7(912)345-67-89", "<b>у окна</b>"])
        }

        function test_tapOpensTheOrder() {
            const card = make()
            mouseClick(findChild(card, "order.number_label"))
            mouseClick(findChild(card, "order.table_label"))
            compare(clickSpy.count, 2)
            compare(infoSpy.count, 0)
        }

        function test_screenshot() {
            make({ countReadyItems: 3, totalReceiptCount: 5, isPaid: true, isPartPaid: true })
            waitForRendering(scene)
            verify(Screenshots.save(scene, "orderdelegate") !== "")
        }
    }
}
