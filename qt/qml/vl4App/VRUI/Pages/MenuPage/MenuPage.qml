pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The order editor: the menu with its grids and modes, and the order's bill on an inner stack.
// The page only shows, forwards and answers: every change of the order is a UI action, a flow or
// a request to the hub, and the dialogs the actions ask through are answered through their
// bindings on the page controller.
Page {
    id: page

    property bool isFavoriteView: false
    property bool isPromotionsView: false
    property bool isTapsView: false
    property bool isOrderItemDialogOpened: false

    property var envModel: AppCore.qmlEnv
    property var pageModel: AppCore.menuPage
    readonly property string headerTitle: qsTr("Заказ #%1").arg(envModel ? envModel.orderNumber : "")
    readonly property int promotionCount: pageModel && pageModel.discountMenuCount ? pageModel.discountMenuCount : 0
    readonly property var promotionsModel: pageModel && pageModel.rewardsMenuViewModel ? pageModel.rewardsMenuViewModel : null
    readonly property var tableModel: AppCore.orderPage ? AppCore.orderPage.tableViewModel : null

    readonly property alias innerStack: innerStack
    readonly property alias orderItems: orderItemDialog
    readonly property alias searchInput: searchInput
    readonly property alias menuFlickable: menuFlickable

    signal backClicked()
    signal clientPageClicked()
    signal divideOrderPageClicked()
    signal lockClicked()

    function actionHandler(name, args = {}) {
        AppCore.runAction(name, args)
    }


    function lock() {
        isOrderItemDialogOpened = false
        innerStack.pop(null, StackView.Immediate)
        lockClicked()
    }

    function resetModes() {
        isFavoriteView = false
        isPromotionsView = false
        isTapsView = false
        pageModel.disableFavoriteModel()
        searchInput.text = ""
        pageModel.filterMenuModel.filterByName("")
        pageModel.filterFavoriteMenuModel.filterByName("")
        pageModel.stopFilterByName()
        menuFlickable.contentY = 0
    }

    function applySearch(text) {
        if (text === "")
            pageModel.stopFilterByName()
        else
            pageModel.startFilterByName()
        pageModel.filterMenuModel.filterByName(text)
    }

    // Printing and sending to work run on the hub; the page takes no input until it answers, fails
    // or its time is up.
    function hubRequest(name, args) {
        pageModel.pageLock.remoteDispatch(name, args, function (message, description) {
            if (message)
                UiUtils.showErrorDialog(page, message, description)
        })
    }

    // The undo of a line's discount is a change of the order: it runs only while the order may be
    // edited, holds the page like any action's flow, and shows a refusal that comes with a text.
    function undoDiscount(args) {
        AppCore.userAccessService.can("edit_order", function (refusal) {
            if (refusal) {
                if (typeof refusal === "string")
                    UiUtils.showErrorDialog(page, refusal, "")
                return
            }
            if (!pageModel.accessEditOrder)
                return
            pageModel.pageLock.dispatch("undo_discount_item", args, function (err, body) {
                if (err)
                    UiUtils.showErrorDialog(page, err, body)
            })
        })
    }

    // An add action that still waits for a keg or for modifiers is told that the waiter gave up,
    // so that no later answer of those dialogs reaches it.
    function answerWaitingAdd() {
        if (isTapsView)
            pageModel.selectKegDialogBinding.rejected()
        const modifiers = madeDialog("modifier")
        if (modifiers && modifiers.visible) {
            modifiers.close()
            pageModel.modDialogBinding.rejected()
        }
    }

    objectName: "menupage"
    enabled: pageModel.pageEnabled
    visible: false

    StackView.onActivating: {
        resetModes()
        pageModel.enabled()
        page.visible = true
    }

    // The search field gives its focus up as the page goes: the page keeps it for the field while
    // away and gives it back when shown again, and the field would open with its frame and cursor
    // as if the waiter were still typing.
    StackView.onDeactivating: {
        answerWaitingAdd()
        searchInput.textField.focus = false
        resetModes()
        pageModel.disabled()
        orderItemDialog.reset()
        closeDialog("modifier")
    }

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    StackView {
        id: innerStack
        objectName: "menupage.inner_stack"
        anchors.fill: parent
        initialItem: menuScreen
    }

    Item {
        id: menuScreen
        objectName: "menupage.menu_screen"

        Column {
            id: menuColumn
            x: DpiSettings.scaling(8)
            y: DpiSettings.scaling(8)
            width: menuScreen.width - DpiSettings.scaling(15)
            height: menuScreen.height
            spacing: DpiSettings.scaling(12)

            HeaderWidget {
                objectName: "menupage.header"
                width: menuColumn.width
                imageSorce: "qrc:/icons/back-white.svg"
                lockVisible: true
                titleText: page.headerTitle
                statusText: page.envModel.orderStatusTitle
                statusColor: page.envModel.orderStatusColor
                onClicked: page.backClicked()
                onLockClicked: page.lock()
            }

            VLTextInput {
                id: searchInput
                objectName: "menupage.search_input"
                visible: !page.isPromotionsView
                width: menuColumn.width
                fieldHeight: DpiSettings.scaling(40)
                backgroundColor: Theme.colorBackgroundSecondary
                placeholderText: qsTr("Поиск по позициям")
                beforeIcon: Theme.isDark ? "qrc:/icons/searching-white.svg" : "qrc:/icons/searching-dark.svg"
                afterIcon: Theme.isDark ? "qrc:/icons/closes-white.svg" : "qrc:/icons/closes-dark.svg"
                onTextChanged: page.applySearch(searchInput.text)
                onAfterIconClicked: {
                    searchInput.text = ""
                    page.pageModel.stopFilterByName()
                }
            }

            BreadCrumbs {
                id: breadCrumbs
                objectName: "menupage.bread_crumbs"
                visible: !page.isPromotionsView && page.pageModel.breadCrumbs.length > 0
                width: menuColumn.width
                model: page.pageModel.breadCrumbs
                chipColor: Theme.colorBackgroundSecondary
                onBackClicked: {
                    if (page.isTapsView)
                        page.isTapsView = false
                    else
                        page.pageModel.clearFilterCategory()
                }
                onCategoryClicked: function (menuId) {
                    if (page.isTapsView)
                        page.isTapsView = false
                    else
                        page.pageModel.popFilter(menuId)
                }
            }

            Row {
                id: modeRow
                width: menuColumn.width
                height: DpiSettings.scaling(40)
                spacing: DpiSettings.scaling(8)

                Button {
                    id: promotionsButton
                    objectName: "menupage.promotions_button"
                    width: favoriteButton.visible ? modeRow.width - favoriteButton.width - modeRow.spacing : modeRow.width
                    height: DpiSettings.scaling(40)
                    padding: 0
                    text: page.isPromotionsView ? qsTr("Акции · Назад в меню") : qsTr("Акции")
                    background: Rectangle {
                        radius: DpiSettings.scaling(12)
                        color: page.isPromotionsView ? Theme.colorBrand : Theme.colorBackgroundSecondary
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: DpiSettings.scaling(8)

                            Label {
                                objectName: "menupage.promotions_text"
                                anchors.verticalCenter: parent.verticalCenter
                                text: promotionsButton.text
                                color: page.isPromotionsView ? Theme.colorTextButton : Theme.colorTextPrimary
                                font.pixelSize: DpiSettings.fontScaling(14)
                                font.bold: true
                            }

                            VLBadge {
                                objectName: "menupage.promotions_count"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: page.promotionCount > 0
                                size: "s"
                                type: "attention"
                                text: String(page.promotionCount)
                            }
                        }
                    }
                    onClicked: {
                        page.isPromotionsView = !page.isPromotionsView
                        menuFlickable.contentY = 0
                    }
                }

                ImageButton {
                    id: favoriteButton
                    objectName: "menupage.favorite_button"
                    visible: !page.isPromotionsView
                    size: "custom"
                    width: DpiSettings.scaling(40)
                    height: DpiSettings.scaling(40)
                    imageWidth: DpiSettings.scaling(24)
                    imageHeight: DpiSettings.scaling(24)
                    enabledColor: Theme.colorBackgroundSecondary
                    type: page.isFavoriteView ? "primary-blue" : ""
                    source: page.isFavoriteView || Theme.isDark ? "qrc:/icons/favorite-white.svg" : "qrc:/icons/favorite-black.svg"
                    onClicked: {
                        page.isFavoriteView = !page.isFavoriteView
                        if (page.isFavoriteView)
                            page.pageModel.enableFavoriteModel()
                        else
                            page.pageModel.disableFavoriteModel()
                        menuFlickable.contentY = 0
                    }
                }
            }

            Flickable {
                id: menuFlickable
                objectName: "menupage.menu_flickable"
                width: menuColumn.width
                height: menuColumn.height - y - nextButton.height - DpiSettings.scaling(28)
                clip: true
                flickableDirection: Flickable.VerticalFlick
                bottomMargin: nextButton.height
                contentWidth: width
                contentHeight: contentColumn.height
                interactive: contentHeight > height

                Column {
                    id: contentColumn
                    width: menuFlickable.width
                    spacing: DpiSettings.scaling(8)

                    MenuCategoryView {
                        objectName: "menupage.category_view"
                        visible: !page.isPromotionsView && !page.isFavoriteView && searchInput.text === ""
                        width: contentColumn.width
                        model: page.pageModel.menuCategoriesModel
                        columnCount: UiSettings.menuColumnCount
                        nameLineCount: UiSettings.menuRowCount
                        onClicked: function (menuId) {
                            page.pageModel.filterCategory(menuId)
                        }
                    }

                    VLDivider {
                        objectName: "menupage.divider"
                        visible: !page.isPromotionsView && searchInput.text === ""
                        width: contentColumn.width
                    }

                    MenuView {
                        id: menuView
                        objectName: "menupage.menuView"
                        visible: !page.isPromotionsView && !page.isTapsView
                        width: contentColumn.width
                        columnCount: UiSettings.menuColumnCount
                        nameLineCount: UiSettings.menuRowCount
                        currency: page.envModel.currency
                        favoriteStopListButtonVisible: page.pageModel.userAccessEditMenu
                        scroller: menuFlickable
                        model: page.isFavoriteView ? page.pageModel.filterFavoriteMenuModel : page.pageModel.filterMenuModel
                        onAddMenuClicked: function (data, menuId, saleSpecification) {
                            if (saleSpecification === "keg_non_alcohol" || saleSpecification === "keg_alcohol")
                                page.isTapsView = true
                            page.actionHandler("create_receipt_item_clicked", data)
                        }
                        onAddFavoriteClicked: function (data) {
                            page.actionHandler("change_favorite_menu_action", data)
                        }
                        onChangeStopListClicked: function (data) {
                            page.actionHandler("change_stop_list_action", data)
                        }
                    }

                    PromotionsView {
                        id: promotionsView
                        objectName: "menupage.promotions_view"
                        visible: page.isPromotionsView
                        width: contentColumn.width
                        currency: page.envModel.currency
                        model: page.promotionsModel
                        onAddMenuClicked: function (args) {
                            page.actionHandler("create_receipt_item_clicked", args)
                        }
                    }

                    TapView {
                        id: tapView
                        objectName: "menupage.tap_view"
                        visible: !page.isPromotionsView && page.isTapsView
                        width: contentColumn.width
                        currency: page.envModel.currency
                        model: page.pageModel.tapKegViewModel
                        onSelectKegTapClicked: function (data) {
                            page.dialog("selectKeg").show(data)
                        }
                    }
                }
            }

            TextButton {
                id: nextButton
                objectName: "menupage.next_button"
                width: menuColumn.width
                size: "m"
                type: "secondary"
                text: qsTr("Далее")
                afterText: UiUtils.formatMoney(page.pageModel.totalAmount) + " " + page.envModel.currency
                onClicked: {
                    page.isOrderItemDialogOpened = true
                    innerStack.push(orderItemDialog)
                }
                Component.onCompleted: {
                    nextButton.afterTextItem.objectName = "menupage.next_button_total"
                    nextButton.afterTextItem.color = Qt.binding(function () { return Theme.colorTextButton })
                }
            }
        }
    }

    OrderItemDialog {
        id: orderItemDialog
        objectName: "menupage.order_items"
        visible: false
        height: page.height
        orderUuid: page.envModel.orderUuid
        headerTitle: page.headerTitle
        orderStatusTitle: page.envModel.orderStatusTitle
        orderStatusColor: page.envModel.orderStatusColor
        orderComment: page.envModel.orderComment
        tableName: page.envModel.tableName
        hallName: page.envModel.hallName
        clientFullname: page.envModel.clientFirstname + " " + page.envModel.clientLastname + " " + page.envModel.clientPatronymic
        currency: page.envModel.currency
        receiptItemModel: page.pageModel.receiptItemViewModel
        tableModel: page.tableModel
        total: page.pageModel.totalAmount
        subtotal: page.pageModel.subtotalAmount
        discountReceipt: page.pageModel.totalDiscount
        discountPercent: page.pageModel.discountPercent
        serviceFee: page.pageModel.totalServiceFee
        isServiceFee: page.pageModel.isServiceFee
        accessEditOrder: page.pageModel.accessEditOrder
        enabledTables: page.pageModel.enabledTables
        enabledMoveToWork: page.pageModel.showInWork
        isGroupedItems: page.pageModel.isGroupedItems
        infoDialogEnabled: page.pageModel.receiptItemInfoDialogBinding.enabled

        onBackClicked: {
            page.isOrderItemDialogOpened = false
            innerStack.pop()
        }
        onLockClicked: page.lock()
        onSelectClientClicked: page.clientPageClicked()
        onChangeQuantity: function (uuid, quantity, newQuantity, isBulk, uuidsArray) {
            page.actionHandler("change_quantity_clicked", {
                "uuid": uuid,
                "uuids_array": uuidsArray,
                "old_qty": quantity,
                "qty": newQuantity,
                "is_bulk": isBulk,
                "cause": ""
            })
        }
        onDeleteItem: function (data) { page.actionHandler("down_receipt_item_clicked", data) }
        onRepeatItem: function (data) { page.actionHandler("repeat_item_clicked", data) }
        onCommentAccepted: function (args) { page.actionHandler("comment_receipt_item_clicked", args) }
        onTagClicked: function (args) { page.actionHandler("toggle_receipt_item_tag_clicked", args) }
        onModifiersClicked: function (args) { page.actionHandler("change_recipe_change_clicked", args) }
        onFreePriceClicked: function (args) { page.actionHandler("free_price_item_clicked", args) }
        onFreeDiscountClicked: function (args) { page.actionHandler("free_discount_item_clicked", args) }
        onReadyDiscountClicked: function (args) { page.actionHandler("ready_discount_item_clicked", args) }
        onUndoDiscountClicked: function (args) { page.undoDiscount(args) }
        onReceiptDiscountClicked: function (type) { page.actionHandler(type + "_receipt_clicked", {}) }
        onChangeTableClicked: function (tableUuid) {
            page.actionHandler("change_parameter_order_clicked", { "table_uuid": tableUuid })
        }
        onOrderCommentAccepted: function (comment) {
            page.actionHandler("change_parameter_order_clicked", { "comment": comment, "clear_comment": comment === "" })
        }
        onClearOrderClicked: page.actionHandler("clear_order_clicked", {})
        onRemoveOrderClicked: function (uuid) {
            page.actionHandler("remove_order_menu_clicked", { "order_uuid": uuid })
        }
        onDivideOrderClicked: page.actionHandler("divide_order_clicked", {})
        onPrintPrecheckClicked: page.hubRequest("print_precheck", { "order_uuid": page.envModel.orderUuid })
        onPrintLabelsClicked: function (orderUuid) {
            page.hubRequest("print_labels", { "order_uuid": orderUuid })
        }
        onMoveToWorkClicked: page.hubRequest("change_receipt_item_in_work",
                                             { "uuid": page.envModel.orderUuid, "number": page.envModel.orderNumber })
    }

    Connections {
        target: page.pageModel
        function onDivideOrderClicked() {
            page.divideOrderPageClicked()
        }
        function onOrdersEnded() {
            page.isOrderItemDialogOpened = false
            innerStack.pop(null, StackView.Immediate)
            page.backClicked()
        }
    }

    // The order page's tables sleep off the order list: the order's table change reads them afresh as
    // it opens and follows them while it stands open, until it closes or the page goes with it open.
    Connections {
        id: tableChooser
        property bool open: false
        target: orderItemDialog.tableDialog
        function onAboutToShow() {
            tableChooser.setOpen(true)
        }
        function onClosed() {
            tableChooser.setOpen(false)
        }
        function setOpen(open) {
            tableChooser.open = open
            if (page.tableModel)
                page.tableModel.setChooserOpen(open)
        }
        Component.onDestruction: {
            if (tableChooser.open)
                tableChooser.setOpen(false)
        }
    }

    Connections {
        target: page.pageModel.orderItemWidgetBinding
        function onDisabledWidget() {
            orderItemDialog.disableWidget()
        }
        function onEnabledWidget() {
            orderItemDialog.enableWidget()
        }
    }

    // The dialogs through which the order actions ask the waiter. None is made with the page: each is
    // made the first time it is asked for and kept for the page's life. dialog(name) gives it, made
    // if need be; madeDialog(name) gives it only once it exists.
    property var madeDialogs: ({})

    function dialog(name) {
        let made = madeDialogs[name]
        if (!made) {
            made = dialogComponents[name].createObject(page)
            madeDialogs[name] = made
        }
        return made
    }

    function madeDialog(name) {
        return madeDialogs[name] || null
    }

    function closeDialog(name) {
        const made = madeDialog(name)
        if (made)
            made.close()
    }

    readonly property var dialogComponents: ({
        "selectKeg": selectKegComponent,
        "requiredScan": requiredScanComponent,
        "recipe": recipeComponent,
        "modifier": modifierComponent,
        "bulk": bulkComponent,
        "discountReady": discountReadyComponent,
        "discountNumpad": discountNumpadComponent,
        "textArea": textAreaComponent,
        "status": statusComponent,
        "cause": causeComponent
    })

    // A binding's wish to open or close its dialog on the owner page. A dialog asked to open while it is open has
    // been taken over by another action, which has filled the binding for itself. One that keeps something of its
    // own from its opening (the keypad's value and unit, the ready discount chosen, the comment typed) starts over
    // from the binding (startOver()), so that it stands as if it had opened for that action alone.
    component BindingDialogConnections: Connections {
        required property var owner
        required property string dialogName
        function onOpenRequested() {
            const shown = owner.dialog(dialogName)
            if (!shown.visible)
                shown.open()
            else if (typeof shown.startOver === "function")
                shown.startOver()
        }
        function onCloseRequested() {
            owner.closeDialog(dialogName)
        }
    }

    Component {
        id: selectKegComponent
        SelectKegDialog {
            objectName: "menupage.select_keg_dialog"
            currency: page.envModel.currency
            menuName: page.pageModel.tapKegViewModel.menuName
            menuDescription: page.pageModel.tapKegViewModel.menuDescription
            onAddClicked: function (kegUuid, quantity) {
                page.isTapsView = false
                page.pageModel.selectKegDialogBinding.addClicked(kegUuid, quantity)
            }
            onRejected: {
                page.isTapsView = false
                page.pageModel.selectKegDialogBinding.rejected()
            }
        }
    }

    Connections {
        target: page.pageModel.selectKegDialogBinding
        function onShowRequested(keg) {
            page.dialog("selectKeg").show(keg)
        }
        function onShowEmptyRequested() {
            page.dialog("selectKeg").showEmpty()
        }
    }

    // A close that emitted no rejected() would leave the add action waiting: Escape only.
    Component {
        id: requiredScanComponent
        RequiredScanDialog {
            objectName: "menupage.required_scan_dialog"
            closePolicy: Popup.CloseOnEscape
            acceptText: qsTr("Продолжить")
            text: page.pageModel.requiredScanDialogBinding.text
            errorText: page.pageModel.requiredScanDialogBinding.errorText
            enabledSkipScan: page.pageModel.requiredScanDialogBinding.enabledSkipScan
            onRejected: page.pageModel.requiredScanDialogBinding.rejected()
            onSkipScanClicked: page.pageModel.requiredScanDialogBinding.accepted()
        }
    }

    BindingDialogConnections {
        target: page.pageModel.requiredScanDialogBinding
        owner: page
        dialogName: "requiredScan"
    }

    Component {
        id: recipeComponent
        RecipeDialog {
            objectName: "menupage.recipe_dialog"
            currency: page.envModel.currency
            model: page.pageModel.recipeViewModel
            onClicked: function (id) {
                page.pageModel.recipeDialogBinding.clicked(id)
            }
            onRejected: page.pageModel.recipeDialogBinding.rejected()
        }
    }

    BindingDialogConnections {
        target: page.pageModel.recipeDialogBinding
        owner: page
        dialogName: "recipe"
    }

    Component {
        id: modifierComponent
        ModifierDialog {
            objectName: "menupage.modif_dialog"
            currency: page.envModel.currency
            filterModelRecipe: page.pageModel.recipeChangeViewModel
            isCreateItem: page.pageModel.modDialogBinding.isCreateItem
            onAccepted: page.pageModel.modDialogBinding.accepted()
            onRejected: page.pageModel.modDialogBinding.rejected()
        }
    }

    BindingDialogConnections {
        target: page.pageModel.modDialogBinding
        owner: page
        dialogName: "modifier"
    }

    Component {
        id: bulkComponent
        BulkDialog {
            id: bulkDialog
            objectName: "menupage.bulk_dialog"
            currency: page.pageModel.bulkDialog.currency
            onOpened: bulkDialog.weight = String(page.pageModel.bulkDialog.weight)
            onAddClicked: function (count) {
                page.pageModel.bulkDialog.addClicked(count)
            }
            onRejected: page.pageModel.bulkDialog.rejected()
        }
    }

    BindingDialogConnections {
        target: page.pageModel.bulkDialog
        owner: page
        dialogName: "bulk"
    }

    Component {
        id: discountReadyComponent
        DiscountReadyDialog {
            id: discountReadyDialog
            objectName: "menupage.discount_receipt_ready_dialog"
            currency: page.envModel.currency
            model: page.pageModel.discountReadyDialogBinding.model
            priceBefore: page.pageModel.discountReadyDialogBinding.priceBefore
            priceAfter: page.pageModel.discountReadyDialogBinding.priceAfter
            subtitle: qsTr("Выберите скидку")
            onDiscountSizeChanged: page.pageModel.discountReadyDialogBinding.discountSize = discountReadyDialog.discountSize
            onDiscountTypeChanged: page.pageModel.discountReadyDialogBinding.discountType = discountReadyDialog.discountType
            onApplyDiscount: function (discountId) {
                page.pageModel.discountReadyDialogBinding.applyDiscount(discountId)
            }
            onRejected: page.pageModel.discountReadyDialogBinding.rejected()
            // A choice made in another action's list is not this action's.
            function startOver() {
                discountReadyDialog.resetSelection()
            }
        }
    }

    BindingDialogConnections {
        target: page.pageModel.discountReadyDialogBinding
        owner: page
        dialogName: "discountReady"
    }

    Component {
        id: discountNumpadComponent
        DiscountNumpadDialog {
            id: discountNumpadDialog
            objectName: "menupage.discount_receipt_numpad_dialog"
            readonly property var binding: page.pageModel.discountNumpadDialogBinding
            currency: page.envModel.currency
            title: binding.title
            type: binding.type
            footerText: binding.footerText
            footerPrice: binding.footerPrice
            isOnlyPriceInput: binding.isOnlyPriceInput
            priceBefore: binding.priceBefore
            priceAfter: binding.priceAfter
            // The amount must be in the field before the dialog's own opening step reads it.
            onAboutToShow: {
                discountNumpadDialog.cash = binding.cash
                discountNumpadDialog.isPercent = binding.isPercent
            }
            function startOver() {
                discountNumpadDialog.restartWith(binding.cash, binding.isPercent)
            }
            onCashChanged: {
                if (discountNumpadDialog.visible)
                    binding.cash = discountNumpadDialog.cash
            }
            onIsPercentChanged: {
                if (discountNumpadDialog.visible)
                    binding.isPercent = discountNumpadDialog.isPercent
            }
            onAccepted: {
                binding.cash = discountNumpadDialog.cash
                binding.isPercent = discountNumpadDialog.isPercent
                binding.accepted()
            }
            onRejected: binding.rejected()
            // The keypad empties itself and returns to money when it closes; the binding follows, so the
            // next opening does not start from the last value typed.
            onClosed: {
                binding.cash = ""
                binding.isPercent = false
            }
        }
    }

    BindingDialogConnections {
        target: page.pageModel.discountNumpadDialogBinding
        owner: page
        dialogName: "discountNumpad"
    }

    Component {
        id: textAreaComponent
        VLTextAreaDialog {
            id: textAreaDialog
            objectName: "menupage.text_area_dialog"
            title: qsTr("Комментарий к стоп-листу")
            placeholderText: qsTr("Ваш комментарий")
            // The comment is the binding's as the dialog opens, and again as another comment takes the dialog over;
            // what is typed goes back to the binding. It is taken, not bound: the text area takes back a key past its
            // limit by setting its own text, which would cut a binding and leave an old comment shown.
            onAboutToShow: textAreaDialog.text = page.pageModel.textAreaDialogBinding.text
            function startOver() {
                textAreaDialog.text = page.pageModel.textAreaDialogBinding.text
            }
            onTextChanged: page.pageModel.textAreaDialogBinding.text = textAreaDialog.text
            onAccepted: {
                page.pageModel.textAreaDialogBinding.accepted()
                textAreaDialog.close()
            }
            onRejected: {
                page.pageModel.textAreaDialogBinding.rejected()
                textAreaDialog.close()
            }
        }
    }

    BindingDialogConnections {
        target: page.pageModel.textAreaDialogBinding
        owner: page
        dialogName: "textArea"
    }

    Component {
        id: statusComponent
        StatusDialog {
            id: statusBindingDialog
            objectName: "menupage.status_binding_dialog"
            readonly property var binding: page.pageModel.statusDialogBinding
            text: binding.text
            body: binding.body
            acceptType: binding.acceptType
            acceptText: binding.acceptText
            isError: binding.isError
            visibleCancel: binding.visibleCancel
            visibleAccept: binding.visibleAccept
            onAccepted: {
                binding.accepted()
                statusBindingDialog.close()
            }
            onRejected: {
                binding.rejected()
                statusBindingDialog.close()
            }
        }
    }

    BindingDialogConnections {
        target: page.pageModel.statusDialogBinding
        owner: page
        dialogName: "status"
    }

    Component {
        id: causeComponent
        CauseDialog {
            objectName: "menupage.cause_binding_dialog"
            model: page.pageModel.causeReasonModel
            onCauseClicked: function (reasonUuid) {
                page.pageModel.causeDialogBinding.causeClicked(reasonUuid)
            }
            onRejected: page.pageModel.causeDialogBinding.rejected()
        }
    }

    BindingDialogConnections {
        target: page.pageModel.causeDialogBinding
        owner: page
        dialogName: "cause"
    }
}
