import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest

// The pages drawer with the root window's three entries.
Item {
    id: window
    width: 375
    height: 812

    Component {
        id: drawerComponent
        AvailablePagesDialog {
            currentPage: "orders"
            firstname: "Анна"
            lastname: "<b>Петрова</b>"
            supportPhone: "8 800 000-00-00"
            versioName: "4.0.0"
            availablePagesModel: [
                { page: "ordersComponent", type: "orders", enabled: true, text: "Заказы" },
                { page: "shiftsComponent", type: "shifts", enabled: true, text: "Смены" },
                { page: "settingsComponent", type: "settings", enabled: true, text: "Настройки" }
            ]
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "PagesDrawer"
        when: windowShown
        visible: true

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function openDrawer(properties) {
            const drawer = createTemporaryObject(drawerComponent, window, properties || {})
            verify(drawer)
            drawer.open()
            tryCompare(drawer, "position", 1.0)
            waitForRendering(window)
            return drawer
        }

        function find(drawer, name) {
            const item = findChild(drawer.contentItem, name)
            verify(item !== null, "no " + name)
            return item
        }

        function cleanup() {
            Theme.theme = "dark"
        }

        function test_entriesMarkTheCurrentPage_data() {
            return [
                { tag: "on the order list", current: "orders", moves: ["shiftsComponent", "settingsComponent"] },
                { tag: "on another page", current: undefined,
                  moves: ["ordersComponent", "shiftsComponent", "settingsComponent"] }
            ]
        }

        function test_entriesMarkTheCurrentPage(data) {
            const drawer = openDrawer({ currentPage: data.current })
            const moved = spy(drawer, "moveToPage")
            for (const type of ["orders", "shifts", "settings"]) {
                const button = find(drawer, "drawer.page_" + type)
                compare(button.type, type === data.current ? "clear" : "clear-white")
                mouseClick(button)
            }
            compare(moved.count, data.moves.length)
            for (let i = 0; i < data.moves.length; ++i)
                compare(moved.signalArguments[i][0], data.moves[i])
            verify(drawer.visible, "a choice leaves closing to the creator")
        }

        function test_logoutOnlyAsks() {
            const drawer = openDrawer()
            const out = spy(drawer, "logOutClicked")
            compare(find(drawer, "drawer.username").text, "Анна <b>Петрова</b>")
            compare(find(drawer, "drawer.username").textFormat, Text.PlainText)
            mouseClick(find(drawer, "drawer.logout_button"))
            compare(out.count, 1)
            verify(drawer.visible, "position " + drawer.position)
            Screenshots.save(window, "drawer")
        }

        function test_closesByItsButtonOutsideOrEscape_data() {
            return [ { tag: "close button" }, { tag: "outside" }, { tag: "escape" } ]
        }

        function test_closesByItsButtonOutsideOrEscape(data) {
            const drawer = openDrawer()
            if (data.tag === "close button")
                mouseClick(find(drawer, "header.back_button"))
            else if (data.tag === "outside")
                mouseClick(window, window.width - 10, window.height / 2)
            else
                keyClick(Qt.Key_Escape)
            tryCompare(drawer, "visible", false)
        }

        function test_noDragInOrOut() {
            const drawer = createTemporaryObject(drawerComponent, window)
            mouseDrag(window, 2, 400, 250, 0)
            wait(100)
            compare(drawer.position, 0)
            verify(!drawer.visible)
            drawer.open()
            tryCompare(drawer, "position", 1.0)
            mouseDrag(window, 250, 300, -240, 0)
            wait(100)
            compare(drawer.position, 1.0)
            verify(drawer.opened)
        }

        function test_closeIconFollowsTheTheme() {
            const drawer = openDrawer()
            const button = find(drawer, "header.back_button")
            const icon = findChild(button, "icon")
            compare(String(icon.source), "qrc:/icons/close-white.svg")
            Theme.theme = "light"
            compare(String(icon.source), "qrc:/icons/close-dark.svg")
            waitForRendering(window)
            Screenshots.save(window, "drawer_light")
        }

        function test_emptyListKeepsUserAndFooter() {
            const drawer = openDrawer({ availablePagesModel: [] })
            compare(find(drawer, "drawer.pages").count, 0)
            verify(find(drawer, "drawer.logout_button").visible)
            verify(find(drawer, "drawer.user").y > 0)
        }
        function eachLook(shoot) {
            for (const theme of ["dark", "light"])
                for (const dpi of [1.0, 0.7])
                    for (const font of [1.0, 1.3]) {
                        Theme.theme = theme
                        DpiSettings.dpiScale = dpi
                        DpiSettings.dFontScale = font
                        shoot("_" + theme + "_dpi" + dpi.toFixed(1) + "_font" + font.toFixed(1))
                    }
            Theme.theme = "dark"
            DpiSettings.dpiScale = 1.0
            DpiSettings.dFontScale = 1.0
        }

        function test_z_looks() {
            const drawer = openDrawer()
            eachLook(function (suffix) {
                waitForRendering(window)
                Screenshots.save(window, "drawer" + suffix)
            })
        }
    }
}
