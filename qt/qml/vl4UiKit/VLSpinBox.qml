import QtQuick
import QtQuick.Controls.Basic

// Compact quantity stepper. It never changes `value`: a tap only reports the wish, and the user
// writes the new value back. "-" is enabled above `min`, "+" below `max`.
Rectangle {
    id: root

    property var value
    property real min: Number.MIN_VALUE
    property real max: Number.MAX_VALUE
    property var from
    property var to
    property real step: 1
    property string suffix: ""
    property int valuePixelSize: DpiSettings.fontScaling(12)

    signal valueModified()
    signal decreaseClicked()
    signal increaseClicked()

    width: DpiSettings.scaling(98)
    height: DpiSettings.scaling(28)
    radius: DpiSettings.scaling(4)
    color: "transparent"
    border.width: 1
    border.color: Theme.colorStrokeDark

    Row {
        id: row
        x: DpiSettings.scaling(4)
        y: DpiSettings.scaling(4)
        width: root.width - DpiSettings.scaling(8)
        height: root.height - DpiSettings.scaling(8)

        Label {
            id: minus
            objectName: "minus"
            width: row.width / 5
            height: row.height
            text: "-"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: DpiSettings.fontScaling(36)
            font.weight: Font.Light
            enabled: root.value > root.min
            color: enabled ? Theme.colorBrand : Theme.colorTextDisable

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    root.valueModified();
                    root.decreaseClicked();
                }
            }
        }

        Label {
            id: valueLabel
            objectName: "value"
            width: row.width - x - row.width / 5
            height: row.height
            text: String(root.value) + " " + root.suffix
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: root.valuePixelSize
            font.weight: Font.Bold
            color: root.enabled ? Theme.colorTextPrimary : Theme.colorBackgroundAdditive
        }

        Label {
            id: plus
            objectName: "plus"
            width: row.width / 5
            height: row.height
            text: "+"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: DpiSettings.fontScaling(36)
            font.weight: Font.Light
            enabled: root.value < root.max
            color: enabled ? Theme.colorBrand : Theme.colorTextDisable

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    root.valueModified();
                    root.increaseClicked();
                }
            }
        }
    }
}
