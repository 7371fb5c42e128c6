pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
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

    readonly property real infoBlockHeight: DpiSettings.scaling(34 + nameLineCount * 20)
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
        readonly property Timer expiry: Timer {
            interval: 3000
            onTriggered: taps.pending = 0
        }
    }

    function forgetTouches() {
        flash.stop()
        countOverlay.opacity = 0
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
                    taps.expiry.restart()
                    countLabel.text = String(taps.lastCount + taps.pending)
                    if (!flash.running)
                        flash.start()
                }
                root.addClicked()
            }
            tileArea.forceActiveFocus()
        }
        onPressAndHold: root.infoClicked()
    }

    Column {
        width: root.width

        Item {
            id: pictureArea
            width: root.width
            height: root.pictureAreaHeight

            Image {
                id: iconImage
                objectName: "menu.icon"
                visible: root.icon !== ""
                anchors.centerIn: parent
                width: Math.min(DpiSettings.scaling(42), 0.7 * pictureArea.height)
                height: width
                sourceSize: Qt.size(width, height)
                source: root.icon
                layer.enabled: visible && Theme.isEnabledEffects
                layer.effect: ColorOverlay {
                    color: root.iconColor
                }
            }

            Image {
                id: picture
                objectName: "menu.image"
                visible: root.image !== ""
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                source: root.image
                layer.enabled: visible && Theme.isEnabledEffects
                layer.effect: OpacityMask {
                    maskSource: pictureMask
                }
            }

            // The picture follows the tile's rounded top. Its layer is made only while the
            // picture's mask uses it: a tile without effects makes no offscreen layer.
            Item {
                id: pictureMask
                visible: false
                width: pictureArea.width
                height: pictureArea.height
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

            Label {
                objectName: "menu.sign"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                visible: root.icon === "" && (picture.status === Image.Error || picture.status === Image.Null
                                              || picture.status === Image.Loading)
                text: Utils.signMenu(root.name)
                textFormat: Text.PlainText
                color: UiUtils.colorByText(root.name)
                font.bold: true
                font.pixelSize: Math.max(1, Math.min(DpiSettings.fontScaling(50), 0.6 * pictureArea.height))
            }
        }

        Item {
            x: DpiSettings.scaling(8)
            width: root.width - DpiSettings.scaling(16)
            height: root.infoBlockHeight

            Column {
                width: parent.width
                spacing: DpiSettings.scaling(4)

                Label {
                    objectName: "menu.name_label"
                    width: parent.width
                    height: DpiSettings.scaling(root.nameLineCount * 20)
                    verticalAlignment: Text.AlignTop
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    maximumLineCount: root.nameLineCount
                    elide: Text.ElideRight
                    text: root.name
                    textFormat: Text.PlainText
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(14)
                }

                Row {
                    height: DpiSettings.scaling(18)
                    width: parent.width
                    spacing: DpiSettings.scaling(4)
                    clip: true

                    Label {
                        objectName: "menu.price_label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: UiUtils.formatMoney(root.price)
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(14)
                        font.weight: Font.DemiBold
                    }

                    Label {
                        objectName: "menu.currency_label"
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

    Rectangle {
        id: countOverlay
        objectName: "menu.count_overlay"
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0, 0, 0, 128 / 255)
        opacity: 0
        visible: opacity > 0

        Label {
            id: countLabel
            objectName: "menu.count_label"
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "#FFFFFF"
            font.bold: true
            font.pixelSize: Math.max(1, root.width / 2)
        }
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

    Image {
        objectName: "menu.favorite_button"
        visible: root.enabledFavoriteButton
        x: DpiSettings.scaling(4)
        y: DpiSettings.scaling(4)
        width: DpiSettings.scaling(24)
        height: DpiSettings.scaling(24)
        sourceSize: Qt.size(width, height)
        source: root.isFavorite ? "qrc:/icons/favorite-red.svg" : "qrc:/icons/favorite-white.svg"

        MouseArea {
            anchors.fill: parent
            enabled: parent.visible
            cursorShape: Qt.PointingHandCursor
            onClicked: root.likeClicked()
        }
    }

    Image {
        objectName: "menu.info_button"
        x: root.width - width - DpiSettings.scaling(4)
        y: DpiSettings.scaling(4)
        width: DpiSettings.scaling(24)
        height: DpiSettings.scaling(24)
        sourceSize: Qt.size(width, height)
        source: "qrc:/icons/menu-info-white.svg"

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.infoClicked()
        }
    }
}
