import QtQuick
import QtTest
import vl4UiKit

TestCase {
    name: "SettingTitlesAndLayouts"

    function test_deviceSettingTitle_data() {
        return [
            { tag: "known key", key: "BaudRate", title: "Скорость" },
            { tag: "quoted title", key: "AutoMeasurementUnit", title: "Автоматически подавать реквизит \"Мера количества\" (2108) на позицию" },
            { tag: "russian key", key: "Чеки и отчёты", title: "Чеки и отчёты" },
            { tag: "case matters", key: "baudrate", title: "baudrate" },
            { tag: "unknown key", key: "Foo", title: "Foo" },
            { tag: "empty key", key: "", title: "" },
            { tag: "object member name is not a title", key: "toString", title: "toString" }
        ]
    }

    function test_deviceSettingTitle(data) {
        compare(DeviceSettingFields.deviceSettingTitle(data.key), data.title)
    }

    function test_layouts() {
        compare(LanguageKeyboard.defaultCode, "ru-RU")
        compare(LanguageKeyboard.availbaleCodes.map(function (l) { return l.code }), ["ru-RU", "en-US"])
        const ru = LanguageKeyboard.keyboards["ru-RU"]
        compare(ru[1].length, 12)
        compare(ru[1][11], "\\")
        compare(ru[0][0], "Й")
        compare(LanguageKeyboard.keyboards["en-US"][2].length, 7)
        compare(LanguageKeyboard.keyboards["en-US"][1][9], "\\")
        compare(LanguageKeyboard.keyboards["dig"][1][0], "@")
        compare(LanguageKeyboard.numpads.map(function (r) { return r.length }), [4, 3, 3, 3])
        compare(LanguageKeyboard.numpads[0][3], "-")
    }
}
