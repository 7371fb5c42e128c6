import QtQuick
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "VLBadge"
    when: windowShown
    visible: true
    width: 375
    height: 812

    function cleanup() {
        Theme.isEnabledEffects = false
        Theme.theme = "dark"
        DpiSettings.dpiScale = 1.0
    }

    Component {
        id: badgeComponent
        VLBadge { }
    }

    function badge(properties) {
        const b = createTemporaryObject(badgeComponent, testCase, properties || {})
        settle(b)
        return b
    }

    // The content row lays its children out at the next polish.
    function settle(b) {
        waitForItemPolished(findChild(b, "vlbadge.content"))
    }

    function textWidth(b) {
        return findChild(b, "vlbadge.text").width
    }

    function test_defaultBadge() {
        const b = badge()
        compare(b.text, "Badges")
        compare(b.height, 32)
        compare(b.margin, 12)
        compare(b.color, Theme.colorGreen)
        compare(b.textColor, Theme.colorTextButton)
        compare(b.radius, 16)
        compare(b.width, 24 + textWidth(b))
    }

    function test_sizeTable_data() {
        return [
            { tag: "l", size: "l", height: 32, iconSize: 16, margin: 12, font: 14, spacing: 6 },
            { tag: "m", size: "m", height: 24, iconSize: 12, margin: 12, font: 12, spacing: 4 },
            { tag: "s", size: "s", height: 16, iconSize: 12, margin: 8, font: 10, spacing: 4 },
            { tag: "xs", size: "xs", height: 12, iconSize: 12, margin: 8, font: 10, spacing: 4 },
            { tag: "outside the table", size: "huge", height: 0, iconSize: 24, margin: 24, font: 18, spacing: 12 },
            { tag: "a name every script object knows", size: "toString", height: 0, iconSize: 24, margin: 24, font: 18, spacing: 12 }
        ]
    }

    function test_sizeTable(data) {
        // A table key wins over the instance's own values; outside the table they count.
        const b = badge({ size: data.size, margin: 6 })
        compare(b.height, data.height)
        compare(b.iconSize, data.iconSize)
        compare(b.margin, data.height === 0 ? 6 : data.margin)
        compare(b.pixelSize, Math.round(DpiSettings.fontScaling(data.font)))
        compare(b.spacing, data.spacing)
    }

    // The size table is shared by every badge: a badge already shown follows a change of scale,
    // its whole sizes rounded to the nearest pixel.
    function test_sizesFollowScale() {
        const b = badge({ size: "l" })
        DpiSettings.dpiScale = 1.25
        compare(b.height, 40)
        compare(b.iconSize, 20)
        compare(b.margin, 15)
        compare(b.spacing, 8)
    }

    function test_typeTable_data() {
        return [
            { tag: "primary", type: "primary", color: "colorBrand", text: "colorTextButton" },
            { tag: "secondary", type: "secondary", color: "colorGreen", text: "colorTextButton" },
            { tag: "attention", type: "attention", color: "colorRed", text: "colorTextButton" },
            { tag: "warning", type: "warning", color: "colorOrange", text: "colorTextButton" },
            { tag: "system", type: "system", color: "colorBackgroundMain", text: "colorTextPrimary" },
            { tag: "selected", type: "selected", color: "colorSelected", text: "colorTextButton" },
            { tag: "info", type: "info", color: "colorBackgroundAdditive", text: "colorTextPrimary" },
            { tag: "default", type: "default", color: "colorBackgroundLight", text: "colorTextButton" }
        ]
    }

    function test_typeTable(data) {
        const b = badge({ type: data.type, color: "#123456" })
        compare(b.color, Theme[data.color])
        compare(b.textColor, Theme[data.text])
        Theme.theme = "light"
        compare(b.color, Theme[data.color])
        compare(b.textColor, Theme[data.text])
    }

    function test_typeOutsideTableKeepsOwnColour() {
        const b = badge({ type: "", color: "#123456" })
        compare(String(b.color), "#123456")
        b.type = "warning"
        compare(b.color, Theme.colorOrange)
        b.type = ""
        compare(String(b.color), "#123456")
    }

    // A view's own fill and height, bound to its values, are put aside while the tables set them:
    // a change meanwhile does not show, and leaving the table gives back the binding, which then
    // shows the latest value and follows again.
    Component {
        id: boundBadgeComponent
        Item {
            property color fill: "#123456"
            property real side: 50
            property alias badge: bound
            VLBadge { id: bound; color: parent.fill; height: parent.side; type: "warning"; size: "m" }
        }
    }

    function test_ownBindingsComeBackWhenLeavingTheTables() {
        const view = createTemporaryObject(boundBadgeComponent, testCase)
        const b = view.badge
        settle(b)
        compare(b.color, Theme.colorOrange)
        compare(b.height, 24)
        view.fill = "#654321"
        view.side = 60
        compare(b.color, Theme.colorOrange)
        compare(b.height, 24)
        Theme.theme = "light"
        compare(b.color, Theme.colorOrange)
        b.type = ""
        b.size = ""
        compare(String(b.color), "#654321")
        compare(b.height, 60)
        view.fill = "#abcdef"
        view.side = 70
        compare(String(b.color), "#abcdef")
        compare(b.height, 70)
        compare(b.radius, 35)
        b.type = "info"
        compare(b.color, Theme.colorBackgroundAdditive)
    }

    // Icons named after the badge is made show and go again, and the row makes room for them.
    function test_iconsComeAndGo() {
        const b = badge({ text: "1" })
        const plain = b.width
        b.afterIcon = "qrc:/vl4uikit/icons/arrow-forward-white.svg"
        settle(b)
        const loader = findChild(b, "vlbadge.after_icon")
        const slot = loader.item
        verify(slot !== null)
        compare(slot.width, b.iconSize)
        compare(b.width, plain + b.iconSize + b.spacing)
        const label = findChild(b, "vlbadge.text")
        compare(loader.x, label.x + label.width + b.spacing)
        b.size = "s"
        settle(b)
        compare(slot.width, 12)
        compare(b.width, 2 * 8 + label.width + 12 + 4)
        b.afterIcon = ""
        settle(b)
        compare(findChild(b, "vlbadge.after_icon").item, null)
        compare(b.width, 2 * 8 + label.width)
    }

    function test_viewIsSize() {
        const b = badge({ view: "m" })
        compare(b.size, "m")
        compare(b.height, 24)
    }

    function test_widthFollowsContent_data() {
        return [
            { tag: "empty text, no icons", text: "", before: "", after: "", icons: 0 },
            { tag: "before icon", text: "1", before: "qrc:/vl4uikit/icons/check-black.svg", after: "", icons: 1 },
            { tag: "both icons", text: "Готово 3", before: "qrc:/vl4uikit/icons/check-black.svg",
              after: "qrc:/vl4uikit/icons/arrow-forward-white.svg", icons: 2 }
        ]
    }

    function test_widthFollowsContent(data) {
        const b = badge({ text: data.text, beforeIcon: data.before, afterIcon: data.after })
        compare(b.width, 2 * b.margin + textWidth(b) + data.icons * (b.iconSize + b.spacing))
    }

    function test_noIconsCreateNothing() {
        const b = badge()
        compare(findChild(b, "vlbadge.before_icon").item, null)
        compare(findChild(b, "vlbadge.after_icon").item, null)
    }

    function test_iconTintOnlyWithEffects() {
        const b = badge({ beforeIcon: "qrc:/vl4uikit/icons/check-black.svg" })
        const slot = findChild(b, "vlbadge.before_icon").item
        verify(slot !== null)
        const tintLoader = findChild(slot, "vlbadge.icon_tint_loader")
        compare(tintLoader.item, null)
        Theme.isEnabledEffects = true
        const tint = tintLoader.item
        verify(tint !== null)
        compare(tint.colorization, 1)
        compare(tint.colorizationColor, Theme.colorTextButton)
        verify(tint.tintStage !== null)
        compare(tint.shadowStage, null)
        Theme.isEnabledEffects = false
        compare(tintLoader.item, null)
    }

    function test_textIsPlain() {
        const b = badge({ text: "<b>Иванов</b>" })
        const label = findChild(b, "vlbadge.text")
        compare(label.textFormat, Text.PlainText)
        compare(label.text, "<b>Иванов</b>")
    }

    function test_narrowWidthKeepsContentCentred() {
        const b = badge({ text: "Длинная надпись" })
        b.width = 20
        settle(b)
        const row = findChild(b, "vlbadge.content")
        compare(row.x, 10 - row.width / 2)
    }
}
