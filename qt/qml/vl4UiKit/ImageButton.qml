import QtQuick

// The kit's icon button: one centred icon on a rounded fill, taps reported on release inside,
// an optional counter badge and an optional drop shadow. Sizes and colours come in schemes.
// Made by the hundred in lists: the badge, the tints and the shadow exist only while they show.
Rectangle {
    id: root

    required property string source
    property string size: "m"
    property string type
    property color enabledColor: Theme.colorBackgroundBasic
    property color pressedColor: Theme.colorBackgroundMain
    property color disabledColor: Theme.colorBackgroundBasic
    property bool coloredImage: false
    property color colorImage: Theme.colorBrand
    property real imageWidth: 0
    property real imageHeight: 0
    property bool isEffect: false
    property int points: 0
    property string pointsType: "dot"
    property color pointsColor: Theme.colorRed
    readonly property alias isPressed: tapArea.pressed

    signal clicked(var mouse)

    width: DpiSettings.scaling(48)
    height: DpiSettings.scaling(48)
    radius: DpiSettings.scaling(8)
    color: {
        const style = typeStyle
        if (!enabled)
            return style ? style[2] : disabledColor
        if (tapArea.containsPress)
            return style ? style[1] : pressedColor
        return style ? style[0] : enabledColor
    }

    // The shadow's layer and effect are set only while the button asks for a shadow and the
    // theme's effects are on; otherwise the button draws straight and never makes a layer, which
    // it would for a mere binding on it. The shadow is the kit's one shared effect.
    readonly property bool shadowed: isEffect && Theme.isEnabledEffects
    onShadowedChanged: {
        layer.enabled = shadowed
        layer.effect = shadowed ? KitStyles.buttonShadow : null
    }

    // The tints' loaders are made the first time the button is tinted, from the kit's shared
    // components: the pressed tint over the icon, the theme's over the whole box (the icon, its
    // pressed tint and the badge as one), kept beside the box, never inside it: an effect inside
    // its own source keeps the window from being released on close. Most buttons are never tinted.
    property bool tintsMade: false
    onTintedChanged: {
        if (!tinted || tintsMade)
            return
        tintsMade = true
        KitStyles.imageButtonPressedTint.createObject(iconBox, { "button": root, "icon": icon, "tapArea": tapArea })
        KitStyles.imageButtonThemeTint.createObject(root, { "button": root, "box": iconBox })
    }

    // The icon, its pressed tint and the badge.
    Item {
        id: iconBox
        objectName: "iconBox"
        width: root.sizeStyle ? root.sizeStyle[1] : root.imageWidth
        height: root.sizeStyle ? root.sizeStyle[1] : root.imageHeight
        x: root.width / 2 - width / 2
        y: root.height / 2 - height / 2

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
            x: iconBox.width - DpiSettings.scaling(7)
            y: -DpiSettings.scaling(2)
            z: 50
            visible: root.points > 0
            active: visible
            sourceComponent: VLNotifyDot {
                color: root.pointsColor
                points: root.points
                type: root.pointsType
            }
        }
    }

    MouseArea {
        id: tapArea
        x: 0
        y: 0
        width: root.width
        height: root.height
        cursorShape: Qt.PointingHandCursor
        onClicked: mouse => root.clicked(mouse)
    }

    // The type and size tables (KitStyles). A type in the table draws the button in its fills
    // (and, for the tinted types, its icon colour) whatever the view gives; a type outside it
    // draws the view's own. A size in the table sets the button's and the icon's size whatever
    // the view gives, and "custom" or a name outside it gives the view's own back. Plain bindings
    // and one Binding: buttons are made by the hundred in lists, and a state group per button
    // cost more than the rest of the button.
    readonly property var typeStyle: {
        const row = KitStyles.imageButtonTypes[type]
        return Array.isArray(row) ? row : null
    }
    readonly property bool tinted: typeStyle && typeStyle.length > 3 ? true : coloredImage
    readonly property var sizeStyle: {
        const row = KitStyles.imageButtonSizes[size]
        return Array.isArray(row) ? row : null
    }

    Binding {
        when: root.sizeStyle !== null
        root.width: root.sizeStyle[0]
        root.height: root.sizeStyle[0]
    }
}
