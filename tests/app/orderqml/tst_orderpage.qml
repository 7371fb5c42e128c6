import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// The order list over the real core of a demonstration point, signed in as its waiter: three
// orders on its tables, two of them "new" and one "cooking", one with a client and a comment.
Item {
    id: window
    width: 375
    height: 812

    StackView {
        id: rootStack
        anchors.fill: parent
    }

    Component {
        id: pageComponent
        OrderPage {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "OrderPage"
        when: windowShown
        visible: true

        property var page: null
        property var orders: []

        function sqlOk(statement, values) {
            const rows = TestCore.sql(statement, values || [])
            verify(rows.length === 0 || rows[0].error === undefined, statement + " → " + JSON.stringify(rows))
            return rows
        }

        function flowOk(name, args) {
            const answer = TestCore.dispatch(name, args || {})
            verify(answer.ok, name + " → " + JSON.stringify(answer))
            return answer
        }

        // A row with the given values and a zero or empty text in every other required column.
        function insertRow(table, values) {
            const row = Object.assign({}, values)
            for (const column of sqlOk("SELECT name, type, \"notnull\" AS required, dflt_value FROM pragma_table_info(?)",
                                       [table])) {
                if (column.required && (column.dflt_value === null || column.dflt_value === undefined || column.dflt_value === "") && row[column.name] === undefined)
                    row[column.name] = /INT|REAL|NUM|BOOL/i.test(column.type) ? 0 : ""
            }
            const names = Object.keys(row)
            sqlOk("INSERT INTO `" + table + "` (" + names.map(n => "`" + n + "`").join(", ") + ") VALUES ("
                  + names.map(() => "?").join(", ") + ")", names.map(n => row[n]))
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function createOrder(table) {
            const before = AppCore.qmlEnv.orderUuid
            flowOk("create_order", { "tableUuid": table })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== before }))
            return AppCore.qmlEnv.orderUuid
        }

        function showNewPage() {
            if (page) {
                const old = page
                rootStack.clear()
                old.destroy()
                wait(0)
            }
            page = pageComponent.createObject(window)
            rootStack.push(page)
            tryCompare(page, "visible", true)
            waitForRendering(page)
        }

        function find(name, root) {
            const item = findChild(root || page, name)
            verify(item !== null, "no " + name)
            return item
        }

        function cards() {
            return find("orderpage.orders_view")
        }

        function cardOf(uuid) {
            const view = cards()
            for (let i = 0; i < view.count; ++i) {
                const card = view.itemAtIndex(i)
                if (card && card.orderUuid === uuid)
                    return card
            }
            return null
        }

        function waitForCards(count) {
            tryCompare(cards(), "count", count, 10000)
            waitForRendering(page)
        }

        function chips() {
            return find("orderstatusview.chips")
        }

        function chipOf(key) {
            const view = chips()
            for (let i = 0; i < view.count; ++i) {
                if (view.itemAt(i).statusKey === key)
                    return view.itemAt(i)
            }
            return null
        }

        function infoDialog() {
            return find("orderpage.info_dialog")
        }

        function openDetails(uuid) {
            const card = cardOf(uuid)
            verify(card, "no card of " + uuid)
            mouseClick(find("order.details_button", card))
            tryCompare(infoDialog(), "opened", true)
            waitForRendering(page)
            return infoDialog()
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            flowOk("init_user_flow", { "code": "3582" })
            sqlOk("INSERT INTO order_status (id, name, title, color, is_active) VALUES "
                  + "(1, 'new', 'Новый', '#64CC64', 1), (2, 'cooking', 'Готовится', 'transparent', 1), "
                  + "(3, 'archived', 'Архив', '#EC4D74', 0)")
            insertRow("client", { id: 1, uuid: "client-1", firstname: "Мария", lastname: "Сидорова",
                                  phone_number: "+7 900 123-45-67", is_active: 1 })
            orders = [createOrder("demo-table-uuid-1"), createOrder("demo-table-uuid-2"),
                      createOrder("demo-table-uuid-1")]
            sqlOk("UPDATE `order` SET status = 'new'")
            sqlOk("UPDATE `order` SET status = 'cooking' WHERE uuid = ?", [orders[1]])
            sqlOk("UPDATE `order` SET client_uuid = 'client-1', comment = '  у окна, <b>без лука</b>' WHERE uuid = ?",
                  [orders[0]])
            flowOk("reset_selected_order", {})
            showNewPage()
            waitForCards(3)
        }

        function test_1_cardsUnderStatusChips() {
            compare(findChild(find("orderstatusview.all"), "vlchip.text").text, "Все 3")
            tryVerify(function () { return chips().count === 2 }, 5000, "the inactive status has no chip")
            compare(findChild(chipOf("new"), "vlchip.text").text, "Новый 2")
            compare(findChild(chipOf("cooking"), "vlchip.text").text, "Готовится 1")
            compare(findChild(chipOf("cooking"), "vlchip.dot").visible, false)
            compare(cards().currentIndex, -1, "no card is current")
            Screenshots.save(page, "orderpage")
        }

        function test_2_newPageShowsTheHeldStatusChip() {
            mouseClick(chipOf("cooking"))
            waitForCards(1)
            compare(cards().itemAtIndex(0).orderUuid, orders[1])

            showNewPage()
            waitForCards(1)
            tryVerify(function () { return chipOf("cooking") && chipOf("cooking").isCurrentItem })
            verify(!find("orderstatusview.all").isCurrentItem, "\"Все\" is not shown as current over a filtered list")

            mouseClick(find("orderstatusview.all"))
            waitForCards(3)
            showNewPage()
            waitForCards(3)
            verify(find("orderstatusview.all").isCurrentItem)
        }

        function test_3_cardOpensTheOrder() {
            const opened = spy(page, "orderClicked")
            mouseClick(find("order.open_area", cardOf(orders[2])))
            tryCompare(opened, "count", 1, 10000)
            compare(AppCore.qmlEnv.orderUuid, orders[2])
            verify(AppCore.orderPage.pageEnabled)
            flowOk("reset_selected_order", {})
        }

        function test_4_blockedPageTakesNoTap() {
            const opened = spy(page, "orderClicked")
            AppCore.orderPage.pageEnabled = false
            const blocker = find("orderpage.blocker")
            verify(blocker.visible && blocker.enabled)
            mouseClick(find("order.open_area", cardOf(orders[0])))
            mouseClick(find("orderpage.create_button"))
            wait(100)
            compare(opened.count, 0)
            verify(!find("orderpage.combobox_dialog").visible)
            AppCore.orderPage.pageEnabled = true
            verify(!blocker.visible)
        }

        function test_5_detailsShowTheOrdersRows() {
            let dialog = openDetails(orders[0])
            const card = cardOf(orders[0])
            compare(find("header.title", dialog.contentItem).text, "Заказ #" + card.orderNumber)
            verify(find("orderinfo.status_button", dialog.contentItem).visible)
            const values = []
            const rows = find("orderinfo.rows", dialog.contentItem)
            for (let i = 0; i < rows.count; ++i) {
                const block = rows.itemAt(i)
                if (block.visible)
                    values.push(find("orderinfo.value", block).text)
            }
            compare(values, ["Мария Сидорова", "+7 900 123-45-67", "  у окна, <b>без лука</b>"])
            compare(find("orderinfo.value", rows.itemAt(2)).textFormat, Text.PlainText)
            Screenshots.save(window, "orderinfo")
            mouseClick(find("header.back_button", dialog.contentItem))
            tryCompare(dialog, "visible", false)

            dialog = openDetails(orders[2])
            for (let i = 0; i < rows.count; ++i)
                verify(!rows.itemAt(i).visible, "an order without client and comment shows no row")
            mouseClick(find("orderinfo.status_button", dialog.contentItem))
            tryCompare(dialog.statusDialog, "opened", true)
            waitForRendering(page)
            Screenshots.save(window, "choosestatus")
            mouseClick(find("statusdialog.reject_button", dialog.statusDialog.contentItem))
            tryCompare(dialog.statusDialog, "visible", false)
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        // The details take a new status only once the order list holds it: a change the flow
        // refuses (the order was paid meanwhile) leaves the old status chosen.
        function test_6_statusChangeIsTakenOnlyWhenDone_data() {
            return [
                { tag: "refused", order: 0, paid: true, taken: "new" },
                { tag: "done", order: 2, paid: false, taken: "cooking" }
            ]
        }

        function test_6_statusChangeIsTakenOnlyWhenDone(data) {
            const uuid = orders[data.order]
            if (data.paid)
                sqlOk("UPDATE `order` SET is_paid = 1 WHERE uuid = ?", [uuid])
            const dialog = openDetails(uuid)
            compare(dialog.statusName, "new")
            mouseClick(find("orderinfo.status_button", dialog.contentItem))
            const choose = dialog.statusDialog
            tryCompare(choose, "opened", true)
            waitForRendering(page)
            mouseClick(find("choosestatus.option_cooking", choose.contentItem))
            mouseClick(find("statusdialog.accept_button", choose.contentItem))
            tryCompare(choose, "visible", false)
            verify(TestCore.waitFor(function () { return AppCore.orderPage.pageEnabled }))
            if (data.paid) {
                wait(300)
                compare(dialog.statusName, "new", "a refused change is not shown as applied")
                sqlOk("UPDATE `order` SET is_paid = 0 WHERE uuid = ?", [uuid])
            } else {
                tryCompare(dialog, "statusName", "cooking", 10000)
                tryVerify(function () { return findChild(chipOf("cooking"), "vlchip.text").text === "Готовится 2" },
                          10000, "the chips follow the reload")
            }
            compare(TestCore.sql("SELECT status FROM `order` WHERE uuid = ?", [uuid])[0].status, data.taken)
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        function test_7_newOrderAsksForATable() {
            const opened = spy(page, "orderClicked")
            const tableDialog = find("orderpage.combobox_dialog")
            mouseClick(find("orderpage.create_button"))
            tryCompare(tableDialog, "opened", true)
            waitForRendering(page)
            Screenshots.save(window, "tabledialog")
            mouseClick(find("statusdialog.reject_button", tableDialog.contentItem))
            tryCompare(tableDialog, "visible", false)
            verify(TestCore.waitFor(function () { return AppCore.orderPage.pageEnabled }))
            compare(cards().count, 3, "a cancelled table creates nothing")

            mouseClick(find("orderpage.create_button"))
            tryCompare(tableDialog, "opened", true)
            waitForRendering(page)
            mouseClick(find("statusdialog.accept_button", tableDialog.contentItem))
            tryCompare(opened, "count", 1, 10000)
            tryCompare(tableDialog, "visible", false)
            waitForCards(4)
            verify(AppCore.orderPage.pageEnabled)
            orders.push(AppCore.qmlEnv.orderUuid)
            flowOk("reset_selected_order", {})
        }

        function test_8_removeClosesTheDetailsFirst() {
            const dialog = openDetails(orders[3])
            mouseClick(find("orderinfo.remove_button", dialog.contentItem))
            tryCompare(dialog, "visible", false)
            // The removal runs after the dialog has gone: the page is free again only once the card has.
            tryVerify(function () { return testCase.cardOf(testCase.orders[3]) === null }, 10000)
            verify(TestCore.settle())
            verify(TestCore.waitFor(function () { return AppCore.orderPage.pageEnabled }))
        }

        // An old page object gone, only the new one answers the controller's dialogs.
        function test_9_recreatedPageAnswersOnce() {
            showNewPage()
            const binding = AppCore.orderPage.statusDialogBinding
            const accepted = spy(binding, "accepted")
            binding.text = "Проверка"
            binding.open()
            const dialog = find("orderpage.status_dialog")
            tryCompare(dialog, "opened", true)
            waitForRendering(page)
            mouseClick(find("statusdialog.accept_button", dialog.contentItem))
            compare(accepted.count, 1)
            tryCompare(dialog, "visible", false)
        }
        // The list, the details, the status choice and the table choice in every look.
        function test_z_looks() {
            const dialog = openDetails(orders[0])
            dialog.close()
            tryCompare(dialog, "visible", false)
            const looks = []
            for (const theme of ["dark", "light"])
                for (const dpi of [1.0, 0.7])
                    for (const font of [1.0, 1.3])
                        looks.push({ theme: theme, dpi: dpi, font: font })
            for (const look of looks) {
                Theme.theme = look.theme
                DpiSettings.dpiScale = look.dpi
                DpiSettings.dFontScale = look.font
                const suffix = "_" + look.theme + "_dpi" + look.dpi.toFixed(1) + "_font" + look.font.toFixed(1)
                waitForRendering(page)
                Screenshots.save(window, "orders" + suffix)
                const details = openDetails(orders[0])
                Screenshots.save(window, "details" + suffix)
                mouseClick(find("orderinfo.status_button", details.contentItem))
                tryCompare(details.statusDialog, "opened", true)
                waitForRendering(page)
                Screenshots.save(window, "statuschoice" + suffix)
                details.statusDialog.close()
                tryCompare(details.statusDialog, "visible", false)
                details.close()
                tryCompare(details, "visible", false)
                const tables = find("orderpage.combobox_dialog")
                tables.open()
                tryCompare(tables, "opened", true)
                waitForRendering(page)
                Screenshots.save(window, "tables" + suffix)
                tables.close()
                tryCompare(tables, "visible", false)
            }
            Theme.theme = "dark"
            DpiSettings.dpiScale = 1.0
            DpiSettings.dFontScale = 1.0
        }
    }
}
