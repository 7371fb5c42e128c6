import QtQuick

// A one-pixel rule, centred in whatever height the user gives the item.
Item {
    id: root

    property color color: Theme.colorStrokeDark

    height: 1

    Rectangle {
        objectName: "vldivider.rule"
        y: Math.floor((root.height - 1) / 2)
        width: root.width
        height: 1
        color: root.color
    }
}
