import QtQuick
import QtQuick.Controls

// The kit's push button: a caption with optional icons, a counter dot and an
// after-text pinned to the right edge; as wide as its content unless a view
// sets the width.
Rectangle {
    id: root

    property string text: "Button"
    property string beforeIcon: ""
    property string afterIcon: ""
    property string afterText: ""
    readonly property Item afterTextItem: afterTextSlot.item
    property bool alignContentLeft: false
    property bool elideText: false
    // Taken from the caption's implicit width, never from the row: under
    // elideText the caption's width follows the button's own width.
    readonly property real contentWidth: 2 * horizontalPadding + caption.implicitWidth + iconsWidth
    readonly property real iconsWidth: (beforeSlot.visible ? iconSize + spacing : 0)
                                       + (afterSlot.visible ? iconSize + spacing : 0)
                                       + (dot.visible ? dot.width + spacing : 0)
    property int horizontalPadding: margin
    property int margin: DpiSettings.scaling(sizeStyle ? sizeStyle[2] : 24)
    property int iconSize: DpiSettings.scaling(sizeStyle ? sizeStyle[1] : 24)
    property int pixelSize: DpiSettings.fontScaling(sizeStyle ? sizeStyle[3] : 18)
    property int spacing: DpiSettings.scaling(sizeStyle ? sizeStyle[4] : 12)
    property string fontFamily: KitFonts.onest
    property int fontWeight: 700
    property color enabledColor: Theme.colorBrand
    property color pressedColor: Theme.colorBrandDark
    property color disabledColor: Theme.colorBackgroundAdditive
    property color enabledTextColor: Theme.colorTextButton
    property color pressedTextColor: Theme.colorTextButton
    property color disabledTextColor: Theme.colorTextDisable
    property color enabledBorderColor: Theme.colorBrand
    property color disabledBorderColor: "#717171"
    property int dotPoints: -1
    property string dotType: "label"
    property string size: "l"
    property string type: "primary"

    readonly property bool pressed: pressArea.containsPress
    readonly property color currentTextColor: {
        const style = typeStyle
        if (!enabled)
            return style ? style[5] : disabledTextColor
        if (pressed)
            return style ? style[4] : pressedTextColor
        return style ? style[3] : enabledTextColor
    }

    signal clicked()

    activeFocusOnTab: true
    width: contentWidth
    radius: DpiSettings.scaling(12)
    color: {
        const style = typeStyle
        if (!enabled)
            return style ? style[2] : disabledColor
        if (pressed)
            return style ? style[1] : pressedColor
        return style ? style[0] : enabledColor
    }
    border.color: {
        const style = typeStyle && typeStyle.length > 6 ? typeStyle : null
        if (!enabled)
            return style ? style[7] : disabledBorderColor
        return style ? style[6] : enabledBorderColor
    }
    border.width: DpiSettings.scaling(typeStyle && typeStyle.length > 8 ? typeStyle[8] : 0)

    // An icon slot's image and tint exist only while its URL is set.
    Component {
        id: iconComponent
        Item {
            id: slotItem
            readonly property string iconSource: parent ? parent.iconSource : ""
            width: root.iconSize
            height: root.iconSize
            Image {
                id: icon
                objectName: "textbutton.icon"
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                source: slotItem.iconSource
            }
            // The tint exists only while the theme's effects are on; otherwise
            // the icon keeps its own colours.
            Loader {
                anchors.fill: parent
                active: Theme.isEnabledEffects
                visible: active
                sourceComponent: VLEffect {
                    objectName: "textbutton.tint"
                    source: icon
                    colorization: 1.0
                    colorizationColor: root.currentTextColor
                }
            }
        }
    }

    Row {
        id: contentRow
        x: root.alignContentLeft ? root.horizontalPadding : root.width / 2 - width / 2
        y: root.height / 2 - height / 2
        spacing: root.spacing

        Loader {
            id: beforeSlot
            property string iconSource: root.beforeIcon
            active: iconSource !== ""
            visible: active
            y: contentRow.height / 2 - height / 2
            sourceComponent: iconComponent
        }

        Label {
            id: caption
            objectName: "buttonTextLabel"
            text: root.text
            color: root.currentTextColor
            font.family: root.fontFamily
            font.pixelSize: root.pixelSize
            font.weight: root.fontWeight
            elide: root.elideText ? Text.ElideRight : Text.ElideNone
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            width: root.elideText
                   ? Math.max(0, Math.min(implicitWidth, root.width - 2 * root.horizontalPadding - root.iconsWidth))
                   : implicitWidth
        }

        Loader {
            id: afterSlot
            property string iconSource: root.afterIcon
            active: iconSource !== ""
            visible: active
            y: contentRow.height / 2 - height / 2
            sourceComponent: iconComponent
        }

        VLNotifyDot {
            id: dot
            objectName: "textbutton.dot"
            color: Theme.colorRed
            borderColor: Theme.colorRed
            points: root.dotPoints
            type: root.dotType
            visible: root.dotPoints !== -1
            y: contentRow.height / 2 - height / 2 + DpiSettings.scaling(2)
        }
    }

    // The after-text exists only while there is one.
    Loader {
        id: afterTextSlot
        active: root.afterText !== ""
        sourceComponent: Label {
            x: root.width - width - DpiSettings.scaling(16)
            text: root.afterText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.weight: Font.Medium
            height: root.height
            verticalAlignment: Text.AlignVCenter
        }
    }

    MouseArea {
        id: pressArea
        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: false
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.forceActiveFocus()
            root.clicked()
        }
    }

    // The size and type tables. A name in the type table draws the button in its colours
    // whatever colours the view gives; a name outside it draws the view's own. A name in the
    // size table sets the height whatever the view gives, and the sizes inside the button unless
    // the view gives its own. Plain bindings and one Binding: buttons are made by the hundred in
    // lists, and a state group per button cost more than the rest of the button.
    readonly property var sizeStyle: {
        switch (size) {
        case "l": return [56, 24, 24, 18, 12]
        case "m": return [48, 20, 20, 16, 12]
        case "s": return [40, 18, 16, 14, 8]
        case "xs": return [32, 16, 12, 12, 8]
        }
        return null
    }
    // enabled, pressed and disabled fill; enabled, pressed and disabled caption; then, for the
    // types with a border of their own, its enabled and disabled colour and its width.
    readonly property var typeStyle: {
        switch (type) {
        case "primary":
            return [Theme.colorBrand, Theme.colorBrandDark, Theme.colorBackgroundAdditive,
                    Theme.colorIconButton, Theme.colorIconButton, Theme.colorIconButton]
        case "secondary":
            return [Theme.colorGreen, Theme.colorGreenDark, Theme.colorBackgroundAdditive,
                    Theme.colorTextButton, Theme.colorTextButton, Theme.colorTextDisable]
        case "ghost":
            return [Theme.colorBackgroundSecondary, Theme.colorBrand, "#EBEDF4",
                    Theme.colorBrand, Theme.colorBrand, Theme.colorTextDisable]
        case "stroke":
            return ["transparent", Theme.colorBrand, "transparent",
                    Theme.colorBrand, Theme.colorTextButton, Theme.colorBackgroundAdditive,
                    Theme.colorBrand, Theme.colorBackgroundAdditive, 1]
        case "clear-white":
            return ["transparent", "transparent", "transparent",
                    Theme.colorTextSecondary, Theme.colorTextSecondary, Theme.colorTextDisable]
        case "clear":
            return ["transparent", "transparent", "transparent",
                    Theme.colorBrand, Theme.colorBrandDark, "#404040"]
        case "attention":
            return [Theme.colorRed, Theme.colorRedDark, Theme.colorBackgroundAdditive,
                    Theme.colorIconButton, Theme.colorIconButton, Theme.colorTextDisable,
                    "transparent", "transparent"]
        case "warning":
            return [Theme.colorOrange, Theme.colorOrangeDark, Theme.colorBackgroundAdditive,
                    Theme.colorTextButton, Theme.colorTextButton, Theme.colorTextDisable,
                    "transparent", "transparent"]
        case "attention-stroke":
            return ["transparent", Theme.colorRed, Theme.colorBackgroundAdditive,
                    Theme.colorRed, Theme.colorTextButton, Theme.colorTextDisable,
                    Theme.colorRed, Theme.colorBackgroundAdditive, 1]
        case "system":
            return [Theme.colorBackgroundAdditive, Theme.colorBackgroundAdditive, Theme.colorBackgroundAdditive,
                    Theme.colorTextButton, Theme.colorTextButton, Theme.colorTextDisable]
        case "basic":
            return [Theme.colorBackgroundBasic, Theme.colorBackgroundMain, Theme.colorBackgroundBasic,
                    Theme.colorTextButton, Theme.colorTextButton, Theme.colorTextDisable]
        }
        return null
    }

    Binding on height {
        when: root.sizeStyle !== null
        value: DpiSettings.scaling(root.sizeStyle[0])
    }
}
