pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import vl4UiKit

// One tap of the tap grid: the keg on it, how full it is and what is left. The tile is also the
// keg's record, which the keg dialog reads when the tap is chosen.
Rectangle {
    id: root

    required property bool isHoreca
    required property string kegUuid
    required property string markcode
    required property string markcodeDescription
    required property string markcodeStatus
    required property int price
    required property real quantity
    required property int rottedAt
    required property string tapName
    required property real usedQuantity

    readonly property real remaining: quantity - usedQuantity
    readonly property real remainingShare: 100 - UiUtils.calculatePercentage(quantity, usedQuantity)
    readonly property string kegImage: {
        const p = remainingShare
        if (p === 0)
            return "qrc:/icons/keg-empty.svg"
        if (p === 100)
            return "qrc:/icons/keg-full.svg"
        if (p > 66)
            return "qrc:/icons/keg-green.svg"
        if (p > 33)
            return "qrc:/icons/keg-orange.svg"
        return "qrc:/icons/keg-red.svg"
    }

    signal selectClicked()

    width: DpiSettings.scaling(118)
    height: DpiSettings.scaling(118)
    radius: DpiSettings.scaling(8)
    color: Theme.colorBackgroundBasic
    border.width: DpiSettings.scaling(1)
    border.color: Theme.colorBackgroundCardPay

    MouseArea {
        id: touchArea
        objectName: "tap.touch_area"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.selectClicked()
            touchArea.forceActiveFocus()
        }
    }

    Item {
        id: upperBand
        width: root.width
        height: DpiSettings.scaling(64)

        Image {
            id: kegPicture
            objectName: "tap.keg_image"
            anchors.centerIn: parent
            width: DpiSettings.scaling(56)
            height: DpiSettings.scaling(56)
            sourceSize: Qt.size(width, height)
            source: root.kegImage

            Label {
                objectName: "tap.remaining_label"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: (Math.round(root.remaining * 10) / 10).toFixed(1)
                color: Theme.colorTextDark
                font.bold: true
                font.pixelSize: DpiSettings.fontScaling(12)
            }
        }
    }

    Item {
        y: upperBand.height
        width: root.width
        height: DpiSettings.scaling(54)

        Label {
            objectName: "tap.name_label"
            y: DpiSettings.scaling(12)
            width: parent.width
            height: DpiSettings.scaling(20)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            text: root.tapName
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
        }
    }
}
