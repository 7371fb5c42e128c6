import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4QmlTest
import "settle.js" as Settle

// Renders the controls in their looks, in both themes at two scales, for review:
// <build>/screenshots/tst_uikit_buttons/<name>.png
TestCase {
    id: testCase
    name: "Looks"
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
        DpiSettings.dpiScale = 1.0
    }

    Component {
        id: buttonsSheet
        Flow {
            width: 375
            spacing: DpiSettings.scaling(6)
            padding: DpiSettings.scaling(6)
            Repeater {
                model: ["primary", "secondary", "ghost", "stroke", "clear-white", "clear", "attention", "warning",
                        "attention-stroke", "system", "basic"]
                delegate: TextButton {
                    required property string modelData
                    required property int index
                    type: modelData
                    size: ["l", "m", "s", "xs"][index % 4]
                    text: modelData
                    enabled: index % 3 !== 2
                    dotPoints: index === 1 ? 5 : -1
                    beforeIcon: index === 3 ? "qrc:/vl4uikit/icons/clock-white.svg" : ""
                }
            }
            TextButton {
                width: 200
                elideText: true
                text: "Очень длинная надпись, которая не помещается"
            }
            TextButton {
                width: 340
                alignContentLeft: true
                text: "Далее"
                afterText: "1 250,00 ₽"
            }
        }
    }

    Component {
        id: keypadSheet
        Column {
            width: 375
            spacing: DpiSettings.scaling(12)
            NumpadInput {
                currency: "л"
                title: "Объём"
                cash: "12,5"
                footerInputText: "Не больше 30 л"
                footerInputColor: Theme.colorRed
                numpad: pad
            }
            NumpadPresett {
                width: 300
                model: [{ key: "+0.3", value: 0.3 }, { key: "+0.5", value: 0.5 }, { key: "+1", value: 1 },
                        { key: "+1.5", value: 1.5 }]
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
        id: attentionKeypadSheet
        Column {
            width: 375
            padding: DpiSettings.scaling(8)
            Numpad {
                attention: true
                enableComma: false
                keySize: DpiSettings.scaling(40)
                columnSpacing: DpiSettings.scaling(6)
                rowSpacing: DpiSettings.scaling(6)
            }
        }
    }

    Component {
        id: calendarSheet
        Column {
            width: 375
            spacing: DpiSettings.scaling(8)
            MVLCalendar {
                width: 360
                height: DpiSettings.scaling(340)
                minimumDate: new Date(2020, 0, 1)
                maximumDate: new Date(2030, 11, 31)
                currentDate: new Date(2024, 4, 15)
            }
            MVLToolBar {
                width: 360
                model: ["Заказы", "Столы", "Меню"]
            }
            MVLChipsView {
                model: ListModel {
                    ListElement { idRole: 1; textRole: "Новые"; colorRole: "#009CF3"; orderCountRole: 3 }
                    ListElement { idRole: 2; textRole: "Готовятся"; colorRole: "transparent"; orderCountRole: -1 }
                    ListElement { idRole: 3; textRole: "Оплачены"; colorRole: "#64CC64"; orderCountRole: 12 }
                }
            }
        }
    }

    Component {
        id: markingSheet
        Column {
            width: 375
            spacing: DpiSettings.scaling(6)
            padding: DpiSettings.scaling(8)
            Repeater {
                model: ["success", "pending", "pending_scan", "error", "blocked", "cancel", "decision", ""]
                delegate: Row {
                    required property string modelData
                    spacing: DpiSettings.scaling(8)
                    MarkirovkaBadge {
                        beforeText: "РР: "
                        status: parent.modelData
                    }
                    MarkirovkaBadge {
                        beforeText: "ОИСМ: "
                        oism: true
                        status: parent.modelData
                    }
                }
            }
            MarkirovkaLabel {
                width: 340
                markcode: "0104600439931256\u001D21ABC<D>&\u001D91EE06\u001D92abcdef"
            }
            Row {
                spacing: DpiSettings.scaling(12)
                WaiterAvatar {
                    firstname: "Анна"
                    lastname: "Петрова"
                }
                WaiterAvatar {
                    firstname: ""
                    lastname: "Иванов"
                }
            }
            Row {
                spacing: DpiSettings.scaling(12)
                RoundedRectangle {
                    width: DpiSettings.scaling(120)
                    height: DpiSettings.scaling(40)
                    color: Theme.colorBackgroundFieldComment
                    borderColor: Theme.colorBrand
                    borderWidth: 1
                    topRightRadius: DpiSettings.scaling(12)
                    bottomRightRadius: DpiSettings.scaling(12)
                    bottomLeftRadius: DpiSettings.scaling(12)
                }
                ToolTipImage {
                    source: "qrc:/vl4uikit/icons/info-blue.svg"
                    text: "Без лука"
                }
            }
            Item {
                width: 360
                height: DpiSettings.scaling(120)
                RemoteBorder {
                    code: "123 456"
                    cursorVisible: true
                    cursorX: 60
                    cursorY: 40
                }
            }
        }
    }

    Component {
        id: notifySheet
        NotifyView {
            isShowAllNotifications: true
            Component.onCompleted: {
                addNotify(0, "Связь с сервером восстановлена")
                addNotify(1, "Не удалось распечатать чек: принтер не отвечает")
                addNotify(2, "Доступно обновление")
                addNotify(3, "Смена закроется через 10 минут")
            }
        }
    }

    Component {
        id: timeSheet
        Column {
            width: 375
            spacing: DpiSettings.scaling(12)
            padding: DpiSettings.scaling(8)
            MTimePicker {
                width: 359
                currentTime: new Date(2024, 4, 15, 17, 20, 11)
            }
            TimePicker {
                width: 359
                currentTime: new Date(2024, 4, 15, 9, 5, 0)
            }
        }
    }

    Component {
        id: statusDialogComponent
        StatusDialog {
            text: "Не удалось закрыть смену"
            body: "Касса не отвечает. Проверьте подключение и попробуйте ещё раз."
            isError: true
            acceptText: "Повторить"
        }
    }

    Component {
        id: remoteDialogComponent
        RemoteControlDialog {}
    }

    Component {
        id: numpadDialogComponent
        NumpadDialog {
            textWarning: "Введите количество"
        }
    }

    function looks() {
        const data = []
        for (const theme of ["dark", "light"]) {
            for (const scale of [1.0, 1.5])
                data.push({ tag: theme + "-" + scale, theme: theme, scale: scale })
        }
        return data
    }

    function shoot(component, name, data) {
        const sheet = createTemporaryObject(component, stage)
        verify(sheet, name)
        Settle.settle(testCase, sheet)
        // Canvas shapes paint on the next frame.
        wait(50)
        verify(Screenshots.save(stage, name + "-" + data.tag).length > 0, name)
        // Each picture in a clean window: nothing of this sheet stays behind the next one.
        sheet.destroy()
        wait(0)
    }

    function shootPopup(component, name, data, prepare) {
        const popup = createTemporaryObject(component, stage)
        if (prepare)
            prepare(popup)
        else
            popup.open()
        tryCompare(popup, "opened", true)
        Settle.settle(testCase, popup.contentItem)
        verify(Screenshots.save(stage, name + "-" + data.tag).length > 0, name)
        popup.close()
        popup.destroy()
        wait(0)
    }

    function test_sheets_data() {
        return looks()
    }

    function test_sheets(data) {
        Theme.theme = data.theme
        DpiSettings.dpiScale = data.scale
        shoot(buttonsSheet, "buttons", data)
        shoot(keypadSheet, "keypads", data)
        shoot(attentionKeypadSheet, "keypad-attention", data)
        shoot(calendarSheet, "calendar-toolbar-chips", data)
        shoot(markingSheet, "marking-shapes-avatar-remote", data)
        shoot(notifySheet, "notifications", data)
        shoot(timeSheet, "time-pickers", data)
        shootPopup(statusDialogComponent, "status-dialog", data)
        shootPopup(numpadDialogComponent, "numpad-dialog", data, function (dialog) {
            dialog.open()
            dialog.visibleWarning = true
        })
        shootPopup(remoteDialogComponent, "remote-dialog-code", data, function (dialog) {
            dialog.setStatus("wait_connect_receiver", "123 456 789")
            dialog.open()
        })
    }
}
