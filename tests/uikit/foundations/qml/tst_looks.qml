import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit
import vl4QmlTest

// The calendars, date fields, bread crumbs, navigation bar, dialog footer, discount field and
// keyboard parts in both themes at scale 1 and 1.5, each sheet or open popup alone in the window.
TestCase {
    id: testCase
    name: "FoundationLooks"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Rectangle {
        id: stage
        anchors.fill: parent
        color: Theme.colorBackgroundMain
    }

    function cleanup() {
        Theme.theme = "dark"
        DpiSettings.dpiScale = 1
    }

    readonly property var navigation: [
        { icon: "qrc:/vl4uikit/icons/calendar-gray.svg", title: "Заказы" },
        { icon: "qrc:/vl4uikit/icons/clock-gray.svg", title: "Смена" },
        { icon: "qrc:/vl4uikit/icons/globe-gray.svg", title: "Язык" }
    ]

    Component {
        id: calendarSheet
        Column {
            x: 8
            y: 8
            width: 359
            spacing: DpiSettings.scaling(8)
            VLCalendar {
                width: parent.width
                Component.onCompleted: openPage(currentDate)
                minimumDate: new Date(2020, 0, 1)
                maximumDate: new Date(2030, 11, 31)
                enableTime: true
                currentDate: new Date(2024, 4, 15)
            }
            DatePicker {
                width: parent.width
                headerText: "Дата"
                minimumDate: new Date(2020, 0, 1)
                maximumDate: new Date(2030, 11, 31)
                currentDate: new Date(2024, 4, 15)
            }
            DatePicker {
                width: parent.width
                enableTime: true
                isError: true
                footerText: "Введите корректное значение"
                currentDate: new Date(2024, 4, 15, 14, 7)
            }
        }
    }

    Component {
        id: pickerOpenSheet
        Item {
            property alias popup: picker.calendarPopup
            width: 375
            height: 812
            DatePicker {
                id: picker
                x: 8
                y: 8
                width: 359
                enableTime: true
                minimumDate: new Date(2020, 0, 1)
                maximumDate: new Date(2030, 11, 31)
                currentDate: new Date(2024, 4, 15, 14, 7)
            }
        }
    }

    Component {
        id: popupFooterSheet
        Item {
            property alias popup: popup
            width: 375
            height: 812
            CalendarPopup {
                id: popup
                x: 8
                y: 8
                enableFooter: true
                minimumDate: new Date(2020, 0, 1)
                maximumDate: new Date(2030, 11, 31)
                currentDate: new Date(2024, 4, 15)
            }
        }
    }

    Component {
        id: partsSheet
        Column {
            x: 8
            y: 8
            width: 359
            spacing: DpiSettings.scaling(12)
            BreadCrumbs {
                width: parent.width
                model: [{ id: 1, name: "Бар" }, { id: 2, name: "Крепкие напитки и настойки собственного приготовления" },
                        { id: 3, name: "Пиво" }]
            }
            VLNavigationBar {
                width: parent.width
                model: testCase.navigation
                firstname: "Анна"
                lastname: "Петрова"
            }
            Item {
                width: parent.width
                height: DpiSettings.scaling(72)
                DialogFooter { acceptText: "Сохранить" }
            }
            Row {
                spacing: DpiSettings.scaling(8)
                VLKeyboardButton { width: DpiSettings.scaling(40); text: "Ж" }
                VLKeyboardButton { width: DpiSettings.scaling(40); text: "Ж"; type: "primary" }
                VLKeyboardButton { width: DpiSettings.scaling(40); text: "Ж"; type: "second" }
                VLKeyboardButton { width: DpiSettings.scaling(40); text: "Ж"; enabled: false }
                VLKeyboardButton {
                    width: DpiSettings.scaling(80)
                    icon: Theme.isDark ? "qrc:/vl4uikit/icons/space-white.svg" : "qrc:/vl4uikit/icons/space-black.svg"
                }
            }
        }
    }

    Component {
        id: discountSheet
        Column {
            x: 8
            y: 8
            width: 359
            spacing: DpiSettings.scaling(12)
            DiscountNumpadInput {
                width: parent.width
                title: "Скидка"
                currency: "₽"
                cash: "150"
                footerText: "Не больше 1 000 ₽"
                numpad: pad
            }
            Numpad {
                id: pad
                keySize: DpiSettings.scaling(52)
                columnSpacing: DpiSettings.scaling(12)
                rowSpacing: DpiSettings.scaling(8)
            }
        }
    }

    Component {
        id: languageSheet
        Item {
            property alias popup: popup
            width: 375
            height: 812
            VLKeyboardButton {
                x: 8
                y: 400
                width: DpiSettings.scaling(40)
                icon: "qrc:/vl4uikit/icons/globe-gray.svg"
                VLLanguagePopup {
                    id: popup
                    model: LanguageKeyboard.availbaleCodes
                    y: -(height + DpiSettings.scaling(8))
                }
            }
        }
    }

    Component {
        id: keyboardDialogSheet
        Item {
            property alias popup: dialog
            width: 375
            height: 812
            TextField { id: field; x: 8; y: 8; width: 200; text: "Стол 5" }
            VLKeyboardDialog {
                id: dialog
                backgroundItem: field.parent
                textInput: field
            }
        }
    }

    function looks() {
        return [
            { tag: "dark 1", theme: "dark", scale: 1 },
            { tag: "light 1", theme: "light", scale: 1 },
            { tag: "dark 1.5", theme: "dark", scale: 1.5 },
            { tag: "light 1.5", theme: "light", scale: 1.5 }
        ]
    }

    function shoot(component, name, data) {
        const sheet = component.createObject(stage)
        verify(sheet, name)
        if (sheet.popup) {
            sheet.popup.open()
            tryCompare(sheet.popup, "opened", true)
        }
        // Layouts placed, month lists settled and canvas shapes painted before the picture.
        waitForItemPolished(sheet)
        wait(50)
        verify(Screenshots.save(stage, name + "-" + data.theme + "-" + data.scale).length > 0, name)
        if (sheet.popup)
            sheet.popup.close()
        // Each picture in a clean window: nothing of this sheet stays behind the next one.
        sheet.destroy()
        wait(0)
    }

    function test_sheets_data() {
        return looks()
    }

    function test_sheets(data) {
        Theme.theme = data.theme
        DpiSettings.dpiScale = data.scale
        shoot(calendarSheet, "calendar-datepicker", data)
        shoot(pickerOpenSheet, "datepicker-open", data)
        shoot(popupFooterSheet, "calendarpopup-footer", data)
        shoot(partsSheet, "crumbs-navigation-footer-keys", data)
        shoot(discountSheet, "discount", data)
        shoot(languageSheet, "language-popup", data)
        shoot(keyboardDialogSheet, "keyboard-dialog", data)
    }
}
