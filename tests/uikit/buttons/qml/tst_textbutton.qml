import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "TextButton"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: buttonComponent
        TextButton {}
    }

    Component {
        id: fieldComponent
        TextField {
            width: 100
            height: 40
        }
    }

    function cleanup() {
        Theme.theme = "dark"
        Theme.isEnabledEffects = false
        DpiSettings.dpiScale = 1.0
    }

    function makeButton(properties) {
        const button = createTemporaryObject(buttonComponent, testCase, properties || {})
        verify(button)
        Settle.settle(testCase, button)
        return button
    }

    function caption(button) {
        return findChild(button, "buttonTextLabel")
    }

    function test_defaults() {
        const button = makeButton()
        const label = caption(button)
        compare(button.text, "Button")
        compare(button.size, "l")
        compare(button.type, "primary")
        compare(button.height, DpiSettings.scaling(56))
        compare(button.radius, DpiSettings.scaling(12))
        compare(button.border.width, 0)
        compare(button.color, Theme.colorBrand)
        compare(label.color, Theme.colorIconButton)
        compare(label.font.pixelSize, Math.floor(DpiSettings.fontScaling(18)))
        compare(label.font.weight, 700)
        compare(label.font.family, button.fontFamily)
        verify(button.fontFamily !== "")
        compare(button.width, 2 * DpiSettings.scaling(24) + label.implicitWidth)
        compare(button.width, button.contentWidth)
        verify(button.activeFocusOnTab)
    }

    function test_sizes_data() {
        return [
            { tag: "l", size: "l", height: 56, iconSize: 24, margin: 24, pixelSize: 18, spacing: 12 },
            { tag: "m", size: "m", height: 48, iconSize: 20, margin: 20, pixelSize: 16, spacing: 12 },
            { tag: "s", size: "s", height: 40, iconSize: 18, margin: 16, pixelSize: 14, spacing: 8 },
            { tag: "xs", size: "xs", height: 32, iconSize: 16, margin: 12, pixelSize: 12, spacing: 8 },
            { tag: "unknown name keeps the defaults and no height", size: "huge",
              height: 0, iconSize: 24, margin: 24, pixelSize: 18, spacing: 12 },
            { tag: "a name every script object knows", size: "toString",
              height: 0, iconSize: 24, margin: 24, pixelSize: 18, spacing: 12 }
        ]
    }

    function test_sizes(data) {
        for (const scale of [1.0, 1.5]) {
            DpiSettings.dpiScale = scale
            const button = makeButton({ size: data.size })
            compare(button.size, data.size)
            compare(button.height, DpiSettings.scaling(data.height), "height at " + scale)
            compare(button.iconSize, Math.floor(DpiSettings.scaling(data.iconSize)))
            compare(button.margin, Math.floor(DpiSettings.scaling(data.margin)))
            compare(button.horizontalPadding, button.margin)
            compare(button.pixelSize, Math.floor(DpiSettings.fontScaling(data.pixelSize)))
            compare(button.spacing, Math.floor(DpiSettings.scaling(data.spacing)))
        }
    }

    // The size table is shared by every button: a button already shown follows a change of scale.
    function test_sizesFollowScale() {
        const button = makeButton({ size: "s" })
        DpiSettings.dpiScale = 1.5
        compare(button.height, 60)
        compare(button.iconSize, 27)
        compare(button.margin, 24)
        compare(button.spacing, 12)
        compare(button.radius, 18)
    }

    function test_viewHeightGivesWayToNamedSize() {
        const button = makeButton({ size: "m", height: 100 })
        compare(button.height, DpiSettings.scaling(48))
        const free = makeButton({ size: "custom", height: 100 })
        compare(free.height, 100)
    }

    // enabled, pressed and disabled fill and caption, border colours and width per type
    function test_types_data() {
        return [
            { tag: "primary", type: "primary",
              fill: ["colorBrand", "colorBrandDark", "colorBackgroundAdditive"],
              text: ["colorIconButton", "colorIconButton", "colorIconButton"],
              border: ["colorBrand", "#717171"], borderWidth: 0 },
            { tag: "secondary", type: "secondary",
              fill: ["colorGreen", "colorGreenDark", "colorBackgroundAdditive"],
              text: ["colorTextButton", "colorTextButton", "colorTextDisable"],
              border: ["colorBrand", "#717171"], borderWidth: 0 },
            { tag: "ghost", type: "ghost",
              fill: ["colorBackgroundSecondary", "colorBrand", "#EBEDF4"],
              text: ["colorBrand", "colorBrand", "colorTextDisable"],
              border: ["colorBrand", "#717171"], borderWidth: 0 },
            { tag: "stroke", type: "stroke",
              fill: ["transparent", "colorBrand", "transparent"],
              text: ["colorBrand", "colorTextButton", "colorBackgroundAdditive"],
              border: ["colorBrand", "colorBackgroundAdditive"], borderWidth: 1 },
            { tag: "clear-white", type: "clear-white",
              fill: ["transparent", "transparent", "transparent"],
              text: ["colorTextSecondary", "colorTextSecondary", "colorTextDisable"],
              border: ["colorBrand", "#717171"], borderWidth: 0 },
            { tag: "clear", type: "clear",
              fill: ["transparent", "transparent", "transparent"],
              text: ["colorBrand", "colorBrandDark", "#404040"],
              border: ["colorBrand", "#717171"], borderWidth: 0 },
            { tag: "attention", type: "attention",
              fill: ["colorRed", "colorRedDark", "colorBackgroundAdditive"],
              text: ["colorIconButton", "colorIconButton", "colorTextDisable"],
              border: ["transparent", "transparent"], borderWidth: 0 },
            { tag: "warning", type: "warning",
              fill: ["colorOrange", "colorOrangeDark", "colorBackgroundAdditive"],
              text: ["colorTextButton", "colorTextButton", "colorTextDisable"],
              border: ["transparent", "transparent"], borderWidth: 0 },
            { tag: "attention-stroke", type: "attention-stroke",
              fill: ["transparent", "colorRed", "colorBackgroundAdditive"],
              text: ["colorRed", "colorTextButton", "colorTextDisable"],
              border: ["colorRed", "colorBackgroundAdditive"], borderWidth: 1 },
            { tag: "system", type: "system",
              fill: ["colorBackgroundAdditive", "colorBackgroundAdditive", "colorBackgroundAdditive"],
              text: ["colorTextButton", "colorTextButton", "colorTextDisable"],
              border: ["colorBrand", "#717171"], borderWidth: 0 },
            { tag: "basic", type: "basic",
              fill: ["colorBackgroundBasic", "colorBackgroundMain", "colorBackgroundBasic"],
              text: ["colorTextButton", "colorTextButton", "colorTextDisable"],
              border: ["colorBrand", "#717171"], borderWidth: 0 },
            { tag: "unknown name shows the defaults", type: "no-such-type",
              fill: ["colorBrand", "colorBrandDark", "colorBackgroundAdditive"],
              text: ["colorTextButton", "colorTextButton", "colorTextDisable"],
              border: ["colorBrand", "#717171"], borderWidth: 0 },
            { tag: "a name every script object knows", type: "constructor",
              fill: ["colorBrand", "colorBrandDark", "colorBackgroundAdditive"],
              text: ["colorTextButton", "colorTextButton", "colorTextDisable"],
              border: ["colorBrand", "#717171"], borderWidth: 0 }
        ]
    }

    function colorOf(name) {
        return name.startsWith("color") ? Theme[name] : Qt.color(name)
    }

    function test_types(data) {
        for (const theme of ["dark", "light"]) {
            Theme.theme = theme
            const button = makeButton({ type: data.type })
            const label = caption(button)
            compare(button.type, data.type)
            compare(button.border.width, DpiSettings.scaling(data.borderWidth))

            verify(Qt.colorEqual(button.color, colorOf(data.fill[0])), theme + " enabled fill " + button.color)
            verify(Qt.colorEqual(label.color, colorOf(data.text[0])), theme + " enabled text " + label.color)
            verify(Qt.colorEqual(button.border.color, colorOf(data.border[0])), theme + " enabled border")

            mousePress(button, button.width / 2, button.height / 2)
            verify(Qt.colorEqual(button.color, colorOf(data.fill[1])), theme + " pressed fill " + button.color)
            verify(Qt.colorEqual(label.color, colorOf(data.text[1])), theme + " pressed text " + label.color)
            verify(Qt.colorEqual(button.border.color, colorOf(data.border[0])), theme + " pressed border")
            mouseRelease(button, button.width / 2, button.height / 2)

            button.enabled = false
            verify(Qt.colorEqual(button.color, colorOf(data.fill[2])), theme + " disabled fill " + button.color)
            verify(Qt.colorEqual(label.color, colorOf(data.text[2])), theme + " disabled text " + label.color)
            verify(Qt.colorEqual(button.border.color, colorOf(data.border[1])), theme + " disabled border")
        }
    }

    function test_typeOverridesViewColourAndRestoresOnLeave() {
        const button = makeButton({ type: "stroke", enabledColor: "#123456" })
        compare(button.border.width, DpiSettings.scaling(1))
        verify(Qt.colorEqual(button.color, "transparent"))
        button.type = "primary"
        compare(button.border.width, 0)
        verify(Qt.colorEqual(button.color, Theme.colorBrand))
        button.type = "unnamed"
        // the view's own value comes back once no type sets the property
        verify(Qt.colorEqual(button.color, "#123456"))
    }

    function test_followsThemeSwitch() {
        const button = makeButton({ type: "ghost" })
        const darkFill = String(Theme.colorBackgroundSecondary)
        verify(Qt.colorEqual(button.color, darkFill))
        Theme.theme = "light"
        verify(!Qt.colorEqual(darkFill, Theme.colorBackgroundSecondary))
        verify(Qt.colorEqual(button.color, Theme.colorBackgroundSecondary))
    }

    function test_pressAndRelease() {
        const button = makeButton()
        const clicks = createTemporaryObject(signalSpyComponent, testCase, { target: button, signalName: "clicked" })

        mousePress(button, 10, 10)
        verify(Qt.colorEqual(button.color, button.pressedColor))
        mouseMove(button, button.width + 40, 10)
        verify(Qt.colorEqual(button.color, button.enabledColor), "dragging out shows the enabled look")
        mouseRelease(button, button.width + 40, 10)
        compare(clicks.count, 0, "released outside")

        mouseClick(button)
        compare(clicks.count, 1)
        mouseClick(button)
        compare(clicks.count, 2, "two taps, two clicks")

        button.enabled = false
        mouseClick(button)
        compare(clicks.count, 2, "a disabled button does not click")
        mousePress(button, 10, 10)
        verify(Qt.colorEqual(button.color, button.disabledColor))
        mouseRelease(button, 10, 10)
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }

    function test_clickTakesFocusFirst() {
        const field = createTemporaryObject(fieldComponent, testCase, { y: 200 })
        const button = makeButton()
        field.forceActiveFocus()
        verify(field.activeFocus)
        let focusedAtClick = null
        button.clicked.connect(function () { focusedAtClick = button.activeFocus })
        mouseClick(button)
        compare(focusedAtClick, true)
        verify(!field.activeFocus)
    }

    function test_keysDoNotClick() {
        const button = makeButton()
        const clicks = createTemporaryObject(signalSpyComponent, testCase, { target: button, signalName: "clicked" })
        button.forceActiveFocus()
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        compare(clicks.count, 0)
    }

    function test_elision_data() {
        return [
            { tag: "wraps below natural width", elide: true, shrink: 40, truncated: false },
            { tag: "whole at natural width", elide: true, shrink: 0, truncated: false },
            { tag: "no elision keeps the whole caption", elide: false, shrink: 80, truncated: false }
        ]
    }

    function test_elision(data) {
        const button = makeButton({ text: "Очень длинная надпись кнопки", elideText: data.elide })
        const label = caption(button)
        const natural = button.contentWidth
        button.width = natural - data.shrink
        Settle.settle(testCase, button)
        compare(button.contentWidth, natural, "natural width does not follow the set width")
        compare(label.truncated, data.truncated)
        // Fitted to a narrower button, the caption takes a second line and the button grows.
        if (data.elide && data.shrink > 0) {
            verify(label.lineCount > 1)
            verify(button.height >= label.implicitHeight)
        }
        if (data.elide)
            compare(label.width, Math.min(label.implicitWidth, button.width - 2 * button.horizontalPadding))
        else
            compare(label.width, label.implicitWidth)
        // centred content overflows both edges when not elided
        if (!data.elide && data.shrink > 0)
            verify(label.mapToItem(button, 0, 0).x < 0)
    }

    function test_elisionDownToNothing() {
        const button = makeButton({ text: "Текст", elideText: true, dotPoints: 3 })
        button.width = 10
        compare(caption(button).width, 0)
    }

    function test_alignContentLeft() {
        const button = makeButton({ alignContentLeft: true, horizontalPadding: 30 })
        button.width = button.contentWidth + 100
        Settle.settle(testCase, button)
        compare(caption(button).mapToItem(button, 0, 0).x, 30)
        button.alignContentLeft = false
        Settle.settle(testCase, button)
        compare(caption(button).mapToItem(button, 0, 0).x, 30 + 50)
    }

    function test_dot_data() {
        return [
            { tag: "hidden at -1", points: -1, shown: false },
            { tag: "zero is shown", points: 0, shown: true },
            { tag: "a count", points: 7, shown: true }
        ]
    }

    function test_dot(data) {
        const plain = makeButton()
        const button = makeButton({ dotPoints: data.points })
        const dot = findChild(button, "textbutton.dot")
        compare(dot.visible, data.shown)
        if (data.shown) {
            verify(dot.width > 0)
            compare(button.contentWidth, plain.contentWidth + dot.width + button.spacing)
        } else {
            compare(button.contentWidth, plain.contentWidth)
        }
    }

    function test_iconsCreatedOnDemand() {
        const button = makeButton({ text: "" })
        compare(findChild(button, "textbutton.icon"), null, "no image without an icon")
        button.beforeIcon = "qrc:/vl4uikit/icons/attention-green.svg"
        Settle.settle(testCase, button)
        const icon = findChild(button, "textbutton.icon")
        verify(icon)
        compare(button.contentWidth, 2 * button.horizontalPadding + button.iconSize + button.spacing)
        compare(button.iconsWidth, button.iconSize + button.spacing)
        // the only content is the icon, centred
        const iconX = icon.mapToItem(button, 0, 0).x
        compare(iconX, (button.width - button.iconSize) / 2)
        button.afterIcon = "qrc:/vl4uikit/icons/attention-red.svg"
        compare(button.iconsWidth, 2 * (button.iconSize + button.spacing))
        button.beforeIcon = ""
        button.afterIcon = ""
        compare(button.iconsWidth, 0)
        tryVerify(function () { return findChild(button, "textbutton.icon") === null }, 1000,
                  "the images go with their URLs")
    }

    function test_iconTintOnlyWithEffects() {
        const button = makeButton({ beforeIcon: "qrc:/vl4uikit/icons/attention-green.svg" })
        compare(findChild(button, "textbutton.tint"), null, "no effect while effects are off")
        Theme.isEnabledEffects = true
        const tint = findChild(button, "textbutton.tint")
        verify(tint)
        Theme.isEnabledEffects = false
        tryVerify(function () { return findChild(button, "textbutton.tint") === null })
    }

    function test_afterText() {
        const button = makeButton({ afterText: "1 250,00 ₽" })
        button.width = 300
        const after = button.afterTextItem
        compare(after.text, "1 250,00 ₽")
        compare(after.x, 300 - after.width - DpiSettings.scaling(16))
        compare(after.height, button.height)
        const plain = makeButton()
        compare(button.contentWidth, plain.contentWidth, "the after-text is not part of the width")
        button.enabled = false
        verify(Qt.colorEqual(after.color, Theme.colorTextPrimary))
    }
}
