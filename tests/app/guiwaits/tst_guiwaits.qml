import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4GuiWaitTest

// The waiter's taps through the order editor over the real core of a demonstration point, with the
// probe of GUI thread waits on: adding a dish, repeating it, changing its quantity, commenting it,
// choosing a guest and asking for the dish's modifiers each leave the GUI thread free while the
// statements behind them run. A tap that waits for a statement freezes the screen for as long as a
// flow holds the database.
Item {
    id: window
    width: 375
    height: 812

    StackView {
        id: rootStack
        width: DpiSettings.scaling(375)
        height: DpiSettings.scaling(812)
    }

    Component {
        id: pageComponent
        MenuPage {}
    }

    readonly property Item overlay: Overlay.overlay

    TestCase {
        id: road
        name: "GuiWaits"
        when: windowShown

        property var page: null
        readonly property var pageModel: AppCore.menuPage

        function flowOk(name, args) {
            const answer = TestCore.dispatch(name, args || {})
            verify(answer.ok, name + ": " + answer.message + " " + answer.description)
        }

        function sqlOk(statement, values) {
            const rows = TestCore.sql(statement, values || [])
            verify(rows.length === 0 || rows[0].error === undefined, statement + ": " + JSON.stringify(rows))
        }

        // The statements the GUI thread waited for while `tap` ran and its work settled.
        function waitsDuring(tap) {
            const before = GuiWaits.blocked().length
            tap()
            verify(TestCore.settle(20000), "the pool did not settle")
            return GuiWaits.blocked().slice(before)
        }

        // The bill's line of that dish.
        function lineNamed(name) {
            const model = pageModel.receiptItemViewModel
            let found = null
            tryVerify(function () {
                for (let row = 0; row < model.rowCount() && !found; ++row) {
                    const line = model.toJson(model.data(model.index(row, 0), 258))
                    if (line.name === name)
                        found = line
                }
                return found !== null
            }, 10000, "the bill has no " + name)
            return found
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            verify(TestCore.waitFor(function () { return TestCore.recordsLoaded() }, 20000), "the core's records were not loaded")
            sqlOk("INSERT INTO client (id, uuid, firstname, lastname, is_active, is_male, created_at, updated_at)"
                  + " VALUES (901, 'guard-guest', 'Ирина', 'Гостева', 1, 0, 0, 0)")
            // Паста is cooked to a recipe and comes with a sauce to choose: its add waits for the modifiers
            // dialog, and its line keeps the recipe the sauce can be changed for.
            sqlOk("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, created_at, updated_at)"
                  + " VALUES (60, 'guard-nom-60', 'Паста', 'recipe', 'simple', 0, 0), (61, 'guard-nom-61', 'Соус', 'goods', 'simple', 0, 0)")
            sqlOk("INSERT INTO menu (id, uuid, category_id, nomenclature_id, name, price, is_bulk, is_active, is_free_price,"
                  + " sort_position, created_at, updated_at) VALUES (60, 'guard-menu-60', 1, 60, 'Паста', 40000, 0, 1, 0, 4, 0, 0)")
            sqlOk("INSERT INTO recipe (id, uuid, nomenclature_id, name, price, quantity_in, is_active, created_at, updated_at)"
                  + " VALUES (61, 'guard-recipe-61', 60, 'Паста', 0, 0, 1, 0, 0)")
            sqlOk("INSERT INTO recipe_change (id, uuid, name, type, is_to_all, is_active, is_required, is_multiple)"
                  + " VALUES (1, 'guard-rc-1', 'Соус', 'add', 0, 1, 0, 0)")
            sqlOk("INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff, sort_position)"
                  + " VALUES (11, 1, 61, 3000, 1, 0, 1)")
            sqlOk("INSERT INTO menu_group_rule (uuid, owner_type, owner_uuid, menu_uuid, is_include, created_at)"
                  + " VALUES ('guard-mgr-60', 'recipe_change', 'guard-rc-1', 'guard-menu-60', 1, '0')")
            // Пиво светлое is poured from a keg on a tap.
            sqlOk("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, created_at, updated_at)"
                  + " VALUES (50, 'guard-nom-50', 'Пиво светлое', 'goods', 'keg_alcohol', 0, 0)")
            sqlOk("INSERT INTO menu (id, uuid, category_id, nomenclature_id, name, price, is_bulk, is_active, is_free_price,"
                  + " sort_position, created_at, updated_at) VALUES (50, 'guard-menu-50', 1, 50, 'Пиво светлое', 25000, 0, 1, 0, 5, 0, 0)")
            sqlOk("INSERT INTO tap (id, name, created_at, updated_at) VALUES (1, 'Кран 1', 0, 0)")
            sqlOk("INSERT INTO keg (id, uuid, menu_id, nomenclature_id, quantity, used_quantity, tap_id, expired_at, rotted_at,"
                  + " created_at, updated_at) VALUES (1, 'guard-keg-50', 50, 50, 50, 0, 1, '2099-01-01T00:00:00.000Z',"
                  + " '2099-01-01T00:00:00.000Z', 0, 0)")
            for (const table of ["menu", "recipe", "recipe_change", "recipe_change_to"])
                AppCore.env.updateModel(table)
            flowOk("init_user_flow", { "code": "3582" })
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            flowOk("create_receipt_item", { "id": 50, "qty": 1, "keg_uuid": "guard-keg-50" })
            verify(TestCore.settle(20000))
            GuiWaits.start()
        }

        function cleanupTestCase() {
            GuiWaits.stop()
        }

        function test_1_openTheOrder() {
            const waits = waitsDuring(function () {
                page = pageComponent.createObject(window)
                rootStack.push(page)
                tryCompare(page, "visible", true)
                tryVerify(function () { return pageModel.menuCategoriesModel.rowCount() > 0 })
            })
            compare(JSON.stringify(waits), "[]")
        }

        // The tile of that name on the page's grid, once the grid shows it.
        function tile(gridName, name) {
            const grid = findChild(page, gridName)
            verify(grid !== null, gridName)
            let found = null
            tryVerify(function () {
                grid.forceLayout()
                for (let i = 0; i < grid.count; ++i) {
                    const item = grid.itemAtIndex(i)
                    if (item && item.name === name)
                        found = item
                }
                return found !== null
            }, 10000, "no " + name + " tile")
            return found
        }

        function test_2_addADish() {
            const total = pageModel.totalAmount
            const waits = waitsDuring(function () {
                mouseClick(tile("menupage.category_view", "Основное меню"))
                mouseClick(tile("menupage.menuView", "Бургер"))
                tryCompare(pageModel, "totalAmount", total + 35000, 10000)
            })
            compare(JSON.stringify(waits), "[]")
        }

        // The modifiers dialog, which the page makes when an action first asks for it.
        function modifierDialog() {
            tryVerify(function () { return page.madeDialog("modifier") !== null }, 10000, "no modifiers dialog")
            return page.madeDialog("modifier")
        }

        function test_2b_addADishWithASauce() {
            const total = pageModel.totalAmount
            const waits = waitsDuring(function () {
                mouseClick(tile("menupage.menuView", "Паста"))
                const dialog = modifierDialog()
                tryCompare(dialog, "opened", true, 10000)
                dialog.accept()
                tryCompare(pageModel, "totalAmount", total + 40000, 10000)
            })
            compare(JSON.stringify(waits), "[]")
        }

        // A dish, and a draught beer whose keg the repeat reads from the line.
        function test_3_repeatIt_data() {
            return [{ "tag": "a dish", "name": "Бургер", "price": 35000 },
                    { "tag": "a draught beer", "name": "Пиво светлое", "price": 25000 }]
        }

        function test_3_repeatIt(data) {
            const line = lineNamed(data.name)
            const total = pageModel.totalAmount
            const waits = waitsDuring(function () {
                page.orderItems.repeatItem({ "item_uuid": line.uuid, "quantity": line.quantity, "recipe_id": line.recipeId,
                                             "menu_id": line.menuId, "is_mod": line.isMod, "is_keg": line.isKeg,
                                             "is_bulk": line.isBulk, "menu_have_discount": line.menuHaveDiscount })
                tryCompare(pageModel, "totalAmount", total + data.price, 10000)
            })
            compare(JSON.stringify(waits), "[]")
        }

        function test_4_changeItsQuantity() {
            const line = lineNamed("Бургер")
            const total = pageModel.totalAmount
            const waits = waitsDuring(function () {
                page.orderItems.changeQuantity(line.uuid, line.quantity, line.quantity + 1, line.isBulk, line.uuidsArray)
                tryCompare(pageModel, "totalAmount", total + 35000, 10000)
            })
            compare(JSON.stringify(waits), "[]")
        }

        function test_5_commentIt() {
            const line = lineNamed("Бургер")
            const waits = waitsDuring(function () {
                page.orderItems.commentAccepted({ "uuid": line.uuid, "uuids_array": line.uuidsArray, "comment": "Без лука" })
                tryVerify(function () { return lineNamed("Бургер").comment === "Без лука" }, 10000,
                          "the comment did not reach the line")
            })
            compare(JSON.stringify(waits), "[]")
        }

        function test_6_chooseAGuest() {
            const waits = waitsDuring(function () {
                AppCore.runAction("change_client_action", { "client_uuid": "guard-guest" })
                tryCompare(AppCore.qmlEnv, "clientLastname", "Гостева", 10000)
            })
            compare(JSON.stringify(waits), "[]")
        }

        function test_7_askForItsModifiers() {
            const line = lineNamed("Паста")
            const waits = waitsDuring(function () {
                page.orderItems.modifiersClicked({ "uuid": line.uuid, "menu_id": line.menuId, "recipe_id": line.recipeId })
                const dialog = modifierDialog()
                tryCompare(dialog, "opened", true, 10000)
                dialog.reject()
                tryCompare(dialog, "visible", false, 10000)
            })
            compare(JSON.stringify(waits), "[]")
        }
    }
}
