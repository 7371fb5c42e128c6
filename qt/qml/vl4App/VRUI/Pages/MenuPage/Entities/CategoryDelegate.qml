pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import vl4UiKit
import vl4App

// One category of the category grid: its icon or two-letter sign over its name, shaped like a
// dish tile so that categories and dishes read as one grid. A touch opens the category.
Rectangle {
    id: root

    required property int menuId
    required property string name
    required property string icon
    required property string iconColor
    required property string backgroundColor

    property int nameLineCount: 1

    // The name's lines are never cut for want of height: with large text on a small interface
    // the block grows and the picture area gives way.
    readonly property real infoBlockHeight: Math.max(DpiSettings.scaling(34 + nameLineCount * 20),
                                                     nameLabel.implicitHeight + DpiSettings.scaling(8))
    readonly property real pictureAreaHeight: height - infoBlockHeight

    signal clicked()

    width: DpiSettings.scaling(136)
    height: DpiSettings.scaling(136)
    radius: DpiSettings.scaling(8)
    border.width: DpiSettings.scaling(1)
    border.color: Theme.colorBackgroundCardPay
    color: tileArea.pressed ? Theme.colorSelected : Theme.colorBackgroundBasic

    Column {
        width: root.width

        Item {
            id: pictureArea
            width: root.width
            height: root.pictureAreaHeight

            Image {
                id: iconImage
                objectName: "category.icon"
                anchors.centerIn: parent
                width: Math.min(DpiSettings.scaling(42), 0.7 * pictureArea.height)
                height: width
                sourceSize: Qt.size(width, height)
                source: root.icon
                layer.enabled: root.icon !== "" && Theme.isEnabledEffects
                layer.effect: ColorOverlay {
                    color: root.iconColor
                }
            }

            Label {
                objectName: "category.sign"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                visible: root.icon === "" && (iconImage.status === Image.Error || iconImage.status === Image.Null
                                              || iconImage.status === Image.Loading)
                text: Utils.signMenu(root.name)
                textFormat: Text.PlainText
                color: UiUtils.colorByText(root.name)
                font.bold: true
                font.pixelSize: Math.max(1, Math.min(DpiSettings.fontScaling(50), 0.6 * pictureArea.height))
            }
        }

        Item {
            width: root.width
            height: root.infoBlockHeight

            Label {
                id: nameLabel
                objectName: "category.name_label"
                x: DpiSettings.scaling(8)
                y: DpiSettings.scaling(4)
                width: root.width - DpiSettings.scaling(16)
                height: parent.height - DpiSettings.scaling(8)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: root.nameLineCount + 1
                elide: Text.ElideRight
                text: root.name
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(14)
                font.weight: Font.DemiBold
            }
        }
    }

    MouseArea {
        id: tileArea
        objectName: "category.tile_area"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.clicked()
            tileArea.forceActiveFocus()
        }
    }
}
