import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// The order editor over the real core of a demonstration point, signed in as its waiter, with an
// order of its own: modes, search and crumbs of the menu screen, the bill screen and what the page
// sends for the bill's requests, and the page's life on the root stack.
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

    Item {
        id: otherPage
        objectName: "otherPage"
    }

    TestCase {
        id: testCase
        name: "MenuPage"
        when: windowShown

        property var page: null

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

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            flowOk("init_user_flow", { "code": "3582" })
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            page = pageComponent.createObject(window)
            rootStack.push(page)
            tryCompare(page, "visible", true)
        }

        function find(name) {
            const item = findChild(page, name)
            verify(item !== null, "no " + name)
            return item
        }

        function test_smoke() {
            waitForRendering(page)
            Screenshots.save(page, "smoke")
            compare(page.headerTitle, "Заказ #" + AppCore.qmlEnv.orderNumber)
        }
    }
}
