import QtQuick
import QtQuick.Controls.Basic
import vl4UiKit

// One quick-comment tag of a bill line as a pill. It shows the state it is given and reports
// a touch; the owner toggles the tag.
Rectangle {
    id: root

    required property bool isSelected
    required property string name

    signal clicked()

    height: DpiSettings.scaling(32)
    width: content.width + DpiSettings.scaling(24)
    radius: height / 2
    border.width: DpiSettings.scaling(1)
    border.color: isSelected ? Theme.colorBrand : Theme.colorTextSecondary
    color: isSelected ? Theme.colorBrand : "transparent"
    opacity: enabled ? 1 : 0.5

    Row {
        id: content
        anchors.centerIn: parent
        spacing: DpiSettings.scaling(6)

        Image {
            objectName: "tagchip.check"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isSelected
            width: DpiSettings.scaling(16)
            height: DpiSettings.scaling(16)
            sourceSize: Qt.size(width, height)
            source: root.isSelected ? "qrc:/icons/check-white.svg" : ""
        }

        Label {
            objectName: "tagchip.name"
            anchors.verticalCenter: parent.verticalCenter
            text: root.name
            textFormat: Text.PlainText
            color: root.isSelected ? Theme.colorTextButton : Theme.colorTextSecondary
            font.pixelSize: DpiSettings.fontScaling(14)
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
