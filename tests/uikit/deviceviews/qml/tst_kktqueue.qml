import QtQuick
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

    ListModel { id: tasks }

    Component {
        id: listComponent
        ListView {
            id: list
            width: scene.width
            height: scene.height
            currentIndex: -1
            model: tasks
            delegate: KktTaskDelegate {
                onClicked: list.currentIndex = list.currentIndex === index ? -1 : index
            }
        }
    }

    Component {
        id: diagnosticsComponent
        KktsDiagnosticsView {
            width: scene.width
            height: scene.height
        }
    }

    SignalSpy { id: repeatSpy; signalName: "repeatClicked" }
    SignalSpy { id: backSpy; signalName: "backClicked" }

    function task(fields) {
        return Object.assign({ uuid: "t-1", canRepeat: false, errorCode: 0, errorMessage: "", isCompleted: true,
                               jsonAnswer: "", jsonTask: "{\"type\":\"openShift\"}", kktName: "Касса 1",
                               taskName: "OpenShift", updatedAt: 1700000000 }, fields)
    }

    TestCase {
        name: "KktTaskRow"
        when: windowShown

        function makeList(rows) {
            tasks.clear()
            for (const r of rows)
                tasks.append(task(r))
            const list = createTemporaryObject(listComponent, scene)
            verify(list)
            tryCompare(list, "count", rows.length)
            return list
        }

        function test_taskCaption_data() {
            return [
                { tag: "open shift", name: "OpenShift", text: "Открытие смены" },
                { tag: "status query", name: "getDeviceStatus", text: "Запрос состояния ККТ" },
                { tag: "status query, capital", name: "GetDeviceStatus", text: "GetDeviceStatus" },
                { tag: "km buffer", name: "ClearKmBuffer", text: "Очистить таблицу проверенных КМ ФН-М" },
                { tag: "table data", name: "GetTableData", text: "Получение информации о ФН" },
                { tag: "unknown", name: "Reboot", text: "Reboot" },
                { tag: "object member name", name: "toString", text: "toString" }
            ]
        }

        function test_taskCaption(data) {
            const list = makeList([{ taskName: data.name }])
            compare(findChild(list.itemAtIndex(0), "kkttask.task").text, data.text)
        }

        function test_statusAndRepeat_data() {
            return [
                { tag: "done", isCompleted: true, canRepeat: false, badge: "Выполнена", type: "secondary" },
                { tag: "failed, repeatable", isCompleted: false, canRepeat: true, badge: "Не выполнена", type: "attention" },
                { tag: "failed sale", isCompleted: false, canRepeat: false, badge: "Не выполнена", type: "attention" }
            ]
        }

        function test_statusAndRepeat(data) {
            const list = makeList([{ isCompleted: data.isCompleted, canRepeat: data.canRepeat }])
            const row = list.itemAtIndex(0)
            const badge = findChild(row, "kkttask.status_badge")
            compare(badge.text, data.badge)
            compare(badge.type, data.type)
            compare(findChild(row, "kkttask.repeat_button").visible, data.canRepeat)
            const arrow = findChild(row, "kkttask.arrow")
            const rightEdge = arrow.mapToItem(row, arrow.width, 0).x
            fuzzyCompare(rightEdge, row.width - 8, 1, "the arrow stays at the right end")
        }

        function test_oneRowExpanded() {
            const list = makeList([{ uuid: "a", canRepeat: true, isCompleted: false }, { uuid: "b" }])
            const first = list.itemAtIndex(0)
            const second = list.itemAtIndex(1)
            compare(first.height, 64)
            mouseClick(findChild(first, "kkttask.arrow"))
            compare(list.currentIndex, 0)
            compare(findChild(first, "kkttask.arrow").rotation, 180)
            tryVerify(() => first.height > 64)
            repeatSpy.target = first
            repeatSpy.clear()
            mouseClick(findChild(first, "kkttask.repeat_button"))
            compare(repeatSpy.count, 1)
            compare(repeatSpy.signalArguments[0][0], "a")
            compare(list.currentIndex, 0, "repeating does not move the expansion")
            mouseClick(findChild(second, "kkttask.arrow"))
            compare(list.currentIndex, 1)
            tryCompare(first, "height", 64)
            mouseClick(findChild(second, "kkttask.arrow"))
            compare(list.currentIndex, -1)
            tryCompare(second, "height", 64)
        }

        function test_detailLines_data() {
            return [
                { tag: "bare", errorCode: 0, errorMessage: "ошиб", jsonAnswer: "", lines: [false, false, true, false] },
                { tag: "error", errorCode: 12, errorMessage: "Нет бумаги", jsonAnswer: "{}", lines: [true, true, true, false] },
                { tag: "three-letter answer", errorCode: 0, errorMessage: "", jsonAnswer: "abc", lines: [false, false, true, true] },
                { tag: "empty object value", errorCode: 0, errorMessage: "", jsonAnswer: {}, lines: [false, false, true, false] },
                { tag: "null value", errorCode: 0, errorMessage: "", jsonAnswer: null, lines: [false, false, true, false] },
                { tag: "object value", errorCode: 0, errorMessage: "", jsonAnswer: { ok: true }, lines: [false, false, true, true] }
            ]
        }

        function test_detailLines(data) {
            const list = makeList([{ errorCode: data.errorCode, errorMessage: data.errorMessage }])
            const row = list.itemAtIndex(0)
            row.jsonAnswer = data.jsonAnswer
            const names = ["kkttask.error_code", "kkttask.error_message", "kkttask.command", "kkttask.answer"]
            for (let i = 0; i < names.length; ++i)
                compare(findChild(row, names[i]).visible, data.lines[i], names[i])
        }

        function test_markupIsNotRendered() {
            const list = makeList([{ errorCode: 5, errorMessage: "<b>Сбой</b> <img src=x>",
                                     jsonTask: "{\"text\":\"<i>чек</i>\"}" }])
            const row = list.itemAtIndex(0)
            const message = findChild(findChild(row, "kkttask.error_message"), "kkttask.detail_value")
            compare(message.textFormat, Text.PlainText)
            compare(message.text, "<b>Сбой</b> <img src=x>")
            const command = findChild(findChild(row, "kkttask.command"), "kkttask.detail_value")
            verify(command.text.indexOf("&lt;i&gt;") >= 0, "JSON is escaped before it is coloured")
            verify(command.text.indexOf("<i>") < 0)
        }

        function test_looks() {
            const list = makeList([
                { uuid: "a", taskName: "Sell", isCompleted: false, errorCode: 3, errorMessage: "Смена превысила 24 часа",
                  jsonAnswer: "{\"error\":3,\"description\":\"Смена превысила 24 часа\"}" },
                { uuid: "b", taskName: "getDeviceStatus", canRepeat: true, isCompleted: false },
                { uuid: "c", taskName: "CloseShift", kktName: "Касса в баре" }
            ])
            list.currentIndex = 0
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    list.width = width
                    const row = list.itemAtIndex(0)
                    tryVerify(() => row.height === 64 + 16 + findChild(row, "kkttask.details").height + 28)
                    waitForRendering(scene)
                    Screenshots.save(scene, "kkttasks-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }

    TestCase {
        name: "KktDiagnostics"
        when: windowShown

        function make(props) {
            const view = createTemporaryObject(diagnosticsComponent, scene, props || {})
            verify(view)
            return view
        }

        function test_defaults() {
            const view = make()
            compare(view.model.length, 11)
            compare(view.model[2].value, "-")
            compare(view.model[3].value, "0")
            compare(view.model[10].key, "Контейнер для отправки пуст")
            compare(view.model[10].value, "Нет")
        }

        function test_dateRows_data() {
            return [
                { tag: "connection", props: { lastSuccessConnectionDateTime: "2026-03-05T14:07:00" },
                  keys: ["Дата и время последнего успешного соединения с ОФД"] },
                { tag: "all three", props: { lastSuccessKeysUpdate: "2026-01-02T08:00:00",
                                            notSentFirstDocDateTime: "2026-03-04T10:00:00",
                                            lastSuccessConnectionDateTime: "2026-03-05T14:07:00" },
                  keys: ["Дата и время последнего успешного соединения с ОФД", "Дата и время первого неотправленного ФД",
                         "Дата и время последнего успешного обновления ключей"] },
                { tag: "empty", props: { notSentFirstDocDateTime: "" }, keys: [] }
            ]
        }

        function test_dateRows(data) {
            const view = make(data.props)
            compare(view.model.length, 11 + data.keys.length)
            for (let i = 0; i < data.keys.length; ++i)
                compare(view.model[11 + i].key, data.keys[i])
            if (data.props.lastSuccessConnectionDateTime)
                compare(view.model[11].value,
                        new Date("2026-03-05T14:07:00").toLocaleString(Qt.locale(), "dd MMM hh:mm"))
        }

        // A second run with unchanged base values shows the new dates only, never the old beside them.
        function test_repeatedRunsDoNotPileUp() {
            const view = make({ notSentCount: 2 })
            view.lastSuccessConnectionDateTime = "2026-03-05T14:07:00"
            view.lastSuccessConnectionDateTime = "2026-03-06T09:30:00"
            compare(view.model.length, 12)
            compare(view.model[11].value, new Date("2026-03-06T09:30:00").toLocaleString(Qt.locale(), "dd MMM hh:mm"))
            view.lastSuccessConnectionDateTime = ""
            compare(view.model.length, 11)
            view.notSentFirstDocDateTime = "2026-03-04T10:00:00"
            view.notSentCount = 3
            compare(view.model.length, 12, "a base change keeps the current date")
            compare(view.model[0].value, "3")
            const list = findChild(view, "kktdiagnostics.list")
            tryCompare(list, "count", 12)
        }

        function test_backAndPlainTexts() {
            const view = make({ networkDescription: "<b>нет сети</b>", dataForSendIsEmpty: true })
            backSpy.target = view
            backSpy.clear()
            mouseClick(findChild(view, "kktdiagnostics.back_button"))
            compare(backSpy.count, 1)
            compare(view.model[10].value, "Да")
            const list = findChild(view, "kktdiagnostics.list")
            tryVerify(() => list.itemAtIndex(2) !== null)
            const value = findChild(list.itemAtIndex(2), "kktdiagnostics.value")
            compare(value.text, "<b>нет сети</b>")
            compare(value.textFormat, Text.PlainText)
        }

        function test_looks() {
            const view = make({ notSentCount: 14, notSentFirstDocNumber: 2031, networkDescription: "Нет соединения с сервером ОФД",
                                networkCode: 2, lastSuccessConnectionDateTime: "2026-03-05T14:07:00",
                                notSentFirstDocDateTime: "2026-03-05T15:10:00" })
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "kktdiagnostics-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }
}
