import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest

// The menu page over a long menu: a thousand dishes outside every category, shown at the top level
// below the demonstration point's categories. The dish grid makes tiles only for the rows inside
// the page's scrolling area (and its cache buffer), wherever the area is scrolled, and the last
// dish can be scrolled to and added by a touch.
Item {
    id: window
    width: 375
    height: 812

    StackView {
        id: rootStack
        width: DpiSettings.scaling(375)
        height: DpiSettings.scaling(812)
    }

    Component {
        id: pageComponent
        MenuPage {}
    }

    SignalSpy { id: adds }

    TestCase {
        id: testCase
        name: "MenuGrid"
        when: windowShown

        readonly property int dishes: 1000
        readonly property int firstId: 1001
        property var page: null
        readonly property var pageModel: AppCore.menuPage

        function sqlOk(statement, values) {
            const rows = TestCore.sql(statement, values || [])
            verify(rows.length === 0 || rows[0].error === undefined, statement + " → " + JSON.stringify(rows))
            return rows
        }

        function flowOk(name, args) {
            const answer = TestCore.dispatch(name, args || {})
            verify(answer.ok, name + " → " + JSON.stringify(answer))
            return answer
        }

        function find(name) {
            const item = findChild(page, name)
            verify(item !== null, "no " + name)
            return item
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            sqlOk("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                  + " INSERT INTO menu (id, uuid, category_id, name, price, is_bulk, is_active, is_free_price,"
                  + " sort_position, created_at, updated_at)"
                  + " SELECT i, 'long-menu-' || i, NULL, 'Блюдо ' || i, 100 * i, 0, 1, 0, i, 0, 0 FROM n",
                  [firstId, firstId + dishes - 1])
            sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            flowOk("init_user_flow", { "code": "3582" })
            // The rows were written behind the core's back: its lists read them again.
            AppCore.env.updateModel("menu")
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            page = pageComponent.createObject(window)
            rootStack.push(page)
            tryCompare(page, "visible", true)
            const grid = find("menupage.menuView")
            tryCompare(grid, "count", dishes, 10000)
            // Laid out: the page's content holds every row of the grid.
            tryVerify(function () {
                return grid.height >= Math.ceil(dishes / grid.columnCount) * grid.cellHeight - 1
                    && find("menupage.menu_flickable").contentHeight > grid.height
            }, 10000)
        }

        function cleanup() {
            page.searchInput.text = ""
            page.resetModes()
            UiSettings.menuColumnCount = 3
        }

        // The tiles the grid has made, wherever they are.
        function madeTiles(grid) {
            let made = 0
            const children = grid.contentItem.children
            for (let i = 0; i < children.length; ++i)
                if (children[i].menuId !== undefined)
                    ++made
            return made
        }

        // The most tiles the rows of the area's window and of the cache buffer on both sides can
        // hold, a row more at either end for rows cut by an edge.
        function tileBound(grid, flick) {
            const rows = Math.ceil(flick.height / grid.cellHeight) + 2 * Math.ceil(grid.cacheBuffer / grid.cellHeight) + 2
            return rows * grid.columnCount
        }

        // Every dish whose cell the area's window shows has its tile, in its cell.
        function verifyWindowFilled(grid, flick) {
            grid.forceLayout()
            const top = Math.max(0, grid.mapFromItem(flick, 0, 0).y)
            const bottom = Math.min(grid.height, grid.mapFromItem(flick, 0, flick.height).y)
            verify(bottom > top, "the grid is out of sight")
            const first = Math.floor(top / grid.cellHeight) * grid.columnCount
            const last = Math.min(grid.count - 1, Math.ceil(bottom / grid.cellHeight) * grid.columnCount - 1)
            for (let i = first; i <= last; ++i) {
                const tile = grid.itemAtIndex(i)
                verify(tile !== null, "no tile for row " + i + " in the window " + top + "–" + bottom)
                const place = tile.mapToItem(grid, 0, 0)
                fuzzyCompare(place.x, (i % grid.columnCount) * grid.cellWidth, 0.5)
                fuzzyCompare(place.y, Math.floor(i / grid.columnCount) * grid.cellHeight, 0.5)
            }
        }

        function scrollTo(flick, contentY) {
            flick.contentY = contentY
            waitForRendering(flick)
        }

        function endOf(flick) {
            return flick.contentHeight + flick.bottomMargin - flick.height
        }

        function test_tilesOnlyForWhatIsInSight_data() {
            return [
                { tag: "two columns", columns: 2 },
                { tag: "three columns", columns: 3 },
                { tag: "five columns", columns: 5 }
            ]
        }

        function test_tilesOnlyForWhatIsInSight(data) {
            UiSettings.menuColumnCount = data.columns
            const grid = find("menupage.menuView")
            const flick = find("menupage.menu_flickable")
            compare(grid.count, dishes)
            verify(find("menupage.category_view").visible)
            scrollTo(flick, 0)
            // The grid stays as tall as all of its rows; the page scrolls over it.
            fuzzyCompare(grid.height, Math.ceil(dishes / data.columns) * grid.cellHeight, 1)
            verify(flick.contentHeight > grid.height)

            const bound = tileBound(grid, flick)
            verify(bound < dishes / 4, "bound " + bound)
            verifyWindowFilled(grid, flick)
            tryVerify(function () { return madeTiles(grid) <= bound }, 5000, "made " + madeTiles(grid) + " > " + bound)

            scrollTo(flick, endOf(flick) / 2)
            verifyWindowFilled(grid, flick)
            verify(grid.itemAtIndex(0) === null)
            verify(grid.itemAtIndex(dishes - 1) === null)
            tryVerify(function () { return madeTiles(grid) <= bound }, 5000, "made " + madeTiles(grid) + " > " + bound)

            scrollTo(flick, endOf(flick))
            verifyWindowFilled(grid, flick)
            tryVerify(function () { return madeTiles(grid) <= bound }, 5000, "made " + madeTiles(grid) + " > " + bound)
            const last = grid.itemAtIndex(dishes - 1)
            verify(last !== null)
            compare(last.name, "Блюдо " + (firstId + dishes - 1))
            const place = last.mapToItem(flick, 0, 0)
            verify(place.y >= 0 && place.y + last.height <= flick.height, "the last tile lies at " + place.y)

            adds.target = grid
            adds.signalName = "addMenuClicked"
            adds.clear()
            mouseClick(last)
            compare(adds.count, 1)
            compare(adds.signalArguments[0][1], firstId + dishes - 1)

            // Back at the top the first tiles are there again.
            scrollTo(flick, 0)
            verifyWindowFilled(grid, flick)
            verify(grid.itemAtIndex(0) !== null)
        }

        // A touch on the last dish adds it to the order through the page's real action.
        function test_lastDishIsAdded() {
            const grid = find("menupage.menuView")
            const flick = find("menupage.menu_flickable")
            tryVerify(function () {
                flick.contentY = endOf(flick)
                return grid.itemAtIndex(dishes - 1) !== null
            }, 5000, "no last tile at the end")
            waitForRendering(flick)
            const last = grid.itemAtIndex(dishes - 1)
            const total = pageModel.totalAmount
            mouseClick(last)
            tryCompare(pageModel, "totalAmount", total + 100 * (firstId + dishes - 1), 10000)
        }

        // A search typed far down the list leaves fewer rows than the area was scrolled past: the
        // found dishes are shown, not an empty stretch.
        function test_searchWhileScrolledDown() {
            const grid = find("menupage.menuView")
            const flick = find("menupage.menu_flickable")
            scrollTo(flick, endOf(flick))
            page.searchInput.text = "Блюдо 199"
            tryCompare(grid, "count", 10)
            waitForRendering(flick)
            verifyWindowFilled(grid, flick)
            for (let i = 0; i < 10; ++i)
                compare(grid.itemAtIndex(i).name, "Блюдо " + (1990 + i))

            page.searchInput.text = ""
            tryCompare(grid, "count", dishes)
            waitForRendering(flick)
            verifyWindowFilled(grid, flick)
        }
    }
}
