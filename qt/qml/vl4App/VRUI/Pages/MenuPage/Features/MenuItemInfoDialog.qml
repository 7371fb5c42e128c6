import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// What the waiter may tell a guest about a dish before it is ordered: description, nutrition,
// composition and allergens; with the right to edit the menu, also the favourite and stop-list
// switches, which go out as requests.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property int menuId: 0
    property string name: ""
    property string description: ""
    property string compound: ""
    property string allergens: ""
    property double kilocalories: 0
    property double protein: 0
    property double fat: 0
    property double carbohydrate: 0
    property string image: ""
    property string icon: ""
    property color iconColor: Theme.colorOrange
    property bool isFavorite: false
    property bool isStopped: false
    required property bool favoriteStopListButtonVisible

    // The flow writes its values one after another with a comma after each; a list given as one
    // text is handed over item by item, so that a long composition wraps instead of running past
    // the card, and reads the same.
    function flowValues(text) {
        return text.split(/,\s*/).filter(value => value !== "")
    }

    signal addFavoriteClicked(var data)
    signal changeStopListClicked(var data)

    parent: Overlay.overlay
    modal: true
    dim: true
    padding: DpiSettings.scaling(20)
    width: DpiSettings.scaling(352)
    height: content.height + DpiSettings.scaling(40)
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2
    header: Item {}

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    background: Rectangle {
        color: Theme.colorBackgroundBasic
        radius: DpiSettings.scaling(12)
    }

    contentItem: Item {
        Column {
            id: content
            width: parent.width
            spacing: DpiSettings.scaling(12)

            Row {
                width: content.width - DpiSettings.scaling(12)
                spacing: DpiSettings.scaling(12)

                // The sign of a dish without a picture is never cut: the box grows to its letters.
                Item {
                    id: pictureBox
                    width: Math.max(DpiSettings.scaling(40), sign.visible ? sign.implicitWidth : 0)
                    height: Math.max(DpiSettings.scaling(40), sign.visible ? sign.implicitHeight : 0)

                    Image {
                        id: iconImage
                        objectName: "menu_item_info.icon"
                        anchors.fill: parent
                        visible: root.icon !== ""
                        source: root.icon
                        sourceSize: Qt.size(width, height)
                        fillMode: Image.PreserveAspectFit

                        LazyLayerEffect {
                            target: iconImage
                            effect: Component {
                                VLEffect {
                                    colorization: 1
                                    colorizationColor: root.iconColor
                                }
                            }
                        }
                    }

                    Image {
                        id: picture
                        objectName: "menu_item_info.image"
                        anchors.centerIn: parent
                        width: DpiSettings.scaling(40)
                        height: DpiSettings.scaling(28)
                        visible: root.image !== ""
                        source: root.image
                        fillMode: Image.PreserveAspectFit
                    }

                    Label {
                        id: sign
                        objectName: "menu_item_info.sign"
                        anchors.centerIn: parent
                        visible: root.icon === "" && (picture.status === Image.Null || picture.status === Image.Error)
                        text: Utils.signMenu(root.name)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        font.bold: true
                        font.pixelSize: DpiSettings.fontScaling(24)
                        color: UiUtils.colorByText(root.name)
                    }
                }

                Label {
                    objectName: "menu_item_info.name"
                    width: parent.width - pictureBox.width - parent.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: DpiSettings.fontScaling(16)
                    color: Theme.colorTextSecondary
                }
            }

            Label {
                objectName: "menu_item_info.description"
                width: content.width
                text: root.description
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: DpiSettings.fontScaling(16)
                color: Theme.colorTextPrimary
            }

            Item {
                width: content.width
                height: nutrition.height + DpiSettings.scaling(24)

                VLDivider {
                    width: parent.width
                    anchors.top: parent.top
                }

                // The four cells in one row where they fit across, else two rows of two, so that
                // none of them lies past the card.
                Column {
                    id: nutrition
                    objectName: "menu_item_info.nutrition"
                    property var model: [
                        { "quantity": root.kilocalories.toFixed(2), "type": qsTr("ккал") },
                        { "quantity": root.protein.toFixed(2), "type": qsTr("белки") },
                        { "quantity": root.fat.toFixed(2), "type": qsTr("жиры") },
                        { "quantity": root.carbohydrate.toFixed(2), "type": qsTr("углеводы") }
                    ]
                    readonly property bool oneRow: nutritionMeasure.cellsWidth(model) <= width
                    y: DpiSettings.scaling(12)
                    width: parent.width

                    Repeater {
                        model: nutrition.oneRow ? [nutrition.model] : [nutrition.model.slice(0, 2), nutrition.model.slice(2)]

                        VLTitleValueRow {
                            required property var modelData
                            model: modelData
                        }
                    }

                    VLTitleValueRow {
                        id: nutritionMeasure
                        visible: false
                        height: 0
                    }
                }

                VLDivider {
                    width: parent.width
                    anchors.bottom: parent.bottom
                }
            }

            VLValueFlow {
                objectName: "menu_item_info.compound"
                width: content.width
                visible: root.compound !== ""
                title: qsTr("Состав: ")
                model: root.flowValues(root.compound)
            }

            VLValueFlow {
                objectName: "menu_item_info.allergens"
                width: content.width
                visible: root.allergens !== ""
                title: qsTr("Аллергены: ")
                model: root.flowValues(root.allergens)
            }

            TextButton {
                objectName: "menu_item_info.favorite_button"
                width: content.width
                elideText: true
                visible: root.favoriteStopListButtonVisible
                size: "s"
                beforeIcon: "qrc:/icons/favorite-white.svg"
                type: root.isFavorite ? "attention" : "primary"
                text: root.isFavorite ? qsTr("Удалить из избранного") : qsTr("В избранное")
                onClicked: root.addFavoriteClicked({ "menu_id": root.menuId })
            }

            TextButton {
                objectName: "menu_item_info.stop_list_button"
                width: content.width
                elideText: true
                visible: root.favoriteStopListButtonVisible
                size: "s"
                type: "attention"
                beforeIcon: "qrc:/icons/cancel-white.svg"
                text: root.isStopped ? qsTr("Удалить из стоп-листа") : qsTr("В стоп-лист")
                onClicked: root.changeStopListClicked({ "menu_ids": [root.menuId], "is_stopped": root.isStopped })
            }
        }

        ImageButton {
            objectName: "menu_item_info.close"
            x: parent.width - width
            y: 0
            size: "xxs"
            type: "clear"
            source: "qrc:/icons/exit-white.svg"
            onClicked: root.close()
        }
    }
}
