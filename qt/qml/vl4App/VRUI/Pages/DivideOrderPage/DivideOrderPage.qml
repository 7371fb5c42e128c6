import QtQuick
import QtQuick.Controls
import vl4UiKit
import vl4App

// Moves part of the open order into a new order: the order's positions, chosen whole or by a count
// of units, and "Разделить". The controller decides what a touch does and what may be divided;
// the page shows its state and passes the touches on.
Page {
    id: page

    objectName: "divideorderpage"

    property var pageModel: AppCore.divideOrderPage

    signal backClicked()
    signal lockClicked()
    signal divideFinished()

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    Item {
        id: body
        objectName: "divideorderpage.body"
        x: DpiSettings.scaling(8)
        y: DpiSettings.scaling(8)
        width: page.width - DpiSettings.scaling(16)
        height: page.height - DpiSettings.scaling(16)
        enabled: page.pageModel.pageEnabled

        HeaderWidget {
            id: header
            width: parent.width
            imageSorce: "qrc:/icons/back-white.svg"
            titleText: qsTr("Разделить заказ")
            lockVisible: true
            onClicked: page.backClicked()
            onLockClicked: page.lockClicked()
        }

        Item {
            id: orderLine
            anchors.top: header.bottom
            anchors.topMargin: DpiSettings.scaling(4)
            width: parent.width
            height: DpiSettings.scaling(44)

            Label {
                objectName: "divideorderpage.order_number"
                x: DpiSettings.scaling(4)
                anchors.verticalCenter: parent.verticalCenter
                width: orderLine.width - totalLabel.width - DpiSettings.scaling(16)
                text: qsTr("Заказ #%1").arg(AppCore.qmlEnv.orderNumber)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
                font.weight: Font.DemiBold
            }

            Label {
                id: totalLabel
                objectName: "divideorderpage.order_total"
                anchors.right: parent.right
                anchors.rightMargin: DpiSettings.scaling(4)
                anchors.verticalCenter: parent.verticalCenter
                text: UiUtils.formatMoney(page.pageModel.orderTotal) + " " + AppCore.qmlEnv.currency
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
                font.weight: Font.DemiBold
            }
        }

        Rectangle {
            id: card
            objectName: "divideorderpage.order_card"
            anchors.top: orderLine.bottom
            width: parent.width
            height: Math.min(orderList.contentHeight,
                             acceptButton.y - DpiSettings.scaling(16) - y)
            radius: DpiSettings.scaling(12)
            color: Theme.colorBackgroundBasic
            visible: orderList.count > 0

            ListView {
                id: orderList
                objectName: "divideorderpage.order_list"
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                model: page.pageModel.orderViewModel
                ScrollIndicator.vertical: ScrollIndicator {}

                delegate: DivideItemDelegate {
                    required property int index
                    width: orderList.width
                    currency: AppCore.qmlEnv.currency
                    isLast: index === orderList.count - 1
                    onClicked: page.pageModel.orderRowClicked(index)
                }
            }
        }

        TextButton {
            id: acceptButton
            objectName: "divideorderpage.accept_button"
            anchors.bottom: parent.bottom
            width: parent.width
            size: "l"
            type: "secondary"
            text: qsTr("Разделить")
            enabled: page.pageModel.canDivide
            onClicked: AppCore.runAction("divide_order_confirm_clicked")
        }
    }

    VLWaiter {
        objectName: "divideorderpage.waiter"
        width: DpiSettings.scaling(120)
        height: DpiSettings.scaling(120)
        anchors.centerIn: parent
        visible: page.pageModel.busy
    }

    DialogLoader {
        id: quantityDialog
        objectName: "divideorderpage.quantity_loader"
        anchors.fill: parent

        sourceComponent: DivideQuantityDialog {
            objectName: "divideorderpage.quantity_dialog"
            readonly property var binding: page.pageModel.quantityDialogBinding
            cash: binding.cash
            errorText: binding.errorText
            footerText: binding.footerText
            itemName: binding.title
            measurement: binding.measurement
            onSubmitted: (text) => page.pageModel.quantityApplied(text)
        }
    }

    Connections {
        target: page.pageModel
        function onDivideFinished() {
            page.divideFinished()
        }
    }

    Component.onCompleted: {
        const binding = page.pageModel.quantityDialogBinding
        binding.openRequested.connect(quantityDialog.open)
        binding.closeRequested.connect(quantityDialog.close)
    }

    Component.onDestruction: {
        const binding = page.pageModel.quantityDialogBinding
        binding.openRequested.disconnect(quantityDialog.open)
        binding.closeRequested.disconnect(quantityDialog.close)
    }

    StackView.onActivating: page.pageModel.enabled()
    StackView.onDeactivating: {
        quantityDialog.close()
        page.pageModel.disabled()
    }
}
