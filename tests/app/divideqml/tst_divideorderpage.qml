import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// The division screen over the real core of a demonstration point, signed in as its waiter, with an
// order of three soups and one salad: choosing rows whole and by count through the quantity dialog,
// what "Разделить" allows, and the division itself through the real action.
Item {
    id: window
    width: 375
    height: 812

    // The terminal's screen: at the interface scale 0.7 the same 375 × 812 pixels hold more.
    StackView {
        id: rootStack
        width: window.width
        height: window.height
        initialItem: Item {}
    }

    Component {
        id: pageComponent
        DivideOrderPage {}
    }

    SignalSpy { id: finishedSpy }

    TestCase {
        id: testCase
        name: "DivideOrderPage"
        when: windowShown

        property var page: null
        property string orderUuid: ""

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

        function rowsShown() {
            const list = find("divideorderpage.order_list")
            list.forceLayout()
            const rows = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row)
                    rows.push(row)
            }
            return rows
        }

        function rowNamed(name) {
            for (const row of rowsShown())
                if (row.name.indexOf(name) === 0)
                    return row
            fail("no row " + name)
        }

        function quantityDialog() {
            return find("divideorderpage.quantity_loader").dialog
        }

        function pushPage() {
            page = pageComponent.createObject(window)
            rootStack.push(page, StackView.Immediate)
            tryCompare(page, "visible", true)
            tryVerify(function () { return page.pageModel.orderViewModel.rowCount() === 2 }, 5000)
            waitForRendering(page)
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            flowOk("init_user_flow", { "code": "3582" })
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            orderUuid = AppCore.qmlEnv.orderUuid
            for (let i = 0; i < 3; ++i)
                flowOk("create_receipt_item", { "id": 1, "qty": 1 })
            flowOk("create_receipt_item", { "id": 2, "qty": 1 })
        }

        function init() {
            pushPage()
        }

        function cleanup() {
            const d = page ? quantityDialog() : null
            if (d && d.opened) {
                d.close()
                tryCompare(d, "visible", false)
            }
            rootStack.pop(null, StackView.Immediate)
            page.destroy()
            page = null
            Theme.theme = "dark"
            DpiSettings.dpiScale = 1.0
            DpiSettings.dFontScale = 1.0
        }

        function test_a_rowsAndTotal() {
            const rows = rowsShown()
            compare(rows.length, 2)
            compare(rows[0].isLast, false)
            compare(rows[1].isLast, true)
            compare(find("divideorderpage.row_divider", rows[0]).visible, true)
            compare(find("divideorderpage.row_divider", rows[1]).visible, false)
            compare(find("divideorderpage.order_total").text,
                    UiUtils.formatMoney(page.pageModel.orderTotal) + " " + AppCore.qmlEnv.currency)
            verify(page.pageModel.orderTotal > 0)
            compare(find("divideorderpage.accept_button").enabled, false, "nothing chosen")
            // A short list makes the card only as high as its rows.
            const card = find("divideorderpage.order_card")
            compare(card.height, find("divideorderpage.order_list").contentHeight)
        }

        // A single unit is chosen and unchosen at once; the check box follows the model only.
        function test_b_singleRowToggles() {
            const single = rowsShown().filter(function (r) { return r.quantityText.indexOf("1 ") === 0 })[0]
            verify(single !== undefined, JSON.stringify(rowsShown().map(function (r) { return r.quantityText })))
            const check = find("divideorderpage.row_check", single)
            mouseClick(check)
            tryCompare(single, "isSelected", true)
            compare(check.checked, true)
            verify(quantityDialog() === null || !quantityDialog().opened, "no dialog for one unit")
            compare(find("divideorderpage.accept_button").enabled, true)
            mouseClick(single)
            tryCompare(single, "isSelected", false)
            compare(check.checked, false)
            compare(find("divideorderpage.accept_button").enabled, false)
        }

        // Every unit of the order chosen leaves nothing behind: dividing is refused.
        function test_c_everythingChosenCannotDivide() {
            const rows = rowsShown()
            const single = rows.filter(function (r) { return r.quantityText.indexOf("3") !== 0 })[0]
            const triple = rows.filter(function (r) { return r.quantityText.indexOf("3") === 0 })[0]
            mouseClick(single)
            tryCompare(single, "isSelected", true)
            mouseClick(triple)
            tryVerify(function () { return quantityDialog() !== null && quantityDialog().opened })
            const d = quantityDialog()
            compare(d.input.cash, "3")
            mouseClick(find("divideorderpage.quantity_accept_button", d.contentItem))
            tryCompare(d, "opened", false)
            tryCompare(triple, "isSelected", true)
            compare(find("divideorderpage.accept_button").enabled, false)
        }

        function keyOf(d, key) {
            return findChild(d.numpad, "numpad.key_" + key)
        }

        // The quantity dialog's keypad: a pre-filled count is replaced, never extended; no leading
        // zero, at most four digits, no comma.
        function test_d_quantityKeys_data() {
            return [
                { tag: "replaces the count", keys: ["2"], text: "2" },
                { tag: "zero after opening empties", keys: ["0"], text: "" },
                { tag: "delete then digit replaces", keys: ["del", "4"], text: "4" },
                { tag: "five digits refused", keys: ["1", "2", "3", "4", "5"], text: "1234" },
                { tag: "leading zero refused", keys: ["0", "7", "0"], text: "70" },
            ]
        }

        function test_d_quantityKeys(data) {
            const triple = rowsShown().filter(function (r) { return r.quantityText.indexOf("3") === 0 })[0]
            mouseClick(triple)
            tryVerify(function () { return quantityDialog() !== null && quantityDialog().opened })
            const d = quantityDialog()
            compare(d.input.cash, "3")
            compare(d.numpad.enableComma, false)
            for (const key of data.keys) {
                const button = key === "del" ? findChild(d.numpad, "numpad.key_delete") : keyOf(d, key)
                verify(button !== null, "no key " + key)
                mouseClick(button)
            }
            compare(d.input.cash, data.text)
        }

        // An empty entry keeps the dialog open with the controller's error; a cancel keeps the
        // choice, and opening again shows the count, not what was typed.
        function test_e_emptyEntryAndCancel() {
            const triple = rowsShown().filter(function (r) { return r.quantityText.indexOf("3") === 0 })[0]
            mouseClick(triple)
            tryVerify(function () { return quantityDialog() !== null && quantityDialog().opened })
            const d = quantityDialog()
            mouseClick(findChild(d.numpad, "numpad.key_delete"))
            compare(d.input.cash, "")
            mouseClick(find("divideorderpage.quantity_accept_button", d.contentItem))
            tryCompare(find("divideorderpage.quantity_error", d.contentItem), "text", "Введите количество")
            compare(d.opened, true)
            waitForRendering(page)
            Screenshots.save(window, "quantity_error")
            d.reject()
            tryCompare(d, "opened", false)
            compare(triple.isSelected, false)
            mouseClick(triple)
            tryCompare(d, "opened", true)
            compare(d.input.cash, "3")
            compare(find("divideorderpage.quantity_error", d.contentItem).text, "")
        }

        // Leaving the page while the dialog is open closes the dialog.
        function test_f_leavingClosesTheDialog() {
            const triple = rowsShown().filter(function (r) { return r.quantityText.indexOf("3") === 0 })[0]
            mouseClick(triple)
            tryVerify(function () { return quantityDialog() !== null && quantityDialog().opened })
            const d = quantityDialog()
            rootStack.pop(StackView.Immediate)
            tryCompare(d, "opened", false)
            compare(page.pageModel.orderViewModel.rowCount(), 0)
        }

        // While a division runs nothing on the body takes a touch and the busy indicator shows.
        function test_g_busyBlocksTheBody() {
            page.pageModel.pageEnabled = false
            page.pageModel.busy = true
            compare(find("divideorderpage.body").enabled, false)
            compare(find("divideorderpage.waiter").visible, true)
            const row = rowsShown()[0]
            mouseClick(row)
            wait(0)
            compare(row.isSelected, false)
            page.pageModel.busy = false
            page.pageModel.pageEnabled = true
        }

        // The page and the dialog in both themes, at the interface scales 1.0 and 0.7 and with fonts
        // at 1.3.
        function test_h_looks() {
            const looks = [
                { name: "dark", theme: "dark", scale: 1.0, font: 1.0 },
                { name: "light", theme: "light", scale: 1.0, font: 1.0 },
                { name: "dark_s07", theme: "dark", scale: 0.7, font: 1.0 },
                { name: "light_s07", theme: "light", scale: 0.7, font: 1.0 },
                { name: "dark_f13", theme: "dark", scale: 1.0, font: 1.3 },
                { name: "light_f13", theme: "light", scale: 1.0, font: 1.3 }
            ]
            const triple = rowsShown().filter(function (r) { return r.quantityText.indexOf("3") === 0 })[0]
            for (const look of looks) {
                Theme.theme = look.theme
                DpiSettings.dpiScale = look.scale
                DpiSettings.dFontScale = look.font
                waitForRendering(page)
                Screenshots.save(window, "divide_" + look.name)
                mouseClick(triple)
                tryVerify(function () { return quantityDialog() !== null && quantityDialog().opened })
                waitForRendering(page)
                Screenshots.save(window, "quantity_" + look.name)
                quantityDialog().reject()
                tryCompare(quantityDialog(), "opened", false)
            }
        }

        // Two of three soups move through the real action; the screen reports the end.
        function test_z_dividesThroughTheAction() {
            const triple = rowsShown().filter(function (r) { return r.quantityText.indexOf("3") === 0 })[0]
            mouseClick(triple)
            tryVerify(function () { return quantityDialog() !== null && quantityDialog().opened })
            const d = quantityDialog()
            mouseClick(keyOf(d, "2"))
            mouseClick(find("divideorderpage.quantity_accept_button", d.contentItem))
            tryCompare(d, "opened", false)
            tryCompare(triple, "isSelected", true)
            verify(triple.quantityText.indexOf("2 из 3") === 0, triple.quantityText)
            finishedSpy.target = page
            finishedSpy.signalName = "divideFinished"
            finishedSpy.clear()
            mouseClick(find("divideorderpage.accept_button"))
            finishedSpy.wait(10000)
            compare(page.pageModel.busy, false)
            compare(page.pageModel.pageEnabled, true)
            const left = sqlOk("SELECT COUNT(*) AS n FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                               + " WHERE r.order_uuid = ?", [orderUuid])
            compare(left[0].n, 2)
            const moved = sqlOk("SELECT COUNT(*) AS n FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                + " WHERE r.order_uuid <> ?", [orderUuid])
            compare(moved[0].n, 2)
        }
    }
}
