import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// The shift screen over the real core of a demonstration point, signed in as its waiter, whose
// general shift is open and who has no personal shift yet.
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
        name: "ShiftPage"
        when: windowShown
        visible: true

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

        function showNewPage() {
            if (page)
                page.destroy()
            wait(0)
            page = pageComponent.createObject(window)
            verify(page)
            waitForRendering(page)
        }

        function find(name) {
            const item = findChild(page, name)
            verify(item !== null, "no " + name)
            return item
        }

        function card() {
            return find("shiftpage.personal_shift")
        }

        // The text of the status dialog the page opened, once it is there; its button closes it.
        function takeStatusDialog() {
            const overlay = testCase.Overlay.overlay
            verify(TestCore.waitFor(function () { return findChild(overlay, "statusdialog.title") !== null }),
                   "no status dialog")
            waitForRendering(page)
            const title = findChild(overlay, "statusdialog.title").text
            const body = findChild(overlay, "statusdialog.body").text
            const reject = findChild(overlay, "statusdialog.reject_button")
            verify(!reject || !reject.visible, "a single button")
            return { title: title, body: body, close: function () {
                mouseClick(findChild(overlay, "statusdialog.accept_button"))
                verify(TestCore.waitFor(function () { return findChild(overlay, "statusdialog.title") === null }))
            } }
        }

        function personalShifts() {
            return sqlOk("SELECT uuid, closed_at FROM shift WHERE type = 'personal' ORDER BY id")
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            flowOk("init_user_flow", { "code": "3582" })
            showNewPage()
        }

        function test_1_withoutPersonalShiftOnlyTheOpenButton() {
            verify(!find("shift.title").visible)
            verify(!find("shift.print_button").visible)
            verify(!find("shift.body").visible)
            const button = find("shift.personal_button")
            verify(button.visible)
            compare(button.text, "Открыть личную смену")
            compare(button.type, "secondary")
            Screenshots.save(page, "shift_none")
        }

        // One press opens one shift: the card takes no press while the flow runs, and the success
        // text tells the moment.
        function test_2_openShowsTheMomentAndOpensOnce() {
            const button = find("shift.personal_button")
            mouseClick(button)
            compare(card().enabled, false, "the card waits for the flow")
            mouseClick(button)
            const dialog = takeStatusDialog()
            verify(/^Личная смена открыта \d\d \S+ \d\d:\d\d$/.test(dialog.title), dialog.title)
            dialog.close()
            verify(card().enabled)
            compare(personalShifts().length, 1)
            tryCompare(button, "text", "Закрыть личную смену", 10000)
            compare(button.type, "attention")
            tryVerify(function () { return find("shift.title").visible }, 10000)
            compare(find("shift.title").text, "Личная смена №" + AppCore.shiftPage.personalShiftStatistic.number)
            verify(find("shift.created_at").value !== "")
            verify(!find("shift.closed_at").visible)
            compare(find("shift.created_by").value, String(AppCore.shiftPage.personalShiftStatistic.created_by || ""))
            waitForRendering(page)
            Screenshots.save(page, "shift_open")
        }

        function test_3_refusedFlowIsShownAndChangesNothing() {
            page.runPersonalShiftFlow("open_personal_shift", "Личная смена открыта %1")
            const dialog = takeStatusDialog()
            compare(dialog.title, "Невозможно открыть личную смену!")
            compare(dialog.body, "Личная смена уже открыта")
            dialog.close()
            compare(personalShifts().length, 1)
            compare(find("shift.personal_button").text, "Закрыть личную смену")
            verify(card().enabled)
        }

        // Without a hub the print request fails: the card is usable again and the failure shown.
        function test_4_printWithoutHubIsReported() {
            mouseClick(find("shift.print_button"))
            const dialog = takeStatusDialog()
            verify(dialog.title !== "", "a failure has a title")
            verify(dialog.title !== "X отчёт напечатан")
            verify(card().enabled)
            dialog.close()
        }

        function test_5_closeShowsTheClosingTime() {
            const button = find("shift.personal_button")
            mouseClick(button)
            const dialog = takeStatusDialog()
            verify(/^Личная смена закрыта \d\d \S+ \d\d:\d\d$/.test(dialog.title), dialog.title)
            dialog.close()
            tryCompare(button, "text", "Открыть личную смену", 10000)
            tryVerify(function () { return find("shift.closed_at").visible }, 10000)
            verify(find("shift.closed_at").value !== "")
            const closed = personalShifts()[0].closed_at
            verify(closed !== null && closed !== undefined && closed !== "" && closed !== 0, JSON.stringify(closed))
            waitForRendering(page)
            Screenshots.save(page, "shift_closed")
        }

        function test_6_closedGeneralShiftHidesTheButton() {
            sqlOk("UPDATE shift SET closed_at = 5 WHERE uuid = 'demo-shift-uuid-1'")
            showNewPage()
            tryVerify(function () { return AppCore.shiftPage.isClosedShift }, 10000)
            verify(!find("shift.personal_button").visible)
            sqlOk("UPDATE shift SET closed_at = NULL WHERE uuid = 'demo-shift-uuid-1'")
            showNewPage()
            tryVerify(function () { return find("shift.personal_button").visible }, 10000)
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
            flowOk("open_personal_shift", {})
            tryVerify(function () { return find("shift.title").visible }, 10000)
            eachLook(function (suffix) {
                waitForRendering(page)
                Screenshots.save(window, "shift" + suffix)
            })
        }
    }
}
