import QtQuick
import QtTest
import vl4UiKit

TestCase {
    name: "DpiSettings"

    VLFonts {
        id: fonts
    }

    function init() {
        DpiSettings.dpiScale = 1
        DpiSettings.dFontScale = 1
        DpiSettings.verticaled = false
        DpiSettings.parentWidth = 0
    }

    function test_scalingFunctions_data() {
        return [
            { tag: "length at 1.5", dpiScale: 1.5, dFontScale: 1, width: 1280, call: "scaling", x: 12, result: 18 },
            { tag: "font at user scale 1.25", dpiScale: 1, dFontScale: 1.25, width: 1280, call: "fontScaling", x: 16, result: 20 },
            { tag: "narrow window shrinks font", dpiScale: 1, dFontScale: 1, width: 1024, call: "fontScaling", x: 20, result: 17 },
            { tag: "padding smaller than reduction stays whole", dpiScale: 1, dFontScale: 1, width: 0, call: "paddingScaling", x: 10, result: 10 },
            { tag: "padding reduced", dpiScale: 1, dFontScale: 1, width: 0, call: "paddingScaling", x: 20, result: 8 },
            { tag: "padding reduced then scaled", dpiScale: 2, dFontScale: 1, width: 1100, call: "paddingScaling", x: 20, result: 24 },
            { tag: "side bar equal to reduction stays whole", dpiScale: 1, dFontScale: 1, width: 0, call: "sideBarScaling", x: 56, result: 56 },
            { tag: "side bar reduced", dpiScale: 1, dFontScale: 1, width: 1200, call: "sideBarScaling", x: 100, result: 80 },
            { tag: "wide screen no reduction", dpiScale: 1.5, dFontScale: 1, width: 1920, call: "sideBarScaling", x: 100, result: 150 },
            { tag: "line never under a pixel", dpiScale: 0.7, dFontScale: 1, width: 1280, call: "lineScaling", x: 1, result: 1 },
            { tag: "line scaled above a pixel", dpiScale: 0.7, dFontScale: 1, width: 1280, call: "lineScaling", x: 2, result: 1.4 },
            { tag: "no line stays none", dpiScale: 0.7, dFontScale: 1, width: 1280, call: "lineScaling", x: 0, result: 0 }
        ]
    }

    function test_scalingFunctions(data) {
        DpiSettings.dpiScale = data.dpiScale
        DpiSettings.dFontScale = data.dFontScale
        DpiSettings.parentWidth = data.width
        fuzzyCompare(DpiSettings[data.call](data.x), data.result, 1e-9)
    }

    function test_widthBands_data() {
        return [
            { tag: "initial width 0", width: 0, font: 0.85, padding: 12, sideBar: 56 },
            { tag: "1024", width: 1024, font: 0.85, padding: 12, sideBar: 56 },
            { tag: "1025", width: 1025, font: 0.9, padding: 8, sideBar: 38 },
            { tag: "1139", width: 1139, font: 0.9, padding: 8, sideBar: 38 },
            { tag: "1140", width: 1140, font: 0.95, padding: 4, sideBar: 20 },
            { tag: "1279", width: 1279, font: 0.95, padding: 4, sideBar: 20 },
            { tag: "1280", width: 1280, font: 1, padding: 0, sideBar: 0 }
        ]
    }

    function test_widthBands(data) {
        DpiSettings.parentWidth = data.width
        fuzzyCompare(DpiSettings.fontScale, data.font, 1e-9)
        compare(DpiSettings.paddingScale, data.padding)
        compare(DpiSettings.sideBarWidth, data.sideBar)
    }

    function test_verticalKeepsFontWhole() {
        DpiSettings.verticaled = true
        DpiSettings.parentWidth = 800
        compare(DpiSettings.fontScale, 1)
        compare(DpiSettings.paddingScale, 12)
        compare(DpiSettings.sideBarWidth, 56)
    }

    function test_bindingsRescale() {
        const item = createTemporaryObject(sized, this)
        compare(item.width, 40)
        DpiSettings.dpiScale = 1.5
        compare(item.width, 60)
    }

    Component {
        id: sized
        Item {
            width: DpiSettings.scaling(40)
        }
    }

    // Runs last: the host's written font scale replaces the width binding for the rest of the run.
    function test_zz_writtenFontScaleSticks() {
        DpiSettings.parentWidth = 1024
        DpiSettings.fontScale = 1
        DpiSettings.parentWidth = 1139
        compare(DpiSettings.fontScale, 1)
        DpiSettings.parentWidth = 0
        compare(DpiSettings.fontScale, 1)
    }

    function test_fontLoaded() {
        tryVerify(function () { return fonts.onest.length > 0 })
        const text = createTemporaryQmlObject("import QtQuick; Text { text: 'Ж' }", this)
        text.font.family = fonts.onest
        compare(text.font.family, fonts.onest)
    }
}
