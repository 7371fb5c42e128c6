import QtQuick
import Qt5Compat.GraphicalEffects

// The blur of what lies under an open dialog, laid exactly over the dialog's background item.
// Place it in the dialog's overlay (which covers the window, so its coordinates are the scene's).
FastBlur {
    id: root

    // Taken when the source is set, not when it moves later.
    readonly property point origin: source ? source.mapToItem(null, 0, 0) : Qt.point(0, 0)

    radius: DpiSettings.scaling(48)
    enabled: Theme.isEnabledEffects
    visible: Theme.isEnabledEffects
    width: source ? source.width : 0
    height: source ? source.height : 0
    x: origin.x
    y: origin.y
    z: -1
}
