import QtQuick
import vl4UiKit

// One write-off reason as a button; the host reads the touched reason's uuid.
TextButton {
    id: root

    required property string nameRole
    required property string uuidRole

    size: "s"
    type: "attention-stroke"
    text: nameRole
}
