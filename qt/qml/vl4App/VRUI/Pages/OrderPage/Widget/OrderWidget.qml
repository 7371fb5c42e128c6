pragma ComponentBehavior: Bound
import QtQuick
import vl4UiKit
import vl4App

// The body of the order list: the status chips and, under them, the order cards. Each card's
// payment state comes from its amounts; taps go out as signals.
Column {
    id: root

    property int allOrderCount: 0
    property string currency: ""
    property var orderModel: []
    property var statusModel: []
    readonly property alias statusView: statusView
    readonly property alias ordersView: ordersView

    signal orderClicked(string id)
    signal orderInfoCliked(string uuid, int orderNumber, var orderInfo, string statusName)
    signal statusChanged(string id)

    clip: true
    spacing: DpiSettings.scaling(12)
    width: parent ? parent.width : 0

    OrderStatusView {
        id: statusView
        width: root.width
        allOrderCount: root.allOrderCount
        model: root.statusModel
        onClicked: (name) => root.statusChanged(name)
    }

    ListView {
        id: ordersView
        objectName: "orderpage.orders_view"
        width: root.width
        height: root.height
        spacing: DpiSettings.scaling(8)
        bottomMargin: DpiSettings.scaling(52)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: -1
        model: root.orderModel
        onModelChanged: ordersView.currentIndex = -1
        onCountChanged: ordersView.currentIndex = -1

        delegate: OrderDelegate {
            id: card
            width: ordersView.width
            currency: root.currency
            isFullPaid: card.totalAmountIsPaid === card.totalAmount && card.totalAmountReturn === 0
            isPartPaid: card.totalAmountIsPaid !== 0 && card.totalAmount !== card.totalAmountIsPaid
            isPartReturned: card.totalAmountReturn !== 0 && card.totalAmount !== card.totalAmountReturn
            isReturned: card.totalAmount === card.totalAmountReturn
            onClicked: root.orderClicked(card.orderUuid)
            onOrderInfoCliked: (orderInfo, statusName) =>
                root.orderInfoCliked(card.orderUuid, Number(card.orderNumber), orderInfo, statusName)
        }
    }
}
