import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

Item {
    id: scene
    width: 1280
    height: 1000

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
        index: 0, isBusy: false, isConnected: true, lastSuccessConnectionAt: 0, legalEntityName: "ООО Ромашка",
        modelCode: 57, name: "Касса 1", networkError: "", notSentCount: 0, ofdError: "", ofdName: "Такском",
        receiptLineLength: 48, receiptLineLengthPix: 576, registrationNumber: "0001", serialNumber: "00106700",
        shiftStateName: "opened", type: "atol", uuid: "kkt-1"
    })

    Component {
        id: kktComponent
        KktDelegate { width: 1200 }
    }

    Component {
        id: remoteComponent
        RemoteKktDelegate {
            width: 1200
            deviceModel: "Штрих-М"
            index: 0
            isOnline: true
            legalEntityName: "ИП Иванов"
            name: "Бар"
            ownerTerminalName: "Касса 2"
            serialNumber: "123"
            shiftStateName: "expired"
            terminalUserId: 5
            uuid: "remote-kkt"
        }
    }

    Component {
        id: viewComponent
        KktsView {
            width: 1280
            height: 900
        }
    }

    ListModel { id: registers }
    ListModel { id: remoteRegisters }

    SignalSpy { id: spyA }
    SignalSpy { id: spyB }

    TestCase {
        name: "Registers"
        when: windowShown

        function make(props) {
            const card = createTemporaryObject(kktComponent, scene, Object.assign({}, scene.register, props || {}))
            verify(card)
            return card
        }

        function shownButtons(card) {
            const row = findChild(card, "devicecard.actions")
            const names = []
            for (let i = 0; i < row.children.length; ++i)
                if (row.children[i].visible)
                    names.push(row.children[i].text)
            return names
        }

        function shownRows(card) {
            const body = findChild(card, "devicecard.body")
            const rows = []
            for (let i = 0; i < body.children.length; ++i) {
                const child = body.children[i]
                if (child.objectName === "devicecard.info_row" && child.visible)
                    rows.push(child)
            }
            return rows
        }

        function test_shiftStates_data() {
            return [
                { tag: "opened", state: "opened", text: "Открыта", red: false,
                  buttons: ["Закрыть смену", "Диагностика ОФД", "X-отчет", "Массовые операции"] },
                { tag: "expired", state: "expired", text: "Смена истекла", red: true,
                  buttons: ["Закрыть смену", "Диагностика ОФД", "X-отчет", "Массовые операции"] },
                { tag: "closed", state: "closed", text: "Закрыта", red: false,
                  buttons: ["Открыть смену", "Диагностика ОФД", "X-отчет", "Массовые операции", "Синхронизировать время"] },
                { tag: "other letter case", state: "Opened", text: "Opened", red: false,
                  buttons: ["Открыть смену", "Диагностика ОФД", "X-отчет", "Массовые операции", "Синхронизировать время"] }
            ]
        }

        function test_shiftStates(data) {
            const card = make({ shiftStateName: data.state })
            compare(shownButtons(card), data.buttons)
            const first = findChild(shownRows(card)[0], "devicecard.info_value")
            compare(first.text, data.text)
            verify(Qt.colorEqual(first.color, data.red ? Theme.colorRed : Theme.colorTextPrimary))
        }

        function test_timeRows_data() {
            return [
                { tag: "no times", validity: 0, connection: 0, rows: 15 },
                { tag: "text that is no number", validity: "никогда", connection: -5, rows: 15 },
                { tag: "both times", validity: 1893456000, connection: 1700000000, rows: 17 }
            ]
        }

        function test_timeRows(data) {
            const card = make({ fnValidityDate: data.validity, lastSuccessConnectionAt: data.connection })
            const rows = shownRows(card)
            compare(rows.length, data.rows)
            if (data.rows === 17) {
                compare(findChild(rows[9], "devicecard.info_value").text,
                        new Date(1893456000 * 1000).toLocaleString(Qt.locale(), "hh:mm dd.MM.yyyy"))
                mouseClick(card, 600, 22)
                let sum = 0
                for (const row of rows)
                    sum += row.height
                tryCompare(card, "height", 44 + 8 + 48 + sum)
                waitForRendering(scene)
                Screenshots.save(card, "kkt-expanded")
            }
        }

        function test_headerBadgesAndButtons() {
            const card = make({ isConnected: false, legalEntityName: "" })
            const connection = findChild(card, "kkt.connection_badge")
            compare(connection.text, "Не подключен")
            compare(connection.type, "attention")
            verify(!findChild(card, "kkt.legal_entity_badge").visible)
            verify(findChild(card, "devicecard.arrow").visible, "always expandable")
            spyA.target = card
            spyA.signalName = "editClicked"
            spyA.clear()
            spyB.target = card
            spyB.signalName = "xReportClicked"
            spyB.clear()
            mouseClick(findChild(card, "devicecard.edit_button"))
            compare(spyA.signalArguments[0][0], "kkt-1")
            compare(card.isFullShow, false)
            mouseClick(card, 600, 22)
            tryCompare(card, "height", 44 + 8 + 48 + shownRows(card).reduce((s, r) => s + r.height, 0))
            mouseClick(findChild(card, "kkt.x_report_button"))
            compare(spyB.count, 1)
            compare(spyB.signalArguments[0].length, 0)
        }

        function test_remote_data() {
            return [
                { tag: "online, expired", props: {}, shift: "Смена истекла", shiftType: "warning", shiftShown: true,
                  rows: ["Касса 2", "ИП Иванов", "123", "Смена истекла"] },
                { tag: "online, closed", props: { shiftStateName: "closed" }, shift: "Закрыта", shiftType: "attention", shiftShown: true,
                  rows: ["Касса 2", "ИП Иванов", "123", "Закрыта"] },
                { tag: "offline hides the shift", props: { isOnline: false }, shiftShown: false,
                  rows: ["Касса 2", "ИП Иванов", "123"] },
                { tag: "offline, nothing known", props: { isOnline: false, legalEntityName: "", serialNumber: "", ownerTerminalName: "" },
                  shiftShown: false, rows: ["ID 5"] }
            ]
        }

        function test_remote(data) {
            const card = createTemporaryObject(remoteComponent, scene, data.props)
            const shift = findChild(card, "remotekkt.shift_badge")
            compare(shift.visible, data.shiftShown)
            if (data.shiftShown) {
                compare(shift.text, data.shift)
                compare(shift.type, data.shiftType)
            }
            compare(shownRows(card).map(r => findChild(r, "devicecard.info_value").text), data.rows)
            verify(!findChild(card, "devicecard.edit_button").visible)
            compare(findChild(card, "remotekkt.terminal_badge").text,
                    data.props.ownerTerminalName === "" ? "Другой терминал" : "Терминал: Касса 2")
        }

        function test_viewForwardsWithTheUuid() {
            registers.clear()
            registers.append(Object.assign({}, scene.register, { uuid: "k-1", name: "Касса 1", shiftStateName: "closed" }))
            remoteRegisters.clear()
            remoteRegisters.append({ deviceModel: "Штрих", index: 0, isOnline: false, legalEntityName: "", name: "Бар",
                                     ownerTerminalName: "", serialNumber: "", shiftStateName: "", terminalUserId: 9, uuid: "r-1" })
            const view = createTemporaryObject(viewComponent, scene, { model: registers, remoteModel: remoteRegisters })
            const local = findChild(view, "kktwidget.kktview")
            const remote = findChild(view, "kktwidget.remotekktview")
            tryCompare(local, "count", 1)
            tryCompare(remote, "count", 1)
            const card = local.itemAtIndex(0)
            spyA.target = view
            spyA.signalName = "syncTime"
            spyA.clear()
            spyB.target = view
            spyB.signalName = "removeClicked"
            spyB.clear()
            mouseClick(card, 600, 22)
            tryCompare(card, "isFullShow", true)
            tryCompare(card, "height", 44 + 8 + 48 + shownRows(card).reduce((s, r) => s + r.height, 0))
            mouseClick(findChild(card, "kkt.sync_time_button"))
            mouseClick(findChild(card, "devicecard.remove_button"))
            compare(spyA.signalArguments[0][0], "k-1")
            compare(spyB.signalArguments[0][0], "k-1")
            compare(spyB.signalArguments[0][1], "Касса 1")
            verify(findChild(view, "settingspage.button_add").visible)
            waitForRendering(view)
            Screenshots.save(view, "kktsview")
        }
    }
}
