import QtQuick
import QtQuick.Controls
import vl4UiKit

// One order in the order list: status dot, number and opening time, total and payment state,
// table and hall with the count of ready items, and the button for the order's details. A tap
// above the button opens the order.
Rectangle {
    id: _delegate

    required property string clientFirstname
    required property string clientLastname
    required property string clientPatronymic
    required property string clientPhone
    required property string comment
    required property int countReadyItems
    required property string currency
    required property string hallName
    required property int index
    required property bool isFullPaid
    required property bool isPaid
    required property bool isPartPaid
    required property bool isPartReturned
    required property bool isReturned
    required property var openDate
    required property string orderNumber
    required property string orderUuid
    required property color statusColor
    required property string statusName
    required property string statusTitle
    required property string tableName
    required property double totalAmount
    required property int totalAmountIsPaid
    required property int totalAmountReturn
    required property int totalReceiptCount

    property bool isCurrentItem: ListView.isCurrentItem

    signal clicked()
    signal orderInfoCliked(var orderInfo, string statusName)

    function orderInfo() {
        const client = clientFirstname !== "" && clientLastname !== "" ? clientFirstname + " " + clientLastname : ""
        return [
            { key: "Клиент", value: client },
            { key: "Номер телефона", value: clientPhone },
            { key: "Комментарий", value: comment }
        ]
    }

    width: ListView.view ? ListView.view.width : 0
    height: content.height
    radius: DpiSettings.scaling(12)
    color: Theme.colorBackgroundBasic
    border.width: DpiSettings.scaling(2)
    border.color: Theme.colorBackgroundCardPay
    clip: true

    // The tap area ends above the details button, so a press there reaches only the button.
    MouseArea {
        objectName: "order.open_area"
        x: 0
        y: 0
        width: _delegate.width
        height: _delegate.height - detailsButton.height - DpiSettings.scaling(16)
        cursorShape: Qt.PointingHandCursor
        onClicked: _delegate.clicked()
    }

    Column {
        id: content
        x: DpiSettings.scaling(16)
        y: DpiSettings.scaling(16)
        width: _delegate.width - DpiSettings.scaling(32)
        spacing: DpiSettings.scaling(12)

        // The number and time at the left, the total and payment state at the right; under the
        // total the time may run on across the card, where no payment state stands beside it.
        Item {
            width: content.width
            height: Math.max(timeColumn.height, amountColumn.height)

            Column {
                id: timeColumn
                width: paymentLabel.visible || timeLabel.y < totalLabel.height ? content.width - amountColumn.width
                                                                               : content.width

                Row {
                    spacing: DpiSettings.scaling(8)

                    Rectangle {
                        objectName: "order.status_dot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: DpiSettings.scaling(8)
                        height: width
                        radius: width / 2
                        color: _delegate.statusColor
                    }

                    Label {
                        objectName: "order.number_label"
                        text: "#%1".arg(_delegate.orderNumber)
                        textFormat: Text.PlainText
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(16)
                        font.weight: Font.DemiBold
                    }
                }

                Label {
                    id: timeLabel
                    objectName: "order.time_label"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: new Date(_delegate.openDate * 1000).toLocaleString(Qt.locale(), "dd MMM hh:mm")
                    color: Theme.colorTextSecondary
                    font.pixelSize: DpiSettings.fontScaling(14)
                }
            }

            Column {
                id: amountColumn
                x: content.width - width

                // The currency sits in the padding after the amount, drawn over the same label. The
                // padding holds the currency at its own font with a gap before it: the currency
                // grows with the font scale, the 14 of the layout with the interface scale.
                Label {
                    id: totalLabel
                    objectName: "order.total_label"
                    text: UiUtils.formatMoney(_delegate.totalAmount)
                    horizontalAlignment: Text.AlignRight
                    rightPadding: Math.max(DpiSettings.scaling(14), currencyLabel.implicitWidth + DpiSettings.scaling(3))
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(16)
                    font.weight: Font.DemiBold

                    Label {
                        id: currencyLabel
                        objectName: "order.currency_label"
                        width: totalLabel.width
                        horizontalAlignment: Text.AlignRight
                        text: _delegate.currency
                        textFormat: Text.PlainText
                        color: Theme.colorTextDisable
                        font.pixelSize: DpiSettings.fontScaling(16)
                        font.bold: true
                    }
                }

                Label {
                    id: paymentLabel
                    objectName: "order.payment_label"
                    width: totalLabel.width
                    horizontalAlignment: Text.AlignRight
                    visible: _delegate.isPaid || _delegate.isPartPaid
                    font.pixelSize: DpiSettings.fontScaling(14)
                    text: {
                        if (_delegate.isPartPaid)
                            return qsTr("Частично оплачен")
                        if (_delegate.isFullPaid)
                            return qsTr("Оплачен")
                        if (_delegate.isReturned)
                            return qsTr("Возвращен")
                        if (_delegate.isPartReturned)
                            return qsTr("Частично возвращен")
                        return qsTr("Неизвестный статус")
                    }
                    color: {
                        if (_delegate.isPartReturned || _delegate.isPartPaid)
                            return Theme.colorOrange
                        if (_delegate.isFullPaid)
                            return Theme.colorGreen
                        if (_delegate.isReturned)
                            return Theme.colorRed
                        return Theme.colorTextSecondary
                    }
                }
            }
        }

        Row {
            width: content.width
            spacing: DpiSettings.scaling(12)

            // The table over its hall, each taking the lines it needs.
            Column {
                width: content.width - readyBadge.width - DpiSettings.scaling(12)
                spacing: DpiSettings.scaling(4)

                Label {
                    id: tableLabel
                    objectName: "order.table_label"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: _delegate.tableName
                    textFormat: Text.PlainText
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(16)
                    font.weight: Font.DemiBold
                }

                Label {
                    objectName: "order.hall_label"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: _delegate.hallName
                    textFormat: Text.PlainText
                    color: Theme.colorTextSecondary
                    font.pixelSize: DpiSettings.fontScaling(14)
                }
            }

            VLBadge {
                id: readyBadge
                objectName: "order.ready_badge"
                anchors.verticalCenter: parent.verticalCenter
                size: "m"
                visible: _delegate.totalReceiptCount !== 0
                text: qsTr("Готово %1/%2").arg(_delegate.countReadyItems).arg(_delegate.totalReceiptCount)
                type: _delegate.countReadyItems === _delegate.totalReceiptCount ? "secondary"
                    : _delegate.countReadyItems === 0 ? "system" : "warning"
            }
        }

        TextButton {
            id: detailsButton
            objectName: "order.details_button"
            width: content.width
            size: "s"
            type: "stroke"
            text: qsTr("Детали заказа")
            onClicked: _delegate.orderInfoCliked(_delegate.orderInfo(), _delegate.statusName)
        }

        Item {
            width: 1
            height: DpiSettings.scaling(16)
        }
    }
}
