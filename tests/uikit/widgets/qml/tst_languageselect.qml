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
        id: widgetComponent
        LanguageSelectWidget {
            x: (scene.width - width) / 2
            y: 40
            width: 480
            height: 660
            model: [{ action: "ru", name: "Русский" }, { action: "en", name: "English" }, { action: "kk", name: "Қазақ тілі" }]
        }
    }

    SignalSpy { id: selectedSpy; signalName: "languageSelected" }
    SignalSpy { id: backSpy; signalName: "backClicked" }

    TestCase {
        name: "LanguageSelect"
        when: windowShown

        function make(props) {
            const widget = createTemporaryObject(widgetComponent, scene, props || {})
            verify(widget)
            selectedSpy.target = widget
            selectedSpy.clear()
            backSpy.target = widget
            backSpy.clear()
            tryCompare(findChild(widget, "languageselect.list"), "count", widget.model.length)
            return widget
        }

        function marks(widget) {
            return widget.model.map(e => findChild(widget, "languageselect.option_" + e.action).checked)
        }

        function test_choice_data() {
            return [
                { tag: "host's value kept", action: "en", tap: "", marks: [false, true, false], handed: "en" },
                { tag: "tap replaces", action: "ru", tap: "kk", marks: [false, false, true], handed: "kk" },
                { tag: "unknown code", action: "de", tap: "", marks: [false, false, false], handed: "de" }
            ]
        }

        function test_choice(data) {
            const widget = make({ action: data.action })
            if (data.tap !== "")
                mouseClick(findChild(widget, "languageselect.option_" + data.tap))
            compare(marks(widget), data.marks)
            mouseClick(findChild(widget, "languageselect.save_button"))
            compare(selectedSpy.count, 1)
            compare(selectedSpy.signalArguments[0][0], data.handed)
        }

        function test_sameCodeTwiceAndBack() {
            const widget = make({ action: "",
                model: [{ action: "ru", name: "Русский" }, { action: "en", name: "English" }, { action: "ru", name: "Русский (2)" }] })
            const list = findChild(widget, "languageselect.list")
            mouseClick(list.itemAtIndex(2).children[0])
            verify(list.itemAtIndex(0).children[0].checked && list.itemAtIndex(2).children[0].checked)
            mouseClick(findChild(widget, "languageselect.back_button"))
            compare(backSpy.count, 1)
            compare(widget.action, "ru", "back keeps the choice")
            compare(list.interactive, false)
        }

        function test_looks() {
            const many = []
            for (let i = 0; i < 14; ++i)
                many.push({ action: "l" + i, name: "Язык " + i })
            const widget = make({ action: "l1", model: many })
            compare(findChild(widget, "languageselect.list").interactive, true, "a long list scrolls")
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "languageselect-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }
}
