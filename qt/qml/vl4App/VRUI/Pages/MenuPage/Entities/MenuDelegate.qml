import QtQuick
import Qt5Compat.GraphicalEffects
import vl4UiKit
import vl4App

// One dish of the menu grid: its picture, icon or two-letter sign, its name and price. A touch
// asks to add the dish; a right click, a long press or the corner button asks for its details.
Rectangle {
    id: root

    required property int menuId
    required property string name
    required property int price
    required property string currency
    required property string image
    required property string icon
    required property color iconColor
    required property bool isStopped
    required property bool isFavorite
    required property var count
    required property string measurement
    required property bool isBulk
    required property bool isMod
    required property string saleSpecification
    required property int paymentObjectCode
    required property string description
    required property string compound
    required property string allergens
    required property string kilocalories
    required property string protein
    required property string fat
    required property string carbohydrate
    required property int countRecipe
    required property bool isFreePrice
    required property bool isKeg
    required property bool isMark
    required property bool isStrongAlcohol
    required property real kegQuatity
    required property real kegUsedQuatity

    property bool enabledFavoriteButton: false
    property int nameLineCount: 1

    // A line of the name and the price row are at least as high as a line of their font: with
    // large text on a small interface the information block grows and the picture area gives way.
    readonly property real lineHeight: Math.max(DpiSettings.scaling(20), priceLabel.implicitHeight)
    // The currency follows the price while both fit across the tile, else it goes under it.
    readonly property bool currencyBesidePrice: priceLabel.implicitWidth + DpiSettings.scaling(4) + currencyLabel.implicitWidth
                                                <= width - DpiSettings.scaling(16)
    readonly property real priceRowHeight: Math.max(DpiSettings.scaling(18), priceLabel.implicitHeight)
                                           * (currencyBesidePrice ? 1 : 2)
    readonly property real infoBlockHeight: DpiSettings.scaling(34 + nameLineCount * 20)
                                            + nameLineCount * (lineHeight - DpiSettings.scaling(20))
                                            + (priceRowHeight - DpiSettings.scaling(18))
    readonly property real pictureAreaHeight: height - infoBlockHeight

    signal addClicked()
    signal infoClicked()
    signal likeClicked()

    // The flash counts the touches the order does not show yet: `count` follows the order only
    // once an add has gone through, so a quick second touch must not show the first one's number
    // again. Each rise of `count` settles as many touches; touches whose add never arrives (refused,
    // or waiting in a dialog) are forgotten after a while.
    QtObject {
        id: taps
        property int lastCount: 0
        property int pending: 0
    }

    function forgetTouches() {
        if (flashLoader.item)
            flashLoader.item.forget()
        taps.pending = 0
        taps.lastCount = Number(count) || 0
    }

    onCountChanged: {
        const now = Number(count) || 0
        if (now > taps.lastCount)
            taps.pending = Math.max(0, taps.pending - (now - taps.lastCount))
        taps.lastCount = now
    }
    Component.onCompleted: taps.lastCount = Number(count) || 0
    // A tile taken again for another dish starts without the last one's flash.
    GridView.onReused: forgetTouches()

    width: DpiSettings.scaling(118)
    height: DpiSettings.scaling(118)
    radius: DpiSettings.scaling(8)
    border.width: DpiSettings.scaling(1)
    border.color: Theme.colorBackgroundCardPay
    color: isStopped ? Theme.colorRed : tileArea.pressed ? Theme.colorSelected : Theme.colorBackgroundBasic
    opacity: isStopped ? 0.3 : 1

    MouseArea {
        id: tileArea
        objectName: "menu.tile_area"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: function (mouse) {
            if (mouse.button === Qt.RightButton) {
                root.infoClicked()
            } else if (!root.isStopped) {
                if (Theme.isEnabledEffects) {
                    taps.pending += 1
                    // Most tiles are never touched: the flash is made on the first touch.
                    flashLoader.active = true
                    flashLoader.item.show(String(taps.lastCount + taps.pending))
                }
                root.addClicked()
            }
            tileArea.forceActiveFocus()
        }
        onPressAndHold: root.infoClicked()
    }

    // Most dishes have neither an icon nor a picture: each is made only for a dish that has it.
    Loader {
        active: root.icon !== ""
        sourceComponent: Item {
            width: root.width
            height: root.pictureAreaHeight

            Image {
                objectName: "menu.icon"
                anchors.centerIn: parent
                width: Math.min(DpiSettings.scaling(42), 0.7 * root.pictureAreaHeight)
                height: width
                sourceSize: Qt.size(width, height)
                source: root.icon
                layer.enabled: Theme.isEnabledEffects
                layer.effect: ColorOverlay {
                    color: root.iconColor
                }
            }
        }
    }

    Loader {
        id: pictureLoader
        active: root.image !== ""
        sourceComponent: Item {
            readonly property alias status: picture.status

            width: root.width
            height: root.pictureAreaHeight

            Image {
                id: picture
                objectName: "menu.image"
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                source: root.image
                layer.enabled: Theme.isEnabledEffects
                layer.effect: OpacityMask {
                    maskSource: pictureMask
                }
            }

            // The picture follows the tile's rounded top. Its layer is made only while the
            // picture's mask uses it: a tile without effects makes no offscreen layer.
            Item {
                id: pictureMask
                visible: false
                width: parent.width
                height: parent.height
                layer.enabled: picture.layer.enabled

                Rectangle {
                    width: parent.width
                    height: parent.height
                    radius: DpiSettings.scaling(8)
                }
                Rectangle {
                    y: Math.min(DpiSettings.scaling(8), parent.height)
                    width: parent.width
                    height: Math.max(0, parent.height - y)
                }
            }
        }
    }

    // The texts lie straight in the tile, without positioners: the grid makes many tiles at once.
    Text {
        objectName: "menu.sign"
        width: root.width
        height: root.pictureAreaHeight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        visible: root.icon === "" && (!pictureLoader.item || pictureLoader.item.status === Image.Error
                                      || pictureLoader.item.status === Image.Null
                                      || pictureLoader.item.status === Image.Loading)
        text: Utils.signMenu(root.name)
        textFormat: Text.PlainText
        color: UiUtils.colorByText(root.name)
        font.bold: true
        font.pixelSize: Math.max(1, Math.min(DpiSettings.fontScaling(50), 0.6 * root.pictureAreaHeight))
    }

    Text {
        id: nameLabel
        objectName: "menu.name_label"
        x: DpiSettings.scaling(8)
        y: root.pictureAreaHeight
        width: root.width - DpiSettings.scaling(16)
        height: root.nameLineCount * root.lineHeight
        verticalAlignment: Text.AlignTop
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        maximumLineCount: root.nameLineCount
        elide: Text.ElideRight
        text: root.name
        textFormat: Text.PlainText
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(14)
    }

    Item {
        x: nameLabel.x
        y: nameLabel.y + nameLabel.height + DpiSettings.scaling(4)
        width: nameLabel.width
        height: root.priceRowHeight
        clip: true

        Text {
            id: priceLabel
            objectName: "menu.price_label"
            y: root.currencyBesidePrice ? (parent.height - height) / 2 : 0
            text: UiUtils.formatMoney(root.price)
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
            font.weight: Font.DemiBold
        }

        Text {
            id: currencyLabel
            objectName: "menu.currency_label"
            x: root.currencyBesidePrice ? priceLabel.width + DpiSettings.scaling(4) : 0
            y: root.currencyBesidePrice ? (parent.height - height) / 2 : parent.height / 2
            text: root.currency
            textFormat: Text.PlainText
            color: Theme.colorTextDisable
            font.pixelSize: DpiSettings.fontScaling(14)
            font.weight: Font.DemiBold
        }
    }

    Loader {
        id: flashLoader
        active: false
        sourceComponent: Rectangle {
            id: countOverlay
            objectName: "menu.count_overlay"

            function show(number) {
                countLabel.text = number
                expiry.restart()
                if (!flash.running)
                    flash.start()
            }

            function forget() {
                flash.stop()
                opacity = 0
            }

            width: root.width
            height: root.height
            radius: root.radius
            color: Qt.rgba(0, 0, 0, 128 / 255)
            opacity: 0
            visible: opacity > 0

            Text {
                id: countLabel
                objectName: "menu.count_label"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "#FFFFFF"
                font.bold: true
                font.pixelSize: Math.max(1, root.width / 2)
            }

            SequentialAnimation {
                id: flash
                NumberAnimation {
                    target: countOverlay
                    property: "opacity"
                    from: 0
                    to: 0.8
                    duration: 200
                    easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    target: countOverlay
                    property: "opacity"
                    from: 0.8
                    to: 0
                    duration: 200
                    easing.type: Easing.InCubic
                }
            }

            Timer {
                id: expiry
                interval: 3000
                onTriggered: taps.pending = 0
            }
        }
    }

    // Shown only to a user who may edit the menu.
    Loader {
        active: root.enabledFavoriteButton
        sourceComponent: Image {
            objectName: "menu.favorite_button"
            x: DpiSettings.scaling(4)
            y: DpiSettings.scaling(4)
            width: DpiSettings.scaling(24)
            height: DpiSettings.scaling(24)
            sourceSize: Qt.size(width, height)
            source: root.isFavorite ? "qrc:/icons/favorite-red.svg"
                                    : Theme.isDark ? "qrc:/icons/favorite-white.svg" : "qrc:/icons/favorite-dark.svg"

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.likeClicked()
            }
        }
    }

    Image {
        objectName: "menu.info_button"
        x: root.width - width - DpiSettings.scaling(4)
        y: DpiSettings.scaling(4)
        width: DpiSettings.scaling(24)
        height: DpiSettings.scaling(24)
        sourceSize: Qt.size(width, height)
        source: Theme.isDark ? "qrc:/icons/menu-info-white.svg" : "qrc:/icons/menu-info-dark.svg"

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.infoClicked()
        }
    }
}
