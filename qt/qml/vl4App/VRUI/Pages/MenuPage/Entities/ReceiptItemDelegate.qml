pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import vl4UiKit
import vl4App

// One line of the order's bill: a receipt item, or a stack of like items when the point groups
// its bill. It shows the dish, its checks, its modifiers, quantity and amount, and reports a touch
// and the stepper's requests; the owner turns them into changes of the order.
SwipeDelegate {
    id: root

    required property string uuid
    required property var uuidsArray
    required property string name
    required property string recipeName
    required property int recipeId
    required property int recipePrice
    required property int menuId
    required property int menuPrice
    required property int minimumPrice
    required property double quantity
    required property string measurement
    required property int total
    required property int discountReceipt
    required property int discount
    required property real maxDiscountPercent
    required property string comment
    required property bool isHaveMod
    required property var receiptItemRecipeChangeArray
    required property var tags
    required property string markcode
    required property string rrStatus
    required property string tspiotStatus
    required property string lmchzStatus
    required property string oismStatus
    required property bool isHoreca
    required property bool isStrongAlcohol
    required property string egaisStatus
    required property bool isIndividualItem
    required property bool isStopped
    required property int countReadyItems
    required property int countPreparingItems
    required property int countPendingItems
    required property string image
    required property bool isFreePrice
    required property bool isMod
    required property bool isBulk
    required property bool isKeg
    required property bool isMark
    required property bool menuHaveDiscount

    // Carried for the row's other readers; the line does not draw them.
    required property string allergens
    required property string carbohydrate
    required property string composition
    required property double createdAt
    required property string description
    required property int discountBasePercent
    required property int discountBaseSum
    required property string egaisDescription
    required property string fat
    required property string iconColor
    required property string iconName
    required property bool inWork
    required property bool isLightAlcohol
    required property string kilocalories
    required property string lmchzDescription
    required property string oismDescription
    required property int price
    required property string protein
    required property string rrDescription
    required property string saleSpecification
    required property string status
    required property int totalDiscountReceipt
    required property double totalItems

    required property string currency
    required property bool isGroupedItems
    property bool isCurrent: false
    property bool visibleRecipeChanges: false
    property bool viewReadinessItem: false

    readonly property var chzBadges: isHoreca ? [] : Utils.chzCheckBadges(rrStatus, tspiotStatus, lmchzStatus, oismStatus)
    readonly property var recipeChanges: receiptItemRecipeChangeArray ? receiptItemRecipeChangeArray : []

    signal changeQuantity(double newQuantity)

    swipe.enabled: true
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    implicitHeight: content.height + DpiSettings.scaling(24)
    height: implicitHeight

    background: Rectangle {
        radius: DpiSettings.scaling(12)
        border.width: DpiSettings.scaling(1)
        border.color: Theme.colorBackgroundCardPay
        color: cardArea.pressed ? Theme.colorSelected : Theme.colorBackgroundBasic
    }

    contentItem: Item {
        MouseArea {
            id: cardArea
            objectName: "receipt_item.card_area"
            width: root.width
            height: root.height
            cursorShape: Qt.PointingHandCursor
            onClicked: root.clicked()
        }

        Column {
            id: content
            x: DpiSettings.scaling(12)
            y: DpiSettings.scaling(12)
            width: root.width - DpiSettings.scaling(24)
            spacing: DpiSettings.scaling(12)

            Row {
                id: headRow
                width: parent.width
                spacing: DpiSettings.scaling(8)

                Row {
                    width: headRow.width - iconGroup.width - headRow.spacing
                    spacing: DpiSettings.scaling(7)

                    Canvas {
                        id: readinessDot
                        objectName: "receipt_item.readiness_dot"

                        readonly property var colors: {
                            const q = root.quantity
                            const ready = root.countReadyItems
                            const preparing = root.countPreparingItems
                            const pending = root.countPendingItems
                            const idle = Theme.colorBackgroundMain
                            if (ready === q)
                                return [Theme.colorGreen, Theme.colorGreen]
                            if (pending === q)
                                return [idle, idle]
                            if (preparing === q)
                                return [Theme.colorOrange, Theme.colorOrange]
                            if (ready > 0 && preparing > 0 && pending === 0)
                                return [Theme.colorOrange, Theme.colorGreen]
                            if (ready > 0 && pending > 0 && preparing === 0)
                                return [idle, Theme.colorGreen]
                            if (preparing > 0 && pending > 0 && ready === 0)
                                return [idle, Theme.colorOrange]
                            if (ready > 0 && preparing > 0 && pending > 0)
                                return [idle, Theme.colorGreen]
                            return [idle, idle]
                        }
                        readonly property color leftColor: colors[0]
                        readonly property color rightColor: colors[1]

                        visible: root.viewReadinessItem
                        width: DpiSettings.scaling(9)
                        height: DpiSettings.scaling(9)
                        anchors.verticalCenter: parent.verticalCenter
                        onLeftColorChanged: requestPaint()
                        onRightColorChanged: requestPaint()
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            const r = Math.min(width, height) / 2 - 0.5
                            ctx.fillStyle = leftColor
                            ctx.beginPath()
                            ctx.arc(width / 2, height / 2, r, Math.PI / 2, Math.PI * 3 / 2, false)
                            ctx.fill()
                            ctx.fillStyle = rightColor
                            ctx.beginPath()
                            ctx.arc(width / 2, height / 2, r, Math.PI * 3 / 2, Math.PI / 2, false)
                            ctx.fill()
                        }
                    }

                    Label {
                        objectName: "receipt_item.name_label"
                        width: parent.width - (readinessDot.visible ? readinessDot.width + parent.spacing : 0)
                        wrapMode: Text.WordWrap
                        text: root.recipeName !== "" ? root.name + ", " + root.recipeName : root.name
                        textFormat: Text.PlainText
                        color: Theme.colorTextSecondary
                        font.pixelSize: DpiSettings.fontScaling(16)
                    }
                }

                Row {
                    id: iconGroup
                    height: DpiSettings.scaling(20)
                    spacing: DpiSettings.scaling(8)

                    ToolTipImage {
                        objectName: "receipt_item.comment_icon"
                        visible: root.comment !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/icons/message-gray.svg"
                        type: "clear"
                        text: root.comment
                    }

                    Image {
                        objectName: "receipt_item.modifiers_icon"
                        visible: root.isHaveMod
                        width: DpiSettings.scaling(20)
                        height: DpiSettings.scaling(20)
                        sourceSize: Qt.size(width, height)
                        source: Theme.isDark ? "qrc:/icons/modifiers-white.svg" : "qrc:/icons/modifiers-gray.svg"
                    }

                    Image {
                        id: moreIcon
                        objectName: "receipt_item.more_icon"
                        width: DpiSettings.scaling(20)
                        height: DpiSettings.scaling(20)
                        sourceSize: Qt.size(width, height)
                        source: "qrc:/icons/more-gray.svg"
                        layer.enabled: root.isCurrent && Theme.isEnabledEffects
                        layer.effect: ColorOverlay {
                            color: Theme.colorBrand
                        }
                    }
                }
            }

            Row {
                objectName: "receipt_item.marking_statuses"
                visible: root.chzBadges.length > 0
                height: DpiSettings.scaling(16)
                spacing: DpiSettings.scaling(8)

                Repeater {
                    model: root.chzBadges

                    MarkirovkaBadge {
                        required property var modelData
                        objectName: "receipt_item.chz_badge"
                        beforeText: modelData.label
                        status: modelData.status
                        oism: modelData.oism
                    }
                }
            }

            Row {
                objectName: "receipt_item.egais_row"
                visible: root.isStrongAlcohol
                height: DpiSettings.scaling(16)
                spacing: DpiSettings.scaling(8)

                DxbxBadge {
                    objectName: "receipt_item.egais_badge"
                    anchors.verticalCenter: parent.verticalCenter
                    beforeText: qsTr("ЕГАИС: ")
                    status: root.egaisStatus
                }
            }

            Flow {
                objectName: "receipt_item.recipe_changes"
                visible: root.visibleRecipeChanges && root.recipeChanges.length > 0
                width: parent.width
                spacing: DpiSettings.scaling(8)

                Repeater {
                    model: root.visibleRecipeChanges ? root.recipeChanges : []

                    VLBadge {
                        required property var modelData
                        size: "m"
                        type: "info"
                        text: modelData.isRemoved ? qsTr("Убрать: %1").arg(modelData.recipeName)
                                                  : modelData.recipeName + " x " + modelData.quantity
                    }
                }
            }

            Item {
                width: parent.width
                height: DpiSettings.scaling(28)

                VLSpinBox {
                    objectName: "receipt_item.quantity_input"
                    visible: !root.isIndividualItem && root.isGroupedItems
                    enabled: !root.isStopped
                    height: parent.height
                    value: root.quantity
                    from: 0
                    to: 99
                    border.color: Theme.isDark ? Theme.colorStrokeDark : Theme.colorStrokeLight
                    onDecreaseClicked: root.changeQuantity(root.quantity - 1)
                    onIncreaseClicked: root.changeQuantity(root.quantity + 1)
                }

                Row {
                    visible: root.isIndividualItem || !root.isGroupedItems
                    height: parent.height
                    spacing: DpiSettings.scaling(4)

                    Label {
                        objectName: "receipt_item.quantity_label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: String(root.quantity)
                        color: Theme.colorTextSecondary
                        font.pixelSize: DpiSettings.fontScaling(16)
                        font.weight: Font.DemiBold
                    }

                    Label {
                        objectName: "receipt_item.measurement_label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.measurement
                        textFormat: Text.PlainText
                        color: Theme.colorTextSecondary
                        font.pixelSize: DpiSettings.fontScaling(16)
                        font.weight: Font.DemiBold
                    }
                }

                Row {
                    x: parent.width - width
                    height: parent.height
                    spacing: DpiSettings.scaling(4)

                    Label {
                        objectName: "receipt_item.total_label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: UiUtils.formatMoney(root.total + root.discountReceipt)
                        color: root.discount !== 0 ? Theme.colorGreen : Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(14)
                        font.weight: Font.DemiBold
                    }

                    Label {
                        objectName: "receipt_item.currency_label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.currency
                        textFormat: Text.PlainText
                        color: Theme.colorTextDisable
                        font.pixelSize: DpiSettings.fontScaling(14)
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
