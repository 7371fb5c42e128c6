import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

// A host of the table panels: it answers a chosen table with its columns and rows, loading each
// table once, as a host that keeps what it has read would.
Item {
    id: scene
    width: 1024
    height: 768

    readonly property var database: ({
        "menu": { columns: ["id", "name", "price"], rows: scene.rowsOf(3, i => ({ id: i, name: "Блюдо " + i, price: 100 * i })) },
        "orders": { columns: ["uuid", "state", "json"], rows: scene.rowsOf(60, i => ({ uuid: "o-" + i, state: i % 3, json: "{\"table\":" + i + "}" })) },
        "logs": { columns: ["time", "tag", "text"], rows: scene.rowsOf(5, i => ({ time: "22:0" + i, tag: "[FLOW]", text: "<b>op=" + i + "</b>" })) }
    })
    property var loaded: ({})
    property var chosen: []

    function rowsOf(count, make) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push(make(i))
        return rows
    }

    function load(widget, name) {
        chosen.push(name)
        if (!loaded[name]) {
            const table = database[name]
            const columns = table.columns.map(c => "TableModelColumn { display: '" + c + "' }").join(" ")
            const model = Qt.createQmlObject("import Qt.labs.qmlmodels; TableModel { " + columns + " }", scene)
            model.rows = table.rows
            loaded[name] = model
        }
        widget.selectedTableColumns = database[name].columns
        widget.selectedTableData = loaded[name]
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
        id: dbComponent
        DBTableDataWidget {
            id: dbWidget
            height: frame.height
            dbTableNames: ["menu", "orders"]
            onTableSelected: table => scene.load(dbWidget, table)
        }
    }

    Component {
        id: logsComponent
        LogsDBViewWidget {
            id: logsWidget
            height: frame.height
            dbTableNames: ["logs"]
            onTableSelected: table => scene.load(logsWidget, table)
        }
    }

    SignalSpy { id: selectedSpy; signalName: "tableSelected" }

    TestCase {
        name: "DBTableDataWidget"
        when: windowShown

        function make(component, props) {
            scene.loaded = ({})
            scene.chosen = []
            const widget = createTemporaryObject(component, frame, props || {})
            verify(widget)
            selectedSpy.target = widget
            selectedSpy.clear()
            return widget
        }

        function choose(widget, index) {
            const combo = findChild(widget, "dbtablewidget.tables")
            mouseClick(combo)
            tryVerify(() => combo.popup.opened)
            const list = findChild(combo.popup.contentItem, "vlcombobox.list") || combo.popup.contentItem
            let row = null
            tryVerify(() => (row = list.itemAtIndex(index)) !== null)
            mouseClick(row)
            tryVerify(() => !combo.popup.visible)
        }

        function grid(widget) {
            return findChild(findChild(widget, "dbtablewidget.table"), "dbtable.grid")
        }

        function test_layout() {
            const widget = make(dbComponent)
            compare(widget.width, frame.width)
            compare(widget.radius, 12)
            const combo = findChild(widget, "dbtablewidget.tables")
            compare([combo.x, combo.y, combo.width, combo.height], [20, 20, frame.width - 100, 40])
            compare(combo.backgroundColor, Theme.colorBackgroundAdditive)
            const table = findChild(widget, "dbtablewidget.table")
            compare([table.x, table.y, table.width, table.height], [20, 80, frame.width - 40, frame.height - 150])
        }

        function test_nothingLoadedBeforeAChoice() {
            const widget = make(dbComponent)
            const combo = findChild(widget, "dbtablewidget.tables")
            compare(combo.displayText, "menu", "the first name shows until the user chooses")
            wait(0)
            compare(selectedSpy.count, 0)
            compare(grid(widget).rows, 0)
        }

        function test_choice_data() {
            return [
                { tag: "another table", pick: 1, name: "orders", rows: 60 },
                { tag: "the table already shown", pick: 0, name: "menu", rows: 3 }
            ]
        }

        function test_choice(data) {
            const widget = make(dbComponent)
            choose(widget, data.pick)
            compare(selectedSpy.count, 1)
            compare(selectedSpy.signalArguments[0][0], data.name)
            compare(findChild(widget, "dbtablewidget.tables").displayText, data.name)
            tryCompare(grid(widget), "rows", data.rows)
            compare(findChild(widget, "dbtable.header").model, scene.database[data.name].columns)
        }

        function test_sameTableTwiceGoesBackToTheTop() {
            const widget = make(dbComponent)
            choose(widget, 1)
            const view = grid(widget)
            tryCompare(view, "rows", 60)
            view.contentY = 900
            choose(widget, 1)
            compare(selectedSpy.count, 2)
            compare(scene.chosen, ["orders", "orders"])
            compare(view.contentY, view.originY)
        }

        function test_noNamesNoChoice() {
            const widget = make(dbComponent, { dbTableNames: [] })
            const combo = findChild(widget, "dbtablewidget.tables")
            compare(combo.displayText, "")
            mouseClick(combo)
            tryVerify(() => combo.popup.opened)
            const list = findChild(combo.popup.contentItem, "vlcombobox.list") || combo.popup.contentItem
            compare(list.count, 0)
            mouseClick(widget, widget.width / 2, widget.height - 20)
            tryVerify(() => !combo.popup.visible)
            compare(selectedSpy.count, 0)
        }

        function test_looks() {
            const widget = make(dbComponent)
            choose(widget, 1)
            tryCompare(grid(widget), "rows", 60)
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    DpiSettings.parentWidth = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "dbtablewidget-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
            DpiSettings.parentWidth = 0
        }
    }

    TestCase {
        name: "LogsDBViewWidget"
        when: windowShown

        function test_logTableShownAsPlainText() {
            scene.loaded = ({})
            const widget = createTemporaryObject(logsComponent, frame)
            selectedSpy.target = widget
            selectedSpy.clear()
            const combo = findChild(widget, "dbtablewidget.tables")
            compare([combo.x, combo.y, combo.width, combo.height], [20, 20, frame.width - 100, 40])
            mouseClick(combo)
            tryVerify(() => combo.popup.opened)
            const list = findChild(combo.popup.contentItem, "vlcombobox.list") || combo.popup.contentItem
            let row = null
            tryVerify(() => (row = list.itemAtIndex(0)) !== null)
            mouseClick(row)
            compare(selectedSpy.count, 1)
            compare(selectedSpy.signalArguments[0][0], "logs")
            const grid = findChild(widget, "dbtable.grid")
            tryCompare(grid, "rows", 5)
            let cell = null
            tryVerify(() => (cell = grid.itemAtCell(Qt.point(2, 0))) !== null)
            const text = findChild(cell, "dbtable.cell_text")
            compare(text.text, "<b>op=0</b>")
            compare(text.textFormat, Text.PlainText)
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    DpiSettings.parentWidth = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "logsdbviewwidget-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
            DpiSettings.parentWidth = 0
        }
    }
}
