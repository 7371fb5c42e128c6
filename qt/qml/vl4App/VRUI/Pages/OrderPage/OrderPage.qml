import QtQuick
import QtQuick.Controls
import vl4UiKit
import vl4App

// The order list: the shift's orders as cards under the status chips, and "Новый заказ". Every
// change goes out as a UI action; the dialogs the actions open here answer through the page
// controller's bindings. While an action runs the page takes no touch, the dialogs still do.
Page {
    id: page
    objectName: "orderpage"

    property var causeReasonModel: AppCore.menuPage.causeReasonModel
    property var envModel: AppCore.qmlEnv
    property string orderTitle: qsTr("Заказы")
    property var pageModel: AppCore.orderPage
    // A new list shows the status filter it finds as the current chip, once the chips are there;
    // the waiter's first tap on a chip ends that.
    property bool chipFollowsFilter: true

    signal headerButtonClicked()
    signal lockClicked()
    signal orderClicked()

    function actionHandler(name, args = {}) {
        AppCore.runAction(name, args)
    }

    function showHeldStatus(rowsLoaded) {
        if (!page.chipFollowsFilter)
            return
        const filter = page.pageModel.filterOrderViewModel
        const held = filter.statusName
        if (held === "" || orderWidget.statusView.selectStatus(held))
            return
        // The status kept from an earlier visit has no chip any more: show every order rather than
        // a list narrowed by a status the row cannot show.
        if (rowsLoaded) {
            filter.filterByStatusName("")
            orderWidget.statusView.currentIndex = -1
        }
    }

    // The details show the status the order has in the list, so a change that failed never shows
    // as applied.
    function followOrderStatus() {
        if (!infoDialog.visible || infoDialog.orderUuid === "")
            return
        const orders = page.pageModel.filterOrderViewModel.sourceModel
        const status = orders ? orders.statusNameOf(infoDialog.orderUuid) : ""
        if (status !== "")
            infoDialog.statusName = status
    }

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    Column {
        id: content
        x: DpiSettings.scaling(8)
        y: DpiSettings.scaling(8)
        width: page.width - DpiSettings.scaling(16)
        height: page.height

        HeaderWidget {
            width: content.width
            imageSorce: "qrc:/icons/burger-white.svg"
            lockVisible: true
            titleText: page.orderTitle
            onClicked: page.headerButtonClicked()
            onLockClicked: page.lockClicked()
        }

        OrderWidget {
            id: orderWidget
            width: content.width
            height: content.height - DpiSettings.scaling(120)
            allOrderCount: page.pageModel.allLocalOrdersCount
            currency: page.envModel.currency
            orderModel: page.pageModel.filterOrderViewModel
            statusModel: page.pageModel.orderStatusView
            onOrderClicked: (id) => page.actionHandler("open_order_clicked", {"order_uuid": id})
            onOrderInfoCliked: (uuid, orderNumber, orderInfo, statusName) => {
                infoDialog.orderUuid = uuid
                infoDialog.orderNumber = orderNumber
                infoDialog.orderInfoModel = orderInfo
                infoDialog.statusName = statusName
                infoDialog.open()
            }
            onStatusChanged: (id) => {
                page.chipFollowsFilter = false
                page.pageModel.filterOrderViewModel.filterByStatusName(id)
            }
        }

        Item {
            width: content.width
            height: DpiSettings.fontScaling(8)
        }

        TextButton {
            objectName: "orderpage.create_button"
            text: qsTr("Новый заказ")
            size: "m"
            type: "secondary"
            width: content.width
            onClicked: page.actionHandler("create_order_clicked")
        }
    }

    OrderInfoDialog {
        id: infoDialog
        objectName: "orderpage.info_dialog"
        hasActiveStatuses: page.pageModel.hasActiveStatuses
        statusModel: page.pageModel.orderStatusView
        onChangeStatusClicked: (uuid, status) =>
            page.actionHandler("change_order_status_clicked", {"order_uuid": uuid, "order_status": status})
        onRemoveOrderClicked: (uuid) => {
            // Closed first, so that the removal's questions show over the list.
            infoDialog.reject()
            page.actionHandler("remove_order_clicked", {"order_uuid": uuid})
        }
    }

    CauseDialog {
        id: causeDialog
        objectName: "orderpage.cause_dialog"
        model: page.causeReasonModel
        onCauseClicked: (reasonUuid) => page.pageModel.causeDialogBinding.causeClicked(reasonUuid)
        onRejected: page.pageModel.causeDialogBinding.rejected()
    }

    StatusDialog {
        id: statusDialog
        objectName: "orderpage.status_dialog"
        text: page.pageModel.statusDialogBinding.text
        body: page.pageModel.statusDialogBinding.body
        acceptType: page.pageModel.statusDialogBinding.acceptType
        acceptText: page.pageModel.statusDialogBinding.acceptText
        isError: page.pageModel.statusDialogBinding.isError
        visibleAccept: page.pageModel.statusDialogBinding.visibleAccept
        visibleCancel: page.pageModel.statusDialogBinding.visibleCancel
        onAccepted: {
            page.pageModel.statusDialogBinding.accepted()
            statusDialog.close()
        }
        onRejected: {
            page.pageModel.statusDialogBinding.rejected()
            statusDialog.close()
        }
    }

    ComboBoxDialog {
        id: tableDialog
        objectName: "orderpage.combobox_dialog"
        text: qsTr("Выберите стол")
        model: page.pageModel.tableViewModel
        textRole: "titleRole"
        acceptType: "secondary"
        onAcceptClicked: (idRole) => page.pageModel.comboBoxDialogBinding.acceptClicked(idRole)
        onRejected: page.pageModel.comboBoxDialogBinding.rejected()
    }

    MouseArea {
        objectName: "orderpage.blocker"
        anchors.fill: parent
        enabled: !page.pageModel.pageEnabled
        visible: !page.pageModel.pageEnabled
    }

    Connections {
        target: page.pageModel
        function onAllLocalOrdersCountChanged() {
            page.showHeldStatus(true)
        }
    }

    Connections {
        target: page.pageModel.filterOrderViewModel.sourceModel
        function onDataChanged() {
            page.followOrderStatus()
        }
    }

    Component.onCompleted: {
        const model = page.pageModel
        model.orderClicked.connect(page.orderClicked)
        model.causeDialogBinding.openRequested.connect(causeDialog.open)
        model.causeDialogBinding.closeRequested.connect(causeDialog.close)
        model.statusDialogBinding.openRequested.connect(statusDialog.open)
        model.statusDialogBinding.closeRequested.connect(statusDialog.close)
        model.comboBoxDialogBinding.openRequested.connect(tableDialog.open)
        model.comboBoxDialogBinding.closeRequested.connect(tableDialog.close)
        // Once the chip row has finished its own start, which puts "Все" first.
        Qt.callLater(page.showHeldStatus, page.pageModel.orderStatusView.rowCount() > 0)
    }

    Component.onDestruction: {
        const model = page.pageModel
        model.orderClicked.disconnect(page.orderClicked)
        model.causeDialogBinding.openRequested.disconnect(causeDialog.open)
        model.causeDialogBinding.closeRequested.disconnect(causeDialog.close)
        model.statusDialogBinding.openRequested.disconnect(statusDialog.open)
        model.statusDialogBinding.closeRequested.disconnect(statusDialog.close)
        model.comboBoxDialogBinding.openRequested.disconnect(tableDialog.open)
        model.comboBoxDialogBinding.closeRequested.disconnect(tableDialog.close)
    }

    StackView.onActivating: page.pageModel.enabled()
    StackView.onDeactivating: page.pageModel.disabled()
}
