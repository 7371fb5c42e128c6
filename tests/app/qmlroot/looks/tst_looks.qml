import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest
import vl4AppTest

// Every page and dialog a waiter reaches, over the demonstration point with a bill that carries a
// receipt discount, comments and a guest with a long name, in every look the settings page offers:
// each interface scale with each font scale, in both themes, in the phone's window (375 × 812 design
// units) and on a 1280 × 800 screen. No shown text may be cut (elided or short of lines) or painted
// outside the item it lies in, nor outside the card or clipping area around it. One window and one
// core serve every look: the scales and the theme change in place, as the settings page changes them.
// Screenshots: <build>/screenshots/tst_qmlroot_looks/<screen>-<size>-<theme>-s<scale>-f<font>.png.
TestCase {
    id: testCase
    name: "Looks"
    when: windowShown

    property var app: null
    // The window's own root: the pages and, above them, the overlay where the dialogs lie.
    property var scene: null
    property var stack: null
    property string orderUuid: ""

    readonly property var scales: ["0.7", "0.8", "0.9", "1.0"]
    readonly property var fonts: ["0.8", "0.9", "1.0", "1.1", "1.2", "1.3"]
    readonly property var themes: ["dark", "light"]
    // The looks of which a screenshot is kept, in both themes: the default and the largest texts.
    readonly property var shotLooks: ({ "phone": ["0.7/1.3", "1.0/1.0", "1.0/1.3"], "wide": ["1.0/1.3"] })
    readonly property string longGuest: "Констанция-Александра Вильгельмина Долгорукова-Трубецкая"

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

    function kind() {
        return app.kindOf(app.activePage)
    }

    function waitForPage(expected) {
        verify(TestCore.waitFor(function () { return testCase.kind() === expected && !testCase.stack.busy }, 15000),
               "waiting for " + expected + ", on " + kind())
        waitForRendering(app.contentItem)
    }

    function item(name, root) {
        const found = findChild(root || app.activePage, name)
        verify(found, name)
        return found
    }

    // The shown items of that name on the window's overlay, where the dialogs lie.
    function overlayItems(name, root, out) {
        const node = root || scene
        const found = out || []
        if (!node || !node.visible)
            return found
        if (node.objectName === name)
            found.push(node)
        for (let i = 0; i < node.children.length; ++i)
            overlayItems(name, node.children[i], found)
        return found
    }

    function enterPin(code) {
        for (const digit of code)
            mouseClick(item("numpad.key_" + digit))
    }

    function openDrawerPage(page) {
        mouseClick(item("header.back_button"))
        tryCompare(app.drawer, "opened", true)
        mouseClick(findChild(app.drawer.contentItem, "drawer.page_" + page))
        tryCompare(app.drawer, "visible", false)
        waitForPage(page)
    }

    function waitOpened(popup) {
        verify(popup, "no dialog")
        tryCompare(popup, "opened", true, 5000)
    }

    function closePopup(popup) {
        popup.close()
        if (popup.opened !== undefined)
            tryCompare(popup, "opened", false, 5000)
        // A drawer or dialog still leaving takes the next touch on its dimming.
        if (popup.visible !== undefined && popup.item === undefined)
            tryCompare(popup, "visible", false, 5000)
    }

    // --- what is checked ---------------------------------------------------------------------

    // A tile's name in the menu grids takes the number of lines the waiter chose on the settings
    // page ("Строк названия в меню"); the rest of a longer name is left to the dish's details.
    readonly property var namesCutBySetting: ["menu.name_label", "category.name_label"]

    function isText(node) {
        return node.truncated !== undefined && node.paintedWidth !== undefined && node.elide !== undefined
    }

    function isPositioner(node) {
        return node.spacing !== undefined && node.add !== undefined
    }

    function isScrolledContent(node) {
        return node.parent && node.parent.contentItem === node && node.parent.contentY !== undefined
    }

    function describe(node) {
        const names = []
        for (let p = node; p && names.length < 3; p = p.parent) {
            if (p.objectName)
                names.push(p.objectName)
        }
        return "\"" + String(node.text).replace(/\s+/g, " ").slice(0, 48) + "\"" + (names.length ? " (" + names.join(" < ") + ")" : "")
    }

    // Where the text's glyphs lie, in its own coordinates.
    function paintedRect(t) {
        const pw = t.paintedWidth, ph = t.paintedHeight
        let x = t.leftPadding
        const h = t.effectiveHorizontalAlignment
        if (h === Text.AlignRight)
            x = t.width - t.rightPadding - pw
        else if (h === Text.AlignHCenter)
            x = t.leftPadding + (t.width - t.leftPadding - t.rightPadding - pw) / 2
        let y = t.topPadding
        if (t.verticalAlignment === Text.AlignBottom)
            y = t.height - t.bottomPadding - ph
        else if (t.verticalAlignment === Text.AlignVCenter)
            y = t.topPadding + (t.height - t.topPadding - t.bottomPadding - ph) / 2
        return { "x": x, "y": y, "width": pw, "height": ph }
    }

    // Whether the painted rectangle of t lies inside `bound`, horizontally and, when asked, vertically.
    function outside(t, r, bound, vertical) {
        const p = t.mapToItem(bound, r.x, r.y)
        const slack = 1
        if (p.x < -slack || p.x + r.width > bound.width + slack)
            return true
        return vertical && (p.y < -slack || p.y + r.height > bound.height + slack)
    }

    // A loader only carries the item it made, which its creator places.
    function isLoader(node) {
        return node.sourceComponent !== undefined && node.asynchronous !== undefined
    }

    // The hint an input field shows while empty: one line of the field, which the field's control cuts.
    function isPlaceholder(node) {
        return node.parent && node.parent.placeholderText !== undefined && node.text === node.parent.placeholderText
    }

    function inScrolledContent(node) {
        for (let p = node.parent; p; p = p.parent) {
            if (isScrolledContent(p))
                return true
        }
        return false
    }

    // The first ancestor that has a size of its own: the place the text was given.
    function place(node) {
        for (let p = node.parent; p; p = p.parent) {
            if (isScrolledContent(p))
                return null
            if (isLoader(p))
                continue
            if (p.width > 0 && p.height > 0)
                return p
        }
        return null
    }

    // The nearest card or clipping area around the text, within the scrolled content it lies in.
    function frame(node) {
        for (let p = node.parent; p; p = p.parent) {
            if (isScrolledContent(p))
                return null
            if (p.width <= 0 || p.height <= 0)
                continue
            if (p.clip)
                return p
            if (p.radius !== undefined && p.border !== undefined && p.gradient !== undefined
                    && (p.color.a > 0 || (p.border.width > 0 && p.border.color.a > 0)))
                return p
        }
        return null
    }

    // Two shown texts of one item whose glyphs lie over each other (a caption run into its value).
    function overlaps(node, out) {
        const placed = []
        for (let i = 0; i < node.children.length; ++i) {
            const t = node.children[i]
            if (!t || !t.visible || t.opacity === 0 || !isText(t) || String(t.text).trim() === "")
                continue
            const r = paintedRect(t)
            const p = t.mapToItem(node, r.x, r.y)
            placed.push({ "text": t, "x": p.x, "y": p.y, "width": r.width, "height": r.height })
        }
        const slack = 1
        for (let i = 0; i < placed.length; ++i) {
            for (let j = i + 1; j < placed.length; ++j) {
                const a = placed[i], b = placed[j]
                if (a.x + a.width - slack > b.x && b.x + b.width - slack > a.x
                        && a.y + a.height - slack > b.y && b.y + b.height - slack > a.y)
                    out.push({ "fault": describe(a.text) + " lies over " + describe(b.text), "detail": "" })
            }
        }
    }

    function textFaults(root, out) {
        const walk = function (node) {
            if (!node || !node.visible || node.opacity === 0)
                return
            overlaps(node, out)
            if (isText(node) && String(node.text).trim() !== "" && node.width > 0 && !isPlaceholder(node)) {
                if (node.truncated && namesCutBySetting.indexOf(node.objectName) < 0) {
                    out.push({ "fault": describe(node) + " is cut", "detail": Math.round(node.width) + " wide" })
                } else {
                    const r = paintedRect(node)
                    const owner = place(node)
                    const card = frame(node)
                    if (owner && outside(node, r, owner, !isPositioner(owner)))
                        out.push({ "fault": describe(node) + " runs out of its place",
                                   "detail": Math.round(r.width) + "×" + Math.round(r.height) + " in "
                                             + Math.round(owner.width) + "×" + Math.round(owner.height) })
                    else if (card && outside(node, r, card, true))
                        out.push({ "fault": describe(node) + " runs out of its card",
                                   "detail": Math.round(r.width) + "×" + Math.round(r.height) + " in "
                                             + Math.round(card.width) + "×" + Math.round(card.height) })
                    else if (!inScrolledContent(node) && outside(node, r, scene, true))
                        out.push({ "fault": describe(node) + " runs off the screen",
                                   "detail": Math.round(r.width) + "×" + Math.round(r.height) })
                }
            }
            for (let i = 0; i < node.children.length; ++i)
                walk(node.children[i])
        }
        walk(root)
        return out
    }

    function applyLook(size, theme, scale, font) {
        DpiSettings.dpiScale = Number(scale)
        DpiSettings.dFontScale = Number(font)
        Theme.theme = theme
        // The software scene graph draws no shader effects: without them the screenshots show what
        // a waiter sees with effects off, and the layout is the same either way.
        Theme.isEnabledEffects = false
        if (size === "wide") {
            app.width = 1280
            app.height = 800
        } else {
            app.width = DpiSettings.scaling(375)
            app.height = DpiSettings.scaling(812)
        }
        // The window takes its new size from the platform's event, and its content with it.
        wait(0)
        verify(TestCore.waitFor(function () {
            return testCase.scene.width === testCase.app.width && testCase.scene.height === testCase.app.height
        }, 5000), "the window keeps its size")
        // What the views put off to the next turn of the loop (a path bar fitting itself again).
        wait(0)
        verify(Screenshots.render(app.contentItem))
    }

    // Goes through every look on the screen as it stands and gives every fault found, each with the
    // looks it shows in.
    function checkLooks(screen) {
        const found = {}
        const order = []
        for (const size of ["phone", "wide"]) {
            for (const theme of themes) {
                for (const scale of scales) {
                    for (const font of fonts) {
                        applyLook(size, theme, scale, font)
                        const look = size + " " + theme + " " + scale + "/" + font
                        const faults = textFaults(scene, [])
                        for (const fault of faults) {
                            if (!found[fault.fault]) {
                                found[fault.fault] = []
                                order.push(fault.fault)
                            }
                            found[fault.fault].push(look + " (" + fault.detail + ")")
                        }
                        if (shotLooks[size].indexOf(scale + "/" + font) >= 0)
                            Screenshots.save(app.contentItem, screen + "-" + size + "-" + theme + "-s" + scale + "-f" + font)
                    }
                }
            }
        }
        applyLook("phone", "dark", "1.0", "1.0")
        return order.map(function (fault) {
            const looks = found[fault]
            return fault + " at " + looks.slice(0, 3).join(", ") + (looks.length > 3 ? " and " + (looks.length - 3) + " more" : "")
        })
    }

    // --- the road ----------------------------------------------------------------------------

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/vl4App/MMain.qml")
        compare(component.status, Component.Ready, component.errorString())
        app = component.createObject(null)
        verify(app)
        scene = app.contentItem.parent
        verify(scene)
        stack = findChild(app.contentItem, "main.stack")
        verify(stack)
        waitForPage("auth")
        tryVerify(function () { return testCase.app.statusDialog && testCase.app.drawer && testCase.app.menuPage }, 10000)
    }

    function cleanupTestCase() {
        Theme.theme = Qt.binding(function () { return AppCore.settingsPage.currentTheme })
        if (app)
            app.destroy()
    }

    // The bill the screens show: three dishes, one of them twice with a comment, a comment on the
    // order, 10 % off the receipt and a guest whose name does not fit on one line.
    function fillBill() {
        flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
        verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
        orderUuid = AppCore.qmlEnv.orderUuid
        flowOk("create_receipt_item", { "id": 1, "qty": 1 })
        flowOk("create_receipt_item", { "id": 2, "qty": 1 })
        flowOk("create_receipt_item", { "id": 2, "qty": 1 })
        flowOk("create_receipt_item", { "id": 3, "qty": 1 })
        const pizzas = sqlOk("SELECT ri.uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                             + " WHERE ri.menu_id = 2 AND r.order_uuid = ?", [orderUuid]).map(r => r.uuid)
        compare(pizzas.length, 2)
        flowOk("change_receipt_item_comment", { "uuids_array": pizzas, "comment": "Без лука, хорошо пропечь, подать после салата" })
        flowOk("change_parameters_order_flow", { "order_uuid": orderUuid, "comment": "Гости за столом у окна, день рождения" })
        flowOk("change_free_discount_receipt", { "type": "percent", "value": 10 })
        const guests = [
            ["looks-guest-1", "Долгорукова-Трубецкая", "Констанция-Александра", "Вильгельмина", "+7 999 123-45-67"],
            ["looks-guest-2", "Петров", "Иван", "Сергеевич", "+7 900 000-00-01"]
        ]
        let id = 901
        for (const g of guests)
            sqlOk("INSERT INTO client (id, uuid, is_active, is_male, lastname, firstname, patronymic, phone_number,"
                  + " email, card_number, comment, created_at, updated_at) VALUES (?,?,1,0,?,?,?,?,?,?,'',1,1)",
                  [id++, g[0], g[1], g[2], g[3], g[4], "konstanciya.dolgorukova-trubetskaya@example.ru", "7700012345678"])
        AppCore.env.updateModel("client")
        flowOk("change_order_client", { "order_uuid": orderUuid, "client_uuid": "looks-guest-1" })
        flowOk("reset_selected_order", {})
    }

    function openMenuPage() {
        if (kind() === "menu")
            return
        if (kind() !== "orders")
            openDrawerPage("orders")
        tryVerify(function () { return testCase.findChild(testCase.app.activePage, "order.open_area") !== null }, 10000)
        mouseClick(item("order.open_area"))
        waitForPage("menu")
        tryCompare(AppCore.qmlEnv, "orderUuid", orderUuid, 5000)
    }

    function openBill() {
        openMenuPage()
        const menu = app.menuPage
        if (menu.innerStack.depth < 2) {
            mouseClick(item("menupage.next_button", menu))
            tryCompare(menu.innerStack, "busy", false)
            tryCompare(menu.innerStack, "depth", 2)
        }
        waitForRendering(app.contentItem)
    }

    function closeBill() {
        const menu = app.menuPage
        if (menu.innerStack.depth > 1)
            menu.innerStack.pop(null, StackView.Immediate)
        menu.isOrderItemDialogOpened = false
    }

    function pageDialog(name) {
        const dialog = app.menuPage.dialog(name)
        dialog.open()
        waitOpened(dialog)
        return dialog
    }

    function test_screens_data() {
        return [
            { tag: "signin" },
            { tag: "signin-manual" },
            { tag: "pin" },
            { tag: "orders" },
            { tag: "order-details" },
            { tag: "order-status" },
            { tag: "order-tables" },
            { tag: "order-cause" },
            { tag: "drawer" },
            { tag: "shifts" },
            { tag: "settings" },
            { tag: "settings-choice" },
            { tag: "settings-saved" },
            { tag: "menu" },
            { tag: "menu-dishes" },
            { tag: "menu-dish-info" },
            { tag: "bill" },
            { tag: "bill-line" },
            { tag: "bill-more" },
            { tag: "bill-discounts" },
            { tag: "bill-tables" },
            { tag: "bill-comment" },
            { tag: "discount-ready", dialog: "discountReady" },
            { tag: "discount-numpad", dialog: "discountNumpad" },
            { tag: "modifiers", dialog: "modifier" },
            { tag: "recipe", dialog: "recipe" },
            { tag: "weighed", dialog: "bulk" },
            { tag: "keg", dialog: "selectKeg" },
            { tag: "marking", dialog: "requiredScan" },
            { tag: "line-comment", dialog: "textArea" },
            { tag: "question", dialog: "status" },
            { tag: "cause", dialog: "cause" },
            { tag: "guests" },
            { tag: "guest-details" },
            { tag: "guest-new" },
            { tag: "divide" },
            { tag: "divide-quantity" },
            { tag: "lock" }
        ]
    }

    function test_screens(data) {
        let opened = null
        switch (data.tag) {
        case "signin":
            break
        case "signin-manual":
            mouseClick(item("authpage.manual_button"))
            waitForRendering(app.contentItem)
            break
        case "pin":
            item("manualauth.ip").text = "demodata"
            mouseClick(item("manualauth.sign_in_button"))
            waitForPage("block")
            enterPin("35")
            break
        case "orders":
            enterPin("82")
            waitForPage("orders")
            fillBill()
            tryVerify(function () { return testCase.findChild(testCase.app.activePage, "order.details_button") !== null }, 10000)
            break
        case "order-details":
            mouseClick(item("order.details_button"))
            opened = item("orderpage.info_dialog")
            waitOpened(opened)
            break
        case "order-status":
            opened = item("orderinfo.status_dialog", item("orderpage.info_dialog"))
            opened.open()
            waitOpened(opened)
            break
        case "order-tables":
            opened = item("orderpage.combobox_dialog")
            opened.open()
            waitOpened(opened)
            break
        case "order-cause":
            opened = item("orderpage.cause_dialog")
            opened.open()
            waitOpened(opened)
            break
        case "drawer":
            mouseClick(item("header.back_button"))
            tryCompare(app.drawer, "opened", true)
            opened = app.drawer
            break
        case "shifts":
            openDrawerPage("shifts")
            break
        case "settings":
            openDrawerPage("settings")
            break
        case "settings-choice": {
            const combo = item("settingsfield.combo_box", item("settings.field_" + "Масштаб интерфейса"))
            mouseClick(combo)
            opened = combo.popup
            waitOpened(opened)
            break
        }
        case "settings-saved":
            mouseClick(item("settings.save_button"))
            tryVerify(function () { return testCase.overlayItems("statusdialog.card").length > 0 }, 5000)
            break
        case "menu":
            openMenuPage()
            break
        case "menu-dishes":
            mouseClick(item("category.tile_area", app.menuPage))
            tryVerify(function () { return testCase.findChild(testCase.app.menuPage, "menu.tile_area") !== null }, 5000)
            break
        case "menu-dish-info":
            mouseClick(item("menu.info_button", app.menuPage))
            opened = item("menupage.menu_item_info_dialog", app.menuPage)
            waitOpened(opened)
            break
        case "bill":
            openBill()
            break
        case "bill-line": {
            const area = item("receipt_item.card_area", app.menuPage)
            mouseClick(area)
            opened = item("menupage.receipt_item_info_dialog", app.menuPage)
            waitOpened(opened)
            break
        }
        case "bill-more":
            mouseClick(item("menupage.burger_button", app.menuPage))
            opened = item("menupage.popup_burger", app.menuPage)
            waitOpened(opened)
            break
        case "bill-discounts":
            mouseClick(item("menupage.discount_button", app.menuPage))
            opened = item("menupage.popup_discount", app.menuPage)
            waitOpened(opened)
            break
        case "bill-tables":
            opened = item("menupage.table_dialog", app.menuPage)
            opened.open()
            waitOpened(opened)
            break
        case "bill-comment":
            opened = item("menupage.order_comment_dialog", app.menuPage)
            opened.open()
            waitOpened(opened)
            break
        case "guests":
            closeBill()
            app.menuPage.clientPageClicked()
            waitForPage("client")
            tryVerify(function () { return testCase.findChild(testCase.app.activePage, "client.details_button") !== null }, 5000)
            break
        case "guest-details":
            mouseClick(item("client.details_button"))
            opened = item("clientpage.info_dialog")
            waitOpened(opened)
            break
        case "guest-new":
            mouseClick(item("clientpage.new_button"))
            tryVerify(function () { return testCase.findChild(testCase.app.activePage, "clientpage.create_dialog") !== null }, 5000)
            opened = item("clientpage.create_dialog")
            waitOpened(opened)
            break
        case "divide":
            app.activePage.backClicked()
            waitForPage("menu")
            app.menuPage.divideOrderPageClicked()
            waitForPage("divide")
            break
        case "divide-quantity":
            AppCore.divideOrderPage.orderRowClicked(1)
            opened = item("divideorderpage.quantity_loader")
            tryCompare(opened, "opened", true, 5000)
            break
        case "lock":
            app.lock()
            waitForPage("block")
            break
        case "keg": {
            openBill()
            const keg = app.menuPage.dialog("selectKeg")
            keg.show({ "kegUuid": "looks-keg", "tapName": "Кран 1", "quantity": 30, "usedQuantity": 4.5, "price": 25000 })
            opened = item("select_keg.info_dialog", keg)
            waitOpened(opened)
            break
        }
        default:
            openBill()
            opened = pageDialog(data.dialog)
        }

        const faults = checkLooks(data.tag)

        if (opened && opened.close && data.tag !== "order-details")
            closePopup(opened)
        switch (data.tag) {
        case "order-status":
            closePopup(item("orderpage.info_dialog"))
            break
        case "settings-saved":
            for (const button of overlayItems("statusdialog.accept_button"))
                mouseClick(button)
            break
        }
        verify(faults.length === 0, data.tag + ":\n  " + faults.join("\n  "))
    }
}
