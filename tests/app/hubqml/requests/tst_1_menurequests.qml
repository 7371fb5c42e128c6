import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest
import SignInLan

// The order editor of a terminal paired to the main cash desk on loopback: the pre-check, the labels
// and the sending to work are asked of the cash desk, which notes what it was asked and answers done
// or refused. The terminal is the demonstration point's, paired afterwards, so that its menu, table and
// waiter are there; the point sends items to work, and the burger is cooked in a department.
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
        name: "MenuHubRequests"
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

        function shownDialogs() {
            return overlayItems("statusdialog.title").map(function (title) { return title.text })
        }

        function pairWithTheHub() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            sqlOk("UPDATE menu SET department_id = 1 WHERE id = 1")
            sqlOk("INSERT OR REPLACE INTO config (key, value, updated_at) VALUES ('point', ?, 0)",
                  [JSON.stringify({ "is_send_to_work": true, "is_module_tables": true })])
            AppCore.env.updateEnv()
            const pairing = LanHub.pairingFor(1)
            verify(pairing.code, JSON.stringify(pairing))
            flowOk("auth_qr", { "host_ip": pairing.host, "port": pairing.port, "code": pairing.code })
            verify(TestCore.waitFor(function () { return AppCore.authPage.firstSyncDone }, 20000), "no first synchronisation")
            verify(AppCore.authPage.waiterConnected)
            flowOk("init_user_flow", { "code": "3582" })
            AppCore.env.updateModel("menu")
        }

        function initTestCase() {
            pairWithTheHub()
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" && AppCore.qmlEnv.orderNumber !== "" }))
            page = pageComponent.createObject(rootStack)
            rootStack.push(page)
            tryCompare(page, "visible", true)
            tryVerify(function () { return page.pageModel.menuCategoriesModel.rowCount() > 0 })
            // A burger through the tile, waiting to be sent to work.
            const categories = find("menupage.category_view")
            tryVerify(function () { return categories.count > 0 && categories.itemAtIndex(0) })
            mouseClick(categories.itemAtIndex(0))
            const dishes = find("menupage.menuView")
            tryVerify(function () { return dishes.count > 0 && dishes.itemAtIndex(0) && dishes.itemAtIndex(0).name === "Бургер" })
            mouseClick(dishes.itemAtIndex(0))
            tryCompare(AppCore.menuPage, "showInWork", true, 10000)
            page.innerStack.push(page.orderItems, StackView.Immediate)
            page.isOrderItemDialogOpened = true
            tryVerify(function () { return testCase.find("menupage.receipt_items_view").count === 1 })
        }

        function cleanup() {
            TestCore.setRemoteDeadline(TestCore.defaultRemoteDeadline())
            LanHub.release()
            LanHub.answerWith("", "")
            while (overlayItems("statusdialog.accept_button").length > 0) {
                const buttons = overlayItems("statusdialog.accept_button")
                mouseClick(buttons[buttons.length - 1])
                tryVerify(function () { return testCase.overlayItems("statusdialog.accept_button").length < buttons.length })
            }
            tryCompare(pageModel, "pageEnabled", true)
        }

        // The waiter's touch for each request, as the bill screen offers it.
        function press(request) {
            if (request === "print_labels") {
                mouseClick(find("menupage.burger_button"))
                const menu = find("menupage.popup_burger")
                tryCompare(menu, "opened", true)
                const titles = overlayItems("title").filter(function (title) { return title.text === "Печать этикеток" })
                compare(titles.length, 1)
                mouseClick(titles[0])
            } else {
                mouseClick(find(request === "print_precheck" ? "menupage.precheck_button" : "menupage.move_to_work_button"))
            }
        }

        function expectedArgs(request) {
            if (request === "change_receipt_item_in_work")
                return { "uuid": AppCore.qmlEnv.orderUuid, "number": AppCore.qmlEnv.orderNumber }
            return { "order_uuid": AppCore.qmlEnv.orderUuid }
        }

        function test_requestsAnsweredByTheHub_data() {
            const rows = []
            for (const request of ["print_precheck", "print_labels", "change_receipt_item_in_work"]) {
                rows.push({ tag: request + ", done", request: request, message: "", description: "" })
                rows.push({ tag: request + ", refused", request: request, message: "Принтер <b>не</b> подключен",
                            description: "Проверьте кабель & бумагу" })
            }
            return rows
        }

        // The page is held while the hub works, a second touch sends nothing more, and the answer frees
        // the page: a success shows nothing, a refusal shows the hub's texts as they are.
        function test_requestsAnsweredByTheHub(data) {
            LanHub.clearRequests()
            LanHub.answerWith(data.message, data.description)
            LanHub.hold()
            press(data.request)
            verify(!pageModel.pageEnabled)
            verify(!page.enabled)
            verify(TestCore.waitFor(function () { return LanHub.heldCount() === 1 }, 15000), "the hub was not asked")
            mouseClick(find(data.request === "print_labels" ? "menupage.burger_button"
                            : data.request === "print_precheck" ? "menupage.precheck_button" : "menupage.move_to_work_button"))
            verify(!find("menupage.popup_burger").opened)
            waitForRendering(page)
            if (data.message === "")
                Screenshots.save(window, "waiting_" + data.request)
            LanHub.release()
            tryCompare(pageModel, "pageEnabled", true, 15000)
            verify(page.enabled)
            const asked = LanHub.requests()
            compare(asked.length, 1, JSON.stringify(asked))
            compare(asked[0].flow, data.request)
            compare(asked[0].args, expectedArgs(data.request))
            if (data.message === "") {
                wait(0)
                compare(shownDialogs(), [])
                return
            }
            tryVerify(function () { return testCase.shownDialogs().length === 1 }, 5000)
            compare(shownDialogs(), [data.message])
            const body = overlayItems("statusdialog.body")[0]
            compare(body.text, data.description)
            compare(body.textFormat, Text.PlainText)
            compare(overlayItems("statusdialog.title")[0].textFormat, Text.PlainText)
            waitForRendering(window)
            Screenshots.save(window, "refused_" + data.request)
        }

        function test_silentHubFreesThePageAtTheDeadline_data() {
            return ["print_precheck", "print_labels", "change_receipt_item_in_work"].map(function (request) {
                return { tag: request, request: request }
            })
        }

        // A cash desk that takes the request and never answers: when the time is up the waiter is told so,
        // and that the request may still be carried out there, and the page takes touches again; what
        // the desk says after that is not shown.
        function test_silentHubFreesThePageAtTheDeadline(data) {
            LanHub.clearRequests()
            LanHub.answerWith("Принтер не подключен", "Проверьте кабель")
            LanHub.hold()
            TestCore.setRemoteDeadline(300)
            press(data.request)
            verify(!pageModel.pageEnabled)
            verify(!page.enabled)
            verify(TestCore.waitFor(function () { return LanHub.heldCount() === 1 }, 15000), "the hub was not asked")
            tryVerify(function () { return testCase.shownDialogs().length === 1 }, 15000)
            compare(shownDialogs(), ["Главная касса не ответила"])
            const body = overlayItems("statusdialog.body")[0].text
            verify(body.indexOf("может быть выполнен") >= 0, body)
            verify(pageModel.pageEnabled)
            verify(page.enabled)
            waitForRendering(window)
            Screenshots.save(window, "silent_" + data.request)
            mouseClick(overlayItems("statusdialog.accept_button")[0])
            tryVerify(function () { return testCase.shownDialogs().length === 0 })

            // The late refusal reaches the terminal before the answer to the next touch, which is done.
            LanHub.release()
            LanHub.answerWith("", "")
            TestCore.setRemoteDeadline(TestCore.defaultRemoteDeadline())
            press(data.request)
            verify(!pageModel.pageEnabled)
            tryCompare(pageModel, "pageEnabled", true, 15000)
            compare(LanHub.requests().length, 2)
            wait(0)
            compare(shownDialogs(), [])
        }

        // The cash desk goes away while it prints: the page does not wait for an answer that cannot come.
        function test_zz_hubLostWhileItWorks() {
            LanHub.clearRequests()
            LanHub.hold()
            press("print_precheck")
            verify(TestCore.waitFor(function () { return LanHub.heldCount() === 1 }, 15000), "the hub was not asked")
            verify(!pageModel.pageEnabled)
            LanHub.stop()
            tryCompare(pageModel, "pageEnabled", true, 15000)
            tryVerify(function () { return testCase.shownDialogs().length === 1 }, 5000)
            compare(shownDialogs(), ["Нет связи с главной кассой"])
            LanHub.release()
            // Back for the suites that follow.
            verify(LanHub.start())
            tryCompare(AppCore.authPage, "waiterConnected", true, 30000)
        }
    }
}
