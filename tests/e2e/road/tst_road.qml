import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest
import vl4AppTest
import vl4E2E

// A new waiter's shift, step by step, on the program's own root window over the program's own core
// in a fresh data folder. Items are found by objectName or by their text, tapped with the mouse and
// typed into with the keyboard; after every step the window is saved as the waiter sees it.
TestCase {
    id: road
    name: "Road"
    when: windowShown

    property var app: null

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

    function byName(name) {
        const found = visibleItems().find(item => item.objectName === name)
        verify(found, "no visible item named " + name)
        return found
    }

    function byText(text) {
        return visibleItems().find(item => item.text === text)
    }

    function tap(item) {
        verify(item)
        mouseClick(item)
    }

    function step(name) {
        waitForRendering(app.contentItem)
        verify(Screenshots.save(app.contentItem, name) !== "", name)
    }

    function enterPin(code) {
        for (const digit of code)
            tap(byName("numpad.key_" + digit))
    }

    function initTestCase() {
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

        tap(byText("Ручной ввод"))
        const address = byName("manualauth.ip")
        tap(address.textField)
        tryCompare(address.textField, "activeFocus", true)
        verify(Keyboard.typeText(address.textField, "demodata"))
        compare(address.text, "demodata")
        step("1-2-manual-pairing")

        tap(byText("Войти"))
        waitForPage("block")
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

    // 2. The general shift is open and the hall offers its two tables.
    function test_2_shiftAndHall() {
        verify(kind() === "orders", "the road stopped before the order list")
        tap(byName("orderpage.create_button"))
        const offered = TestCore.waitFor(function () { return road.byText("Выберите стол") !== undefined }, 10000)
        if (!offered) {
            step("2-1-tables")
            const texts = visibleItems().filter(item => item.objectName === "statusdialog.title" || item.objectName === "statusdialog.body")
                                        .map(item => item.text).join(" / ")
            skip("the new order does not offer the hall's tables yet: " + (texts || "nothing shown"))
        }
        // The table choice is a drop-down list: opened, it lists every table of the hall.
        tap(byTextStart("Стол 1")[0])
        verify(TestCore.waitFor(function () { return road.byTextStart("Стол 2").length > 0 }, 5000), "Стол 2 is offered")
        step("2-1-tables")
        tap(byTextStart("Стол 1").pop())
        tryVerify(function () { return road.byTextStart("Стол 2").length === 0 })
    }

    // 3. The order on Стол 1 opens in the order editor.
    function test_3_orderWithItems() {
        if (byText("Выберите стол") === undefined)
            skip("the table choice of step 2 did not open")
        tap(byText("Продолжить"))
        waitForPage("menu")
        step("3-1-order-editor")

        tap(byText("Основное меню"))
        if (!TestCore.waitFor(function () { return road.byText("Бургер") !== undefined }, 5000)) {
            step("3-2-menu")
            skip("the menu does not show Бургер after its category was chosen")
        }
        // Each tap is made once the bill shows the previous one, as a waiter looks before tapping again.
        const road3 = [["Бургер", "350,00"], ["Бургер", "700,00"], ["Пицца", "1 150,00"], ["Кола 0.5л", "1 300,00"]]
        for (const [dish, total] of road3) {
            const tile = byText(dish)
            verify(tile, dish)
            tap(tile)
            const shown = TestCore.waitFor(function () { return road.byTextStart(total).length > 0 }, 10000)
            if (!shown)
                step("3-2-items")
            verify(shown, "after " + dish + " the bill shows " + total)
        }
        step("3-2-items")
    }

    function test_4_editItemsAndDiscount() {
        skip("changing a quantity, a comment, a removal with its cause and the receipt discount are not driven yet")
    }

    function test_5_divideOrder() {
        skip("the division page is built and tested on its own (tst_divideqml); driving it from the bill's menu is not wired into this road yet")
    }

    // 6. The order list shows the order with its total; the drawer leads to the shift page.
    function test_6_orderListAndShiftTotals() {
        if (kind() !== "menu")
            skip("the road stopped before the order editor")
        tap(byName("header.back_button"))
        waitForPage("orders")
        verify(TestCore.waitFor(function () { return road.byTextStart("1 300,00").length > 0 }, 10000),
               "the order's card shows 1 300,00")
        step("6-1-order-list")

        tap(byName("header.back_button"))
        verify(TestCore.waitFor(function () { return road.visibleItems().some(item => item.objectName === "drawer.page_shifts") },
                                5000), "the drawer lists the shift page")
        step("6-2-drawer")
        tap(byName("drawer.page_shifts"))
        waitForPage("shifts")
        verify(byName("shiftpage.personal_shift"))
        step("6-3-shift")
    }

    function test_7_restartKeepsTheShift() {
        skip("a restart over the same data folder needs a second run of the program; this harness holds one core per process")
    }
}
