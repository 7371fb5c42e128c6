import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

TestCase {
    id: testCase
    name: "HotKeys"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: catcherComponent
        HotKeys {
            property var log: []
            onBackSpacePressed: log.push("hold")
            onBackSpaceReleased: log.push("second hold")
            onBackSpaceToClosePressed: log.push("close")
            onKeyAsteriskPressed: log.push("*")
            onKeyCommaPressed: log.push(",")
            onKeyEnterPressed: log.push("enter")
            onKeyMinusPressed: log.push("-")
            onKeyPlusPressed: log.push("+")
            onKeySlashPressed: log.push("/")
            onKeyZeroPressed: log.push("0")
            onNumpadNumberKeyPressed: function (number) { log.push(number) }
        }
    }

    function catcher() {
        const c = createTemporaryObject(catcherComponent, testCase)
        tryVerify(function () { return c.activeFocus })
        return c
    }

    function test_keyMap_data() {
        const pad = Qt.KeypadModifier
        return [
            { tag: "keypad 5", key: Qt.Key_5, mod: pad, log: [5] },
            { tag: "main 5", key: Qt.Key_5, mod: 0, log: [5] },
            { tag: "keypad 0", key: Qt.Key_0, mod: pad, log: ["0"] },
            { tag: "main 0", key: Qt.Key_0, mod: 0, log: ["0"] },
            { tag: "main equals is plus", key: Qt.Key_Equal, mod: 0, log: ["+"] },
            { tag: "keypad equals nothing", key: Qt.Key_Equal, mod: pad, log: [] },
            { tag: "keypad plus", key: Qt.Key_Plus, mod: pad, log: ["+"] },
            { tag: "minus", key: Qt.Key_Minus, mod: 0, log: ["-"] },
            { tag: "slash", key: Qt.Key_Slash, mod: pad, log: ["/"] },
            { tag: "asterisk", key: Qt.Key_Asterisk, mod: pad, log: ["*"] },
            { tag: "main comma", key: Qt.Key_Comma, mod: 0, log: [","] },
            { tag: "keypad comma nothing", key: Qt.Key_Comma, mod: pad, log: [] },
            { tag: "main point", key: Qt.Key_Period, mod: 0, log: [","] },
            { tag: "keypad point", key: Qt.Key_Period, mod: pad, log: [","] },
            { tag: "keypad enter", key: Qt.Key_Enter, mod: pad, log: ["enter"] },
            { tag: "main return", key: Qt.Key_Return, mod: 0, log: ["enter"] },
            { tag: "keypad return nothing", key: Qt.Key_Return, mod: pad, log: [] },
            { tag: "keypad backspace nothing", key: Qt.Key_Backspace, mod: pad, log: [] },
            { tag: "letter nothing", key: Qt.Key_A, mod: 0, log: [] }
        ]
    }

    function test_keyMap(data) {
        const c = catcher()
        keyClick(data.key, data.mod)
        compare(c.log, data.log)
    }

    function test_heldKeyRepeats() {
        const c = catcher()
        KeyEvents.press(c, Qt.Key_7, 0, false)
        KeyEvents.press(c, Qt.Key_7, 0, true)
        KeyEvents.press(c, Qt.Key_7, 0, true)
        KeyEvents.release(c, Qt.Key_7, 0, false)
        compare(c.log, [7, 7, 7])
    }

    // One touch of Backspace: a first press, `repeats` auto-repeated presses, the release.
    function backspace(c, repeats) {
        KeyEvents.press(c, Qt.Key_Backspace, 0, false)
        for (let i = 0; i < repeats; ++i) {
            KeyEvents.release(c, Qt.Key_Backspace, 0, true)
            KeyEvents.press(c, Qt.Key_Backspace, 0, true)
        }
        KeyEvents.release(c, Qt.Key_Backspace, 0, false)
    }

    function test_backspaceGestures_data() {
        return [
            { tag: "tap", touches: [0], log: ["close"], count: 0 },
            { tag: "hold", touches: [5], log: ["close", "hold"], count: 2 },
            { tag: "hold then hold", touches: [5, 3],
              log: ["close", "hold", "close", "second hold", "second hold", "second hold"], count: 0 },
            { tag: "hold, tap, hold is a first hold again", touches: [5, 0, 2],
              log: ["close", "hold", "close", "close", "hold"], count: 2 },
            { tag: "three holds", touches: [2, 1, 2],
              log: ["close", "hold", "close", "second hold", "close", "hold"], count: 2 }
        ]
    }

    function test_backspaceGestures(data) {
        const c = catcher()
        for (const repeats of data.touches)
            backspace(c, repeats)
        compare(c.log, data.log)
        compare(c.backSpaceCount, data.count)
    }

    function test_keysTravelOnToParents() {
        const host = createTemporaryQmlObject(
            "import QtQuick; import vl4UiKit; Item { property int seen: 0; Keys.onPressed: seen += 1; " +
            "property alias catcher: c; HotKeys { id: c } }", testCase)
        tryVerify(function () { return host.catcher.activeFocus })
        keyClick(Qt.Key_5)
        compare(host.seen, 1)
    }

    function test_withoutFocusNothing() {
        const c = catcher()
        const other = createTemporaryQmlObject("import QtQuick; Item { focus: true }", testCase)
        other.forceActiveFocus()
        verify(!c.activeFocus)
        keyClick(Qt.Key_5)
        backspace(c, 2)
        compare(c.log, [])
    }
}
