pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// One reward dish of an n+1 promotion and the price at which it joins the order. Usable only
// while the order has earned the promotion and the dish is not stopped.
Rectangle {
    id: root

    required property bool available
    required property string currency
    required property var menu

    readonly property bool usable: available && !menu.isStopped
    readonly property int discountedPrice: {
        const price = Number(menu.price) || 0
        const percent = Number(menu.percent) || 0
        const sum = Number(menu.sum) || 0
        return Math.max(0, price - Math.ceil(price * percent / 10000) - sum)
    }
    // A priced dish is never given below one rouble; only a dish priced at zero is free.
    readonly property int rewardPrice: (Number(menu.price) || 0) > 0 && discountedPrice === 0 ? 100 : discountedPrice
    readonly property string pictureSource: menu.image ? menu.image : menu.icon ? menu.icon : ""

    signal addClicked(var args)

    height: DpiSettings.scaling(136)
    radius: DpiSettings.scaling(8)
    border.width: DpiSettings.scaling(1)
    border.color: Theme.colorBackgroundCardPay
    color: touchArea.pressed ? Theme.colorSelected : Theme.colorBackgroundBasic
    opacity: usable ? 1 : 0.5

    Image {
        id: picture
        objectName: "promotion.image"
        x: DpiSettings.scaling(6)
        y: DpiSettings.scaling(6)
        width: root.width - DpiSettings.scaling(12)
        height: DpiSettings.scaling(58)
        fillMode: Image.PreserveAspectFit
        source: root.pictureSource
    }

    Label {
        objectName: "promotion.sign"
        anchors.fill: picture
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        visible: picture.status !== Image.Ready
        text: Utils.signMenu(root.menu.name || "")
        textFormat: Text.PlainText
        color: UiUtils.colorByText(root.menu.name || "")
        font.bold: true
        font.pixelSize: DpiSettings.fontScaling(24)
    }

    Column {
        x: DpiSettings.scaling(6)
        y: picture.y + picture.height + DpiSettings.scaling(6)
        width: root.width - DpiSettings.scaling(12)
        spacing: DpiSettings.scaling(4)

        Label {
            objectName: "promotion.name"
            width: parent.width
            height: DpiSettings.fontScaling(32)
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: root.menu.name || ""
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(12)
        }

        Label {
            objectName: "promotion.price"
            width: parent.width
            maximumLineCount: 1
            elide: Text.ElideRight
            text: root.menu.isStopped ? qsTr("В стоп-листе")
                                      : root.rewardPrice === 0 ? qsTr("В подарок")
                                                               : UiUtils.formatMoney(root.rewardPrice) + " " + root.currency
            textFormat: Text.PlainText
            color: root.menu.isStopped ? Theme.colorRed : Theme.colorGreen
            font.bold: true
            font.pixelSize: DpiSettings.fontScaling(12)
        }
    }

    MouseArea {
        id: touchArea
        objectName: "promotion.touch_area"
        anchors.fill: parent
        enabled: root.usable
        cursorShape: Qt.PointingHandCursor
        onClicked: root.addClicked({
            "menu_id": root.menu.id,
            "measurement": root.menu.measurement,
            "is_bulk": root.menu.isBulk,
            "is_mod": root.menu.isMod,
            "have_discount": root.menu.haveDiscount,
            "have_reward": true,
            "n_plus_one_qtys": [],
            "discount_id": root.menu.rewardDiscountId,
            "sale_specification": root.menu.saleSpecification,
            "payment_object": root.menu.paymentObjectCode
        })
    }
}
