import QtQuick
import vl4UiKit

// The kit's icon button: one centred icon on a rounded fill, taps reported on release inside,
// an optional counter badge and an optional drop shadow. Sizes and colours come in schemes.
// Made by the hundred in lists: the badge, the tints and the shadow exist only while they show,
// and the rules of the looks (the fill, the side from the size table, the icon box and the badge
// placed in it) live in the tap area (ImageButtonArea), set straight on the items rather than
// through a binding per rule. A size in the table sets the button's side whatever the view gives,
// and "custom" or a name outside it gives the view's own back; a type in the table draws the
// button in its fills (and, for the tinted types, its icon colour) whatever the view gives.
Rectangle {
    id: root

    required property string source
    property alias size: tapArea.size
    property alias type: tapArea.type
    property alias enabledColor: tapArea.enabledColor
    property alias pressedColor: tapArea.pressedColor
    property alias disabledColor: tapArea.disabledColor
    property alias coloredImage: tapArea.coloredImage
    property alias colorImage: tapArea.colorImage
    property alias imageWidth: tapArea.imageWidth
    property alias imageHeight: tapArea.imageHeight
    property alias isEffect: tapArea.isEffect
    property alias points: tapArea.points
    property string pointsType: "dot"
    property alias pointsColor: tapArea.pointsColor
    readonly property alias isPressed: tapArea.pressed

    // mouse: the tap's x and y in the button, its mouse button and modifiers.
    signal clicked(var mouse)

    radius: DpiSettings.scaling(8)
    color: tapArea.fill

    // The shadow's layer and effect are set only while the button asks for a shadow and the
    // theme's effects are on; otherwise the button draws straight and never makes a layer, which
    // it would for a mere binding on it. The shadow is the kit's one shared effect.
    function shade(on) {
        layer.enabled = on
        layer.effect = on ? KitStyles.buttonShadow : null
    }

    // The tints' loaders are made the first time the button is tinted, from the kit's shared
    // components: the pressed tint over the icon, the theme's over the whole box (the icon, its
    // pressed tint and the badge as one), kept beside the box, never inside it: an effect inside
    // its own source keeps the window from being released on close. Most buttons are never tinted.
    function makeTints() {
        KitStyles.imageButtonPressedTint.createObject(iconBox, { "icon": icon, "tapArea": tapArea })
        KitStyles.imageButtonThemeTint.createObject(root, { "box": iconBox, "tapArea": tapArea })
    }

    // The icon, its pressed tint and the badge, placed by the tap area.
    Item {
        id: iconBox
        objectName: "iconBox"

        Image {
            id: icon
            objectName: "icon"
            anchors.fill: parent
            source: root.source
            antialiasing: true
            autoTransform: true
            mipmap: true
        }

        // The badge exists only while it is shown.
        Loader {
            objectName: "dot"
            z: 50
            visible: false
            active: false
            sourceComponent: VLNotifyDot {
                color: root.pointsColor
                points: root.points
                type: root.pointsType
            }
        }
    }

    ImageButtonArea {
        id: tapArea
    }
}
