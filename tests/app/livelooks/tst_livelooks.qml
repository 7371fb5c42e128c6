import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest
import vl4AppTest
import vl4E2E
import vl4LiveLooks
import "../qmlroot/looks/listgestures.js" as Gestures

// A look changed on the settings page while the program runs, as a waiter changes it: the scale and
// font picked in their lists and looked at there, the theme tapped, "Сохранить". The waiter then walks
// the screens he walked before the change, in the phone's window (375 × 812 design units) or on a
// 1280 × 800 screen: the word of the save, the settings page and its lists of scales and fonts, each
// opened on the entry chosen, the drawer, the order list, the order editor with its menu,
// promotions, dishes, a dish's details and the search, the bill with its two menus, the order's
// comment, a bill line's details and comment, the PIN page. Each must show as it shows after a program
// start at that look: a window built anew, in a QML engine of its own, over the same core, the same
// orders and the preferences as saved, walked the same way.
// Screenshots: <build>/screenshots/tst_livelooks/<look>-<live|fresh>-<screen>.png, and
// <look>-differs-<screen>.png with the differing pixels in magenta where the two part.
TestCase {
    id: testCase
    name: "LiveLooks"
    when: windowShown

    // The window the steps act on: the waiter's, or the one started at the look being compared.
    property var app: null
    property var live: null
    property string orderUuid: ""

    // Started at 1.0 / 1.0 in the dark theme, in the phone's window: the interface scale down alone,
    // then the font with the theme, then scale and font back together, then the smallest scale with
    // the other theme; then on a 1280 × 800 screen the largest font at that scale, with the theme
    // back.
    function test_looks_data() {
        return [
            { tag: "s0.8-f1.0-dark", size: "phone", scale: "0.8", font: "1.0", theme: "dark" },
            { tag: "s0.8-f1.3-light", size: "phone", scale: "0.8", font: "1.3", theme: "light" },
            { tag: "s1.0-f1.0-dark", size: "phone", scale: "1.0", font: "1.0", theme: "dark" },
            { tag: "s0.7-f1.0-light", size: "phone", scale: "0.7", font: "1.0", theme: "light" },
            { tag: "wide-s0.7-f1.3-dark", size: "wide", scale: "0.7", font: "1.3", theme: "dark" }
        ]
    }

    // The waiter's screen: the phone's window follows the interface scale, as the program sizes it;
    // on a 1280 × 800 screen the window fills it.
    function fitScreen(window, size) {
        if (size === "wide") {
            window.width = 1280
            window.height = 800
        } else if (window === live) {
            window.width = Qt.binding(function () { return DpiSettings.scaling(375) })
            window.height = Qt.binding(function () { return DpiSettings.scaling(812) })
        }
        const scene = window.contentItem.parent
        verify(TestCore.waitFor(function () { return scene.width === window.width && scene.height === window.height }, 5000),
               "the window's content keeps its size")
    }

    function flowOk(name, args) {
        const answer = TestCore.dispatch(name, args || {})
        verify(answer.ok, name + " → " + JSON.stringify(answer))
        return answer
    }

    // The window's objects it keeps in its own properties, read as the objects they are: the suite
    // takes nothing else from a window built in another engine (see FreshWindow.heldObject).
    function held(name) {
        return FreshWindow.heldObject(app, name)
    }

    function page() {
        return held("activePage")
    }

    function kind() {
        const shown = page()
        return shown && shown.navigationKind !== undefined ? shown.navigationKind : ""
    }

    function stack() {
        return findChild(app.contentItem, "main.stack")
    }

    function waitForPage(expected) {
        verify(TestCore.waitFor(function () { return testCase.kind() === expected && !testCase.stack().busy }, 15000),
               "waiting for " + expected + ", on " + kind())
        drawn()
    }

    // The window drawn as it stands, every layout that waits for the next frame done.
    function drawn() {
        verify(Screenshots.render(app.contentItem))
    }

    function item(name, root) {
        const found = findChild(root || page(), name)
        verify(found, name)
        return found
    }

    // The shown items of that name anywhere in the window, the dialogs on its overlay included.
    function shownItems(name, node, out) {
        const found = out || []
        const at = node || app.contentItem.parent
        if (!at || !at.visible)
            return found
        if (at.objectName === name)
            found.push(at)
        for (let i = 0; i < at.children.length; ++i)
            shownItems(name, at.children[i], found)
        return found
    }

    function tap(target) {
        mouseClick(target)
    }

    function type(target, text) {
        verify(Keyboard.typeText(target, text))
    }

    function enterPin(code) {
        for (const digit of code)
            tap(item("numpad.key_" + digit))
    }

    function waitOpened(popup) {
        verify(popup, "no pop-up")
        tryCompare(popup, "opened", true, 5000, popup.objectName + " opens")
        drawn()
    }

    function waitClosed(popup) {
        tryCompare(popup, "visible", false, 5000)
        drawn()
    }

    // The caption of the drop-down menu's entry that shows the text.
    function popupEntry(popup, text) {
        const tiles = []
        const gather = function (node) {
            if (node.objectName === "title" && node.text === text)
                tiles.push(node)
            for (let i = 0; i < node.children.length; ++i)
                gather(node.children[i])
        }
        gather(popup.contentItem)
        compare(tiles.length, 1, text)
        return tiles[0]
    }

    // A tap at the window's top corner, beside the pop-ups and dialogs that close on it.
    function tapBeside() {
        mouseClick(app.contentItem, 4, 4)
    }

    // Closes a dialog by its cancel button, as the waiter does.
    function dismiss(dialog) {
        tap(item("statusdialog.reject_button", dialog))
        waitClosed(dialog)
    }

    // --- the screens ----------------------------------------------------------------------------

    // The screens of one walk, in the order the waiter reaches them: [name, file] for each one saved.
    property var shots: []

    // The blinking cursors of the fields being typed into, each in its shown half of the blink.
    function cursorsShown(node) {
        if (!node || !node.visible && node.cursorVisible === undefined)
            return true
        if (node.cursorVisible !== undefined && node.isError !== undefined && node.cursorVisible && !node.visible)
            return false
        for (let i = 0; i < node.children.length; ++i) {
            if (!cursorsShown(node.children[i]))
                return false
        }
        return true
    }

    function shot(prefix, screen) {
        verify(FreshWindow.waitForStill(app.contentItem), screen + " does not come to rest")
        tryVerify(function () { return testCase.cursorsShown(testCase.app.contentItem.parent) }, 2000, "a cursor shows")
        const file = FreshWindow.saveWhole(app.contentItem, Screenshots.directory + "/" + prefix + "-" + screen + ".png")
        verify(file !== "", screen)
        shots.push([screen, file])
    }

    // From the PIN page to the settings page, as after a lock.
    function signInToSettings() {
        enterPin("3582")
        waitForPage("orders")
        tap(item("header.back_button"))
        const drawer = held("drawer")
        tryCompare(drawer, "opened", true)
        tap(findChild(drawer.contentItem, "drawer.page_settings"))
        waitClosed(drawer)
        waitForPage("settings")
    }

    function save() {
        tap(item("settings.save_button"))
        verify(TestCore.waitFor(function () { return testCase.shownItems("statusdialog.card").length > 0 }, 5000),
               "no word of the save")
        // The window follows the interface scale; its content takes the new size from the platform's event.
        const scene = app.contentItem.parent
        verify(TestCore.waitFor(function () { return scene.width === testCase.app.width && scene.height === testCase.app.height }, 5000),
               "the window's content keeps its size")
        drawn()
    }

    // The list of the settings page with that caption, the page scrolled to it.
    function listInView(caption) {
        const flick = item("settings.flickable")
        const box = item("settingsfield.combo_box", item("settings.field_" + caption))
        flick.contentY = Math.min(Math.max(0, box.mapToItem(flick.contentItem, 0, 0).y - 20),
                                  Math.max(0, flick.contentHeight - flick.height))
        drawn()
        return box
    }

    // Picks the entry of a list on the settings page, the list scrolled to it first.
    function pick(caption, text) {
        const box = listInView(caption)
        if (box.currentText === text)
            return
        tap(box)
        waitOpened(box.popup)
        const list = item("vlcombobox.list", box.popup.contentItem.parent)
        const index = box.find(text)
        verify(index >= 0, text)
        list.positionViewAtIndex(index, ListView.Contain)
        drawn()
        tap(list.itemAtIndex(index))
        tryVerify(function () { return !box.popup || !box.popup.visible }, 5000)
        drawn()
        // The form may be laid out anew with the value: the list is looked up again.
        compare(item("settingsfield.combo_box", item("settings.field_" + caption)).currentText, text)
    }

    // Opens the list on the entry chosen and closes it again without a choice, as a waiter looks at
    // what he picked before he saves it: the list is laid out at the look still in force.
    function lookAt(caption) {
        const box = listInView(caption)
        tap(box)
        waitOpened(box.popup)
        tap(box)
        waitClosed(box.popup)
    }

    function pickTheme(theme) {
        const flick = item("settings.flickable")
        const option = item("settings.option_" + theme)
        flick.contentY = Math.min(Math.max(0, option.mapToItem(flick.contentItem, 0, 0).y - 20),
                                  Math.max(0, flick.contentHeight - flick.height))
        drawn()
        if (!option.checked)
            tap(option)
        // The options are listed anew with the one in force marked.
        tryVerify(function () { return testCase.item("settings.option_" + theme).checked }, 5000)
    }

    // The entry of the list whole inside the part of it the window shows.
    function showsWhole(list, index, what) {
        const scene = app.contentItem.parent
        const row = list.itemAtIndex(index)
        verify(row, what + ": the entry is not laid out")
        const at = Gestures.box(row, scene), seen = Gestures.box(list, scene)
        verify(at.y >= seen.y - 1 && at.y + at.height <= seen.y + seen.height + 1,
               what + ": the entry at y " + Math.round(at.y) + "–" + Math.round(at.y + at.height)
               + ", the list shows y " + Math.round(seen.y) + "–" + Math.round(seen.y + seen.height))
    }

    // A list with more entries than room, dragged to its end by a finger and the mouse passing over
    // it: its last entry stands whole.
    function draggedToEnd(list, what) {
        const scene = app.contentItem.parent
        verify(list.contentHeight > list.height + 1, what + " has room for every entry")
        Gestures.dragToEnd(testCase, scene, list)
        Gestures.passOver(testCase, scene, list, DpiSettings.scaling(24))
        showsWhole(list, list.count - 1, what + ", its last entry once dragged to its end")
        // The mouse is put aside, off the window: the rest of the walk taps as a finger does, and
        // a pointer left over the window would show its hover on the screens compared.
        mouseMove(scene, -1, -1)
    }

    // The walk, from the settings page with the word of the save on it to the PIN page.
    function walk(prefix) {
        shots = []
        shot(prefix, "saved")
        const accept = shownItems("statusdialog.accept_button")
        compare(accept.length, 1)
        tap(accept[0])
        verify(TestCore.waitFor(function () { return testCase.shownItems("statusdialog.card").length === 0 }, 5000))
        item("settings.flickable").contentY = 0
        shot(prefix, "settings")
        // The lists the scale and the font were picked from, made before the change on the waiter's
        // page, each opened on the entry chosen.
        const scale = item("settingsfield.combo_box", item("settings.field_Масштаб интерфейса"))
        tap(scale)
        waitOpened(scale.popup)
        shot(prefix, "settings-choice")
        tap(scale)
        waitClosed(scale.popup)
        const font = listInView("Масштаб шрифта")
        tap(font)
        waitOpened(font.popup)
        shot(prefix, "settings-font-choice")
        draggedToEnd(item("vlcombobox.list", font.popup.contentItem.parent), "the font list")
        tap(font)
        waitClosed(font.popup)

        tap(item("header.back_button"))
        const drawer = held("drawer")
        tryCompare(drawer, "opened", true)
        tryCompare(drawer, "position", 1)
        shot(prefix, "drawer")
        tap(findChild(drawer.contentItem, "drawer.page_orders"))
        waitClosed(drawer)
        waitForPage("orders")
        tryVerify(function () { return testCase.findChild(testCase.page(), "order.open_area") !== null }, 10000)
        shot(prefix, "orders")

        tap(item("order.open_area"))
        waitForPage("menu")
        tryCompare(AppCore.qmlEnv, "orderUuid", orderUuid, 5000)
        const menu = held("menuPage")
        const inner = item("menupage.inner_stack", menu)
        tryVerify(function () { return testCase.findChild(menu, "category.tile_area") !== null }, 5000)
        shot(prefix, "menu")

        tap(item("menupage.promotions_button", menu))
        tryVerify(function () { return !testCase.item("menupage.search_input", menu).visible }, 5000)
        shot(prefix, "menu-promotions")
        tap(item("menupage.promotions_button", menu))
        tryVerify(function () { return testCase.item("menupage.search_input", menu).visible }, 5000)
        tap(item("category.tile_area", menu))
        tryVerify(function () { return testCase.findChild(menu, "menu.tile_area") !== null }, 5000)
        shot(prefix, "menu-dishes")
        tap(item("menu.info_button", menu))
        const dish = item("menupage.menu_item_info_dialog", menu)
        waitOpened(dish)
        shot(prefix, "menu-dish-info")
        // It has no button to close it: a tap beside it does.
        tapBeside()
        waitClosed(dish)
        tap(item("breadcrumbs.back_button", menu))
        tryVerify(function () { return testCase.findChild(menu, "category.tile_area") !== null }, 5000)

        const search = item("menupage.search_input", menu)
        tap(item("field", search))
        type(item("field", search), "бур")
        tryVerify(function () { return testCase.findChild(menu, "menu.tile_area") !== null }, 5000)
        shot(prefix, "menu-search")
        tap(item("afterIcon", search))
        compare(item("field", search).text, "")
        tryVerify(function () { return testCase.findChild(menu, "category.tile_area") !== null }, 5000)

        tap(item("menupage.next_button", menu))
        tryCompare(inner, "busy", false)
        tryCompare(inner, "depth", 2)
        shot(prefix, "bill")
        // The order's menu and the comment dialog of its first entry. The discount menu's entries
        // ask through the core's dialog bindings, which the windows over one core would all answer.
        tap(item("menupage.burger_button", menu))
        const more = item("menupage.popup_burger", menu)
        waitOpened(more)
        shot(prefix, "bill-more")
        tap(popupEntry(more, "Комментарий к заказу"))
        waitClosed(more)
        const orderComment = item("menupage.order_comment_dialog", menu)
        waitOpened(orderComment)
        shot(prefix, "bill-comment")
        dismiss(orderComment)
        tap(item("menupage.discount_button", menu))
        const discounts = item("menupage.popup_discount", menu)
        waitOpened(discounts)
        shot(prefix, "bill-discounts")
        tapBeside()
        waitClosed(discounts)
        tap(item("receipt_item.card_area", menu))
        const details = item("menupage.receipt_item_info_dialog", menu)
        waitOpened(details)
        shot(prefix, "bill-line")
        tap(item("receipt_item.comment_button", details))
        const comment = item("receipt_item.comment_dialog", details)
        waitOpened(comment)
        shot(prefix, "bill-line-comment")
        dismiss(comment)
        tap(item("header.back_button", details))
        waitClosed(details)
        tap(item("header.back_button", item("menupage.order_items_header", menu)))
        tryCompare(inner, "busy", false)
        tryCompare(inner, "depth", 1)

        tap(item("header.lock_button", menu))
        waitForPage("block")
        shot(prefix, "pin")
    }

    // Each screen of the waiter's walk against the same screen of the window started at the look.
    function differences(look, liveShots, freshShots) {
        const found = []
        compare(freshShots.map(s => s[0]), liveShots.map(s => s[0]))
        for (let i = 0; i < liveShots.length; ++i) {
            const screen = liveShots[i][0]
            const marked = Screenshots.directory + "/" + look + "-differs-" + screen + ".png"
            const d = FreshWindow.difference(liveShots[i][1], freshShots[i][1], marked)
            if (!d.sizes)
                found.push(screen + ": " + d.width + "×" + d.height + " against a fresh start's other size")
            else if (d.differing > 0)
                found.push(screen + ": " + d.differing + " pixels differ from a fresh start, within x " + d.x + "–" + d.right
                           + ", y " + d.y + "–" + d.bottom + " (" + marked + ")")
        }
        return found
    }

    // The window as the program starts it, on the sign-in page, up to its settings page.
    function startFresh(size) {
        app = FreshWindow.open("qrc:/qt/qml/vl4App/MMain.qml")
        verify(app, "the window is not built")
        fitScreen(app, size)
        waitForPage("auth")
        tryVerify(function () { return testCase.held("statusDialog") && testCase.held("drawer") && testCase.held("menuPage") }, 10000)
        tap(item("authpage.manual_button"))
        drawn()
        const address = item("field", item("manualauth.ip"))
        tap(address)
        type(address, "demodata")
        tap(item("manualauth.sign_in_button"))
        waitForPage("block")
        signInToSettings()
    }

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/vl4App/MMain.qml")
        compare(component.status, Component.Ready, component.errorString())
        live = component.createObject(null)
        verify(live)
        app = live
        waitForPage("auth")
        tryVerify(function () { return testCase.held("statusDialog") && testCase.held("drawer") && testCase.held("menuPage") }, 10000)
        compare(DpiSettings.dpiScale, 1.0)
        compare(DpiSettings.dFontScale, 1.0)
        compare(Theme.theme, "dark")
    }

    function cleanupTestCase() {
        FreshWindow.close()
        if (live)
            live.destroy()
    }

    // Signs in to the demonstration point, makes the bill the screens show (two dishes, one of them
    // with a comment) and walks every screen once at the start's look, so that the order editor,
    // its pop-ups and dialogs, the drawer and the settings page exist before the first change.
    function test_0_start() {
        tap(item("authpage.manual_button"))
        drawn()
        const address = item("field", item("manualauth.ip"))
        tap(address)
        type(address, "demodata")
        tap(item("manualauth.sign_in_button"))
        waitForPage("block")
        enterPin("3582")
        waitForPage("orders")
        flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
        verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
        orderUuid = AppCore.qmlEnv.orderUuid
        flowOk("create_receipt_item", { "id": 1, "qty": 1 })
        flowOk("create_receipt_item", { "id": 2, "qty": 1 })
        const lines = TestCore.sql("SELECT ri.uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                   + " WHERE ri.menu_id = 2 AND r.order_uuid = ?", [orderUuid]).map(r => r.uuid)
        compare(lines.length, 1)
        flowOk("change_receipt_item_comment", { "uuids_array": lines, "comment": "Без лука" })
        flowOk("reset_selected_order", {})
        tap(item("header.back_button"))
        const drawer = held("drawer")
        tryCompare(drawer, "opened", true)
        tap(findChild(drawer.contentItem, "drawer.page_settings"))
        waitClosed(drawer)
        waitForPage("settings")
        // The software scene graph of the tests draws no shader effects: the waiter turns them off,
        // so that what the screenshots show is what he sees, the pop-ups the effects mask included.
        const effects = item("settingsfield.switch", item("settings.field_Отключение эффектов"))
        tap(effects)
        tryVerify(function () { return testCase.item("settingsfield.switch", testCase.item("settings.field_Отключение эффектов")).checked }, 5000)
        save()
        verify(!Theme.isEnabledEffects)
        walk("start")
    }

    function test_looks(data) {
        verify(live && kind() === "block", "the walk at the start did not end on the PIN page")
        fitScreen(live, data.size)
        signInToSettings()
        pick("Масштаб интерфейса", data.scale)
        pick("Масштаб шрифта", data.font)
        pickTheme(data.theme)
        lookAt("Масштаб интерфейса")
        lookAt("Масштаб шрифта")
        item("settings.flickable").contentY = 0
        save()
        compare(DpiSettings.dpiScale, Number(data.scale))
        compare(DpiSettings.dFontScale, Number(data.font))
        compare(Theme.theme, data.theme)
        walk(data.tag + "-live")
        const liveShots = shots

        startFresh(data.size)
        save()
        walk(data.tag + "-fresh")
        const freshShots = shots
        FreshWindow.close()
        app = live
        // The core shows its dialogs over the window it was given last.
        AppCore.mainCompleted(live)
        drawn()

        const found = differences(data.tag, liveShots, freshShots)
        verify(found.length === 0, data.tag + " saved while running:\n  " + found.join("\n  "))
    }
}
