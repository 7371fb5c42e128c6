import QtQuick
import QtQuick.Controls
import vl4UiKit

// The header at the top of a screen: the left button (back, menu or close), the title or the
// logo, and at the right an optional status badge and the lock button. Pages place it 8 from the
// screen's edges; in the filled look its dark bar reaches `bleed` beyond it to those edges.
Item {
    id: root

    // A title too long for one line takes a second one, and the bar grows with it.
    readonly property real barHeight: Math.max(DpiSettings.scaling(48),
                                               title.visible ? title.implicitHeight + DpiSettings.scaling(8) : 0)
    property real bleed: DpiSettings.scaling(8)
    property string imageSorce: ""
    property bool isFilled: true
    property bool isLogo: false
    property bool isNeonDesign: false
    property bool lockVisible: false
    property color statusColor: "transparent"
    property string statusText: ""
    property string titleText: ""

    signal clicked()
    signal lockClicked()

    width: parent ? parent.width : 0
    height: barHeight

    Rectangle {
        objectName: "header.background"
        x: -root.bleed
        y: -root.bleed
        width: root.width + 2 * root.bleed
        height: root.barHeight
        color: Theme.colorBackgroundHeader
        visible: root.isFilled
    }

    // The gap before the badge and the lock goes with them: without them the title runs on to the
    // header's end.
    Row {
        id: leftRow
        y: root.isFilled ? -root.bleed : 0
        width: root.width - (rightRow.width > 0 ? rightRow.width + DpiSettings.scaling(12) : 0)
        height: root.barHeight
        spacing: DpiSettings.scaling(12)

        ImageButton {
            id: backButton
            objectName: "header.back_button"
            y: leftRow.height / 2 - height / 2
            size: "xs"
            source: root.imageSorce
            enabledColor: root.isFilled ? Theme.colorBackgroundHeader : Theme.colorBackgroundSecondary
            pressedColor: root.isFilled ? Theme.colorSelected : Theme.colorBackgroundMain
            onClicked: root.clicked()
        }

        Image {
            objectName: "header.logo"
            y: leftRow.height / 2 - height / 2
            width: root.isNeonDesign ? DpiSettings.scaling(144) : DpiSettings.scaling(140)
            height: root.isNeonDesign ? DpiSettings.scaling(32) : DpiSettings.scaling(28)
            sourceSize: Qt.size(width, height)
            visible: root.isLogo
            source: {
                if (root.isNeonDesign)
                    return Theme.isDark ? "qrc:/icons/logo/logo-neon-dark.svg" : "qrc:/icons/logo/logo-neon-light.svg"
                return Theme.isDark ? "qrc:/icons/logo/vl-logo-text-dark.svg" : "qrc:/icons/logo/vl-logo-text-light.svg"
            }
        }

        Label {
            id: title
            objectName: "header.title"
            y: leftRow.height / 2 - height / 2
            width: leftRow.width - backButton.width - leftRow.spacing
            visible: !root.isLogo
            text: root.titleText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.isFilled ? Theme.colorTextButton : Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.bold: true
        }
    }

    Row {
        id: rightRow
        x: root.width - width
        y: leftRow.y
        height: root.barHeight
        spacing: DpiSettings.scaling(8)

        VLBadge {
            objectName: "header.status_badge"
            y: rightRow.height / 2 - height / 2
            size: "m"
            type: ""
            color: root.statusColor
            text: root.statusText
            visible: root.statusText !== ""
        }

        ImageButton {
            objectName: "header.lock_button"
            y: rightRow.height / 2 - height / 2
            size: "xs"
            source: "qrc:/icons/lock-white.svg"
            enabledColor: Theme.colorBackgroundHeader
            pressedColor: Theme.colorSelected
            visible: root.lockVisible
            onClicked: root.lockClicked()
        }
    }
}
