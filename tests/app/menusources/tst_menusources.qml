import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// The menu grid over the real core of a demonstration point, signed in as its waiter: a row changed in
// any table the grid is made of, written and announced as a change from the hub's feed is, shows on its
// tile at once, in another order and back in the first; and the waiter's touch on the tile sends the
// new value to the add.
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
        MenuPage {}
    }

    SignalSpy {
        id: addSpy
        signalName: "addMenuClicked"
    }

    TestCase {
        id: testCase
        name: "MenuSources"
        when: windowShown

        property var page: null
        property string firstOrder: ""
        property string otherOrder: ""
        readonly property var pageModel: AppCore.menuPage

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

        function find(name, root) {
            const item = findChild(root || page, name)
            verify(item !== null, "no " + name)
            return item
        }

        function lines(menuId) {
            return sqlOk("SELECT ri.uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                         + " WHERE r.order_uuid = ? AND ri.menu_id = ? AND ri.deleted_at IS NULL AND ri.return_uuid IS NULL",
                         [AppCore.qmlEnv.orderUuid, menuId])
        }

        // The shown tile of a dish, or null.
        function tile(name) {
            const grid = find("menupage.menuView")
            grid.forceLayout()
            for (let i = 0; i < grid.count; ++i) {
                const item = grid.itemAtIndex(i)
                if (item && item.name === name)
                    return item
            }
            return null
        }

        function shown(name, role) {
            const item = tile(name)
            return item ? JSON.stringify(item[role]) : "<no tile>"
        }

        function expectShown(name, shows, which, when) {
            for (const role in shows) {
                const wanted = JSON.stringify(shows[role][which])
                tryVerify(function () { return testCase.shown(name, role) === wanted }, 5000,
                          name + " " + role + " " + when + ": " + testCase.shown(name, role) + " instead of " + wanted)
            }
        }

        // Scrolls the dish's tile into view and touches it.
        function touch(name) {
            const flick = find("menupage.menu_flickable")
            const at = tile(name).mapToItem(flick.contentItem, 0, 0)
            flick.contentY = Math.max(0, Math.min(at.y, flick.contentHeight - flick.height))
            waitForRendering(window)
            tryVerify(function () { return testCase.tile(name) !== null }, 5000, "no tile " + name)
            mouseClick(tile(name))
        }

        function selectOrder(uuid) {
            flowOk("select_order", { "uuid": uuid })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid === uuid }))
        }

        // A dish of category 1 with its nomenclature; kind is the nomenclature's sale_specification.
        function addDish(id, name, nomenclatureType, kind, paymentObject) {
            sqlOk("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, created_at, updated_at)"
                  + " VALUES (?, ?, ?, ?, ?, 0, 0)", [id, "fx-nom-" + id, name, nomenclatureType, kind])
            sqlOk("INSERT INTO menu (id, uuid, category_id, nomenclature_id, name, price, measurement, is_bulk, is_active,"
                  + " is_free_price, kkt_payment_object_id, sort_position, created_at, updated_at)"
                  + " VALUES (?, ?, 1, ?, ?, 10000, 'шт', 0, 1, 0, ?, ?, 0, 0)",
                  [id, "fx-menu-" + id, id, name, paymentObject || null, id])
        }

        function addRecipe(id, nomenclature) {
            sqlOk("INSERT INTO recipe (id, uuid, nomenclature_id, name, price, quantity_in, is_active, created_at, updated_at)"
                  + " VALUES (?, ?, ?, 'Основной', 0, 0, 1, 0, 0)", [id, "fx-recipe-" + id, nomenclature])
        }

        function addRecipeItem(id, recipe, nomenclature) {
            sqlOk("INSERT INTO recipe_item (id, recipe_id, nomenclature_id, quantity, created_at, updated_at)"
                  + " VALUES (?, ?, ?, 1, 0, 0)", [id, recipe, nomenclature])
        }

        // A group that replaces one ingredient, with one option; what it applies to and whether it and
        // its option are live are the case's.
        function addReplacement(id, ingredient, toAll, menuGroup, active, optionActive) {
            sqlOk("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, created_at, updated_at)"
                  + " VALUES (?, ?, ?, 'goods', 'simple', 0, 0), (?, ?, ?, 'goods', 'simple', 0, 0)",
                  [ingredient, "fx-nom-" + ingredient, "Ингредиент " + ingredient,
                   ingredient + 1, "fx-nom-" + (ingredient + 1), "Замена " + ingredient])
            sqlOk("INSERT INTO recipe_change (id, uuid, name, type, nomenclature_id, menu_group_uuid, is_to_all, is_active,"
                  + " is_required, is_multiple) VALUES (?, ?, 'Замена', 'change', ?, ?, ?, ?, 0, 0)",
                  [id, "fx-rc-" + id, ingredient, menuGroup, toAll, active])
            sqlOk("INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff,"
                  + " sort_position) VALUES (?, ?, ?, 0, ?, 0, 1)", [id * 10, id, ingredient + 1, optionActive])
        }

        function addFixtureRows() {
            sqlOk("INSERT INTO kkt_payment_object (id, system_code, system_name) VALUES (71, '33', 'excise'),"
                  + " (72, '31', 'marked')")
            sqlOk("INSERT INTO tap (id, name, created_at, updated_at) VALUES (71, 'Кран 71', 0, 0)")
            addDish(701, "Морс", "goods", "simple")
            addDish(702, "Настойка", "goods", "simple", 71)
            addDish(703, "Сок", "goods", "simple", 72)
            // Dishes cooked to recipes, each with a replacement of its own ingredient.
            addDish(704, "Салат", "recipe", "simple")
            addRecipeItem(7040, 704, 804)
            addReplacement(704, 804, 1, null, 1, 1)
            addDish(705, "Суп", "recipe", "simple")
            addRecipe(705, 705)
            addRecipeItem(7050, 705, 806)
            addReplacement(705, 806, 1, null, 0, 1)
            addDish(706, "Каша", "recipe", "simple")
            addRecipe(706, 706)
            addRecipeItem(7060, 706, 808)
            addReplacement(706, 808, 1, null, 1, 0)
            addDish(707, "Рагу", "recipe", "simple")
            addRecipe(707, 707)
            addReplacement(707, 810, 1, null, 1, 1)
            addDish(708, "Плов", "recipe", "simple")
            addRecipe(708, 708)
            addRecipeItem(7080, 708, 812)
            sqlOk("INSERT INTO menu_group (uuid, name, type, is_to_all, created_at) VALUES ('fx-mg-708', 'Горячее', 'menu', 0, '0')")
            addReplacement(708, 812, 0, "fx-mg-708", 1, 1)
            addDish(709, "Паста", "recipe", "simple")
            addRecipe(709, 709)
            addRecipeItem(7090, 709, 814)
            addReplacement(709, 814, 0, null, 1, 1)
            // A dish a promotion names before the promotion itself arrives.
            addDish(710, "Пирожок", "goods", "simple")
            sqlOk("INSERT INTO menu_group_rule (uuid, owner_type, owner_uuid, menu_uuid, is_include, created_at)"
                  + " VALUES ('fx-mgr-710', 'discount', 'fx-discount-710', 'fx-menu-710', 1, '0')")
            addDish(711, "Квас", "goods", "keg_non_alcohol")
            sqlOk("INSERT INTO keg (id, uuid, menu_id, nomenclature_id, quantity, used_quantity, tap_id, expired_at, rotted_at,"
                  + " created_at, updated_at) VALUES (711, 'fx-keg-711', 711, 711, 30, 0, NULL, '2099-01-01T00:00:00.000Z',"
                  + " '2099-01-01T00:00:00.000Z', 0, 0)")
            addDish(712, "Компот", "goods", "simple")
            addDish(713, "Кисель", "goods", "simple")
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            verify(TestCore.waitFor(function () { return TestCore.recordsLoaded() }, 20000), "the core's records were not loaded")
            addFixtureRows()
            sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            for (const table of ["menu", "recipe", "recipe_change", "recipe_change_to", "kkt_payment_object", "keg", "tap"])
                AppCore.env.updateModel(table)
            flowOk("init_user_flow", { "code": "3582" })
            flowOk("create_order", { "tableUuid": "demo-table-uuid-2" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            otherOrder = AppCore.qmlEnv.orderUuid
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== testCase.otherOrder }))
            firstOrder = AppCore.qmlEnv.orderUuid
            // A receipt of the point's that is not this order's yet, with a line of its own.
            sqlOk("INSERT INTO receipt (uuid, order_uuid, shift_uuid, created_at, updated_at)"
                  + " VALUES ('fx-receipt-713', ?, (SELECT shift_uuid FROM receipt WHERE order_uuid = ? LIMIT 1), 0, 0)",
                  [otherOrder + "-elsewhere", firstOrder])
            sqlOk("INSERT INTO receipt_item (uuid, receipt_uuid, menu_id, quantity, price, total, created_at, updated_at)"
                  + " VALUES ('fx-line-713', 'fx-receipt-713', 713, 1, 10000, 10000, 0, 0)")
            page = pageComponent.createObject(rootStack)
            rootStack.push(page)
            tryCompare(page, "visible", true)
            tryVerify(function () { return testCase.find("menupage.category_view").count > 0 })
            const categories = find("menupage.category_view")
            categories.forceLayout()
            for (let i = 0; i < categories.count; ++i)
                if (categories.itemAtIndex(i) && categories.itemAtIndex(i).name === "Основное меню")
                    mouseClick(categories.itemAtIndex(i))
            tryVerify(function () { return testCase.tile("Кисель") !== null }, 10000, "the fixture's dishes are not shown")
            addSpy.target = find("menupage.menuView")
            verify(TestCore.settle())
        }

        // A case that failed half-way leaves no dialog over the next one's tiles.
        function cleanup() {
            page.closeDialog("requiredScan")
            page.closeDialog("modifier")
            tryCompare(pageModel, "pageEnabled", true, 10000)
        }

        // Each case changes one table the grid reads, for one dish: the body of the change ("@order"
        // stands for the first order, "@receipt" for its receipt), what the tile shows before and after
        // ("other" where another order shows something else), and what the waiter's touch then sends
        // and leads to.
        function test_changeShows_data() {
            return [
                { tag: "menu", table: "menu", dish: "Морс", menuId: 701,
                  body: { "id": 701, "uuid": "fx-menu-701", "measurement": "л" },
                  shows: { "measurement": ["шт", "л"] }, sends: { "measurement": "л" }, then: "added" },
                { tag: "nomenclature: a strong spirit is sold without a marking code, as strong alcohol",
                  table: "nomenclature", dish: "Настойка", menuId: 702,
                  body: { "id": 702, "uuid": "fx-nom-702", "sale_specification": "strong_alcohol" },
                  shows: { "isStrongAlcohol": [false, true], "saleSpecification": ["simple", "strong_alcohol"] },
                  sends: { "sale_specification": "strong_alcohol" }, then: "added" },
                { tag: "kkt_payment_object: no longer marked", table: "kkt_payment_object", dish: "Сок", menuId: 703,
                  body: { "id": 72, "system_code": "4" },
                  shows: { "isMark": [true, false] }, sends: { "payment_object": 72 }, then: "added" },
                { tag: "recipe: the first recipe", table: "recipe", dish: "Салат", menuId: 704,
                  body: { "id": 704, "uuid": "fx-recipe-704", "nomenclature_id": 704, "name": "Основной", "price": 0,
                          "quantity_in": 0, "is_active": 1, "created_at": 0, "updated_at": 0 },
                  shows: { "countRecipe": [0, 1], "isMod": [false, true] }, sends: { "is_mod": true }, then: "modifiers" },
                { tag: "recipe_change: a replacement made live", table: "recipe_change", dish: "Суп", menuId: 705,
                  body: { "id": 705, "uuid": "fx-rc-705", "is_active": 1 },
                  shows: { "isMod": [false, true] }, sends: { "is_mod": true }, then: "modifiers" },
                { tag: "recipe_change_to: its option made live", table: "recipe_change_to", dish: "Каша", menuId: 706,
                  body: { "id": 7060, "is_active": 1 },
                  shows: { "isMod": [false, true] }, sends: { "is_mod": true }, then: "modifiers" },
                { tag: "recipe_item: the replaced ingredient joins the recipe", table: "recipe_item", dish: "Рагу",
                  menuId: 707, body: { "id": 7070, "recipe_id": 707, "nomenclature_id": 810, "quantity": 1,
                                       "created_at": 0, "updated_at": 0 },
                  shows: { "isMod": [false, true] }, sends: { "is_mod": true }, then: "modifiers" },
                { tag: "menu_group: the replacement's group takes the whole menu", table: "menu_group", dish: "Плов",
                  menuId: 708, body: { "uuid": "fx-mg-708", "is_to_all": 1 },
                  shows: { "isMod": [false, true] }, sends: { "is_mod": true }, then: "modifiers" },
                { tag: "menu_group_rule: the replacement named for the dish", table: "menu_group_rule", dish: "Паста",
                  menuId: 709, body: { "uuid": "fx-mgr-709", "owner_type": "recipe_change", "owner_uuid": "fx-rc-709",
                                       "menu_uuid": "fx-menu-709", "is_include": 1, "created_at": "0" },
                  shows: { "isMod": [false, true] }, sends: { "is_mod": true }, then: "modifiers" },
                { tag: "discount: a promotion arrives", table: "discount", dish: "Пирожок", menuId: 710,
                  body: { "id": 710, "uuid": "fx-discount-710", "type": "n_plus_one", "name": "Третий в подарок",
                          "percent": 0, "sum": 0, "entity": "", "entity_io_type": "", "calc_type": "percent",
                          "is_active": 1, "n_plus_one_quantity": 3, "is_to_all": 0, "created_at": 0, "updated_at": 0 },
                  shows: { "haveDiscount": [false, true], "nPlusOneQuantitys": [[], [3]] },
                  sends: { "have_discount": true, "n_plus_one_qtys": [3] }, then: "added" },
                { tag: "keg: put on a tap", table: "keg", dish: "Квас", menuId: 711,
                  body: { "id": 711, "uuid": "fx-keg-711", "tap_id": 71 },
                  shows: { "kegQuatity": [0, 30] } },
                { tag: "receipt_item: a line of the order from another terminal", table: "receipt_item", dish: "Компот",
                  menuId: 712, body: { "uuid": "fx-line-712", "receipt_uuid": "@receipt", "menu_id": 712, "quantity": 1,
                                       "price": 10000, "total": 10000, "created_at": 0, "updated_at": 0 },
                  shows: { "count": [0, 1] }, other: { "count": 0 } },
                { tag: "receipt: a receipt moved into the order", table: "receipt", dish: "Кисель", menuId: 713,
                  body: { "uuid": "fx-receipt-713", "order_uuid": "@order" },
                  shows: { "count": [0, 1] }, other: { "count": 0 } }
            ]
        }

        function test_changeShows(data) {
            const body = {}
            for (const key in data.body) {
                const value = data.body[key]
                if (value === "@order")
                    body[key] = firstOrder
                else if (value === "@receipt")
                    body[key] = sqlOk("SELECT uuid FROM receipt WHERE order_uuid = ? AND deleted_at IS NULL LIMIT 1",
                                      [firstOrder])[0].uuid
                else
                    body[key] = value
            }
            expectShown(data.dish, data.shows, 0, "before the change")

            const applied = TestCore.applyFromHub(data.table, body)
            verify(applied.ok && applied.tables.indexOf(data.table) >= 0, JSON.stringify(applied))
            expectShown(data.dish, data.shows, 1, "after the change")

            selectOrder(otherOrder)
            for (const role in data.shows) {
                const wanted = JSON.stringify(data.other && role in data.other ? data.other[role] : data.shows[role][1])
                tryVerify(function () { return testCase.shown(data.dish, role) === wanted }, 5000,
                          data.dish + " " + role + " in another order: " + testCase.shown(data.dish, role))
            }
            selectOrder(firstOrder)
            expectShown(data.dish, data.shows, 1, "back in the order")

            if (!data.sends)
                return
            const before = lines(data.menuId).length
            addSpy.clear()
            touch(data.dish)
            tryCompare(addSpy, "count", 1)
            const request = addSpy.signalArguments[0][0]
            for (const key in data.sends)
                compare(JSON.stringify(request[key]), JSON.stringify(data.sends[key]), key)
            if (data.then === "modifiers") {
                tryVerify(function () { return page.madeDialog("modifier") !== null && page.madeDialog("modifier").opened },
                          10000, "the modifiers were not offered")
                page.madeDialog("modifier").reject()
                tryCompare(page.madeDialog("modifier"), "opened", false)
            } else {
                verify(TestCore.waitFor(function () { return testCase.lines(data.menuId).length === before + 1 }, 10000),
                       "the dish was not added")
                verify(!page.dialog("requiredScan").opened, "a marking code was asked for")
            }
            tryCompare(pageModel, "pageEnabled", true, 10000)
        }
    }
}
