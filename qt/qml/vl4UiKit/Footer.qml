import QtQuick

// Backing of a bottom panel: a filled plate with rounded corners and a one-pixel line along its
// top edge. Content declared inside lies above both.
Item {
    id: root

    property color color: Theme.colorBackgroundPrimary
    property real radius: DpiSettings.scaling(12)

    width: parent ? parent.width : 0
    height: DpiSettings.scaling(104)

    Rectangle {
        objectName: "border"
        z: -2
        width: root.width
        height: DpiSettings.scaling(24)
        radius: root.radius
        color: Theme.colorStrokeDark
    }

    Rectangle {
        objectName: "fill"
        z: -1
        y: 1
        width: root.width
        height: root.height
        radius: root.radius
        color: root.color
    }
}
