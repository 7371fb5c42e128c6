import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

// A host of the SQL panel: it keeps the texts it was asked to run and answers each one later,
// when the test says so, with a result table or with the database's error text.
Item {
    id: scene
    width: 1024
    height: 768

    property var asked: []

    function answerRows(widget, columns, rows) {
        const model = Qt.createQmlObject("import Qt.labs.qmlmodels; TableModel { "
            + columns.map(c => "TableModelColumn { display: '" + c + "' }").join(" ") + " }", scene)
        model.rows = rows
        widget.isQuerySucess = true
        widget.resultQueryDataColumns = columns
        widget.resultQueryDataModel = model
    }

    function answerError(widget, error) {
        widget.isQuerySucess = false
        widget.queryError = error
        widget.resultQueryDataColumns = []
        widget.resultQueryDataModel = []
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
        SqlQueryWidget {
            height: frame.height
            onNeedExecuteQuery: query => scene.asked.push(query)
        }
    }

    TestCase {
        name: "SqlQueryWidget"
        when: windowShown

        function make() {
            scene.asked = []
            const widget = createTemporaryObject(widgetComponent, frame)
            verify(widget)
            return widget
        }

        function type(widget, text) {
            const area = findChild(widget, "sqlquerywidget.query").textArea
            mouseClick(area, 10, 10)
            tryVerify(() => area.activeFocus)
            for (const c of text) {
                if (c === "\n")
                    keyClick(Qt.Key_Return)
                else
                    keyClick(c)
            }
        }

        function run(widget) {
            mouseClick(findChild(widget, "sqlquerywidget.run_button"))
        }

        function test_layout() {
            const widget = make()
            compare(widget.width, frame.width)
            compare(widget.radius, 12)
            const query = findChild(widget, "sqlquerywidget.query")
            compare([query.x, query.y, query.width, query.areaHeight], [20, 20, frame.width - 80, 150])
            compare(query.areaColor, Theme.colorBackgroundAdditive)
            compare(query.textArea.placeholderText, "Введите ваш SQL запрос...")
            const result = findChild(widget, "sqlquerywidget.result")
            compare([result.x, result.y, result.width, result.height], [20, 185, frame.width - 40, 30])
            compare(result.font.pixelSize, 18)
            const table = findChild(widget, "sqlquerywidget.table")
            compare([table.x, table.y, table.width, table.height], [20, 220, frame.width - 40, frame.height - 400])
            const footer = findChild(widget, "sqlquerywidget.footer")
            compare([footer.y, footer.height], [frame.height - 104, 104])
            const button = findChild(widget, "sqlquerywidget.run_button")
            compare(button.text, "Выполнить")
            const right = button.mapToItem(footer, button.width, 0).x
            compare(right, footer.width - 24)
        }

        function test_runsTheTextAsTyped_data() {
            return [
                { tag: "one line", text: "select count(*) from orders" },
                { tag: "lines and blanks kept", text: "  select *\n  from menu ;  " },
                { tag: "empty area", text: "" }
            ]
        }

        function test_runsTheTextAsTyped(data) {
            const widget = make()
            type(widget, data.text)
            run(widget)
            compare(scene.asked, [data.text])
            compare(findChild(widget, "sqlquerywidget.query").text, data.text, "the area keeps the text")
        }

        function test_resultLine_data() {
            return [
                { tag: "before any query", success: false, error: undefined, text: "Fail: ", red: true },
                { tag: "error text", success: false, error: "no such table: ordrs", text: "Fail: no such table: ordrs", red: true },
                { tag: "error with markup", success: false, error: "near \"<b>\": syntax error", text: "Fail: near \"<b>\": syntax error", red: true },
                { tag: "success whatever the error", success: true, error: "stale error", text: "Success", red: false }
            ]
        }

        function test_resultLine(data) {
            const widget = make()
            if (data.error !== undefined || data.success) {
                widget.queryError = data.error
                widget.isQuerySucess = data.success
            }
            const result = findChild(widget, "sqlquerywidget.result")
            compare(result.visible, true)
            compare(result.text, data.text)
            compare(result.textFormat, Text.PlainText)
            compare(result.color, data.red ? Theme.colorRed : Theme.colorGreen)
        }

        function test_lastResultStaysUntilTheHostAnswers() {
            const widget = make()
            type(widget, "select id, name from menu")
            run(widget)
            scene.answerRows(widget, ["id", "name"], [{ id: 1, name: "Чай" }, { id: 2, name: "Кофе" }])
            const grid = findChild(findChild(widget, "sqlquerywidget.table"), "dbtable.grid")
            tryCompare(grid, "rows", 2)
            run(widget)
            compare(scene.asked.length, 2)
            compare(findChild(widget, "sqlquerywidget.result").text, "Success")
            compare(grid.rows, 2)
            scene.answerError(widget, "database is locked")
            compare(findChild(widget, "sqlquerywidget.result").text, "Fail: database is locked")
            tryCompare(grid, "rows", 0)
        }

        function test_longTextRefusedWhole() {
            const widget = make()
            const query = findChild(widget, "sqlquerywidget.query")
            query.text = "x".repeat(9999)
            type(widget, "")
            query.textArea.cursorPosition = 9999
            keyClick("a")
            compare(query.text.length, 10000)
            keyClick("b")
            compare(query.text.length, 10000, "a change past 10000 characters is undone")
            run(widget)
            compare(scene.asked[0].length, 10000)
            compare(scene.asked[0].slice(-2), "xa")
        }

        function test_looks() {
            const widget = make()
            const shots = [
                { name: "fail", answer: () => scene.answerError(widget, "no such table: ordrs") },
                { name: "success", answer: () => scene.answerRows(widget, ["id", "name", "data"],
                      [{ id: 1, name: "Чай", data: "{\"size\":300}" }, { id: 2, name: "Кофе", data: "{}" }]) }
            ]
            type(widget, "select id, name, data\nfrom menu")
            for (const shot of shots) {
                shot.answer()
                for (const width of [1024, 1280]) {
                    for (const theme of ["dark", "light"]) {
                        Theme.theme = theme
                        scene.width = width
                        DpiSettings.parentWidth = width
                        waitForRendering(scene)
                        Screenshots.save(scene, "sqlquerywidget-" + shot.name + "-" + width + "-" + theme)
                    }
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
            DpiSettings.parentWidth = 0
        }
    }
}
