import QtQuick
import Qt5Compat.GraphicalEffects

// The tint stage of a VLEffect, over its mask stage where there is one, loaded by its Loader while the
// tint is on.
ColorOverlay {
    readonly property Item effect: parent ? parent.effect : null

    source: effect ? (effect.maskStage ? effect.maskStage : effect.source) : null
    color: effect ? Qt.rgba(effect.colorizationColor.r, effect.colorizationColor.g, effect.colorizationColor.b,
                            effect.colorizationColor.a * Math.min(1, effect.colorization))
                  : "transparent"
}
