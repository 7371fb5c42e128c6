import QtQuick
import QtQuick.Controls.Basic

// A status chip: coloured dot, name and count, framed while it is the current one.
Item {
    id: root

    property color color
    property int count: 0
    property bool isCurrentItem: ListView.isCurrentItem
    property string statusName: ""

    signal clicked()

    height: parent ? parent.height : 0
    width: content.implicitWidth + DpiSettings.scaling(32)

    Rectangle {
        objectName: "vlchip.background"
        anchors.fill: parent
        color: Theme.colorSelected
        radius: DpiSettings.scaling(12)
        border.width: DpiSettings.scaling(2)
        border.color: root.isCurrentItem ? Theme.colorBrand : "transparent"
    }

    Row {
        id: content
        x: DpiSettings.scaling(16)
        height: parent.height
        spacing: DpiSettings.scaling(8)

        Rectangle {
            objectName: "vlchip.dot"
            anchors.verticalCenter: parent.verticalCenter
            width: DpiSettings.scaling(8)
            height: DpiSettings.scaling(8)
            radius: DpiSettings.scaling(4)
            color: root.color
            visible: !Qt.colorEqual(root.color, "transparent")
        }

        Label {
            objectName: "vlchip.text"
            anchors.verticalCenter: parent.verticalCenter
            // Status names come from outside: never read as markup.
            textFormat: Text.PlainText
            text: qsTr("%1 %2").arg(root.statusName).arg(root.count > -1 ? root.count : "")
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.weight: Font.DemiBold
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
