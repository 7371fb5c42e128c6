import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

// Every control of this folder in both themes at interface scale 1 and 1.5, saved for review.
TestCase {
    id: testCase
    name: "Screenshots"
    when: windowShown
    visible: true
    width: 375
    height: 812

    ListModel {
        id: statuses
        ListElement { colorRole: "#009CF3"; idRole: "new"; orderCountRole: 2; textRole: "Новый" }
        ListElement { colorRole: "#F36E0E"; idRole: "cooking"; orderCountRole: 0; textRole: "Готовится" }
        ListElement { colorRole: "transparent"; idRole: "all"; orderCountRole: -1; textRole: "Все" }
    }

    Component {
        id: gallery
        Rectangle {
            property alias badges: badges
            property alias checks: checks
            property alias chips: chips
            property alias combo: combo
            property alias divider: divider
            width: 375
            height: 812
            color: Theme.colorBackgroundMain

            Column {
                x: DpiSettings.scaling(8)
                y: DpiSettings.scaling(8)
                spacing: DpiSettings.scaling(12)

                Flow {
                    id: badges
                    width: 359
                    spacing: DpiSettings.scaling(4)
                    Repeater {
                        model: ["primary", "secondary", "attention", "warning", "system", "selected", "info", "default"]
                        VLBadge { required property string modelData; type: modelData; text: modelData; size: "m" }
                    }
                    VLBadge { text: "Готово 3"; size: "l"; beforeIcon: "qrc:/vl4uikit/icons/check-black.svg" }
                    VLBadge { text: "s"; size: "s" }
                    VLBadge { text: "xs"; size: "xs" }
                }

                Column {
                    id: checks
                    VLCheckBox { text: "Без лука"; checked: true }
                    VLCheckBox { text: "С сыром" }
                    VLCheckBox { text: "Ошибка"; checked: true; isError: true }
                }

                VLChipsView { id: chips; model: statuses }

                VLComboBox { id: combo; width: 359; model: ["Зал 1", "Веранда", "Бар"] }

                VLDivider { id: divider; width: 300; height: DpiSettings.scaling(17) }
            }
        }
    }

    function cleanup() {
        Theme.theme = "dark"
        DpiSettings.dpiScale = 1
    }

    function test_gallery_data() {
        return [
            { tag: "dark 1", theme: "dark", scale: 1 },
            { tag: "dark 1.5", theme: "dark", scale: 1.5 },
            { tag: "light 1", theme: "light", scale: 1 },
            { tag: "light 1.5", theme: "light", scale: 1.5 }
        ]
    }

    function test_gallery(data) {
        Theme.theme = data.theme
        DpiSettings.dpiScale = data.scale
        const page = createTemporaryObject(gallery, testCase)
        for (const part of ["badges", "checks", "chips", "combo", "divider"])
            waitForItemPolished(page[part])
        const suffix = "-" + data.theme + "-" + data.scale
        for (const part of ["badges", "checks", "chips", "combo", "divider"])
            verify(Screenshots.save(page[part], part + suffix).length > 0, part)
        verify(Screenshots.save(page, "gallery" + suffix).length > 0)
        page.combo.popup.open()
        tryVerify(function () { return page.combo.popup.opened })
        verify(Screenshots.save(page, "combo-open" + suffix).length > 0)
    }
}
