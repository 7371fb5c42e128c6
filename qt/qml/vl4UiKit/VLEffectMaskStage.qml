import QtQuick
import Qt5Compat.GraphicalEffects

// The mask stage of a VLEffect, loaded by its Loader while the mask is on.
OpacityMask {
    readonly property Item effect: parent ? parent.effect : null

    source: effect ? effect.source : null
    maskSource: effect ? effect.maskSource : null
}
