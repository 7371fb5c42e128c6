import QtQuick
import QtQuick.Controls.Basic

// Counter badge: a pill with the number (capped at "99+") or a plain dot, shown only while the
// counter is above zero; the inner item exists only while the badge is shown.
Loader {
    id: root

    property color borderColor: Theme.colorTextButton
    property color color: Theme.colorRed
    property int points: 0
    property string type: "label"

    visible: points > 0
    active: visible
    sourceComponent: type === "dot" ? dotComponent : labelComponent

    Component {
        id: labelComponent

        Label {
            id: pill
            objectName: "notifyLabel"
            text: root.points > 99 ? qsTr("99+") : String(root.points)
            color: Theme.colorTextButton
            font.pixelSize: DpiSettings.fontScaling(10)
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            leftPadding: DpiSettings.scaling(5)
            topPadding: DpiSettings.scaling(1)
            bottomPadding: DpiSettings.scaling(5)
            rightPadding: 0
            background: Rectangle {
                x: 0
                y: 0
                width: pill.contentWidth + DpiSettings.scaling(10)
                height: pill.contentHeight + DpiSettings.scaling(2)
                radius: height / 2
                color: root.color
                border.width: 1
                border.color: root.borderColor
            }
        }
    }

    Component {
        id: dotComponent

        Item {
            objectName: "notifyDot"
            implicitWidth: DpiSettings.scaling(6)
            implicitHeight: DpiSettings.scaling(6)

            Rectangle {
                x: DpiSettings.scaling(1)
                y: DpiSettings.scaling(2)
                width: DpiSettings.scaling(6)
                height: DpiSettings.scaling(6)
                radius: DpiSettings.scaling(3)
                color: root.color
            }
        }
    }
}
