pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The n+1 promotions of the current order: one group of reward cards per promotion, the cards
// taking touches only while the order has earned the reward. As tall as its content; it scrolls
// with the page.
Column {
    id: root

    required property string currency
    required property var model

    signal addMenuClicked(var args)

    spacing: DpiSettings.scaling(12)

    Label {
        width: root.width
        text: qsTr("Добавляйте позиции в заказ, чтобы получить подарок по акции N+1.")
        wrapMode: Text.Wrap
        font.pixelSize: DpiSettings.fontScaling(14)
        color: Theme.colorTextSecondary
    }

    Repeater {
        id: groups
        objectName: "menupage.promotion_groups"
        model: root.model

        delegate: Column {
            id: group
            required property string groupName
            required property var menuItemArray
            required property bool enablePromo

            width: root.width
            spacing: DpiSettings.scaling(8)

            Label {
                width: group.width
                text: group.groupName
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: DpiSettings.fontScaling(14)
                font.weight: Font.Medium
                color: Theme.colorTextPrimary
            }

            GridView {
                objectName: "menupage.promotion_items"
                width: group.width
                height: contentHeight
                interactive: false
                cellWidth: width / 3
                cellHeight: DpiSettings.scaling(142)
                model: group.menuItemArray

                delegate: Item {
                    id: cell
                    required property var modelData
                    width: GridView.view.cellWidth
                    height: GridView.view.cellHeight

                    PromotionDelegate {
                        width: cell.width - DpiSettings.scaling(4)
                        available: group.enablePromo
                        currency: root.currency
                        menu: cell.modelData
                        onAddClicked: (args) => root.addMenuClicked(args)
                    }
                }
            }
        }
    }

    Label {
        objectName: "menupage.promotions_empty"
        width: root.width
        visible: groups.count === 0
        text: qsTr("Акций N+1 пока нет")
        wrapMode: Text.Wrap
        font.pixelSize: DpiSettings.fontScaling(16)
        color: Theme.colorTextSecondary
    }
}
