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

    Component {
        id: cardComponent
        ScannerDelegate {
            width: 900
            uuid: "scanner-1"
            name: "Сканер на кассе"
            type: "com"
            lastStatus: ({ message: "Подключен", isError: false })
            actions: ({})
            info: []
            jsonData: ({})
        }
    }

    Component {
        id: viewComponent
        ScannersView {
            width: 1024
            height: 700
        }
    }

    ListModel {
        id: scanners
        Component.onCompleted: {
            append({ uuid: "s-1", name: "Первый", type: "com", lastStatus: { message: "", isError: false }, actions: {}, info: [], jsonData: "" })
            append({ uuid: "s-2", name: "", type: "camera", lastStatus: { message: "", isError: false }, actions: {}, info: [], jsonData: "" })
        }
    }

    SignalSpy { id: actionSpy; signalName: "actionClicked" }
    SignalSpy { id: editSpy; signalName: "editClicked" }
    SignalSpy { id: removeSpy; signalName: "removeClicked" }
    SignalSpy { id: addSpy; signalName: "addClicked" }

    TestCase {
        name: "Scanners"
        when: windowShown

        function watch(target) {
            for (const spy of [actionSpy, editSpy, removeSpy, addSpy]) {
                spy.clear()
                spy.target = target
            }
        }

        function args(spy) {
            return spy.signalArguments.map(a => Array.prototype.slice.call(a))
        }

        function childrenNamed(parent, name) {
            const found = []
            for (let i = 0; i < parent.children.length; ++i)
                if (parent.children[i].objectName === name)
                    found.push(parent.children[i])
            return found
        }

        function make(props) {
            const card = createTemporaryObject(cardComponent, scene, props || {})
            verify(card)
            watch(card)
            return card
        }

        function test_typeBadge_data() {
            return [
                { tag: "com", type: "com", text: "COM" },
                { tag: "keyboard", type: "keyboard", text: "HID" },
                { tag: "bluetooth", type: "bluetooth", text: "Bluetooth" },
                { tag: "camera", type: "camera", text: "Камера" },
                { tag: "upper case", type: "COM", text: "unknown" },
                { tag: "unlisted", type: "usb", text: "unknown" }
            ]
        }

        function test_typeBadge(data) {
            compare(findChild(make({ type: data.type }), "scanner.type_badge").text, data.text)
        }

        function test_statusBadge_data() {
            return [
                { tag: "error", status: { message: "Нет связи", isError: true }, visible: true, type: "attention" },
                { tag: "working", status: { message: "Подключен", isError: false }, visible: true, type: "secondary" },
                { tag: "no flag", status: { message: "Подключен" }, visible: true, type: "secondary" },
                { tag: "empty message", status: { message: "", isError: true }, visible: false },
                { tag: "no message", status: { isError: true }, visible: false },
                { tag: "no status", status: null, visible: false }
            ]
        }

        function test_statusBadge(data) {
            const card = make({ lastStatus: data.status })
            const badge = findChild(card, "scanner.status_badge")
            compare(badge.visible, data.visible)
            if (data.visible) {
                compare(badge.text, data.status.message)
                compare(badge.type, data.type)
            } else {
                const type = findChild(card, "scanner.type_badge")
                compare(type.x, 0, "the type badge leads the right group")
            }
        }

        function test_expansion_data() {
            return [
                { tag: "nothing to show", actions: {}, info: [], can: false, height: 44 },
                { tag: "calibration only", actions: { calibrate: true }, info: [], can: true, height: 44 + 8 + 32 + 8 },
                { tag: "rows only", actions: {}, info: [{ key: "Порт", value: "COM3" }], can: true, height: -1 }
            ]
        }

        function test_expansion(data) {
            const card = make({ actions: data.actions, info: data.info })
            const header = findChild(card, "devicecard.header_area")
            compare(card.isAvailableFull, data.can)
            compare(findChild(card, "devicecard.arrow").visible, data.can)
            mouseClick(card, 100, 22)
            compare(card.isFullShow, data.can)
            if (data.height > 0)
                tryCompare(card, "height", data.height)
            if (data.info.length > 0) {
                const row = findChild(card, "devicecard.info_row")
                tryCompare(card, "height", 44 + 8 + row.height + 8)
                compare(row.y, 8, "no action row: the first row follows the top space")
            }
            if (data.can) {
                mouseClick(card, 100, 22)
                compare(card.isFullShow, false)
            }
        }

        function test_buttonsEmitWithTheUuid() {
            const card = make({ actions: { calibrate: true } })
            mouseClick(findChild(card, "devicecard.edit_button"))
            mouseClick(findChild(card, "devicecard.remove_button"))
            compare(card.isFullShow, false, "the header buttons do not expand the card")
            mouseClick(card, 100, 22)
            tryCompare(card, "height", 44 + 8 + 32 + 8)
            mouseClick(findChild(card, "scanner.calibrate_button"))
            compare(args(editSpy), [["scanner-1"]])
            compare(args(removeSpy), [["scanner-1"]])
            compare(args(actionSpy), [["scanner-1", "calibrate"]])
        }

        function test_infoRows() {
            const card = make({ info: [
                { key: "Порт", value: "COM3" },
                { key: "Ошибка", value: "<b>нет</b> ответа от устройства, ".repeat(30), colorText: "#EC4D74" }
            ] })
            mouseClick(card, 100, 22)
            const values = childrenNamed(findChild(card, "devicecard.body"), "devicecard.info_row")
            compare(values.length, 2)
            const plain = findChild(values[0], "devicecard.info_value")
            const longValue = findChild(values[1], "devicecard.info_value")
            verify(Qt.colorEqual(plain.color, Theme.colorTextPrimary))
            verify(Qt.colorEqual(longValue.color, "#EC4D74"))
            compare(longValue.textFormat, Text.PlainText)
            verify(longValue.lineCount > 1, "a long value wraps")
            compare(findChild(values[1], "devicecard.info_key").width, 400)
            verify(values[1].height > values[0].height)
            tryCompare(card, "height", 44 + findChild(card, "devicecard.body").height)
            waitForRendering(scene)
            Screenshots.save(scene, "scanner-expanded-" + (Theme.isDark ? "dark" : "light"))
        }

        function test_iconsFollowTheTheme() {
            const card = make()
            const edit = findChild(card, "devicecard.edit_button")
            Theme.theme = "light"
            verify(String(edit.source).endsWith("pen-gray.svg"))
            Theme.theme = "dark"
            verify(String(edit.source).endsWith("pen-white.svg"))
        }

        function test_viewForwardsWithTheName() {
            const view = createTemporaryObject(viewComponent, scene, { model: scanners })
            verify(view)
            watch(view)
            compare(view.count, 2)
            const list = findChild(view, "scannersview.list")
            verify(!list.interactive, "two collapsed cards fit: the list does not move")
            waitForRendering(view)
            const cards = []
            for (let i = 0; i < list.contentItem.children.length; ++i)
                if (list.contentItem.children[i].uuid !== undefined)
                    cards.push(list.contentItem.children[i])
            cards.sort((a, b) => a.y - b.y)
            compare(cards.length, 2)
            mouseClick(findChild(cards[0], "devicecard.remove_button"))
            mouseClick(findChild(cards[1], "devicecard.remove_button"))
            mouseClick(findChild(cards[1], "devicecard.edit_button"))
            mouseClick(findChild(view, "scannersview.add_button"))
            compare(args(removeSpy), [["s-1", "Первый"], ["s-2", ""]])
            compare(args(editSpy), [["s-2"]])
            compare(addSpy.count, 1)
            Screenshots.save(view, "scannersview")
        }

        function test_emptyView() {
            const view = createTemporaryObject(viewComponent, scene, { model: [] })
            compare(view.count, 0)
            verify(!findChild(view, "scannersview.list").interactive)
        }
    }
}
