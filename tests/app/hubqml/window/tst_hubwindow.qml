import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest
import vl4AppTest
import SignInLan

// The root window of a terminal that the waiter pairs by hand to the main cash desk on loopback: the
// cash desk stops, and the window blocks the working page with the no-connection dialog; it starts
// again, the terminal finds it, and the dialog goes.
TestCase {
    id: testCase
    name: "HubWindow"
    when: windowShown

    property var app: null
    property var stack: null

    SignalSpy {
        id: createSpy
        signalName: "clicked"
    }

    function kind() {
        return app.kindOf(app.activePage)
    }

    function waitForPage(expected) {
        verify(TestCore.waitFor(function () { return testCase.kind() === expected && !testCase.stack.busy }, 20000),
               "waiting for " + expected + ", on " + kind())
        waitForRendering(app.contentItem)
    }

    function item(name) {
        const found = findChild(app.activePage, name)
        verify(found, name)
        return found
    }

    function shot(name) {
        waitForRendering(app.contentItem)
        verify(Screenshots.save(app.contentItem, name) !== "", name)
    }

    function initTestCase() {
        const added = TestCore.sql("INSERT OR REPLACE INTO user_general (id, firstname, lastname, pin, role_description, "
                                   + "is_active, access, created_at, updated_at) VALUES (7, 'Анна', 'Петрова', '1234', "
                                   + "'Официант', 1, ?, 0, 0)", ["a".repeat(200)])
        verify(added.length === 0, JSON.stringify(added))
        const component = Qt.createComponent("qrc:/qt/qml/vl4App/MMain.qml")
        compare(component.status, Component.Ready, component.errorString())
        app = component.createObject(null)
        verify(app)
        stack = findChild(app.contentItem, "main.stack")
        verify(stack)
    }

    function cleanupTestCase() {
        LanHub.stop()
        if (app)
            app.destroy()
    }

    function test_1_pairedByHandToTheHub() {
        waitForPage("auth")
        const pairing = LanHub.pairingFor(7)
        verify(pairing.code, JSON.stringify(pairing))
        mouseClick(item("authpage.manual_button"))
        item("manualauth.ip").text = pairing.host
        item("manualauth.port").text = String(pairing.port)
        item("manualauth.code").text = pairing.code
        mouseClick(item("manualauth.sign_in_button"))
        waitForPage("block")
        verify(!findChild(app, "main.no_connection_dialog").opened)
        for (const digit of "1234")
            mouseClick(item("numpad.key_" + digit))
        waitForPage("orders")
        verify(AppCore.authPage.waiterConnected)
        verify(!findChild(app, "main.no_connection_dialog").opened)
    }

    function test_2_noConnectionDialogFollowsTheHub() {
        const dialog = findChild(app, "main.no_connection_dialog")
        const port = LanHub.port()
        verify(port > 0)

        LanHub.stop()
        tryCompare(dialog, "opened", true, 15000)
        verify(!AppCore.authPage.waiterConnected)
        compare(findChild(dialog.contentItem, "statusdialog.title").text, "Нет подключения к серверу")
        compare(findChild(dialog.contentItem, "statusdialog.body").text, "Проверьте настройки сети")
        verify(!dialog.visibleFooter, "nothing for the waiter to press: the dialog waits for the link")
        compare(kind(), "orders")
        shot("no-connection")
        // It blocks the working page and a touch does not close it.
        createSpy.target = item("orderpage.create_button")
        createSpy.clear()
        mouseClick(createSpy.target)
        mouseClick(app.contentItem, 10, 10)
        verify(dialog.opened)
        compare(createSpy.count, 0, "the new order button took the touch")

        verify(LanHub.start())
        compare(LanHub.port(), port, "the cash desk is back where the terminal was paired to it")
        // The terminal dials again on its own.
        tryCompare(AppCore.authPage, "waiterConnected", true, 30000)
        tryCompare(dialog, "opened", false, 5000)
        compare(kind(), "orders")
        mouseClick(createSpy.target)
        compare(createSpy.count, 1, "the page takes touches again")
        tryCompare(findChild(app.activePage, "orderpage.combobox_dialog"), "opened", true, 10000)
        shot("connection-back")
        findChild(app.activePage, "orderpage.combobox_dialog").reject()
    }
}
