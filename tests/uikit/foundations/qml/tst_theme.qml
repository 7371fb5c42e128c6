import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

TestCase {
    id: testCase
    name: "Theme"
    when: windowShown
    // A test case is hidden by default; shown, it renders its children for the screenshots.
    visible: true
    width: 375
    height: 812

    Rectangle {
        id: sample
        anchors.fill: parent
        color: Theme.colorBackgroundMain
        Text {
            anchors.centerIn: parent
            color: Theme.colorTextPrimary
            text: UiUtils.formatMoney(123456) + " Р"
        }
    }

    function cleanup() {
        Theme.theme = "dark"
        Theme.isEnabledEffects = false
    }

    function test_startsDark() {
        compare(Theme.theme, "dark")
        verify(Theme.isDark)
        verify(!Theme.isEnabledEffects)
        compare(Theme.colorBackgroundMain, "#1d1d1d")
    }

    function test_switchesPalette_data() {
        return [
            { tag: "text primary", property: "colorTextPrimary", dark: "#ffffff", light: "#404040" },
            { tag: "header", property: "colorBackgroundHeader", dark: "#252525", light: "#1e2936" },
            { tag: "main background", property: "colorBackgroundMain", dark: "#1d1d1d", light: "#efefef" },
            { tag: "text secondary", property: "colorTextSecondary", dark: "#9da4ae", light: "#404040" },
            { tag: "brand unchanged", property: "colorBrand", dark: "#009cf3", light: "#009cf3" },
            { tag: "green unchanged", property: "colorGreenLigher", dark: "#d8f5d8", light: "#d8f5d8" },
            { tag: "selection keeps alpha", property: "colorSelected", dark: "#1a009cf3", light: "#1a009cf3" }
        ]
    }

    function test_switchesPalette(data) {
        compare(String(Theme[data.property]), data.dark)
        Theme.theme = "light"
        verify(!Theme.isDark)
        compare(String(Theme[data.property]), data.light)
        Theme.theme = "dark"
        compare(String(Theme[data.property]), data.dark)
    }

    function test_bindingsFollowSwitch() {
        compare(sample.color, Theme.colorBackgroundMain)
        Theme.theme = "light"
        compare(String(sample.color), "#efefef")
        compare(Theme.colorAttention, Theme.colorRed)
    }

    function test_screenshotBothThemes() {
        for (const theme of ["dark", "light"]) {
            Theme.theme = theme
            const file = Screenshots.save(sample, "theme-" + theme)
            verify(file.length > 0, "screenshot of the " + theme + " theme was not written")
        }
    }
}
