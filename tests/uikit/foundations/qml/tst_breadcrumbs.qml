import QtQuick
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "BreadCrumbs"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: crumbsComponent
        Item {
            property alias crumbs: crumbs
            property var backs: 0
            property var chosen: []
            width: 360
            height: 40
            BreadCrumbs {
                id: crumbs
                model: []
                onBackClicked: parent.backs += 1
                onCategoryClicked: function (menuId) { parent.chosen.push(menuId) }
            }
        }
    }

    function path(names) {
        return names.map(function (name, i) { return { id: i + 1, name: name } })
    }

    function shownNames(crumbs) {
        return crumbs.showModel.map(function (e) { return e.name })
    }

    function make(width, names, backType) {
        const host = createTemporaryObject(crumbsComponent, testCase)
        if (backType)
            host.crumbs.backType = backType
        host.width = width
        host.crumbs.model = path(names)
        return host
    }

    function test_fitting_data() {
        const longName = "Очень длинное название категории"
        return [
            { tag: "fits", width: 360, names: ["Бар", "Пиво"], shown: ["Бар", "Пиво"], elide: false },
            { tag: "three overflow: middle elided", width: 360, names: ["Бар", longName, "Пиво"],
              shown: ["Бар", "...", "Пиво"], elide: false },
            { tag: "four overflow: always first, ellipsis, last", width: 360, names: ["Бар", "Пиво", longName, "IPA"],
              shown: ["Бар", "...", "IPA"], elide: false },
            { tag: "six: drops next to the ellipsis until it fits", width: 330, names: ["Бар", "Пиво", longName, "D", "E", "IPA"],
              shown: ["Бар", "Пиво", "...", "IPA"], elide: false },
            { tag: "nothing fits", width: 100, names: ["Бар", "Пиво", "Светлое", "D", longName],
              shown: ["Бар", "...", longName], elide: true },
            { tag: "two never shortened", width: 100, names: [longName, longName], shown: [longName, longName], elide: true }
        ]
    }

    function test_fitting(data) {
        const host = make(data.width, data.names)
        compare(shownNames(host.crumbs), data.shown)
        compare(host.crumbs.lastElide, data.elide)
    }

    function test_lastWidthReportedAndKept() {
        const host = make(100, ["Бар", "Пиво", "Очень длинное название категории"])
        verify(host.crumbs.lastElide)
        const chip0 = findChild(host.crumbs, "breadcrumbs.chip_0")
        const chip1 = findChild(host.crumbs, "breadcrumbs.chip_1")
        compare(host.crumbs.lastWidth, 100 - chip0.width - chip1.width)
        const reported = host.crumbs.lastWidth
        host.width = 2000
        verify(!host.crumbs.lastElide)
        compare(host.crumbs.lastWidth, reported)
        compare(shownNames(host.crumbs), ["Бар", "Пиво", "Очень длинное название категории"])
    }

    // The last chip keeps what the chips before it leave of the line and breaks its name only
    // between words; where even its widest word does not fit beside them it takes a line of its
    // own under them, and the bar grows to hold it.
    function test_lastChipPlace_data() {
        return [
            { tag: "short name beside", width: 360, names: ["Бар"], ownLine: false, wraps: false },
            { tag: "long name wraps beside", width: 300, names: ["Очень длинное название категории"], ownLine: false, wraps: true },
            { tag: "widest word too wide beside: own line", width: 200, names: ["Основное меню"], ownLine: true, wraps: false },
            { tag: "after another chip, own line", width: 260, names: ["Бар", "Безалкогольные"], ownLine: true, wraps: false }
        ]
    }

    function test_lastChipPlace(data) {
        const host = make(data.width, data.names)
        const last = findChild(host.crumbs, "breadcrumbs.chip_" + (data.names.length - 1))
        compare(shownNames(host.crumbs), data.names)
        compare(last.y > 0, data.ownLine)
        if (data.ownLine)
            compare(last.x, 0)
        compare(last.lineCount > 1, data.wraps)
        verify(last.x + last.width <= data.width)
        verify(host.crumbs.height >= last.y + last.height)
        words.font = last.font
        for (const word of data.names[data.names.length - 1].split(" ")) {
            words.text = word
            verify(words.advanceWidth <= last.width - last.leftPadding - last.rightPadding, word)
        }
    }

    TextMetrics {
        id: words
    }

    function test_callerModelUntouched() {
        const host = createTemporaryObject(crumbsComponent, testCase)
        host.width = 200
        const model = path(["Очень длинное название", "Ещё одно длинное", "Пиво"])
        host.crumbs.model = model
        compare(shownNames(host.crumbs)[1], "...")
        compare(model[1].name, "Ещё одно длинное")
    }

    function test_clicks() {
        const host = make(2000, ["Бар", "Пиво", "IPA"])
        mouseClick(findChild(host.crumbs, "breadcrumbs.chip_0"))
        mouseClick(findChild(host.crumbs, "breadcrumbs.chip_2"))
        compare(host.chosen, [1])
        mouseClick(findChild(host.crumbs, "breadcrumbs.all_menu"))
        compare(host.backs, 1)
        host.width = 150
        host.crumbs.model = path(["Очень длинное название", "Пиво", "IPA"])
        mouseClick(findChild(host.crumbs, "breadcrumbs.chip_1"))
        compare(host.chosen, [1])
    }

    function test_leading_data() {
        return [
            { tag: "label, empty", backType: "label", names: [], label: true, back: false, arrow: false },
            { tag: "label, one entry", backType: "label", names: ["Бар"], label: true, back: false, arrow: true },
            { tag: "button, empty", backType: "button", names: [], label: false, back: false, arrow: false },
            { tag: "button, one entry", backType: "button", names: ["Бар"], label: false, back: true, arrow: false },
            { tag: "unknown kind", backType: "none", names: ["Бар"], label: false, back: false, arrow: false }
        ]
    }

    function test_leading(data) {
        const host = make(360, data.names, data.backType)
        const leading = findChild(host.crumbs, "breadcrumbs.all_menu")
        compare(leading.visible, data.label)
        compare(findChild(host.crumbs, "breadcrumbs.back_button").visible, data.back)
        compare(findChild(leading, "breadcrumbs.arrow").visible, data.arrow)
        compare(leading.rightPadding, data.names.length ? 24 : 8)
    }

    function test_realEllipsisName() {
        const host = make(2000, ["Бар", "...", "IPA"])
        mouseClick(findChild(host.crumbs, "breadcrumbs.chip_1"))
        compare(host.chosen, [])
        verify(!findChild(findChild(host.crumbs, "breadcrumbs.chip_1"), "breadcrumbs.arrow").visible)
    }
}
