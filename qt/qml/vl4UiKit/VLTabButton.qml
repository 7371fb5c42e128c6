import QtQuick
import QtQuick.Controls.Basic

// Tab of a tab bar: centred text over a thin underline, brand-coloured on the current tab.
TabButton {
    id: root

    required property bool isCurrent
    readonly property alias label: content

    font.pixelSize: DpiSettings.fontScaling(14)
    leftPadding: DpiSettings.scaling(12)
    rightPadding: DpiSettings.scaling(12)
    width: implicitWidth

    background: Item {
        Rectangle {
            objectName: "underline"
            width: parent.width
            height: 2
            y: parent.height - 2
            color: root.isCurrent ? Theme.colorBrand : Theme.colorStrokeLight
        }
    }

    contentItem: Label {
        id: content
        text: root.text
        font: root.font
        color: Theme.colorTextPrimary
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
