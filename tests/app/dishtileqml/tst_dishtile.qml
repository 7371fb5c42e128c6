import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest

// The number a dish tile flashes is the dish's count in the order after the touch, also when the
// waiter touches again before the order shows the first add; the flash always ends.
Item {
    id: window
    width: 375
    height: 812

    StackView {
        id: rootStack
        width: DpiSettings.scaling(375)
        height: DpiSettings.scaling(812)
        initialItem: Item {}
    }

    Component { id: menuPageComponent; MenuPage {} }

    Component {
        id: tileComponent
        MenuDelegate {
            menuId: 7; name: "Борщ"; price: 35000; currency: "₽"; image: ""; icon: ""; iconColor: "#F36E0E"
            isStopped: false; isFavorite: false; count: 0; measurement: "шт"; isBulk: false; isMod: false
            saleSpecification: "simple"; paymentObjectCode: 1; description: ""; compound: ""; allergens: ""
            kilocalories: ""; protein: ""; fat: ""; carbohydrate: ""; countRecipe: 1; isFreePrice: false
            isKeg: false; isMark: false; isStrongAlcohol: false; kegQuatity: 0; kegUsedQuatity: 0
            width: 118; height: 118
        }
    }

    TestCase {
        id: testCase
        name: "DishTile"
        when: windowShown

        function flowOk(name, args) {
            const answer = TestCore.dispatch(name, args || {})
            verify(answer.ok, name + " → " + JSON.stringify(answer))
            return answer
        }

        function tap(tile) {
            mouseClick(tile, tile.width / 2, tile.height / 2)
            return findChild(tile, "menu.count_label").text
        }

        function flashEnds(tile) {
            const overlay = findChild(tile, "menu.count_overlay")
            tryCompare(overlay, "opacity", 0)
            compare(overlay.visible, false)
        }

        // The order catches up with the touches one add at a time, or several at once.
        function test_a_touchesAheadOfTheOrder_data() {
            return [
                { tag: "two quick touches", steps: [["tap", "1"], ["tap", "2"]] },
                { tag: "the order shows the first of two", steps: [["tap", "1"], ["tap", "2"], ["count", 1], ["tap", "3"]] },
                { tag: "the order caught up", steps: [["tap", "1"], ["tap", "2"], ["count", 2], ["tap", "3"]] },
                { tag: "a line removed meanwhile", steps: [["count", 4], ["tap", "5"], ["count", 5], ["count", 2], ["tap", "3"]] }
            ]
        }

        function init() {
            Theme.isEnabledEffects = true
        }

        function test_a_touchesAheadOfTheOrder(data) {
            const tile = createTemporaryObject(tileComponent, window)
            for (const [kind, value] of data.steps) {
                if (kind === "count")
                    tile.count = value
                else
                    compare(tap(tile), value)
            }
            flashEnds(tile)
        }

        // The order editor over the real core: two touches in a row on one dish flash 1 and 2, the
        // order gets both, and the flash is gone while the grid reloads around it.
        function test_b_quickTouchesInTheOrderEditor() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            TestCore.sql("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            flowOk("init_user_flow", { "code": "3582" })
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            const page = menuPageComponent.createObject(window)
            rootStack.push(page, StackView.Immediate)
            tryCompare(page, "visible", true)
            const category = TestCore.sql("SELECT category_id FROM menu WHERE id = 1")[0].category_id
            page.pageModel.filterCategory(category)
            const grid = findChild(page, "menupage.menuView")
            let tile = null
            tryVerify(function () {
                const tiles = grid.contentItem.children
                for (let i = 0; i < tiles.length; ++i)
                    if (tiles[i].name === "Бургер" && tiles[i].menuId !== undefined)
                        tile = tiles[i]
                return tile !== null
            }, 5000, "no tile for Бургер")
            waitForRendering(page)
            compare(Number(tile.count), 0)
            compare(tap(tile), "1")
            compare(tap(tile), "2")
            tryVerify(function () { return Number(tile.count) === 2 }, 10000, "the order holds both")
            flashEnds(tile)
            const items = TestCore.sql("SELECT COUNT(*) AS n FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                       + " WHERE r.order_uuid = ?", [AppCore.qmlEnv.orderUuid])
            compare(items[0].n, 2)
            compare(tap(tile), "3")
            flashEnds(tile)
            rootStack.pop(null, StackView.Immediate)
            page.destroy()
        }
    }
}
