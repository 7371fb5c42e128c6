import QtQuick

// An icon button that shows its text in a tool tip for ten seconds when tapped.
Item {
    id: root

    property string size: "xxs"
    required property string source
    required property string text
    property string type: "stroke-blue"

    width: button.width
    height: button.height

    ImageButton {
        id: button
        points: 0
        size: root.size
        source: root.source
        type: root.type
        onClicked: tip.show(root.text, 10000)

        VLToolTip {
            id: tip
            objectName: "tooltipimage.tip"
            x: button.width
            y: button.height
        }
    }
}
