import QtQuick

// The kit's icon button: one centred icon on a rounded fill, taps reported on release inside,
// an optional counter badge and an optional drop shadow. Sizes and colours come in schemes.
Rectangle {
    id: root

    required property string source
    property string size: "m"
    property string type: ""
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

    LazyLayerEffect {
        target: root
        active: root.isEffect && Theme.isEnabledEffects
        effect: Component {
            VLEffect {
                shadowEnabled: true
                shadowBlur: 0.4
                shadowColor: "#90000000"
                shadowHorizontalOffset: 0
                shadowVerticalOffset: 0
            }
        }
    }

    Item {
        id: iconBox
        objectName: "iconBox"
        width: root.imageWidth
        height: root.imageHeight
        x: root.width / 2 - width / 2
        y: root.height / 2 - height / 2

        Item {
            id: holder
            anchors.fill: parent

            Image {
                id: icon
                objectName: "icon"
                anchors.fill: parent
                source: root.source
                antialiasing: true
                autoTransform: true
                mipmap: true
            }

            // The tints are created only while they show: most buttons never need them.
            Loader {
                objectName: "pressedTint"
                anchors.fill: icon
                active: root.tinted && tapArea.containsPress && Theme.isEnabledEffects
                sourceComponent: VLEffect {
                    source: icon
                    colorization: 1.0
                    colorizationColor: root.tintColor
                }
            }

            VLNotifyDot {
                objectName: "dot"
                color: root.pointsColor
                points: root.points
                type: root.pointsType
                x: holder.width - DpiSettings.scaling(7)
                y: -DpiSettings.scaling(2)
                z: 50
            }
        }

        // Kept beside the holder it draws, never inside it: an effect inside its own source keeps
        // the window from being released on close.
        Loader {
            objectName: "themeTint"
            anchors.fill: parent
            active: !Theme.isDark && root.tinted && Theme.isEnabledEffects
            sourceComponent: VLEffect {
                source: holder
                colorization: 1.0
                colorizationColor: Theme.colorIconPrimary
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

    // The type and size tables. A type in the table draws the button in its fills (and, for
    // the tinted types, its icon colour) whatever the view gives; a type outside it draws the
    // view's own. A size in the table sets the button's and the icon's size whatever the view
    // gives, and "custom" or a name outside it gives the view's own back. Plain bindings and one
    // Binding: buttons are made by the hundred in lists, and a state group per button cost more
    // than the rest of the button.
    // enabled, pressed and disabled fill, then the icon's tint for the tinted types
    readonly property var typeStyle: {
        switch (type) {
        case "primary": return [Theme.colorBackgroundPrimary, Theme.colorBackgroundSecondary, Theme.colorBackgroundAdditive]
        case "primary-blue": return [Theme.colorBrand, Theme.colorBrandDark, Theme.colorBackgroundAdditive]
        case "clear": return ["transparent", "transparent", "transparent"]
        case "stroke-blue": return ["transparent", "transparent", "transparent", Theme.colorBrand]
        case "system": return [Theme.colorBackgroundMain, Theme.colorBackgroundMain, Theme.colorBackgroundBasic, Theme.colorBrand]
        case "attention": return [Theme.colorBackgroundBasic, Theme.colorAttention, Theme.colorBackgroundBasic]
        }
        return null
    }
    readonly property bool tinted: typeStyle && typeStyle.length > 3 ? true : coloredImage
    readonly property color tintColor: typeStyle && typeStyle.length > 3 ? typeStyle[3] : colorImage
    // the button's side and the icon's
    readonly property var sizeStyle: {
        switch (size) {
        case "xl": return [64, 24]
        case "l": return [56, 24]
        case "m": return [48, 32]
        case "s": return [40, 20]
        case "xs": return [32, 20]
        case "xxs": return [20, 20]
        case "xxxs": return [16, 16]
        }
        return null
    }

    Binding {
        when: root.sizeStyle !== null
        root.width: DpiSettings.scaling(root.sizeStyle[0])
        root.height: DpiSettings.scaling(root.sizeStyle[0])
        root.imageWidth: DpiSettings.scaling(root.sizeStyle[1])
        root.imageHeight: DpiSettings.scaling(root.sizeStyle[1])
    }
}
