import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// The order editor over the real core of a demonstration point, signed in as its waiter, with marked
// goods, a strong spirit and a dish sold at a free price: marked items through the scan notice, and the
// free-price and discount keypads, each reached by the waiter's own touches and answered by the real
// add, price and discount actions.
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

    ListModel {
        id: readyDiscounts
    }

    // The root window's status dialog, while a test makes this window the actions' root: what they ask it to show.
    QtObject {
        id: statusRecorder
        objectName: "main.status_dialog"
        property var shown: []
        function show(title, text, isError) {
            shown = shown.concat([title + ": " + text])
        }
    }

    TestCase {
        id: testCase
        name: "MenuKeypads"
        when: windowShown

        property var page: null
        property bool siblingFixtureAdded: false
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

        // The shown items of the window's overlay with that object name.
        function overlayItems(name, root, out) {
            const item = root || Overlay.overlay
            const found = out || []
            if (!item || !item.visible)
                return found
            if (item.objectName === name)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                overlayItems(name, item.children[i], found)
            return found
        }

        function shownTitles() {
            return overlayItems("statusdialog.title").map(function (title) { return title.text })
        }

        function shot(name) {
            waitForRendering(window)
            Screenshots.save(window, name)
        }

        // The order's live lines of a menu position.
        function lines(menuId) {
            return sqlOk("SELECT ri.uuid, ri.price, ri.total, ri.oism_status FROM receipt_item ri"
                         + " JOIN receipt r ON r.uuid = ri.receipt_uuid WHERE r.order_uuid = ? AND ri.menu_id = ?"
                         + " AND ri.deleted_at IS NULL AND ri.return_uuid IS NULL ORDER BY ri.id",
                         [AppCore.qmlEnv.orderUuid, menuId])
        }

        function addFixtureRows() {
            sqlOk("INSERT INTO kkt_payment_object (id, system_code, system_name) VALUES (5, '31', 'marked')")
            sqlOk("INSERT INTO kkt_payment_object (id, system_code, system_name) VALUES (6, '33', 'excise')")
            sqlOk("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, created_at, updated_at)"
                  + " VALUES (60, 'fx-nom-60', 'Водка', 'goods', 'strong_alcohol', 0, 0)")
            const menu = "INSERT INTO menu (id, uuid, category_id, nomenclature_id, name, price, is_bulk, is_active,"
                       + " is_free_price, kkt_payment_object_id, sort_position, created_at, updated_at)"
                       + " VALUES (?, ?, 1, ?, ?, ?, 0, 1, ?, ?, ?, 0, 0)"
            sqlOk(menu, [60, "fx-menu-60", null, "Вода «Родник»", 9000, 0, 5, 10])
            sqlOk(menu, [61, "fx-menu-61", null, "Пиво бутылочное", 20000, 0, 6, 11])
            sqlOk(menu, [62, "fx-menu-62", 60, "Водка 0.5", 50000, 0, 6, 12])
            sqlOk(menu, [63, "fx-menu-63", null, "Банкет", 500000, 1, null, 13])
        }

        function tileByName(gridName, name) {
            const grid = find(gridName)
            grid.forceLayout()
            for (let i = 0; i < grid.count; ++i) {
                const tile = grid.itemAtIndex(i)
                if (tile && tile.name === name)
                    return tile
            }
            fail("no tile " + name)
        }

        // The dish's tile on the menu, once it is drawn.
        function dishTile(name) {
            tryVerify(function () {
                const grid = testCase.find("menupage.menuView")
                grid.forceLayout()
                for (let i = 0; i < grid.count; ++i)
                    if (grid.itemAtIndex(i) && grid.itemAtIndex(i).name === name)
                        return true
                return false
            }, 5000, "no tile " + name)
            return tileByName("menupage.menuView", name)
        }

        function touchDish(name) {
            mouseClick(dishTile(name))
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            addFixtureRows()
            sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            flowOk("init_user_flow", { "code": "3582" })
            AppCore.env.updateModel("menu")
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            page = pageComponent.createObject(rootStack)
            rootStack.push(page)
            tryCompare(page, "visible", true)
            tryVerify(function () { return page.pageModel.menuCategoriesModel.rowCount() > 0 })
            tryVerify(function () { return testCase.find("menupage.category_view").count > 0 })
            mouseClick(tileByName("menupage.category_view", "Основное меню"))
            // The marking check reads the payment objects from the core's records, loaded after sign-in.
            verify(TestCore.settle())
        }

        function cleanup() {
            // A comment a failed test left open is cancelled, as the waiter would.
            const comment = page.madeDialog("textArea")
            if (comment && comment.opened) {
                mouseClick(find("statusdialog.reject_button", comment.contentItem))
                tryCompare(comment, "opened", false)
            }
            while (overlayItems("statusdialog.title").length > 0) {
                const before = overlayItems("statusdialog.title").length
                const buttons = overlayItems("statusdialog.accept_button")
                mouseClick(buttons[buttons.length - 1])
                tryVerify(function () { return testCase.overlayItems("statusdialog.title").length < before })
            }
            // A dialog of the page a failed test left open is closed, and the details under it.
            for (const name of ["discountNumpad", "discountReady", "bulk", "modifier", "cause"]) {
                const dialog = page.madeDialog(name)
                if (dialog && dialog.opened) {
                    keyClick(Qt.Key_Escape)
                    tryCompare(dialog, "opened", false)
                }
            }
            if (page.orderItems.infoDialog.opened)
                page.orderItems.infoDialog.close()
            tryCompare(pageModel, "pageEnabled", true)
        }

        // ---- marked goods ----

        function test_1_markedItems_data() {
            return [
                { tag: "marked goods: continue adds it, the marking left for the payment terminal",
                  name: "Вода «Родник»", menuId: 60, asks: true, answer: "continue", added: 1, status: "pending_scan" },
                { tag: "marked goods: the close button adds nothing", name: "Вода «Родник»", menuId: 60, asks: true,
                  answer: "close", added: 0 },
                { tag: "marked goods: Escape adds nothing", name: "Вода «Родник»", menuId: 60, asks: true,
                  answer: "escape", added: 0 },
                { tag: "excise beer asks too", name: "Пиво бутылочное", menuId: 61, asks: true, answer: "continue",
                  added: 1, status: "pending_scan" },
                { tag: "a strong spirit is added at once", name: "Водка 0.5", menuId: 62, asks: false, added: 1 }
            ]
        }

        function test_1_markedItems(data) {
            const dialog = page.dialog("requiredScan")
            const before = lines(data.menuId).length
            touchDish(data.name)
            if (!data.asks) {
                verify(TestCore.waitFor(function () { return testCase.lines(data.menuId).length === before + 1 }, 10000))
                verify(!dialog.opened)
                return
            }
            tryCompare(dialog, "opened", true, 10000)
            compare(find("requiredscan.text", dialog.contentItem).text,
                    "После добавления позиции необходимо отсканировать маркировку на терминале оплаты")
            compare(find("requiredscan.error", dialog.contentItem).visible, false)
            const footer = find("requiredscan.footer", dialog.contentItem)
            verify(footer.visible)
            const accept = find("statusdialog.accept_button", footer)
            compare(accept.text, "Продолжить")
            // A touch beside it does not answer it.
            mouseClick(window, 5, 5)
            verify(dialog.opened)
            if (data.tag.indexOf("continue") >= 0 && data.menuId === 60)
                shot("marking_notice")

            if (data.answer === "continue") {
                mouseClick(accept)
                verify(dialog.opened, "the notice stays until the item is added")
                tryCompare(dialog, "opened", false, 10000)
            } else if (data.answer === "close") {
                mouseClick(find("requiredscan.close_button", dialog.contentItem))
                tryCompare(dialog, "opened", false)
            } else {
                keyClick(Qt.Key_Escape)
                tryCompare(dialog, "opened", false)
            }
            tryCompare(pageModel, "pageEnabled", true)
            if (data.added)
                verify(TestCore.waitFor(function () { return testCase.lines(data.menuId).length === before + 1 }, 10000))
            const now = lines(data.menuId)
            compare(now.length, before + data.added)
            if (data.added)
                compare(now[now.length - 1].oism_status, data.status)
            compare(shownTitles(), [])
        }

        // A new add is asked again after an answered notice: nothing of the last answer is left over.
        function test_2_noticeAnsweredTwiceAddsOnce() {
            const dialog = page.dialog("requiredScan")
            const before = lines(60).length
            touchDish("Вода «Родник»")
            tryCompare(dialog, "opened", true, 10000)
            const accept = find("statusdialog.accept_button", find("requiredscan.footer", dialog.contentItem))
            mouseClick(accept)
            mouseClick(accept)
            tryCompare(dialog, "opened", false, 10000)
            verify(TestCore.waitFor(function () { return testCase.lines(60).length === before + 1 }, 10000))
            // The next touch is a new add.
            touchDish("Кола 0.5л")
            verify(TestCore.waitFor(function () { return testCase.lines(3).length >= 1 }, 10000))
            compare(lines(60).length, before + 1)
        }

        // ---- keypads ----

        // The page's keypad, made now if no action has asked for it yet.
        function keypad() {
            return page.dialog("discountNumpad")
        }

        function type(keys) {
            const dialog = keypad()
            for (const key of keys)
                mouseClick(find(key === "," ? "numpad.key_comma" : "numpad.key_" + key, dialog.contentItem))
        }

        function apply() {
            const button = overlayItems("discount_numpad.accept_button")
            compare(button.length, 1)
            verify(button[0].enabled, "the keypad takes the value")
            mouseClick(button[0])
        }

        function test_3_freePriceOfANewLine_data() {
            return [
                { tag: "whole roubles", keys: "1234", cash: "1234", price: 123400 },
                { tag: "roubles and kopecks", keys: "9,5", cash: "9,5", price: 950 },
                { tag: "Escape adds nothing", keys: "77", escape: true }
            ]
        }

        // The keypad opens at the position's price in roubles, the first key replaces it, the new price
        // follows every key, and the line is added at the typed price.
        function test_3_freePriceOfANewLine(data) {
            const dialog = keypad()
            const before = lines(63).length
            touchDish("Банкет")
            tryCompare(dialog, "opened", true, 10000)
            compare(dialog.title, "Свободная цена")
            compare(dialog.cash, "5000,00")
            verify(dialog.isOnlyPriceInput)
            type(data.keys)
            compare(dialog.cash, data.escape ? "77" : data.cash)
            if (data.escape) {
                keyClick(Qt.Key_Escape)
                tryCompare(dialog, "opened", false)
                tryCompare(pageModel, "pageEnabled", true)
                compare(lines(63).length, before)
                return
            }
            tryCompare(dialog, "priceAfter", data.price)
            if (data.price === 123400)
                shot("free_price_new_line")
            apply()
            tryCompare(dialog, "opened", false, 10000)
            verify(TestCore.waitFor(function () { return testCase.lines(63).length === before + 1 }, 10000))
            const added = lines(63)
            compare(added[added.length - 1].price, data.price)
            compare(shownTitles(), [])
        }

        function openBill() {
            if (page.innerStack.currentItem !== page.orderItems) {
                page.innerStack.push(page.orderItems, StackView.Immediate)
                page.isOrderItemDialogOpened = true
            }
            return page.orderItems
        }

        // Opens the details of the bill's first line of that name, or of the line holding that uuid.
        function openLine(name, uuid) {
            const bill = openBill()
            const list = find("menupage.receipt_items_view", bill)
            let line = null
            tryVerify(function () {
                list.forceLayout()
                for (let i = 0; i < list.count && !line; ++i) {
                    // At the top of the list: its lower part lies under the bill's panel.
                    list.positionViewAtIndex(i, ListView.Beginning)
                    const item = list.itemAtIndex(i)
                    if (item && item.name === name && (!uuid || item.uuid === uuid || item.uuidsArray.indexOf(uuid) >= 0))
                        line = item
                }
                return line !== null
            }, 5000, "no line " + name + (uuid ? " " + uuid : ""))
            waitForRendering(bill)
            mouseClick(line, DpiSettings.scaling(40), DpiSettings.scaling(20))
            tryCompare(bill.infoDialog, "opened", true)
            // Its buttons lie in a Flow, placed when the frame is drawn.
            waitForRendering(window)
            return bill.infoDialog
        }

        function test_4_freePriceOfALineThroughItsDetails() {
            const line = lines(63)[0]
            const details = openLine("Банкет")
            const button = find("receipt_item.free_price_button", details.contentItem)
            tryCompare(button, "visible", true)
            mouseClick(button)
            const dialog = keypad()
            tryCompare(dialog, "opened", true, 10000)
            tryCompare(details, "visible", false)
            compare(dialog.title, "Свободная цена")
            compare(dialog.cash, "1234,00", "the line's price in roubles")
            type("2000")
            tryCompare(dialog, "priceAfter", 200000)
            apply()
            tryCompare(dialog, "opened", false, 10000)
            verify(TestCore.waitFor(function () {
                return testCase.lines(63).filter(function (row) { return row.uuid === line.uuid && row.price === 200000 }).length === 1
            }, 10000), JSON.stringify(lines(63)))
            compare(shownTitles(), [])
        }

        function test_4b_freePriceAcceptedAsShownStaysExact_data() {
            return [
                { tag: "10,05", keys: "10,05", price: 1005 },
                { tag: "0,29", keys: "0,29", price: 29 },
                { tag: "1,15", keys: "1,15", price: 115 },
                { tag: "123456,78", keys: "123456,78", price: 12345678 }
            ]
        }

        // The keypad opens on the line's stored price in roubles and kopecks; accepted as it stands, the line keeps
        // that price to the kopeck, however the amount reads back as a fraction.
        function test_4b_freePriceAcceptedAsShownStaysExact(data) {
            const line = lines(63)[0]
            const typed = openLine("Банкет", line.uuid)
            const button = find("receipt_item.free_price_button", typed.contentItem)
            tryCompare(button, "visible", true)
            mouseClick(button)
            tryCompare(keypad(), "opened", true, 10000)
            type(data.keys)
            apply()
            tryCompare(keypad(), "opened", false, 10000)
            verify(TestCore.waitFor(function () { return testCase.lineRow(line.uuid).price === data.price }, 10000),
                   JSON.stringify(lineRow(line.uuid)))
            const before = sqlOk("SELECT * FROM receipt_item WHERE uuid = ?", [line.uuid])[0]
            const details = openLine("Банкет", line.uuid)
            TestCore.recordLog()
            mouseClick(find("receipt_item.free_price_button", details.contentItem))
            const dialog = keypad()
            tryCompare(dialog, "opened", true, 10000)
            compare(dialog.cash, data.keys, "the stored price shown")
            apply()
            tryCompare(dialog, "opened", false, 10000)
            verifyEachEndedOnce("free_price_item_clicked")
            const after = sqlOk("SELECT * FROM receipt_item WHERE uuid = ?", [line.uuid])[0]
            for (const column of Object.keys(before)) {
                if (column !== "updated_at")
                    compare(after[column], before[column], column + " as it was")
            }
            compare(shownTitles(), [])
        }

        function test_5_freeDiscountOfALine_data() {
            return [
                { tag: "percent", percent: true, keys: "10", total: 13500 },
                { tag: "money", percent: false, keys: "20", total: 13000 }
            ]
        }

        // The discount keypad of a line: the price with the discount follows the keys and the switch,
        // and the line's total is the one shown.
        function test_5_freeDiscountOfALine(data) {
            verify(lines(3).length >= 1)
            const line = lines(3)[0]
            const details = openLine("Кола 0.5л")
            mouseClick(find("receipt_item.free_discount_button", details.contentItem))
            const dialog = keypad()
            tryCompare(dialog, "opened", true, 10000)
            compare(dialog.title, "Свободная скидка")
            compare(dialog.cash, "")
            verify(!dialog.isOnlyPriceInput)
            if (data.percent)
                mouseClick(overlayItems("discount_numpad.percent_mode")[0])
            compare(dialog.isPercent, data.percent)
            type(data.keys)
            tryCompare(dialog, "priceAfter", data.total)
            if (data.percent)
                shot("free_discount_line")
            apply()
            tryCompare(dialog, "opened", false, 10000)
            verify(TestCore.waitFor(function () {
                return testCase.lines(3).filter(function (row) { return row.uuid === line.uuid && row.total === data.total }).length === 1
            }, 10000), JSON.stringify(lines(3)))
            compare(shownTitles(), [])
        }

        function test_6_freeDiscountOfTheBill() {
            const bill = openBill()
            bill.infoDialog.close()
            tryCompare(bill.infoDialog, "visible", false)
            mouseClick(find("menupage.discount_button", bill))
            tryCompare(find("menupage.popup_discount", bill), "opened", true)
            const entries = overlayItems("title").filter(function (title) { return title.text === "Свободная скидка" })
            compare(entries.length, 1)
            mouseClick(entries[0])
            const dialog = keypad()
            tryCompare(dialog, "opened", true, 10000)
            compare(dialog.title, "Свободная скидка")
            // A new discount starts empty, in money, whatever was typed on the keypad before.
            compare(dialog.cash, "")
            compare(dialog.isPercent, false)
            mouseClick(overlayItems("discount_numpad.percent_mode")[0])
            type("10")
            const before = dialog.priceBefore
            verify(before > 0)
            tryCompare(dialog, "priceAfter", before - Math.round(before / 10))
            apply()
            tryCompare(dialog, "opened", false, 10000)
            tryVerify(function () { return testCase.find("receipt.discount_label", bill).text.indexOf("10%") === 0 }, 10000,
                      find("receipt.discount_label", bill).text)
            compare(shownTitles(), [])
            shot("free_discount_bill")
        }

        // ---- a dialog taken over ----

        // An action that takes the keypad over while it is open for another fills the binding for itself and asks
        // it to open: the keypad starts over from there. A line's discount switched to percent with 50 typed gives
        // way to a price of 150,00: in money, the old price replaced by the first key.
        function test_7_keypadTakenOverStartsOver() {
            const binding = pageModel.discountNumpadDialogBinding
            const dialog = keypad()
            binding.type = "free_discount"
            binding.title = "Свободная скидка"
            binding.cash = ""
            binding.isOnlyPriceInput = false
            binding.currentPrice = 30000
            binding.open()
            tryCompare(dialog, "opened", true)
            mouseClick(overlayItems("discount_numpad.percent_mode")[0])
            type("50")
            compare(binding.isPercent, true)

            binding.type = "free_price"
            binding.title = "Свободная цена"
            binding.cash = "15000"
            binding.isOnlyPriceInput = true
            binding.isPercent = false
            binding.currentPrice = 15000
            binding.open()
            compare(dialog.title, "Свободная цена")
            compare(dialog.cash, "150,00", "the keypad starts from the price in roubles")
            compare(dialog.isPercent, false, "the keypad is in money")
            compare(find("discount_numpad.unit", dialog.contentItem).text, page.envModel.currency)
            type("2")
            compare(dialog.cash, "2")
            compare(binding.isPercent, false)
            compare(binding.priceAfter, 200)
            binding.close()
            tryCompare(dialog, "opened", false)
        }

        // A ready discount chosen in one action's list is not the choice of the action that takes the list over.
        function test_8_readyDiscountsTakenOverStartOver() {
            const binding = pageModel.discountReadyDialogBinding
            const dialog = page.dialog("discountReady")
            readyDiscounts.clear()
            readyDiscounts.append({ "id": 5, "name": "Счастливый час", "calcType": "percent", "percent": 1000, "sum": 0 })
            binding.model = readyDiscounts
            binding.discount = 0
            binding.currentPrice = 10000
            binding.open()
            tryCompare(dialog, "opened", true)
            const row = find("discount_ready_dialog.row_5", dialog.contentItem)
            tryVerify(function () { return row.width > 0 && row.height > 0 })
            mouseClick(row)
            compare(dialog.discountId, 5)
            compare(binding.discountSize, 1000)

            binding.currentPrice = 50000
            binding.open()
            compare(dialog.discountId, 0, "the list taken over has no discount chosen")
            compare(binding.discountType, "")
            compare(binding.discountSize, 0)
            compare(find("discount_ready_dialog.price_after", dialog.contentItem).text, "Скидка не выбрана")
            binding.close()
            tryCompare(dialog, "opened", false)
            binding.model = null
        }

        // A position on the stop list, and its comment.
        function stopListed(menuId) {
            return sqlOk("SELECT IFNULL(is_stopped, 0) AS stopped, IFNULL(stopped_comment, '') AS comment FROM menu"
                         + " WHERE id = ?", [menuId])[0]
        }

        function test_9_commentTakenOverStartsEmpty_data() {
            return [
                { tag: "a comment typed", before: "", keys: "sold out", typed: "sold out" },
                // A comment whose save failed comes back at the next request, here at the most the field takes.
                { tag: "a key past the limit refused", before: "x".repeat(1024), keys: "y", typed: "x".repeat(1024) }
            ]
        }

        // The stop-list comment asked for Бургер, something typed, is taken over by the comment of Пицца: the dialog
        // stands empty for it, as it would had it opened for Пицца alone, and "Сохранить" puts Пицца on the stop list
        // with nothing of what was typed for Бургер, which stays off it.
        function test_9_commentTakenOverStartsEmpty(data) {
            pageModel.textAreaDialogBinding.text = data.before
            const burger = askStopListComment("Бургер")
            const dialog = burger.dialog
            const field = burger.field
            for (const key of data.keys)
                keyClick(key)
            compare(field.text, data.typed)
            compare(pageModel.textAreaDialogBinding.text, data.typed)

            let pizzaStopped = false
            AppCore.runAction("change_stop_list_action", { "menu_ids": [2], "is_stopped": false },
                              function () { pizzaStopped = true })
            tryCompare(field, "text", "", 10000, "the comment starts empty for Пицца")
            verify(dialog.opened)
            if (data.before === "")
                shot("stop_list_comment_taken_over")
            mouseClick(find("statusdialog.accept_button", dialog.contentItem))
            tryCompare(dialog, "opened", false)
            tryVerify(function () { return pizzaStopped }, 10000, "Пицца's comment saved")
            compare(stopListed(2), { "stopped": 1, "comment": "" })
            compare(stopListed(1).stopped, 0)
            compare(shownTitles(), [])

            // Пицца comes off the stop list again, as it was, and the comment is emptied by then.
            let pizzaBack = false
            AppCore.runAction("change_stop_list_action", { "menu_ids": [2], "is_stopped": true },
                              function () { pizzaBack = true })
            tryVerify(function () { return pizzaBack }, 10000, "Пицца taken off the stop list")
            compare(stopListed(2).stopped, 0)
            verify(!dialog.opened)
        }
    
        // ---- dialogs closed without an answer ----

        // Back from the bill to the menu, where the dishes' details open from their tiles.
        function backToTheMenu() {
            if (page.innerStack.currentItem === page.orderItems) {
                mouseClick(find("header.back_button", find("menupage.order_items_header")))
                tryVerify(function () { return page.innerStack.depth === 1 && !page.innerStack.busy })
            }
        }

        // The dish's details from its tile, and its "В стоп-лист": the comment dialog, its field in focus on its first
        // line (a long comment runs on below the dialog) and the keys going on at its end.
        function askStopListComment(name) {
            backToTheMenu()
            const tile = dishTile(name)
            mouseClick(find("menu.tile_area", tile), tile.width / 2, tile.height / 2, Qt.RightButton)
            const info = find("menupage.menu_item_info_dialog")
            tryCompare(info, "opened", true)
            const toStopList = find("menu_item_info.stop_list_button", info.contentItem)
            tryVerify(function () { return toStopList.visible && toStopList.width > 0 })
            compare(toStopList.text, "В стоп-лист")
            mouseClick(toStopList)
            const dialog = page.dialog("textArea")
            tryCompare(dialog, "opened", true, 10000)
            const field = find("textArea", dialog.contentItem).textArea
            mouseClick(field, DpiSettings.scaling(10), DpiSettings.scaling(10))
            keyClick(Qt.Key_End, Qt.ControlModifier)
            return { "dialog": dialog, "field": field }
        }

        // How the waiter closes a dialog without answering it: a press on the dimmed area beside it (the lower edge
        // of the window, under every dialog of the page), Escape, or its own cancel.
        function closeWithoutAnswer(dialog, how, cancelButton) {
            if (how === "beside")
                mouseClick(window, window.width / 2, window.height - DpiSettings.scaling(8))
            else if (how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(cancelButton)
            tryCompare(dialog, "opened", false)
        }

        // Every action of that name started since the log was recorded has ended, once, and been let go.
        function verifyEachEndedOnce(action) {
            const started = "[ACTION] name=\"" + action + "\" "
            const ended = "[ACTION_RESULT] name=\"" + action + "\" "
            verify(TestCore.logged(started) > 0, "no " + action + " started")
            verify(TestCore.waitFor(function () { return TestCore.logged(ended) >= TestCore.logged(started) }, 10000),
                   action + ": " + TestCore.logged(started) + " started, " + TestCore.logged(ended) + " ended")
            wait(50)
            compare(TestCore.logged(ended), TestCore.logged(started), action + ": each ended once")
        }

        function test_10_commentClosedWithoutSavingStartsEmpty_data() {
            return [
                { tag: "closed by a press beside it", how: "beside", keys: "net na kuhne" },
                { tag: "closed by Escape", how: "escape", keys: "net na kuhne" },
                { tag: "closed by its cancel", how: "cancel", keys: "net na kuhne" },
                // The comment at the most the field takes, the key past it refused.
                { tag: "1024 characters and a key refused, closed by a press beside it", how: "beside", pasted: 1023,
                  keys: "xy" }
            ]
        }

        // A comment typed for Бургер and closed without "Сохранить" goes with Бургер, which stays off the stop list:
        // Пицца's comment opens empty, and "Сохранить" as it stands puts Пицца on the stop list with no comment.
        function test_10_commentClosedWithoutSavingStartsEmpty(data) {
            TestCore.recordLog()
            const burger = askStopListComment("Бургер")
            if (data.pasted)
                burger.field.text = "x".repeat(data.pasted)
            keyClick(Qt.Key_End, Qt.ControlModifier)
            for (const key of data.keys)
                keyClick(key)
            const typed = data.pasted ? "x".repeat(1024) : data.keys
            compare(burger.field.text, typed)
            compare(pageModel.textAreaDialogBinding.text, typed)
            closeWithoutAnswer(burger.dialog, data.how, find("statusdialog.reject_button", burger.dialog.contentItem))
            compare(stopListed(1).stopped, 0, "Бургер stays off the stop list")

            const pizza = askStopListComment("Пицца")
            compare(pizza.field.text, "", "the comment starts empty for Пицца")
            if (data.how === "beside")
                shot("stop_list_comment_after_a_dismissal")
            mouseClick(find("statusdialog.accept_button", pizza.dialog.contentItem))
            tryCompare(pizza.dialog, "opened", false)
            verify(TestCore.waitFor(function () { return testCase.stopListed(2).stopped === 1 }, 10000), "Пицца stopped")
            compare(stopListed(2), { "stopped": 1, "comment": "" })
            compare(stopListed(1).stopped, 0)
            compare(shownTitles(), [])

            // Пицца comes off the stop list again, as it was.
            let pizzaBack = false
            AppCore.runAction("change_stop_list_action", { "menu_ids": [2], "is_stopped": true },
                              function () { pizzaBack = true })
            tryVerify(function () { return pizzaBack }, 10000, "Пицца taken off the stop list")
            compare(stopListed(2).stopped, 0)
            verifyEachEndedOnce("change_stop_list_action")
        }

        // ---- a line's modifiers the menu has changed since ----

        property bool extrasFixtureAdded: false

        // Бургер с добавками at 450,00 with its recipe and a group of extras: Сыр at 50,00 and Бекон at 70,00.
        function addExtrasFixture() {
            if (extrasFixtureAdded)
                return
            extrasFixtureAdded = true
            sqlOk("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, created_at, updated_at)"
                  + " VALUES (67, 'fx-nom-67', 'Бургер с добавками', 'recipe', 'simple', 0, 0),"
                  + " (68, 'fx-nom-68', 'Сыр', 'goods', 'simple', 0, 0), (69, 'fx-nom-69', 'Бекон', 'goods', 'simple', 0, 0)")
            sqlOk("INSERT INTO menu (id, uuid, category_id, nomenclature_id, name, price, measurement, is_bulk, is_active,"
                  + " is_free_price, sort_position, created_at, updated_at)"
                  + " VALUES (67, 'fx-menu-67', 1, 67, 'Бургер с добавками', 45000, 'шт', 0, 1, 0, 16, 0, 0)")
            sqlOk("INSERT INTO recipe (id, uuid, nomenclature_id, name, price, quantity_in, is_active, created_at, updated_at)"
                  + " VALUES (67, 'fx-recipe-67', 67, 'Бургер с добавками', 0, 1, 1, 0, 0)")
            sqlOk("INSERT INTO recipe_change (id, uuid, name, type, is_to_all, is_active, is_required, is_multiple)"
                  + " VALUES (67, 'fx-rc-67', 'Добавки', 'add', 0, 1, 0, 1)")
            sqlOk("INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff, sort_position)"
                  + " VALUES (671, 67, 68, 5000, 1, 0, 1), (672, 67, 69, 7000, 1, 0, 2)")
            sqlOk("INSERT INTO menu_group_rule (uuid, owner_type, owner_uuid, menu_uuid, is_include, created_at)"
                  + " VALUES ('fx-mgr-67', 'recipe_change', 'fx-rc-67', 'fx-menu-67', 1, '0')")
            for (const table of ["menu", "recipe", "recipe_change", "recipe_change_to"])
                AppCore.env.updateModel(table)
            verify(TestCore.settle())
        }

        // The extras offered again as the fixture made them.
        function restoreExtras() {
            sqlOk("UPDATE recipe_change_to SET deleted_at = NULL, is_active = 1, step_min = NULL WHERE id IN (671, 672)")
            AppCore.env.updateModel("recipe_change_to")
            verify(TestCore.settle())
        }

        // A new Бургер с добавками with cheese and bacon, added as another terminal would: 570,00.
        function addLineWithExtras() {
            const before = lines(67).map(function (row) { return row.uuid })
            flowOk("create_receipt_item", { "id": 67, "qty": 1, "recipe_id": 67, "is_mod": true, "mod_items": { "modItems": [
                { "qty": 1, "price": 5000, "recipeChangeToId": 671, "isRemoved": false, "stepQuantity": 0,
                  "remove_nomenclature_id": 68, "remove_nomenclature_recipe_id": 0 },
                { "qty": 1, "price": 7000, "recipeChangeToId": 672, "isRemoved": false, "stepQuantity": 0,
                  "remove_nomenclature_id": 69, "remove_nomenclature_recipe_id": 0 }] } })
            verify(TestCore.waitFor(function () { return testCase.lines(67).length === before.length + 1 }, 10000))
            const uuid = lines(67).filter(function (row) { return before.indexOf(row.uuid) < 0 })[0].uuid
            compare(lineRow(uuid).total, 57000)
            return uuid
        }

        function modifications(uuid) {
            return sqlOk("SELECT * FROM receipt_item_recipe_change WHERE receipt_item_uuid = ? ORDER BY recipe_change_to_id",
                         [uuid])
        }

        // Every column of the line, its modifications, its receipt and the order, and the journal rows of them all.
        function lineState(uuid) {
            const item = sqlOk("SELECT * FROM receipt_item WHERE uuid = ?", [uuid])[0]
            const receipt = sqlOk("SELECT * FROM receipt WHERE uuid = ?", [item.receipt_uuid])[0]
            const order = sqlOk("SELECT * FROM `order` WHERE uuid = ?", [receipt.order_uuid])[0]
            const changes = modifications(uuid)
            const owners = [uuid, receipt.uuid, order.uuid].concat(changes.map(function (row) { return row.uuid }))
            const journal = sqlOk("SELECT COUNT(*) AS n FROM sync WHERE entity_uuid IN (" + owners.map(function () { return "?" }).join(",")
                                  + ")", owners)[0].n
            return { "item": item, "modifications": changes, "receipt": receipt, "order": order, "journal": journal }
        }

        // The modifier dialog's row of that choice, once the dialog shows the line's choices.
        function choiceRow(dialog, name) {
            const list = find("modifier_dialog.view", dialog.contentItem)
            let found = null
            tryVerify(function () {
                if (!list.enabled)
                    return false
                for (let i = 0; i < list.count && !found; ++i) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    const item = list.itemAtIndex(i)
                    if (item && item.name === name)
                        found = item
                }
                return found !== null
            }, 10000, "no " + name + " to choose")
            waitForItemPolished(list)
            return found
        }

        function test_y_modifiersOfALineTheMenuChangedSince_data() {
            const deleted = "UPDATE recipe_change_to SET deleted_at = 1 WHERE id = 672"
            return [
                { tag: "bacon's choice deleted, saved untouched", change: deleted, act: "save" },
                { tag: "bacon's choice made inactive, saved untouched", change: "UPDATE recipe_change_to SET is_active = 0 WHERE id = 672",
                  act: "save" },
                { tag: "cheese's least raised to 2, saved untouched", change: "UPDATE recipe_change_to SET step_min = 2 WHERE id = 671",
                  act: "save" },
                { tag: "bacon's choice deleted, bacon taken off", change: deleted, act: "untick", total: 50000 },
                { tag: "guard: both still offered, saved untouched", change: "", act: "save" },
                { tag: "guard: bacon's choice deleted, the line repeated with the live offer only", change: deleted,
                  act: "repeat", total: 50000 }
            ]
        }

        // A line made with cheese and bacon at 570,00, its modifier dialog opened from its details after the menu changed.
        // Saved with nothing touched it stays exactly as stored, whatever the menu offers now: "Сохранить" writes
        // nothing. The waiter may still take a kept choice off; a repeat of the line takes the live offer.
        function test_y_modifiersOfALineTheMenuChangedSince(data) {
            addSiblingFixture()
            addExtrasFixture()
            const uuid = addLineWithExtras()
            try {
                if (data.change !== "") {
                    sqlOk(data.change)
                    AppCore.env.updateModel("recipe_change_to")
                    verify(TestCore.settle())
                }
                const before = lineState(uuid)
                TestCore.recordLog()
                backToTheMenu()
                const details = openLine("Бургер с добавками", uuid)

                if (data.act === "repeat") {
                    const others = lines(67).map(function (row) { return row.uuid })
                    mouseClick(find("receipt_item.repeat_button", details.contentItem))
                    verify(TestCore.waitFor(function () { return testCase.lines(67).length === others.length + 1 }, 10000))
                    const added = lines(67).filter(function (row) { return others.indexOf(row.uuid) < 0 })[0].uuid
                    compare(lineRow(added).total, data.total)
                    compare(modifications(added).map(function (row) { return [row.recipe_change_to_id, row.quantity] }),
                            [[671, 1]], "the repeat takes cheese alone")
                    verifyEachEndedOnce("repeat_item_clicked")
                    compare(lineState(uuid), before, "the repeated line stays as it was")
                    closeDetails()
                    return
                }

                const edit = find("receipt_item.modifiers_button", details.contentItem)
                tryVerify(function () { return edit.visible && edit.width > 0 })
                mouseClick(edit)
                tryVerify(function () { return page.madeDialog("modifier") !== null && page.madeDialog("modifier").opened }, 10000)
                const dialog = page.madeDialog("modifier")
                const bacon = choiceRow(dialog, "Бекон")
                const cheese = choiceRow(dialog, "Сыр")
                compare(find("modifier_dialog.accept", dialog.footer).text, "Сохранить")
                verify(cheese.isCheckedState && bacon.isCheckedState, "the line's choices are chosen")
                compare(cheese.quantityState, 1)
                compare(bacon.quantityState, 1)
                compare(find("modifier_dialog.summary", dialog.footer).text, "2 модификатора +120,00 " + page.envModel.currency)
                if (data.tag.indexOf("deleted, saved") >= 0)
                    shot("modifiers_kept_choice")

                if (data.act === "untick") {
                    mouseClick(find("modifier.check", bacon))
                    tryCompare(bacon, "isCheckedState", false)
                }
                mouseClick(find("modifier_dialog.accept", dialog.footer))
                tryCompare(dialog, "opened", false, 10000)
                verifyEachEndedOnce("change_recipe_change_clicked")
                compare(shownTitles(), [])
                if (data.act === "untick") {
                    verify(TestCore.waitFor(function () { return testCase.lineRow(uuid).total === data.total }, 10000),
                           JSON.stringify(lineRow(uuid)))
                    const stored = modifications(uuid)
                    compare(stored.map(function (row) { return [row.recipe_change_to_id, !!row.deleted_at] }),
                            [[671, false], [672, true]], "bacon alone is taken off")
                } else {
                    compare(lineState(uuid), before, "the line, its modifications, the order and the journal as they were")
                    compare(lineRow(uuid).total, 57000)
                }
                closeDetails()
            } finally {
                restoreExtras()
            }
        }

        // Бургер с котлетой: a beef patty in its recipe, a sauce to choose ("Соус", single and required: Кетчуп 5,00,
        // Соус BBQ 7,00), an extra (Чеддер 50,00) and the patty's replacement ("Котлета": Котлета куриная 45,00).
        // Горчица and Халапеньо are goods that groups the back office makes later may offer.
        property bool pattyFixtureAdded: false
        function addPattyFixture() {
            if (pattyFixtureAdded)
                return
            pattyFixtureAdded = true
            sqlOk("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, created_at, updated_at)"
                  + " VALUES (73, 'fx-nom-73', 'Бургер с котлетой', 'recipe', 'simple', 0, 0),"
                  + " (74, 'fx-nom-74', 'Котлета говяжья', 'goods', 'simple', 0, 0),"
                  + " (75, 'fx-nom-75', 'Котлета куриная', 'goods', 'simple', 0, 0),"
                  + " (76, 'fx-nom-76', 'Кетчуп', 'goods', 'simple', 0, 0),"
                  + " (77, 'fx-nom-77', 'Соус BBQ', 'goods', 'simple', 0, 0),"
                  + " (78, 'fx-nom-78', 'Чеддер', 'goods', 'simple', 0, 0),"
                  + " (79, 'fx-nom-79', 'Горчица', 'goods', 'simple', 0, 0),"
                  + " (80, 'fx-nom-80', 'Халапеньо', 'goods', 'simple', 0, 0)")
            sqlOk("INSERT INTO menu (id, uuid, category_id, nomenclature_id, name, price, measurement, is_bulk, is_active,"
                  + " is_free_price, sort_position, created_at, updated_at)"
                  + " VALUES (73, 'fx-menu-73', 1, 73, 'Бургер с котлетой', 45000, 'шт', 0, 1, 0, 17, 0, 0)")
            sqlOk("INSERT INTO recipe (id, uuid, nomenclature_id, name, price, quantity_in, is_active, created_at, updated_at)"
                  + " VALUES (73, 'fx-recipe-73', 73, 'Бургер с котлетой', 0, 1, 1, 0, 0)")
            sqlOk("INSERT INTO recipe_item (id, recipe_id, nomenclature_id, quantity_writeoff, can_remove, created_at, updated_at)"
                  + " VALUES (731, 73, 74, 1, 0, 0, 0)")
            addPattyGroup(73, "Соус", "add", null, 1, [[731, 76, 500], [732, 77, 700]])
            addPattyGroup(74, "Добавки", "add", null, 0, [[741, 78, 5000]], 1)
            addPattyGroup(75, "Котлета", "change", 74, 0, [[751, 75, 4500]])
            verify(TestCore.settle())
        }

        // A modifier group of Бургер с котлетой and its choices, [id, nomenclature, price] each, as the back office
        // makes them; the page's lists read again.
        function addPattyGroup(id, name, type, ingredient, required, choices, multiple) {
            sqlOk("INSERT INTO recipe_change (id, uuid, name, type, nomenclature_id, is_to_all, is_active, is_required, is_multiple,"
                  + " sort_position) VALUES (?, ?, ?, ?, ?, 0, 1, ?, ?, ?)",
                  [id, "fx-rc-" + id, name, type, ingredient, required, multiple || 0, id])
            sqlOk("INSERT INTO menu_group_rule (uuid, owner_type, owner_uuid, menu_uuid, is_include, created_at)"
                  + " VALUES (?, 'recipe_change', ?, 'fx-menu-73', 1, '0')", ["fx-mgr-" + id, "fx-rc-" + id])
            addPattyChoices(id, choices)
        }

        function addPattyChoices(group, choices) {
            for (const choice of choices)
                sqlOk("INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff,"
                      + " sort_position) VALUES (?, ?, ?, ?, 1, 0, ?)", [choice[0], group, choice[1], choice[2], choice[0]])
            for (const table of ["menu", "recipe", "recipe_change", "recipe_change_to"])
                AppCore.env.updateModel(table)
        }

        // Бургер с котлетой's groups and choices as the fixture made them.
        function restorePatty() {
            sqlOk("DELETE FROM recipe_change_to WHERE recipe_change_id IN (73, 74, 75, 76, 77, 78, 79)"
                  + " AND id NOT IN (731, 732, 741, 751)")
            sqlOk("DELETE FROM recipe_change WHERE id IN (76, 77, 78, 79)")
            sqlOk("DELETE FROM menu_group_rule WHERE uuid IN ('fx-mgr-76', 'fx-mgr-77', 'fx-mgr-78', 'fx-mgr-79')")
            sqlOk("UPDATE recipe_change_to SET deleted_at = NULL WHERE id IN (731, 732, 741, 751)")
            sqlOk("UPDATE recipe_change SET deleted_at = NULL, max_steps = NULL WHERE id IN (73, 74, 75)")
            for (const table of ["recipe_change", "recipe_change_to"])
                AppCore.env.updateModel(table)
            verify(TestCore.settle())
        }

        // A Бургер с котлетой with Кетчуп, Чеддер and the chicken patty, added as another terminal would: 550,00; or
        // with those modifications, [choice, price, nomenclature, quantity] each, at that total.
        function addPattyLine(mods, total) {
            const before = lines(73).map(function (row) { return row.uuid })
            const mod = function (choice) {
                return { "qty": choice[3] || 1, "price": choice[1], "recipeChangeToId": choice[0], "isRemoved": false,
                         "stepQuantity": 0, "remove_nomenclature_id": choice[2], "remove_nomenclature_recipe_id": 0 }
            }
            const chosen = mods || [[731, 500, 76], [741, 5000, 78], [751, 4500, 75]]
            flowOk("create_receipt_item", { "id": 73, "qty": 1, "recipe_id": 73, "is_mod": true,
                                            "mod_items": { "modItems": chosen.map(mod) } })
            verify(TestCore.waitFor(function () { return testCase.lines(73).length === before.length + 1 }, 10000))
            const uuid = lines(73).filter(function (row) { return before.indexOf(row.uuid) < 0 })[0].uuid
            compare(lineRow(uuid).total, total || 55000)
            return uuid
        }

        // The modifier dialog's rows of that name, once it shows the choices asked for, in the order shown: each as its
        // row number and whether the line holds it (after a re-creation, the kept choice the menu no longer offers).
        function choicesNamed(dialog, name) {
            const list = find("modifier_dialog.view", dialog.contentItem)
            let found = []
            tryVerify(function () {
                if (!list.enabled || list.count === 0)
                    return false
                found = []
                for (let i = 0; i < list.count; ++i) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    const item = list.itemAtIndex(i)
                    if (item && item.name === name)
                        found.push({ "index": i, "kept": item.model.beginQuantity > 0 })
                }
                return found.length > 0
            }, 10000, "no " + name + " to choose")
            return found
        }

        function choiceAt(dialog, index) {
            const list = find("modifier_dialog.view", dialog.contentItem)
            list.positionViewAtIndex(index, ListView.Contain)
            waitForItemPolished(list)
            const item = list.itemAtIndex(index)
            verify(item !== null, "no row " + index)
            return item
        }

        function test_y2_aKeptChoiceObeysTheGroupInItsPlace_data() {
            const sauceAgain = function () {
                testCase.addPattyChoices(73, [[733, 76, 500]])
                testCase.sqlOk("UPDATE recipe_change_to SET deleted_at = 1 WHERE id = 731")
            }
            const pattyAgain = function () {
                testCase.addPattyChoices(75, [[752, 75, 4500]])
                testCase.sqlOk("UPDATE recipe_change_to SET deleted_at = 1 WHERE id = 751")
            }
            const saucesAgain = function () {
                testCase.addPattyGroup(76, "Соус", "add", null, 1, [[761, 76, 500], [762, 77, 700]])
                testCase.sqlOk("UPDATE recipe_change SET deleted_at = 1 WHERE id = 73")
            }
            const pattiesAgain = function () {
                testCase.addPattyGroup(77, "Котлета", "change", 74, 0, [[771, 75, 4500]])
                testCase.sqlOk("UPDATE recipe_change SET deleted_at = 1 WHERE id = 75")
            }
            const kept = [[731, 1], [741, 1], [751, 1]]
            return [
                { tag: "Кетчуп re-created, the new one tapped", change: sauceAgain, tap: "Кетчуп", total: 55000,
                  stored: [[733, 1], [741, 1], [751, 1]] },
                { tag: "the chicken patty re-created, the new one tapped", change: pattyAgain, tap: "Котлета куриная", total: 55000,
                  stored: [[731, 1], [741, 1], [752, 1]] },
                { tag: "the sauces re-created, the new Кетчуп tapped", change: saucesAgain, tap: "Кетчуп", total: 55000,
                  stored: [[741, 1], [751, 1], [761, 1]] },
                { tag: "the sauces re-created, Соус BBQ tapped", change: saucesAgain, tap: "Соус BBQ", total: 55200,
                  stored: [[741, 1], [751, 1], [762, 1]] },
                { tag: "the patties re-created, the new chicken tapped", change: pattiesAgain, tap: "Котлета куриная", total: 55000,
                  stored: [[731, 1], [741, 1], [771, 1]] },
                { tag: "the sauces re-created, saved untouched", change: saucesAgain, tap: "", stored: kept },
                { tag: "the patties re-created, saved untouched", change: pattiesAgain, tap: "", stored: kept },
                { tag: "guard: the kept Кетчуп deleted, Соус BBQ tapped",
                  change: function () { testCase.sqlOk("UPDATE recipe_change_to SET deleted_at = 1 WHERE id = 731") },
                  tap: "Соус BBQ", total: 55200, stored: [[732, 1], [741, 1], [751, 1]] },
                { tag: "guard: Кетчуп re-created, saved untouched", change: sauceAgain, tap: "", stored: kept },
                { tag: "guard: the chicken patty re-created, saved untouched", change: pattyAgain, tap: "", stored: kept },
                { tag: "guard: a new dish after the sauces were re-created", change: saucesAgain, tap: "new", total: 45500,
                  stored: [[761, 1]] }
            ]
        }

        // A line with Кетчуп, Чеддер and the chicken patty, its modifier dialog opened from its details after the back
        // office re-created a choice or a whole group and deleted the old one. The line's kept choice stands in the live
        // group in its place: one tap on a live choice leaves one sauce and one patty, and saved untouched the line
        // stays as it was, its required sauce answered by the kept one. A new dish takes the live offer alone.
        function test_y2_aKeptChoiceObeysTheGroupInItsPlace(data) {
            addSiblingFixture()
            addPattyFixture()
            const uuid = addPattyLine()
            statusRecorder.shown = []
            AppCore.mainCompleted(window)
            try {
                data.change()
                verify(TestCore.settle())
                const before = lineState(uuid)
                TestCore.recordLog()
                backToTheMenu()

                if (data.tap === "new") {
                    const others = lines(73).map(function (row) { return row.uuid })
                    touchDish("Бургер с котлетой")
                    tryVerify(function () { return page.madeDialog("modifier") !== null && page.madeDialog("modifier").opened }, 10000)
                    const fresh = page.madeDialog("modifier")
                    compare(choicesNamed(fresh, "Кетчуп").length, 1, "the live Кетчуп alone")
                    compare(find("modifier_dialog.summary", fresh.footer).text, "1 модификатор +5,00 " + page.envModel.currency)
                    mouseClick(find("modifier_dialog.accept", fresh.footer))
                    tryCompare(fresh, "opened", false, 10000)
                    verify(TestCore.waitFor(function () { return testCase.lines(73).length === others.length + 1 }, 10000))
                    const added = lines(73).filter(function (row) { return others.indexOf(row.uuid) < 0 })[0].uuid
                    compare(lineRow(added).total, data.total)
                    compare(modifications(added).map(function (row) { return [row.recipe_change_to_id, row.quantity] }), data.stored)
                    verifyEachEndedOnce("create_receipt_item_clicked")
                    compare(statusRecorder.shown, [])
                    compare(lineState(uuid), before, "the line stays as it was")
                    return
                }

                const details = openLine("Бургер с котлетой", uuid)
                const edit = find("receipt_item.modifiers_button", details.contentItem)
                tryVerify(function () { return edit.visible && edit.width > 0 })
                mouseClick(edit)
                tryVerify(function () { return page.madeDialog("modifier") !== null && page.madeDialog("modifier").opened }, 10000)
                const dialog = page.madeDialog("modifier")
                const summary = find("modifier_dialog.summary", dialog.footer)
                tryCompare(summary, "text", "3 модификатора +100,00 " + page.envModel.currency)
                // The beef patty is shown once, replaced.
                const beef = choicesNamed(dialog, "Котлета говяжья")
                compare(beef.length, 1, "the patty shown once")
                verify(!choiceAt(dialog, beef[0].index).isCheckedState, "the patty shown as replaced")

                if (data.tap !== "") {
                    const rows = choicesNamed(dialog, data.tap)
                    const live = rows.filter(function (row) { return !row.kept })
                    compare(live.length, 1, "one live " + data.tap)
                    const target = choiceAt(dialog, live[0].index)
                    mouseClick(find("modifier.row_area", target))
                    tryCompare(target, "isCheckedState", true)
                    for (const row of rows.filter(function (row) { return row.kept }))
                        tryCompare(choiceAt(dialog, row.index), "isCheckedState", false)
                    compare(summary.text, "3 модификатора +" + UiUtils.formatMoney(data.total - 45000) + " " + page.envModel.currency)
                    if (data.tag.indexOf("sauces re-created, the new") >= 0)
                        shot("modifiers_group_recreated")
                }
                mouseClick(find("modifier_dialog.accept", dialog.footer))
                tryCompare(dialog, "opened", false, 10000)
                verifyEachEndedOnce("change_recipe_change_clicked")
                compare(statusRecorder.shown, [], "the save is not refused")
                if (data.tap === "") {
                    compare(lineState(uuid), before, "the line, its modifications, the order and the journal as they were")
                } else {
                    verify(TestCore.waitFor(function () { return testCase.lineRow(uuid).total === data.total }, 10000),
                           JSON.stringify(lineRow(uuid)))
                    compare(modifications(uuid).filter(function (row) { return !row.deleted_at })
                            .map(function (row) { return [row.recipe_change_to_id, row.quantity] }), data.stored)
                }
                closeDetails()
            } finally {
                AppCore.mainCompleted(null)
                restorePatty()
            }
        }

        // The modifier dialog's sections as the waiter sees them, once it shows the choices asked for: each group's
        // title and limit, and its rows in the order shown, each with its row number, name, whether it is chosen, its
        // quantity and the quantity the line held (more than 0 on a line's own choices, the kept ones among them).
        function sections(dialog) {
            const list = find("modifier_dialog.view", dialog.contentItem)
            let found = []
            tryVerify(function () {
                if (!list.enabled || list.count === 0)
                    return false
                found = []
                for (let i = 0; i < list.count; ++i) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    const item = list.itemAtIndex(i)
                    if (!item)
                        return false
                    // The section key arrives as bytes: its text tells one group from another.
                    const group = JSON.parse(item.model.groupName)
                    const key = JSON.stringify(group)
                    if (found.length === 0 || found[found.length - 1].key !== key)
                        found.push({ "key": key, "title": group.groupName, "limit": group.maxSteps, "rows": [] })
                    found[found.length - 1].rows.push({ "index": i, "name": item.name, "checked": item.isCheckedState,
                                                        "quantity": item.quantityState, "held": item.model.beginQuantity })
                }
                return true
            }, 10000, "the dialog shows no choices")
            return found
        }

        // The rows of the one section of that title, as [name, chosen, quantity, held].
        function sectionRows(shown, title) {
            const named = shown.filter(function (section) { return section.title === title })
            compare(named.length, 1, "one section «" + title + "»")
            return named[0].rows.map(function (row) { return [row.name, row.checked, row.quantity, row.held] })
        }

        function verifySections(dialog, titles, rows, when) {
            const shown = sections(dialog)
            compare(shown.map(function (section) { return [section.title, section.limit] }), titles, "the sections " + when)
            for (const title in rows)
                compare(sectionRows(shown, title), rows[title], "«" + title + "» " + when)
        }

        // Each case: the line (Кетчуп, Чеддер and the chicken patty unless told), the back office's change, the sections
        // as opened, [title, limit] each, and the rows of some, [name, chosen, quantity, held] each; the waiter's steps
        // and the rows after them; the summary before and after; and what the save gives: the line's total and live
        // modifications, else the line exactly as it was, with the refusal shown, if any.
        function test_y3_aKeptChoiceStandsInTheGroupRecreatedUnderItsName_data() {
            const fromHub = function (body) {
                const applied = TestCore.applyFromHub("recipe_change", body)
                testCase.verify(applied.ok && applied.tables.indexOf("recipe_change") >= 0, JSON.stringify(applied))
            }
            // The back office deletes the old group; its deletion reaches this terminal through the hub's feed.
            const deleted = function (id) {
                fromHub({ "id": id, "uuid": "fx-rc-" + id, "deleted_at": 1700000000 })
            }
            // A group of extras the back office makes anew, [id, nomenclature, price] each choice, with its limit and
            // its place in the menu's order.
            const group = function (id, name, required, choices, multiple, limit, position) {
                testCase.addPattyGroup(id, name, "add", null, required, choices, multiple)
                testCase.sqlOk("UPDATE recipe_change SET max_steps = ?, sort_position = ? WHERE id = ?",
                               [limit || null, position || id, id])
                AppCore.env.updateModel("recipe_change")
            }
            const besideASibling = function () {
                group(79, "Соус к картофелю", 0, [[791, 76, 500], [792, 79, 400]], 0, 0, 1)
                group(76, "Соус", 1, [[761, 76, 500], [762, 77, 700]])
                deleted(73)
            }
            const withoutTheKeptSauce = function () {
                group(76, "Соус", 1, [[762, 77, 700], [763, 79, 400]])
                deleted(73)
            }
            const extrasUpTo = function (limit) {
                return function () {
                    group(78, "Добавки", 0, [[781, 78, 5000], [782, 80, 3000]], 1, limit)
                    deleted(74)
                }
            }
            const saucesAsMultiple = function () {
                group(76, "Соус", 0, [[761, 76, 500], [762, 77, 700]], 1, 1)
                deleted(73)
            }
            const extrasAsSingle = function () {
                group(78, "Добавки", 0, [[781, 78, 5000], [782, 80, 3000]], 0)
                deleted(74)
            }
            const underAnotherName = function () {
                group(77, "Соусы", 1, [[771, 77, 700], [772, 79, 400]])
                deleted(73)
            }
            // Кетчуп, Чеддер three times, Халапеньо once and the chicken patty: 680,00, four extras in all.
            const manyExtras = { "offer": [[742, 80, 3000]], "total": 68000,
                                 "mods": [[731, 500, 76], [741, 5000, 78, 3], [742, 3000, 80, 1], [751, 4500, 75]] }

            const sibling = [["Котлета", 0], ["Соус к картофелю", 0], ["Добавки", 0], ["Соус", 0]]
            const potatoSauces = [["Кетчуп", false, 0, 0], ["Горчица", false, 0, 0]]
            const siblingSauces = [["Кетчуп", false, 0, 0], ["Соус BBQ", false, 0, 0], ["Кетчуп", true, 1, 1]]
            const barbecueSauces = [["Соус BBQ", false, 0, 0], ["Горчица", false, 0, 0], ["Кетчуп", true, 1, 1]]
            const newExtras = [["Чеддер", false, 0, 0], ["Халапеньо", false, 0, 0], ["Чеддер", true, 1, 1]]
            const overTheLimit = [["Чеддер", false, 0, 0], ["Халапеньо", false, 0, 0], ["Чеддер", true, 3, 3],
                                  ["Халапеньо", true, 1, 1]]
            const asMade = "3 модификатора +100,00"
            const manyAsMade = "4 модификатора +230,00"
            return [
                { tag: "a sibling group offers the kept Кетчуп, the sauces re-created: saved untouched",
                  change: besideASibling, sections: sibling, shows: { "Соус к картофелю": potatoSauces, "Соус": siblingSauces },
                  steps: [], summary: [asMade, asMade], shot: "modifiers_kept_sauce_beside_a_sibling" },
                { tag: "a sibling group offers the kept Кетчуп, the new Соус's Кетчуп tapped",
                  change: besideASibling, sections: sibling, shows: { "Соус": siblingSauces },
                  steps: [["tap", "Соус", "Кетчуп", false, [true, 1]]],
                  after: { "Соус к картофелю": potatoSauces,
                           "Соус": [["Кетчуп", true, 1, 0], ["Соус BBQ", false, 0, 0], ["Кетчуп", false, 0, 1]] },
                  summary: [asMade, asMade], total: 55000, stored: [[741, 1], [751, 1], [761, 1]] },
                { tag: "a sibling group offers the kept Кетчуп, its Горчица tapped beside the burger's sauce",
                  change: besideASibling, sections: sibling, shows: { "Соус": siblingSauces },
                  steps: [["tap", "Соус к картофелю", "Горчица", false, [true, 1]]],
                  after: { "Соус к картофелю": [["Кетчуп", false, 0, 0], ["Горчица", true, 1, 0]], "Соус": siblingSauces },
                  summary: [asMade, "4 модификатора +104,00"], total: 55400, stored: [[731, 1], [741, 1], [751, 1], [792, 1]] },
                { tag: "Соус re-created without the kept Кетчуп: saved untouched",
                  change: withoutTheKeptSauce, sections: [["Котлета", 0], ["Добавки", 0], ["Соус", 0]],
                  shows: { "Соус": barbecueSauces }, steps: [], summary: [asMade, asMade] },
                { tag: "Соус re-created without the kept Кетчуп, Соус BBQ tapped",
                  change: withoutTheKeptSauce, sections: [["Котлета", 0], ["Добавки", 0], ["Соус", 0]],
                  shows: { "Соус": barbecueSauces }, steps: [["tap", "Соус", "Соус BBQ", false, [true, 1]]],
                  after: { "Соус": [["Соус BBQ", true, 1, 0], ["Горчица", false, 0, 0], ["Кетчуп", false, 0, 1]] },
                  summary: [asMade, "3 модификатора +102,00"], total: 55200, stored: [[741, 1], [751, 1], [762, 1]] },
                { tag: "Добавки re-created with a limit of 1, the line at it: a new extra only once the kept one is off",
                  change: extrasUpTo(1), sections: [["Котлета", 0], ["Соус", 0], ["Добавки", 1]], shows: { "Добавки": newExtras },
                  steps: [["tap", "Добавки", "Халапеньо", false, [false, 0]], ["tap", "Добавки", "Чеддер", true, [false, 1]],
                          ["tap", "Добавки", "Халапеньо", false, [true, 1]]],
                  summary: [asMade, "3 модификатора +80,00"], total: 53000, stored: [[731, 1], [751, 1], [782, 1]] },
                { tag: "Добавки re-created with a limit of 2: the live Чеддер beside the kept one, a third extra refused",
                  change: extrasUpTo(2), sections: [["Котлета", 0], ["Соус", 0], ["Добавки", 2]], shows: { "Добавки": newExtras },
                  steps: [["tap", "Добавки", "Чеддер", false, [true, 1]], ["tap", "Добавки", "Халапеньо", false, [false, 0]]],
                  after: { "Добавки": [["Чеддер", true, 1, 0], ["Халапеньо", false, 0, 0], ["Чеддер", true, 1, 1]] },
                  summary: [asMade, "4 модификатора +150,00"], total: 60000, stored: [[731, 1], [741, 1], [751, 1], [781, 1]] },
                { tag: "Добавки re-created with a limit of 2, the kept extras past it: no row raised, a kept one stepped down",
                  line: manyExtras, change: extrasUpTo(2), sections: [["Котлета", 0], ["Соус", 0], ["Добавки", 2]],
                  shows: { "Добавки": overTheLimit }, shot: "modifiers_kept_extras_over_the_limit",
                  steps: [["plus", "Добавки", "Чеддер", false, [false, 0]], ["plus", "Добавки", "Халапеньо", false, [false, 0]],
                          ["plus", "Добавки", "Чеддер", true, [true, 3]], ["plus", "Добавки", "Халапеньо", true, [true, 1]],
                          ["minus", "Добавки", "Чеддер", true, [true, 2]], ["tap", "Добавки", "Халапеньо", false, [false, 0]]],
                  summary: [manyAsMade, "4 модификатора +180,00"], total: 63000,
                  stored: [[731, 1], [741, 2], [742, 1], [751, 1]] },
                { tag: "Добавки's own limit lowered to 2 below the line: no row raised, Чеддер stepped down",
                  line: manyExtras, change: function () { fromHub({ "id": 74, "uuid": "fx-rc-74", "max_steps": 2 }) },
                  sections: [["Котлета", 0], ["Соус", 0], ["Добавки", 2]],
                  shows: { "Добавки": [["Чеддер", true, 3, 3], ["Халапеньо", true, 1, 1]] },
                  steps: [["plus", "Добавки", "Чеддер", true, [true, 3]], ["plus", "Добавки", "Халапеньо", true, [true, 1]],
                          ["minus", "Добавки", "Чеддер", true, [true, 2]]],
                  summary: [manyAsMade, "4 модификатора +180,00"], total: 63000,
                  stored: [[731, 1], [741, 2], [742, 1], [751, 1]] },
                { tag: "Соус re-created as multiple choice of at most 1: Соус BBQ only once the kept Кетчуп is off",
                  change: saucesAsMultiple, sections: [["Котлета", 0], ["Добавки", 0], ["Соус", 1]],
                  shows: { "Соус": siblingSauces },
                  steps: [["tap", "Соус", "Соус BBQ", false, [false, 0]], ["tap", "Соус", "Кетчуп", true, [false, 1]],
                          ["tap", "Соус", "Соус BBQ", false, [true, 1]]],
                  summary: [asMade, "3 модификатора +102,00"], total: 55200, stored: [[741, 1], [751, 1], [762, 1]] },
                { tag: "Добавки re-created as single choice: Халапеньо tapped takes the kept Чеддер off",
                  change: extrasAsSingle, sections: [["Котлета", 0], ["Соус", 0], ["Добавки", 0]],
                  shows: { "Добавки": newExtras }, steps: [["tap", "Добавки", "Халапеньо", false, [true, 1]]],
                  after: { "Добавки": [["Чеддер", false, 0, 0], ["Халапеньо", true, 1, 0], ["Чеддер", false, 0, 1]] },
                  summary: [asMade, "3 модификатора +80,00"], total: 53000, stored: [[731, 1], [751, 1], [782, 1]] },
                { tag: "guard: the kept extras over the re-created group's limit, saved untouched",
                  line: manyExtras, change: extrasUpTo(2), steps: [], summary: [manyAsMade, manyAsMade] },
                { tag: "guard: a required group new to the dish under another name still asks for its choice",
                  change: underAnotherName, sections: [["Котлета", 0], ["Добавки", 0], ["Соусы", 0], ["Соус", 0]],
                  shows: { "Соусы": [["Соус BBQ", false, 0, 0], ["Горчица", false, 0, 0]], "Соус": [["Кетчуп", true, 1, 1]] },
                  steps: [], summary: [asMade, asMade],
                  refused: "Выберите модификатор: Модификатор «Соусы» обязателен для этой позиции" },
                { tag: "guard: a new dish beside the sibling group takes the live offer only",
                  change: besideASibling, fresh: true, sections: sibling,
                  shows: { "Соус к картофелю": potatoSauces, "Соус": [["Кетчуп", true, 1, 0], ["Соус BBQ", false, 0, 0]] },
                  steps: [], summary: ["1 модификатор +5,00"], total: 45500, stored: [[761, 1]] }
            ]
        }

        // A line of Бургер с котлетой, its modifier dialog opened from its details after the back office re-created a
        // group of extras under its name, with other choices, another kind or limit, and deleted the old one. The
        // line's kept choice stands in that group's section and obeys its rules: a live tap of a single-choice group
        // takes it off, a group's limit counts it, so that no tap or "+" passes the limit, while a kept choice may
        // still be taken off or stepped down; a required group is answered by it. A required group under another name
        // still asks for a choice of its own, and a new dish takes the live offer alone.
        function test_y3_aKeptChoiceStandsInTheGroupRecreatedUnderItsName(data) {
            addSiblingFixture()
            addPattyFixture()
            statusRecorder.shown = []
            AppCore.mainCompleted(window)
            try {
                if (data.line) {
                    addPattyChoices(74, data.line.offer)
                    verify(TestCore.settle())
                }
                const uuid = data.line ? addPattyLine(data.line.mods, data.line.total) : addPattyLine()
                data.change()
                verify(TestCore.settle())
                const before = lineState(uuid)
                TestCore.recordLog()
                backToTheMenu()
                const currency = " " + page.envModel.currency

                const others = lines(73).map(function (row) { return row.uuid })
                if (data.fresh) {
                    touchDish("Бургер с котлетой")
                } else {
                    const details = openLine("Бургер с котлетой", uuid)
                    const edit = find("receipt_item.modifiers_button", details.contentItem)
                    tryVerify(function () { return edit.visible && edit.width > 0 })
                    mouseClick(edit)
                }
                tryVerify(function () { return page.madeDialog("modifier") !== null && page.madeDialog("modifier").opened }, 10000)
                const dialog = page.madeDialog("modifier")
                const summary = find("modifier_dialog.summary", dialog.footer)
                tryCompare(summary, "text", data.summary[0] + currency)
                if (data.sections)
                    verifySections(dialog, data.sections, data.shows, "as opened")
                if (data.shot) {
                    // The group that holds the kept choices comes last in the list.
                    find("modifier_dialog.view", dialog.contentItem).positionViewAtEnd()
                    shot(data.shot)
                }

                // Each step: a tap on the row, or its "+" or "−", of that name in that section, the line's own or one
                // it does not hold, and the row's [chosen, quantity] after it.
                for (const step of data.steps) {
                    const [how, title, name, held, gives] = step
                    const which = (held ? "the line's " : "a new ") + name + " in «" + title + "»"
                    const matching = sections(dialog).filter(function (section) { return section.title === title })[0].rows
                        .filter(function (row) { return row.name === name && (row.held > 0) === held })
                    compare(matching.length, 1, which)
                    const row = choiceAt(dialog, matching[0].index)
                    if (how === "tap")
                        mouseClick(find("modifier.row_area", row))
                    else
                        mouseClick(find(how, find("modifier.quantity", row)))
                    const target = choiceAt(dialog, matching[0].index)
                    compare([target.isCheckedState, target.quantityState], gives, how + " on " + which)
                }
                if (data.after)
                    verifySections(dialog, data.sections, data.after, "after the taps")
                compare(summary.text, data.summary[data.summary.length - 1] + currency, "the summary after the taps")

                mouseClick(find("modifier_dialog.accept", dialog.footer))
                tryCompare(dialog, "opened", false, 10000)
                if (data.fresh) {
                    verify(TestCore.waitFor(function () { return testCase.lines(73).length === others.length + 1 }, 10000))
                    const added = lines(73).filter(function (row) { return others.indexOf(row.uuid) < 0 })[0].uuid
                    compare(lineRow(added).total, data.total)
                    compare(modifications(added).map(function (row) { return [row.recipe_change_to_id, row.quantity] }), data.stored)
                    verifyEachEndedOnce("create_receipt_item_clicked")
                    compare(statusRecorder.shown, [])
                    compare(lineState(uuid), before, "the line stays as it was")
                    return
                }
                verifyEachEndedOnce("change_recipe_change_clicked")
                compare(statusRecorder.shown, data.refused ? [data.refused] : [], "the save's answer")
                if (data.stored === undefined) {
                    compare(lineState(uuid), before, "the line, its modifications, the order and the journal as they were")
                } else {
                    verify(TestCore.waitFor(function () { return testCase.lineRow(uuid).total === data.total }, 10000),
                           JSON.stringify(lineRow(uuid)))
                    compare(modifications(uuid).filter(function (row) { return !row.deleted_at })
                            .map(function (row) { return [row.recipe_change_to_id, row.quantity] }), data.stored)
                }
                closeDetails()
            } finally {
                AppCore.mainCompleted(null)
                restorePatty()
            }
        }

        // ---- the page's other dialogs closed without an answer ----

        // Сыр весовой sold by the kilogram, Паста with a sauce to choose, a ready discount for lines and a reason for
        // taking a line in work off the bill.
        function addSiblingFixture() {
            if (siblingFixtureAdded)
                return
            siblingFixtureAdded = true
            const menu = "INSERT INTO menu (id, uuid, category_id, nomenclature_id, name, price, measurement, is_bulk,"
                       + " is_active, is_free_price, sort_position, created_at, updated_at)"
                       + " VALUES (?, ?, 1, ?, ?, ?, ?, ?, 1, 0, ?, 0, 0)"
            sqlOk(menu, [64, "fx-menu-64", null, "Сыр весовой", 100000, "кг", 1, 14])
            sqlOk("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, created_at, updated_at)"
                  + " VALUES (65, 'fx-nom-65', 'Паста', 'recipe', 'simple', 0, 0), (66, 'fx-nom-66', 'Соус', 'goods', 'simple', 0, 0)")
            sqlOk(menu, [65, "fx-menu-65", 65, "Паста", 40000, "шт", 0, 15])
            sqlOk("INSERT INTO recipe (id, uuid, nomenclature_id, name, price, quantity_in, is_active, created_at, updated_at)"
                  + " VALUES (65, 'fx-recipe-65', 65, 'Паста', 0, 0, 1, 0, 0)")
            sqlOk("INSERT INTO recipe_change (id, uuid, name, type, is_to_all, is_active, is_required, is_multiple)"
                  + " VALUES (65, 'fx-rc-65', 'Соус', 'add', 0, 1, 0, 0)")
            sqlOk("INSERT INTO recipe_change_to (id, recipe_change_id, nomenclature_id, price, is_active, by_writeoff, sort_position)"
                  + " VALUES (651, 65, 66, 3000, 1, 0, 1)")
            sqlOk("INSERT INTO menu_group_rule (uuid, owner_type, owner_uuid, menu_uuid, is_include, created_at)"
                  + " VALUES ('fx-mgr-65', 'recipe_change', 'fx-rc-65', 'fx-menu-65', 1, '0')")
            sqlOk("INSERT INTO discount (id, uuid, type, name, percent, sum, description, entity, entity_io_type, calc_type,"
                  + " `for`, is_active, is_default, is_steps, schedule, created_at, deleted_at)"
                  + " VALUES (70, 'fx-discount-70', 'simple', 'Счастливый час', 1000, 0, '', 'e', 'io', 'percent',"
                  + " 'receipt_item', 1, 0, 0, '{}', 0, NULL)")
            sqlOk("INSERT INTO warehouse_writeoff_reason (id, uuid, name, for_writeoff, for_receipt_item)"
                  + " VALUES (71, 'fx-reason-71', 'Гость передумал', 0, 1)")
            for (const table of ["menu", "recipe", "recipe_change", "recipe_change_to", "discount", "warehouse_writeoff_reason"])
                AppCore.env.updateModel(table)
            // The bill's own discount is taken off, so that the lines' totals are their prices.
            flowOk("undo_discount_receipt", {})
            verify(TestCore.settle())
        }

        // A new line of that dish, added by the flow as another terminal would, and its uuid.
        function addLine(menuId) {
            const before = lines(menuId).map(function (row) { return row.uuid })
            flowOk("create_receipt_item", { "id": menuId, "qty": 1 })
            verify(TestCore.waitFor(function () { return testCase.lines(menuId).length === before.length + 1 }, 10000))
            return lines(menuId).filter(function (row) { return before.indexOf(row.uuid) < 0 })[0].uuid
        }

        function closeDetails() {
            const details = page.orderItems.infoDialog
            if (details.opened) {
                details.close()
                tryCompare(details, "visible", false)
            }
        }

        function lineRow(uuid) {
            return sqlOk("SELECT price, total, discount_id, deleted_at, warehouse_writeoff_reason_uuid AS reason FROM receipt_item"
                         + " WHERE uuid = ?", [uuid])[0]
        }

        function sauces(uuid) {
            return sqlOk("SELECT COUNT(*) AS n FROM receipt_item_recipe_change WHERE receipt_item_uuid = ?", [uuid])[0].n
        }

        // Банкет's keypad, 77 typed over its price: the next Банкет opens at its own price and is added at it.
        function freePriceDismissed(how) {
            backToTheMenu()
            const dialog = keypad()
            const before = lines(63).length
            touchDish("Банкет")
            tryCompare(dialog, "opened", true, 10000)
            type("77")
            compare(dialog.cash, "77")
            closeWithoutAnswer(dialog, how)
            tryCompare(pageModel, "pageEnabled", true)
            compare(lines(63).length, before, "nothing added")

            touchDish("Банкет")
            tryCompare(dialog, "opened", true, 10000)
            compare(dialog.cash, "5000,00", "the next Банкет opens at its own price")
            compare(dialog.isPercent, false)
            compare(find("discount_numpad.error_label", dialog.contentItem).text, "")
            apply()
            tryCompare(dialog, "opened", false, 10000)
            verify(TestCore.waitFor(function () { return testCase.lines(63).length === before + 1 }, 10000))
            const added = lines(63)
            compare(added[added.length - 1].price, 500000)
            return "create_receipt_item_clicked"
        }

        // A line's free discount in percent, 50 typed: the next line's keypad opens empty, in money.
        function lineDiscountDismissed(how) {
            const uuid = addLine(3)
            const dialog = keypad()
            let details = openLine("Кола 0.5л")
            mouseClick(find("receipt_item.free_discount_button", details.contentItem))
            tryCompare(dialog, "opened", true, 10000)
            mouseClick(overlayItems("discount_numpad.percent_mode")[0])
            type("50")
            compare(dialog.isPercent, true)
            closeWithoutAnswer(dialog, how)
            closeDetails()

            details = openLine("Кола 0.5л", uuid)
            mouseClick(find("receipt_item.free_discount_button", details.contentItem))
            tryCompare(dialog, "opened", true, 10000)
            compare(dialog.cash, "", "the next line's discount starts empty")
            compare(dialog.isPercent, false, "in money")
            type("10")
            tryCompare(dialog, "priceAfter", 14000)
            apply()
            tryCompare(dialog, "opened", false, 10000)
            verify(TestCore.waitFor(function () { return testCase.lineRow(uuid).total === 14000 }, 10000),
                   JSON.stringify(lineRow(uuid)))
            closeDetails()
            return "free_discount_item_clicked"
        }

        // Счастливый час chosen for one Бургер: the next Бургер's list opens with nothing chosen, "Применить" off.
        function readyDiscountDismissed(how) {
            const first = addLine(1)
            const dialog = page.dialog("discountReady")
            let details = openLine("Бургер", first)
            mouseClick(find("receipt_item.ready_discount_button", details.contentItem))
            tryCompare(dialog, "opened", true, 10000)
            const row = find("discount_ready_dialog.row_70", dialog.contentItem)
            tryVerify(function () { return row.width > 0 && row.height > 0 })
            mouseClick(row)
            compare(dialog.discountId, 70)
            closeWithoutAnswer(dialog, how)
            closeDetails()
            compare(lineRow(first).discount_id || 0, 0)

            const next = addLine(1)
            details = openLine("Бургер", next)
            mouseClick(find("receipt_item.ready_discount_button", details.contentItem))
            tryCompare(dialog, "opened", true, 10000)
            compare(dialog.discountId, 0, "nothing chosen for the next Бургер")
            verify(!find("discount_ready_dialog.accept_button", dialog.footer).enabled)
            compare(find("discount_ready_dialog.price_after", dialog.contentItem).text, "Скидка не выбрана")
            shot("ready_discount_after_a_dismissal")
            closeWithoutAnswer(dialog, "escape")
            closeDetails()
            compare(lineRow(next).discount_id || 0, 0)
            return "ready_discount_item_clicked"
        }

        // 0 typed and refused for Сыр весовой: the next one opens at 1 with no refusal, and is added at 1 kg.
        function weightDismissed(how) {
            backToTheMenu()
            const before = lines(64).length
            touchDish("Сыр весовой")
            tryVerify(function () { return page.madeDialog("bulk") !== null && page.madeDialog("bulk").opened }, 10000)
            const dialog = page.madeDialog("bulk")
            mouseClick(find("numpad.key_0", dialog.contentItem))
            mouseClick(find("bulk_dialog.accept_button", dialog.contentItem))
            compare(dialog.errorText, "Введите корректный вес")
            closeWithoutAnswer(dialog, how)
            tryCompare(pageModel, "pageEnabled", true)
            compare(lines(64).length, before)

            touchDish("Сыр весовой")
            tryCompare(dialog, "opened", true, 10000)
            compare(dialog.weight, "1")
            compare(dialog.errorText, "", "no refusal for the next one")
            mouseClick(find("bulk_dialog.accept_button", dialog.contentItem))
            tryCompare(dialog, "opened", false, 10000)
            verify(TestCore.waitFor(function () { return testCase.lines(64).length === before + 1 }, 10000))
            compare(lines(64)[before].total, 100000)
            return "create_receipt_item_clicked"
        }

        // The sauce ticked for one Паста: the next Паста opens without it and is added plain.
        function modifiersDismissed(how) {
            backToTheMenu()
            const before = lines(65).length
            touchDish("Паста")
            tryVerify(function () { return page.madeDialog("modifier") !== null && page.madeDialog("modifier").opened }, 10000)
            const dialog = page.madeDialog("modifier")
            const sauce = sauceRow(dialog)
            const plain = find("modifier_dialog.accept", dialog.footer).text
            const none = find("modifier_dialog.summary", dialog.footer).text
            mouseClick(sauce, sauce.width / 3, sauce.height / 2)
            tryVerify(function () { return testCase.find("modifier_dialog.summary", dialog.footer).text !== none }, 5000,
                      "the sauce is chosen")
            verify(find("modifier_dialog.accept", dialog.footer).text !== plain, "the sauce is priced")
            closeWithoutAnswer(dialog, how)
            tryCompare(pageModel, "pageEnabled", true)
            compare(lines(65).length, before)

            touchDish("Паста")
            tryCompare(dialog, "opened", true, 10000)
            sauceRow(dialog)
            compare(find("modifier_dialog.summary", dialog.footer).text, none, "the next Паста opens without the sauce")
            compare(find("modifier_dialog.accept", dialog.footer).text, plain)
            mouseClick(find("modifier_dialog.accept", dialog.footer))
            tryCompare(dialog, "opened", false, 10000)
            verify(TestCore.waitFor(function () { return testCase.lines(65).length === before + 1 }, 10000))
            const added = lines(65)[before]
            compare(added.total, 40000)
            compare(sauces(added.uuid), 0)
            return "create_receipt_item_clicked"
        }

        function sauceRow(dialog) {
            const list = find("modifier_dialog.view", dialog.contentItem)
            let found = null
            tryVerify(function () {
                if (!list.enabled)
                    return false
                for (let i = 0; i < list.count && !found; ++i) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    const item = list.itemAtIndex(i)
                    if (item && item.name === "Соус")
                        found = item
                }
                return found !== null
            }, 10000, "no sauce to choose")
            waitForItemPolished(list)
            return found
        }

        // A Пицца in work, its removal asked for a reason and left: it stays on the bill, and the next removal goes
        // with the reason chosen for it.
        function reasonDismissed(how) {
            const uuid = addLine(2)
            sqlOk("UPDATE receipt_item SET in_work = 1 WHERE uuid = ?", [uuid])
            AppCore.env.updateModel("receipt_item")
            let details = openLine("Пицца", uuid)
            mouseClick(find("receipt_item.delete_button", details.contentItem))
            tryVerify(function () { return page.madeDialog("cause") !== null && page.madeDialog("cause").opened }, 10000)
            const dialog = page.madeDialog("cause")
            closeWithoutAnswer(dialog, how)
            closeDetails()
            tryCompare(pageModel, "pageEnabled", true)
            verify(!lineRow(uuid).deleted_at, "the Пицца stays on the bill")

            details = openLine("Пицца", uuid)
            mouseClick(find("receipt_item.delete_button", details.contentItem))
            tryCompare(dialog, "opened", true, 10000)
            const reasons = find("cause_dialog.reasons", dialog.contentItem)
            tryVerify(function () { return reasons.count > 0 && reasons.itemAt(0) !== null && reasons.itemAt(0).height > 0 })
            waitForRendering(window)
            mouseClick(reasons.itemAt(0))
            tryCompare(dialog, "opened", false, 10000)
            verify(TestCore.waitFor(function () { return testCase.lineRow(uuid).reason === "fx-reason-71" }, 10000),
                   JSON.stringify(lineRow(uuid)))
            closeDetails()
            return "down_receipt_item_clicked"
        }

        function test_z_siblingDialogClosedWithoutAnAnswerLeavesNothing_data() {
            return [
                { tag: "free price keypad, Escape", run: "freePriceDismissed", how: "escape" },
                { tag: "line discount keypad, Escape", run: "lineDiscountDismissed", how: "escape" },
                { tag: "ready discounts, Escape", run: "readyDiscountDismissed", how: "escape" },
                { tag: "weight, Escape", run: "weightDismissed", how: "escape" },
                { tag: "modifiers, Escape", run: "modifiersDismissed", how: "escape" },
                { tag: "reasons, Escape", run: "reasonDismissed", how: "escape" }
            ]
        }

        // Each of the page's other dialogs whose binding outlives its action, closed without an answer: the next
        // holder is shown nothing of it and sends nothing of it, and every action ends once.
        function test_z_siblingDialogClosedWithoutAnAnswerLeavesNothing(data) {
            addSiblingFixture()
            TestCore.recordLog()
            const action = testCase[data.run](data.how)
            compare(shownTitles(), [])
            verifyEachEndedOnce(action)
        }
    }
}
