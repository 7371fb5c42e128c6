import QtQuick
import QtTest
import vl4UiKit
import vl4App

Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: fieldComponent
        SettingsFieldDelegate {
            width: 343
            title: "Масштаб интерфейса"
        }
    }

    SignalSpy { id: inputSpy; signalName: "bodyInputed" }

    TestCase {
        name: "SettingsFieldDelegate"
        when: windowShown

        function make(props) {
            const row = createTemporaryObject(fieldComponent, scene, props)
            verify(row)
            inputSpy.clear()
            inputSpy.target = row
            return row
        }

        function test_controlByType_data() {
            return [
                { tag: "bool switch", props: { fieldType: "bool", componentType: "switch", body: true }, control: "settingsfield.switch", height: 48 },
                { tag: "bool without a widget kind", props: { fieldType: "bool", componentType: "", body: false }, control: "settingsfield.check_box", height: 48 },
                { tag: "bool file picker shows a check box", props: { fieldType: "bool", componentType: "filePicker", body: false }, control: "settingsfield.check_box", height: 48 },
                { tag: "options", props: { fieldType: "QString", fieldOptions: ["0.7", "1.0"], body: "1.0" }, control: "settingsfield.combo_box" },
                { tag: "no options", props: { fieldType: "QString", fieldOptions: [], body: "x" }, control: "" },
                { tag: "options undefined", props: { fieldType: "int", body: 3 }, control: "" }
            ]
        }

        function test_controlByType(data) {
            const row = make(data.props)
            for (const name of ["settingsfield.switch", "settingsfield.check_box", "settingsfield.combo_box"])
                compare(findChild(row, name) !== null, name === data.control, name)
            if (data.height)
                compare(row.height, data.height)
            else
                verify(row.height > 0 && row.height === findChild(row, "settingsfield.option_body").height)
        }

        function test_comboSelectionByText_data() {
            return [
                { tag: "integer matched by its text", body: 3, index: 1 },
                { tag: "text value", body: "5", index: 3 },
                { tag: "value not among the options", body: 7, index: -1 }
            ]
        }

        function test_comboSelectionByText(data) {
            const row = make({ fieldType: "int", fieldOptions: ["2", "3", "4", "5"], body: data.body })
            const combo = findChild(row, "settingsfield.combo_box")
            compare(combo.currentIndex, data.index)
            row.fieldOptions = ["3", "2"]
            compare(combo.currentIndex, data.index === 1 ? 0 : -1, "a new model keeps the value's place")
        }

        function test_comboEmitsTheOptionText() {
            const row = make({ fieldType: "int", fieldOptions: ["2", "3", "4", "5"], body: 3 })
            const combo = findChild(row, "settingsfield.combo_box")
            combo.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(inputSpy.count, 1)
            compare(inputSpy.signalArguments[0][0], "4")
            compare(typeof inputSpy.signalArguments[0][0], "string")
        }

        function test_boolClickEmitsTheNewState_data() {
            return [
                { tag: "switch", kind: "switch", control: "settingsfield.switch" },
                { tag: "check box", kind: "", control: "settingsfield.check_box" }
            ]
        }

        function test_boolClickEmitsTheNewState(data) {
            const row = make({ fieldType: "bool", componentType: data.kind, body: true })
            const control = findChild(row, data.control)
            verify(control.checked)
            mouseClick(control)
            compare(inputSpy.count, 1)
            compare(inputSpy.signalArguments[0][0], false)
            verify(!control.checked, "the control keeps its own state while the model announces nothing")
            row.body = true
            compare(inputSpy.count, 1, "a change from the model is not an edit")
        }

        function test_errorState() {
            const check = findChild(make({ fieldType: "bool", body: true, error: "Ошибка" }), "settingsfield.check_box")
            verify(check.isError)
            const combo = findChild(make({ fieldType: "QString", fieldOptions: ["a"], body: "a", error: "Ошибка" }), "settingsfield.combo_box")
            verify(combo.isError)
        }

        // A caption is read whole: it takes the lines it needs and the row grows to hold them, its
        // divider at the row's new bottom.
        function test_longTitleGrowsTheRow() {
            const row = make({ fieldType: "bool", componentType: "switch", body: true,
                               title: "Очень длинное название настройки, которое не помещается в одну строку и даже в две строки на узком экране" })
            const title = findChild(row, "settingsfield.bool_title")
            tryVerify(function () { return title.lineCount > 2 })
            verify(!title.truncated)
            verify(row.height >= title.implicitHeight + 12, row.height + " for " + title.implicitHeight)
            const divider = findChild(row, "settingsfield.bool_body").children[1]
            compare(divider.y, row.height - 1)
        }
    }
}
