import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

// A host of the performance page: a press on the test button starts its "test", which answers
// on the next turn of the event loop with the scores below.
Item {
    id: scene
    width: 1024
    height: 768

    readonly property var results: [
        { name: "Один поток", db_test: 120, calc_test: "95", list_test: 140, full: 355 },
        { db_test: 210, calc_test: 180, list_test: 260, full: 650 },
        { name: "<b>Все потоки</b>", calc_test: 700, list_test: 820, full: 1520 }
    ]
    property int runs: 0

    function finishTest(widget) {
        widget.threadCount = 8
        widget.totalScore = 452
        widget.threadInfo = results
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colorBackgroundMain
    }

    Item {
        id: frame
        x: 24
        y: 24
        width: scene.width - 48
        height: scene.height - 48
    }

    Component {
        id: widgetComponent
        DeviceSecretMenuWidget {
            id: widget
            width: frame.width
            height: frame.height
            onLaunchTestClicked: {
                scene.runs += 1
                Qt.callLater(scene.finishTest, widget)
            }
        }
    }

    TestCase {
        name: "DeviceSecretMenuWidget"
        when: windowShown

        function make(props) {
            scene.runs = 0
            const widget = createTemporaryObject(widgetComponent, frame, props || {})
            verify(widget)
            return widget
        }

        function summary(widget) {
            return ["devicesecretmenu.list", "devicesecretmenu.divider", "devicesecretmenu.threads",
                    "devicesecretmenu.total", "devicesecretmenu.verdict"].map(n => findChild(widget, n))
        }

        function cells(widget, index) {
            const list = findChild(widget, "devicesecretmenu.list")
            let row = null
            tryVerify(() => (row = list.itemAtIndex(index)) !== null, 1000, "row " + index)
            return ["devicetest.name", "devicetest.db", "devicetest.calc", "devicetest.list", "devicetest.full"]
                .map(n => findChild(row, n).text)
        }

        function test_verdict_data() {
            return [
                { tag: "no result", score: 0, text: "Неизвестно", color: "colorTextPrimary" },
                { tag: "501", score: 501, text: "Отлично", color: "colorGreen" },
                { tag: "500", score: 500, text: "Хорошо", color: "colorBrand" },
                { tag: "400", score: 400, text: "Хорошо", color: "colorBrand" },
                { tag: "399", score: 399, text: "Удовлетворительно", color: "colorOrange" },
                { tag: "200", score: 200, text: "Удовлетворительно", color: "colorOrange" },
                { tag: "199", score: 199, text: "Плохо", color: "colorRed" },
                { tag: "1", score: 1, text: "Плохо", color: "colorRed" },
                { tag: "negative", score: -5, text: "Плохо", color: "colorRed" },
                { tag: "text 450", score: "450", text: "Хорошо", color: "colorBrand" },
                { tag: "text 500.5", score: "500.5", text: "Отлично", color: "colorGreen" },
                { tag: "not a number", score: "быстро", text: "Плохо", color: "colorRed" }
            ]
        }

        function test_verdict(data) {
            const widget = make()
            const answer = widget.resultAnswer(data.score)
            compare(answer.text, data.text)
            compare(answer.color, Theme[data.color])
            if (typeof data.score === "number") {
                widget.totalScore = data.score
                widget.threadInfo = scene.results
                const verdict = findChild(widget, "devicesecretmenu.verdict")
                tryCompare(verdict, "visible", true)
                compare(verdict.text, data.text)
                compare(verdict.color, Theme[data.color])
            }
        }

        function test_waitsForResults() {
            const widget = make()
            compare(findChild(widget, "devicesecretmenu.title").text, "Производительность")
            for (const item of summary(widget))
                compare(item.visible, false, item.objectName)
            compare(findChild(widget, "devicesecretmenu.panel").height, frame.height - 104)
        }

        function test_button_data() {
            return [
                { tag: "disabled", enabled: false, runs: 0 },
                { tag: "enabled", enabled: true, runs: 1 }
            ]
        }

        function test_button(data) {
            const widget = make({ enabledButton: data.enabled })
            const button = findChild(widget, "devicesecretmenu.test_button")
            compare(button.text, "Тестировать")
            mouseClick(button)
            compare(scene.runs, data.runs)
            if (data.runs === 0) {
                wait(0)
                compare(widget.threadInfo.length, 0)
                return
            }
            const list = findChild(widget, "devicesecretmenu.list")
            tryCompare(list, "count", 3)
            for (const item of summary(widget))
                compare(item.visible, true, item.objectName)
            compare(findChild(widget, "devicesecretmenu.threads").text, "Количество потоков: 8")
            compare(findChild(widget, "devicesecretmenu.total").text, "Всего: 452")
            compare(findChild(widget, "devicesecretmenu.verdict").text, "Хорошо")
        }

        function test_rows() {
            const widget = make({ enabledButton: true })
            mouseClick(findChild(widget, "devicesecretmenu.test_button"))
            tryCompare(findChild(widget, "devicesecretmenu.list"), "count", 3)
            const header = findChild(widget, "devicesecretmenu.header")
            compare(findChild(header, "devicetest.name").visible, false)
            compare(["devicetest.db", "devicetest.calc", "devicetest.list", "devicetest.full"]
                    .map(n => findChild(header, n).text), ["Базы данных", "Расчеты", "Списки", "Общие баллы"])
            compare(cells(widget, 0), ["Один поток", "120", "95", "140", "355"])
            compare(cells(widget, 1), ["Название режима", "210", "180", "260", "650"])
            compare(cells(widget, 2), ["<b>Все потоки</b>", "0", "700", "820", "1520"])
            const name = findChild(findChild(widget, "devicesecretmenu.row_2"), "devicetest.name")
            compare(name.textFormat, Text.PlainText)
        }

        // Results the host already holds when the page is made are shown as they are, not as zeros.
        function test_resultsGivenAtCreation() {
            const widget = make({ threadInfo: scene.results, totalScore: 355, threadCount: 1 })
            tryCompare(findChild(widget, "devicesecretmenu.list"), "count", 3)
            compare(cells(widget, 0), ["Один поток", "120", "95", "140", "355"])
            compare(findChild(widget, "devicesecretmenu.verdict").text, "Удовлетворительно")
        }

        function test_looks() {
            const widget = make({ enabledButton: true })
            for (const stage of ["waiting", "results"]) {
                if (stage === "results") {
                    mouseClick(findChild(widget, "devicesecretmenu.test_button"))
                    tryCompare(findChild(widget, "devicesecretmenu.list"), "count", 3)
                }
                for (const width of [1024, 1280]) {
                    for (const theme of ["dark", "light"]) {
                        Theme.theme = theme
                        scene.width = width
                        DpiSettings.parentWidth = width
                        waitForRendering(scene)
                        Screenshots.save(scene, "devicesecretmenu-" + stage + "-" + width + "-" + theme)
                    }
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
            DpiSettings.parentWidth = 0
        }
    }
}
