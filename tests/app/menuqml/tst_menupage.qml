import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// The order editor over the real core of a demonstration point, signed in as its waiter, with an
// order of its own and a few rows the demonstration lacks (a sub-category, a draught beer, a dish
// outside every category, a favourite): modes, search and crumbs of the menu screen, the bill screen
// and what the page does with its requests, and the page's life on the root stack.
Item {
    id: window
    width: 375
    height: 812

    // The terminal's 375 × 812 design units at the scale under test.
    StackView {
        id: rootStack
        width: DpiSettings.scaling(375)
        height: DpiSettings.scaling(812)
    }

    Component {
        id: pageComponent
        MenuPage {}
    }

    // A bill screen of the test's own over the real lines, heard only by the test.
    Component {
        id: billComponent
        OrderItemDialog {
            width: rootStack.width
            height: rootStack.height
            currency: AppCore.qmlEnv.currency
            orderUuid: AppCore.qmlEnv.orderUuid
            receiptItemModel: AppCore.menuPage.receiptItemViewModel
            accessEditOrder: true
            enabledTables: true
        }
    }

    Component {
        id: otherPageComponent
        Item { objectName: "clientPageStandIn" }
    }

    // Where the dialogs and pop-ups are shown.
    readonly property Item overlay: Overlay.overlay

    SignalSpy { id: spyA }
    SignalSpy { id: spyB }

    TestCase {
        id: testCase
        name: "MenuPage"
        when: windowShown

        property var page: null
        readonly property var draught: ["Пиво светлое", "Пиво тёмное", "Сидр", "Квас разливной"]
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

        function spy(which, target, signalName) {
            which.target = null
            which.signalName = signalName
            which.target = target
            which.clear()
            return which
        }

        // Whether a shown text of the window's overlay reads exactly so.
        function overlayShows(text, root) {
            const item = root || window.overlay
            if (!item || !item.visible)
                return false
            if (item.text === text)
                return true
            for (let i = 0; i < item.children.length; ++i)
                if (overlayShows(text, item.children[i]))
                    return true
            return false
        }

        // The shown items of the window's overlay with that object name.
        function overlayItems(name, root, out) {
            const item = root || window.overlay
            const found = out || []
            if (!item || !item.visible)
                return found
            if (item.objectName === name)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                overlayItems(name, item.children[i], found)
            return found
        }

        function statusShown() {
            return overlayItems("statusdialog.card").length > 0
        }

        function closeStatus() {
            const buttons = overlayItems("statusdialog.accept_button")
            verify(buttons.length > 0, "no status dialog to close")
            const before = buttons.length
            mouseClick(buttons[buttons.length - 1])
            tryVerify(function () { return overlayItems("statusdialog.accept_button").length < before }, 5000,
                      "still shown: " + JSON.stringify(overlayItems("statusdialog.title").map(function (t) { return t.text })))
        }

        function dismissError(text) {
            tryVerify(function () { return overlayShows(text) }, 10000, "not shown: " + text)
            closeStatus()
        }

        function find(name, root) {
            const item = findChild(root || page, name)
            verify(item !== null, "no " + name)
            return item
        }

        function addFixtureRows() {
            const menu = "INSERT INTO menu (id, uuid, category_id, nomenclature_id, name, price, is_bulk, is_active,"
                       + " is_free_price, is_favorite, sort_position, created_at, updated_at) VALUES (?,?,?,?,?,?,0,1,0,?,?,0,0)"
            sqlOk("INSERT INTO menu_category (id, uuid, parent_id, name, sort_position, created_at, updated_at)"
                  + " VALUES (2, 'fx-cat-2', '1', 'Разливное', 2, 0, 0)")
            sqlOk("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, created_at, updated_at)"
                  + " VALUES (50, 'fx-nom-50', 'Пиво светлое', 'goods', 'keg_alcohol', 0, 0)")
            sqlOk(menu, [50, "fx-menu-50", 2, 50, "Пиво светлое", 25000, 0, 10])
            sqlOk(menu, [51, "fx-menu-51", null, null, "Суп дня", 123456, 0, 11])
            sqlOk(menu, [52, "fx-menu-52", 1, null, "Чай чёрный", 9000, 1, 12])
            sqlOk(menu, [53, "fx-menu-53", 2, 50, "Пиво тёмное", 30000, 0, 13])
            sqlOk(menu, [54, "fx-menu-54", 2, 50, "Сидр", 28000, 0, 14])
            sqlOk("INSERT INTO menu (id, uuid, category_id, name, price, is_bulk, is_active, is_free_price, sort_position,"
                  + " measurement, created_at, updated_at) VALUES (55, 'fx-menu-55', 2, 'Квас разливной', 12000, 1, 1, 0, 15, 'л', 0, 0)")
            const tap = "INSERT INTO tap (id, name, created_at, updated_at) VALUES (?, ?, 0, 0)"
            sqlOk(tap, [1, "Кран 1"])
            sqlOk(tap, [2, "Кран 2"])
            const keg = "INSERT INTO keg (id, uuid, menu_id, nomenclature_id, quantity, used_quantity, tap_id, created_at,"
                      + " updated_at) VALUES (?, ?, ?, 50, ?, ?, ?, 0, 0)"
            sqlOk(keg, [1, "fx-keg-53", 53, 50, 10, 1])
            sqlOk(keg, [2, "fx-keg-54a", 54, 30, 5, 1])
            sqlOk(keg, [3, "fx-keg-54b", 54, 50, 40, 2])
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            // Until the core has loaded its records once it reloads no single list, and an order chosen
            // before its tables are read keeps no table.
            verify(TestCore.waitFor(function () { return TestCore.recordsLoaded() }, 20000), "the core's records were not loaded")
            addFixtureRows()
            sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            flowOk("init_user_flow", { "code": "3582" })
            // The rows were written behind the core's back: its lists read them again.
            AppCore.env.updateModel("menu_category")
            AppCore.env.updateModel("menu")
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            page = pageComponent.createObject(window)
            rootStack.push(page)
            tryCompare(page, "visible", true)
            tryVerify(function () { return page.pageModel.menuCategoriesModel.rowCount() > 0 })
        }

        function cleanup() {
            closeKegDialogs()
            while (statusShown())
                closeStatus()
            tryCompare(page.innerStack, "busy", false)
            while (rootStack.depth > 1)
                rootStack.pop(StackView.Immediate)
            if (page.innerStack.depth > 1)
                page.innerStack.pop(null, StackView.Immediate)
            page.isOrderItemDialogOpened = false
            page.resetModes()
            pageModel.clearFilterCategory()
            pageModel.pageEnabled = true
        }

        // The names on the tiles of a grid, in order.
        function tileNames(gridName) {
            const grid = find(gridName)
            grid.forceLayout()
            const names = []
            for (let i = 0; i < grid.count; ++i) {
                const tile = grid.itemAtIndex(i)
                if (tile)
                    names.push(tile.name)
            }
            return names
        }

        function waitForTiles(gridName, expected) {
            tryVerify(function () { return JSON.stringify(tileNames(gridName)) === JSON.stringify(expected) }, 5000,
                      gridName + ": " + JSON.stringify(tileNames(gridName)) + " instead of " + JSON.stringify(expected))
        }

        function tileByName(gridName, name) {
            const grid = find(gridName)
            if (gridName === "menupage.category_view") {
                // The page's column places the dish grid below the categories only on its next layout:
                // until then the dishes lie over a category grid that has just grown, and a touch meant
                // for a category lands on a dish.
                const dishes = find("menupage.menuView")
                tryVerify(function () { return !dishes.visible || dishes.y >= grid.y + grid.height }, 5000,
                          "the dishes still lie over the categories")
            }
            for (let i = 0; i < grid.count; ++i) {
                const tile = grid.itemAtIndex(i)
                if (tile && tile.name === name)
                    return tile
            }
            fail("no tile " + name)
        }

        // The dialog the page made for an action's request, once it is there.
        function madeDialog(name) {
            tryVerify(function () { return page.madeDialog(name) !== null }, 10000, "no dialog " + name)
            return page.madeDialog(name)
        }

        // The page comes up without its dialogs; each is made when first asked for, and kept.
        function test_0_dialogsAreMadeWhenFirstAsked() {
            for (const name of ["menupage.modif_dialog", "menupage.select_keg_dialog", "menupage.bulk_dialog",
                                "menupage.discount_receipt_numpad_dialog", "menupage.text_area_dialog"])
                compare(findChild(page, name), null, name)
            pageModel.textAreaDialogBinding.open()
            const comment = madeDialog("textArea")
            compare(comment.objectName, "menupage.text_area_dialog")
            tryCompare(comment, "opened", true)
            pageModel.textAreaDialogBinding.close()
            tryCompare(comment, "visible", false)
            compare(findChild(page, "menupage.modif_dialog"), null)
            pageModel.textAreaDialogBinding.open()
            tryCompare(comment, "opened", true)
            compare(page.madeDialog("textArea"), comment)
            pageModel.textAreaDialogBinding.close()
            tryCompare(comment, "visible", false)
        }

        function test_0_startsInThePlainMenu() {
            compare(page.isFavoriteView, false)
            compare(page.isPromotionsView, false)
            compare(page.isTapsView, false)
            compare(page.searchInput.text, "")
            verify(!find("menupage.bread_crumbs").visible)
            waitForTiles("menupage.category_view", ["Основное меню"])
            waitForTiles("menupage.menuView", ["Суп дня"])
            compare(find("header.title").text, "Заказ #" + AppCore.qmlEnv.orderNumber)
            verify(!find("menupage.promotions_count").visible)
        }

        function test_categoriesAndCrumbs() {
            mouseClick(tileByName("menupage.category_view", "Основное меню"))
            waitForTiles("menupage.category_view", ["Разливное"])
            waitForTiles("menupage.menuView", ["Бургер", "Пицца", "Кола 0.5л", "Чай чёрный"])
            verify(find("menupage.bread_crumbs").visible)
            compare(JSON.stringify(pageModel.breadCrumbs.map(function (c) { return c.name })), "[\"Основное меню\"]")

            mouseClick(tileByName("menupage.category_view", "Разливное"))
            waitForTiles("menupage.menuView", draught)
            compare(pageModel.breadCrumbs.length, 2)

            mouseClick(find("breadcrumbs.chip_0"))
            waitForTiles("menupage.menuView", ["Бургер", "Пицца", "Кола 0.5л", "Чай чёрный"])
            compare(pageModel.breadCrumbs.length, 1)

            mouseClick(find("breadcrumbs.all_menu"))
            waitForTiles("menupage.menuView", ["Суп дня"])
            verify(!find("menupage.bread_crumbs").visible)
        }

        function test_searchAcrossCategories() {
            const search = page.searchInput
            search.text = "пи"
            verify(!find("menupage.category_view").visible)
            verify(!find("menupage.divider").visible)
            waitForTiles("menupage.menuView", ["Пицца", "Пиво светлое", "Пиво тёмное"])
            search.text = "ПИВО"
            waitForTiles("menupage.menuView", ["Пиво светлое", "Пиво тёмное"])

            mouseClick(findChild(search, "field"), search.width - DpiSettings.scaling(20), DpiSettings.scaling(20))
            search.text = ""
            verify(find("menupage.category_view").visible)
            waitForTiles("menupage.menuView", ["Суп дня"])
        }

        // The waiter types a search, goes back to the orders and opens the order again: the page
        // opens as plain as the first time, its search field empty and waiting for no typing, with
        // no focus frame and no cursor, and it takes his typing again at a tap.
        function test_comingBackLeavesNoFieldFocused() {
            const search = page.searchInput
            const field = findChild(search, "field")
            for (let visit = 1; visit <= 2; ++visit) {
                mouseClick(field)
                keyClick(Qt.Key_B)
                keyClick(Qt.Key_U)
                compare(search.text, "bu")
                verify(field.activeFocus)
                rootStack.replace(otherPageComponent, {}, StackView.Immediate)
                rootStack.replace(page, {}, StackView.Immediate)
                tryCompare(page, "visible", true)
                compare(search.text, "")
                verify(!field.activeFocus, "the search field keeps the focus after visit " + visit)
                compare(field.background.border.width, 0)
                verify(!field.cursorVisible, "the search field shows its cursor")
            }
        }

        function test_favouritesIgnoreTheSearch() {
            mouseClick(find("menupage.favorite_button"))
            verify(page.isFavoriteView)
            waitForTiles("menupage.menuView", ["Чай чёрный"])
            verify(!find("menupage.category_view").visible)
            page.searchInput.text = "бур"
            verify(!find("menupage.divider").visible)
            waitForTiles("menupage.menuView", ["Чай чёрный"])
            mouseClick(find("menupage.favorite_button"))
            verify(!page.isFavoriteView)
            waitForTiles("menupage.menuView", ["Бургер"])
        }

        function test_promotionsModeHidesTheMenuAndKeepsIt() {
            page.searchInput.text = "чай"
            mouseClick(find("menupage.favorite_button"))
            mouseClick(find("menupage.promotions_button"))
            verify(page.isPromotionsView)
            compare(find("menupage.promotions_text").text, "Акции · Назад в меню")
            for (const name of ["menupage.search_input", "menupage.bread_crumbs", "menupage.favorite_button",
                                "menupage.divider", "menupage.category_view", "menupage.menuView", "menupage.tap_view"])
                verify(!find(name).visible, name)
            verify(find("menupage.promotions_view").visible)
            fuzzyCompare(find("menupage.promotions_button").width, find("menupage.menu_screen").width - DpiSettings.scaling(15), 1)

            mouseClick(find("menupage.promotions_button"))
            compare(find("menupage.promotions_text").text, "Акции")
            compare(page.searchInput.text, "чай")
            verify(page.isFavoriteView)
            verify(find("menupage.search_input").visible)
        }

        // No tap holds the beer's keg: the add action asks for the empty-tap message, and closing it adds
        // nothing and brings the dishes back.
        function test_draughtItemWithoutAKegShowsTheEmptyTap() {
            const total = pageModel.totalAmount
            openDraught()
            mouseClick(tileByName("menupage.menuView", "Пиво светлое"))
            verify(page.isTapsView)
            verify(find("menupage.tap_view").visible)
            verify(!find("menupage.menuView").visible)
            verify(find("menupage.category_view").visible)
            dismissError("Кран пустой")
            tryCompare(page, "isTapsView", false)
            verify(find("menupage.menuView").visible)
            compare(pageModel.breadCrumbs.length, 2)
            compare(pageModel.totalAmount, total)
        }

        function test_crumbsInTapsModeOnlyLeaveIt() {
            openDraught()
            page.isTapsView = true
            mouseClick(find("breadcrumbs.all_menu"))
            verify(!page.isTapsView)
            compare(pageModel.breadCrumbs.length, 2)
            page.isTapsView = true
            mouseClick(find("breadcrumbs.chip_0"))
            verify(!page.isTapsView)
            compare(pageModel.breadCrumbs.length, 2)
        }

        function test_plainDishIsAddedThroughTheAction() {
            const total = pageModel.totalAmount
            waitForTiles("menupage.menuView", ["Суп дня"])
            mouseClick(tileByName("menupage.menuView", "Суп дня"))
            tryCompare(pageModel, "totalAmount", total + 123456, 10000)
            verify(page.enabled)
        }

        function test_billQuantityGoesThroughTheAction() {
            const bill = page.orderItems
            page.innerStack.push(bill, StackView.Immediate)
            const list = find("menupage.receipt_items_view", bill)
            tryVerify(function () { return list.itemAtIndex(0) !== null })
            const line = list.itemAtIndex(0)
            const uuid = line.uuid
            const total = pageModel.totalAmount
            const price = line.total
            bill.changeQuantity(uuid, line.quantity, line.quantity + 1, line.isBulk, line.uuidsArray)
            tryCompare(pageModel, "totalAmount", total + price, 10000)
        }

        function test_leavingAnswersAWaitingKegChoice() {
            const rejected = spy(spyA, pageModel.selectKegDialogBinding, "rejected")
            page.isTapsView = true
            rootStack.push(otherPageComponent, StackView.Immediate)
            compare(rejected.count, 1)
            compare(page.isTapsView, false)
            rootStack.pop(StackView.Immediate)
            compare(rejected.count, 1)
        }

        function test_leavingAnswersAnOpenModifierDialog() {
            const rejected = spy(spyA, pageModel.modDialogBinding, "rejected")
            pageModel.modDialogBinding.open()
            const dialog = madeDialog("modifier")
            tryCompare(dialog, "opened", true)
            rootStack.push(otherPageComponent, StackView.Immediate)
            tryCompare(dialog, "visible", false)
            compare(rejected.count, 1)
            rootStack.pop(StackView.Immediate)
        }

        function test_pageFollowsTheControllersSwitch() {
            pageModel.pageEnabled = false
            verify(!page.enabled)
            pageModel.pageEnabled = true
            verify(page.enabled)
        }

        function test_1a_nextCarriesTheTotalAndOpensTheBill() {
            flowOk("create_receipt_item", { "id": 51, "qty": 1 })
            tryCompare(pageModel, "totalAmount", 123456)
            compare(find("menupage.next_button_total").text, "1 234,56 " + AppCore.qmlEnv.currency)

            mouseClick(find("menupage.next_button"))
            verify(page.isOrderItemDialogOpened)
            tryCompare(page.innerStack, "currentItem", page.orderItems)
            tryCompare(page.innerStack, "busy", false)
            mouseClick(find("header.back_button", find("menupage.order_items_header")))
            verify(!page.isOrderItemDialogOpened)
            tryCompare(page.innerStack, "depth", 1)
            tryCompare(page.innerStack, "busy", false)
        }

        function test_lockFromTheBillReturnsToTheMenuAtOnce() {
            const locks = spy(spyA, page, "lockClicked")
            page.innerStack.push(page.orderItems, StackView.Immediate)
            page.isOrderItemDialogOpened = true
            mouseClick(find("header.lock_button", find("menupage.order_items_header")))
            compare(locks.count, 1)
            compare(page.innerStack.depth, 1)
            verify(!page.isOrderItemDialogOpened)
        }

        function test_comingBackKeepsTheBillOpenWithNoLineChosen() {
            flowOk("create_receipt_item", { "id": 1, "qty": 1 })
            page.innerStack.push(page.orderItems, StackView.Immediate)
            const list = find("menupage.receipt_items_view")
            tryVerify(function () { return list.count > 0 })
            list.currentIndex = 0
            rootStack.push(otherPageComponent, StackView.Immediate)
            rootStack.pop(StackView.Immediate)
            compare(page.innerStack.currentItem, page.orderItems)
            compare(list.currentIndex, -1)
        }

        function test_billCardsFromTheEnvironment() {
            const bill = page.orderItems
            compare(find("menupage.client_label", bill).text, "Гость не выбран")
            compare(find("menupage.table_label", bill).text, "Стол 1")
            compare(find("menupage.hall_label", bill).text, "Основной зал")
            compare(find("receipt.discount_label", bill).text, "0% (0,00)")
            verify(!find("receipt.service_fee_label", bill).visible)
        }

        function test_orderCommentGoesThroughTheAction() {
            page.innerStack.push(page.orderItems, StackView.Immediate)
            const dialog = find("menupage.order_comment_dialog")
            page.orderItems.toggleBurgerMenu()
            verify(find("menupage.popup_burger").opened)
            find("menupage.popup_burger").clicked("receipt_comment")
            tryCompare(dialog, "opened", true)
            dialog.text = "Без спешки <b>"
            find("footer", dialog.contentItem).accepted()
            tryCompare(AppCore.qmlEnv, "orderComment", "Без спешки <b>")
            verify(find("menupage.order_comment_icon").visible)

            page.orderItems.toggleBurgerMenu()
            find("menupage.popup_burger").clicked("receipt_comment")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "Без спешки <b>")
            dialog.text = ""
            find("footer", dialog.contentItem).accepted()
            tryCompare(AppCore.qmlEnv, "orderComment", "")
        }

        function test_orderCommentOpensWithTheOrdersOwn_data() {
            const pastTheLimit = "Банкет на 12 персон. ".repeat(60)
            return [
                { tag: "a draft closed by a press beside it, then a comment past the limit", left: "beside", comment: pastTheLimit },
                { tag: "a draft closed by Escape, then a comment past the limit", left: "escape", comment: pastTheLimit },
                { tag: "a draft cancelled, then a comment past the limit", left: "cancel", comment: pastTheLimit },
                { tag: "a comment saved, then a comment past the limit", left: "save", comment: pastTheLimit },
                { tag: "a draft closed by a press beside it, then a short comment", left: "beside", comment: "Без лука" }
            ]
        }

        // The order comment's dialog stands on the order's own comment at every opening, whatever the waiter left in
        // it: a draft he typed and closed without saving, or a comment he saved before the order's comment came to be
        // another (from a booking, or the cash desk). One longer than the waiter may type is shown whole, and saved as
        // it stands it stays the order's, whole.
        function test_orderCommentOpensWithTheOrdersOwn(data) {
            page.innerStack.push(page.orderItems, StackView.Immediate)
            const dialog = find("menupage.order_comment_dialog")
            const openComment = function () {
                page.orderItems.toggleBurgerMenu()
                find("menupage.popup_burger").clicked("receipt_comment")
                tryCompare(dialog, "opened", true)
            }
            const save = function () {
                mouseClick(find("statusdialog.accept_button", dialog.contentItem))
                tryCompare(dialog, "opened", false)
            }
            openComment()
            const field = find("textArea", dialog.contentItem).textArea
            mouseClick(field, DpiSettings.scaling(10), DpiSettings.scaling(10))
            for (const key of "draft")
                keyClick(key)
            compare(field.text.slice(-5), "draft")
            if (data.left === "beside") {
                mouseClick(window, window.width / 2, rootStack.height - DpiSettings.scaling(8))
                tryCompare(dialog, "opened", false)
            } else if (data.left === "escape") {
                keyClick(Qt.Key_Escape)
                tryCompare(dialog, "opened", false)
            } else if (data.left === "cancel") {
                mouseClick(find("statusdialog.reject_button", dialog.contentItem))
                tryCompare(dialog, "opened", false)
            } else {
                save()
                tryVerify(function () { return AppCore.qmlEnv.orderComment.slice(-5) === "draft" }, 10000, "the draft saved")
            }

            // The order's comment comes to be another, as a booking's or the cash desk's would.
            let changed = false
            AppCore.runAction("change_parameter_order_clicked", { "comment": data.comment, "clear_comment": false },
                              function () { changed = true })
            tryVerify(function () { return changed }, 10000, "the order's comment changed")
            tryCompare(AppCore.qmlEnv, "orderComment", data.comment, 10000)

            openComment()
            compare(field.text.length, data.comment.length, "the order's own comment, whole, not \"" + field.text.slice(0, 24) + "\"")
            compare(field.text, data.comment)
            if (data.left === "beside" && data.comment.length > 1024)
                shoot("order_comment_past_the_limit")
            TestCore.recordLog()
            save()
            const started = "[ACTION] name=\"change_parameter_order_clicked\" "
            const ended = "[ACTION_RESULT] name=\"change_parameter_order_clicked\" "
            verify(TestCore.waitFor(function () {
                return TestCore.logged(started) === 1 && TestCore.logged(ended) === 1
            }, 10000), "the save ended")
            compare(AppCore.qmlEnv.orderComment, data.comment, "saved as it stands, the comment stays the order's")

            // Past the limit, the waiter may shorten the comment, and not lengthen it.
            if (data.comment.length > 1024) {
                openComment()
                mouseClick(field, DpiSettings.scaling(10), DpiSettings.scaling(10))
                keyClick(Qt.Key_End, Qt.ControlModifier)
                keyClick("x")
                compare(field.text, data.comment, "a key past the comment's length is refused")
                keyClick(Qt.Key_Backspace)
                compare(field.text, data.comment.slice(0, -1))
                mouseClick(find("statusdialog.reject_button", dialog.contentItem))
                tryCompare(dialog, "opened", false)
            }

            let cleared = false
            AppCore.runAction("change_parameter_order_clicked", { "comment": "", "clear_comment": true },
                              function () { cleared = true })
            tryVerify(function () { return cleared }, 10000)
            tryCompare(AppCore.qmlEnv, "orderComment", "", 10000)
        }

        function test_commentSavedUntouchedStaysAsStored_data() {
            const stored = [
                { name: "lines ended CR LF", text: "Без лука\r\nСоус отдельно\r\n" },
                { name: "lines ended by a lone CR", text: "Без лука\rСоус отдельно" },
                { name: "a U+2028", text: "Без лука\u2028Соус отдельно" },
                { name: "no-break spaces", text: "Стол\u00a0у\u00a0окна, 2\u00a0000\u00a0₽ наличными" }
            ]
            // Numbered, so that each row's comment is told from the one before it on the same line.
            const rows = []
            for (const comment of ["line", "order"]) {
                for (const one of stored) {
                    rows.push({ tag: comment + " comment, " + one.name + ", untouched", comment: comment,
                                stored: rows.length + ". " + one.text })
                    rows.push({ tag: comment + " comment, " + one.name + ", typed on", comment: comment,
                                stored: rows.length + ". " + one.text, typed: "!" })
                }
            }
            rows.push({ tag: "order comment past the limit with CR LF, untouched", comment: "order",
                        stored: "Банкет на 12 персон.\r\n".repeat(60) })
            return rows
        }

        // A comment read back and saved with nothing touched goes back exactly as stored, whatever the text area made
        // of its line ends and blanks; the line, or the order, keeps every column as it was. A comment the waiter
        // changed is saved as he leaves it.
        function test_commentSavedUntouchedStaysAsStored(data) {
            const bill = page.orderItems
            page.innerStack.push(bill, StackView.Immediate)
            let dialog = null
            let field = null
            let save = null
            let action = ""
            let storedRow = null
            if (data.comment === "line") {
                // One line of its own, its comment stored anew for each row.
                const lineQuery = "SELECT ri.uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                + " WHERE r.order_uuid = ? AND ri.menu_id = 52 AND ri.deleted_at IS NULL"
                if (sqlOk(lineQuery, [AppCore.qmlEnv.orderUuid]).length === 0)
                    flowOk("create_receipt_item", { "id": 52, "qty": 1 })
                const uuid = sqlOk(lineQuery, [AppCore.qmlEnv.orderUuid])[0].uuid
                sqlOk("UPDATE receipt_item SET comment = ? WHERE uuid = ?", [data.stored, uuid])
                pageModel.receiptItemViewModel.update()
                const list = find("menupage.receipt_items_view", bill)
                let index = -1
                tryVerify(function () {
                    list.forceLayout()
                    for (let i = 0; i < list.count; ++i) {
                        const line = list.itemAtIndex(i)
                        if (line && line.uuid === uuid && line.comment === data.stored && line.height > 0)
                            index = i
                    }
                    return index >= 0
                }, 10000, "the line with its stored comment is on the bill: " + JSON.stringify(
                    Array.from({ length: list.count }, function (_, i) {
                        const line = list.itemAtIndex(i)
                        return line ? [line.uuid, line.comment] : null
                    })) + " " + uuid)
                list.positionViewAtIndex(index, ListView.Contain)
                touchLine(bill, index)
                compare(bill.infoDialog.comment, data.stored)
                // The details scroll: the button is brought on screen before it is touched.
                const button = find("receipt_item.comment_button", bill.infoDialog)
                const details = find("receipt_item.details_view", bill.infoDialog)
                for (let positioner = button.parent; positioner && positioner !== details; positioner = positioner.parent)
                    waitForItemPolished(positioner)
                const y = button.mapToItem(details.contentItem, 0, 0).y
                details.contentY = Math.max(0, Math.min(y - 40, details.contentHeight - details.height))
                mouseClick(button)
                dialog = find("receipt_item.comment_dialog", bill.infoDialog)
                tryCompare(dialog, "opened", true)
                field = find("receipt_item.comment_input", dialog.contentItem)
                save = function () { mouseClick(find("receipt_item.comment_accept", dialog.footer)) }
                action = "comment_receipt_item_clicked"
                storedRow = function () { return sqlOk("SELECT * FROM receipt_item WHERE uuid = ?", [uuid])[0] }
            } else {
                let changed = false
                AppCore.runAction("change_parameter_order_clicked", { "comment": data.stored, "clear_comment": false },
                                  function () { changed = true })
                tryVerify(function () { return changed }, 10000, "the order's comment stored")
                tryCompare(AppCore.qmlEnv, "orderComment", data.stored, 10000)
                dialog = find("menupage.order_comment_dialog")
                page.orderItems.toggleBurgerMenu()
                find("menupage.popup_burger").clicked("receipt_comment")
                tryCompare(dialog, "opened", true)
                field = find("textArea", dialog.contentItem).textArea
                save = function () { mouseClick(find("statusdialog.accept_button", dialog.contentItem)) }
                action = "change_parameter_order_clicked"
                storedRow = function () {
                    return sqlOk("SELECT * FROM \"order\" WHERE uuid = ?", [AppCore.qmlEnv.orderUuid])[0]
                }
            }
            const before = storedRow()
            compare(before.comment, data.stored)
            verify(field.text.length > 0, "the comment is shown")
            if (data.typed) {
                mouseClick(field, DpiSettings.scaling(10), DpiSettings.scaling(10))
                keyClick(Qt.Key_End, Qt.ControlModifier)
                keyClick(data.typed)
            }
            const shown = field.text
            if (data.comment === "line" && !data.typed && data.stored.indexOf("\r\n") >= 0)
                shoot("line_comment_stored_with_crlf")
            TestCore.recordLog()
            save()
            tryCompare(dialog, "opened", false)
            verify(TestCore.waitFor(function () {
                return TestCore.logged("[ACTION] name=\"" + action + "\" ") === 1
                    && TestCore.logged("[ACTION_RESULT] name=\"" + action + "\" ") === 1
            }, 10000), "the save ended")
            const after = storedRow()
            if (data.typed) {
                compare(after.comment, shown, "saved as the waiter left it")
            } else {
                compare(after.comment, data.stored, "saved exactly as stored")
                for (const column of Object.keys(before)) {
                    // A save writes the record again, as its flow always does: only its time moves on.
                    if (column === "updated_at")
                        continue
                    compare(after[column], before[column], column + " as it was")
                }
            }
            if (data.comment === "order") {
                let cleared = false
                AppCore.runAction("change_parameter_order_clicked", { "comment": "", "clear_comment": true },
                                  function () { cleared = true })
                tryVerify(function () { return cleared }, 10000)
                tryCompare(AppCore.qmlEnv, "orderComment", "", 10000)
            } else {
                bill.infoDialog.backClicked()
                tryCompare(bill.infoDialog, "visible", false)
            }
        }

        // Forty numbered lines: the first and the last are never in view together.
        readonly property string fortyLines: Array.from({ length: 40 }, function (_, i) { return "Строка " + (i + 1) }).join("\n")

        // The line's details on the bill's tea with this comment stored.
        function openLineWithComment(bill, comment) {
            const lineQuery = "SELECT ri.uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                            + " WHERE r.order_uuid = ? AND ri.menu_id = 52 AND ri.deleted_at IS NULL"
            if (sqlOk(lineQuery, [AppCore.qmlEnv.orderUuid]).length === 0)
                flowOk("create_receipt_item", { "id": 52, "qty": 1 })
            const uuid = sqlOk(lineQuery, [AppCore.qmlEnv.orderUuid])[0].uuid
            sqlOk("UPDATE receipt_item SET comment = ? WHERE uuid = ?", [comment, uuid])
            pageModel.receiptItemViewModel.update()
            const list = find("menupage.receipt_items_view", bill)
            let index = -1
            tryVerify(function () {
                list.forceLayout()
                for (let i = 0; i < list.count; ++i) {
                    const line = list.itemAtIndex(i)
                    if (line && line.uuid === uuid && line.comment === comment && line.height > 0)
                        index = i
                }
                return index >= 0
            }, 10000, "the line with its comment is on the bill")
            list.positionViewAtIndex(index, ListView.Contain)
            touchLine(bill, index)
        }

        // The details scroll: the comment's button is brought on screen before it is touched.
        function openLineComment(bill) {
            const button = find("receipt_item.comment_button", bill.infoDialog)
            const details = find("receipt_item.details_view", bill.infoDialog)
            for (let positioner = button.parent; positioner && positioner !== details; positioner = positioner.parent)
                waitForItemPolished(positioner)
            const y = button.mapToItem(details.contentItem, 0, 0).y
            details.contentY = Math.max(0, Math.min(y - 40, details.contentHeight - details.height))
            mouseClick(button)
            const dialog = find("receipt_item.comment_dialog", bill.infoDialog)
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function scrollerOf(field) {
            let view = field.parent
            while (view && view.contentY === undefined)
                view = view.parent
            verify(view, "the comment has no scroller")
            return view
        }

        function test_commentOpensAtItsStart_data() {
            const rows = []
            for (const comment of ["order", "line"]) {
                for (const left of ["save", "cancel", "escape", "beside"]) {
                    // "Отмена" empties the order's text area, and so brought it to its start before.
                    const guard = comment === "order" && left === "cancel" ? "guard: " : ""
                    rows.push({ tag: guard + comment + " comment, left by " + left, comment: comment, left: left })
                }
            }
            return rows
        }

        // The order's or a line's comment of forty lines, stored: how to open its dialog, find its footer (in the
        // order dialog's card, below the line's) and its text field, and empty it again.
        function fortyLinesComment(kind, bill) {
            page.innerStack.push(bill, StackView.Immediate)
            if (kind === "order") {
                let changed = false
                AppCore.runAction("change_parameter_order_clicked", { "comment": fortyLines, "clear_comment": false },
                                  function () { changed = true })
                tryVerify(function () { return changed }, 10000, "the order's comment stored")
                tryCompare(AppCore.qmlEnv, "orderComment", fortyLines, 10000)
            } else {
                openLineWithComment(bill, fortyLines)
            }
            return {
                action: kind === "order" ? "change_parameter_order_clicked" : "comment_receipt_item_clicked",
                open: function () {
                    if (kind !== "order")
                        return testCase.openLineComment(bill)
                    bill.toggleBurgerMenu()
                    testCase.find("menupage.popup_burger").clicked("receipt_comment")
                    const dialog = testCase.find("menupage.order_comment_dialog")
                    testCase.tryCompare(dialog, "opened", true)
                    return dialog
                },
                footer: function (dialog) { return kind === "order" ? dialog.contentItem : dialog.footer },
                field: function (dialog) {
                    return kind === "order" ? testCase.find("textArea", dialog.contentItem).textArea
                                            : testCase.find("receipt_item.comment_input", dialog.contentItem)
                },
                clear: function () {
                    if (kind === "order") {
                        let cleared = false
                        AppCore.runAction("change_parameter_order_clicked", { "comment": "", "clear_comment": true },
                                          function () { cleared = true })
                        testCase.tryVerify(function () { return cleared }, 10000)
                        testCase.tryCompare(AppCore.qmlEnv, "orderComment", "", 10000)
                    } else {
                        bill.infoDialog.backClicked()
                        testCase.tryCompare(bill.infoDialog, "visible", false)
                        testCase.sqlOk("UPDATE receipt_item SET comment = '' WHERE menu_id = 52")
                        pageModel.receiptItemViewModel.update()
                    }
                }
            }
        }

        // A comment the waiter scrolled to its end opens again at its first line, however its dialog was left.
        function test_commentOpensAtItsStart(data) {
            const bill = page.orderItems
            const comment = fortyLinesComment(data.comment, bill)
            const open = comment.open
            const action = comment.action
            let dialog = open()
            const footer = comment.footer(dialog)
            const field = comment.field(dialog)
            const view = scrollerOf(field)
            // Touched where the view shows it, wherever it stands.
            mouseClick(view, DpiSettings.scaling(10), DpiSettings.scaling(10))
            keyClick(Qt.Key_End, Qt.ControlModifier)
            tryVerify(function () { return view.atYEnd }, 5000, "the comment scrolled to its end")
            if (data.left === "save") {
                TestCore.recordLog()
                mouseClick(find(data.comment === "order" ? "statusdialog.accept_button" : "receipt_item.comment_accept",
                                footer))
                tryCompare(dialog, "opened", false)
                verify(TestCore.waitFor(function () {
                    return TestCore.logged("[ACTION] name=\"" + action + "\" ") === 1
                        && TestCore.logged("[ACTION_RESULT] name=\"" + action + "\" ") === 1
                }, 10000), "the save ended")
            } else {
                if (data.left === "cancel")
                    mouseClick(find("statusdialog.reject_button", footer))
                else if (data.left === "escape")
                    keyClick(Qt.Key_Escape)
                else
                    mouseClick(window, window.width / 2, rootStack.height - DpiSettings.scaling(8))
                tryCompare(dialog, "opened", false)
            }

            dialog = open()
            waitForRendering(field)
            shoot("comment_reopened_" + data.comment + "_after_" + data.left)
            const shown = { text: field.text, contentY: view.contentY, originY: view.originY, height: view.height }
            const first = field.positionToRectangle(0)
            const top = field.mapToItem(view, first.x, first.y).y
            // Where the field kept the keyboard, a key typed at once goes at the start, and the view stays there.
            const typed = { focused: field.activeFocus, start: "", contentY: 0 }
            if (typed.focused) {
                keyClick("z")
                waitForRendering(field)
                typed.start = field.text.slice(0, 9)
                typed.contentY = view.contentY
            }

            // Left before it is judged, so that a row that fails leaves nothing open for the next.
            mouseClick(find("statusdialog.reject_button", footer))
            tryCompare(dialog, "opened", false)
            comment.clear()

            compare(shown.text, fortyLines)
            compare(shown.contentY, shown.originY, "the comment's view at its top")
            verify(top >= 0 && top + first.height <= shown.height, "the first line at " + top + " of " + shown.height + " shown")
            if (typed.focused) {
                compare(typed.start, "zСтрока 1", "typed at the start")
                compare(typed.contentY, shown.originY, "typed: the view still at its top")
            }
        }

        function test_commentScrollsUnderAFinger_data() {
            return [{ tag: "the order's comment", comment: "order" }, { tag: "a line's comment", comment: "line" }]
        }

        // A long comment is read on the touch screen by dragging it up with a finger: the view follows the finger,
        // and the cursor stays where it was, at the start.
        function test_commentScrollsUnderAFinger(data) {
            const comment = fortyLinesComment(data.comment, page.orderItems)
            const dialog = comment.open()
            const field = comment.field(dialog)
            const view = scrollerOf(field)
            waitForRendering(field)
            const x = DpiSettings.scaling(40)
            const from = view.height - DpiSettings.scaling(10)
            const to = DpiSettings.scaling(10)
            const touch = touchEvent(view)
            touch.press(0, view, x, from).commit()
            for (let y = from - 10; y > to; y -= 10)
                touch.move(0, view, x, y).commit()
            touch.release(0, view, x, to).commit()
            let scrolled = { contentY: 0, cursor: -1 }
            TestCore.waitFor(function () {
                scrolled = { contentY: view.contentY - view.originY, cursor: field.cursorPosition }
                return !view.moving && scrolled.contentY > 0
            }, 5000)
            shoot("comment_scrolled_by_a_finger_" + data.comment)
            // Left before it is judged, so that a row that fails leaves nothing open for the next.
            mouseClick(find("statusdialog.reject_button", comment.footer(dialog)))
            tryCompare(dialog, "opened", false)
            comment.clear()
            verify(scrolled.contentY >= from - to - DpiSettings.scaling(40), "followed the finger: " + scrolled.contentY)
            compare(scrolled.cursor, 0, "the cursor stays at the start")
        }

        // Without a hub here the answer may come at once: the switch is seen going off and on again.
        function test_hubRequestBlocksThePageUntilItsAnswer() {
            const enabledChanges = spy(spyA, pageModel, "pageEnabledChanged")
            page.orderItems.moveToWorkClicked()
            tryCompare(enabledChanges, "count", 2, 10000)
            verify(pageModel.pageEnabled)
            dismissError("Нет связи с главной кассой")
            verify(page.enabled)
        }

        function test_undoOfALineDiscount() {
            verify(pageModel.accessEditOrder)
            const enabledChanges = spy(spyA, pageModel, "pageEnabledChanged")
            page.orderItems.undoDiscountClicked({ "uuid": "no-such-item", "uuids_array": ["no-such-item"] })
            tryCompare(enabledChanges, "count", 2, 10000)
            verify(pageModel.pageEnabled)
            dismissError("Невозможно отменить скидку")
            pageModel.pageEnabled = false
            verify(!page.enabled, "the page's enabled no longer follows the controller")
            pageModel.pageEnabled = true
        }

        // Last: signs the waiter out and back in.
        function test_zz_undoWithoutASignedInWaiterSaysSo() {
            flowOk("logout_user")
            const enabledChanges = spy(spyA, pageModel, "pageEnabledChanged")
            page.orderItems.undoDiscountClicked({ "uuid": "no-such-item", "uuids_array": ["no-such-item"] })
            dismissError("Доступ не определен")
            compare(enabledChanges.count, 0)
            flowOk("init_user_flow", { "code": "3582" })
        }


        function makeBill(props) {
            const bill = createTemporaryObject(billComponent, window, props || {})
            verify(bill !== null)
            const list = find("menupage.receipt_items_view", bill)
            tryVerify(function () { return list.count > 0 && list.itemAtIndex(0) !== null })
            return bill
        }

        function touchLine(bill, index) {
            const list = find("menupage.receipt_items_view", bill)
            const line = list.itemAtIndex(index)
            mouseClick(line, DpiSettings.scaling(40), DpiSettings.scaling(20))
            tryCompare(bill.infoDialog, "opened", true)
            return line
        }

        function test_billDetailsRequests_data() {
            return [
                { tag: "repeat", signal: "repeatItem", bill: "repeatItem", closes: false,
                  keys: ["item_uuid", "quantity", "recipe_id", "menu_id", "is_mod", "is_keg", "is_bulk", "menu_have_discount"] },
                { tag: "delete", signal: "deleteItem", bill: "deleteItem", closes: true,
                  keys: ["uuid", "uuids_array", "qty", "is_bulk", "cause"] },
                { tag: "modifiers", signal: "modifiersClicked", bill: "modifiersClicked", closes: false,
                  keys: ["uuid", "menu_id", "recipe_id"] },
                { tag: "ready discount", signal: "readyDiscountClicked", bill: "readyDiscountClicked", closes: true,
                  keys: ["menu_price", "uuids_array"] },
                { tag: "free discount", signal: "freeDiscountClicked", bill: "freeDiscountClicked", closes: true,
                  keys: ["menu_price", "uuids_array"] },
                { tag: "free price", signal: "freePriceClicked", bill: "freePriceClicked", closes: true,
                  keys: ["uuids_array", "menu_price", "minimum_price"] },
                { tag: "undo discount", signal: "undoDiscountClicked", bill: "undoDiscountClicked", closes: false,
                  keys: ["uuid", "uuids_array"] },
                { tag: "tag", signal: "tagClicked", arg: "tag-7", bill: "tagClicked", closes: false,
                  keys: ["uuids_array", "menu_tag_uuid"] },
                { tag: "comment", signal: "commentAccepted", arg: "<i>не солить</i>", bill: "commentAccepted", closes: false,
                  keys: ["uuid", "uuids_array", "comment"] }
            ]
        }

        function test_billDetailsRequests(data) {
            const bill = makeBill()
            const line = touchLine(bill, 0)
            const requests = spy(spyA, bill, data.bill)
            const dialog = bill.infoDialog
            if (data.arg !== undefined)
                dialog[data.signal](data.arg)
            else
                dialog[data.signal]()
            compare(requests.count, 1)
            const args = requests.signalArguments[0][0]
            compare(JSON.stringify(Object.keys(args)), JSON.stringify(data.keys))
            if (args.uuid !== undefined)
                compare(args.uuid, line.uuid)
            if (args.item_uuid !== undefined)
                compare(args.item_uuid, line.uuid)
            if (args.uuids_array !== undefined)
                compare(JSON.stringify(args.uuids_array), JSON.stringify(line.uuidsArray))
            if (args.qty !== undefined)
                compare(args.qty, 0)
            if (args.menu_tag_uuid !== undefined)
                compare(args.menu_tag_uuid, data.arg)
            if (args.comment !== undefined)
                compare(args.comment, data.arg)
            if (data.closes)
                tryCompare(dialog, "visible", false)
            else
                verify(dialog.visible)
        }

        function test_billDetailsFollowTheTouchedLineAndItsData() {
            flowOk("create_receipt_item", { "id": 3, "qty": 1 })
            const bill = makeBill()
            tryVerify(function () { return find("menupage.receipt_items_view", bill).itemAtIndex(1) !== null })
            const list = find("menupage.receipt_items_view", bill)
            const first = touchLine(bill, 0)
            compare(list.currentIndex, 0)
            verify(first.isCurrent)
            compare(bill.infoDialog.menuItemName, first.name)
            compare(bill.infoDialog.totalReceiptCount, first.quantity)
            bill.infoDialog.backClicked()
            tryCompare(bill.infoDialog, "visible", false)
            verify(first.isCurrent)
            const second = touchLine(bill, 1)
            compare(list.currentIndex, 1)
            compare(bill.infoDialog.menuItemName, second.name)
            compare(bill.infoDialog.uuid, second.uuid)

            sqlOk("UPDATE receipt_item SET comment = 'Сразу после супа' WHERE uuid = ?", [second.uuid])
            AppCore.menuPage.receiptItemViewModel.update()
            tryCompare(bill.infoDialog, "comment", "Сразу после супа", 5000)

            const locks = spy(spyB, bill, "lockClicked")
            bill.infoDialog.lockClicked()
            compare(locks.count, 1)
            verify(!bill.infoDialog.visible)

            bill.reset()
            compare(list.currentIndex, -1)
        }

        function test_billLineQuantityRequestCarriesTheLine() {
            const bill = makeBill()
            const line = find("menupage.receipt_items_view", bill).itemAtIndex(0)
            const changes = spy(spyA, bill, "changeQuantity")
            line.changeQuantity(line.quantity + 1)
            compare(changes.count, 1)
            const args = changes.signalArguments[0]
            compare(args[0], line.uuid)
            compare(args[1], line.quantity)
            compare(args[2], line.quantity + 1)
            compare(args[3], line.isBulk)
            compare(JSON.stringify(args[4]), JSON.stringify(line.uuidsArray))
        }

        function test_billBlockerTakesEveryTouch() {
            const bill = makeBill()
            bill.disableWidget()
            const list = find("menupage.receipt_items_view", bill)
            mouseClick(list.itemAtIndex(0), DpiSettings.scaling(40), DpiSettings.scaling(20))
            wait(50)
            verify(!bill.infoDialog.visible)
            compare(list.currentIndex, -1)
            const menus = spy(spyA, find("menupage.popup_burger", bill), "opened")
            mouseClick(find("menupage.burger_button", bill))
            wait(50)
            compare(menus.count, 0)
            bill.enableWidget()
            touchLine(bill, 0)
        }

        function test_pageBlocksTheBillThroughItsBinding() {
            pageModel.orderItemWidgetBinding.disabledWidget()
            verify(page.orderItems.blocked)
            pageModel.orderItemWidgetBinding.enabledWidget()
            verify(!page.orderItems.blocked)
        }

        function visibleMenuTypes(popup) {
            return popup.model.filter(function (row) { return row.visible !== false }).map(function (row) { return row.type })
        }

        function test_billWithAndWithoutEditRights_data() {
            return [
                { tag: "may edit", edit: true, menu: ["receipt_comment", "divide_order", "print_labels", "clear_content", "remover_order"] },
                { tag: "may not edit", edit: false, menu: ["print_labels"] }
            ]
        }

        function test_billWithAndWithoutEditRights(data) {
            const bill = makeBill({ "accessEditOrder": data.edit })
            compare(JSON.stringify(visibleMenuTypes(find("menupage.popup_burger", bill))), JSON.stringify(data.menu))
            verify(find("menupage.burger_button", bill).enabled)
            compare(find("menupage.discount_button", bill).enabled, data.edit)
            compare(find("menupage.precheck_button", bill).enabled, data.edit)
            compare(find("menupage.client_button", bill).visible, data.edit)
            const tableButton = find("menupage.change_table_button", bill)
            verify(tableButton.visible)
            compare(tableButton.enabled, data.edit)
            bill.enabledTables = false
            verify(!tableButton.visible)
        }

        function test_billFiguresAndBands() {
            const bill = makeBill({ "subtotal": 200000, "discountReceipt": 20000, "discountPercent": 10, "total": 190000,
                                    "serviceFee": 10000, "isServiceFee": true, "clientFullname": "Анна  ",
                                    "tableName": "", "hallName": "" })
            compare(find("receipt.discount_label", bill).text, "10% (200,00)")
            compare(find("receipt.total_label", bill).text, "1 900,00")
            verify(find("receipt.service_fee_label", bill).visible)
            compare(find("receipt.service_fee_label", bill).text, "Сервисный сбор: 100,00 " + AppCore.qmlEnv.currency)
            compare(find("menupage.client_label", bill).text, "Анна  ")
            compare(find("menupage.table_label", bill).text, "Стол не выбран")
            verify(!find("menupage.hall_label", bill).visible)
            const list = find("menupage.receipt_items_view", bill)
            compare(list.bottomMargin, DpiSettings.scaling(143))
            verify(!find("menupage.move_to_work_band", bill).visible)
            bill.enabledMoveToWork = true
            compare(list.bottomMargin, DpiSettings.scaling(207))
            verify(find("menupage.move_to_work_band", bill).visible)
        }

        function test_billMenusAnswerWithTheirType() {
            const bill = makeBill({ "orderUuid": "order-x" })
            const discounts = spy(spyA, bill, "receiptDiscountClicked")
            bill.toggleDiscountMenu()
            const discountMenu = find("menupage.popup_discount", bill)
            tryCompare(discountMenu, "opened", true)
            discountMenu.clicked("cancel_discount")
            compare(discounts.signalArguments[0][0], "cancel_discount")
            tryCompare(discountMenu, "visible", false)

            const removals = spy(spyB, bill, "removeOrderClicked")
            const burger = find("menupage.popup_burger", bill)
            bill.toggleBurgerMenu()
            tryCompare(burger, "opened", true)
            bill.toggleBurgerMenu()
            tryCompare(burger, "visible", false)
            bill.toggleBurgerMenu()
            tryCompare(burger, "opened", true)
            burger.clicked("remover_order")
            compare(removals.signalArguments[0][0], "order-x")
            tryCompare(burger, "visible", false)
        }

        // The bill's line of a dish, scrolled into view (null while there is none).
        function lineOf(bill, name) {
            const list = find("menupage.receipt_items_view", bill)
            list.forceLayout()
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const line = list.itemAtIndex(i)
                if (line && line.name === name)
                    return line
            }
            return null
        }

        function liveItems(menuId, column) {
            return sqlOk("SELECT ri.uuid, IFNULL(ri." + column + ", '') AS value FROM receipt_item ri"
                         + " JOIN receipt r ON r.uuid = ri.receipt_uuid WHERE r.order_uuid = ? AND ri.menu_id = ?"
                         + " AND ri.deleted_at IS NULL", [AppCore.qmlEnv.orderUuid, menuId])
        }

        // A repeat from the line's details adds an item to the line while the dialog is open: what the
        // dialog then asks for is done to every item of the line, and what it shows is the line's.
        function test_billDetailsFollowTheLineThroughARepeat_data() {
            return [
                { tag: "comment", comment: "Без лука, <b>острое</b>" },
                { tag: "remove" }
            ]
        }

        function test_billDetailsFollowTheLineThroughARepeat(data) {
            flowOk("create_receipt_item", { "id": 2, "qty": 1 })
            flowOk("create_receipt_item", { "id": 2, "qty": 1 })
            const before = liveItems(2, "uuid").length
            verify(before >= 2)
            const bill = page.orderItems
            page.innerStack.push(bill, StackView.Immediate)
            tryVerify(function () { const line = lineOf(bill, "Пицца"); return line && line.uuidsArray.length === before }, 10000)
            mouseClick(lineOf(bill, "Пицца"), DpiSettings.scaling(40), DpiSettings.scaling(20))
            const dialog = bill.infoDialog
            tryCompare(dialog, "opened", true)
            compare(dialog.uuidsArray.length, before)
            // The details' column is laid out on the first frame after the opening.
            waitForRendering(dialog.contentItem)
            mouseClick(find("receipt_item.repeat_button", dialog))
            tryVerify(function () { return liveItems(2, "uuid").length === before + 1 }, 10000)
            tryCompare(dialog, "quantity", before + 1, 10000)
            tryVerify(function () { return dialog.uuidsArray.length === before + 1 }, 5000)
            tryCompare(dialog, "enabled", true, 5000)
            verify(dialog.visible)

            if (data.comment !== undefined) {
                mouseClick(find("receipt_item.comment_button", dialog))
                const editor = find("receipt_item.comment_dialog", dialog)
                tryCompare(editor, "opened", true)
                find("receipt_item.comment_input", editor).text = data.comment
                mouseClick(find("receipt_item.comment_accept", editor))
                tryVerify(function () {
                    return liveItems(2, "comment").every(function (item) { return item.value === data.comment })
                }, 10000, JSON.stringify(liveItems(2, "comment")))
                tryCompare(find("receipt_item.comment_label", dialog), "text", data.comment, 5000)
                tryVerify(function () { const line = lineOf(bill, "Пицца"); return line && line.comment === data.comment }, 5000)
                verify(find("receipt_item.comment_icon", lineOf(bill, "Пицца")).visible)
                dialog.backClicked()
            } else {
                mouseClick(find("receipt_item.delete_button", dialog))
                tryCompare(dialog, "visible", false)
                tryVerify(function () { return liveItems(2, "uuid").length === 0 }, 10000,
                          JSON.stringify(liveItems(2, "uuid")))
                tryVerify(function () { return lineOf(bill, "Пицца") === null }, 5000)
            }
            tryCompare(dialog, "visible", false)
        }

        // Last of all: the order goes, and the page leaves it.
        function test_zzz_removingTheOrderLeavesThePage() {
            const backs = spy(spyA, page, "backClicked")
            page.innerStack.push(page.orderItems, StackView.Immediate)
            page.isOrderItemDialogOpened = true
            page.orderItems.removeOrderClicked(AppCore.qmlEnv.orderUuid)
            const confirm = madeDialog("status")
            tryCompare(confirm, "opened", true, 10000)
            confirm.accept()
            tryCompare(backs, "count", 1, 10000)
            compare(page.innerStack.depth, 1)
            verify(!page.isOrderItemDialogOpened)
        }


        function openDraught() {
            waitForTiles("menupage.category_view", ["Основное меню"])
            waitForTiles("menupage.menuView", ["Суп дня"])
            mouseClick(tileByName("menupage.category_view", "Основное меню"))
            waitForTiles("menupage.category_view", ["Разливное"])
            mouseClick(tileByName("menupage.category_view", "Разливное"))
            waitForTiles("menupage.menuView", draught)
        }

        // One keg holds the beer: its record goes straight to the keg dialog; its answer ends taps mode.
        function test_draughtItemOnOneTapGoesToTheKegDialog() {
            openDraught()
            const answers = spy(spyA, pageModel.selectKegDialogBinding, "addClicked")
            mouseClick(tileByName("menupage.menuView", "Пиво тёмное"))
            verify(page.isTapsView)
            const keg = madeDialog("selectKeg")
            tryCompare(keg, "kegUuid", "fx-keg-53", 10000)
            compare(keg.tapName, "Кран 1")
            compare(keg.menuName, "Пиво тёмное")
            const info = find("select_keg.info_dialog")
            tryCompare(info, "opened", true)
            keg.addClicked("fx-keg-53", 0.5)
            verify(!page.isTapsView)
            compare(answers.count, 1)
            compare(answers.signalArguments[0][0], "fx-keg-53")
            compare(answers.signalArguments[0][1], 0.5)
        }

        // Two taps hold the cider: the taps grid waits for the waiter's choice. Late in the run: after the
        // keg dialog was shown from a tap tile, the offscreen window stops delivering clicks to the grids.
        function test_zz0_draughtItemOnTwoTapsWaitsForATap() {
            openDraught()
            mouseClick(tileByName("menupage.menuView", "Сидр"))
            verify(page.isTapsView)
            const taps = find("menupage.tap_view")
            tryVerify(function () { return taps.count === 2 && taps.itemAtIndex(1) !== null }, 10000)
            verify(taps.visible)
            const second = taps.itemAtIndex(1)
            compare(second.tapName, "Кран 2")
            second.selectClicked()
            const keg = madeDialog("selectKeg")
            tryCompare(keg, "kegUuid", "fx-keg-54b")
            const info = find("select_keg.info_dialog")
            tryCompare(info, "opened", true)
            const rejects = spy(spyB, pageModel.selectKegDialogBinding, "rejected")
            const total = pageModel.totalAmount
            keyClick(Qt.Key_Escape)
            tryCompare(info, "visible", false)
            compare(rejects.count, 1)
            verify(!page.isTapsView)
            verify(find("menupage.menuView").visible)
            wait(100)
            compare(pageModel.totalAmount, total)
        }

        function closeKegDialogs() {
            for (const name of ["select_keg.info_dialog", "select_keg.quantity_dialog"]) {
                const d = findChild(page, name)
                if (d && d.visible) {
                    keyClick(Qt.Key_Escape)
                    tryCompare(d, "visible", false)
                }
            }
        }

        // A dish sold by weight asks for the quantity, preset with one unit.
        function test_weighedItemAsksForItsQuantity() {
            openDraught()
            const total = pageModel.totalAmount
            mouseClick(tileByName("menupage.menuView", "Квас разливной"))
            const bulk = madeDialog("bulk")
            tryCompare(bulk, "opened", true, 10000)
            compare(Number(String(bulk.weight).replace(",", ".")), 1)
            bulk.addClicked(1.5)
            tryCompare(pageModel, "totalAmount", total + 18000, 10000)
            tryCompare(bulk, "visible", false)
        }

        readonly property var looks: [
            { name: "s10_dark", scale: 1.0, font: 1.0, theme: "dark", effects: false },
            { name: "s10_dark_fx", scale: 1.0, font: 1.0, theme: "dark", effects: true },
            { name: "s10_light", scale: 1.0, font: 1.0, theme: "light", effects: false },
            { name: "s07_dark", scale: 0.7, font: 1.0, theme: "dark", effects: false },
            { name: "s07_light", scale: 0.7, font: 1.0, theme: "light", effects: false },
            { name: "f13_dark", scale: 1.0, font: 1.3, theme: "dark", effects: false },
            { name: "f13_light", scale: 1.0, font: 1.3, theme: "light", effects: false }
        ]

        // The window is grabbed as it is drawn now; the short wait lets pending layouts settle.
        function shoot(name) {
            wait(50)
            verify(Screenshots.save(rootStack, name) !== "", name)
        }

        function test_zy_screenshots() {
            flowOk("create_receipt_item", { "id": 2, "qty": 1 })
            flowOk("create_receipt_item", { "id": 52, "qty": 1 })
            sqlOk("UPDATE receipt_item SET comment = 'Без лука, подать первым' WHERE menu_id = 2")
            page.pageModel.receiptItemViewModel.update()
            const saved = { scale: DpiSettings.dpiScale, font: DpiSettings.dFontScale, theme: Theme.theme,
                            effects: Theme.isEnabledEffects }
            for (const look of looks) {
                DpiSettings.dpiScale = look.scale
                DpiSettings.dFontScale = look.font
                Theme.theme = look.theme
                Theme.isEnabledEffects = look.effects
                cleanup()
                shoot(look.name + "_menu")
                mouseClick(tileByName("menupage.category_view", "Основное меню"))
                waitForTiles("menupage.menuView", ["Бургер", "Пицца", "Кола 0.5л", "Чай чёрный"])
                shoot(look.name + "_category")
                mouseClick(find("menupage.promotions_button"))
                shoot(look.name + "_promotions")
                mouseClick(find("menupage.promotions_button"))

                page.innerStack.push(page.orderItems, StackView.Immediate)
                page.isOrderItemDialogOpened = true
                const list = find("menupage.receipt_items_view")
                tryVerify(function () { return list.count >= 3 })
                shoot(look.name + "_bill")
                page.orderItems.toggleBurgerMenu()
                tryCompare(find("menupage.popup_burger"), "opened", true)
                shoot(look.name + "_bill_menu")
                page.orderItems.toggleBurgerMenu()
                tryCompare(find("menupage.popup_burger"), "visible", false)
                mouseClick(list.itemAtIndex(0), DpiSettings.scaling(40), DpiSettings.scaling(20))
                tryCompare(page.orderItems.infoDialog, "opened", true)
                shoot(look.name + "_details")
                page.orderItems.infoDialog.close()
                tryCompare(page.orderItems.infoDialog, "visible", false)
            }
            DpiSettings.dpiScale = saved.scale
            DpiSettings.dFontScale = saved.font
            Theme.theme = saved.theme
            Theme.isEnabledEffects = saved.effects
        }
    }
}
