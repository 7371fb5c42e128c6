import QtQuick
import QtTest
import vl4UiKit
import vl4AppTest
import vl4QmlTest
import KktHostFixture

// The register section as a host embeds it: the command queue is the terminal's own model over the
// point database, the settings form edits the settings tree model. No register is attached here.
Item {
    id: scene
    width: 1280
    height: 800

    Rectangle {
        anchors.fill: parent
        color: Theme.colorBackgroundMain
    }

    QtObject {
        id: host
        property bool busy: false
        property var calls: []
        signal settingsRequested(string title)
        signal closeSettingsRequested()
        function add() { calls = calls.concat(["add"]); settingsRequested("Новая ККТ") }
        function edit(uuid) { calls = calls.concat(["edit:" + uuid]); settingsRequested("Касса в зале") }
        function remove(uuid) { calls = calls.concat(["remove:" + uuid]) }
        function save(needCheck) { calls = calls.concat(["save:" + needCheck]); closeSettingsRequested() }
        function stopUpdateSettings() { calls = calls.concat(["stop"]) }
    }

    ListModel {
        id: registers
        ListElement {
            configurationVersion: ""; deviceModel: "АТОЛ 30Ф"; ffdVersion: ""; firmwareVersion: ""
            fnContainsKeysUpdaterServerUri: false; fnCriticalError: false; fnError: ""; fnFfdVersion: ""
            fnLivePhase: ""; fnMemoryOverflow: false; fnNeedReplacement: false; fnNumber: ""
            fnNumberOfRegistrations: ""; fnOfdTimeout: false; fnRegistrationsRemaining: ""
            fnResourceExhausted: false; fnStateDescription: ""; fnValidityDate: 0; fnVersion: ""
            isBusy: false; isConnected: false; lastSuccessConnectionAt: 0; legalEntityName: "ООО Ромашка"
            modelCode: 57; name: "Касса в зале"; networkError: ""; notSentCount: 0; ofdError: ""; ofdName: ""
            receiptLineLength: 48; receiptLineLengthPix: 576; registrationNumber: ""; serialNumber: "00106700"
            shiftStateName: ""; type: "atol"; uuid: "kkt-hall"
        }
    }

    ListModel {
        id: remoteRegisters
        ListElement {
            deviceModel: "Штрих-М"; isOnline: false; legalEntityName: "ООО Ромашка"; name: "Бар"
            ownerTerminalName: "Бар 2"; serialNumber: "123"; shiftStateName: "opened"; terminalUserId: 5
            uuid: "kkt-bar"
        }
    }

    Component {
        id: widgetComponent
        KktSettingsWidget {
            x: 8
            y: 8
            width: scene.width - 16
            height: scene.height - 16
            crud: host
            devicesModel: registers
            remoteDevicesModel: remoteRegisters
            settingsModel: KktHost.settingsModel
            taskModel: KktHost.taskModel
        }
    }

    SignalSpy { id: repeatSpy; signalName: "repeatTaskClicked" }
    SignalSpy { id: valueSpy; signalName: "settingValueChanged" }

    TestCase {
        name: "KktHost"
        when: windowShown

        readonly property var tasks: [
            { uuid: "task-sell", name: "Sell", completed: 0, updated: 1700000400, retry: false },
            { uuid: "task-status", name: "getDeviceStatus", completed: 0, updated: 1700000300, retry: true },
            { uuid: "task-lower", name: "sell", completed: 0, updated: 1700000200, retry: true },
            { uuid: "task-shift", name: "OpenShift", completed: 1, updated: 1700000100, retry: false },
            { uuid: "task-cash", name: "CashIn", completed: 0, updated: 1700000000, retry: false }
        ]

        function initTestCase() {
            for (const task of tasks) {
                const rows = TestCore.sql("INSERT INTO kkt_task_raw (uuid, kkt_uuid, kkt_name, name, body, answer, "
                                          + "error_code, error_message, is_completed, created_at, updated_at) "
                                          + "VALUES (?, 'kkt-hall', 'Касса в зале', ?, ?, '{}', ?, ?, ?, ?, ?)",
                                          [task.uuid, task.name, JSON.stringify({ type: task.name }),
                                           task.completed ? 0 : 3, task.completed ? "" : "Нет связи с ККТ",
                                           task.completed, task.updated - 60, task.updated])
                compare(rows.length > 0 ? rows[0].error : undefined, undefined)
            }
            KktHost.reloadTasks()
            tryVerify(() => KktHost.taskModel.rowCount() === tasks.length, 5000)
        }

        function init() {
            host.busy = false
            host.calls = []
            KktHost.resetSettings()
        }

        function make() {
            const widget = createTemporaryObject(widgetComponent, scene)
            verify(widget)
            repeatSpy.target = widget
            repeatSpy.clear()
            valueSpy.target = KktHost.settingsModel
            valueSpy.clear()
            settle(widget)
            // The last case's widget is deleted only once events run; the pointer leaves its last place.
            mouseMove(scene, 1, 1)
            wait(0)
            return widget
        }

        function settle(widget) {
            tryCompare(widget.stack, "busy", false)
        }

        function test_queueFromThePointDatabase() {
            const widget = make()
            mouseClick(findChild(widget, "kktsview.task_manager_button"))
            settle(widget)
            compare(widget.stack.currentItem, widget.taskPage)
            const list = findChild(widget.taskPage, "kkttaskmanager.list")
            tryCompare(list, "count", tasks.length)
            for (let i = 0; i < tasks.length; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                tryVerify(() => list.itemAtIndex(i) !== null)
                const row = list.itemAtIndex(i)
                compare(row.uuid, tasks[i].uuid, "last changed first")
                compare(findChild(row, "kkttask.repeat_button").visible, tasks[i].retry, tasks[i].name)
            }
            list.positionViewAtBeginning()
            mouseClick(findChild(list.itemAtIndex(1), "kkttask.arrow"))
            compare(list.currentIndex, 1)
            mouseClick(findChild(list.itemAtIndex(2), "kkttask.arrow"))
            compare(list.currentIndex, 2, "one expanded row")
            mouseClick(findChild(list.itemAtIndex(1), "kkttask.repeat_button"))
            compare(repeatSpy.signalArguments.map(a => a[0]), ["task-status"])
            compare(list.currentIndex, 2)
            const expanded = list.itemAtIndex(2)
            const collapsedHeight = list.itemAtIndex(0).height
            let lastHeight = -1
            tryVerify(() => { const same = expanded.height === lastHeight && expanded.height > collapsedHeight;
                              lastHeight = expanded.height; return same })
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "kkthost-tasks-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1280
            mouseClick(findChild(widget.taskPage, "kkttaskmanager.back_button"))
            settle(widget)
            compare(widget.stack.depth, 1)
        }

        function rowNames(widget) {
            const titles = []
            const area = findChild(widget.settingsPage, "devicesettings.area")
            const form = area.contentItem.children[0]
            for (let i = 0; i < form.children.length; ++i) {
                const row = form.children[i]
                if (row.title !== undefined && row.visible)
                    titles.push(row.title)
            }
            return titles
        }

        function test_settingsFormOverTheSettingsModel() {
            const widget = make()
            const model = KktHost.settingsModel
            const local = findChild(widget, "kktwidget.kktview")
            tryVerify(() => local.itemAtIndex(0) !== null)
            const card = local.itemAtIndex(0)
            mouseClick(card, 600, 22)
            tryCompare(card, "isFullShow", true)
            let lastHeight = -1
            const actions = findChild(card, "devicecard.actions")
            tryVerify(() => actions.mapToItem(card, 0, actions.height).y <= card.height)
            tryVerify(() => { const same = card.height === lastHeight; lastHeight = card.height; return same })
            const remote = findChild(widget, "kktwidget.remotekktview")
            tryVerify(() => remote.y >= card.mapToItem(remote.parent, 0, card.height).y - 1)
            mouseClick(findChild(card, "devicecard.edit_button"))
            settle(widget)
            compare(host.calls, ["edit:kkt-hall"])
            compare(widget.stack.currentItem, widget.settingsPage)
            compare(findChild(widget.settingsPage, "devicesettings.view_title").text, "Касса в зале")
            tryCompare(widget, "enabled", true)
            compare(rowNames(widget), ["Подключение", "Тип подключения", "IP-адрес", "Порт", "Печатать чек"])
            mouseClick(findChild(widget.settingsPage, "devicesettings.tab_0"))
            compare(model.minUsefulLevel, 0)
            compare(rowNames(widget), ["Подключение", "Тип подключения", "IP-адрес", "Печатать чек"])
            // The form's area may still be settling to its new height: a press then only stops it. Its
            // rows are laid out at the next polish, which can start that move only after this point.
            const area = findChild(widget.settingsPage, "devicesettings.area")
            waitForRendering(scene)
            tryVerify(() => !area.moving && !area.flicking && !isPolishScheduled(area.contentItem.children[0]))
            wait(0)
            mouseClick(findChild(widget.settingsPage, "devicesettings.tab_2"))
            compare(model.minUsefulLevel, 2)
            compare(rowNames(widget), ["Подключение", "Тип подключения", "IP-адрес", "Порт", "Печатать чек",
                                       "Журнал обмена"])
            waitForRendering(scene)
            Screenshots.save(scene, "kkthost-settings-1280-dark")
            Theme.theme = "light"
            scene.width = 1024
            waitForRendering(scene)
            Screenshots.save(scene, "kkthost-settings-1024-light")
            Theme.theme = "dark"
            scene.width = 1280

            // Choosing another connection opens its own settings in place of the network ones.
            const combo = findChild(widget.settingsPage, "devicesettings.combobox")
            mouseClick(combo)
            tryVerify(() => combo.popup.opened)
            const options = combo.popup.contentItem
            tryVerify(() => options.itemAtIndex(1) !== null)
            mouseClick(options.itemAtIndex(1))
            tryCompare(valueSpy, "count", 1)
            compare([valueSpy.signalArguments[0][0], valueSpy.signalArguments[0][1]], ["Тип подключения", "USB"])
            compare(rowNames(widget), ["Подключение", "Тип подключения", "Устройство", "Печатать чек", "Журнал обмена"])

            mouseClick(findChild(widget.settingsPage, "devicesettings.save_check_button"))
            settle(widget)
            compare(host.calls, ["edit:kkt-hall", "save:true"])
            compare(widget.stack.depth, 1, "the host closes the form after its save")
            compare(model.minUsefulLevel, 2, "the level chosen stays in the model")
        }

        function test_leavingTheFormUnsaved() {
            const widget = make()
            mouseClick(findChild(widget, "settingspage.button_add"))
            settle(widget)
            compare(findChild(widget.settingsPage, "devicesettings.view_title").text, "Новая ККТ")
            const field = findChild(findChild(widget.settingsPage, "devicesettings.text"), "field")
            mouseClick(field)
            keyClick(Qt.Key_End)
            keyClick("5")
            keyClick(Qt.Key_Return)
            tryCompare(valueSpy, "count", 1)
            compare([valueSpy.signalArguments[0][0], valueSpy.signalArguments[0][1]], ["IP-адрес", "192.168.1.205"])
            mouseClick(findChild(widget.settingsPage, "devicesettings.back_button"))
            settle(widget)
            compare(host.calls, ["add", "stop"])
            compare(widget.stack.depth, 1)
        }

        function test_registersWithoutDevice() {
            const widget = make()
            const local = findChild(widget, "kktwidget.kktview")
            const remote = findChild(widget, "kktwidget.remotekktview")
            tryVerify(() => local.itemAtIndex(0) !== null && remote.itemAtIndex(0) !== null)
            compare(findChild(local.itemAtIndex(0), "kkt.connection_badge").text, "Не подключен")
            compare(findChild(remote.itemAtIndex(0), "remotekkt.online_badge").text, "Не в сети")
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "kkthost-list-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1280
        }
    }
}
