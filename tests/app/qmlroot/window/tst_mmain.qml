import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest
import vl4AppTest

// The root window over the real core in a fresh data folder: the steps share one window and one
// core and run in the order of their numbers, as a waiter would go through them.
TestCase {
    id: testCase
    name: "MMain"
    when: windowShown

    property var app: null
    property var stack: null

    function kind() {
        return app.kindOf(app.activePage)
    }

    function waitForPage(expected) {
        verify(TestCore.waitFor(function () { return testCase.kind() === expected && !testCase.stack.busy }, 15000),
               "waiting for " + expected + ", on " + kind())
        waitForRendering(app.contentItem)
    }

    function item(name) {
        const found = findChild(app.activePage, name)
        verify(found, name)
        return found
    }

    function shot(name) {
        waitForRendering(app.contentItem)
        verify(Screenshots.save(app.contentItem, name) !== "", name)
    }

    // The kit's status dialogs open on the window's overlay, as the waiter sees them: title, body,
    // the error icon and the footer's buttons.
    function openDialogs() {
        const titles = []
        const walk = function (node) {
            if (!node || !node.visible)
                return
            if (node.objectName === "statusdialog.title")
                titles.push(node)
            for (let i = 0; i < node.children.length; ++i)
                walk(node.children[i])
        }
        const overlay = findChild(app, "main.status_dialog").parent
        walk(overlay)
        return titles.map(function (title) {
            let root = title
            while (root.parent && root.parent !== overlay)
                root = root.parent
            return {
                "text": title.text,
                "body": testCase.findChild(root, "statusdialog.body").text,
                "isError": String(testCase.findChild(root, "statusdialog.icon").source).indexOf("attention-red") >= 0,
                "accept": testCase.findChild(root, "statusdialog.accept_button"),
                "reject": testCase.findChild(root, "statusdialog.reject_button")
            }
        })
    }

    function enterPin(code) {
        for (const digit of code)
            mouseClick(item("numpad.key_" + digit))
    }

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/vl4App/MMain.qml")
        compare(component.status, Component.Ready, component.errorString())
        app = component.createObject(null)
        verify(app)
        stack = findChild(app.contentItem, "main.stack")
        verify(stack)
    }

    function cleanupTestCase() {
        if (app)
            app.destroy()
    }

    function test_01_startShowsTheSignInPage() {
        waitForPage("auth")
        compare(stack.depth, 1)
        compare(app.currentPage, undefined)
        compare(DpiSettings.fontScale, 1)
        compare(Theme.theme, AppCore.settingsPage.currentTheme)
        compare(app.width, 375)
        // The window's dialogs and the drawer are made on the turn after the first frame.
        tryVerify(function () { return testCase.findChild(testCase.app, "main.status_dialog") && testCase.app.drawer },
                  10000)
        const status = findChild(app, "main.status_dialog")
        verify(typeof status.show === "function")
        verify(!status.opened)
        verify(!findChild(app, "main.no_connection_dialog").opened, "no pairing: nothing to be disconnected from")
        compare(app.availablePagesModel.map(row => row.type), ["orders", "shifts", "settings"])
        compare(app.availablePagesModel.map(row => row.text), ["Заказы", "Смены", "Настройки"])
        shot("01-signin")
    }

    function test_02_demoPointByManualPairing() {
        mouseClick(item("authpage.manual_button"))
        const ip = item("manualauth.ip")
        ip.text = "demodata"
        shot("02-manual-pairing")
        mouseClick(item("manualauth.sign_in_button"))
        waitForPage("block")
        verify(app.isManualAuth)
        compare(stack.depth, 1)
        verify(!findChild(app, "main.no_connection_dialog").opened, "the demonstration point has no hub to lose")
        shot("03-pin")
    }

    function test_03_pinOpensTheOrderList() {
        enterPin("1111")
        tryCompare(item("blockpage.error"), "text", "Неверный код", 10000)
        compare(kind(), "block")
        tryVerify(function () { return testCase.item("blockpage.numpad").enabled }, 10000)
        tryCompare(item("blockpage.code"), "password", "", 10000, "a refused code is cleared after it is shown")
        enterPin("3582")
        waitForPage("orders")
        compare(app.currentPage, "orders")
        compare(stack.depth, 1)
        verify(AppCore.qmlEnv.userFirstname !== "" || AppCore.qmlEnv.userLastname !== "")
        shot("04-orders")
    }

    function test_04_drawerMovesBetweenPages() {
        const drawer = app.drawer
        verify(drawer)
        mouseClick(item("header.back_button"))
        tryCompare(drawer, "opened", true)
        compare(drawer.currentPage, "orders")
        shot("05-drawer")

        const ordersPage = app.activePage
        mouseClick(findChild(drawer.contentItem, "drawer.page_orders"))
        verify(drawer.opened, "the entry of the page on screen does nothing")
        compare(app.activePage, ordersPage)

        mouseClick(findChild(drawer.contentItem, "drawer.page_shifts"))
        tryCompare(drawer, "visible", false)
        waitForPage("shifts")
        compare(app.currentPage, "shifts")
        compare(stack.depth, 1)
        shot("06-shift")

        mouseClick(item("header.back_button"))
        tryCompare(drawer, "opened", true)
        mouseClick(findChild(drawer.contentItem, "drawer.page_settings"))
        tryCompare(drawer, "visible", false)
        waitForPage("settings")
        compare(app.currentPage, "settings")
        shot("07-settings")
    }

    function test_05_lockSignsOutToThePin() {
        mouseClick(item("header.lock_button"))
        waitForPage("block")
        compare(stack.depth, 1)
        tryCompare(AppCore.qmlEnv, "userFirstname", "")
        compare(app.currentPage, undefined)
        enterPin("3582")
        waitForPage("orders")
    }

    // The order list's own signals move the window; the guest and division pages are pushed over
    // the one order editor and leave it in place.
    function test_06_orderEditorRoad() {
        const menu = app.menuPage
        verify(menu, "the order editor exists from the start")
        // A card of the order list opens its order through the page's controller when there is one.
        const card = findChild(app.activePage, "order.open_area")
        if (card)
            mouseClick(card)
        else
            app.activePage.orderClicked()
        waitForPage("menu")
        if (card)
            verify(AppCore.qmlEnv.orderUuid !== "")
        compare(app.activePage, menu)
        compare(app.currentPage, undefined)

        const client = app.pageComponent("client")
        if (client) {
            menu.clientPageClicked()
            waitForPage("client")
            compare(stack.depth, 2)
            app.activePage.backClicked()
            waitForPage("menu")
            compare(stack.depth, 1)
        }

        const divide = app.pageComponent("divide")
        if (divide) {
            menu.divideOrderPageClicked()
            waitForPage("divide")
            const divisionPage = app.activePage
            if (AppCore.divideOrderPage.pageEnabled)
                divisionPage.backClicked()
            else
                divisionPage.divideFinished()
            waitForPage("menu")
            compare(stack.depth, 1)
        }

        menu.backClicked()
        waitForPage("orders")
        tryCompare(AppCore.qmlEnv, "orderUuid", "", 5000)
        verify(menu.parent !== null, "the order editor outlives its visit")

        app.activePage.orderClicked()
        waitForPage("menu")
        compare(app.activePage, menu, "the next visit shows the same order editor")
        if (!client || !divide)
            skip("the guest or division page is not in the module yet: their moves stay untested")
    }

    function test_07_lockFromTheEditorEmptiesTheStack() {
        if (kind() !== "menu") {
            app.activePage.orderClicked()
            waitForPage("menu")
        }
        app.menuPage.lockClicked()
        waitForPage("block")
        compare(stack.depth, 1)
        verify(app.menuPage, "locking keeps the order editor for the next visit")
        enterPin("3582")
        waitForPage("orders")
    }

    function test_08_noConnectionDialogFollowsTheHub() {
        const dialog = findChild(app, "main.no_connection_dialog")
        const pairing = AppCore.qmlEnv.waiterPairing
        verify(!dialog.opened)
        // Paired with a hub that is not connected: the working page is blocked.
        AppCore.qmlEnv.waiterPairing = { "user_id": 1, "hub": { "uuid": "hub-under-test" } }
        AppCore.authPage.waiterConnectedChanged()
        tryCompare(dialog, "opened", true)
        compare(dialog.text, "Нет подключения к серверу")
        compare(dialog.visibleFooter, false)
        shot("08-no-connection")
        AppCore.qmlEnv.waiterPairing = pairing
        AppCore.authPage.waiterConnectedChanged()
        tryCompare(dialog, "opened", false)
    }

    function test_09_coreErrorAndActionResult() {
        AppCore.error("Ошибка сервиса", "<b>не</b> удалось")
        tryVerify(function () { return testCase.openDialogs().length === 1 })
        const dialog = openDialogs()[0]
        compare(dialog.text, "Ошибка сервиса")
        compare(dialog.body, "<b>не</b> удалось")
        verify(dialog.isError)
        compare(kind(), "orders", "the window keeps its page")
        mouseClick(dialog.accept)
        tryVerify(function () { return testCase.openDialogs().length === 0 })

        // A UI action reports through the window's status dialog.
        const status = findChild(app, "main.status_dialog")
        AppCore.runAction("no_such_action", {})
        tryCompare(status, "opened", true)
        compare(status.text, "Неизвестное действие")
        verify(status.isError)
        shot("09-action-result")
        mouseClick(findChild(status.contentItem, "statusdialog.accept_button"))
        tryCompare(status, "opened", false)
    }

    // The window in the looks a waiter can choose: its size follows the interface scale, its
    // colours the theme of the settings page.
    function test_11_looks_data() {
        return [
            { tag: "dark, scale 0.7", dpiScale: "0.7", fontScale: "1.0", theme: "dark", width: 262 },
            { tag: "light, scale 0.7", dpiScale: "0.7", fontScale: "1.0", theme: "light", width: 262 },
            { tag: "dark, font 1.3", dpiScale: "1.0", fontScale: "1.3", theme: "dark", width: 375 },
            { tag: "light, font 1.3", dpiScale: "1.0", fontScale: "1.3", theme: "light", width: 375 }
        ]
    }

    function test_11_looks(data) {
        const saved = AppCore.settingsPage.uiJson
        const look = Object.assign({}, saved, { "dpiScale": data.dpiScale, "fontScale": data.fontScale })
        UiSettings.fromJson(look)
        Theme.theme = data.theme
        tryCompare(app, "width", data.width)
        compare(app.height, Math.floor(DpiSettings.scaling(812)))
        const name = data.theme + "-scale" + data.dpiScale + "-font" + data.fontScale
        shot("looks-orders-" + name)
        mouseClick(item("header.back_button"))
        tryCompare(app.drawer, "opened", true)
        shot("looks-drawer-" + name)
        mouseClick(findChild(app.drawer.contentItem, "header.back_button"))
        tryCompare(app.drawer, "visible", false)

        UiSettings.fromJson(saved)
        Theme.theme = Qt.binding(function () { return AppCore.settingsPage.currentTheme })
        compare(app.width, 375)
    }

    // Log out: refused for a waiter without the right, with the reason shown; for a manager the core
    // asks about unsent changes: declined, the drawer stays open on the same page; agreed, the
    // database goes and the sign-in page comes back.
    function test_12_logOutRefusedDeclinedThenDone() {
        // A waiter without the right to remove the database and a manager with it, arriving as the hub
        // would send them.
        const refused = "a".repeat(6) + "d" + "a".repeat(25)
        let written = TestCore.sql("INSERT INTO user_general (id, firstname, lastname, pin, role_description, access, is_active, created_at, updated_at) "
                                   + "VALUES (3, 'Ольга', 'Петрова', '6666', 'Официант', ?, 1, 0, 0)", [refused])
        compare(written.length, 0, JSON.stringify(written))
        written = TestCore.sql("INSERT INTO user_general (id, firstname, lastname, pin, role_description, access, is_active, created_at, updated_at) "
                               + "VALUES (2, 'Мария', 'Иванова', '7777', 'Менеджер', ?, 1, 0, 0)", ["a".repeat(32)])
        compare(written.length, 0, JSON.stringify(written))
        AppCore.env.updateModel("user_general")

        mouseClick(item("header.lock_button"))
        waitForPage("block")
        enterPin("6666")
        waitForPage("orders")
        tryCompare(AppCore.qmlEnv, "userFirstname", "Ольга")

        mouseClick(item("header.back_button"))
        tryCompare(app.drawer, "opened", true)
        mouseClick(findChild(app.drawer.contentItem, "drawer.logout_button"))
        tryVerify(function () { return testCase.openDialogs().length === 1 }, 15000)
        const refusal = openDialogs()[0]
        compare(refusal.text, "Нет доступа")
        verify(refusal.isError)
        shot("12-logout-refused")
        mouseClick(refusal.accept)
        tryVerify(function () { return testCase.openDialogs().length === 0 })
        verify(app.drawer.opened)
        compare(kind(), "orders")
        mouseClick(findChild(app.drawer.contentItem, "header.back_button"))
        tryCompare(app.drawer, "visible", false)

        mouseClick(item("header.lock_button"))
        waitForPage("block")
        enterPin("7777")
        waitForPage("orders")
        tryCompare(AppCore.qmlEnv, "userFirstname", "Мария")

        const unsent = TestCore.sql("SELECT COUNT(*) AS n FROM sync WHERE origin IS NULL AND is_sync = 0")[0].n
        if (unsent === 0)
            TestCore.sql("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync) VALUES ('root-test', 'e', 'order', '{}', 0)")

        mouseClick(item("header.back_button"))
        tryCompare(app.drawer, "opened", true)
        compare(findChild(app.drawer.contentItem, "drawer.username").text.indexOf("Мария") >= 0, true)
        mouseClick(findChild(app.drawer.contentItem, "drawer.logout_button"))
        tryVerify(function () { return testCase.openDialogs().length === 1 }, 15000)
        let question = openDialogs()[0]
        compare(question.text, "Изменения не дошли до бэка")
        verify(question.body.startsWith("Не выгружено изменений: "))
        shot("13-logout-question")
        mouseClick(question.reject)
        tryVerify(function () { return testCase.openDialogs().length === 0 })
        verify(app.drawer.opened)
        compare(kind(), "orders")

        // Asked again: the declined removal's answer came before this question, and it showed nothing.
        mouseClick(findChild(app.drawer.contentItem, "drawer.logout_button"))
        tryVerify(function () { return testCase.openDialogs().some(d => d.text === "Изменения не дошли до бэка") }, 15000)
        compare(openDialogs().length, 1, "declining showed no message")
        question = openDialogs()[0]
        mouseClick(question.accept)
        waitForPage("auth")
        tryCompare(app.drawer, "visible", false)
        compare(stack.depth, 1)
        compare(AppCore.qmlEnv.waiterPairing.user_id, undefined)
        verify(!findChild(app, "main.no_connection_dialog").opened)
        shot("14-signed-out")
    }
}
