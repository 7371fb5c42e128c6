import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "SmallParts"
    when: windowShown
    visible: true
    width: 375
    height: 812

    function cleanup() {
        Theme.isEnabledEffects = false
        DpiSettings.dpiScale = 1
    }

    Component {
        id: blurComponent
        Item {
            property alias blur: blur
            property alias page: page
            anchors.fill: parent
            Rectangle { id: page; x: 8; y: 64; width: 360; height: 240; color: "red" }
            DialogBlur { id: blur }
        }
    }

    function test_dialogBlur() {
        const host = createTemporaryObject(blurComponent, testCase)
        compare(host.blur.width, 0)
        compare(host.blur.height, 0)
        compare(host.blur.x, 0)
        verify(!host.blur.visible)
        verify(!host.blur.enabled)
        host.blur.source = host.page
        Theme.isEnabledEffects = true
        verify(host.blur.visible)
        compare(Qt.rect(host.blur.x, host.blur.y, host.blur.width, host.blur.height), Qt.rect(8, 64, 360, 240))
        compare(host.blur.radius, 48)
        compare(host.blur.z, -1)
        // Laid where the page was when it was set, not following it afterwards.
        host.page.x = 100
        compare(host.blur.x, 8)
    }

    Component {
        id: loaderComponent
        DialogLoader {
            anchors.fill: parent
            property int created: 0
            sourceComponent: Dialog {
                property string marker: "quantity"
                Component.onCompleted: parent.created += 1
                width: 100
                height: 100
            }
        }
    }

    Component {
        id: wrongLoaderComponent
        DialogLoader {
            anchors.fill: parent
            sourceComponent: Rectangle {}
        }
    }

    function test_dialogLoaderCreatesOnFirstOpening() {
        const loader = createTemporaryObject(loaderComponent, testCase)
        loader.close()
        loader.reject()
        compare(loader.item, null)
        compare(loader.dialog, null)
        verify(!loader.opened)
        const first = loader.ensure()
        compare(first.marker, "quantity")
        compare(loader.ensure(), first)
        compare(loader.created, 1)
        verify(!loader.opened)
        loader.open()
        tryVerify(function () { return loader.opened })
        loader.close()
        tryVerify(function () { return !loader.opened })
        loader.open()
        tryVerify(function () { return loader.opened })
        compare(loader.created, 1)
        compare(loader.dialog, first)
        loader.reject()
        tryVerify(function () { return !loader.opened })
    }

    function test_dialogLoaderRefusesNonDialog() {
        ignoreWarning(/DialogLoader: нужен Dialog, загружен/)
        const loader = createTemporaryObject(wrongLoaderComponent, testCase)
        const item = loader.ensure()
        verify(item !== null)
        compare(loader.dialog, null)
        loader.open()
        verify(!loader.opened)
    }

    function test_divider_data() {
        return [
            { tag: "one pixel", height: 1, ruleY: 0 },
            { tag: "band of 17", height: 17, ruleY: 8 },
            { tag: "scaled 1 at 1.5", height: 1.5, ruleY: 0 }
        ]
    }

    function test_divider(data) {
        const divider = createTemporaryQmlObject("import vl4UiKit; VLDivider { width: 200 }", testCase)
        divider.height = data.height
        const rule = findChild(divider, "vldivider.rule")
        compare(rule.y, data.ruleY)
        compare(rule.height, 1)
        compare(rule.width, 200)
        compare(rule.color, Theme.colorStrokeDark)
    }

    Component {
        id: fieldComponent
        TextField {
            width: 200
            cursorDelegate: VLCursor { objectName: "field.cursor" }
        }
    }

    function test_cursorOutsideFieldNeverShows() {
        const cursor = createTemporaryQmlObject("import vl4UiKit; VLCursor { }", testCase)
        verify(!cursor.cursorVisible)
        verify(!cursor.visible)
        compare(cursor.width, 1)
        compare(cursor.color, Theme.colorBrand)
        cursor.isError = true
        compare(cursor.color, Theme.colorRed)
    }

    function test_cursorFollowsFieldFocus() {
        const field = createTemporaryObject(fieldComponent, testCase)
        field.forceActiveFocus()
        tryVerify(function () { return field.cursorVisible })
        const cursor = findChild(field, "field.cursor")
        verify(cursor !== null)
        verify(cursor.cursorVisible)
        verify(cursor.visible)
        field.focus = false
        verify(!cursor.cursorVisible)
        verify(!cursor.visible)
    }

    Component {
        id: counterComponent
        Item {
            property alias counter: counter
            property int fired: 0
            width: 100
            height: 100
            VLClickCounter {
                id: counter
                onTriggered: parent.fired += 1
            }
        }
    }

    // The pause between taps is the counter's timer firing; it is fired by hand.
    function pause(counter) {
        findChild(counter, "vlclickcounter.timer").triggered()
    }

    function test_clickCounter_data() {
        return [
            { tag: "five taps fire", taps: [1, 1, 1, 1, 1], required: 5, fired: 1, count: 0 },
            { tag: "pause restarts the run", taps: [1, 1, 1, 1, "pause", 1], required: 5, fired: 0, count: 1 },
            { tag: "ten taps fire twice", taps: [1, 1, 1, 1, 1, 1, 1, 1, 1, 1], required: 5, fired: 2, count: 0 },
            { tag: "one tap required", taps: [1, 1, 1], required: 1, fired: 3, count: 0 }
        ]
    }

    function test_clickCounter(data) {
        const host = createTemporaryObject(counterComponent, testCase)
        host.counter.clickCountRequired = data.required
        for (const tap of data.taps) {
            if (tap === "pause")
                pause(host.counter)
            else
                mouseClick(host)
        }
        compare(host.fired, data.fired)
        compare(host.counter.clickCount, data.count)
    }
}
