pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The details of one bill line (one item or a stack of like items): marking checks, cooking,
// quantity, modifiers, discount, comment and tags, with the buttons that change them. It never
// calls the core: it shows values and emits requests, and the bill screen keeps it current through
// updateDetails() while it is shown.
Dialog {
    id: root

    property string uuid: ""
    property var uuidsArray
    property int menuId: 0
    property string menuItemName: ""
    property string image: ""
    property string menuItemImage: ""
    property int recipeId: 0
    property string recipeName: ""
    property int recipePrice: 0
    property string currency: ""
    property string measurement: ""
    property double quantity: 0
    property double totalReceiptCount: 0
    property double countReadyItems: 0
    property bool isGroupedItems: false
    property bool isIndividualItem: false
    property int discount: 0
    property real maxDiscountPercent: 0
    property int menuPrice: 0
    property int minimumPrice: 0
    property bool menuHaveDiscount: false
    property bool isFreePrice: false
    property bool isMod: false
    property bool isBulk: false
    property bool isKeg: false
    property bool isMark: false
    property bool isHoreca: false
    property string markcode: ""
    readonly property bool markirovkaVisible: markcode !== ""
    property string rrStatus: ""
    property string tspiotStatus: ""
    property string lmchzStatus: ""
    property string oismStatus: ""
    property var modifiers: []
    property var tags: []
    property string comment: ""
    property bool accessEditOrder: false
    property string headerTitle: qsTr("Информация")

    signal backClicked()
    signal lockClicked()
    signal repeatItem()
    signal deleteItem()
    signal modifiersClicked()
    signal readyDiscountClicked()
    signal freeDiscountClicked()
    signal freePriceClicked()
    signal undoDiscountClicked()
    signal tagClicked(string menuTagUuid)
    signal commentAccepted(string text)

    // Refreshes what the line's items may change while it is shown; what the opener set (name,
    // prices, flags, the line's uuids) stays.
    function updateDetails(data) {
        if (!data || !data.uuid)
            return
        // The line's items change with a repeat or a quantity change: what the buttons send must
        // name all of them.
        uuid = data.uuid
        uuidsArray = data.uuidsArray ? data.uuidsArray : [data.uuid]
        totalReceiptCount = data.quantity
        comment = data.comment ? data.comment : ""
        modifiers = data.receiptItemRecipeChangeArray ? data.receiptItemRecipeChangeArray : []
        tags = data.tags ? data.tags : []
        discount = data.discount
        quantity = data.quantity
        countReadyItems = data.countReadyItems
        markcode = data.markcode ? data.markcode : ""
        rrStatus = data.rrStatus ? data.rrStatus : ""
        lmchzStatus = data.lmchzStatus ? data.lmchzStatus : ""
        oismStatus = data.oismStatus ? data.oismStatus : ""
        tspiotStatus = data.tspiotStatus ? data.tspiotStatus : ""
    }

    function money(kopecks) {
        return qsTr("%1 %2").arg(UiUtils.formatMoney(kopecks)).arg(currency)
    }

    readonly property string recipeLine: recipePrice > 0 ? qsTr("%1 +%2").arg(recipeName).arg(money(recipePrice))
                                                         : recipeName
    readonly property double readyOutOf: !isIndividualItem && isGroupedItems ? totalReceiptCount : 1
    readonly property string readyBadgeType: countReadyItems === totalReceiptCount ? "secondary"
                                             : countReadyItems === 0 ? "system" : "warning"
    readonly property string discountText: discount === 0 ? qsTr("Нет") : money(Math.abs(discount))

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: DpiSettings.scaling(8)

    onAboutToShow: body.contentY = 0

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    header: Item {
        implicitHeight: DpiSettings.scaling(56)

        HeaderWidget {
            objectName: "receipt_item.header_widget"
            x: DpiSettings.scaling(8)
            y: DpiSettings.scaling(8)
            width: parent.width - DpiSettings.scaling(16)
            imageSorce: "qrc:/icons/back-white.svg"
            lockVisible: true
            titleText: root.headerTitle
            onClicked: root.backClicked()
            onLockClicked: root.lockClicked()
        }
    }

    // As high as its line needs at the larger font sizes.
    component SectionLabel: Label {
        height: Math.max(DpiSettings.scaling(20), implicitHeight)
        verticalAlignment: Text.AlignVCenter
        color: Theme.colorTextSecondary
        font.pixelSize: DpiSettings.fontScaling(16)
        font.weight: Font.DemiBold
    }

    component SectionTitle: Label {
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(16)
        font.weight: Font.Medium
    }

    contentItem: Flickable {
        id: body
        objectName: "receipt_item.details_view"
        contentWidth: width
        contentHeight: card.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        onContentHeightChanged: {
            if (contentHeight <= height)
                contentY = 0
        }

        Item {
            id: card
            objectName: "receipt_item.details_card"
            width: body.width
            height: column.height + DpiSettings.scaling(8)

            Column {
                id: column
                y: DpiSettings.scaling(4)
                width: card.width
                spacing: DpiSettings.scaling(16)

                // What the line is.
                Row {
                    width: column.width
                    spacing: DpiSettings.scaling(12)

                    Image {
                        id: picture
                        width: DpiSettings.scaling(60)
                        height: DpiSettings.scaling(40)
                        visible: root.image !== ""
                        source: root.image
                        fillMode: Image.PreserveAspectFit
                    }

                    // The sign of a dish without a picture grows to its letters rather than being cut.
                    Label {
                        id: sign
                        objectName: "receipt_item.sign"
                        width: Math.max(DpiSettings.scaling(60), implicitWidth)
                        height: Math.max(DpiSettings.scaling(40), implicitHeight)
                        visible: root.image === ""
                        text: Utils.signMenu(root.menuItemName)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.bold: true
                        font.pixelSize: DpiSettings.fontScaling(24)
                        color: UiUtils.colorByText(root.menuItemName)
                    }

                    Column {
                        width: column.width - (sign.visible ? sign.width : picture.width) - parent.spacing
                        spacing: DpiSettings.scaling(4)

                        Label {
                            objectName: "receipt_item.name"
                            width: parent.width
                            text: root.menuItemName
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Theme.colorTextSecondary
                            font.pixelSize: DpiSettings.fontScaling(16)
                        }

                        Label {
                            objectName: "receipt_item.recipe"
                            width: parent.width
                            visible: root.recipeName !== ""
                            text: root.recipeLine
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Theme.colorTextSecondary
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }
                    }
                }

                Flow {
                    width: column.width
                    spacing: DpiSettings.scaling(8)

                    TextButton {
                        objectName: "receipt_item.repeat_button"
                        size: "xs"
                        type: "primary"
                        beforeIcon: "qrc:/icons/repeat-white.svg"
                        text: qsTr("Повторить")
                        onClicked: root.repeatItem()
                    }

                    TextButton {
                        objectName: "receipt_item.delete_button"
                        size: "xs"
                        type: "attention"
                        beforeIcon: "qrc:/icons/remove-white.svg"
                        text: qsTr("Удалить")
                        onClicked: root.deleteItem()
                    }
                }

                // Marking checks; a HoReCa point does not check codes.
                Column {
                    objectName: "receipt_item.marking_section"
                    width: column.width
                    spacing: DpiSettings.scaling(12)
                    visible: root.isMark && root.markcode !== "" && !root.isHoreca

                    // Up to four checks: the badges wrap rather than run off the screen.
                    Flow {
                        width: parent.width
                        spacing: DpiSettings.scaling(8)

                        SectionLabel {
                            text: qsTr("Маркировка:")
                        }

                        Repeater {
                            objectName: "receipt_item.marking_badges"
                            model: Utils.chzCheckBadges(root.rrStatus, root.tspiotStatus, root.lmchzStatus, root.oismStatus)
                            delegate: MarkirovkaBadge {
                                required property var modelData
                                size: "s"
                                beforeText: modelData.label
                                oism: modelData.oism
                                status: modelData.status
                            }
                        }
                    }

                    MarkirovkaLabel {
                        width: parent.width
                        visible: root.markcode !== ""
                        markcode: root.markcode
                    }

                    VLDivider {
                        width: parent.width
                    }
                }

                Column {
                    width: column.width
                    spacing: DpiSettings.scaling(12)

                    // The ready count stands under its caption where it does not fit beside it.
                    Grid {
                        columns: !readyBadge.visible
                                 || readyCaption.implicitWidth + columnSpacing + readyBadge.width <= column.width ? 2 : 1
                        columnSpacing: DpiSettings.scaling(8)
                        rowSpacing: DpiSettings.scaling(4)
                        verticalItemAlignment: Grid.AlignVCenter

                        SectionLabel {
                            id: readyCaption
                            text: qsTr("Статус готовки:")
                        }

                        VLBadge {
                            id: readyBadge
                            objectName: "receipt_item.ready_badge"
                            visible: root.totalReceiptCount > 0
                            size: "m"
                            type: root.readyBadgeType
                            text: qsTr("Готово %1/%2").arg(String(root.countReadyItems)).arg(String(root.readyOutOf))
                        }
                    }

                    VLDivider {
                        width: parent.width
                    }
                }

                Label {
                    objectName: "receipt_item.quantity_label"
                    width: column.width
                    text: qsTr("Количество: %1 %2").arg(String(root.quantity)).arg(root.measurement)
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(16)
                }

                Column {
                    objectName: "receipt_item.modifiers_section"
                    width: column.width
                    spacing: DpiSettings.scaling(12)
                    visible: root.isMod || root.modifiers.length > 0

                    SectionTitle {
                        objectName: "receipt_item.modifiers_title"
                        text: qsTr("Модификаторы:")
                    }

                    Flow {
                        id: modifierFlow
                        width: parent.width
                        spacing: DpiSettings.scaling(6)

                        Repeater {
                            objectName: "receipt_item.modifiers"
                            model: root.modifiers
                            delegate: Label {
                                required property var modelData
                                width: Math.min(implicitWidth, modifierFlow.width)
                                text: modelData.isRemoved ? qsTr("Убрать: %1").arg(modelData.recipeName)
                                                          : qsTr("%1 x%2").arg(modelData.recipeName).arg(modelData.quantity)
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                color: Theme.colorTextPrimary
                                font.pixelSize: DpiSettings.fontScaling(12)
                                topPadding: DpiSettings.scaling(4)
                                bottomPadding: DpiSettings.scaling(4)
                                leftPadding: DpiSettings.scaling(12)
                                rightPadding: DpiSettings.scaling(12)
                                background: Rectangle {
                                    color: Theme.colorBackgroundMain
                                    radius: DpiSettings.scaling(12)
                                }
                            }
                        }

                        VLBadge {
                            objectName: "receipt_item.no_modifiers_badge"
                            visible: root.modifiers.length === 0
                            size: "m"
                            type: "system"
                            text: qsTr("Нет")
                        }
                    }

                    TextButton {
                        objectName: "receipt_item.modifiers_button"
                        visible: root.accessEditOrder && root.recipeId > 0
                        size: "xs"
                        type: "primary"
                        beforeIcon: "qrc:/icons/pen-white.svg"
                        text: qsTr("Редактировать")
                        onClicked: root.modifiersClicked()
                    }

                    VLDivider {
                        width: parent.width
                    }
                }

                Column {
                    objectName: "receipt_item.discount_section"
                    width: column.width
                    spacing: DpiSettings.scaling(12)

                    Row {
                        height: DpiSettings.scaling(24)
                        spacing: DpiSettings.scaling(8)

                        SectionTitle {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Скидки:")
                        }

                        VLBadge {
                            objectName: "receipt_item.discount_badge"
                            anchors.verticalCenter: parent.verticalCenter
                            size: "m"
                            type: "secondary"
                            text: root.discountText
                        }
                    }

                    Flow {
                        id: maxDiscountFlow
                        width: parent.width
                        spacing: DpiSettings.scaling(8)

                        Label {
                            width: Math.min(implicitWidth, maxDiscountFlow.width)
                            text: qsTr("Максимальный процент скидки:")
                            wrapMode: Text.WordWrap
                            color: Theme.colorTextSecondary
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }

                        VLBadge {
                            objectName: "receipt_item.max_discount_badge"
                            size: "m"
                            type: "info"
                            text: qsTr("%1 %").arg(root.maxDiscountPercent)
                        }
                    }

                    Flow {
                        width: parent.width
                        spacing: DpiSettings.scaling(8)
                        visible: root.accessEditOrder

                        TextButton {
                            objectName: "receipt_item.ready_discount_button"
                            size: "xs"
                            type: "primary"
                            text: qsTr("Готовая скидка")
                            onClicked: root.readyDiscountClicked()
                        }

                        TextButton {
                            objectName: "receipt_item.free_discount_button"
                            size: "xs"
                            type: "primary"
                            text: qsTr("Свободная скидка")
                            onClicked: root.freeDiscountClicked()
                        }

                        TextButton {
                            objectName: "receipt_item.free_price_button"
                            visible: root.isFreePrice
                            size: "xs"
                            type: "primary"
                            text: qsTr("Свободная цена")
                            onClicked: root.freePriceClicked()
                        }

                        TextButton {
                            objectName: "receipt_item.undo_discount_button"
                            visible: root.discount !== 0
                            size: "xs"
                            type: "attention"
                            text: qsTr("Отменить")
                            onClicked: root.undoDiscountClicked()
                        }
                    }

                    VLDivider {
                        width: parent.width
                    }
                }

                Column {
                    objectName: "receipt_item.comment_section"
                    width: column.width
                    spacing: DpiSettings.scaling(12)

                    // The comment follows its title on the same line while there is room, else below it.
                    Flow {
                        id: commentRow
                        width: parent.width
                        spacing: DpiSettings.scaling(8)

                        SectionTitle {
                            id: commentTitle
                            text: qsTr("Комментарий:")
                        }

                        Label {
                            objectName: "receipt_item.comment_label"
                            readonly property bool hasComment: root.comment !== ""
                            readonly property real room: commentRow.width - commentTitle.width - commentRow.spacing
                            width: hasComment ? (room >= commentRow.width / 3 ? room : commentRow.width)
                                              : Math.min(implicitWidth, implicitWidth <= room ? room : commentRow.width)
                            text: hasComment ? root.comment : qsTr("Нет комментария")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: hasComment ? Theme.colorTextSecondary : Theme.colorTextButton
                            font.pixelSize: hasComment ? DpiSettings.fontScaling(16) : DpiSettings.fontScaling(12)
                            leftPadding: hasComment ? 0 : DpiSettings.scaling(12)
                            rightPadding: hasComment ? 0 : DpiSettings.scaling(12)
                            topPadding: hasComment ? 0 : DpiSettings.scaling(4)
                            bottomPadding: hasComment ? 0 : DpiSettings.scaling(4)
                            background: Rectangle {
                                visible: !parent.hasComment
                                color: Theme.colorBackgroundLight
                                radius: DpiSettings.scaling(12)
                            }
                        }
                    }

                    Flow {
                        objectName: "receipt_item.tags_flow"
                        width: parent.width
                        spacing: DpiSettings.scaling(8)
                        visible: root.tags.length > 0

                        Repeater {
                            model: root.tags
                            delegate: TagChip {
                                required property var modelData
                                objectName: "receipt_item.tag." + modelData.uuid
                                name: modelData.name
                                isSelected: modelData.isSelected
                                enabled: root.accessEditOrder
                                onClicked: root.tagClicked(modelData.uuid)
                            }
                        }
                    }

                    Flow {
                        width: parent.width
                        spacing: DpiSettings.scaling(8)
                        visible: root.accessEditOrder

                        TextButton {
                            objectName: "receipt_item.comment_button"
                            size: "xs"
                            type: "primary"
                            beforeIcon: "qrc:/icons/pen-white.svg"
                            text: qsTr("Редактировать")
                            onClicked: commentDialog.open()
                        }

                        TextButton {
                            objectName: "receipt_item.clear_comment_button"
                            visible: root.comment !== ""
                            size: "xs"
                            type: "attention"
                            beforeIcon: "qrc:/icons/remove-white.svg"
                            text: qsTr("Отменить")
                            onClicked: root.commentAccepted("")
                        }
                    }

                    VLDivider {
                        width: parent.width
                    }
                }
            }
        }
    }

    Dialog {
        id: commentDialog
        objectName: "receipt_item.comment_dialog"

        readonly property real overlayWidth: parent ? parent.width : 0
        readonly property real overlayHeight: parent ? parent.height : 0

        parent: Overlay.overlay
        modal: true
        dim: true
        width: Math.min(DpiSettings.scaling(356), overlayWidth - DpiSettings.scaling(24))
        height: Math.min(DpiSettings.scaling(360), overlayHeight - DpiSettings.scaling(24))
        x: (overlayWidth - width) / 2
        y: (overlayHeight - height) / 2
        padding: 0

        // The line's comment as it was stored, and as the text area shows it: its document turns a CR LF, a lone CR and a
        // U+2028 into its own line end and a no-break space into a blank. Saved untouched, the comment goes back as stored.
        property string storedComment: ""
        property string shownComment: ""

        onAboutToShow: {
            storedComment = root.comment
            commentInput.text = storedComment
            shownComment = commentInput.text
            // The comment shows from its start, whatever the last opening was scrolled to; the text area
            // keeps its cursor in view, so the cursor is taken to the start first.
            commentInput.cursorPosition = 0
            commentView.contentItem.cancelFlick()
            commentView.contentItem.contentY = commentView.contentItem.originY
        }
        onAccepted: root.commentAccepted(commentInput.text === shownComment ? storedComment : commentInput.text)

        Overlay.modal: Rectangle {
            color: "#AA000000"
        }

        background: Rectangle {
            color: Theme.colorBackgroundBasic
            radius: DpiSettings.scaling(12)
        }

        // A title wider than the dialog takes further lines.
        header: Label {
            text: qsTr("Комментарий к позиции")
            wrapMode: Text.WordWrap
            padding: DpiSettings.scaling(16)
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
        }

        contentItem: ScrollView {
            id: commentView
            leftPadding: DpiSettings.scaling(16)
            rightPadding: DpiSettings.scaling(16)

            TextArea {
                id: commentInput
                objectName: "receipt_item.comment_input"
                // Dragged by a finger, a long comment scrolls: selecting by dragging would keep the drag.
                selectByMouse: false
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                padding: DpiSettings.scaling(12)
                placeholderText: qsTr("Ваш комментарий")
                color: Theme.colorTextPrimary
                placeholderTextColor: Theme.colorTextDisable
                font.pixelSize: DpiSettings.fontScaling(16)
                background: Rectangle {
                    color: Theme.colorBackgroundMain
                    radius: DpiSettings.scaling(8)
                }
            }
        }

        footer: DialogFooter {
            color: Theme.colorBackgroundBasic
            acceptText: qsTr("Сохранить")
            acceptObjectName: "receipt_item.comment_accept"
            onAccepted: commentDialog.accept()
            onRejected: commentDialog.reject()
        }
    }
}
