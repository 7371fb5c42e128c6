import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

Item {
    id: scene
    width: 1280
    height: 800

    Rectangle {
        anchors.fill: parent
        color: Theme.colorBackgroundMain
    }

    Component {
        id: acquiringComponent
        AcquiringDelegate {
            width: 900
            uuid: "acq-1"
            name: "Терминал Сбербанка"
            type: "sber"
            actions: ({})
            lastStatus: ({ message: "Ошибка связи", isError: true })
            jsondata: ({})
        }
    }

    Component {
        id: printerComponent
        PrinterDelegate {
            width: 900
            uuid: "printer-1"
            name: "Кухня"
            type: "pos"
            actions: ({})
            info: []
            jsonData: "{}"
        }
    }

    Component {
        id: remoteComponent
        RemotePrinterDelegate {
            width: 1000
            index: 0
            uuid: "remote-1"
            name: "Бар"
            type: "zpl"
            ownerTerminalName: "Касса 2"
            terminalUserId: 7
            isOnline: true
            purposes: ["Чеки", "Бегунки"]
        }
    }

    Component {
        id: acquiringsViewComponent
        AcquiringsView {
            width: 1280
            height: 700
        }
    }

    ListModel {
        id: acquirings
        Component.onCompleted: {
            append({ uuid: "a-1", name: "Сбер", type: "sber", actions: { compare: true }, lastStatus: { message: "" }, jsondata: "" })
        }
    }

    Component {
        id: printersViewComponent
        PrintersView {
            width: 1280
            height: 700
        }
    }

    ListModel {
        id: printers
        Component.onCompleted: {
            append({ uuid: "p-1", name: "Кухня", type: "pos", actions: { cashdrawer: false }, info: [], jsonData: "{}" })
        }
    }

    ListModel {
        id: remotePrinters
        Component.onCompleted: {
            append({ uuid: "r-1", name: "Бар", type: "kkt", ownerTerminalName: "", terminalUserId: 3, isOnline: false, purposes: [] })
        }
    }

    SignalSpy { id: actionSpy; signalName: "actionClicked" }
    SignalSpy { id: editSpy; signalName: "editClicked" }
    SignalSpy { id: removeSpy; signalName: "removeClicked" }
    SignalSpy { id: taskSpy; signalName: "taskManagerClicked" }

    TestCase {
        name: "Printers"
        when: windowShown

        function args(spy) {
            return spy.signalArguments.map(a => Array.prototype.slice.call(a))
        }

        function watch(target) {
            for (const spy of [actionSpy, editSpy, removeSpy, taskSpy]) {
                spy.clear()
                spy.target = target
            }
        }

        function make(component, props) {
            const card = createTemporaryObject(component, scene, props || {})
            verify(card)
            watch(card)
            return card
        }

        function test_acquiring_data() {
            return [
                { tag: "sber, nothing to do", type: "sber", text: "Сбербанк", actions: {}, can: false },
                { tag: "smartsale", type: "smartsale", text: "SmarSale", actions: { compare: false }, can: false },
                { tag: "yapay with reconciliation", type: "yapay", text: "Yandex.Pay", actions: { compare: true }, can: true },
                { tag: "upper case is unknown", type: "SBER", text: "", actions: {}, can: false }
            ]
        }

        function test_acquiring(data) {
            const card = make(acquiringComponent, { type: data.type, actions: data.actions })
            const badge = findChild(card, "acquiring.provider_badge")
            compare(badge.text, data.text)
            verify(badge.visible, "the provider badge stays, empty or not")
            mouseClick(card, 100, 22)
            compare(card.isFullShow, data.can)
            if (data.can) {
                tryCompare(card, "height", 44 + 8 + 32 + 8)
                mouseClick(findChild(card, "acquiring.compare_button"))
                compare(args(actionSpy), [["acq-1", "compare"]])
            }
            mouseClick(findChild(card, "devicecard.edit_button"))
            compare(args(editSpy), [["acq-1"]])
        }

        function test_printer_data() {
            return [
                { tag: "kkt", type: "kkt", text: "ККТ" },
                { tag: "pos", type: "pos", text: "ESC/POS" },
                { tag: "zpl", type: "zpl", text: "ZLP" },
                { tag: "system", type: "system", text: "Системный принтер" }
            ]
        }

        function test_printer(data) {
            compare(findChild(make(printerComponent, { type: data.type }), "printer.type_badge").text, data.text)
        }

        function test_printerSignalsCarryNoUuid() {
            const card = make(printerComponent, { actions: { cashdrawer: true } })
            verify(card.isAvailableFull)
            mouseClick(card, 100, 22)
            tryCompare(card, "height", 44 + 8 + 32 + 8)
            mouseClick(findChild(card, "printer.cashdrawer_button"))
            mouseClick(findChild(card, "devicecard.edit_button"))
            mouseClick(findChild(card, "devicecard.remove_button"))
            compare(args(actionSpy), [["cashdrawer"]])
            compare(args(editSpy), [[]])
            compare(args(removeSpy), [[]])
            verify(card.isFullShow)
        }

        function test_remotePrinter_data() {
            return [
                { tag: "named terminal, online, two purposes", props: {},
                  terminal: "Терминал: Касса 2", status: "В сети", statusType: "secondary",
                  rows: ["Касса 2", "Принтер этикеток", "Чеки, Бегунки"] },
                { tag: "unnamed terminal, offline, no purposes", props: { ownerTerminalName: "", isOnline: false, purposes: [] },
                  terminal: "Другой терминал", status: "Не в сети", statusType: "attention",
                  rows: ["ID 7", "Принтер этикеток"] },
                { tag: "unknown kind shown as it is", props: { type: "laser" },
                  terminal: "Терминал: Касса 2", status: "В сети", statusType: "secondary",
                  rows: ["Касса 2", "laser", "Чеки, Бегунки"] }
            ]
        }

        function test_remotePrinter(data) {
            const card = make(remoteComponent, data.props)
            compare(findChild(card, "remoteprinter.terminal_badge").text, data.terminal)
            const status = findChild(card, "remoteprinter.status_badge")
            compare(status.text, data.status)
            compare(status.type, data.statusType)
            verify(!findChild(card, "devicecard.edit_button").visible)
            verify(findChild(card, "devicecard.arrow").visible, "always expandable")
            mouseClick(card, 300, 22)
            verify(card.isFullShow)
            const body = findChild(card, "devicecard.body")
            const shown = []
            let rowsHeight = 0
            for (let i = 0; i < body.children.length; ++i) {
                const child = body.children[i]
                if (child.objectName === "devicecard.info_row" && child.visible) {
                    shown.push(findChild(child, "devicecard.info_value").text)
                    rowsHeight += child.height
                }
            }
            compare(shown, data.rows)
            tryCompare(card, "height", 44 + 8 + rowsHeight)
            mouseClick(card, 300, 22)
            verify(!card.isFullShow)
        }

        function test_acquiringsViewForwards() {
            const view = createTemporaryObject(acquiringsViewComponent, scene, { model: acquirings })
            watch(view)
            compare(view.count, 1)
            waitForRendering(view)
            const list = findChild(view, "acquiringsview.list")
            const card = list.itemAtIndex(0)
            mouseClick(card, 100, 22)
            tryCompare(card, "height", 44 + 8 + 32 + 8)
            mouseClick(findChild(card, "acquiring.compare_button"))
            mouseClick(findChild(card, "devicecard.remove_button"))
            mouseClick(findChild(card, "devicecard.edit_button"))
            compare(args(actionSpy), [["a-1", "compare"]])
            compare(args(removeSpy), [["a-1", "Сбер"]])
            compare(args(editSpy), [["a-1"]])
        }

        function test_printersViewForwardsAndStacks() {
            const view = createTemporaryObject(printersViewComponent, scene, {
                model: printers,
                remoteModel: remotePrinters
            })
            verify(view)
            watch(view)
            const local = findChild(view, "printerwidget.printersview")
            const remote = findChild(view, "printerwidget.remoteprintersview")
            tryCompare(local, "count", 1)
            tryCompare(remote, "count", 1)
            compare(remote.y, local.height, "the other terminals' printers follow directly")
            verify(!findChild(view, "printersview.area").interactive)
            waitForRendering(view)
            const card = local.itemAtIndex(0)
            mouseClick(findChild(card, "devicecard.remove_button"))
            mouseClick(findChild(card, "devicecard.edit_button"))
            mouseClick(findChild(view, "printersview.task_manager_button"))
            compare(args(removeSpy), [["p-1", "Кухня"]])
            compare(args(editSpy), [["p-1"]])
            compare(taskSpy.count, 1)
            view.visibleTaskManagerButton = false
            const add = findChild(view, "printersview.add_button")
            compare(add.mapToItem(view, 0, 0).x + add.width, view.width - 24, "Добавить alone at the right edge")
            Screenshots.save(view, "printersview-" + (Theme.isDark ? "dark" : "light"))
        }
    }
}
