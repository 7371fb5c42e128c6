pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import vl4UiKit
import vl4App

// The order's bill: its guest and table, its lines and figures, and the order's operations. The
// screen changes nothing itself: every request leaves it as a signal with ready arguments, and the
// menu page turns it into an action, a flow or a request to the hub.
Item {
    id: root

    property bool accessEditOrder: false
    property string clientFullname: ""
    property string currency: ""
    property int discountPercent: 0
    property int discountReceipt: 0
    property bool enabledMoveToWork: false
    property bool enabledTables: false
    property string hallName: ""
    property string headerTitle: ""
    property bool infoDialogEnabled: true
    property bool isGroupedItems: false
    property bool isServiceFee: false
    property string orderComment: ""
    property color orderStatusColor: "transparent"
    property string orderStatusTitle: ""
    property string orderUuid: ""
    property var receiptItemModel: []
    property int serviceFee: 0
    property int subtotal: 0
    property var tableModel
    property string tableName: ""
    property int total: 0

    readonly property bool hasClient: clientFullname.trim() !== ""
    readonly property bool blocked: blocker.enabled
    readonly property alias receiptItemsView: receiptItemsView
    readonly property alias infoDialog: infoDialog
    readonly property alias tableDialog: tableDialog
    readonly property alias orderCommentDialog: orderCommentDialog
    readonly property alias burgerPopup: burgerPopup
    readonly property alias discountPopup: discountPopup

    signal backClicked()
    signal changeQuantity(string uuid, double oldQty, double newQuantity, bool isBulk, var uuidsArray)
    signal changeTableClicked(string tableUuid)
    signal clearOrderClicked(string orderUuid)
    signal commentAccepted(var args)
    signal deleteItem(var itemData)
    signal divideOrderClicked()
    signal freeDiscountClicked(var args)
    signal freePriceClicked(var args)
    signal lockClicked()
    signal modifiersClicked(var args)
    signal moveToWorkClicked()
    signal orderCommentAccepted(string text)
    signal printLabelsClicked(string orderUuid)
    signal printPrecheckClicked()
    signal readyDiscountClicked(var args)
    signal receiptDiscountClicked(string type)
    signal removeOrderClicked(string uuid)
    signal repeatItem(var itemData)
    signal selectClientClicked()
    signal tagClicked(var args)
    signal undoDiscountClicked(var args)

    function disableWidget() {
        blocker.enabled = true
    }

    function enableWidget() {
        blocker.enabled = false
    }

    function reset() {
        receiptItemsView.currentIndex = -1
        infoDialog.close()
    }

    function openDetails(line) {
        const dialog = infoDialog
        dialog.uuid = line.uuid
        dialog.image = line.image
        dialog.quantity = line.quantity
        dialog.menuPrice = line.menuPrice
        dialog.minimumPrice = line.minimumPrice
        dialog.isFreePrice = line.isFreePrice
        dialog.discount = line.discount
        dialog.maxDiscountPercent = line.maxDiscountPercent
        dialog.recipeId = line.recipeId
        dialog.menuId = line.menuId
        dialog.isMod = line.isMod
        dialog.isBulk = line.isBulk
        dialog.isKeg = line.isKeg
        dialog.menuHaveDiscount = line.menuHaveDiscount
        dialog.uuidsArray = line.uuidsArray
        dialog.menuItemImage = line.image
        dialog.menuItemName = line.name
        dialog.rrStatus = line.rrStatus
        dialog.lmchzStatus = line.lmchzStatus
        dialog.oismStatus = line.oismStatus
        dialog.tspiotStatus = line.tspiotStatus
        dialog.countReadyItems = line.countReadyItems
        dialog.totalReceiptCount = line.quantity
        dialog.markcode = line.markcode
        dialog.isGroupedItems = root.isGroupedItems
        dialog.isIndividualItem = line.isIndividualItem
        dialog.isMark = line.isMark
        dialog.isHoreca = line.isHoreca
        dialog.comment = line.comment
        dialog.modifiers = line.receiptItemRecipeChangeArray ? line.receiptItemRecipeChangeArray : []
        dialog.tags = line.tags ? line.tags : []
        dialog.measurement = line.measurement
        dialog.recipeName = line.recipeName
        dialog.recipePrice = line.recipePrice
        dialog.open()
    }

    function toggleBurgerMenu() {
        if (burgerPopup.opened) {
            burgerPopup.close()
            return
        }
        if (discountPopup.opened)
            discountPopup.close()
        burgerPopup.open()
    }

    function toggleDiscountMenu() {
        if (discountPopup.opened)
            discountPopup.close()
        else
            discountPopup.open()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colorBackgroundMain
    }

    Column {
        id: column
        x: DpiSettings.scaling(8)
        y: DpiSettings.scaling(8)
        width: root.width - DpiSettings.scaling(16)
        height: root.height
        spacing: DpiSettings.scaling(2)

        HeaderWidget {
            id: header
            objectName: "menupage.order_items_header"
            width: column.width
            imageSorce: "qrc:/icons/back-white.svg"
            lockVisible: true
            statusText: root.orderStatusTitle
            statusColor: root.orderStatusColor
            titleText: root.headerTitle
            onClicked: root.backClicked()
            onLockClicked: root.lockClicked()
        }

        Rectangle {
            id: clientCard
            objectName: "menupage.client_card"
            width: column.width
            // A guest's long name takes further lines, and the card grows with them.
            height: clientLabel.lineCount > 1 ? clientLabel.height + DpiSettings.scaling(24) : DpiSettings.scaling(42)
            radius: DpiSettings.scaling(12)
            border.width: DpiSettings.scaling(1)
            border.color: Theme.colorBackgroundCardPay
            color: Theme.colorBackgroundBasic

            Row {
                x: DpiSettings.scaling(12)
                width: clientCard.width - DpiSettings.scaling(24)
                anchors.verticalCenter: parent.verticalCenter

                Label {
                    id: clientLabel
                    objectName: "menupage.client_label"
                    width: parent.width - clientButton.width
                    height: Math.max(DpiSettings.scaling(18), implicitHeight)
                    anchors.verticalCenter: parent.verticalCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    text: root.hasClient ? root.clientFullname : qsTr("Гость не выбран")
                    textFormat: Text.PlainText
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(14)
                    font.weight: Font.DemiBold
                }

                ImageButton {
                    id: clientButton
                    objectName: "menupage.client_button"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.accessEditOrder
                    size: "custom"
                    type: "clear"
                    width: DpiSettings.scaling(18)
                    height: DpiSettings.scaling(18)
                    imageWidth: DpiSettings.scaling(18)
                    imageHeight: DpiSettings.scaling(18)
                    source: root.hasClient ? (Theme.isDark ? "qrc:/icons/pen-white.svg" : "qrc:/icons/pen-dark.svg")
                                           : (Theme.isDark ? "qrc:/icons/plus-white.svg" : "qrc:/icons/plus-dark.svg")
                    onClicked: root.selectClientClicked()
                }
            }
        }

        Rectangle {
            id: tableCard
            objectName: "menupage.table_card"
            width: column.width
            height: Math.max(DpiSettings.scaling(60), tableColumn.height + DpiSettings.scaling(24))
            radius: DpiSettings.scaling(12)
            border.width: DpiSettings.scaling(1)
            border.color: Theme.colorBackgroundCardPay
            color: Theme.colorBackgroundBasic

            Row {
                x: DpiSettings.scaling(12)
                width: tableCard.width - DpiSettings.scaling(24)
                anchors.verticalCenter: parent.verticalCenter

                Column {
                    id: tableColumn
                    width: parent.width - tableIcons.width
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: DpiSettings.scaling(2)

                    Label {
                        objectName: "menupage.table_label"
                        width: parent.width
                        height: Math.max(DpiSettings.scaling(18), implicitHeight)
                        wrapMode: Text.Wrap
                        text: root.tableName !== "" ? root.tableName : qsTr("Стол не выбран")
                        textFormat: Text.PlainText
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(14)
                        font.weight: Font.DemiBold
                    }

                    Label {
                        objectName: "menupage.hall_label"
                        visible: root.hallName !== ""
                        width: parent.width
                        height: Math.max(DpiSettings.scaling(16), implicitHeight)
                        wrapMode: Text.Wrap
                        text: root.hallName
                        textFormat: Text.PlainText
                        color: Theme.colorTextSecondary
                        font.pixelSize: DpiSettings.fontScaling(12)
                    }
                }

                Row {
                    id: tableIcons
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: DpiSettings.scaling(12)

                    ToolTipImage {
                        objectName: "menupage.order_comment_icon"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.orderComment !== ""
                        source: "qrc:/icons/message-gray.svg"
                        type: "clear"
                        text: root.orderComment
                    }

                    ImageButton {
                        objectName: "menupage.change_table_button"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.enabledTables
                        enabled: root.accessEditOrder
                        size: "xxs"
                        type: "clear"
                        source: Theme.isDark ? "qrc:/icons/pen-white.svg" : "qrc:/icons/pen-dark.svg"
                        onClicked: tableDialog.open()
                    }
                }
            }
        }

        Rectangle {
            id: listArea
            width: column.width
            height: column.height - y - DpiSettings.scaling(16)
            radius: DpiSettings.scaling(12)
            color: "transparent"

            // The rounded corners of the list, drawn only through its mask.
            Rectangle {
                id: listMask
                anchors.fill: parent
                radius: DpiSettings.scaling(12)
                visible: false
                layer.enabled: Theme.isEnabledEffects
            }

            ListView {
                id: receiptItemsView
                objectName: "menupage.receipt_items_view"
                anchors.fill: parent
                model: root.receiptItemModel
                spacing: DpiSettings.scaling(2)
                clip: true
                currentIndex: -1
                // The last line scrolls clear of the panel over the list's bottom, however high the panel is.
                bottomMargin: (root.enabledMoveToWork ? DpiSettings.scaling(64) : 0) + billOverview.height - 1
                layer.enabled: Theme.isEnabledEffects
                layer.effect: OpacityMask {
                    maskSource: listMask
                }

                delegate: ReceiptItemDelegate {
                    id: line

                    required property int index

                    width: receiptItemsView.width
                    currency: root.currency
                    isGroupedItems: root.isGroupedItems
                    isCurrent: ListView.isCurrentItem
                    visibleRecipeChanges: UiSettings.visibleRecipeChanges
                    onClicked: {
                        receiptItemsView.currentIndex = line.index
                        root.openDetails(line)
                    }
                    onChangeQuantity: function (newQuantity) {
                        root.changeQuantity(line.uuid, line.quantity, newQuantity, line.isBulk, line.uuidsArray)
                    }
                }
            }

            Column {
                id: billPanel
                objectName: "menupage.bill_panel"
                width: listArea.width
                y: listArea.height - height

                Rectangle {
                    objectName: "menupage.move_to_work_band"
                    visible: root.enabledMoveToWork
                    width: parent.width
                    height: DpiSettings.scaling(64)
                    color: Theme.colorBackgroundBasic

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.colorDivider
                    }

                    TextButton {
                        objectName: "menupage.move_to_work_button"
                        x: DpiSettings.scaling(8)
                        y: DpiSettings.scaling(12)
                        width: parent.width - DpiSettings.scaling(16)
                        size: "s"
                        type: "stroke"
                        text: qsTr("Отправить в работу")
                        onClicked: root.moveToWorkClicked()
                    }

                    Rectangle {
                        y: parent.height - 1
                        width: parent.width
                        height: 1
                        color: Theme.colorDivider
                    }
                }

                Rectangle {
                    id: billOverview
                    objectName: "menupage.bill_overview"
                    width: parent.width
                    // Grows by what the figures need beyond their usual row.
                    height: DpiSettings.scaling(144) + figuresRow.height - DpiSettings.scaling(60)
                    color: Theme.colorBackgroundBasic

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.colorDivider
                    }

                    Item {
                        id: figuresRow
                        x: DpiSettings.scaling(8)
                        y: DpiSettings.scaling(8)
                        width: billOverview.width - DpiSettings.scaling(16)
                        height: figureColumns.besideTotal ? DpiSettings.scaling(60)
                                                          : figureColumns.y + figureColumns.height + DpiSettings.scaling(4) + payRow.height

                        // Each figure is as wide as its caption and value need, never cut. When they do not
                        // fit beside the amount to pay they take the row's width above it, and the panel grows.
                        Flow {
                            id: figureColumns
                            readonly property real wanted: subtotalColumn.width + spacing + discountColumn.width
                            readonly property bool besideTotal: wanted + spacing + payRow.width <= figuresRow.width
                            y: besideTotal ? DpiSettings.scaling(15)
                                           : (serviceFeeLabel.visible ? serviceFeeLabel.y + serviceFeeLabel.height + DpiSettings.scaling(4) : 0)
                            width: besideTotal ? wanted : figuresRow.width
                            spacing: DpiSettings.scaling(12)

                            Column {
                                id: subtotalColumn
                                width: Math.max(DpiSettings.scaling(76), subtotalCaption.implicitWidth, subtotalLabel.implicitWidth)

                                Label {
                                    id: subtotalCaption
                                    text: qsTr("Итого:")
                                    color: Theme.colorTextPrimary
                                    font.pixelSize: DpiSettings.fontScaling(10)
                                }

                                Label {
                                    id: subtotalLabel
                                    objectName: "receipt.subtotal_label"
                                    text: UiUtils.formatMoney(root.subtotal)
                                    color: Theme.colorTextPrimary
                                    font.pixelSize: DpiSettings.fontScaling(12)
                                    font.weight: Font.DemiBold
                                }
                            }

                            Column {
                                id: discountColumn
                                width: Math.max(DpiSettings.scaling(76), discountCaption.implicitWidth, discountLabel.implicitWidth)

                                Label {
                                    id: discountCaption
                                    text: qsTr("Скидка:")
                                    color: Theme.colorTextPrimary
                                    font.pixelSize: DpiSettings.fontScaling(10)
                                }

                                Label {
                                    id: discountLabel
                                    objectName: "receipt.discount_label"
                                    text: qsTr("%1% (%2)").arg(root.discountPercent).arg(UiUtils.formatMoney(root.discountReceipt))
                                    color: Theme.colorTextPrimary
                                    font.pixelSize: DpiSettings.fontScaling(12)
                                    font.weight: Font.DemiBold
                                }
                            }
                        }

                        Row {
                            id: payRow
                            x: figuresRow.width - width
                            y: figuresRow.height - height
                            height: DpiSettings.scaling(40)
                            spacing: DpiSettings.scaling(4)

                            Label {
                                objectName: "receipt.total_caption"
                                y: totalLabel.font.pixelSize - font.pixelSize
                                text: qsTr("К оплате:")
                                color: Theme.colorTextPrimary
                                font.pixelSize: DpiSettings.fontScaling(10)
                            }

                            Label {
                                id: totalLabel
                                objectName: "receipt.total_label"
                                text: UiUtils.formatMoney(root.total)
                                color: Theme.colorTextPrimary
                                font.pixelSize: DpiSettings.fontScaling(18)
                                font.weight: Font.DemiBold
                            }

                            Label {
                                objectName: "receipt.currency_label"
                                y: totalLabel.font.pixelSize - font.pixelSize
                                text: root.currency
                                textFormat: Text.PlainText
                                color: Theme.colorTextDisable
                                font.pixelSize: DpiSettings.fontScaling(16)
                            }
                        }

                        Label {
                            id: serviceFeeLabel
                            objectName: "receipt.service_fee_label"
                            visible: root.isServiceFee
                            x: figuresRow.width - width
                            y: DpiSettings.scaling(4)
                            text: qsTr("Сервисный сбор: %1").arg(UiUtils.formatMoney(root.serviceFee)) + " " + root.currency
                            textFormat: Text.PlainText
                            color: Theme.colorTextPrimary
                            font.pixelSize: DpiSettings.fontScaling(10)
                        }
                    }

                    Row {
                        x: figuresRow.x
                        y: figuresRow.y + figuresRow.height + DpiSettings.scaling(8)
                        spacing: 1

                        ImageButton {
                            objectName: "menupage.burger_button"
                            size: "l"
                            type: "primary-blue"
                            source: "qrc:/icons/hamburger-white.svg"
                            onClicked: root.toggleBurgerMenu()
                        }

                        ImageButton {
                            objectName: "menupage.discount_button"
                            size: "l"
                            type: "primary-blue"
                            enabled: root.accessEditOrder
                            source: "qrc:/icons/percent-white.svg"
                            onClicked: root.toggleDiscountMenu()
                        }

                        ImageButton {
                            objectName: "menupage.precheck_button"
                            size: "l"
                            type: "primary-blue"
                            enabled: root.accessEditOrder
                            source: "qrc:/icons/printer-white.svg"
                            onClicked: root.printPrecheckClicked()
                        }
                    }

                    VLPopup {
                        id: burgerPopup
                        objectName: "menupage.popup_burger"
                        x: 0
                        y: DpiSettings.scaling(40) - height
                        width: billOverview.width
                        backgroundColor: Theme.colorBackgroundBurger
                        fieldColor: Theme.colorBackgroundMain
                        iconColor: Theme.colorBackgroundSecondary
                        model: [
                            { "text": qsTr("Комментарий к заказу"), "type": "receipt_comment", "visible": root.accessEditOrder,
                              "icon": Theme.isDark ? "qrc:/icons/pen-white.svg" : "qrc:/vl4uikit/icons/pen-gray.svg" },
                            { "text": qsTr("Разделить заказ"), "type": "divide_order", "visible": root.accessEditOrder,
                              "icon": Theme.isDark ? "qrc:/icons/divided-white.svg" : "qrc:/icons/divided-gray.svg" },
                            { "text": qsTr("Печать этикеток"), "type": "print_labels", "visible": true,
                              "icon": Theme.isDark ? "qrc:/icons/printer-white.svg" : "qrc:/vl4uikit/icons/printer-gray.svg" },
                            { "text": qsTr("Очистить заказ"), "type": "clear_content", "visible": root.accessEditOrder,
                              "icon": Theme.isDark ? "qrc:/icons/clear-white.svg" : "qrc:/icons/clear-gray.svg" },
                            { "text": qsTr("Удалить заказ"), "type": "remover_order", "visible": root.accessEditOrder,
                              "icon": Theme.isDark ? "qrc:/vl4uikit/icons/trash-white.svg" : "qrc:/vl4uikit/icons/trash-gray.svg" }
                        ]
                        onClicked: function (type) {
                            burgerPopup.close()
                            switch (type) {
                            case "receipt_comment":
                                orderCommentDialog.open()
                                break
                            case "divide_order":
                                root.divideOrderClicked()
                                break
                            case "print_labels":
                                root.printLabelsClicked(root.orderUuid)
                                break
                            case "clear_content":
                                root.clearOrderClicked(root.orderUuid)
                                break
                            case "remover_order":
                                root.removeOrderClicked(root.orderUuid)
                                break
                            }
                        }
                    }

                    VLPopup {
                        id: discountPopup
                        objectName: "menupage.popup_discount"
                        x: 0
                        y: DpiSettings.scaling(40) - height
                        width: billOverview.width
                        model: [
                            { "text": qsTr("Готовая скидка"), "type": "ready_discount",
                              "icon": Theme.isDark ? "qrc:/icons/percent-white.svg" : "qrc:/icons/percent-gray.svg" },
                            { "text": qsTr("Свободная скидка"), "type": "free_discount",
                              "icon": Theme.isDark ? "qrc:/icons/percent-in-white-disc.svg" : "qrc:/icons/percent-in-gray-disc.svg" },
                            { "text": qsTr("Отменить скидку"), "type": "cancel_discount",
                              "icon": Theme.isDark ? "qrc:/icons/exit-white.svg" : "qrc:/icons/exit-gray.svg" }
                        ]
                        onClicked: function (type) {
                            discountPopup.close()
                            root.receiptDiscountClicked(type)
                        }
                    }
                }
            }
        }
    }

    // Takes every touch on the screen while an action that changes the whole order runs.
    MouseArea {
        id: blocker
        objectName: "menupage.order_items_blocker"
        anchors.fill: parent
        z: 100
        enabled: false
        visible: enabled
        hoverEnabled: enabled
        cursorShape: Qt.PointingHandCursor
    }

    ComboBoxDialog {
        id: tableDialog
        objectName: "menupage.table_dialog"
        text: qsTr("Выберите стол")
        model: root.tableModel
        textRole: "titleRole"
        acceptType: "secondary"
        onAcceptClicked: function (idRole) {
            root.changeTableClicked(idRole)
            tableDialog.close()
        }
        onRejected: tableDialog.close()
    }

    VLTextAreaDialog {
        id: orderCommentDialog
        objectName: "menupage.order_comment_dialog"
        title: qsTr("Комментарий к заказу")
        placeholderText: qsTr("Ваш комментарий")
        // The order's own comment, whole, whatever the dialog held before, also one longer than the waiter may type (a
        // booking's, for one); saved untouched, it goes back exactly as stored, its line ends and blanks included.
        onAboutToShow: orderCommentDialog.loadText(root.orderComment)
        onAccepted: {
            const text = orderCommentDialog.textToSave
            orderCommentDialog.close()
            root.orderCommentAccepted(text)
        }
        onRejected: orderCommentDialog.close()
    }

    MenuInfoDialog {
        id: infoDialog
        objectName: "menupage.receipt_item_info_dialog"
        accessEditOrder: root.accessEditOrder
        currency: root.currency
        enabled: root.infoDialogEnabled

        onBackClicked: infoDialog.close()
        onLockClicked: {
            infoDialog.close()
            root.lockClicked()
        }
        onRepeatItem: root.repeatItem({
            "item_uuid": infoDialog.uuid,
            "quantity": infoDialog.quantity,
            "recipe_id": infoDialog.recipeId,
            "menu_id": infoDialog.menuId,
            "is_mod": infoDialog.isMod,
            "is_keg": infoDialog.isKeg,
            "is_bulk": infoDialog.isBulk,
            "menu_have_discount": infoDialog.menuHaveDiscount
        })
        onDeleteItem: {
            const data = { "uuid": infoDialog.uuid, "uuids_array": infoDialog.uuidsArray, "qty": 0,
                           "is_bulk": infoDialog.isBulk, "cause": "" }
            infoDialog.close()
            root.deleteItem(data)
        }
        onModifiersClicked: root.modifiersClicked({ "uuid": infoDialog.uuid, "menu_id": infoDialog.menuId,
                                                    "recipe_id": infoDialog.recipeId })
        onReadyDiscountClicked: {
            const args = { "menu_price": infoDialog.menuPrice, "uuids_array": infoDialog.uuidsArray }
            infoDialog.close()
            root.readyDiscountClicked(args)
        }
        onFreeDiscountClicked: {
            const args = { "menu_price": infoDialog.menuPrice, "uuids_array": infoDialog.uuidsArray }
            infoDialog.close()
            root.freeDiscountClicked(args)
        }
        onFreePriceClicked: {
            const args = { "uuids_array": infoDialog.uuidsArray, "menu_price": infoDialog.menuPrice,
                           "minimum_price": infoDialog.minimumPrice }
            infoDialog.close()
            root.freePriceClicked(args)
        }
        onUndoDiscountClicked: root.undoDiscountClicked({ "uuid": infoDialog.uuid, "uuids_array": infoDialog.uuidsArray })
        onTagClicked: function (menuTagUuid) {
            root.tagClicked({ "uuids_array": infoDialog.uuidsArray, "menu_tag_uuid": menuTagUuid })
        }
        onCommentAccepted: function (text) {
            root.commentAccepted({ "uuid": infoDialog.uuid, "uuids_array": infoDialog.uuidsArray, "comment": text })
        }
    }

    // The open details follow every reload of the bill's lines.
    Connections {
        target: root.receiptItemModel && typeof root.receiptItemModel.toJson === "function" ? root.receiptItemModel : null
        ignoreUnknownSignals: true

        function onUpdateInfo() {
            if (!infoDialog.visible)
                return
            // The dialog's own item may have left the line (a quantity taken down): any other of its
            // items still finds it.
            const uuids = [infoDialog.uuid].concat(infoDialog.uuidsArray ? infoDialog.uuidsArray : [])
            for (let i = 0; i < uuids.length; ++i) {
                const data = root.receiptItemModel.toJson(uuids[i])
                if (data.uuid) {
                    infoDialog.updateDetails(data)
                    return
                }
            }
        }
    }
}
