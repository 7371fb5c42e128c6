import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "RemoteControl"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Item {
        id: screen
        width: 375
        height: 600
    }

    Component {
        id: dialogComponent
        RemoteControlDialog {}
    }

    Component {
        id: borderComponent
        RemoteBorder {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function body(dialog, name) {
        return findChild(dialog.contentItem, "remotedialog." + name)
    }

    function shownBody(dialog) {
        return ["connecting", "code", "error"].filter(name => body(dialog, name).visible)
    }

    function test_statuses_data() {
        return [
            { tag: "start", status: "start", data: "x", shown: ["connecting"], code: "", error: "" },
            { tag: "code", status: "wait_connect_receiver", data: "123 456 789", shown: ["code"], code: "123 456 789", error: "" },
            { tag: "error", status: "error_connect", data: "Сервер недоступен", shown: ["error"], code: "", error: "Сервер недоступен" },
            { tag: "wrong case", status: "Start", data: "x", shown: [], code: "", error: "" }
        ]
    }

    function test_statuses(data) {
        const dialog = createTemporaryObject(dialogComponent, testCase)
        dialog.open()
        tryCompare(dialog, "opened", true)
        compare(shownBody(dialog), ["connecting"], "a new dialog is connecting")
        verify(body(dialog, "waiter").visible)
        dialog.setStatus(data.status, data.data)
        compare(dialog.status, data.status)
        compare(shownBody(dialog), data.shown)
        compare(dialog.accessCode, data.code)
        compare(dialog.errorString, data.error)
        compare(body(dialog, "waiter").visible, data.status === "start")
        dialog.close()
    }

    function test_dataSurvivesStatusChanges() {
        const dialog = createTemporaryObject(dialogComponent, testCase)
        dialog.setStatus("wait_connect_receiver", "42")
        dialog.setStatus("error_connect", "<b>Отказ</b>")
        compare(dialog.accessCode, "42")
        compare(body(dialog, "error_string").textFormat, Text.PlainText)
        dialog.setStatus("start", "ignored")
        compare(dialog.errorString, "<b>Отказ</b>")
        compare(dialog.accessCode, "42")
    }

    function test_closeButtonAndNoAutoClose() {
        const dialog = createTemporaryObject(dialogComponent, testCase)
        const closes = createTemporaryObject(spyComponent, testCase, { target: dialog, signalName: "closeClicked" })
        dialog.open()
        tryCompare(dialog, "opened", true)
        compare(dialog.width, DpiSettings.scaling(384))
        compare(dialog.height, DpiSettings.scaling(180))
        compare(dialog.y, (testCase.height - dialog.height) / 2)
        keyClick(Qt.Key_Escape)
        mouseClick(testCase, 3, 3)
        verify(dialog.opened)
        Settle.settle(testCase, dialog.contentItem)
        mouseClick(body(dialog, "close_button"))
        compare(closes.count, 1)
        verify(dialog.opened, "the owner closes it")
        dialog.close()
    }

    function test_borderFollowsParentAndPointer() {
        const frame = createTemporaryObject(borderComponent, screen, { code: "", cursorX: 0, cursorY: 0 })
        compare(frame.width, 375)
        compare(frame.height, 600)
        const cursor = findChild(frame, "remoteborder.cursor")
        verify(!cursor.visible)
        frame.cursorVisible = true
        compare(cursor.x, -5)
        compare(cursor.y, -5)
        screen.width = 500
        const tab = findChild(frame, "remoteborder.tab")
        compare(tab.x, 250 - 40)
        screen.width = 375
        const closes = createTemporaryObject(spyComponent, testCase, { target: frame, signalName: "closeClicked" })
        Settle.settle(testCase, frame)
        mouseClick(findChild(frame, "remoteborder.close_button"))
        compare(closes.count, 1)
    }

    function test_longCodeStaysCentred() {
        const frame = createTemporaryObject(borderComponent, screen, { code: "123 456 789 000" })
        const tab = findChild(frame, "remoteborder.tab")
        const code = findChild(frame, "remoteborder.code")
        const row = code.parent
        verify(row.width > tab.width)
        compare(row.x, tab.width / 2 - row.width / 2)
    }
}
