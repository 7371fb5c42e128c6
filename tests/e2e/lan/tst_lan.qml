import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest
import vl4AppTest
import vl4E2E
import "../drawn.js" as Drawn

// The waiter's terminal linked to the point's main cash desk on loopback. The cash desk is the test
// hub in a process of its own over its own data folder with the demonstration point and two more
// tables from the cloud; the terminal is the program's own binary in a fresh data folder on an X
// server of its own, paired by hand (address, port, code), signed in by PIN; an order on "Стол 1"
// gets three dishes from its screen. The order, its items and its number are then the same in both
// point databases, and the cash desk's order list shows it. Then the cash desk deletes a table while
// the terminal's table choice stands open, and the terminal's order goes on the table chosen. Last,
// the terminal is switched on again, and the cash desk adds a table before all the others ahead of
// the waiter's first new order: the order goes on that table, the first of the list.
//
// The terminal is tapped at the points where this process's own window, walked over the same screens
// on the demonstration point first, has the controls: the same QML at the same size puts them there.
TestCase {
    id: lan
    name: "Lan"
    when: windowShown

    property var app: null
    property var points: ({})
    readonly property var dishes: ["Бургер", "Пицца", "Кола 0.5л"]
    readonly property string linkHome: TestCore.dataHome + "/link"

    function centre(item) {
        return item.mapToItem(null, item.width / 2, item.height / 2)
    }

    function kind() {
        return app.kindOf(app.activePage)
    }

    function waitForPage(expected) {
        const stack = findChild(app.contentItem, "main.stack")
        verify(TestCore.waitFor(function () { return lan.kind() === expected && !stack.busy }, 20000),
               "waiting for " + expected + ", on " + kind())
        waitForRendering(app.contentItem)
    }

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

    function byText(text) {
        return visibleItems().find(item => item.text === text)
    }

    function byTextStart(prefix) {
        return visibleItems().filter(item => typeof item.text === "string" && item.text.startsWith(prefix))
    }

    // The control that `find` gives, once it is drawn and has kept its place (drawn.js), noted under the
    // key for the terminal: its centre, the window's picture, and the control's area in it (or the area
    // of what `pictured` gives, for a text field whose input is only as wide as its text), which the
    // terminal must show so before it is tapped there.
    function note(key, find, pictured) {
        const settled = Drawn.settling(find, function (item) { return Drawn.drawn(item, lan.app, lan.visibleItems()) })
        tryVerify(settled.check, 10000, key + " is drawn")
        const item = settled.item
        const at = centre(item)
        const picture = Screenshots.save(app.contentItem, "point-" + key)
        verify(picture !== "", key)
        points[key] = Object.assign({ x: at.x, y: at.y, picture: picture }, Drawn.area(pictured ? pictured() : item, app))
        return item
    }

    function step(name) {
        waitForRendering(app.contentItem)
        verify(Screenshots.save(app.contentItem, name) !== "", name)
    }

    // A table of the demonstration's hall as the cloud sends it.
    function table(number) {
        return { "id": number, "uuid": "lan-table-" + number, "hall_uuid": "demo-hall-uuid-1", "name": "Стол " + number,
                 "x": 10 + 140 * number, "y": 10, "width": 120, "height": 80, "shape": "rect", "max_guests": 4,
                 "created_at": 0, "updated_at": 0 }
    }

    function initTestCase() {
        verify(Hub.start(), "the cash desk did not start: " + Hub.output())
        // The terminal has them with the point's first synchronisation.
        for (const number of [3, 4])
            compare(Hub.changeFromCloud("table", table(number)), ["table"], "Стол " + number + ": " + Hub.output())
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
        Hub.quit()
    }

    // 1. This process's window over the demonstration point, from the sign-in page to the menu of a
    // new order on "Стол 1": where each control is, and what each screen looks like before the order
    // has items.
    function test_1_screensOfTheTerminal() {
        waitForPage("auth")
        step("1-1-signin")
        mouseClick(note("manual", function () { return lan.byText("Ручной ввод") }))
        // A field is tapped in its input, which is only as wide as its text, and pictured whole.
        const noteField = function (key, name) {
            return note(key, function () {
                const field = lan.named(name)
                return field ? field.textField : null
            }, function () { return lan.named(name) })
        }
        noteField("port", "manualauth.port")
        noteField("code", "manualauth.code")
        const address = noteField("address", "manualauth.ip")
        mouseClick(address)
        tryCompare(address, "activeFocus", true)
        verify(Keyboard.typeText(address, "demodata"))
        mouseClick(note("enter", function () { return lan.byText("Войти") }))
        waitForPage("block")
        step("1-2-pin")
        for (const digit of "3582")
            mouseClick(note("key_" + digit, function () { return lan.named("numpad.key_" + digit) }))
        waitForPage("orders")
        step("1-3-orders")

        mouseClick(note("create", function () { return lan.named("orderpage.create_button") }))
        verify(TestCore.waitFor(function () { return lan.byText("Выберите стол") !== undefined }, 10000), "the tables are offered")
        step("1-4-tables")
        const tables = note("tables", function () { return lan.byTextStart("Стол 1")[0] })
        const chosen = byTextStart("Стол 1").length
        mouseClick(tables)
        verify(TestCore.waitFor(function () { return lan.byTextStart("Стол 2").length > 0 }, 5000), "Стол 2 is offered")
        step("1-5-table-list")
        // The list's row of Стол 1 comes after the texts of the field that shows the table chosen.
        mouseClick(note("table_1", function () {
            const shown = lan.byTextStart("Стол 1")
            return shown.length > chosen ? shown[shown.length - 1] : null
        }))
        tryVerify(function () { return lan.byTextStart("Стол 2").length === 0 })
        mouseClick(note("proceed", function () { return lan.byText("Продолжить") }))
        waitForPage("menu")
        note("back", function () { return lan.named("header.back_button") })
        step("1-6-order-editor")
        mouseClick(note("category", function () { return lan.byText("Основное меню") }))
        for (const dish of dishes)
            note(dish, function () { return lan.byText(dish) })
        step("1-7-menu")
    }

    function screenshotPath(name) {
        return Screenshots.directory + "/" + name + ".png"
    }

    // Taps the terminal where step 1 found the control, once the terminal shows the control there as this
    // window drew it (a few pixels may differ: a blinking text cursor) and its screen has come to rest.
    function tapTerminal(key) {
        const point = points[key]
        verify(point, "step 1 did not find " + key)
        if (!Terminal.waitForArea(point.picture, point.left, point.top, point.width, point.height, 0.01, 30000))
            fail("the terminal does not show " + key + " there: it differs in " + (Terminal.difference() * 100).toFixed(1)
                 + "% of its pixels; see " + Terminal.screenshot("x-untapped-" + key) + "\n" + Terminal.output().slice(-2000))
        verify(Terminal.waitForStillScreen(20000), "the terminal's screen does not come to rest")
        verify(Terminal.tap(point.x, point.y))
    }

    function logged(text) {
        return Terminal.output().split(text).length - 1
    }

    // Waits until the terminal has logged the text that many times in all.
    function waitForTerminal(text, times) {
        verify(TestCore.waitFor(function () { return lan.logged(text) >= (times || 1) }, 30000),
               "the terminal did not log " + text + " " + (times || 1) + " time(s):\n" + Terminal.output().slice(-3000))
    }

    // The terminal's screen as this process's window showed the same step (a few dozen pixels may
    // differ: a blinking text cursor); saved under the terminal's own step name.
    function showsAsHere(reference, name) {
        const same = Terminal.waitForScreen(screenshotPath(reference), 0.0005, 30000)
        const saved = Terminal.screenshot(name)
        verify(same, name + " differs from " + reference + " in " + (Terminal.difference() * 100).toFixed(1)
                     + "% of its pixels; see " + saved + "\n" + Terminal.output().slice(-2000))
    }

    function terminalStep(name) {
        verify(Terminal.waitForStillScreen(20000), "the terminal's screen does not come to rest")
        verify(Terminal.screenshot(name) !== "", name)
    }

    // 2. The terminal's own binary, paired to the cash desk by its manual form, signs in by PIN,
    // opens "Стол 1" and adds three dishes.
    function test_2_orderFromTheLinkedTerminal() {
        if (!points.Бургер)
            skip("step 1 did not reach the menu")
        const reason = Terminal.unavailable()
        if (reason !== "")
            skip("the program cannot be run in a process of its own here: " + reason)

        verify(Terminal.start(lan.linkHome, lan.linkHome + "/config"), Terminal.output())
        showsAsHere("1-1-signin", "2-1-signin")
        tapTerminal("manual")
        tapTerminal("address")
        verify(Terminal.typeText(Hub.host))
        // The port field holds a default port: it is emptied first.
        tapTerminal("port")
        verify(Terminal.pressKey("End"))
        verify(Terminal.pressKey("BackSpace", 8))
        verify(Terminal.typeText(String(Hub.port)))
        const code = Hub.pairingCode()
        verify(/^[0-9]{6}$/.test(code), "pairing code " + code)
        tapTerminal("code")
        verify(Terminal.typeText(code))
        terminalStep("2-2-manual-pairing")
        tapTerminal("enter")
        waitForTerminal("name=\"auth_qr\" status=ok")
        // The first synchronisation with the cash desk brings the point's rows, then the PIN.
        showsAsHere("1-2-pin", "2-3-pin")
        for (const digit of "3582")
            tapTerminal("key_" + digit)
        waitForTerminal("name=\"init_user_flow\" status=ok")
        showsAsHere("1-3-orders", "2-4-orders")

        tapTerminal("create")
        showsAsHere("1-4-tables", "2-5-tables")
        tapTerminal("tables")
        // (the list's arrow turns as it opens: the screens are compared once it has come to rest)
        terminalStep("2-6-table-list")
        tapTerminal("table_1")
        tapTerminal("proceed")
        waitForTerminal("name=\"create_order\" status=ok")
        showsAsHere("1-6-order-editor", "2-7-order-editor")
        tapTerminal("category")
        showsAsHere("1-7-menu", "2-8-menu")
        // Each dish once the terminal has added the one before, as a waiter looks before tapping again.
        for (let i = 0; i < dishes.length; ++i) {
            tapTerminal(dishes[i])
            waitForTerminal("name=\"create_receipt_item\" status=ok", i + 1)
        }
        terminalStep("2-9-items")
        tapTerminal("back")
        waitForTerminal("name=\"reset_selected_order\" status=ok")
        terminalStep("2-10-order-list")
    }

    function orderRows(database) {
        const rows = Hub.rows(database, "SELECT uuid, number, table_uuid, shift_uuid, created_by FROM \"order\" "
                                        + "WHERE deleted_at IS NULL")
        verify(!rows.length || rows[0].error === undefined, JSON.stringify(rows))
        return rows
    }

    function itemRows(database, orderUuid) {
        const rows = Hub.rows(database, "SELECT ri.uuid, m.name, ri.price, ri.quantity FROM receipt_item ri "
                                        + "JOIN receipt r ON r.uuid = ri.receipt_uuid LEFT JOIN menu m ON m.id = ri.menu_id "
                                        + "WHERE r.order_uuid = '"
                                        + orderUuid + "' AND ri.deleted_at IS NULL ORDER BY m.name")
        verify(!rows.length || rows[0].error === undefined, JSON.stringify(rows))
        return rows
    }

    // 3. The cash desk holds the order as the terminal made it: one order on "Стол 1" with its three
    // dishes in its point database and in its order list, under the one number both sides know.
    function test_3_theCashDeskHoldsTheOrder() {
        if (logged("name=\"create_receipt_item\" status=ok") < dishes.length)
            skip("step 2 did not add the dishes")
        const linkDatabase = Hub.findDatabase(lan.linkHome)
        verify(linkDatabase !== "", "the terminal has no point database under " + lan.linkHome)
        const linked = orderRows(linkDatabase)
        compare(linked.length, 1, JSON.stringify(linked))
        const order = linked[0]
        compare(order.table_uuid, "demo-table-uuid-1")
        verify(order.number > 0, "the order has a number: " + JSON.stringify(order))
        compare(itemRows(linkDatabase, order.uuid).map(item => item.name), ["Бургер", "Кола 0.5л", "Пицца"])

        // The terminal hands its changes to the cash desk as they come: wait for the last dish there.
        verify(TestCore.waitFor(function () { return lan.itemRows(Hub.databasePath, order.uuid).length === 3 }, 30000),
               "the cash desk's database has the order's three dishes: "
               + JSON.stringify(itemRows(Hub.databasePath, order.uuid)))
        const held = orderRows(Hub.databasePath)
        compare(held.length, 1, JSON.stringify(held))
        compare(held[0].uuid, order.uuid)
        compare(held[0].number, order.number)
        compare(held[0].table_uuid, order.table_uuid)
        compare(held[0].shift_uuid, order.shift_uuid)
        compare(JSON.stringify(itemRows(Hub.databasePath, order.uuid)), JSON.stringify(itemRows(linkDatabase, order.uuid)))

        // The cash desk's own order list follows its database: the order, its table, its number and
        // its total of 950,00.
        let listed = []
        verify(TestCore.waitFor(function () {
            listed = Hub.orders()
            return listed.length === 1 && listed[0].totalAmount === 95000
        }, 30000), "the cash desk's order list: " + JSON.stringify(listed))
        compare(listed[0].orderUuid, order.uuid)
        compare(listed[0].orderNumber, Number(order.number))
        compare(listed[0].tableName, "Стол 1")
    }

    function orderUuids(database) {
        return orderRows(database).map(order => order.uuid)
    }

    // 4. The terminal's table choice stands open over "Стол 1" to "Стол 4" with the keys on "Стол 3"
    // when the cash desk deletes "Стол 1" and opens an order, which reloads the terminal's tables: the
    // keys stay on "Стол 3", Enter takes it, and "Продолжить" makes the order on it.
    function test_4_tableChosenWhileTheCashDeskDeletesOneBeforeIt() {
        if (logged("name=\"reset_selected_order\" status=ok") < 1)
            skip("step 2 did not come back to the order list")
        const linkDatabase = Hub.findDatabase(lan.linkHome)
        tapTerminal("create")
        terminalStep("4-1-tables")
        tapTerminal("tables")
        verify(Terminal.waitForStillScreen(20000), "the terminal's list does not come to rest")
        verify(Terminal.pressKey("Down", 2))
        verify(Terminal.waitForStillScreen(20000), "the terminal's list does not come to rest")
        const keysOnTable3 = Terminal.screenshot("4-2-keys-on-table-3")
        verify(keysOnTable3 !== "")

        compare(Hub.changeFromCloud("table", { "uuid": "demo-table-uuid-1", "deleted_at": new Date().toISOString() }),
                ["table"], Hub.output())
        const hubOrder = Hub.openOrder("lan-table-4")
        verify(hubOrder !== "", "the cash desk opened no order: " + Hub.output())
        verify(TestCore.waitFor(function () { return lan.orderUuids(linkDatabase).indexOf(hubOrder) >= 0 }, 30000),
               "the terminal has the cash desk's order")
        // The list has lost "Стол 1" and the order list behind the dialog has the cash desk's order.
        verify(TestCore.waitFor(function () { return !Terminal.waitForScreen(keysOnTable3, 0.0005, 100) }, 30000),
               "the terminal's screen stays as it was")
        terminalStep("4-3-table-1-deleted")
        verify(Terminal.pressKey("Return"))
        terminalStep("4-4-table-chosen")
        const known = orderUuids(linkDatabase)
        tapTerminal("proceed")
        waitForTerminal("name=\"create_order\" status=ok", 2)
        terminalStep("4-5-order-editor")
        const made = orderRows(linkDatabase).filter(order => known.indexOf(order.uuid) < 0)
        compare(made.length, 1, JSON.stringify(made))
        compare(made[0].table_uuid, "lan-table-3", "the order is on the table chosen")
        verify(TestCore.waitFor(function () {
            return lan.orderRows(Hub.databasePath).some(order => order.uuid === made[0].uuid && order.table_uuid === "lan-table-3")
        }, 30000), "the cash desk holds the order on the table chosen")
    }

    // 5. The terminal is switched on again, and comes up on its order list. Before the waiter's
    // first "Новый заказ" the cash desk adds "Стол 0", which sorts before every table, and opens an
    // order, which reloads the terminal's tables: the table choice opens on "Стол 0", the first row,
    // and "Продолжить" makes the order there.
    function test_5_firstTableAddedBeforeTheFirstNewOrder() {
        if (logged("name=\"create_order\" status=ok") < 2)
            skip("step 4 did not make its order")
        const linkDatabase = Hub.findDatabase(lan.linkHome)
        verify(Terminal.quit(), "the terminal did not end")
        verify(Terminal.restart(), Terminal.output())
        // Signed in still, it comes up on the order list.
        waitForTerminal("name=\"init_user_flow\" status=ok", 2)
        verify(Terminal.waitForStillScreen(20000), "the terminal's order list does not come to rest")
        const orderList = Terminal.screenshot("5-2-orders")
        verify(orderList !== "")

        const first = Object.assign(table(0), { "id": 5 })
        compare(Hub.changeFromCloud("table", first), ["table"], Hub.output())
        const hubOrder = Hub.openOrder("lan-table-4")
        verify(hubOrder !== "", "the cash desk opened no order: " + Hub.output())
        verify(TestCore.waitFor(function () { return lan.orderUuids(linkDatabase).indexOf(hubOrder) >= 0 }, 30000),
               "the terminal has the cash desk's order")
        // The order list has the cash desk's order, and the tables have been read again with it.
        verify(TestCore.waitFor(function () { return !Terminal.waitForScreen(orderList, 0.0005, 100) }, 30000),
               "the terminal's order list stays as it was")
        terminalStep("5-3-orders-with-the-cash-desks")

        tapTerminal("create")
        terminalStep("5-4-tables")
        const known = orderUuids(linkDatabase)
        tapTerminal("proceed")
        waitForTerminal("name=\"create_order\" status=ok", 3)
        terminalStep("5-5-order-editor")
        const made = orderRows(linkDatabase).filter(order => known.indexOf(order.uuid) < 0)
        compare(made.length, 1, JSON.stringify(made))
        compare(made[0].table_uuid, "lan-table-0", "the order is on the first table")
        verify(TestCore.waitFor(function () {
            return lan.orderRows(Hub.databasePath).some(order => order.uuid === made[0].uuid && order.table_uuid === "lan-table-0")
        }, 30000), "the cash desk holds the order on the first table")
    }

    // 6. Both programs end as the system ends them.
    function test_6_bothEnd() {
        if (logged("name=\"create_receipt_item\" status=ok") < dishes.length)
            skip("step 2 did not add the dishes")
        verify(Terminal.quit(), "the terminal did not end")
        verify(Hub.quit(), "the cash desk did not end: " + Hub.output())
    }
}
