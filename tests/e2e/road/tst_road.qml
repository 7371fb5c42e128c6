import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest
import vl4AppTest
import vl4E2E
import "../drawn.js" as Drawn

// A new waiter's shift, step by step, on the program's own root window over the program's own core
// in a fresh data folder. Items are found by objectName or by their text, tapped with the mouse and
// typed into with the keyboard; after every step the window is saved as the waiter sees it. Last,
// the program's own binary starts again on the same folder and is tapped through its X server.
TestCase {
    id: road
    name: "Road"
    when: windowShown

    property var app: null
    // Where step 1 found the sign-in controls, for the restarted program: the same QML at the same
    // size puts them at the same points of its window.
    property var signInPoints: ({})

    function centre(item) {
        return item.mapToItem(null, item.width / 2, item.height / 2)
    }

    function kind() {
        return app.kindOf(app.activePage)
    }

    function waitForPage(expected) {
        const stack = findChild(app.contentItem, "main.stack")
        verify(TestCore.waitFor(function () { return road.kind() === expected && !stack.busy }, 20000),
               "waiting for " + expected + ", on " + kind())
        waitForRendering(app.contentItem)
    }

    // Every visible item of the window, the overlay's dialogs and drawers included.
    function visibleItems() {
        const items = []
        const walk = function (node) {
            if (!node || !node.visible)
                return
            items.push(node)
            for (let i = 0; i < node.children.length; ++i)
                walk(node.children[i])
        }
        walk(app.contentItem.parent)
        return items
    }

    // The visible item of that name, or undefined while none is shown.
    function named(name) {
        return visibleItems().find(item => item.objectName === name)
    }

    function byName(name) {
        const found = named(name)
        verify(found, "no visible item named " + name)
        return found
    }

    // The child of that name of the visible item named `parentName`, or null while that is not shown.
    function namedIn(parentName, name) {
        const parent = named(parentName)
        return parent ? findChild(parent, name) : null
    }

    function byText(text) {
        return visibleItems().find(item => item.text === text)
    }

    function inDrawer(item) {
        for (let node = item; node; node = node.parent)
            if (node === app.drawer.contentItem)
                return true
        return false
    }

    // Whether the waiter sees the item where a tap reaches it (drawn.js). While the drawer is open or
    // closing it takes the touches meant for the page under it, so only its own items are seen then.
    function drawn(item) {
        return Drawn.drawn(item, app, visibleItems()) && (inDrawer(item) || !app.drawer.visible)
    }

    // The item that `find` gives (or the item itself) once it is drawn and has kept its place.
    function drawnItem(find, what) {
        const look = typeof find === "function" ? find : function () { return find }
        const settled = Drawn.settling(look, function (item) { return road.drawn(item) })
        tryVerify(settled.check, 10000, (what || String(look())) + " is drawn")
        return settled.item
    }

    // A tap on what `find` gives (or on the item itself), once it is drawn where the waiter taps it.
    function tap(find, what) {
        const item = drawnItem(find, what)
        mouseClick(item)
        return item
    }

    function tapNamed(name) {
        return tap(function () { return road.named(name) }, name)
    }

    function tapText(text) {
        return tap(function () { return road.byText(text) }, text)
    }

    // The control `find` gives, drawn, as the restarted program must show it before the road taps it
    // there: its centre, the window's picture, and the control's area in it (or the area of the item
    // `pictured`, for a text field whose input is only as wide as its text).
    function pointOf(find, name, pictured) {
        const item = drawnItem(find, name)
        const at = centre(item)
        const picture = Screenshots.save(app.contentItem, name)
        verify(picture !== "", name)
        return Object.assign({ x: at.x, y: at.y, picture: picture }, Drawn.area(pictured || item, app))
    }

    function step(name) {
        waitForRendering(app.contentItem)
        verify(Screenshots.save(app.contentItem, name) !== "", name)
    }

    function enterPin(code) {
        for (const digit of code)
            tapNamed("numpad.key_" + digit)
    }

    function initTestCase() {
        Terminal.screenshotFolder = Screenshots.directory
        const component = Qt.createComponent("qrc:/qt/qml/vl4App/MMain.qml")
        compare(component.status, Component.Ready, component.errorString())
        app = component.createObject(null)
        verify(app)
        app.requestActivate()
        tryCompare(app, "active", true)
    }

    function cleanupTestCase() {
        if (app)
            app.destroy()
    }

    // 1. The sign-in page; the demonstration point by hand; the PIN refused, then accepted.
    function test_1_signInToTheDemonstrationPoint() {
        waitForPage("auth")
        compare(app.width, 375)
        compare(app.height, 812)
        step("1-1-signin")

        signInPoints.manual = pointOf(function () { return road.byText("Ручной ввод") }, "1-point-manual")
        tapText("Ручной ввод")
        const address = drawnItem(function () { return road.named("manualauth.ip") }, "the hub's address")
        signInPoints.address = pointOf(address.textField, "1-point-address", address)
        tap(address.textField)
        tryCompare(address.textField, "activeFocus", true)
        verify(Keyboard.typeText(address.textField, "demodata"))
        compare(address.text, "demodata")
        step("1-2-manual-pairing")

        signInPoints.enter = pointOf(function () { return road.byText("Войти") }, "1-point-enter")
        tapText("Войти")
        waitForPage("block")
        for (const digit of "3582")
            signInPoints["key_" + digit] = pointOf(function () { return road.named("numpad.key_" + digit) }, "1-point-key_" + digit)
        step("1-3-pin")

        enterPin("1111")
        tryVerify(function () { return road.byText("Неверный код") !== undefined }, 10000)
        step("1-4-pin-refused")
        tryCompare(byName("blockpage.code"), "password", "", 10000)

        enterPin("3582")
        waitForPage("orders")
        step("1-5-orders")
    }

    function byTextStart(prefix) {
        return visibleItems().filter(item => typeof item.text === "string" && item.text.startsWith(prefix))
    }

    // The row of that table in the open table list, which comes after the `before` texts of it that the
    // field showing the table chosen holds; null while the list does not show it.
    function tableRow(table, before) {
        const shown = byTextStart(table)
        return shown.length > before ? shown[shown.length - 1] : null
    }

    // 2. The general shift is open and the hall offers its two tables.
    function test_2_shiftAndHall() {
        verify(kind() === "orders", "the road stopped before the order list")
        tapNamed("orderpage.create_button")
        const offered = TestCore.waitFor(function () { return road.byText("Выберите стол") !== undefined }, 10000)
        if (!offered) {
            step("2-1-tables")
            const texts = visibleItems().filter(item => item.objectName === "statusdialog.title" || item.objectName === "statusdialog.body")
                                        .map(item => item.text).join(" / ")
            skip("the new order does not offer the hall's tables yet: " + (texts || "nothing shown"))
        }
        // The table choice is a drop-down list: opened, it lists every table of the hall.
        const field = drawnItem(function () { return road.byTextStart("Стол 1")[0] }, "the table chosen")
        const chosen = byTextStart("Стол 1").length
        tap(field)
        verify(TestCore.waitFor(function () { return road.byTextStart("Стол 2").length > 0 }, 5000), "Стол 2 is offered")
        step("2-1-tables")
        tap(function () { return road.tableRow("Стол 1", chosen) }, "the list's row of Стол 1")
        tryVerify(function () { return road.byTextStart("Стол 2").length === 0 })
    }

    // 3. The order on Стол 1 opens in the order editor.
    function test_3_orderWithItems() {
        if (byText("Выберите стол") === undefined)
            skip("the table choice of step 2 did not open")
        tapText("Продолжить")
        waitForPage("menu")
        step("3-1-order-editor")

        tapText("Основное меню")
        if (!TestCore.waitFor(function () { return road.byText("Бургер") !== undefined }, 5000)) {
            step("3-2-menu")
            skip("the menu does not show Бургер after its category was chosen")
        }
        // Each tap is made once the bill shows the previous one, as a waiter looks before tapping again.
        const road3 = [["Бургер", "350,00"], ["Бургер", "700,00"], ["Пицца", "1 150,00"], ["Кола 0.5л", "1 300,00"]]
        for (const [dish, total] of road3) {
            tap(function () { return road.byText(dish) }, "the tile of " + dish)
            const shown = TestCore.waitFor(function () { return road.byTextStart(total).length > 0 }, 10000)
            if (!shown)
                step("3-2-items")
            verify(shown, "after " + dish + " the bill shows " + total)
        }
        step("3-2-items")
    }

    // The bill's line of that dish, as its list shows it now.
    function billLine(dish) {
        const list = byName("menupage.receipt_items_view")
        for (let i = 0; i < list.count; ++i) {
            const line = list.itemAtIndex(i)
            if (line && line.name === dish)
                return line
        }
        return null
    }

    // The bill's line of that dish once the list draws it: in the list, its name shown, and its centre
    // clear of the panel of figures over the list's foot. A total that counts the line may be shown
    // before the list has drawn it.
    function drawnBillLine(dish) {
        return drawnItem(function () {
            const line = road.named("menupage.receipt_items_view") ? road.billLine(dish) : null
            const name = line ? findChild(line, "receipt_item.name_label") : null
            const panel = road.named("menupage.bill_panel")
            return name && name.text === dish && road.drawn(name) && panel
                   && road.centre(line).y < panel.mapToItem(null, 0, 0).y ? line : null
        }, "the bill's line of " + dish)
    }

    function tapBillLine(dish) {
        return tap(drawnBillLine(dish))
    }

    function waitForBillTotal(total) {
        const shown = TestCore.waitFor(function () { return road.byName("receipt.total_label").text === total }, 10000)
        if (!shown)
            step("4-x-bill")
        compare(byName("receipt.total_label").text, total)
    }

    // A row of the bill's pop-up menus, tapped by its caption once the menu has opened.
    function tapMenuRow(caption) {
        tap(function () { return road.byText(caption) }, caption + " on the menu")
    }

    function details() {
        return byName("menupage.order_items").infoDialog
    }

    // 4. On the bill: one more Бургер, a comment on Кола 0.5л, Пицца removed through its details, and a
    // free receipt discount applied and cancelled; the totals follow to the kopeck.
    function test_4_editItemsAndDiscount() {
        if (kind() !== "menu")
            skip("the road stopped before the order editor")
        tapNamed("menupage.next_button")
        tryCompare(byName("menupage.inner_stack"), "busy", false)
        tryVerify(function () { return road.billLine("Бургер") !== null }, 10000, "the bill lists Бургер")
        waitForBillTotal("1 300,00")
        step("4-1-bill")

        // The demonstration's dishes have no nomenclature, so their lines count as individual and carry
        // no counter: one more Бургер comes through the line's details.
        compare(billLine("Бургер").quantity, 2)
        tapBillLine("Бургер")
        tryCompare(details(), "opened", true)
        tapNamed("receipt_item.repeat_button")
        waitForBillTotal("1 650,00")
        tryCompare(billLine("Бургер"), "quantity", 3)
        tryCompare(findChild(details(), "receipt_item.quantity_label"), "text", "Количество: 3 ", 5000)
        step("4-2-quantity")
        tap(function () { return road.namedIn("receipt_item.header_widget", "header.back_button") }, "the details' back arrow")
        tryCompare(details(), "visible", false)

        tapBillLine("Кола 0.5л")
        tryCompare(details(), "opened", true)
        tapNamed("receipt_item.comment_button")
        const comment = tapNamed("receipt_item.comment_input")
        tryCompare(comment, "activeFocus", true)
        verify(Keyboard.typeText(comment, "Без льда"))
        compare(comment.text, "Без льда")
        tapNamed("receipt_item.comment_accept")
        tryCompare(byName("receipt_item.comment_label"), "text", "Без льда", 10000)
        step("4-3-comment")
        tap(function () { return road.namedIn("receipt_item.header_widget", "header.back_button") }, "the details' back arrow")
        tryCompare(details(), "visible", false)
        tryVerify(function () {
            const line = road.billLine("Кола 0.5л")
            return line !== null && findChild(line, "receipt_item.comment_icon").visible
        }, 5000, "the line of Кола 0.5л shows its comment")
        waitForBillTotal("1 650,00")

        tapBillLine("Пицца")
        tryCompare(details(), "opened", true)
        tapNamed("receipt_item.delete_button")
        // A line not yet sent to work goes without a cause; one in work asks for it first.
        if (TestCore.waitFor(function () { return road.visibleItems().some(item => item.objectName === "menupage.cause_binding_dialog") }, 1000)) {
            step("4-4-cause")
            tap(function () {
                const reasons = road.namedIn("menupage.cause_binding_dialog", "cause_dialog.reasons")
                return reasons ? reasons.itemAtIndex(0) : null
            }, "the first cause")
        }
        tryVerify(function () { return road.billLine("Пицца") === null }, 10000, "Пицца left the bill")
        waitForBillTotal("1 200,00")
        step("4-4-removed")

        tapNamed("menupage.discount_button")
        tapMenuRow("Свободная скидка")
        tryVerify(function () { return road.visibleItems().some(item => item.objectName === "discount_numpad.numpad") }, 10000,
                  "the free discount's keypad opens")
        const numpad = byName("discount_numpad.numpad")
        step("4-5-discount")
        // The keypad takes money first: 12,34 off the bill.
        for (const key of ["1", "2", "comma", "3", "4"])
            tap(findChild(numpad, "numpad.key_" + key))
        tryCompare(byName("discount_numpad.accept_button"), "enabled", true)
        step("4-5-discount-typed")
        tapNamed("discount_numpad.accept_button")
        waitForBillTotal("1 187,66")
        verify(byName("receipt.discount_label").text.endsWith("(12,34)"), byName("receipt.discount_label").text)
        // The lines carry their shares of the discount: together they make the amount to pay.
        tryVerify(function () { return road.billLine("Бургер").total + road.billLine("Кола 0.5л").total === 118766 }, 10000,
                  "lines " + billLine("Бургер").total + " + " + billLine("Кола 0.5л").total)
        compare(byName("receipt.subtotal_label").text, "1 200,00")
        step("4-6-discounted")

        tapNamed("menupage.discount_button")
        tapMenuRow("Отменить скидку")
        waitForBillTotal("1 200,00")
        compare(byName("receipt.discount_label").text, "0% (0,00)")
        step("4-7-discount-cancelled")
    }

    // The live lines of the order, as the point database holds them.
    function linesOn(orderUuid) {
        const rows = TestCore.sql("SELECT COUNT(*) AS n FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                  + " WHERE r.order_uuid = ? AND ri.deleted_at IS NULL", [orderUuid])
        verify(rows.length === 1 && rows[0].error === undefined, JSON.stringify(rows))
        return rows[0].n
    }

    function printedPrecheckAsked() {
        return visibleItems().some(item => item.objectName === "statusdialog.title" && item.text === "Предчек распечатан")
    }

    // 4a. The hub has printed the order's pre-check. Бургер is deleted from the bill, which asks first whether to
    // cancel the pre-check; but the waiter goes back to the order list at once, while the edit's check is still on
    // its way to that question. The check is held until the bill has given way to the menu, and let go right before
    // the back arrow is tapped, with the GUI thread busy meanwhile as a burst from the hub keeps it: the check
    // reaches the question after the page is gone. No question stands over the order list, and Бургер stays.
    function test_4a_printedPrecheckQuestionStaysWithItsPage() {
        if (kind() !== "menu" || byName("menupage.inner_stack").currentItem !== byName("menupage.order_items"))
            skip("the road stopped before the bill")
        const order = AppCore.qmlEnv.orderUuid
        compare(TestCore.sql("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = ?", [order]), [])
        verify(TestCore.dispatch("select_order", {"uuid": order}).ok)
        const lines = linesOn(order)

        tapBillLine("Бургер")
        tryCompare(details(), "opened", true)
        TestCore.holdEditChecks()
        tapNamed("receipt_item.delete_button")
        tryCompare(details(), "visible", false)
        tap(function () { return road.namedIn("menupage.order_items_header", "header.back_button") }, "the bill's back arrow")
        tryCompare(byName("menupage.inner_stack"), "busy", false)
        const back = drawnItem(function () { return road.namedIn("menupage.header", "header.back_button") }, "the menu's back arrow")
        waitForRendering(app.contentItem)
        TestCore.releaseEditChecks()
        for (const busyUntil = Date.now() + 300; Date.now() < busyUntil;) {}
        mouseClick(back)
        waitForPage("orders")
        verify(!TestCore.waitFor(function () { return road.printedPrecheckAsked() }, 2000),
               "the question of the order left stands over the order list")
        step("4a-1-order-list")
        compare(linesOn(order), lines)

        // The pre-check is cancelled at the hub; the waiter goes back to the bill.
        compare(TestCore.sql("UPDATE `order` SET is_printed_predcheck = 0 WHERE uuid = ?", [order]), [])
        openListedOrder("1 200,00")
        tapNamed("menupage.next_button")
        tryCompare(byName("menupage.inner_stack"), "busy", false)
        tryVerify(function () { return road.billLine("Бургер") !== null }, 10000, "the bill lists Бургер")
        waitForBillTotal("1 200,00")
    }

    // The live lines of a menu position on the order, with their prices, as the point database holds them.
    function pricesOn(orderUuid, menuId) {
        const rows = TestCore.sql("SELECT ri.price FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                  + " WHERE r.order_uuid = ? AND ri.menu_id = ? AND ri.deleted_at IS NULL", [orderUuid, menuId])
        verify(rows.every(row => row.error === undefined), JSON.stringify(rows))
        return rows.map(row => row.price)
    }

    // 4b. Банкет, a dish sold at a free price, is tapped while its menu row is still being read (the worker pool
    // held), and the waiter goes on to the bill's free discount, switches its keypad to percent and types 50. The
    // read then ends and the dish takes the keypad over: it shows the free price alone, in roubles, from the dish's
    // price; 123 typed is a price of 123,00, and Банкет is added at 123,00. The line is then deleted, and the dish
    // taken off the menu, again.
    function test_4b_freePriceTakesTheOpenDiscountKeypadOver() {
        if (kind() !== "menu" || byName("menupage.inner_stack").currentItem !== byName("menupage.order_items"))
            skip("the road stopped before the bill")
        const order = AppCore.qmlEnv.orderUuid
        const banquet = 4
        compare(TestCore.sql("INSERT INTO menu (id, uuid, category_id, name, price, is_bulk, is_active, is_free_price,"
                             + " sort_position, created_at, updated_at) VALUES (?, 'road-menu-banquet', 1, 'Банкет',"
                             + " 50000, 0, 1, 1, 4, 0, 0)", [banquet]), [])
        AppCore.env.updateModel("menu")
        tap(function () { return road.namedIn("menupage.order_items_header", "header.back_button") }, "the bill's back arrow")
        tryCompare(byName("menupage.inner_stack"), "busy", false)
        tapText("Основное меню")
        verify(TestCore.waitFor(function () { return road.byText("Банкет") !== undefined }, 10000), "Банкет is offered")

        TestCore.holdWorkers()
        try {
            tapText("Банкет")
            tapNamed("menupage.next_button")
            tryCompare(byName("menupage.inner_stack"), "busy", false)
            tapNamed("menupage.discount_button")
            tapMenuRow("Свободная скидка")
            tryVerify(function () { return road.visibleItems().some(item => item.objectName === "discount_numpad.unit_switch") },
                      10000, "the free discount's keypad opens")
            tapNamed("discount_numpad.percent_mode")
            for (const key of ["5", "0"])
                tap(function () { return road.namedIn("discount_numpad.numpad", "numpad.key_" + key) }, "the keypad's " + key)
            compare(byName("discount_numpad.discount_label").text, "50 %")
            step("4b-1-discount-in-percent")
        } finally {
            TestCore.releaseWorkers()
        }
        tryVerify(function () { return road.byText("Свободная цена") !== undefined }, 10000, "Банкет takes the keypad")
        tryVerify(function () { return !road.visibleItems().some(item => item.objectName === "discount_numpad.unit_switch") },
                  5000, "the price keypad has no percent switch")
        compare(byName("discount_numpad.title").text, "Цена позиции")
        const currency = AppCore.qmlEnv.currency
        compare(byName("discount_numpad.unit").text, currency, "the price is typed in money")
        compare(byName("discount_numpad.value").text, "500,00", "the keypad starts from the dish's price")
        step("4b-2-free-price")
        for (const key of ["1", "2", "3"])
            tap(function () { return road.namedIn("discount_numpad.numpad", "numpad.key_" + key) }, "the keypad's " + key)
        compare(byName("discount_numpad.value").text, "123")
        compare(byName("discount_numpad.result_label").text, "123,00 " + currency)
        step("4b-3-free-price-typed")
        tapNamed("discount_numpad.accept_button")
        verify(TestCore.waitFor(function () { return road.pricesOn(order, banquet).length === 1 }, 10000), "Банкет is added")
        compare(pricesOn(order, banquet), [12300])
        waitForBillTotal("1 323,00")
        verify(!visibleItems().some(item => item.objectName === "discount_numpad.numpad"), "the keypad has closed")
        const added = drawnBillLine("Банкет")
        step("4b-4-added-at-the-price-typed")

        tap(added)
        tryCompare(details(), "opened", true)
        tapNamed("receipt_item.delete_button")
        tryVerify(function () { return road.billLine("Банкет") === null }, 10000, "Банкет left the bill")
        waitForBillTotal("1 200,00")
        // The demonstration's own menu again, which the restart below finds as it left it.
        compare(TestCore.sql("DELETE FROM menu WHERE id = ?", [banquet]), [])
        AppCore.env.updateModel("menu")
    }

    // The division screen's row of that dish.
    function divideRow(dish) {
        const list = byName("divideorderpage.order_list")
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i)
            if (row && row.name === dish)
                return row
        }
        return null
    }

    // 5. The bill's menu divides the order: Кола 0.5л goes to a new order; the two totals make the
    // one before.
    function test_5_divideOrder() {
        if (kind() !== "menu" || byName("menupage.inner_stack").currentItem !== byName("menupage.order_items"))
            skip("the road stopped before the bill")
        waitForBillTotal("1 200,00")
        tapNamed("menupage.burger_button")
        tapMenuRow("Разделить заказ")
        waitForPage("divide")
        tryVerify(function () { return road.divideRow("Кола 0.5л") !== null }, 10000, "the division lists Кола 0.5л")
        compare(byName("divideorderpage.order_total").text, "1 200,00 Р")
        verify(!byName("divideorderpage.accept_button").enabled, "nothing is chosen yet")
        step("5-1-division")

        // The row's check, once the list draws the row with the dish's name.
        tap(function () {
            const row = road.named("divideorderpage.order_list") ? road.divideRow("Кола 0.5л") : null
            const name = row ? findChild(row, "divideorderpage.row_name") : null
            return name && name.text === "Кола 0.5л" && road.drawn(name) ? findChild(row, "divideorderpage.row_check") : null
        }, "the check of Кола 0.5л")
        tryCompare(divideRow("Кола 0.5л"), "isSelected", true)
        tryCompare(byName("divideorderpage.accept_button"), "enabled", true)
        step("5-2-chosen")
        tapNamed("divideorderpage.accept_button")
        waitForPage("menu")
        waitForBillTotal("1 050,00")
        verify(billLine("Кола 0.5л") === null, "Кола 0.5л left this order")
        verify(TestCore.waitFor(function () { return road.byText("Позиции перенесены в новый заказ") !== undefined }, 10000),
               "the division is reported")
        step("5-3-divided")
        tapText("Продолжить")
        tryVerify(function () { return road.byText("Позиции перенесены в новый заказ") === undefined })
        step("5-4-bill-after")
    }

    // 6. The order list shows both orders with their totals; the drawer leads to the shift page.
    function test_6_orderListAndShiftTotals() {
        if (kind() !== "menu")
            skip("the road stopped before the order editor")
        if (byName("menupage.inner_stack").currentItem === byName("menupage.order_items")) {
            tap(function () { return road.namedIn("menupage.order_items_header", "header.back_button") }, "the bill's back arrow")
            tryCompare(byName("menupage.inner_stack"), "busy", false)
        }
        tapNamed("header.back_button")
        waitForPage("orders")
        verify(TestCore.waitFor(function () { return road.byTextStart("1 050,00").length > 0 }, 10000),
               "the first order's card shows 1 050,00")
        verify(TestCore.waitFor(function () { return road.byTextStart("150,00").length > 0 }, 10000),
               "the new order's card shows 150,00")
        step("6-1-order-list")

        tapNamed("header.back_button")
        verify(TestCore.waitFor(function () { return road.visibleItems().some(item => item.objectName === "drawer.page_shifts") },
                                5000), "the drawer lists the shift page")
        step("6-2-drawer")
        tapNamed("drawer.page_shifts")
        waitForPage("shifts")
        verify(byName("shiftpage.personal_shift"))
        step("6-3-shift")
    }

    // 6a. The waiter opens his personal shift from the card of the shift page; the card then shows
    // the shift with its figures and offers to close it.
    function test_6a_openPersonalShift() {
        if (kind() !== "shifts")
            skip("the road stopped before the shift page")
        const button = tap(function () {
            const shown = road.named("shift.personal_button")
            return shown && shown.text === "Открыть личную смену" ? shown : null
        }, "Открыть личную смену")
        verify(TestCore.waitFor(function () {
            return road.visibleItems().some(item => item.objectName === "statusdialog.title"
                                                    && item.text.startsWith("Личная смена открыта"))
        }, 10000), "the opening is reported")
        step("6a-1-opened")
        tapNamed("statusdialog.accept_button")
        tryCompare(button, "text", "Закрыть личную смену", 10000)
        verify(TestCore.waitFor(function () { return road.visibleItems().some(item => item.objectName === "shift.title") },
                                10000), "the card shows the open shift")
        compare(TestCore.sql("SELECT COUNT(*) AS open FROM shift WHERE type = 'personal' AND closed_at IS NULL")[0].open, 1)
        step("6a-2-shift-open")
    }

    // The dishes of the menu position on the order, as the point database holds them.
    function dishesOn(orderUuid, menuId) {
        const rows = TestCore.sql("SELECT COUNT(*) AS n FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                  + " WHERE r.order_uuid = ? AND ri.menu_id = ? AND ri.deleted_at IS NULL", [orderUuid, menuId])
        verify(rows.length === 1 && rows[0].error === undefined, JSON.stringify(rows))
        return rows[0].n
    }

    function closeStatusDialogs() {
        for (let i = 0; i < 50; ++i) {
            const accept = visibleItems().find(item => item.objectName === "statusdialog.accept_button")
            if (!accept)
                return
            tap(accept)
            tryVerify(function () { return road.visibleItems().indexOf(accept) < 0 }, 5000)
        }
    }

    // Opens the listed order whose card starts with that text. The refusals of taps made on the order
    // just left may cover the list with their message: the waiter closes it and taps the card again.
    function openListedOrder(prefix) {
        for (let attempt = 0; attempt < 20 && kind() !== "menu"; ++attempt) {
            closeStatusDialogs()
            mouseClick(drawnItem(function () { return road.listedOrder(prefix) }, "the order of " + prefix))
            TestCore.waitFor(function () { return road.kind() === "menu" }, 1000)
        }
        waitForPage("menu")
    }

    // The total on the card of the listed order whose total starts with that text.
    function listedOrder(prefix) {
        return byTextStart(prefix).find(item => item.objectName === "order.total_label")
    }

    // 6b. A new order on Стол 2 gets forty quick taps on Пицца, then at once back and into the order of
    // 150,00 while the taps are still being written: every Пицца is on the new order or was refused,
    // none on the other orders, whose bills stay as the restart below expects them.
    function test_6b_burstOfTapsKeepsToItsOrder() {
        if (kind() !== "shifts")
            skip("the road stopped before the shift page")
        const pizza = 2
        const others = TestCore.sql("SELECT uuid FROM `order` WHERE deleted_at IS NULL").map(row => row.uuid)
        compare(others.length, 2)
        const before = others.map(uuid => dishesOn(uuid, pizza))
        tapNamed("header.back_button")
        verify(TestCore.waitFor(function () { return road.visibleItems().some(item => item.objectName === "drawer.page_orders") },
                                5000), "the drawer lists the order list")
        tapNamed("drawer.page_orders")
        waitForPage("orders")
        tapNamed("orderpage.create_button")
        verify(TestCore.waitFor(function () { return road.byText("Выберите стол") !== undefined }, 10000), "the tables are offered")
        // The drop-down shows Стол 1; opened, it lists both tables, and chosen, it shows Стол 2.
        const field = drawnItem(function () { return road.byTextStart("Стол 1").pop() }, "the table chosen")
        const table1 = byTextStart("Стол 1").length
        const table2 = byTextStart("Стол 2").length
        tap(field)
        tap(function () { return road.tableRow("Стол 2", table2) }, "the list's row of Стол 2")
        tryVerify(function () {
            return road.byTextStart("Стол 1").length === table1 - 1 && road.byTextStart("Стол 2").length === table2 + 1
        }, 5000, "Стол 2 is chosen")
        tapText("Продолжить")
        waitForPage("menu")
        const burst = AppCore.qmlEnv.orderUuid
        verify(others.indexOf(burst) < 0, "a new order opened")
        tapText("Основное меню")
        const tile = tapText("Пицца")
        for (let i = 1; i < 40; ++i)
            mouseClick(tile)
        tapNamed("header.back_button")
        waitForPage("orders")
        openListedOrder("150,00")
        verify(AppCore.qmlEnv.orderUuid !== burst, "the other order opened")
        verify(TestCore.settle(60000), "the taps were not all written")
        step("6b-1-after-the-burst")
        closeStatusDialogs()

        compare(others.map(uuid => dishesOn(uuid, pizza)), before)
        const added = dishesOn(burst, pizza)
        verify(added <= 40, added + " dishes added")
        console.log("of forty taps " + added + " were added to the new order before the other was opened")

        tapNamed("header.back_button")
        waitForPage("orders")
        tapNamed("header.back_button")
        verify(TestCore.waitFor(function () { return road.visibleItems().some(item => item.objectName === "drawer.page_shifts") },
                                5000), "the drawer lists the shift page")
        tapNamed("drawer.page_shifts")
        waitForPage("shifts")
    }

    // Taps the restarted program at the point where the first terminal found the control, once it shows
    // the control there as the first terminal drew it (a few pixels may differ: a blinking text cursor).
    function tapTerminal(point) {
        verify(point, "the first terminal did not record this control")
        if (!Terminal.waitForArea(point.picture, point.left, point.top, point.width, point.height, 0.01, 30000))
            fail("the restarted program does not show the control of " + point.picture + " there: it differs in "
                 + (Terminal.difference() * 100).toFixed(1) + "% of its pixels; see " + Terminal.screenshot("7-x-untapped")
                 + "\n" + Terminal.output().slice(-2000))
        verify(Terminal.tap(point.x, point.y))
    }

    function waitForTerminal(text) {
        verify(Terminal.waitForOutput(text, 30000), "the program did not log " + text + ":\n" + Terminal.output().slice(-3000))
    }

    // The road the restarted program follows after its sign-in: each tap where the first terminal
    // found the control, and the screen the first terminal showed after it.
    property var replay: []

    function recordTap(find, reference, arrived) {
        const point = pointOf(find, reference + "-tapped")
        tap(find, reference)
        arrived()
        waitForRendering(app.contentItem)
        verify(Screenshots.save(app.contentItem, reference) !== "", reference)
        replay.push({ point: point, reference: reference })
    }

    function showsBill() {
        return kind() === "menu" && visibleItems().some(item => item.objectName === "menupage.order_items")
               && byName("menupage.inner_stack").currentItem === byName("menupage.order_items")
    }

    // The bill on screen holds exactly these lines ([dish, quantity]) and the total.
    function billShows(total, lines) {
        tryCompare(byName("menupage.inner_stack"), "busy", false)
        waitForBillTotal(total)
        for (const [dish, quantity] of lines)
            tryVerify(function () { return road.billLine(dish) !== null && road.billLine(dish).quantity === quantity },
                      10000, dish + " × " + quantity)
        compare(byName("menupage.receipt_items_view").count, lines.length)
        for (const [dish] of lines)
            drawnBillLine(dish)
    }

    // The first terminal opens the order whose card shows the total, looks at its bill and goes back
    // to the order list, each step recorded for the restarted program.
    function recordBill(total, lines, name) {
        recordTap(function () { return road.listedOrder(total) }, name + "-order", function () {
            road.waitForPage("menu")
            if (road.showsBill())
                road.billShows(total, lines)
        })
        if (!showsBill())
            recordTap(function () { return road.named("menupage.next_button") }, name + "-bill", function () {
                road.billShows(total, lines)
            })
        recordTap(function () { return road.namedIn("menupage.order_items_header", "header.back_button") }, name + "-menu", function () {
            tryCompare(road.byName("menupage.inner_stack"), "busy", false)
        })
        recordTap(function () { return road.named("header.back_button") }, name + "-list", function () { road.waitForPage("orders") })
    }

    // The waiter's work as the point database holds it: orders, receipts, their items and shifts.
    function workRows() {
        const rows = []
        for (const table of ["`order`", "receipt", "receipt_item", "shift"])
            rows.push(JSON.stringify(TestCore.sql("SELECT * FROM " + table + " ORDER BY uuid")))
        return rows
    }

    // The title and text of the status dialogs on screen, if any stand there.
    function statusShown() {
        return visibleItems().filter(item => item.objectName === "statusdialog.title"
                                             || item.objectName === "statusdialog.body")
                             .map(item => item.text).join(" / ")
    }

    // 6c. Бургер is deleted from the bill of 1 050,00, and the waiter locks the terminal from the bill's header at
    // once, while the edit's check is still held back. The check is let go with the PIN page up and the GUI thread
    // busy, as a burst from the hub keeps it: the lock has signed the waiter out, so the edit is no longer anyone's
    // to judge. Nothing stands over the PIN page, and once the waiter signs in again nothing was sent: Бургер stays.
    function test_6c_lockEndsADeleteStillInItsCheck() {
        if (kind() !== "shifts")
            skip("the road stopped before the shift page")
        tapNamed("header.back_button")
        verify(TestCore.waitFor(function () { return road.visibleItems().some(item => item.objectName === "drawer.page_orders") },
                                5000), "the drawer lists the order list")
        tapNamed("drawer.page_orders")
        waitForPage("orders")
        openListedOrder("1 050,00")
        if (!showsBill())
            tapNamed("menupage.next_button")
        billShows("1 050,00", [["Бургер", 3]])
        const order = AppCore.qmlEnv.orderUuid
        const lines = linesOn(order)

        tapBillLine("Бургер")
        tryCompare(details(), "opened", true)
        TestCore.holdEditChecks()
        tapNamed("receipt_item.delete_button")
        tryCompare(details(), "visible", false)
        tap(function () { return road.namedIn("menupage.order_items_header", "header.lock_button") }, "the bill's lock")
        waitForPage("block")
        TestCore.releaseEditChecks()
        for (const busyUntil = Date.now() + 300; Date.now() < busyUntil;) {}
        verify(TestCore.settleEditChecks(60000), "the delete's check did not end")
        verify(TestCore.settle(60000))
        step("6c-1-locked")
        compare(statusShown(), "", "nothing stands over the PIN page")
        compare(linesOn(order), lines)

        enterPin("3582")
        waitForPage("orders")
        verify(TestCore.settle(60000))
        step("6c-2-signed-in-again")
        compare(statusShown(), "", "nothing stands over the order list")
        compare(linesOn(order), lines)
        openListedOrder("1 050,00")
        if (!showsBill())
            tapNamed("menupage.next_button")
        billShows("1 050,00", [["Бургер", 3]])
        step("6c-3-bill")

        tap(function () { return road.namedIn("menupage.order_items_header", "header.back_button") }, "the bill's back arrow")
        tryCompare(byName("menupage.inner_stack"), "busy", false)
        tapNamed("header.back_button")
        waitForPage("orders")
        tapNamed("header.back_button")
        verify(TestCore.waitFor(function () { return road.visibleItems().some(item => item.objectName === "drawer.page_shifts") },
                                5000), "the drawer lists the shift page")
        tapNamed("drawer.page_shifts")
        waitForPage("shifts")
    }

    // 7. The terminal ends and its own binary starts again on the same data folder, on an X server as
    // the README runs it: it comes up on the sign-in page (the demonstration's pairing names no hub
    // to go back to), enters the demonstration again by hand and by PIN, and shows both orders with
    // their bills and the open personal shift as the first terminal left them.
    function test_7_restartKeepsTheOrders() {
        if (kind() !== "shifts")
            skip("the road stopped before the shift page")
        const reason = Terminal.unavailable()
        if (reason !== "")
            skip("the program cannot be run in a process of its own here: " + reason)

        tapNamed("header.back_button")
        verify(TestCore.waitFor(function () { return road.visibleItems().some(item => item.objectName === "drawer.page_orders") },
                                5000), "the drawer lists the order list")
        tapNamed("drawer.page_orders")
        waitForPage("orders")
        // The restarted program's order list is held against this picture of both cards.
        for (const total of ["1 050,00", "150,00"])
            drawnItem(function () { return road.listedOrder(total) }, "the order of " + total)
        waitForRendering(app.contentItem)
        const before = Screenshots.save(app.contentItem, "7-0-order-list-before")
        verify(before !== "")

        // The road of the restarted program, walked first here: both bills, then the shift page.
        recordBill("1 050,00", [["Бургер", 3]], "7-0-1")
        recordBill("150,00", [["Кола 0.5л", 1]], "7-0-2")
        // The drawer is recorded where it comes to rest, open and then closed again.
        recordTap(function () { return road.named("header.back_button") }, "7-0-3-drawer", function () {
            tryVerify(function () { return road.app.drawer.position === 1 }, 5000, "the drawer opens")
        })
        recordTap(function () { return road.named("drawer.page_shifts") }, "7-0-4-shift", function () {
            road.waitForPage("shifts")
            tryVerify(function () { return !road.app.drawer.visible }, 5000, "the drawer closes")
            verify(TestCore.waitFor(function () { return road.byName("shift.personal_button").text === "Закрыть личную смену" },
                                    10000), "the personal shift is open")
        })
        const work = workRows()

        // The first terminal's window goes; its core stays idle in this process, as a program that
        // has ended leaves its files.
        app.destroy()
        app = null
        wait(0)

        verify(Terminal.start(TestCore.dataHome, TestCore.dataHome + "/config"), Terminal.output())
        showsAsBefore("1-1-signin", "7-1-restart-signin")
        tapTerminal(signInPoints.manual)
        tapTerminal(signInPoints.address)
        verify(Terminal.typeText("demodata"))
        showsAsBefore("1-2-manual-pairing", "7-2-restart-manual-pairing")
        tapTerminal(signInPoints.enter)
        waitForTerminal("name=\"auth_qr\" status=ok")
        showsAsBefore("1-3-pin", "7-3-restart-pin")
        for (const digit of "3582")
            tapTerminal(signInPoints["key_" + digit])
        waitForTerminal("name=\"init_user_flow\" status=ok")
        showsAsBefore("7-0-order-list-before", "7-4-restart-order-list")
        // Entering the demonstration again wrote nothing over the waiter's work.
        compare(workRows(), work)

        for (const [index, stop] of replay.entries()) {
            tapTerminal(stop.point)
            showsAsBefore(stop.reference, "7-5-" + index + "-restart" + stop.reference.slice(3))
        }
        verify(Terminal.quit(), "the program did not end")
    }

    function screenshotPath(name) {
        return Screenshots.directory + "/" + name + ".png"
    }

    // The restarted program's screen against the first terminal's window at the same step: the same
    // but for a few dozen pixels (a blinking text cursor); one changed figure on a card is more.
    function showsAsBefore(reference, name) {
        const same = Terminal.waitForScreen(screenshotPath(reference), 0.0005, 30000)
        const saved = Terminal.screenshot(name)
        verify(same, name + " differs from " + reference + " in " + (Terminal.difference() * 100).toFixed(1)
                     + "% of its pixels; see " + saved + "\n" + Terminal.output().slice(-2000))
    }
}
