import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest

// The settings screen over the real core with an empty settings store. The window applies the
// saved preferences as the root window does.
Item {
    id: window
    width: 375
    height: 812

    Connections {
        target: AppCore.settingsPage
        function onUiJsonChanged() {
            UiSettings.fromJson(AppCore.settingsPage.uiJson)
        }
    }

    Binding {
        target: Theme
        property: "theme"
        value: AppCore.settingsPage.currentTheme
    }

    Component {
        id: pageComponent
        SettingsPage {
            width: window.width
            height: window.height
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "SettingsPage"
        when: windowShown
        visible: true

        property var page: null

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function showNewPage() {
            if (page)
                page.destroy()
            wait(0)
            page = pageComponent.createObject(window)
            verify(page)
            waitForRendering(page)
        }

        function find(name, root) {
            const item = findChild(root || page, name)
            verify(item !== null, "no " + name)
            return item
        }

        // Scrolls the form until the item is in view.
        function reveal(item) {
            const flick = find("settings.flickable")
            const y = item.mapToItem(flick.contentItem, 0, 0).y
            flick.contentY = Math.min(Math.max(0, y - 100), Math.max(0, flick.contentHeight - flick.height))
            waitForRendering(page)
            return item
        }

        function field(caption) {
            return find("settings.field_" + caption)
        }

        function combo(caption) {
            return find("settingsfield.combo_box", field(caption))
        }

        function pick(caption, text) {
            const box = reveal(combo(caption))
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            const list = find("vlcombobox.list", box.popup.contentItem.parent)
            const index = box.find(text)
            verify(index >= 0, text)
            list.positionViewAtIndex(index, ListView.Contain)
            waitForRendering(page)
            mouseClick(list.itemAtIndex(index))
            tryCompare(box.popup, "visible", false)
            compare(box.currentText, text)
        }

        function save() {
            const overlay = testCase.Overlay.overlay
            mouseClick(find("settings.save_button"))
            verify(TestCore.waitFor(function () { return findChild(overlay, "statusdialog.title") !== null }))
            compare(findChild(overlay, "statusdialog.title").text, "Настройки успешно сохранены")
            mouseClick(findChild(overlay, "statusdialog.accept_button"))
            verify(TestCore.waitFor(function () { return findChild(overlay, "statusdialog.title") === null }))
        }

        function initTestCase() {
            showNewPage()
        }

        function cleanupTestCase() {
            UiSettings.fromJson({ isDisabledEffects: true, visibleRecipeChanges: true, neonDesign: true,
                                  menuColumnCount: 3, menuRowCount: 1, fontScale: "1.0", dpiScale: "1.0" })
        }

        function test_1_emptyStoreShowsTheDefaults() {
            compare(find("settingsfield.switch", field("Отключение эффектов")).checked, false)
            compare(find("settingsfield.switch", field("Отображать модификаторы в позиции")).checked, true)
            compare(find("settingsfield.switch", field("Неоновое оформление")).checked, true)
            compare(combo("Масштаб интерфейса").currentText, "1.0")
            compare(combo("Масштаб шрифта").currentText, "1.0")
            compare(combo("Колонок меню").currentText, "3")
            compare(combo("Строк названия в меню").currentText, "1")
            verify(find("settings.option_dark").checked)
            verify(!find("settings.option_light").checked)
            verify(find("settings.option_ru_RU").checked)
            const dividers = []
            for (const group of ["settings.theme_options", "settings.lang_options"]) {
                const options = find(group)
                let shown = 0
                for (let i = 0; i < options.children.length; ++i) {
                    const divider = findChild(options.children[i], "settings.option_divider")
                    if (divider && divider.visible)
                        ++shown
                }
                dividers.push(shown)
            }
            compare(dividers, [1, 0], "a divider only between two entries")
            Screenshots.save(page, "settings_defaults")
        }

        function test_2_preferenceTakesEffectOnlyWhenSaved() {
            const font = find("header.title", page)
            const size = font.font.pixelSize
            pick("Масштаб шрифта", "1.3")
            compare(DpiSettings.dFontScale, 1.0, "nothing applies before the save")
            compare(AppCore.settingsPage.uiJson.fontScale, "1.0")
            save()
            compare(AppCore.settingsPage.uiJson.fontScale, "1.3")
            compare(DpiSettings.dFontScale, 1.3)
            compare(font.font.pixelSize, Math.floor(size * 1.3))
            waitForRendering(page)
            Screenshots.save(page, "settings_font13")
        }

        function test_3_unsavedEditIsDroppedWhenLeaving() {
            pick("Колонок меню", "4")
            showNewPage()
            compare(combo("Колонок меню").currentText, "3")
            compare(AppCore.settingsPage.uiJson.menuColumnCount, 3)
            compare(UiSettings.menuColumnCount, 3)
            compare(combo("Масштаб шрифта").currentText, "1.3", "what was saved stays")
        }

        function test_4_themeAppliesAtTheTap() {
            const changed = spy(AppCore.settingsPage, "currentThemeChanged")
            mouseClick(reveal(find("settings.option_dark")))
            compare(changed.count, 0, "the theme in force changes nothing")
            mouseClick(reveal(find("settings.option_light")))
            compare(changed.count, 1)
            compare(AppCore.settingsPage.currentTheme, "light")
            compare(Theme.theme, "light")
            verify(find("settings.option_light").checked)
            verify(!find("settings.option_dark").checked)
            waitForRendering(page)
            Screenshots.save(page, "settings_light")
            mouseClick(reveal(find("settings.option_ru_RU")))
            mouseClick(reveal(find("settings.option_dark")))
            compare(Theme.theme, "dark")
        }

        function test_6_formScrollsOnlyWhenItDoesNotFit() {
            const flick = find("settings.flickable")
            DpiSettings.dFontScale = 1.0
            DpiSettings.dpiScale = 1.0
            waitForRendering(page)
            verify(flick.contentHeight > flick.height)
            verify(flick.interactive)
            DpiSettings.dpiScale = 0.7
            waitForRendering(page)
            verify(flick.contentHeight <= flick.height, flick.contentHeight + " in " + flick.height)
            verify(!flick.interactive)
            DpiSettings.dFontScale = 1.3
            DpiSettings.dpiScale = 1.0
        }

        function test_5_saveWithoutChangeStillConfirms() {
            save()
            compare(AppCore.settingsPage.uiJson.fontScale, "1.3")
        }
        function eachLook(shoot) {
            for (const theme of ["dark", "light"])
                for (const dpi of [1.0, 0.7])
                    for (const font of [1.0, 1.3]) {
                        Theme.theme = theme
                        DpiSettings.dpiScale = dpi
                        DpiSettings.dFontScale = font
                        shoot("_" + theme + "_dpi" + dpi.toFixed(1) + "_font" + font.toFixed(1))
                    }
            Theme.theme = "dark"
            DpiSettings.dpiScale = 1.0
            DpiSettings.dFontScale = 1.0
        }

        function test_z_looks() {
            eachLook(function (suffix) {
                waitForRendering(page)
                Screenshots.save(window, "settings" + suffix)
                const flick = find("settings.flickable")
                flick.contentY = Math.max(0, flick.contentHeight - flick.height)
                waitForRendering(page)
                Screenshots.save(window, "settings_end" + suffix)
                flick.contentY = 0
            })
        }
    }
}
