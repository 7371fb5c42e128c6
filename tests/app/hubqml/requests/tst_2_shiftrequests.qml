import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest
import SignInLan

// The shift screen of the terminal the menu suite paired to the main cash desk: the X report of the
// waiter's personal shift is printed by the cash desk, which answers done or refused.
Item {
    id: window
    width: 375
    height: 812

    Component {
        id: pageComponent
        ShiftPage {
            width: window.width
            height: window.height
        }
    }

    TestCase {
        id: testCase
        name: "ShiftHubRequests"
        when: windowShown
        visible: true

        property var page: null

        function find(name) {
            const item = findChild(page, name)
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

        function initTestCase() {
            verify(AppCore.authPage.waiterConnected, "paired to the hub by the menu suite")
            const opened = TestCore.dispatch("open_personal_shift", {})
            verify(opened.ok, JSON.stringify(opened))
            page = pageComponent.createObject(window)
            verify(page)
            tryVerify(function () { return AppCore.shiftPage.personalReportShiftUuid !== "" }, 10000)
            tryCompare(find("shift.print_button"), "visible", true, 10000)
        }

        function cleanup() {
            TestCore.setRemoteDeadline(TestCore.defaultRemoteDeadline())
            LanHub.release()
            LanHub.answerWith("", "")
            for (const button of overlayItems("statusdialog.accept_button"))
                mouseClick(button)
            tryVerify(function () { return testCase.overlayItems("statusdialog.title").length === 0 })
        }

        // A cash desk that never answers frees the card when the time is up, telling the waiter so.
        function test_xReportOfASilentHub() {
            LanHub.clearRequests()
            LanHub.hold()
            TestCore.setRemoteDeadline(300)
            const card = find("shiftpage.personal_shift")
            mouseClick(find("shift.print_button"))
            verify(!card.enabled)
            tryVerify(function () { return testCase.overlayItems("statusdialog.title").length === 1 }, 15000)
            compare(overlayItems("statusdialog.title")[0].text, "Главная касса не ответила")
            verify(overlayItems("statusdialog.body")[0].text.indexOf("может быть выполнен") >= 0)
            verify(card.enabled)
            verify(TestCore.waitFor(function () { return LanHub.heldCount() === 1 }, 15000), "the hub was not asked")
            waitForRendering(window)
            Screenshots.save(window, "x_report_silent")
        }

        function test_xReport_data() {
            return [
                { tag: "printed", message: "", description: "", title: "X отчёт напечатан", body: "" },
                { tag: "refused", message: "Смена <i>не найдена</i>", description: "Откройте смену на кассе",
                  title: "Смена <i>не найдена</i>", body: "Откройте смену на кассе" }
            ]
        }

        // The card takes no touch while the hub prints; the answer frees it and is told to the waiter.
        function test_xReport(data) {
            LanHub.clearRequests()
            LanHub.answerWith(data.message, data.description)
            LanHub.hold()
            const card = find("shiftpage.personal_shift")
            mouseClick(find("shift.print_button"))
            verify(!card.enabled)
            verify(TestCore.waitFor(function () { return LanHub.heldCount() === 1 }, 15000), "the hub was not asked")
            mouseClick(find("shift.print_button"))
            LanHub.release()
            tryVerify(function () { return testCase.overlayItems("statusdialog.title").length === 1 }, 15000)
            verify(card.enabled)
            const asked = LanHub.requests()
            compare(asked.length, 1, JSON.stringify(asked))
            compare(asked[0].flow, "print_x_report")
            compare(asked[0].args, { "shift_uuid": AppCore.shiftPage.personalReportShiftUuid })
            const title = overlayItems("statusdialog.title")[0]
            compare(title.text, data.title)
            compare(title.textFormat, Text.PlainText)
            compare(overlayItems("statusdialog.body")[0].text, data.body)
            compare(overlayItems("statusdialog.reject_button").filter(function (b) { return b.visible }).length, 0,
                    "a single button")
            waitForRendering(window)
            Screenshots.save(window, "x_report_" + data.tag)
        }
    }
}
