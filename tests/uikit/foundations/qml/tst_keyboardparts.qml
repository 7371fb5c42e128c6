import QtQuick
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "KeyboardParts"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: keyComponent
        VLKeyboardButton {
            property var log: []
            x: 100
            y: 100
            width: 40
            text: "Ж"
            onClicked: log.push("clicked")
            onDoubleClicked: log.push("double")
            onPressAndHold: log.push("hold")
            onReleased: log.push("released")
        }
    }

    function test_keyActsOnPress() {
        const key = createTemporaryObject(keyComponent, testCase)
        compare(key.height, 55)
        compare(key.color, Theme.colorBackgroundAdditive)
        mousePress(key)
        compare(key.log, ["clicked"])
        compare(key.color, Theme.colorBrand)
        // Sliding off: the rest colour while still held.
        mouseMove(key, -20, -20)
        compare(key.color, Theme.colorBackgroundAdditive)
        mouseRelease(key, -20, -20)
        compare(key.log, ["clicked", "released"])
    }

    function test_doubleTap() {
        const key = createTemporaryObject(keyComponent, testCase)
        mouseDoubleClickSequence(key)
        compare(key.log.filter(function (e) { return e === "clicked" }).length, 2)
        compare(key.log.filter(function (e) { return e === "double" }).length, 1)
    }

    function test_primaryKeyAndDisabledKey() {
        const key = createTemporaryObject(keyComponent, testCase, { type: "primary" })
        compare(key.color, Theme.colorBrand)
        mousePress(key)
        compare(key.color, Theme.colorBrand)
        mouseRelease(key)
        const off = createTemporaryObject(keyComponent, testCase, { enabled: false })
        mouseClick(off)
        compare(off.log, [])
        compare(off.color, Theme.colorBackgroundAdditive)
    }

    function test_textAndIconTogether() {
        const key = createTemporaryObject(keyComponent, testCase, { icon: "qrc:/vl4uikit/icons/check-black.svg" })
        verify(findChild(key, "vlkeyboardbutton.text").visible)
        verify(findChild(key, "vlkeyboardbutton.icon").visible)
        key.text = ""
        verify(!findChild(key, "vlkeyboardbutton.text").visible)
    }

    Component {
        id: popupHost
        Item {
            property alias popup: popup
            property alias globe: globe
            property var codes: []
            anchors.fill: parent
            Rectangle {
                id: globe
                x: 100
                y: 500
                width: 40
                height: 40
                VLLanguagePopup {
                    id: popup
                    model: LanguageKeyboard.availbaleCodes
                    y: -(height + DpiSettings.scaling(8))
                    onClicked: function (code) { codes.push(code) }
                }
            }
        }
    }

    function test_languagePopup() {
        const host = createTemporaryObject(popupHost, testCase)
        host.popup.open()
        tryVerify(function () { return host.popup.opened })
        compare(host.popup.height, 50)
        compare(host.popup.width, 150)
        verify(!host.popup.contentItem.interactive)
        mouseClick(findChild(host.popup.contentItem, "vllanguagepopup.row_en-US"))
        compare(host.codes, ["en-US"])
        verify(host.popup.visible)
        // A press on the globe key or inside the popup leaves it open; elsewhere closes it.
        mouseClick(host.globe)
        verify(host.popup.visible)
        mouseClick(host, 10, 10)
        tryVerify(function () { return !host.popup.visible })
    }

    function test_longLanguageListScrolls() {
        const host = createTemporaryObject(popupHost, testCase)
        const many = []
        for (let i = 0; i < 7; ++i)
            many.push({ title: "Язык " + i, code: "l" + i })
        host.popup.model = many
        host.popup.open()
        tryVerify(function () { return host.popup.opened })
        // The list's column lays its new rows out at the next polish.
        tryCompare(host.popup, "height", 150)
        verify(host.popup.contentItem.interactive)
    }
}
