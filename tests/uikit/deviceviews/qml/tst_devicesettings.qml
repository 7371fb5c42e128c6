import QtQuick
import QtQuick.Controls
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
        id: rowComponent
        DeviceSettingsDelegate {
            width: 900
            title: "BaudRate"
            fieldOptions: []
        }
    }

    Component {
        id: cameraComponent
        Item {
            property var body
            signal changedCamera(var value)
            width: 400
            height: 40
        }
    }

    // A settings model with the form's roles and a writable level. A list model keeps no plain
    // lists in its rows, so the option lists here are empty texts; the option editor is the row's.
    ListModel {
        id: settings
        dynamicRoles: true
        property int minUsefulLevel: 0
    }

    Component {
        id: viewComponent
        DeviceSettingsView {
            width: scene.width
            height: scene.height
            visible: true
            model: settings
        }
    }

    Component {
        id: stackComponent
        StackView {
            width: scene.width
            height: scene.height
        }
    }

    SignalSpy { id: inputSpy; signalName: "bodyInputed" }
    SignalSpy { id: saveSpy; signalName: "saveClicked" }
    SignalSpy { id: backSpy; signalName: "backClicked" }

    function settingRow(fields) {
        return Object.assign({ name: "IPAddress", value: "", dataType: "QString", options: "", widgetType: "",
                               comment: "", errorText: "", level: 0, additionalData: "", isLoading: false,
                               isRequired: false, isTitle: false, onlyVariants: false }, fields)
    }

    TestCase {
        name: "DeviceSettingsRow"
        when: windowShown

        function make(props) {
            const row = createTemporaryObject(rowComponent, scene, props)
            verify(row)
            inputSpy.target = row
            inputSpy.clear()
            return row
        }

        function editorName(row) {
            const item = findChild(row, "devicesettings.editor").item
            if (!item)
                return "none"
            for (const name of ["text", "checkbox", "combobox", "file_button", "camera"])
                if (item.objectName === "devicesettings." + name || findChild(item, "devicesettings." + name))
                    return name
            return "?"
        }

        function test_editorChoice_data() {
            return [
                { tag: "heading", props: { isTitle: true, fieldType: "QString" }, editor: "none" },
                { tag: "bool", props: { fieldType: "bool", fieldOptions: ["a"] }, editor: "checkbox" },
                { tag: "options", props: { fieldType: "int", fieldOptions: ["9600", "115200"] }, editor: "combobox" },
                { tag: "only variants, empty", props: { fieldType: "QString", onlyVariants: true }, editor: "combobox" },
                { tag: "int text", props: { fieldType: "int" }, editor: "text" },
                { tag: "file", props: { fieldType: "QString", componentType: "filePicker" }, editor: "file_button" },
                { tag: "camera", props: { fieldType: "QString", componentType: "cameraPicker" }, editor: "camera" },
                { tag: "switch kind", props: { fieldType: "qlonglong", componentType: "switch" }, editor: "text" },
                { tag: "double", props: { fieldType: "double" }, editor: "none" }
            ]
        }

        function test_editorChoice(data) {
            compare(editorName(make(data.props)), data.editor)
        }

        function test_titles() {
            const row = make({ isRequired: true, fieldType: "int", titleLevel: 2 })
            const title = findChild(row, "devicesettings.title")
            compare(title.text, "Скорость*")
            compare(title.leftPadding, 40)
            const heading = make({ isTitle: true, title: "Секция" })
            verify(heading.height >= 24)
            compare(findChild(heading, "devicesettings.title").font.bold, true)
        }

        function test_editorsReport() {
            const text = make({ fieldType: "int", body: 9600 })
            const input = findChild(text, "devicesettings.text")
            compare(input.textField.inputMethodHints, Qt.ImhDigitsOnly)
            input.textField.forceActiveFocus()
            input.textField.selectAll()
            keyClick(Qt.Key_4)
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_Return)
            compare(inputSpy.count, 1)
            compare(inputSpy.signalArguments[0][0], "42")
            compare(typeof inputSpy.signalArguments[0][0], "string")

            const check = make({ fieldType: "bool", body: true })
            const box = findChild(check, "devicesettings.checkbox")
            compare(box.checked, true)
            mouseClick(box)
            compare(inputSpy.signalArguments[0][0], false)

            const options = make({ fieldType: "int", fieldOptions: ["1", "2", "3"], body: 2 })
            const combo = findChild(options, "devicesettings.combobox")
            compare(combo.currentIndex, 1, "options are matched as texts")
            combo.activated(2)
            compare(inputSpy.signalArguments[0][0], "3")
            compare(findChild(make({ fieldType: "int", fieldOptions: ["1"], body: 7 }), "devicesettings.combobox").currentIndex, -1)
        }

        function test_fileChoice_data() {
            return [
                { tag: "posix", url: "file:///home/u/lib.so", path: "/home/u/lib.so", name: "lib.so" },
                { tag: "drive", url: "file:///C:/drivers/new.dll", path: "C:/drivers/new.dll", name: "new.dll" },
                { tag: "escaped blank", url: "file:///opt/my%20driver/a.so", path: "/opt/my driver/a.so", name: "a.so" },
                { tag: "not a url", url: "D:\\drivers\\x.dll", path: "D:\\drivers\\x.dll", name: "x.dll" }
            ]
        }

        function test_fileChoice(data) {
            const row = make({ fieldType: "QString", componentType: "filePicker", body: "C:/drivers/lib.dll" })
            const button = findChild(row, "devicesettings.file_button")
            compare(button.text, "C:/drivers/lib.dll")
            verify(findChild(row, "devicesettings.file_dialog"))
            row.acceptFile(data.url)
            compare(inputSpy.signalArguments[0][0], data.path)
            compare(button.text, data.name)
            row.body = "/elsewhere.so"
            compare(button.text, data.name, "the chosen name stays")
            compare(findChild(make({ fieldType: "QString", componentType: "filePicker", body: "" }),
                              "devicesettings.file_button").text, "Выбрать файл")
        }

        function test_cameraAndErrors() {
            const bare = make({ fieldType: "QString", componentType: "cameraPicker", error: "Нет камеры" })
            compare(findChild(bare, "devicesettings.title").height, 48)
            compare(findChild(bare, "devicesettings.error").visible, true)
            const camera = make({ fieldType: "QString", componentType: "cameraPicker", cameraPicker: cameraComponent, body: "cam0" })
            const picker = findChild(camera, "devicesettings.camera").item
            compare(picker.body, "cam0")
            picker.changedCamera("cam1")
            compare(inputSpy.signalArguments[0][0], "cam1")

            const text = make({ fieldType: "QString", body: "x", error: "<b>Неверный</b> адрес" })
            const input = findChild(text, "devicesettings.text")
            compare(input.isError, true)
            compare(input.footerText, "<b>Неверный</b> адрес")
            const loading = make({ fieldType: "QString", onlyVariants: true, isLoading: true, error: "Ошибка" })
            compare(findChild(loading, "devicesettings.waiter").visible, true)
            compare(findChild(loading, "devicesettings.error").textFormat, Text.PlainText)
        }
    }

    TestCase {
        name: "DeviceSettingsView"
        when: windowShown

        function fill() {
            settings.clear()
            settings.minUsefulLevel = 0
            settings.append(settingRow({ name: "Связь", isTitle: true, dataType: "" }))
            settings.append(settingRow({ name: "IPAddress", value: "192.168.0.10", level: 1, isRequired: true }))
            settings.append(settingRow({ name: "IPPort", value: 5555, dataType: "int", level: 1, errorText: "Порт занят" }))
            settings.append(settingRow({ name: "BaudRate", value: "115200", dataType: "int" }))
            settings.append(settingRow({ name: "AutoReconnect", value: true, dataType: "bool" }))
            settings.append(settingRow({ name: "LibraryPath", value: "", widgetType: "filePicker" }))
        }

        function make(props) {
            fill()
            const view = createTemporaryObject(viewComponent, scene, props || {})
            verify(view)
            saveSpy.target = view
            saveSpy.clear()
            backSpy.target = view
            backSpy.clear()
            return view
        }

        function test_buttons_data() {
            return [
                { tag: "with check", visibleTestButton: true },
                { tag: "save only", visibleTestButton: false }
            ]
        }

        function test_buttons(data) {
            const view = make({ visibleTestButton: data.visibleTestButton })
            const check = findChild(view, "devicesettings.save_check_button")
            const save = findChild(view, "settingspage.button_save")
            compare(check.visible, data.visibleTestButton)
            const right = save.mapToItem(view, save.width, 0).x
            fuzzyCompare(right, view.width - 20, 1)
            if (data.visibleTestButton)
                mouseClick(check)
            mouseClick(save)
            mouseClick(findChild(view, "devicesettings.back_button"))
            compare(saveSpy.signalArguments.map(a => a[0]), data.visibleTestButton ? [true, false] : [false])
            compare(backSpy.count, 1)
            compare(settings.get(1).value, "192.168.0.10", "saving writes nothing")
        }

        function test_editWritesTheRow() {
            const view = make({ title: "Касса в зале" })
            compare(findChild(view, "devicesettings.view_title").text, "Касса в зале")
            let checkbox = findChild(view, "devicesettings.checkbox")
            mouseClick(checkbox)
            compare(settings.get(4).value, false)
            const port = findChild(view, "devicesettings.text")
            port.textField.forceActiveFocus()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_Return)
            compare(settings.get(1).value, "192.168.0.101", "an edit is written before any save")
            compare(saveSpy.count, 0)
        }

        function test_tabsWriteTheLevel() {
            const stack = createTemporaryObject(stackComponent, scene)
            const view = make()
            stack.push(view)
            tryCompare(stack, "busy", false)
            mouseClick(findChild(view, "devicesettings.tab_2"))
            compare(settings.minUsefulLevel, 2)
            compare(findChild(view, "devicesettings.tab_2").isCurrent, true)
            mouseClick(findChild(view, "devicesettings.tab_1"))
            compare(settings.minUsefulLevel, 1)
            mouseClick(findChild(view, "devicesettings.tab_2"))
            stack.push(Qt.createQmlObject("import QtQuick; Item {}", stack))
            tryCompare(stack, "busy", false)
            stack.pop()
            tryCompare(stack, "busy", false)
            compare(findChild(view, "devicesettings.tab_0").isCurrent, true)
            compare(settings.minUsefulLevel, 2, "leaving the page writes no level")
        }

        // The editors end inside the card with the inset the titles have on the left, whatever the width.
        function test_formKeepsItsRightInset_data() {
            return [ { tag: "1024", width: 1024 }, { tag: "1280", width: 1280 }, { tag: "375", width: 375 } ]
        }

        function test_formKeepsItsRightInset(data) {
            scene.width = data.width
            const view = make()
            waitForRendering(view)
            const area = findChild(view, "devicesettings.area")
            const heading = findChild(view, "devicesettings.title")
            const input = findChild(view, "devicesettings.text")
            const left = heading.mapToItem(view, 0, 0).x
            const right = input.mapToItem(view, input.width, 0).x
            fuzzyCompare(left, DpiSettings.scaling(32), 1)
            fuzzyCompare(right, view.width - left, 1)
            verify(right <= area.mapToItem(view, area.width, 0).x, "nothing of the editor is clipped")
            scene.width = 1024
        }

        function test_looks() {
            const view = make({ title: "Касса в зале" })
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "devicesettings-" + width + "-" + theme)
                }
            }
            // A phone's screen.
            Theme.theme = "dark"
            scene.width = 375
            scene.height = 812
            waitForRendering(scene)
            Screenshots.save(scene, "devicesettings-375x812-dark")
            scene.width = 1024
            scene.height = 768
        }
    }
}
