import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "VLKeyboardDialog"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: hostComponent
        Item {
            property alias field: field
            property alias dialog: dialog
            anchors.fill: parent
            TextField { id: field; text: "Стол 5" }
            VLKeyboardDialog { id: dialog; backgroundItem: field.parent }
        }
    }

    function open(host, hints) {
        host.field.inputMethodHints = hints
        host.dialog.textInput = host.field
        host.dialog.open()
        tryVerify(function () { return host.dialog.opened })
    }

    function test_keysByHints_data() {
        return [
            { tag: "digits only", hints: Qt.ImhDigitsOnly, numpad: true, caps: true, upper: false },
            { tag: "upper case only", hints: Qt.ImhUppercaseOnly, numpad: false, caps: false, upper: true },
            { tag: "lower case only", hints: Qt.ImhLowercaseOnly, numpad: false, caps: false, upper: false },
            { tag: "digits with another flag", hints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText, numpad: false, caps: true, upper: false },
            { tag: "no hints", hints: Qt.ImhNone, numpad: false, caps: true, upper: false }
        ]
    }

    function test_keysByHints(data) {
        const host = createTemporaryObject(hostComponent, testCase)
        open(host, data.hints)
        const keyboard = findChild(host.dialog.contentItem, "vlkeyboarddialog.keyboard")
        const numpad = findChild(host.dialog.contentItem, "vlkeyboarddialog.numpad")
        compare(numpad.visible, data.numpad)
        compare(keyboard.visible, !data.numpad)
        compare(keyboard.enableCaps, data.caps)
        compare(keyboard.isForeveUpper, data.upper)
        compare(host.dialog.keyboardArea.text, "Стол 5")
    }

    function test_enterWritesBack() {
        const host = createTemporaryObject(hostComponent, testCase)
        open(host, Qt.ImhNone)
        host.dialog.keyboardArea.text = "Стол 7"
        findChild(host.dialog.contentItem, "vlkeyboarddialog.keyboard").enterClicked()
        compare(host.field.text, "Стол 7")
        tryVerify(function () { return !host.dialog.visible })
    }

    function test_otherWaysOutLeaveField() {
        const host = createTemporaryObject(hostComponent, testCase)
        open(host, Qt.ImhNone)
        host.dialog.keyboardArea.text = "Черновик"
        mouseClick(findChild(host.dialog.contentItem, "vlkeyboarddialog.hide"))
        tryVerify(function () { return !host.dialog.visible })
        compare(host.field.text, "Стол 5")
        // Opened again for the same field: the unsaved edit is still there.
        host.dialog.open()
        tryVerify(function () { return host.dialog.opened })
        compare(host.dialog.keyboardArea.text, "Черновик")
        keyClick(Qt.Key_Escape)
        tryVerify(function () { return !host.dialog.visible })
        compare(host.field.text, "Стол 5")
    }
}
