import QtQuick
import QtQuick.Controls

// The kit's push button: a caption with optional icons, a counter dot and an
// after-text pinned to the right edge; as wide as its content unless a view
// sets the width.
Rectangle {
    id: root

    property string text: "Button"
    property string beforeIcon
    property string afterIcon
    property string afterText
    readonly property Item afterTextItem: afterTextSlot.item
    readonly property real afterTextWidth: afterTextSlot.item ? afterTextSlot.item.implicitWidth + DpiSettings.scaling(16) : 0
    property bool alignContentLeft: false
    property bool elideText: false
    // Taken from the caption's implicit width, never from the row: under
    // elideText the caption's width follows the button's own width.
    readonly property real contentWidth: 2 * horizontalPadding + caption.implicitWidth + iconsWidth
    readonly property real iconsWidth: (beforeIcon !== "" ? iconSize + spacing : 0)
                                       + (afterIcon !== "" ? iconSize + spacing : 0)
                                       + (dotPoints !== -1 ? dot.width + spacing : 0)
    property int horizontalPadding: margin
    property int margin: sizeStyle ? sizeStyle[2] : DpiSettings.scaling(24)
    property int iconSize: sizeStyle ? sizeStyle[1] : DpiSettings.scaling(24)
    property int pixelSize: sizeStyle ? sizeStyle[3] : DpiSettings.fontScaling(18)
    property int spacing: sizeStyle ? sizeStyle[4] : DpiSettings.scaling(12)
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
    // The caption's colour, which the icons' tint follows.
    readonly property alias currentTextColor: caption.color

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
    border.width: DpiSettings.lineScaling(typeStyle && typeStyle.length > 8 ? typeStyle[8] : 0)

    // An icon slot's image and tint exist only while its URL is set.
    Component {
        id: iconComponent
        Item {
            id: slotItem
            readonly property string iconSource: parent === beforeSlot ? root.beforeIcon : root.afterIcon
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
        // Centred, unless that would run it under the after-text: then it moves left, as far as the padding.
        x: root.alignContentLeft ? root.horizontalPadding
                                 : Math.max(Math.min(root.horizontalPadding, root.width / 2 - width / 2),
                                            Math.min(root.width / 2 - width / 2,
                                                     root.width - root.afterTextWidth - width - root.spacing))
        y: root.height / 2 - height / 2
        spacing: root.spacing

        Loader {
            id: beforeSlot
            active: root.beforeIcon !== ""
            visible: active
            y: contentRow.height / 2 - height / 2
            sourceComponent: iconComponent
        }

        // A plain Text: the caption names its typeface, size and weight, so it inherits
        // nothing a Label would, and a Label costs a good deal more to create.
        Text {
            id: caption
            objectName: "buttonTextLabel"
            text: root.text
            color: {
                const style = root.typeStyle
                if (!root.enabled)
                    return style ? style[5] : root.disabledTextColor
                if (root.pressed)
                    return style ? style[4] : root.pressedTextColor
                return style ? style[3] : root.enabledTextColor
            }
            font.family: root.fontFamily
            font.pixelSize: root.pixelSize
            font.weight: root.fontWeight
            // A caption wider than the button it is fitted to takes further lines, and the button
            // grows to hold them; only beyond three lines is it shortened.
            elide: root.elideText ? Text.ElideRight : Text.ElideNone
            wrapMode: root.elideText ? Text.Wrap : Text.NoWrap
            horizontalAlignment: root.alignContentLeft ? Text.AlignLeft : Text.AlignHCenter
            maximumLineCount: root.elideText ? 3 : 1
            width: root.elideText
                   ? Math.max(0, Math.min(implicitWidth, root.width - 2 * root.horizontalPadding - root.iconsWidth))
                   : implicitWidth
        }

        Loader {
            id: afterSlot
            active: root.afterIcon !== ""
            visible: active
            y: contentRow.height / 2 - height / 2
            sourceComponent: iconComponent
        }

        // The counter exists only while it is shown.
        Loader {
            id: dot
            objectName: "textbutton.dot"
            visible: root.dotPoints !== -1
            active: visible
            y: contentRow.height / 2 - height / 2 + DpiSettings.scaling(2)
            sourceComponent: VLNotifyDot {
                color: Theme.colorRed
                borderColor: Theme.colorRed
                points: root.dotPoints
                type: root.dotType
                visible: true
            }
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

    // The size and type tables (KitStyles). A name in the type table draws the button in its
    // colours whatever colours the view gives; a name outside it draws the view's own. A name in
    // the size table sets the height whatever the view gives, and the sizes inside the button
    // unless the view gives its own. Plain bindings and one Binding: buttons are made by the
    // hundred in lists, and a state group per button cost more than the rest of the button.
    readonly property var sizeStyle: {
        const row = KitStyles.textButtonSizes[size]
        return Array.isArray(row) ? row : null
    }
    readonly property var typeStyle: {
        const row = KitStyles.textButtonTypes[type]
        return Array.isArray(row) ? row : null
    }

    Binding on height {
        when: root.sizeStyle !== null
        value: caption.lineCount > 1 ? Math.max(root.sizeStyle[0], caption.implicitHeight + DpiSettings.scaling(16))
                                     : root.sizeStyle[0]
    }
}
