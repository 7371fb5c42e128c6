import QtQuick

// Thin bar along the parent's right or bottom edge showing the scrolled part; its user feeds it
// the position and length. Every appearance fades in over 250 ms; hiding is at once.
Rectangle {
    id: root

    property alias active: root.visible
    property int orientation: Qt.Vertical
    property real position: 0
    property real size: 0

    readonly property bool vertical: orientation === Qt.Vertical

    width: vertical ? DpiSettings.scaling(2) : size
    height: vertical ? size : DpiSettings.scaling(2)
    x: vertical ? (parent ? parent.width - width : 0) : position
    y: vertical ? position : (parent ? parent.height - height : 0)
    color: "#C4C4C4"
    radius: DpiSettings.scaling(1)

    onVisibleChanged: {
        fade.stop();
        if (visible) {
            fade.from = 0;
            fade.to = 1;
        } else {
            fade.from = 1;
            fade.to = 0;
        }
        fade.start();
    }

    OpacityAnimator {
        id: fade
        target: root
        duration: 250
    }
}
