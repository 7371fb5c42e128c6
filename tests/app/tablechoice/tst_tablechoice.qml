import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// The table choice over the program's own table model, on the demonstration point with fourteen
// tables, "Стол 1" to "Стол 14", in its hall. The hub changes the tables beneath the dialog as its
// feed reaches this terminal, and then makes an order, which is what reloads the model; the model
// gives its rows no key, so each reload rewrites its rows in place. The order editor's table change
// reads the same model while the order list, where it loads, is gone.
TestCase {
    id: testCase
    name: "TableChoice"
    when: windowShown
    visible: true
    width: 375
    height: 812

    readonly property string hall: "demo-hall-uuid-1"
    readonly property var model: AppCore.orderPage.tableViewModel
    // The model's roles idRole and titleRole.
    readonly property int idRole: 257
    readonly property int titleRole: 268
    property string shift: ""
    property int hubOrders: 0

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: dialogComponent
        ComboBoxDialog {
            model: testCase.model
            textRole: "titleRole"
            text: "Выберите стол"
        }
    }

    // The order editor as the root window shows it, and the window's status dialog, where the
    // actions tell what they refused.
    StackView {
        id: rootStack
        width: testCase.width
        height: testCase.height
    }

    Component {
        id: menuPageComponent
        MenuPage {}
    }

    StatusDialog {
        objectName: "main.status_dialog"
    }

    readonly property Item overlay: Overlay.overlay

    function sqlOk(statement, values) {
        const rows = TestCore.sql(statement, values || [])
        verify(rows.length === 0 || rows[0].error === undefined, statement + " → " + JSON.stringify(rows))
        return rows
    }

    function flowOk(name, args) {
        const answer = TestCore.dispatch(name, args || {})
        verify(answer.ok, name + " → " + JSON.stringify(answer))
    }

    function fromHub(table, body) {
        const applied = TestCore.applyFromHub(table, body)
        verify(applied.ok, table + " " + JSON.stringify(body) + " → " + JSON.stringify(applied))
    }

    // The uuid of "Стол n" and of the bar table the hub adds before them.
    function tableId(name) {
        if (name === "Бар 1")
            return "table-bar"
        const number = Number(name.replace("Стол ", ""))
        return number <= 2 ? "demo-table-uuid-" + number : "table-" + number
    }

    function title(name) {
        return name + " — Основной зал"
    }

    function now() {
        return new Date().toISOString()
    }

    function modelIds() {
        const ids = []
        for (let i = 0; i < model.rowCount(); ++i)
            ids.push(model.data(model.index(i, 0), idRole))
        return ids
    }

    function titleOf(id) {
        for (let i = 0; i < model.rowCount(); ++i) {
            if (model.data(model.index(i, 0), idRole) === id)
                return model.data(model.index(i, 0), titleRole)
        }
        return undefined
    }

    // The hub makes an order; the model reloads on it.
    function hubMakesAnOrder() {
        ++hubOrders
        fromHub("order", { "uuid": "hub-order-" + hubOrders, "number": String(100 + hubOrders), "shift_uuid": shift,
                           "table_uuid": tableId("Стол 10"), "status": "new", "created_at": 0, "updated_at": 0 })
    }

    function fourteenTables() {
        const ids = []
        for (let i = 1; i <= 14; ++i)
            ids.push(tableId("Стол " + i))
        return ids
    }

    function initTestCase() {
        flowOk("auth_qr", { "host_ip": "demodata" })
        // The waiter may edit his orders, their table among them.
        sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
        flowOk("init_user_flow", { "code": "3582" })
        shift = sqlOk("SELECT uuid FROM shift WHERE type = 'general' ORDER BY id DESC LIMIT 1")[0].uuid
        verify(shift !== "")
        for (let i = 3; i <= 14; ++i)
            fromHub("table", { "id": i, "uuid": tableId("Стол " + i), "hall_uuid": hall, "name": "Стол " + i,
                               "x": 10, "y": 10 + 100 * i, "width": 120, "height": 80, "shape": "rect",
                               "max_guests": 4, "created_at": 0, "updated_at": 0 })
        // Added later by the hub, before every other table.
        fromHub("table", { "id": 15, "uuid": tableId("Бар 1"), "hall_uuid": hall, "name": "Бар 1", "x": 10, "y": 10,
                           "width": 120, "height": 80, "shape": "rect", "max_guests": 4, "created_at": 0,
                           "updated_at": 0, "deleted_at": now() })
        // The order editor offers the table change where the point seats its guests at tables.
        const stored = sqlOk("SELECT value FROM config WHERE key = 'point'")
        const point = stored.length > 0 ? JSON.parse(stored[0].value) : {}
        point.is_module_tables = true
        sqlOk("INSERT OR REPLACE INTO config (key, value, updated_at) VALUES ('point', ?, 0)", [JSON.stringify(point)])
        AppCore.env.updateEnv()
        AppCore.mainCompleted(testCase)
    }

    // Every case starts on the order list over the fourteen tables as they were.
    function init() {
        AppCore.orderPage.enabled()
        for (let i = 1; i <= 14; ++i)
            fromHub("table", { "uuid": tableId("Стол " + i), "name": "Стол " + i, "deleted_at": null })
        fromHub("table", { "uuid": tableId("Бар 1"), "deleted_at": now() })
        hubMakesAnOrder()
        tryVerify(() => JSON.stringify(modelIds()) === JSON.stringify(fourteenTables()), 20000,
                  "the model holds the fourteen tables: " + JSON.stringify(modelIds()))
        // No reload of the model is still on its way.
        verify(TestCore.settle())
    }

    // The open list's rows drawn apart, once the list has laid out its rows where the model's changes
    // put them.
    function drawnRows(list) {
        tryVerify(() => {
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.index !== i)
                    return false
            }
            return true
        }, 5000, "the list lays out its changed rows")
        const drawn = []
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i)
            if (row && Qt.colorEqual(findChild(row, "vlcomboboxdelegate.background").color, Theme.colorBrand))
                drawn.push(i)
        }
        return drawn
    }

    function openList(combo) {
        mouseClick(combo)
        tryCompare(combo.popup, "opened", true)
        waitForRendering(testCase)
    }

    function pressDownTo(combo, index) {
        for (let i = 0; i < 40 && combo.highlightedIndex < index; ++i)
            keyClick(Qt.Key_Down)
    }

    // The model holds the hub's change.
    function holdsChange(data) {
        const ids = modelIds()
        if (data.deleted)
            return ids.indexOf(tableId(data.deleted)) < 0
        if (data.added)
            return ids.indexOf(tableId(data.added)) >= 0
        return titleOf(tableId(data.renamed[0])) === title(data.renamed[1])
    }

    function test_tablesChangeUnderTheDialog_data() {
        const changes = [
            { name: "a table before it deleted", chosen: "Стол 6", deleted: "Стол 2" },
            { name: "a table added before it", chosen: "Стол 6", added: "Бар 1" },
            { name: "a table after it deleted", chosen: "Стол 6", deleted: "Стол 9" },
            { name: "a table before it renamed past it", chosen: "Стол 6", renamed: ["Стол 3", "Стол 30"] },
            { name: "the table itself renamed past the others", chosen: "Стол 6", renamed: ["Стол 6", "Стол 16"] },
            { name: "the table itself deleted", chosen: "Стол 6", deleted: "Стол 6" },
            { name: "the last table chosen, a table before it deleted", chosen: "Стол 14", deleted: "Стол 2" },
            { name: "the last table chosen and deleted", chosen: "Стол 14", deleted: "Стол 14" }
        ]
        const rows = []
        for (const state of ["keys", "entry", "closed"]) {
            const label = { keys: "open, the keys on it", entry: "open, no row drawn", closed: "closed" }[state]
            for (const change of changes)
                rows.push(Object.assign({ tag: label + ": " + change.name, state: state }, change))
        }
        return rows
    }

    // The table chosen stays chosen, whatever the hub changes beneath the dialog; once it is gone, a
    // table the list has is shown and handed on. At most one row is drawn apart, and Enter and
    // "Продолжить" hand on the table shown.
    function test_tablesChangeUnderTheDialog(data) {
        const dialog = createTemporaryObject(dialogComponent, testCase)
        const accepted = createTemporaryObject(spyComponent, testCase, { target: dialog, signalName: "acceptClicked" })
        dialog.open()
        tryCompare(dialog, "opened", true)
        const combo = findChild(dialog.contentItem, "comboboxdialog.combo")
        const list = combo.popup.contentItem
        const field = findChild(combo, "vlcombobox.text")
        const chosenIndex = fourteenTables().indexOf(tableId(data.chosen))
        openList(combo)
        pressDownTo(combo, chosenIndex)
        compare(drawnRows(list), [chosenIndex], "drawn before the change")
        if (data.state !== "keys") {
            keyClick(Qt.Key_Return)
            tryCompare(combo.popup, "visible", false)
            compare(field.text, title(data.chosen), "chosen before the change")
            if (data.state === "entry") {
                openList(combo)
                compare(drawnRows(list), [], "drawn before the change")
            }
        }

        if (data.deleted)
            fromHub("table", { "uuid": tableId(data.deleted), "deleted_at": now() })
        if (data.added)
            fromHub("table", { "uuid": tableId(data.added), "deleted_at": null })
        if (data.renamed)
            fromHub("table", { "uuid": tableId(data.renamed[0]), "name": data.renamed[1] })
        hubMakesAnOrder()
        tryVerify(() => holdsChange(data), 20000, "the model reloads on the hub's order: " + JSON.stringify(modelIds()))
        const gone = data.deleted === data.chosen

        // The table the list should hold on to: the one chosen, or, once it is gone, the one shown.
        let wanted = tableId(data.chosen)
        if (data.state === "closed") {
            waitForRendering(testCase)
        } else {
            const drawn = drawnRows(list)
            if (data.state === "keys") {
                compare(drawn.length, 1, "rows drawn after the change: " + JSON.stringify(drawn))
                if (gone)
                    wanted = combo.valueAt(drawn[0])
                compare(combo.valueAt(drawn[0]), wanted, "the row drawn")
            } else {
                compare(drawn, [], "rows drawn after the change")
            }
        }
        if (gone && data.state !== "keys")
            wanted = combo.currentValue
        verify(modelIds().indexOf(wanted) >= 0, "a table the list has is chosen: " + wanted)
        const wantedTitle = titleOf(wanted)
        Screenshots.save(testCase, "tablechoice-" + data.state + "-" + data.name.replace(/[^a-z0-9]+/g, "-"))
        // Nothing is chosen before Enter: the keys leave the entry on the list's first row.
        const entry = data.state === "keys" ? modelIds()[0] : wanted
        compare(combo.currentValue, entry, "the entry chosen")
        compare(field.text, titleOf(entry), "the field shows the entry chosen")

        if (data.state === "closed") {
            mouseClick(findChild(dialog.contentItem, "statusdialog.accept_button"))
            compare(accepted.count, 1)
            compare(accepted.signalArguments[0][0], wanted, "\"Продолжить\" hands on the table chosen")
            openList(combo)
            compare(drawnRows(list), [], "drawn on the list opened again")
        }
        keyClick(Qt.Key_Return)
        tryCompare(combo.popup, "visible", false)
        compare(field.text, wantedTitle, "the field shows the table Enter took")
        mouseClick(findChild(dialog.contentItem, "statusdialog.accept_button"))
        compare(accepted.signalArguments[accepted.count - 1][0], wanted, "\"Продолжить\" hands on the table shown")
    }

    function acceptButton(dialog) {
        return findChild(dialog.contentItem, "statusdialog.accept_button")
    }

    // The hub's change before the dialog opens again, with the hub's order that reloads the model
    // after each step.
    function hubChangesTheFirstTable(change) {
        if (change === "added") {
            fromHub("table", { "uuid": tableId("Бар 1"), "deleted_at": null })
            hubMakesAnOrder()
            tryVerify(() => modelIds()[0] === tableId("Бар 1"), 20000, "Бар 1 comes first: " + JSON.stringify(modelIds()))
            return
        }
        fromHub("table", { "uuid": tableId("Стол 1"), "deleted_at": now() })
        hubMakesAnOrder()
        tryVerify(() => modelIds()[0] === tableId("Стол 2"), 20000, "Стол 1 is gone: " + JSON.stringify(modelIds()))
        fromHub("table", { "uuid": tableId("Стол 1"), "deleted_at": null })
        hubMakesAnOrder()
        tryVerify(() => JSON.stringify(modelIds()) === JSON.stringify(fourteenTables()), 20000,
                  "Стол 1 is back: " + JSON.stringify(modelIds()))
    }

    function test_firstRowUntilTheWaiterChooses_data() {
        const changes = [
            { name: "a table added before every other", change: "added", first: "Бар 1" },
            { name: "the first table deleted and restored", change: "restored", first: "Стол 1" }
        ]
        const rows = []
        for (const change of changes) {
            rows.push(Object.assign({ tag: "the first opening, " + change.name, choice: "none" }, change))
            rows.push(Object.assign({ tag: "a table tapped, then " + change.name, choice: "tapped", kept: "Стол 3" },
                                    change))
        }
        // "Продолжить" over the first row chooses it. (The table chosen, once deleted, gives way to the
        // row in its place, which then stays chosen, as the choice does under the dialog.)
        rows.push(Object.assign({ tag: "the first table accepted as it stood, then " + changes[0].name, choice: "accepted",
                                  kept: "Стол 1" }, changes[0]))
        return rows
    }

    // The dialog is made with the page, long before the waiter opens it. Until he chooses, it stands on
    // the model's first row whatever the hub changes meanwhile, and "Продолжить" hands on that row;
    // what he chose by a tap on its row or by "Продолжить" stays chosen when the dialog opens again.
    function test_firstRowUntilTheWaiterChooses(data) {
        const dialog = createTemporaryObject(dialogComponent, testCase)
        const accepted = createTemporaryObject(spyComponent, testCase, { target: dialog, signalName: "acceptClicked" })
        const combo = findChild(dialog.contentItem, "comboboxdialog.combo")
        const field = findChild(combo, "vlcombobox.text")
        if (data.choice !== "none") {
            dialog.open()
            tryCompare(dialog, "opened", true)
            if (data.choice === "tapped") {
                openList(combo)
                const list = combo.popup.contentItem
                const index = fourteenTables().indexOf(tableId(data.kept))
                tryVerify(() => list.itemAtIndex(index) !== null, 5000, "the row of " + data.kept + " is drawn")
                mouseClick(list.itemAtIndex(index))
                tryCompare(combo.popup, "visible", false)
            }
            compare(field.text, title(data.kept), "chosen before the change")
            mouseClick(acceptButton(dialog))
            compare(accepted.signalArguments[0][0], tableId(data.kept))
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        hubChangesTheFirstTable(data.change)
        verify(TestCore.settle())
        const wanted = data.kept || data.first
        dialog.open()
        tryCompare(dialog, "opened", true)
        waitForRendering(testCase)
        Screenshots.save(testCase, "tablechoice-first-row-" + data.choice + "-" + data.change)
        compare(field.text, title(wanted), "the dialog stands on " + wanted)
        compare(combo.currentValue, tableId(wanted), "the entry chosen")
        mouseClick(acceptButton(dialog))
        compare(accepted.signalArguments[accepted.count - 1][0], tableId(wanted), "\"Продолжить\" hands on " + wanted)
    }

    // Whether a shown text of the window's overlay reads exactly so.
    function overlayShows(text, root) {
        const item = root || testCase.overlay
        if (!item || !item.visible)
            return false
        if (item.text === text)
            return true
        for (let i = 0; i < item.children.length; ++i)
            if (overlayShows(text, item.children[i]))
                return true
        return false
    }

    // The order editor's bill over a new order on "Стол 3", the order list gone as the root window
    // replaces it.
    function openBill() {
        flowOk("create_order", { "tableUuid": tableId("Стол 3") })
        tryVerify(() => AppCore.qmlEnv.orderUuid !== "" && AppCore.qmlEnv.tableName === "Стол 3", 10000,
                  "the order on Стол 3 is the current one")
        // The new order has reached the tables while the order list still showed them.
        verify(TestCore.settle())
        AppCore.orderPage.disabled()
        const page = createTemporaryObject(menuPageComponent, rootStack)
        rootStack.push(page, StackView.Immediate)
        tryCompare(page, "visible", true)
        page.innerStack.push(page.orderItems, StackView.Immediate)
        tryCompare(page.innerStack, "currentItem", page.orderItems)
        return page
    }

    // The bill's table change, opened by its pen over the tables it offers.
    function openTableChange(page) {
        const pen = findChild(page.orderItems, "menupage.change_table_button")
        tryVerify(() => pen.visible && pen.enabled, 5000, "the table change is offered")
        waitForRendering(testCase)
        mouseClick(pen)
        const dialog = page.orderItems.tableDialog
        tryCompare(dialog, "opened", true)
        return { page: page, dialog: dialog, combo: findChild(dialog.contentItem, "comboboxdialog.combo") }
    }

    function offeredIds(combo) {
        const ids = []
        for (let i = 0; i < combo.count; ++i)
            ids.push(combo.valueAt(i))
        return ids
    }

    function cleanup() {
        rootStack.clear(StackView.Immediate)
    }

    function test_tableChangeOffersTheTablesThePointHas_data() {
        return [
            { tag: "a table the hub deleted before it opens", before: true },
            { tag: "a table the hub deleted before it opens, with an order since", before: true, order: true },
            { tag: "a table the hub deleted while it stands open", order: true }
        ]
    }

    // The table change lists the tables the point has as it opens, though the model sleeps off the
    // order list, and follows the hub's changes, as the order list does, while it stands open.
    function test_tableChangeOffersTheTablesThePointHas(data) {
        const remaining = fourteenTables().filter(id => id !== tableId("Стол 5"))
        const page = openBill()
        let shown = null
        if (!data.before) {
            shown = openTableChange(page)
            tryVerify(() => JSON.stringify(offeredIds(shown.combo)) === JSON.stringify(fourteenTables()), 20000,
                      "the fourteen tables are offered: " + JSON.stringify(offeredIds(shown.combo)))
        }
        fromHub("table", { "uuid": tableId("Стол 5"), "deleted_at": now() })
        if (data.order)
            hubMakesAnOrder()
        if (data.before) {
            verify(TestCore.settle())
            shown = openTableChange(page)
        }
        tryVerify(() => JSON.stringify(offeredIds(shown.combo)) === JSON.stringify(remaining), 20000,
                  "the tables offered: " + JSON.stringify(offeredIds(shown.combo)))
        openList(shown.combo)
        const list = shown.combo.popup.contentItem
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i)
            verify(!row || row.text !== title("Стол 5"), "Стол 5 is drawn at row " + i)
        }
        Screenshots.save(testCase, "tablechoice-change-" + (data.before ? "before" : "open") + (data.order ? "-order" : ""))
        keyClick(Qt.Key_Escape)
        tryCompare(shown.combo.popup, "visible", false)
        mouseClick(findChild(shown.dialog.contentItem, "statusdialog.reject_button"))
        tryCompare(shown.dialog, "visible", false)
    }

    // The hub deletes the table the waiter chose while the dialog stands open, without an order that
    // would reload the list: "Продолжить" moves nothing, and the waiter is told why.
    function test_moveOntoATableDeletedWhileTheDialogIsOpen() {
        const shown = openTableChange(openBill())
        const order = AppCore.qmlEnv.orderUuid
        tryVerify(() => JSON.stringify(offeredIds(shown.combo)) === JSON.stringify(fourteenTables()), 20000,
                  "the fourteen tables are offered: " + JSON.stringify(offeredIds(shown.combo)))
        openList(shown.combo)
        const list = shown.combo.popup.contentItem
        const index = fourteenTables().indexOf(tableId("Стол 4"))
        tryVerify(() => list.itemAtIndex(index) !== null, 5000, "the row of Стол 4 is drawn")
        mouseClick(list.itemAtIndex(index))
        tryCompare(shown.combo.popup, "visible", false)
        compare(shown.combo.currentValue, tableId("Стол 4"))

        fromHub("table", { "uuid": tableId("Стол 4"), "deleted_at": now() })
        mouseClick(findChild(shown.dialog.contentItem, "statusdialog.accept_button"))
        tryVerify(() => overlayShows("Стол удалён"), 20000, "the waiter is told why")
        verify(overlayShows("Не удалось изменить заказ"))
        waitForRendering(testCase)
        Screenshots.save(testCase, "tablechoice-change-onto-deleted")
        compare(sqlOk("SELECT table_uuid FROM \"order\" WHERE uuid = ?", [order])[0].table_uuid, tableId("Стол 3"),
                "the order stays on its table")
        compare(AppCore.qmlEnv.tableName, "Стол 3")
        verify(TestCore.settle())
        const buttons = []
        const collect = function (item) {
            if (!item || !item.visible)
                return
            if (item.objectName === "statusdialog.accept_button")
                buttons.push(item)
            for (let i = 0; i < item.children.length; ++i)
                collect(item.children[i])
        }
        collect(testCase.overlay)
        verify(buttons.length > 0, "the status dialog has its button")
        mouseClick(buttons[buttons.length - 1])
        tryVerify(() => !overlayShows("Стол удалён"), 5000, "the status dialog closes")
    }
}
