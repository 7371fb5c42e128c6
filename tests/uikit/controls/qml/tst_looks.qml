import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit
import vl4QmlTest

// Renders the controls in their looks in both themes at scale 1 and 1.5 and saves the pictures
// for review under the build folder.
Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: fieldsPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            Column {
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 6

                VLTextInput {
                    width: parent.width
                    headerText: "Имя"
                    placeholderText: "Введите имя"
                    beforeIcon: "qrc:/vl4uikit/icons/calendar-gray.svg"
                }
                VLTextInput {
                    width: parent.width
                    headerText: "E-mail"
                    text: "guest@"
                    isError: true
                    footerText: "Введите корректное значение"
                    afterIcon: "qrc:/vl4uikit/icons/exit-white.svg"
                }
                VLTextInput {
                    width: parent.width
                    text: "Отключено"
                    enabled: false
                    afterText: "шт"
                }
                VLPhoneInput {
                    width: parent.width
                    model: [{ "country": "Россия", "code": "+7", "flag": "ru.svg" }]
                    text: "+79123456789"
                }
                VLOTPInput {
                    id: code
                    Component.onCompleted: {
                        addLetter(1);
                        addLetter(2);
                    }
                    showLetter: false
                }
            }
        }
    }

    Component {
        id: areasPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            Column {
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 6

                VLTextArea {
                    width: parent.width
                    areaHeight: 72
                    headerText: "Комментарий"
                    placeholderText: "Ваш комментарий"
                }
                VLTextArea {
                    width: parent.width
                    areaHeight: 72
                    text: "Без лука, без соли, подать горячим"
                    isError: true
                }
                MDatePicker {
                    width: parent.width
                    headerText: "Дата рождения"
                    currentDate: new Date(1990, 4, 17)
                }
                MDatePicker {
                    width: parent.width
                    enableTime: true
                    isError: true
                    footerText: "Введите корректное значение"
                    currentDate: new Date(2024, 2, 5, 14, 7)
                }
                HallComboBox {
                    width: parent.width
                    textRole: "name"
                    valueRole: "hallId"
                    model: ListModel {
                        ListElement { name: "Основной зал"; hallId: 1 }
                        ListElement { name: "Веранда"; hallId: 2 }
                    }
                }
            }
        }
    }

    Component {
        id: keyboardPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            TextArea {
                id: target
                width: parent.width
                height: 40
            }
            Column {
                y: 60
                width: parent.width
                spacing: 16
                VLVirtualKeyboard { textInput: target; cursorPosition: target.cursorPosition }
                VLVirtualKeyboard { textInput: target; cursorPosition: target.cursorPosition; isDig: true }
                VLVirtualNumpad { textInput: target; cursorPosition: target.cursorPosition }
            }
        }
    }

    Component {
        id: controlsPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            Flow {
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 16

                Repeater {
                    model: ["xl", "l", "m", "s", "xs", "xxs", "xxxs"]
                    ImageButton {
                        required property string modelData
                        size: modelData
                        source: Theme.isDark ? "qrc:/vl4uikit/icons/delete-white.svg" : "qrc:/vl4uikit/icons/delete-black.svg"
                        points: 3
                    }
                }
                Repeater {
                    model: ["primary", "primary-blue", "clear", "stroke-blue", "system", "attention"]
                    ImageButton {
                        required property string modelData
                        type: modelData
                        source: "qrc:/vl4uikit/icons/globe-gray.svg"
                        points: 120
                        pointsType: "label"
                    }
                }
                ImageButton {
                    source: "qrc:/vl4uikit/icons/arrow-up-gray.svg"
                    enabled: false
                    type: "primary"
                }
                VLNotifyDot { points: 7 }
                VLNotifyDot { points: 42 }
                VLNotifyDot { points: 250 }
                VLNotifyDot { points: 1; type: "dot" }
                VLSpinBox { value: 2; suffix: "шт" }
                VLSpinBox { value: 0 }
                VLSpinBox { value: 3; enabled: false }
                VLRadioButton { width: 160; text: "Мужской"; checked: true }
                VLRadioButton { width: 160; text: "Женский"; mirror: true; type: "primary" }
                VLSwitch { text: "Звук"; checked: true }
                VLSwitch { text: "Выкл"; enabled: false }
                TabBar {
                    background: Item {}
                    spacing: 16
                    VLTabButton { isCurrent: true; text: "Принтеры" }
                    VLTabButton { isCurrent: false; text: "Весы" }
                }
            }
        }
    }

    Component {
        id: countersPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            Flow {
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 8

                VLToolBar {
                    width: 340
                    model: [{ "name": "Заказы", "number": 3 }, "Счета", "Все"]
                }
                KegLabel { quantity: 50; usedQuantity: 0; showMeasurement: true }
                KegLabel { quantity: 50; usedQuantity: 15 }
                KegLabel { quantity: 50; usedQuantity: 30 }
                KegLabel { quantity: 50; usedQuantity: 45 }
                KegLabel { quantity: 50; usedQuantity: 50 }
                VLWaiter { width: 60; height: 60; enabled: false }
                VLTimeCounter { hoursValue: 9; minutesValue: 5; visibleSeconds: true }
                VLTitleValueText { title: "Открыта"; value: "09:00" }
                Item {
                    width: 340
                    height: 52
                    VLTitleValueRow {
                        model: [{ "quantity": "120", "type": "ккал" }, { "quantity": "5.00", "type": "белки" },
                            { "quantity": "3.20", "type": "жиры" }, { "quantity": "15.00", "type": "углев." }]
                    }
                }
                Item {
                    width: 340
                    height: 44
                    VLValueFlow { title: "Состав: "; model: ["мука", "вода", "соль", "дрожжи", "сахар", "масло"] }
                }
            }
        }
    }

    Component {
        id: tumblerPage
        Rectangle {
            property alias tumbler: tumbler
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            Flow {
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 8

                VLTumbler {
                    id: tumbler
                }
                Rectangle {
                    width: 60
                    height: 120
                    color: Theme.colorBackgroundSecondary
                    VLScrollIndicator { x: parent.width - width; height: parent.height; position: 0.3; size: 0.4 }
                }
            }
        }
    }

    Component {
        id: popupPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            property alias menu: menu
            VLPopup {
                id: menu
                y: 300
                model: [{ "type": "comment", "text": "Комментарий к заказу", "icon": "qrc:/vl4uikit/icons/calendar-gray.svg", "points": 1 },
                    { "type": "delete", "text": "Удалить заказ", "icon": "qrc:/vl4uikit/icons/delete-white.svg" }]
            }
        }
    }

    Component {
        id: tipPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            property alias tip: tip
            VLToolTip {
                id: tip
                x: 40
                y: 200
                text: "Без лука\nБез соли"
            }
            VLToolTip {
                Component.onCompleted: show("Ctrl", 100000)
                x: 40
                y: 120
                type: "hotkey"
            }
        }
    }

    Component {
        id: commentPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            property alias dialog: dialog
            VLTextAreaDialog {
                id: dialog
                title: "Комментарий к заказу"
                placeholderText: "Ваш комментарий"
                text: "Подать после горячего"
            }
        }
    }

    Component {
        id: dateCalendarPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            property alias field: field
            MDatePicker {
                id: field
                x: 8
                y: 8
                width: parent.width - 16
                currentDate: new Date(2024, 4, 15)
                minimumDate: new Date(2020, 0, 1)
                maximumDate: new Date(2030, 11, 31)
            }
        }
    }

    Component {
        id: hallOpenPage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            property alias combo: combo
            HallComboBox {
                id: combo
                x: 8
                y: 8
                width: parent.width - 16
                textRole: "name"
                valueRole: "hallId"
                model: ListModel {
                    ListElement { name: "Основной зал"; hallId: 1 }
                    ListElement { name: "Веранда"; hallId: 2 }
                    ListElement { name: "Бар"; hallId: 3 }
                }
            }
        }
    }

    Component {
        id: framePage
        Rectangle {
            color: Theme.colorBackgroundMain
            width: scene.width
            height: scene.height

            VLPage {
                anchors.fill: parent
                background: Rectangle { color: Theme.colorBackgroundSecondary }
                Footer {
                    width: parent.width
                    height: 150
                    y: parent.height - height
                }
            }
        }
    }

    TestCase {
        name: "Looks"
        when: windowShown

        function cleanup() {
            Theme.theme = "dark";
            DpiSettings.dpiScale = 1.0;
        }

        function shoot(page, name) {
            const looks = [["dark", 1.0], ["light", 1.0], ["dark", 1.5], ["light", 1.5]];
            for (const look of looks) {
                Theme.theme = look[0];
                DpiSettings.dpiScale = look[1];
                const item = page.createObject(scene);
                verify(item);
                if (item.menu) {
                    item.menu.open();
                    item.menu.next();
                    tryCompare(item.menu, "opened", true);
                }
                if (item.tumbler) {
                    // The wheels take an index once they have built their rows.
                    const hours = findChild(item.tumbler, "hoursColumn");
                    tryVerify(() => hours.currentItem !== null, 2000);
                    item.tumbler.hoursIndex = 17;
                    item.tumbler.minutesIndex = 20;
                    item.tumbler.secondsIndex = 11;
                    // The wheels turn to their rows with a short movement.
                    for (const name of ["hoursColumn", "minutesColumn", "secondsColumn"]) {
                        const column = findChild(item.tumbler, name);
                        tryVerify(() => !column.moving && column.currentItem
                                  && Math.abs(column.currentItem.y + column.currentItem.height / 2 - column.height / 2) < 1, 3000);
                    }
                }
                if (item.tip) {
                    item.tip.show(item.tip.text, 100000);
                    tryCompare(item.tip, "opened", true);
                }
                if (item.dialog) {
                    item.dialog.open();
                    tryCompare(item.dialog, "opened", true);
                }
                if (item.field) {
                    item.field.calendarPopup.open();
                    tryCompare(item.field.calendarPopup, "opened", true);
                }
                if (item.combo) {
                    item.combo.popup.open();
                    tryCompare(item.combo.popup, "opened", true);
                }
                // Canvas shapes paint on the next frame.
                wait(50);
                const file = Screenshots.save(scene, name + "-" + look[0] + "-" + look[1]);
                verify(file !== "", "picture saved");
                item.destroy();
                wait(0);
            }
        }

        function test_fields() {
            shoot(fieldsPage, "fields");
        }

        function test_keyboards() {
            shoot(keyboardPage, "keyboards");
        }

        function test_controls() {
            shoot(controlsPage, "controls");
        }

        function test_popups() {
            shoot(popupPage, "menu");
            shoot(tipPage, "tool-tips");
            shoot(commentPage, "comment-dialog");
            shoot(dateCalendarPage, "date-calendar");
            shoot(hallOpenPage, "hall-combo-open");
            shoot(framePage, "page-footer");
        }

        function test_areas() {
            shoot(areasPage, "areas-date-hall");
        }

        function test_counters() {
            shoot(countersPage, "counters-rows");
            shoot(tumblerPage, "tumbler-scroll");
        }
    }
}
