import QtQuick
import QtQuick.Controls.Basic

// One command of the fiscal registers' queue. The row expands while it is its list's current
// item; the host decides which row that is when the arrow is pressed.
Item {
    id: root

    required property bool canRepeat
    required property int errorCode
    required property string errorMessage
    required property int index
    required property bool isCompleted
    required property var jsonAnswer
    required property var jsonTask
    required property string kktName
    required property string taskName
    required property var updatedAt
    required property string uuid

    readonly property bool isCurrentItem: ListView.isCurrentItem
    readonly property var taskCaptions: ({
        "OpenShift": qsTr("Открытие смены"),
        "CloseShift": qsTr("Закрытие смены"),
        "getDeviceStatus": qsTr("Запрос состояния ККТ"),
        "SyncDataTime": qsTr("Установка даты и времени"),
        "CashIn": qsTr("Внесение наличных"),
        "CashOut": qsTr("Изъятие наличных"),
        "Sell": qsTr("Чек прихода"),
        "SellReturn": qsTr("Чек возврата прихода"),
        "Buy": qsTr("Чек расхода"),
        "BuyReturn": qsTr("Чек возврата расхода"),
        "BeginMarkingCodeValidation": qsTr("Начать проверку КМ"),
        "GetMarkingCodeValidationStatus": qsTr("Получить результат проверки КМ"),
        "AcceptMarkingCode": qsTr("Принять реализацию КМ"),
        "DeclineMarkingCode": qsTr("Отказаться от реализации КМ"),
        "ClearKmBuffer": qsTr("Очистить таблицу проверенных КМ ФН-М"),
        "CancelMarkingCodeValidation": qsTr("Прервать проверку КМ"),
        "Print": qsTr("Нефискальная печать"),
        "LongDeviceStatus": qsTr("Получение информации о кассе"),
        "GetFDOExchangeStatus": qsTr("Получение информации об ОФД"),
        "GetTableData": qsTr("Получение информации о ФН")
    })
    readonly property string taskCaption: Object.prototype.hasOwnProperty.call(taskCaptions, taskName)
                                          ? taskCaptions[taskName] : taskName
    readonly property bool answerShown: {
        const text = JSON.stringify(jsonAnswer)
        return text !== undefined && text.length > 4
    }

    // The highlighted JSON keeps its line breaks and indentation.
    function preformatted(html) {
        return "<span style=\"white-space:pre-wrap\">" + html + "</span>"
    }

    signal clicked()
    signal repeatClicked(string uuid)

    width: parent ? parent.width : 0
    height: isCurrentItem ? summary.height + gap.height + details.implicitHeight + DpiSettings.scaling(28)
                          : summary.height
    clip: true

    Behavior on height {
        NumberAnimation {}
    }

    component SummaryText: Label {
        width: summary.width / 5
        height: summary.height
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(14)
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
        textFormat: Text.PlainText
    }

    component DetailLine: Row {
        id: line
        property string caption
        property string value
        property int format: Text.PlainText
        width: details.width

        Label {
            width: line.width / 5
            text: line.caption
            color: Theme.colorTextSecondary
            font.pixelSize: DpiSettings.fontScaling(14)
        }

        Label {
            objectName: "kkttask.detail_value"
            width: line.width - line.width / 5
            text: line.value
            textFormat: line.format
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
            wrapMode: Text.Wrap
        }
    }

    Column {
        id: content
        width: root.width

        Row {
            id: summary
            x: DpiSettings.scaling(8)
            width: root.width - DpiSettings.scaling(16)
            height: DpiSettings.scaling(64)

            SummaryText {
                objectName: "kkttask.date"
                text: new Date(Number(root.updatedAt) * 1000).toLocaleString(Qt.locale(), "dd MMM hh:mm:ss")
            }

            SummaryText {
                objectName: "kkttask.kkt_name"
                text: root.kktName
            }

            SummaryText {
                objectName: "kkttask.task"
                text: root.taskCaption
                wrapMode: Text.Wrap
            }

            Item {
                width: summary.width / 5
                height: summary.height

                VLBadge {
                    objectName: "kkttask.status_badge"
                    anchors.verticalCenter: parent.verticalCenter
                    size: "m"
                    text: root.isCompleted ? qsTr("Выполнена") : qsTr("Не выполнена")
                    type: root.isCompleted ? "secondary" : "attention"
                }
            }

            Item {
                width: summary.width / 5
                height: summary.height

                Row {
                    id: buttonRow
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width

                    TextButton {
                        id: repeatButton
                        objectName: "kkttask.repeat_button"
                        size: "xs"
                        text: qsTr("Повторить")
                        visible: root.canRepeat
                        onClicked: root.repeatClicked(root.uuid)
                    }

                    Item {
                        width: buttonRow.width - (repeatButton.visible ? repeatButton.width : 0)
                        height: DpiSettings.scaling(32)

                        ImageButton {
                            objectName: "kkttask.arrow"
                            anchors.right: parent.right
                            size: "xs"
                            source: "qrc:/vl4uikit/icons/arrow-down-blue.svg"
                            rotation: root.isCurrentItem ? 180 : 0
                            onClicked: root.clicked()
                        }
                    }
                }
            }
        }

        Item {
            id: gap
            width: 1
            height: DpiSettings.scaling(16)
        }

        Column {
            id: details
            objectName: "kkttask.details"
            width: root.width
            spacing: DpiSettings.scaling(16)

            DetailLine {
                objectName: "kkttask.error_code"
                caption: qsTr("Код ошибки")
                value: String(root.errorCode)
                visible: root.errorCode !== 0
            }

            DetailLine {
                objectName: "kkttask.error_message"
                caption: qsTr("Ошибка")
                value: root.errorMessage
                visible: root.errorMessage.length > 4
            }

            DetailLine {
                objectName: "kkttask.command"
                caption: qsTr("Команда")
                value: root.preformatted(UiUtils.syntaxHighlight(root.jsonTask, Theme.isDark))
                format: Text.RichText
            }

            DetailLine {
                objectName: "kkttask.answer"
                caption: qsTr("Ответ")
                value: root.answerShown ? root.preformatted(UiUtils.syntaxHighlight(root.jsonAnswer, Theme.isDark)) : ""
                format: Text.RichText
                visible: root.answerShown
            }
        }
    }

    VLDivider {
        y: DpiSettings.scaling(63)
        width: root.width
        height: 1
    }
}
