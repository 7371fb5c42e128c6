import QtQuick
import Qt5Compat.GraphicalEffects

// The kit's layer and item effect: tint, mask and drop shadow under the property names the
// controls use, drawn with the Qt 5 compatibility effects. Only the stages asked for exist, so
// an effect with nothing switched on creates no effect items at all. Usable over an item
// (`source: someItem`, the item itself hidden) or as an item's `layer.effect`.
Item {
    id: root

    property var source: null

    property real colorization: 0
    property color colorizationColor: "#FF0000"

    property bool maskEnabled: false
    property var maskSource: null

    property bool shadowEnabled: false
    property real shadowBlur: 1.0
    property color shadowColor: "#000000"
    property real shadowHorizontalOffset: 0
    property real shadowVerticalOffset: 0
    property real shadowOpacity: 1.0
    // The blur radius a shadowBlur of 1 stands for.
    property int blurMax: 32

    readonly property var maskStage: maskLoader.item
    readonly property var tintStage: tintLoader.item
    readonly property var shadowStage: shadowLoader.item
    readonly property var output: shadowStage ? shadowStage : tintStage ? tintStage : maskStage

    Loader {
        id: maskLoader
        anchors.fill: parent
        active: root.maskEnabled && !!root.maskSource && !!root.source
        visible: active && !tintLoader.active && !shadowLoader.active
        sourceComponent: OpacityMask {
            source: root.source
            maskSource: root.maskSource
        }
    }

    Loader {
        id: tintLoader
        anchors.fill: parent
        active: root.colorization > 0 && !!root.source
        visible: active && !shadowLoader.active
        sourceComponent: ColorOverlay {
            source: maskLoader.item ? maskLoader.item : root.source
            color: Qt.rgba(root.colorizationColor.r, root.colorizationColor.g, root.colorizationColor.b,
                           root.colorizationColor.a * Math.min(1, root.colorization))
        }
    }

    Loader {
        id: shadowLoader
        anchors.fill: parent
        active: root.shadowEnabled && !!root.source
        sourceComponent: DropShadow {
            source: tintLoader.item ? tintLoader.item : maskLoader.item ? maskLoader.item : root.source
            radius: root.shadowBlur * root.blurMax
            samples: Math.min(64, Math.ceil(radius) * 2 + 1)
            color: Qt.rgba(root.shadowColor.r, root.shadowColor.g, root.shadowColor.b,
                           root.shadowColor.a * root.shadowOpacity)
            horizontalOffset: root.shadowHorizontalOffset
            verticalOffset: root.shadowVerticalOffset
            transparentBorder: true
        }
    }
}
