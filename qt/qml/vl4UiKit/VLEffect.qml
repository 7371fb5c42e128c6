import QtQuick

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

    // Each stage is its own file, loaded by its address only when it is switched on: the effect types
    // load the compatibility effects' shader tools with them, megabytes a start would otherwise pay
    // for a screen that shows no effect.
    Loader {
        id: maskLoader
        readonly property Item effect: root
        anchors.fill: parent
        active: root.maskEnabled && !!root.maskSource && !!root.source
        visible: active && !tintLoader.active && !shadowLoader.active
        source: active ? "VLEffectMaskStage.qml" : ""
    }

    Loader {
        id: tintLoader
        readonly property Item effect: root
        anchors.fill: parent
        active: root.colorization > 0 && !!root.source
        visible: active && !shadowLoader.active
        source: active ? "VLEffectTintStage.qml" : ""
    }

    Loader {
        id: shadowLoader
        readonly property Item effect: root
        anchors.fill: parent
        active: root.shadowEnabled && !!root.source
        source: active ? "VLEffectShadowStage.qml" : ""
    }
}
