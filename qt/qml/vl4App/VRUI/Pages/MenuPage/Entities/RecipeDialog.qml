pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit

// The portion of a dish, chosen while the dish is added. The dialog reports the touched recipe and
// leaves closing to the add action that waits for it; Escape and the close button reject it, and a
// touch outside does nothing, so the waiting action always gets its answer.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property string currency: ""
    property var model: []

    signal clicked(int id)

    parent: Overlay.overlay
    modal: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    width: Math.min(DpiSettings.scaling(356), (parent ? parent.width : 0) - DpiSettings.scaling(24))
    height: Math.min(heading.height + recipeList.contentHeight + DpiSettings.scaling(16),
                     (parent ? parent.height : 0) - DpiSettings.scaling(24))
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2

    onAboutToShow: recipeList.selectedId = -1

    header: Item {}

    background: Rectangle {
        color: Theme.colorBackgroundBasic
        radius: DpiSettings.scaling(12)
    }

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    contentItem: Item {
        // Each line below the one above, however many lines large text takes; the heading grows with them.
        Item {
            id: heading
            width: parent.width
            height: Math.max(DpiSettings.scaling(98), portionLabel.y + portionLabel.height + DpiSettings.scaling(6))

            Label {
                id: captionLabel
                x: DpiSettings.scaling(16)
                y: DpiSettings.scaling(16)
                width: heading.width - DpiSettings.scaling(64)
                wrapMode: Text.Wrap
                text: qsTr("Тех.карта внутри позиции")
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(12)
            }

            Label {
                id: nameLabel
                objectName: "recipe_dialog.item_name"
                x: DpiSettings.scaling(16)
                y: Math.max(DpiSettings.scaling(36), captionLabel.y + captionLabel.height + DpiSettings.scaling(4))
                width: heading.width - DpiSettings.scaling(64)
                wrapMode: Text.Wrap
                text: root.model && root.model.menuName !== undefined ? root.model.menuName : ""
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(18)
                font.weight: Font.DemiBold
            }

            Label {
                id: portionLabel
                x: DpiSettings.scaling(16)
                y: Math.max(DpiSettings.scaling(76), nameLabel.y + nameLabel.height + DpiSettings.scaling(8))
                text: qsTr("Порция")
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(12)
            }

            ImageButton {
                objectName: "recipe_dialog.close"
                size: "xs"
                type: "clear"
                source: Theme.isDark ? "qrc:/icons/exit-white.svg" : "qrc:/icons/exit-gray.svg"
                x: heading.width - DpiSettings.scaling(8) - width
                y: DpiSettings.scaling(8)
                onClicked: root.reject()
            }
        }

        ListView {
            id: recipeList
            objectName: "recipe_dialog.view"

            property int selectedId: -1

            x: DpiSettings.scaling(16)
            y: heading.height
            width: parent.width - DpiSettings.scaling(32)
            height: Math.max(0, parent.height - heading.height - DpiSettings.scaling(8))
            spacing: DpiSettings.scaling(8)
            clip: true
            model: root.model

            ScrollBar.vertical: ScrollBar {
                objectName: "recipe_dialog.scroll_bar"
                parent: recipeList.parent
                x: recipeList.x + recipeList.width + DpiSettings.scaling(4)
                y: recipeList.y
                height: recipeList.height
                policy: ScrollBar.AsNeeded
            }

            delegate: ItemDelegate {
                id: row

                required property int recipeId
                required property string name
                required property int recipePrice
                required property int menuPrice

                readonly property bool isHighlighted: pressed || recipeId === recipeList.selectedId

                width: recipeList.width
                height: DpiSettings.scaling(44)
                padding: DpiSettings.scaling(12)

                background: Rectangle {
                    radius: DpiSettings.scaling(8)
                    color: Theme.isDark ? Theme.colorBackgroundPrimary : Theme.colorBackgroundSecondary
                    border.width: DpiSettings.scaling(1)
                    border.color: row.isHighlighted ? Theme.colorBrand : "transparent"
                }

                contentItem: Item {
                    Label {
                        objectName: "recipe_dialog.name"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, priceLabel.x - DpiSettings.scaling(8))
                        elide: Text.ElideRight
                        text: row.name
                        textFormat: Text.PlainText
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(14)
                    }

                    Label {
                        id: priceLabel
                        objectName: "recipe_dialog.price"
                        anchors.verticalCenter: parent.verticalCenter
                        x: parent.width - width
                        text: UiUtils.formatMoney(row.menuPrice + row.recipePrice) + " " + root.currency
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(14)
                        font.weight: Font.DemiBold
                    }
                }

                onClicked: {
                    recipeList.selectedId = row.recipeId
                    root.clicked(row.recipeId)
                }
            }
        }
    }
}
