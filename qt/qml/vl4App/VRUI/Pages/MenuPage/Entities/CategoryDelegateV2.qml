import QtQuick
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import vl4UiKit

// A compact category chip in the category's own colours, outlined while it is the current one.
Rectangle {
    id: root

    property string name: ""
    property string icon: ""
    property string iconColor: ""
    property string backgroundColor: ""
    property bool isCurrent: false

    readonly property color accentColor: iconColor !== "" ? iconColor : "#F36E0E"

    signal clicked()

    height: DpiSettings.scaling(40)
    width: content.width + DpiSettings.scaling(48)
    radius: DpiSettings.scaling(12)
    color: backgroundColor !== "" ? backgroundColor : "#FAE3D2"
    border.color: accentColor
    border.width: isCurrent ? 2 : 0

    Row {
        id: content
        anchors.centerIn: parent
        height: DpiSettings.scaling(32)
        spacing: DpiSettings.scaling(12)

        Image {
            id: iconImage
            objectName: "categoryv2.icon"
            visible: root.icon !== ""
            width: DpiSettings.scaling(32)
            height: DpiSettings.scaling(32)
            sourceSize: Qt.size(width, height)
            source: root.icon
            layer.enabled: visible && root.iconColor !== "" && Theme.isEnabledEffects
            layer.effect: ColorOverlay {
                color: root.iconColor
            }
        }

        Label {
            objectName: "categoryv2.name"
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: root.name
            textFormat: Text.PlainText
            color: root.accentColor
            font.pixelSize: DpiSettings.fontScaling(14)
            font.weight: Font.DemiBold
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
