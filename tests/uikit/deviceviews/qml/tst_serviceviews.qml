import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4QmlTest

Item {
    id: scene
    width: 1024
    height: 768

    Rectangle {
        anchors.fill: parent
        color: Theme.colorBackgroundMain
    }

    Component {
        id: supportComponent
        SupportView {
            x: 24
            y: 24
            width: 500
            height: 600
            domain: "demo.example"
            pointName: "Кафе на набережной"
            terminalName: "Зал 1"
            versioName: "4.2.0 (1520)"
        }
    }

    Component {
        id: phoneComponent
        SupportPhoneView {
            y: scene.height - height
            width: scene.width
            phone: "8 800 000-00-00"
        }
    }

    Component {
        id: testRowComponent
        DeviceTestDelegate { width: 600 }
    }

    Component {
        id: searchComponent
        Item {
            property alias view: view
            width: scene.width
            height: scene.height
            DeviceSearchView { id: view }
        }
    }

    Component {
        id: tableComponent
        DBTableDataView {
            x: 20
            y: 80
            width: scene.width - 40
            height: scene.height - 150
            tableColumns: ["id", "name", "data"]
        }
    }

    ListModel { id: devices }

    SignalSpy { id: spyA }
    SignalSpy { id: spyB }

    TestCase {
        name: "SupportView"
        when: windowShown

        function make(props) {
            const view = createTemporaryObject(supportComponent, scene, props || {})
            verify(view)
            return view
        }

        function test_detailLines_data() {
            return [
                { tag: "bare", props: {}, partner: false, email: false, networks: "" },
                { tag: "partner and mail", props: { partner: "ООО Ромашка", email: "help@example.org" }, partner: true, email: true, networks: "" },
                { tag: "no network list", props: { networkInfo: undefined }, partner: false, email: false, networks: "" },
                { tag: "two networks", props: { networkInfo: [{ name: "eth0", ip: "192.168.1.5", mask: "255.255.255.0" },
                                                             { name: "wlan0", ip: "10.0.0.7", mask: "255.0.0.0" }] },
                  partner: false, email: false, networks: "eth0: 192.168.1.5, 255.255.255.0\nwlan0: 10.0.0.7, 255.0.0.0\n" }
            ]
        }

        function test_detailLines(data) {
            const view = make(data.props)
            compare(findChild(view, "supportview.partner").visible, data.partner)
            compare(findChild(view, "supportview.email").visible, data.email)
            const networks = findChild(view, "supportview.networks")
            compare(networks.visible, data.networks !== "")
            compare(view.networksText, data.networks)
        }

        function test_hostTextsArePlain() {
            const view = make({ partner: "<b>Партнёр</b>", domain: "<img src=x>" })
            const value = findChild(findChild(view, "supportview.partner"), "value")
            compare(value.textFormat, Text.PlainText)
            compare(findChild(findChild(view, "supportview.domain"), "value").textFormat, Text.PlainText)
        }

        function test_buttons_data() {
            return [
                { tag: "exit only", remove: false, exit: true, remote: true, exitWidth: 500 },
                { tag: "both", remove: true, exit: true, remote: true, exitWidth: 244 },
                { tag: "remove only, no remote", remove: true, exit: false, remote: false, removeWidth: 500 }
            ]
        }

        function test_buttons(data) {
            const view = make({ visibleRemoveButton: data.remove, visibleExitButton: data.exit, enableRemote: data.remote })
            const remove = findChild(view, "supportdialog.remove_db_button")
            const exit = findChild(view, "supportview.exit_button")
            compare(remove.visible, data.remove)
            compare(findChild(view, "supportview.send_db_button").visible, data.remove)
            compare(findChild(view, "supportview.remote_button").visible, data.remote)
            compare(exit.visible, data.exit)
            if (data.exitWidth)
                compare(exit.width, data.exitWidth)
            if (data.removeWidth)
                compare(remove.width, data.removeWidth)
            const details = findChild(view, "supportview.details")
            compare(details.height, view.height - findChild(view, "supportview.remote_button").parent.height - 12)
            spyA.target = view
            spyA.signalName = "removeAllClicked"
            spyA.clear()
            spyB.target = view
            spyB.signalName = "logoutClicked"
            spyB.clear()
            if (data.remove)
                mouseClick(remove)
            if (data.exit)
                mouseClick(exit)
            compare(spyA.count, data.remove ? 1 : 0)
            compare(spyB.count, data.exit ? 1 : 0)
        }

        function test_sendDbWaitsForTheHost() {
            const view = make({ visibleRemoveButton: true })
            const popup = findChild(view, "supportview.wait_popup")
            let next = null
            let openedFirst = false
            view.sendDbClicked.connect(function (cb) { next = cb; openedFirst = popup.opened || popup.visible })
            mouseClick(findChild(view, "supportview.send_db_button"))
            verify(openedFirst, "the popup opens before the host hears")
            verify(next)
            tryCompare(popup, "opened", true)
            next()
            next()
            tryCompare(popup, "visible", false)
        }

        function test_looks() {
            const view = make({ partner: "ООО Ромашка", email: "help@example.org", visibleRemoveButton: true, visibleExitButton: true,
                                networkInfo: [{ name: "eth0", ip: "192.168.1.5", mask: "255.255.255.0" }] })
            const phone = createTemporaryObject(phoneComponent, scene)
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "support-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }

    TestCase {
        name: "SupportPhoneView"
        when: windowShown

        function test_phoneAndExit_data() {
            return [
                { tag: "default", props: {}, phone: "8 800 000-00-00", icon: false },
                { tag: "empty", props: { phone: "" }, phone: "", icon: false },
                { tag: "logout", props: { isLogoutVisible: true }, phone: "8 800 000-00-00", icon: true },
                { tag: "long", props: { phone: "+7 (495) 000-00-00 доб. 12345 ".repeat(4) }, phone: "+7 (495) 000-00-00 доб. 12345 ".repeat(4), icon: false }
            ]
        }

        function test_phoneAndExit(data) {
            const view = createTemporaryObject(phoneComponent, scene, data.props)
            compare(view.height, 104)
            const phone = findChild(view, "supportphone.phone")
            compare(phone.text, data.phone)
            compare(phone.lineCount, 1)
            const icon = findChild(view, "supportphone.logout")
            compare(icon.visible, data.icon)
            spyA.target = view
            spyA.signalName = "exitClicked"
            spyA.clear()
            mouseClick(view, view.width - 36, 52)
            mouseClick(phone)
            compare(spyA.count, data.icon ? 1 : 0)
        }
    }

    TestCase {
        name: "DeviceTestRow"
        when: windowShown

        function test_rows() {
            const header = createTemporaryObject(testRowComponent, scene, { isHeader: true, dbScore: "Базы данных",
                calcScore: "Расчеты", listScore: "Списки", fullScore: "Общие баллы" })
            compare(findChild(header, "devicetest.name").visible, false)
            compare(findChild(header, "devicetest.empty").visible, true)
            const line = createTemporaryObject(testRowComponent, scene, { y: 40, name: "Один поток", dbScore: "1520",
                calcScore: "98765432109876", listScore: "7", fullScore: "12" })
            compare(findChild(line, "devicetest.db").x, findChild(header, "devicetest.db").x, "columns line up")
            verify(findChild(line, "devicetest.calc").implicitWidth > 70, "a long score overflows its cell")
            line.reset()
            compare(["devicetest.name", "devicetest.db", "devicetest.calc", "devicetest.list", "devicetest.full"].map(n => findChild(line, n).text),
                    ["Один поток", "0", "0", "0", "0"])
        }
    }

    TestCase {
        name: "DeviceSearch"
        when: windowShown

        function test_rows_data() {
            return [
                { tag: "printer on ip", rec: { type: "Принтер", connectionType: "ip", ip: "192.168.0.20", port: 9100, mac: "" },
                  icon: "printer-gray.svg", address: "IP: 192.168.0.20:9100", conn: "world-white.svg" },
                { tag: "register on bluetooth", rec: { type: "Ккт", connectionType: "bluetooth", ip: "1.2.3.4", port: 1, mac: "AA:BB:CC:00:11:22" },
                  icon: "terminal-gray.svg", address: "bluetooth AA:BB:CC:00:11:22", conn: "bluetooth-white.svg" },
                { tag: "scales", rec: { type: "Весы", connectionType: "ip", ip: "10.0.0.2", port: 80, mac: "" },
                  icon: "scale-gray.svg", address: "IP: 10.0.0.2:80", conn: "world-white.svg" },
                { tag: "unknown, upper-case IP", rec: { type: "Неизвестное устройство", connectionType: "IP", ip: "10.0.0.3", port: 80, mac: "00:11" },
                  icon: "warning-gray.svg", address: "IP 00:11", conn: "" }
            ]
        }

        function test_rows(data) {
            devices.clear()
            devices.append(data.rec)
            const host = createTemporaryObject(searchComponent, scene)
            const view = host.view
            view.deviceModel = devices
            const list = findChild(view, "devicesearch.list")
            compare(list.visible, false)
            mouseClick(findChild(view, "devicesearch.switch"))
            compare(list.visible, true)
            tryCompare(list, "count", 1)
            tryVerify(() => list.itemAtIndex(0) !== null)
            const row = list.itemAtIndex(0)
            verify(String(findChild(row, "devicesearch.device_icon").source).endsWith(data.icon))
            compare(findChild(row, "devicesearch.type").text, data.rec.type)
            compare(findChild(row, "devicesearch.address").text, data.address)
            const conn = String(findChild(row, "devicesearch.connection_icon").source)
            verify(data.conn === "" ? conn === "" : conn.endsWith(data.conn))
        }

        function test_switch() {
            const host = createTemporaryObject(searchComponent, scene)
            const view = host.view
            spyA.target = view
            spyA.signalName = "startedSearching"
            spyA.clear()
            spyB.target = view
            spyB.signalName = "stoppedSearching"
            spyB.clear()
            const hint = findChild(view, "devicesearch.hint")
            compare(hint.text, "Включите поиск, чтобы подключить оборудование поблизости")
            mouseClick(findChild(view, "devicesearch.switch"))
            compare(hint.text, "Убедитесь, что на оборудовании, которое вы хотите подключить, включен режим сопряжения  ")
            compare(findChild(view, "devicesearch.list").count, 0, "no model: an empty list")
            mouseClick(findChild(view, "devicesearch.switch"))
            compare(spyA.count, 1)
            compare(spyB.count, 1)
        }

        function test_looks() {
            devices.clear()
            devices.append({ type: "Принтер", connectionType: "ip", ip: "192.168.0.20", port: 9100, mac: "" })
            devices.append({ type: "Ккт", connectionType: "bluetooth", ip: "", port: 0, mac: "AA:BB:CC:00:11:22" })
            devices.append({ type: "undefined", connectionType: "ip", ip: "192.168.0.31", port: 80, mac: "" })
            const host = createTemporaryObject(searchComponent, scene)
            host.view.deviceModel = devices
            mouseClick(findChild(host.view, "devicesearch.switch"))
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "devicesearch-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }

    TestCase {
        name: "DBTableDataView"
        when: windowShown

        function makeTable(rows) {
            const model = Qt.createQmlObject("import QtQuick; import Qt.labs.qmlmodels; TableModel { "
                + "TableModelColumn { display: 'id' } TableModelColumn { display: 'name' } TableModelColumn { display: 'data' } }", scene)
            model.rows = rows
            const view = createTemporaryObject(tableComponent, scene, { tableData: model })
            verify(view)
            const grid = findChild(view, "dbtable.grid")
            tryVerify(() => grid.rows === rows.length)
            return view
        }

        function cellAt(view, row, column) {
            const grid = findChild(view, "dbtable.grid")
            let found = null
            tryVerify(() => (found = grid.itemAtCell(Qt.point(column, row))) !== null)
            return found
        }

        function test_popup_data() {
            return [
                { tag: "number", text: "42", format: Text.RichText, has: "42" },
                { tag: "word", text: "<b>слово</b>", format: Text.PlainText, has: "<b>слово</b>" },
                { tag: "empty", text: "", format: Text.PlainText, empty: true },
                { tag: "object", text: "{\"a\":\"<x>\",\"n\":1}", format: Text.RichText, has: "&lt;x&gt;" },
                { tag: "long JSON", text: JSON.stringify({ list: "x".repeat(5000) }), format: Text.RichText, has: "xxxx" }
            ]
        }

        function test_popup(data) {
            const view = makeTable([{ id: 1, name: "a", data: data.text }])
            const cell = cellAt(view, 0, 2)
            mouseDoubleClickSequence(findChild(cell, "dbtable.cell_area"))
            const popup = findChild(cell, "dbtable.popup")
            tryCompare(popup, "opened", true)
            const text = findChild(cell, "dbtable.popup_text")
            compare(text.textFormat, data.format)
            if (data.empty)
                compare(text.text, "")
            else
                verify(text.text.indexOf(data.has) >= 0, JSON.stringify(text.text))
            if (data.tag === "long JSON") {
                verify(text.text.indexOf("color:") < 0, "a long text is left uncoloured")
                verify(popup.height <= 366 + 1)
            }
            if (data.tag === "object")
                verify(text.text.indexOf("<x>") < 0)
            popup.close()
        }

        function test_headerAndMoveToFirst() {
            const rows = []
            for (let i = 0; i < 60; ++i)
                rows.push({ id: i, name: "строка " + i, data: "{}" })
            const view = makeTable(rows)
            const header = findChild(view, "dbtable.header")
            tryCompare(header, "columns", 3)
            const grid = findChild(view, "dbtable.grid")
            grid.contentY = 900
            grid.contentX = 20
            view.moveToFirst()
            compare(grid.contentY, grid.originY)
            compare(grid.contentX, 20)
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    view.width = width - 40
                    waitForRendering(scene)
                    Screenshots.save(scene, "dbtable-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }
}
