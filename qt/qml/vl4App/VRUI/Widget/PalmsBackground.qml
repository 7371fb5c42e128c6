import QtQuick
import vl4UiKit

// Faint palm silhouettes rising from the bottom corners, behind the PIN entry of the neon design.
// Each palm is sized by height alone and keeps the drawing's proportions.
Item {
    id: root

    clip: true
    opacity: 0.12

    Image {
        objectName: "palms.left"
        height: root.height * 0.62
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        source: "qrc:/icons/palm-silhouette.svg"
        x: -0.18 * width
        y: root.height - height + DpiSettings.scaling(30)
    }

    Image {
        objectName: "palms.right"
        height: root.height * 0.45
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        mirror: true
        source: "qrc:/icons/palm-silhouette.svg"
        x: root.width - 0.79 * width
        y: root.height - height + DpiSettings.scaling(20)
    }
}
