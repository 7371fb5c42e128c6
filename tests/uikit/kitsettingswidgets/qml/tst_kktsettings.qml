import QtQuick
import QtQuick.Controls.Basic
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

    readonly property var register: ({
        configurationVersion: "3.0", deviceModel: "АТОЛ 30Ф", ffdVersion: "1.2", firmwareVersion: "5.8",
        fnContainsKeysUpdaterServerUri: false, fnCriticalError: false, fnError: "", fnFfdVersion: "1.2",
        fnLivePhase: "", fnMemoryOverflow: false, fnNeedReplacement: false, fnNumber: "7281440500123456",
        fnNumberOfRegistrations: "1", fnOfdTimeout: false, fnRegistrationsRemaining: "29",
        fnResourceExhausted: false, fnStateDescription: "", fnValidityDate: 0, fnVersion: "fn-2",
        isBusy: false, isConnected: false, lastSuccessConnectionAt: 0, legalEntityName: "ООО Ромашка",
        modelCode: 57, name: "Касса 1", networkError: "", notSentCount: 0, ofdError: "", ofdName: "Такском",
        receiptLineLength: 48, receiptLineLengthPix: 576, registrationNumber: "0001", serialNumber: "00106700",
        shiftStateName: "closed", type: "atol", uuid: "k-1"
    })

    // The host's side of the register operations, as a host object with the members the widget uses.
    QtObject {
        id: host
        property bool busy: false
        property var calls: []
        signal settingsRequested(string title)
        signal closeSettingsRequested()
        function add() { calls = calls.concat(["add"]) }
        function edit(uuid) { calls = calls.concat(["edit:" + uuid]) }
        function remove(uuid) { calls = calls.concat(["remove:" + uuid]) }
        function save(needCheck) { calls = calls.concat(["save:" + needCheck]) }
        function stopUpdateSettings() { calls = calls.concat(["stop"]) }
    }

    ListModel { id: registers }
    ListModel { id: remoteRegisters }
    ListModel { id: tasks }
    ListModel {
        id: settingsRows
        property int minUsefulLevel: 1
    }

    Component {
        id: widgetComponent
        KktSettingsWidget {
            width: scene.width
            height: scene.height
            crud: host
            devicesModel: registers
            remoteDevicesModel: remoteRegisters
            settingsModel: settingsRows
            taskModel: tasks
        }
    }

    SignalSpy { id: spy }
    SignalSpy { id: diagnosticsSpy; signalName: "ofdDiagnosticsClicked" }

    TestCase {
        name: "KktSettings"
        when: windowShown

        function init() {
            host.busy = false
            host.calls = []
            registers.clear()
            registers.append(scene.register)
            remoteRegisters.clear()
            remoteRegisters.append({ deviceModel: "Штрих-М", isOnline: false, legalEntityName: "ИП Иванов",
                                     name: "Бар", ownerTerminalName: "Касса 2", serialNumber: "123",
                                     shiftStateName: "opened", terminalUserId: 5, uuid: "r-1" })
            tasks.clear()
            tasks.append({ uuid: "t-1", canRepeat: true, errorCode: 3, errorMessage: "Нет связи", isCompleted: false,
                           jsonAnswer: "{}", jsonTask: "{\"type\":\"getDeviceStatus\"}", kktName: "Касса 1",
                           taskName: "getDeviceStatus", updatedAt: 1700000000 })
            settingsRows.clear()
            settingsRows.append({ name: "Адрес", value: "192.168.1.20", additionalData: "192.168.1.20",
                                  dataType: "QString", options: "", level: 0, isTitle: false, isRequired: true,
                                  comment: "", errorText: "", isLoading: false, onlyVariants: false, widgetType: "" })
        }

        function make() {
            const widget = createTemporaryObject(widgetComponent, scene)
            verify(widget)
            diagnosticsSpy.target = widget
            diagnosticsSpy.clear()
            settle(widget)
            // The last case's widget is deleted only once events run, and until then it may still take
            // a press meant for this one; the pointer also leaves its last place.
            mouseMove(scene, 1, 1)
            wait(0)
            return widget
        }

        function settle(widget) {
            tryCompare(widget.stack, "busy", false)
        }

        function card(widget) {
            const list = findChild(widget, "kktwidget.kktview")
            tryVerify(() => list.itemAtIndex(0) !== null)
            const item = list.itemAtIndex(0)
            if (!item.isFullShow) {
                mouseClick(item, 600, 22)
                tryCompare(item, "isFullShow", true)
            }
            // Its buttons take clicks once the card has stopped growing and the other terminals' list
            // has moved down past it (lists lay out on the next frame).
            // The card's height follows isFullShow through an animation: a height that stayed put over
            // one poll may be one the animation has not moved yet, so its full height is waited for.
            const body = findChild(item, "devicecard.body")
            tryVerify(() => item.height === item.shortHeight + body.height)
            let lastHeight = -1
            const actions = findChild(item, "devicecard.actions")
            tryVerify(() => actions.mapToItem(item, 0, actions.height).y <= item.height)
            tryVerify(() => { const same = item.height === lastHeight; lastHeight = item.height; return same })
            const remote = findChild(widget, "kktwidget.remotekktview")
            tryVerify(() => remote.y >= item.mapToItem(remote.parent, 0, item.height).y - 1)
            return item
        }

        // "request:<title>", "close", "queue", "diagnostics:<json>", "back:<page objectName>", "save", "check"
        function play(widget, steps) {
            for (const step of steps) {
                const what = step.split(":")[0]
                const arg = step.slice(step.indexOf(":") + 1)
                if (what === "request")
                    host.settingsRequested(arg)
                else if (what === "close")
                    host.closeSettingsRequested()
                else if (what === "queue")
                    mouseClick(findChild(widget, "kktsview.task_manager_button"))
                else if (what === "diagnostics") {
                    mouseClick(findChild(card(widget), "kkt.ofd_diagnostics_button"))
                    diagnosticsSpy.signalArguments[diagnosticsSpy.count - 1][1](arg)
                } else if (what === "back") {
                    const names = { "kktsettings.settings": "devicesettings.back_button",
                                    "kktsettings.diagnostics": "kktdiagnostics.back_button",
                                    "kktsettings.tasks": "kkttaskmanager.back_button" }
                    mouseClick(findChild(findChild(widget, arg), names[arg]))
                } else if (what === "save")
                    mouseClick(findChild(widget.settingsPage, "settingspage.button_save"))
                else if (what === "check")
                    mouseClick(findChild(widget.settingsPage, "devicesettings.save_check_button"))
                settle(widget)
            }
        }

        function pages(widget) {
            const names = []
            for (let i = 0; i < widget.stack.depth; ++i)
                names.push(widget.stack.get(i).objectName.replace("kktsettings.", ""))
            return names
        }

        function test_navigation_data() {
            return [
                { tag: "form asked for by the host", steps: ["request:Касса 1"], pages: ["list", "settings"], calls: [] },
                { tag: "close with the list current", steps: ["close"], pages: ["list"], calls: [] },
                { tag: "close with the queue current", steps: ["queue", "close"], pages: ["list", "tasks"], calls: [] },
                { tag: "close with the diagnostics current", steps: ["diagnostics:{}", "close"],
                  pages: ["list", "diagnostics"], calls: [] },
                { tag: "saves wait for the host", steps: ["request:A", "save", "check"], pages: ["list", "settings"],
                  calls: ["save:false", "save:true"] },
                { tag: "host closes after a save", steps: ["request:A", "save", "close"], pages: ["list"],
                  calls: ["save:false"] },
                { tag: "form left unsaved", steps: ["request:A", "back:kktsettings.settings"], pages: ["list"],
                  calls: ["stop"] },
                { tag: "diagnostics back", steps: ["diagnostics:{}", "back:kktsettings.diagnostics"], pages: ["list"],
                  calls: [] },
                { tag: "form asked for again while shown", steps: ["request:A", "request:B"],
                  pages: ["list", "settings"], calls: [] },
                { tag: "queue back", steps: ["queue", "back:kktsettings.tasks"], pages: ["list"], calls: [] }
            ]
        }

        function test_navigation(data) {
            const widget = make()
            play(widget, data.steps)
            compare(pages(widget), data.pages)
            compare(host.calls, data.calls)
        }

        function test_queueBackPastOtherPages() {
            const widget = make()
            widget.stack.push(widget.diagnosticsPage, {}, StackView.Immediate)
            widget.stack.push(widget.settingsPage, {}, StackView.Immediate)
            widget.stack.push(widget.taskPage, {}, StackView.Immediate)
            play(widget, ["back:kktsettings.tasks"])
            compare(pages(widget), ["list"])
            compare(host.calls, [], "passing the form does not stop its settings")
        }

        function test_formTitleAndPagesKept() {
            const widget = make()
            const form = widget.settingsPage
            play(widget, ["request:Касса <b>2</b>"])
            compare(findChild(form, "devicesettings.view_title").text, "Касса <b>2</b>")
            play(widget, ["back:kktsettings.settings", "diagnostics:{\"notSentCount\": 7}", "back:kktsettings.diagnostics"])
            compare(widget.settingsPage, form, "the form is made once")
            compare(widget.diagnosticsPage.notSentCount, 7, "a page off the stack keeps its data")
            play(widget, ["request:Касса 3"])
            compare(widget.stack.currentItem, form)
            compare(findChild(form, "devicesettings.view_title").text, "Касса 3")
        }

        function test_diagnostics_data() {
            return [
                { tag: "partial answer", json: "{\"notSentCount\": 3, \"ofdDescription\": \"Нет связи\"}",
                  expect: { notSentCount: 3, ofdDescription: "Нет связи", fnCode: 0, fnDescription: "",
                            dataForSendIsEmpty: false, lastSuccessKeysUpdate: "" } },
                { tag: "nulls take the defaults", json: "{\"fnCode\": null, \"fnDescription\": null, \"dataForSendIsEmpty\": null}",
                  expect: { fnCode: 0, fnDescription: "", dataForSendIsEmpty: false } },
                { tag: "full answer", json: JSON.stringify({ dataForSendIsEmpty: true, documentNumber: 12, fnCode: 2,
                      fnCommandCode: 48, fnDescription: "ФН", lastSuccessConnectionDateTime: "2024-01-01T10:00:00",
                      lastSuccessKeysUpdate: "2024-01-02T10:00:00", networkCode: 4, networkDescription: "Сеть",
                      notSentCount: 1, notSentFirstDocDateTime: "2024-01-03T10:00:00", notSentFirstDocNumber: 99,
                      ofdCode: 5, ofdDescription: "ОФД" }),
                  expect: { dataForSendIsEmpty: true, documentNumber: 12, fnCommandCode: 48, networkCode: 4,
                            notSentFirstDocNumber: 99, ofdCode: 5, lastSuccessKeysUpdate: "2024-01-02T10:00:00" } },
                { tag: "JSON null", json: "null", expect: { notSentCount: 0, ofdDescription: "" } }
            ]
        }

        function test_diagnostics(data) {
            const widget = make()
            play(widget, ["diagnostics:" + data.json])
            compare(widget.stack.currentItem, widget.diagnosticsPage)
            compare(diagnosticsSpy.signalArguments[0][0], "k-1")
            for (const key in data.expect)
                compare(widget.diagnosticsPage[key], data.expect[key], key)
        }

        function test_diagnosticsUnreadableOrUnanswered() {
            const widget = make()
            mouseClick(findChild(card(widget), "kkt.ofd_diagnostics_button"))
            compare(diagnosticsSpy.count, 1)
            compare(pages(widget), ["list"], "no answer, no page")
            play(widget, ["diagnostics:{\"notSentCount\": 3}", "back:kktsettings.diagnostics"])
            mouseClick(findChild(card(widget), "kkt.ofd_diagnostics_button"))
            const next = diagnosticsSpy.signalArguments[diagnosticsSpy.count - 1][1]
            let thrown = false
            try {
                next("{\"notSentCount\": ")
            } catch (e) {
                thrown = true
            }
            verify(thrown, "the failure reaches the host's call")
            settle(widget)
            compare(pages(widget), ["list"])
            compare(widget.diagnosticsPage.notSentCount, 3, "the last answer stays")
        }

        function test_removal_data() {
            return [
                { tag: "accepted", accept: true, calls: ["remove:k-1"] },
                { tag: "declined", accept: false, calls: [] }
            ]
        }

        function test_removal(data) {
            const widget = make()
            mouseClick(findChild(card(widget), "devicecard.remove_button"))
            const dialog = findChild(widget, "settingspage.status_dialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "Вы действительно хотите удалить Касса 1?")
            compare(dialog.acceptText, "Удалить")
            registers.setProperty(0, "uuid", "k-2")     // the list changes under the open dialog
            registers.setProperty(0, "name", "Касса 2")
            mouseClick(findChild(dialog.contentItem, data.accept ? "statusdialog.accept_button"
                                                                 : "statusdialog.reject_button"))
            tryCompare(dialog, "visible", false)
            compare(host.calls, data.calls)
            compare(pages(widget), ["list"])
        }

        function test_forwarded_data() {
            return [
                { tag: "open shift", shift: "closed", button: "kkt.open_shift_button", signal: "openShiftClicked" },
                { tag: "close shift", shift: "opened", button: "kkt.close_shift_button", signal: "closeShiftClicked" },
                { tag: "X report", shift: "opened", button: "kkt.x_report_button", signal: "xReportClicked" },
                { tag: "clock", shift: "closed", button: "kkt.sync_time_button", signal: "syncTime" },
                { tag: "mass operations", shift: "closed", button: "kkt.mass_operation_button", signal: "massOperationClicked" },
                { tag: "edit", shift: "closed", button: "devicecard.edit_button", signal: "" }
            ]
        }

        function test_forwarded(data) {
            registers.setProperty(0, "shiftStateName", data.shift)
            const widget = make()
            spy.target = widget
            spy.signalName = data.signal !== "" ? data.signal : "taskManagerClicked"
            spy.clear()
            mouseClick(findChild(card(widget), data.button))
            if (data.signal !== "") {
                compare(spy.signalArguments.map(a => a[0]), ["k-1"])
                compare(host.calls, [])
            } else {
                compare(host.calls, ["edit:k-1"])
            }
            compare(pages(widget), ["list"])
        }

        function test_queue() {
            const widget = make()
            spy.target = widget
            spy.signalName = "taskManagerClicked"
            spy.clear()
            play(widget, ["queue"])
            compare(spy.count, 1)
            spy.signalName = "repeatTaskClicked"
            spy.clear()
            const list = findChild(widget.taskPage, "kkttaskmanager.list")
            tryVerify(() => list.itemAtIndex(0) !== null)
            mouseClick(findChild(list.itemAtIndex(0), "kkttask.repeat_button"))
            compare(spy.signalArguments.map(a => a[0]), ["t-1"])
            compare(pages(widget), ["list", "tasks"])
        }

        function settingsAdd(widget) {
            return findChild(widget, "settingspage.button_add")
        }

        function test_addAndBusyHost() {
            const widget = make()
            const opened = card(widget)
            host.busy = true
            verify(!widget.enabled)
            mouseClick(settingsAdd(widget))
            mouseClick(findChild(widget, "kktsview.task_manager_button"))
            mouseClick(findChild(opened, "devicecard.remove_button"))
            compare(host.calls, [])
            compare(pages(widget), ["list"])
            verify(!findChild(widget, "settingspage.status_dialog").visible)
            host.settingsRequested("Касса 1")      // the host itself may still show the form
            settle(widget)
            play(widget, ["save", "back:kktsettings.settings"])
            compare(host.calls, [])
            compare(pages(widget), ["list", "settings"])
            host.busy = false
            play(widget, ["back:kktsettings.settings"])
            mouseClick(settingsAdd(widget))
            compare(host.calls, ["stop", "add"])
        }

        function test_looks() {
            const widget = make()
            card(widget)
            const shots = [
                ["list", () => {}],
                ["settings", () => play(widget, ["request:Касса 1"])],
                ["diagnostics", () => play(widget, ["back:kktsettings.settings",
                    "diagnostics:{\"notSentCount\": 2, \"networkDescription\": \"Нет соединения\", \"networkCode\": 4}"])],
                ["tasks", () => play(widget, ["back:kktsettings.diagnostics", "queue"])]
            ]
            for (const [name, go] of shots) {
                go()
                for (const width of [1024, 1280]) {
                    for (const theme of ["dark", "light"]) {
                        Theme.theme = theme
                        scene.width = width
                        waitForRendering(scene)
                        Screenshots.save(scene, "kktsettings-" + name + "-" + width + "-" + theme)
                    }
                }
            }
            play(widget, ["back:kktsettings.tasks"])
            mouseClick(findChild(card(widget), "devicecard.remove_button"))
            tryCompare(findChild(widget, "settingspage.status_dialog"), "opened", true)
            waitForRendering(scene)
            Screenshots.save(scene, "kktsettings-remove-" + scene.width + "-" + Theme.theme)
            Theme.theme = "dark"
            scene.width = 1024
        }
    }
}
