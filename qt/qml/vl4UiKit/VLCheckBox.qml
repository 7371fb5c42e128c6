import QtQuick
import QtQuick.Controls.Basic

// A check box with a small rounded indicator in the brand colour (red while in error).
CheckBox {
    id: root

    property bool isError: false
    property alias labelItem: label

    font.pixelSize: DpiSettings.fontScaling(16)

    indicator: Rectangle {
        objectName: "vlcheckbox.indicator"
        implicitWidth: DpiSettings.scaling(20)
        implicitHeight: DpiSettings.scaling(20)
        x: root.leftPadding
        y: root.height / 2 - height / 2
        radius: DpiSettings.scaling(4)
        color: root.checked ? (root.isError ? Theme.colorRed : Theme.colorBrand) : "transparent"
        border.width: 1.5
        border.color: root.checked ? color : Theme.colorIconPrimary

        Image {
            objectName: "vlcheckbox.tick"
            x: DpiSettings.scaling(2)
            y: DpiSettings.scaling(2)
            width: DpiSettings.scaling(16)
            height: DpiSettings.scaling(16)
            sourceSize: Qt.size(width, height)
            source: "qrc:/vl4uikit/icons/check-black.svg"
            visible: root.checked
        }
    }

    contentItem: Label {
        id: label
        text: root.text
        font: root.font
        color: Theme.colorTextPrimary
        verticalAlignment: Text.AlignVCenter
        leftPadding: root.indicator.width + root.spacing
    }
}
