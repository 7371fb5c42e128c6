import QtQuick
import QtQuick.Controls.Basic

// Vertical two-digit counter with an up and a down arrow; it changes its own value and wraps:
// past `to` it goes to 0, below `from` to `to`.
Rectangle {
    id: root

    property int value: 0
    property var from
    property var to
    property real max: Number.MAX_VALUE
    property real min: Number.MIN_VALUE
    property real step: 1
    property string suffix: ""

    width: DpiSettings.scaling(36)
    height: DpiSettings.scaling(84)
    radius: DpiSettings.scaling(4)
    color: "transparent"

    Column {
        height: root.height

        ImageButton {
            objectName: "up"
            size: "xs"
            type: "attention"
            source: "qrc:/vl4uikit/icons/arrow-up-gray.svg"
            onClicked: {
                const next = root.value + 1;
                if (next > root.to)
                    root.value = 0;
                else
                    root.value = next;
            }
        }

        Label {
            objectName: "number"
            width: DpiSettings.scaling(32)
            height: DpiSettings.scaling(32)
            text: root.value < 10 ? "0" + root.value : String(root.value)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: DpiSettings.fontScaling(14)
            color: Theme.colorTextPrimary
        }

        ImageButton {
            objectName: "down"
            size: "xs"
            type: "attention"
            rotation: 180
            source: "qrc:/vl4uikit/icons/arrow-up-gray.svg"
            onClicked: {
                const next = root.value - 1;
                if (next < root.from)
                    root.value = root.to;
                else
                    root.value = next;
            }
        }
    }
}
