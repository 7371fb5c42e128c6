import QtQuick
import Qt5Compat.GraphicalEffects

// The drop shadow stage of a VLEffect, under its tint or mask stage where there is one, loaded by its
// Loader while the shadow is on.
DropShadow {
    readonly property Item effect: parent ? parent.effect : null

    source: effect ? (effect.tintStage ? effect.tintStage : effect.maskStage ? effect.maskStage : effect.source) : null
    radius: effect ? effect.shadowBlur * effect.blurMax : 0
    samples: Math.min(64, Math.ceil(radius) * 2 + 1)
    color: effect ? Qt.rgba(effect.shadowColor.r, effect.shadowColor.g, effect.shadowColor.b,
                            effect.shadowColor.a * effect.shadowOpacity)
                  : "transparent"
    horizontalOffset: effect ? effect.shadowHorizontalOffset : 0
    verticalOffset: effect ? effect.shadowVerticalOffset : 0
    transparentBorder: true
}
