import QtQuick
import QtTest
import vl4UiKit
import vl4App

Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: headerComponent
        HeaderWidget {
            x: 8
            y: 8
            width: scene.width - 16
            imageSorce: "qrc:/icons/burger-white.svg"
            titleText: "Заказы"
        }
    }

    SignalSpy { id: clickSpy; signalName: "clicked" }
    SignalSpy { id: lockSpy; signalName: "lockClicked" }

    TestCase {
        name: "HeaderWidget"
        when: windowShown

        function make(props) {
            const header = createTemporaryObject(headerComponent, scene, props || {})
            verify(header)
            clickSpy.clear()
            clickSpy.target = header
            lockSpy.clear()
            lockSpy.target = header
            return header
        }

        function test_looks_data() {
            return [
                { tag: "filled", props: { lockVisible: true }, bar: true, rowY: -8, titleColor: Theme.colorTextButton, buttonColor: Theme.colorBackgroundHeader },
                { tag: "transparent", props: { isFilled: false }, bar: false, rowY: 0, titleColor: Theme.colorTextPrimary, buttonColor: Theme.colorBackgroundSecondary }
            ]
        }

        function test_looks(data) {
            const header = make(data.props)
            const bar = findChild(header, "header.background")
            compare(bar.visible, data.bar)
            const back = findChild(header, "header.back_button")
            compare(back.parent.y, data.rowY)
            verify(Qt.colorEqual(findChild(header, "header.title").color, data.titleColor))
            verify(Qt.colorEqual(back.color, data.buttonColor))
            if (data.bar) {
                // The bar reaches the screen's top, left and right edges and leaves a gap of 8 under it.
                const corner = bar.mapToItem(scene, 0, 0)
                compare([corner.x, corner.y, bar.width, bar.height], [0, 0, scene.width, 48])
            }
        }

        function test_rightRow_data() {
            return [
                { tag: "lock alone", status: "", lock: true, badge: false },
                { tag: "status and lock", status: "Новый", lock: true, badge: true },
                { tag: "nothing", status: "", lock: false, badge: false }
            ]
        }

        function test_rightRow(data) {
            const header = make({ statusText: data.status, statusColor: "#64CC64", lockVisible: data.lock })
            const badge = findChild(header, "header.status_badge")
            const lock = findChild(header, "header.lock_button")
            compare(badge.visible, data.badge)
            compare(lock.visible, data.lock)
            if (data.badge)
                verify(Qt.colorEqual(badge.color, "#64CC64"))
            if (data.lock) {
                compare(lock.mapToItem(header, 0, 0).x + lock.width, header.width, "the lock sits at the right edge")
                mouseClick(lock)
                compare(lockSpy.count, 1)
            }
            mouseClick(findChild(header, "header.back_button"))
            compare(clickSpy.count, 1)
        }

        function test_logo_data() {
            return [
                { tag: "plain", neon: false, size: [140, 28] },
                { tag: "neon", neon: true, size: [144, 32] }
            ]
        }

        function test_logo(data) {
            const header = make({ isLogo: true, isNeonDesign: data.neon, isFilled: false })
            const logo = findChild(header, "header.logo")
            verify(logo.visible)
            verify(!findChild(header, "header.title").visible)
            compare([logo.width, logo.height], data.size)
            const before = String(logo.source)
            Theme.theme = Theme.isDark ? "light" : "dark"
            verify(String(logo.source) !== before, "the logo follows the theme")
            Theme.theme = "dark"
        }

        // A title too long for one line is read whole on two, and the bar grows to hold them.
        function test_longTitleWraps() {
            const header = make({ lockVisible: true, statusText: "Готовится",
                                  titleText: "Очень длинное название экрана, которое не помещается" })
            const title = findChild(header, "header.title")
            verify(!title.truncated)
            verify(title.lineCount > 1)
            verify(header.barHeight >= title.implicitHeight, header.barHeight + " for " + title.implicitHeight)
            compare(header.height, header.barHeight)
            compare(findChild(header, "header.background").height, header.barHeight)
            verify(title.mapToItem(header, title.width, 0).x <= findChild(header, "header.status_badge").mapToItem(header, 0, 0).x)
        }
    }
}
