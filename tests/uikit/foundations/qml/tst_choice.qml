import QtQuick
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "ChoiceControls"
    when: windowShown
    visible: true
    width: 375
    height: 812

    function cleanup() {
        Theme.theme = "dark"
        Theme.isEnabledEffects = false
    }

    Component {
        id: checkBoxComponent
        VLCheckBox { text: "Без лука" }
    }

    function test_checkBoxLook_data() {
        return [
            { tag: "unchecked", checked: false, isError: false, fill: "transparent", border: "colorIconPrimary", tick: false },
            { tag: "unchecked in error", checked: false, isError: true, fill: "transparent", border: "colorIconPrimary", tick: false },
            { tag: "checked", checked: true, isError: false, fill: "colorBrand", border: "colorBrand", tick: true },
            { tag: "checked in error", checked: true, isError: true, fill: "colorRed", border: "colorRed", tick: true }
        ]
    }

    function test_checkBoxLook(data) {
        const box = createTemporaryObject(checkBoxComponent, testCase, { checked: data.checked, isError: data.isError })
        const indicator = findChild(box, "vlcheckbox.indicator")
        const fill = data.fill === "transparent" ? "transparent" : Theme[data.fill]
        verify(Qt.colorEqual(indicator.color, fill))
        verify(Qt.colorEqual(indicator.border.color, Theme[data.border]))
        compare(findChild(box, "vlcheckbox.tick").visible, data.tick)
        compare(box.labelItem.leftPadding, indicator.width + box.spacing)
    }

    function test_checkBoxCallerDecides_data() {
        return [
            { tag: "toggles itself", checkable: true, keepState: false, after: true },
            { tag: "not checkable", checkable: false, keepState: false, after: false },
            { tag: "next state is the present one", checkable: true, keepState: true, after: false }
        ]
    }

    function test_checkBoxCallerDecides(data) {
        const box = createTemporaryObject(checkBoxComponent, testCase, { checkable: data.checkable })
        if (data.keepState)
            box.nextCheckState = function () { return box.checkState }
        const clicks = createTemporaryObject(spyComponent, testCase, { target: box, signalName: "clicked" })
        mouseClick(box)
        compare(clicks.count, 1)
        compare(box.checked, data.after)
    }

    function test_checkBoxFollowsTheme() {
        const box = createTemporaryObject(checkBoxComponent, testCase)
        compare(box.labelItem.color, Theme.colorTextPrimary)
        Theme.theme = "light"
        compare(String(box.labelItem.color), "#404040")
        compare(String(findChild(box, "vlcheckbox.indicator").border.color), "#404040")
    }

    Component {
        id: spyComponent
        SignalSpy { }
    }

    Component {
        id: chipComponent
        Item {
            property alias chip: chip
            height: 40
            width: 300
            VLChip { id: chip; color: "#64CC64"; statusName: "Готовится" }
        }
    }

    function test_chipText_data() {
        return [
            { tag: "count", count: 3, text: "Готовится 3" },
            { tag: "zero", count: 0, text: "Готовится 0" },
            { tag: "no count", count: -1, text: "Готовится " },
            { tag: "any negative", count: -7, text: "Готовится " }
        ]
    }

    function test_chipText(data) {
        const host = createTemporaryObject(chipComponent, testCase)
        host.chip.count = data.count
        compare(findChild(host.chip, "vlchip.text").text, data.text)
        compare(host.chip.height, 40)
    }

    function test_chipWithoutDotIsNarrower() {
        const host = createTemporaryObject(chipComponent, testCase)
        waitForItemPolished(findChild(host.chip, "vlchip.text").parent)
        const withDot = host.chip.width
        host.chip.color = "transparent"
        waitForItemPolished(findChild(host.chip, "vlchip.text").parent)
        verify(!findChild(host.chip, "vlchip.dot").visible)
        compare(host.chip.width, withDot - 8 - 8)
        compare(findChild(host.chip, "vlchip.text").mapToItem(host.chip, 0, 0).x, 16)
    }

    function test_chipNameIsPlain() {
        const host = createTemporaryObject(chipComponent, testCase)
        host.chip.statusName = "<i>Зал</i>"
        compare(findChild(host.chip, "vlchip.text").textFormat, Text.PlainText)
    }

    ListModel {
        id: statuses
        ListElement { colorRole: "#009CF3"; idRole: "new"; orderCountRole: 2; textRole: "Новый" }
        ListElement { colorRole: "#F36E0E"; idRole: "cooking"; orderCountRole: 0; textRole: "Готовится" }
        ListElement { colorRole: "#64CC64"; idRole: "ready"; orderCountRole: 5; textRole: "Готов" }
    }

    Component {
        id: chipsComponent
        VLChipsView { model: statuses }
    }

    function framed(view) {
        const result = []
        for (let i = 0; i < view.count; ++i)
            if (view.itemAt(i).isCurrentItem)
                result.push(i)
        return result
    }

    function test_chipsViewChoosing() {
        const view = createTemporaryObject(chipsComponent, testCase)
        const clicks = createTemporaryObject(spyComponent, testCase, { target: view, signalName: "clicked" })
        compare(view.count, 3)
        compare(view.height, 40)
        compare(framed(view), [0])
        compare(view.itemAt(1).statusName, "Готовится")
        compare(view.itemAt(2).count, 5)
        view.currentIndex = -1
        compare(framed(view), [])
        mouseClick(view.itemAt(2))
        compare(view.currentIndex, 2)
        compare(framed(view), [2])
        compare(clicks.signalArguments[0][0], "ready")
        mouseClick(view.itemAt(2))
        compare(clicks.count, 2)
        compare(clicks.signalArguments[1][0], "ready")
        compare(view.currentIndex, 2)
        compare(view.itemAt(3), null)
    }

    function test_chipsViewEmpty() {
        const view = createTemporaryObject(chipsComponent, testCase, { model: [] })
        compare(view.count, 0)
        compare(view.width, 0)
    }

    Component {
        id: comboComponent
        VLComboBox { }
    }

    function test_comboField() {
        const combo = createTemporaryObject(comboComponent, testCase, { model: ["Да", "Нет", "Не знаю"] })
        compare(combo.currentIndex, 0)
        compare(combo.displayText, "Да")
        compare(combo.width, 289)
        compare(combo.height, 48)
        compare(findChild(combo, "vlcombobox.background").border.width, 0)
        combo.isError = true
        compare(findChild(combo, "vlcombobox.background").border.width, 1)
        compare(findChild(combo, "vlcombobox.background").border.color, Theme.colorRed)
        combo.enabled = false
        compare(combo.opacity, 0.5)
        mouseClick(combo)
        verify(!combo.popup.visible)
    }

    function test_comboChoosesByTap() {
        const combo = createTemporaryObject(comboComponent, testCase, { model: ["Да", "Нет", "Не знаю"] })
        const activated = createTemporaryObject(spyComponent, testCase, { target: combo, signalName: "activated" })
        mouseClick(combo)
        tryVerify(function () { return combo.popup.opened })
        const list = findChild(combo.popup.contentItem, "vlcombobox.list") || combo.popup.contentItem
        compare(list.count, 3)
        const row = list.itemAtIndex(1)
        compare(row.text, "Нет")
        verify(!row.isCurrentIndex)
        verify(list.itemAtIndex(0).isCurrentIndex)
        mouseClick(row)
        compare(activated.count, 1)
        compare(activated.signalArguments[0][0], 1)
        compare(combo.currentText, "Нет")
        tryVerify(function () { return !combo.popup.visible })
    }

    function test_comboPopupHeight_data() {
        return [
            { tag: "empty", rows: 0, height: function (c) { return 0 } },
            { tag: "few rows", rows: 3, height: function (c) { return 3 * 48 } },
            { tag: "many rows", rows: 20, height: function (c) { return c.popupHeight } }
        ]
    }

    function test_comboPopupHeight(data) {
        const model = []
        for (let i = 0; i < data.rows; ++i)
            model.push("Стол " + (i + 1))
        const combo = createTemporaryObject(comboComponent, testCase, { model: model })
        combo.popup.open()
        tryVerify(function () { return combo.popup.opened })
        compare(combo.popup.contentItem.height, data.height(combo))
        compare(combo.displayText, data.rows ? "Стол 1" : "")
    }

    function test_comboRoles() {
        const combo = createTemporaryObject(comboComponent, testCase, {
            model: [{ nameRole: "Бонус", idRole: 7 }, { nameRole: "Кэшбэк", idRole: 9 }],
            textRole: "nameRole", valueRole: "idRole" })
        combo.popup.open()
        tryVerify(function () { return combo.popup.opened })
        compare(combo.popup.contentItem.itemAtIndex(1).text, "Кэшбэк")
        combo.currentIndex = 1
        compare(combo.currentValue, 9)
        compare(combo.displayText, "Кэшбэк")
    }

    Component {
        id: rowComponent
        VLComboBoxDelegate { index: 0; width: 300 }
    }

    function test_rowMarking_data() {
        return [
            { tag: "no search", text: "Пиво & <сидр>", search: "", shown: "Пиво & <сидр>", format: Text.PlainText },
            { tag: "case-blind first match", text: "Пиво пиво", search: "ПИВ",
              shown: "<font color=\"#009cf3\">Пив</font>о пиво", format: Text.StyledText },
            { tag: "markup escaped around match", text: "a<b>&Сок</b>", search: "сок",
              shown: "a&lt;b&gt;&amp;<font color=\"#009cf3\">Сок</font>&lt;/b&gt;", format: Text.StyledText },
            { tag: "no match escaped", text: "<i>Чай</i>", search: "кофе",
              shown: "&lt;i&gt;Чай&lt;/i&gt;", format: Text.StyledText }
        ]
    }

    function test_rowMarking(data) {
        const row = createTemporaryObject(rowComponent, testCase, { text: data.text, highlightText: data.search })
        const label = findChild(row, "vlcomboboxdelegate.text")
        compare(label.textFormat, data.format)
        compare(label.text, data.shown)
    }

    function test_rowHeights() {
        const row = createTemporaryObject(rowComponent, testCase, { text: "Зал" })
        compare(row.height, 48)
        verify(!findChild(row, "vlcomboboxdelegate.description").visible)
        row.description = "Второй этаж"
        compare(row.height, 64)
        compare(findChild(row, "vlcomboboxdelegate.text").height, 28)
        verify(findChild(row, "vlcomboboxdelegate.description").visible)
    }

    function test_comboColoursByTheme() {
        const combo = createTemporaryObject(comboComponent, testCase, { model: ["Да"] })
        combo.popup.open()
        tryVerify(function () { return combo.popup.opened })
        const row = combo.popup.contentItem.itemAtIndex(0)
        const rowColor = findChild(row, "vlcomboboxdelegate.background").color
        compare(String(findChild(combo, "vlcombobox.background").color), "#252525")
        compare(String(findChild(combo.popup, "vlcombobox.popup_background").color), "#252525")
        compare(String(rowColor), "#252525")
        Theme.theme = "light"
        compare(String(findChild(combo, "vlcombobox.background").color), "#f2f2f2")
        compare(String(findChild(row, "vlcomboboxdelegate.background").color), "#ffffff")
    }
}
