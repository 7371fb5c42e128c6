import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// Dishes touched on the order editor in quick succession over the real core of a demonstration
// point, while adds of the same dish end around them.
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

    TestCase {
        id: testCase
        name: "QuickAdd"
        when: windowShown

        property var page: null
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

        function shownTexts() {
            return overlayItems("statusdialog.title").concat(overlayItems("statusdialog.body")).map(function (t) { return t.text })
        }

        function tile(gridName, name) {
            const grid = find(gridName)
            grid.forceLayout()
            for (let i = 0; i < grid.count; ++i) {
                const item = grid.itemAtIndex(i)
                if (item && item.name === name)
                    return item
            }
            return null
        }

        function lines() {
            return sqlOk("SELECT ri.uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                         + " WHERE r.order_uuid = ? AND ri.deleted_at IS NULL", [AppCore.qmlEnv.orderUuid]).length
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            flowOk("init_user_flow", { "code": "3582" })
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            page = pageComponent.createObject(rootStack)
            rootStack.push(page)
            tryCompare(page, "visible", true)
            tryVerify(function () { return testCase.find("menupage.category_view").count > 0 })
            mouseClick(tile("menupage.category_view", "Основное меню"))
            tryVerify(function () { return testCase.tile("menupage.menuView", "Бургер") !== null }, 5000)
            verify(TestCore.settle())
        }

        // Forty rounds of a touch on a dish and an add of the same dish by the core, each started the
        // moment the other has ended, before the bill has reloaded: no round may show an error, leave
        // the page held, or lose a line.
        function test_touchesBetweenAdds_data() {
            return [{ tag: "a touch right after an add", touchFirst: false },
                    { tag: "an add right after a touch", touchFirst: true }]
        }

        function test_touchesBetweenAdds(data) {
            const before = lines()
            for (let round = 0; round < 40; ++round) {
                if (data.touchFirst)
                    mouseClick(tile("menupage.menuView", "Бургер"))
                flowOk("create_receipt_item", { "id": 1, "qty": 1 })
                if (!data.touchFirst)
                    mouseClick(tile("menupage.menuView", "Бургер"))
                const added = before + 2 * (round + 1)
                verify(TestCore.waitFor(function () { return testCase.pageModel.pageEnabled && testCase.lines() >= added }, 10000),
                       "round " + round + ": " + (testCase.pageModel.pageEnabled ? "lines " + lines() + " of " + added
                                                                               : "the page is still held"))
                compare(shownTexts(), [], "round " + round)
            }
            verify(TestCore.settle())
            compare(lines(), before + 80)
        }
    }
}
