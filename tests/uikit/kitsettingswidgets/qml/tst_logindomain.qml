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
        LoginDomainWidget {
            x: (scene.width - width) / 2
            y: (scene.height - height) / 2
            width: 428
            height: 560
            language: "Русский"
        }
    }

    SignalSpy { id: signInSpy; signalName: "signInClicked" }
    SignalSpy { id: languageSpy; signalName: "selectLanguageClicked" }

    TestCase {
        name: "LoginDomain"
        when: windowShown

        function make(props) {
            const widget = createTemporaryObject(widgetComponent, scene, props || {})
            verify(widget)
            signInSpy.target = widget
            signInSpy.clear()
            languageSpy.target = widget
            languageSpy.clear()
            return widget
        }

        function clearIcon(widget) {
            return findChild(findChild(widget, "authpage.domain_input"), "afterIcon")
        }

        function typeText(widget, text) {
            const field = findChild(findChild(widget, "authpage.domain_input"), "field")
            mouseClick(field)
            for (const ch of text)
                keyClick(ch)
        }

        function test_statusLines_data() {
            return [
                { tag: "both", status: "Домен не найден", adv: "Проверьте адрес", shown: true },
                { tag: "only the additional line", status: "", adv: "Проверьте адрес", shown: false },
                { tag: "markup from the server", status: "<img src='x'>ошибка", adv: "<b>b</b>", shown: true }
            ]
        }

        function test_statusLines(data) {
            const widget = make({ statusText: data.status, advAuthStatusText: data.adv })
            compare(findChild(widget, "logindomainwidget.status").visible, data.shown)
            const status = findChild(widget, "logindomainwidget.authstatuslabel")
            compare(status.textFormat, Text.PlainText)
            compare(status.text, data.status)
            compare(findChild(widget, "logindomainwidget.advstatuslabel").textFormat, Text.PlainText)
        }

        function test_typingAndClearing_data() {
            return [
                { tag: "name", typed: "cafe", icon: true },
                { tag: "blanks only", typed: "   ", icon: false }
            ]
        }

        function test_typingAndClearing(data) {
            const widget = make()
            typeText(widget, data.typed)
            compare(widget.domain, data.typed, "the text as typed, not trimmed")
            compare(clearIcon(widget) !== null && clearIcon(widget).parent.visible, data.icon)
            mouseClick(findChild(widget, "authpage.login_button"))
            compare(signInSpy.count, 1)
        }

        function test_errorMarking() {
            const widget = make({ domain: "cafe" })
            const input = widget.domainInput
            const footer = findChild(input, "footer")
            input.isError = true
            verify(footer.visible)
            compare(footer.text, "Обязательное поле")
            mouseClick(clearIcon(widget))
            compare(widget.domain, "", "the icon empties the field")
            verify(input.isError, "the host's marking stays after clearing")
            widget.domain = "bar"
            widget.reset()
            compare(widget.domain, "bar", "reset keeps the text")
            verify(!input.isError)
            input.isError = true
            typeText(widget, "x")
            verify(!input.isError, "typing clears the marking")
        }

        function test_loading() {
            const widget = make({ isLoading: true, domain: "cafe" })
            verify(findChild(widget, "logindomainwidget.waiter").visible)
            mouseClick(findChild(widget, "authpage.login_button"))
            typeText(widget, "x")
            compare(signInSpy.count, 0)
            compare(widget.domain, "cafe")
            mouseClick(findChild(widget, "authpage.button"))
            compare(languageSpy.count, 1, "the language row answers while loading")
            waitForRendering(scene)
            Screenshots.save(scene, "logindomain-loading")
            widget.isLoading = false
            verify(!findChild(widget, "logindomainwidget.waiter").visible)
            mouseClick(findChild(widget, "authpage.login_button"))
            compare(signInSpy.count, 1)
        }

        function test_looks() {
            const widget = make({ domain: "cafe.example", statusText: "Не удалось подключиться к серверу",
                                  advAuthStatusText: "Код 502" })
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "logindomain-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }
}
