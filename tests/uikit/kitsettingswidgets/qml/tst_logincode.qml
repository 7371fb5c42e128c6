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
        LoginCodeWidget {
            x: (scene.width - width) / 2
            y: 24
            width: 428
            height: 720
        }
    }

    SignalSpy { id: inputSpy; signalName: "input" }
    SignalSpy { id: supportSpy; signalName: "supportClicked" }
    SignalSpy { id: exitSpy; signalName: "exitClicked" }

    TestCase {
        name: "LoginCode"
        when: windowShown

        function make(props) {
            const widget = createTemporaryObject(widgetComponent, scene, props || {})
            verify(widget)
            for (const spy of [inputSpy, supportSpy, exitSpy]) {
                spy.target = widget
                spy.clear()
            }
            return widget
        }

        function tapKey(widget, name) {
            mouseClick(findChild(widget, "numpad.key_" + name))
        }

        // "k<d>" a keypad digit, "del" the keypad's delete, "K<d>" a digit key fed by the host,
        // "bs" Backspace fed by the host, "other" a key the widget ignores.
        function play(widget, steps) {
            for (const step of steps) {
                if (step === "del")
                    mouseClick(findChild(widget, "numpad.key_delete"))
                else if (step === "bs")
                    widget.inputKeyboard(Qt.Key_Backspace)
                else if (step === "other")
                    widget.inputKeyboard(Qt.Key_A)
                else if (step[0] === "k")
                    tapKey(widget, step.slice(1))
                else
                    widget.inputKeyboard(Qt.Key_0 + Number(step.slice(1)))
            }
        }

        function test_entry_data() {
            return [
                { tag: "four keypad digits", error: "", steps: ["k1", "k2", "k3", "k0"], code: "1230",
                  inputs: ["1230"], errorAfter: "" },
                { tag: "digit past four refused, input again", error: "", steps: ["k1", "k2", "k3", "k4", "k5"],
                  code: "1234", inputs: ["1234", "1234"], errorAfter: "" },
                { tag: "keyboard keeps the error", error: "Неверный код", steps: ["K7", "K8", "bs", "other", "K9"],
                  code: "79", inputs: [], errorAfter: "Неверный код" },
                { tag: "keypad delete on an empty code clears the error", error: "Неверный код", steps: ["del"],
                  code: "", inputs: [], errorAfter: "" },
                { tag: "keypad delete removes a digit", error: "", steps: ["K4", "k2", "del"], code: "4",
                  inputs: [], errorAfter: "" },
                { tag: "keyboard and keypad mixed", error: "", steps: ["K9", "k8", "K7", "k6"], code: "9876",
                  inputs: ["9876"], errorAfter: "" }
            ]
        }

        function test_entry(data) {
            const widget = make({ errorText: data.error })
            play(widget, data.steps)
            compare(widget.code, data.code)
            compare(inputSpy.signalArguments.map(a => a[0]), data.inputs)
            compare(widget.errorText, data.errorAfter)
        }

        function test_disabledKeypadStillTakesKeys() {
            const widget = make()
            widget.disableNumpad()
            play(widget, ["k1", "del"])
            compare(widget.code, "")
            play(widget, ["K3", "K4"])
            compare(widget.code, "34")
            widget.enableNumpad()
            play(widget, ["k5"])
            compare(widget.code, "345")
        }

        function test_errorTextMarksTheCells_data() {
            return [
                { tag: "blanks only", text: "   ", shown: false },
                { tag: "message", text: "Неверный код", shown: true },
                { tag: "markup stays text", text: "<b>Нет</b>", shown: true }
            ]
        }

        function test_errorTextMarksTheCells(data) {
            const widget = make({ errorText: data.text })
            const label = findChild(widget, "logincode.error_label")
            compare(label.opacity, data.shown ? 1 : 0)
            compare(label.textFormat, Text.PlainText)
            compare(findChild(widget, "logincode.code_input").isError, data.shown)
        }

        function test_errorDisplay() {
            const widget = make()
            const cells = findChild(widget, "logincode.code_input")
            const restX = cells.x
            play(widget, ["k1", "k2", "k3", "k4"])
            widget.errorCode()
            verify(cells.isError, "the cells turn red at once")
            compare(widget.code, "1234", "the digits stay during the display")
            tryVerify(() => cells.x > restX, 1000, "the cells shake")
            widget.errorText = "Неверный код"
            widget.errorCode()
            tryCompare(widget, "code", "", 3000)
            compare(widget.errorText, "", "a text set during the display is cleared at its end")
            compare(cells.isError, false)
            compare(cells.x, restX)
            widget.errorText = "Сотрудник заблокирован"
            verify(cells.isError, "a later message marks the cells again")
            widget.errorText = ""
            verify(!cells.isError)
        }

        function test_clearCode() {
            const widget = make()
            play(widget, ["K1", "K2"])
            widget.clearCode()
            compare(widget.code, "")
            play(widget, ["K1", "K2", "K3", "K4"])
            widget.clearCode()
            compare(widget.code, "")
        }

        function test_waiterOverALowCard() {
            const widget = make({ height: 520 })
            const area = findChild(widget, "logincode.numpad_area")
            const numpad = findChild(widget, "logincode.numpad")
            const waiter = findChild(widget, "logincode.waiter")
            widget.showWaiter()
            verify(waiter.visible)
            compare(numpad.opacity, 0.3)
            verify(numpad.scale < 1, "a low card shrinks the keypad")
            const pad = numpad.mapToItem(widget, 0, 0, numpad.width, numpad.height * numpad.scale)
            verify(pad.y + numpad.implicitHeight * numpad.scale <= area.mapToItem(widget, 0, area.height).y + 1,
                   "the whole keypad shows")
            const waiterCentre = waiter.mapToItem(widget, waiter.width / 2, waiter.height / 2)
            fuzzyCompare(waiterCentre.y, pad.y + numpad.implicitHeight * numpad.scale / 2, 1)
            fuzzyCompare(waiterCentre.x, widget.width / 2, 1)
            tapKey(widget, "7")
            compare(widget.code, "7", "the keypad still reacts under the waiter")
            waitForRendering(scene)
            Screenshots.save(scene, "logincode-low-waiter")
            widget.hideWaiter()
            verify(!waiter.visible)
            compare(numpad.opacity, 1)
        }

        function test_buttons() {
            const widget = make()
            mouseClick(findChild(widget, "logincode.support_button"))
            mouseClick(findChild(widget, "logincode.exit_button"))
            compare(supportSpy.count, 1)
            compare(exitSpy.count, 1)
        }

        function test_looks() {
            const widget = make({ errorText: "Неверный код" })
            play(widget, ["k1", "k2"])
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "logincode-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }
}
