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
    readonly property alias afterTextItem: afterTextLabel
    property bool alignContentLeft: false
    property bool elideText: false
    // Taken from the caption's implicit width, never from the row: under
    // elideText the caption's width follows the button's own width.
    readonly property real contentWidth: 2 * horizontalPadding + caption.implicitWidth + iconsWidth
    readonly property real iconsWidth: (beforeSlot.visible ? iconSize + spacing : 0)
                                       + (afterSlot.visible ? iconSize + spacing : 0)
                                       + (dot.visible ? dot.width + spacing : 0)
    property int horizontalPadding: margin
    property int margin: DpiSettings.scaling(24)
    property int iconSize: DpiSettings.scaling(24)
    property int pixelSize: DpiSettings.fontScaling(18)
    property int spacing: DpiSettings.scaling(12)
    property string fontFamily: fonts.onest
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
    property alias size: sizeGroup.state
    property alias type: typeGroup.state

    readonly property bool pressed: pressArea.containsPress
    readonly property color currentTextColor: !enabled ? disabledTextColor
                                                       : (pressed ? pressedTextColor : enabledTextColor)

    signal clicked()

    activeFocusOnTab: true
    width: contentWidth
    radius: DpiSettings.scaling(12)
    color: !enabled ? disabledColor : (pressed ? pressedColor : enabledColor)
    border.color: enabled ? enabledBorderColor : disabledBorderColor
    border.width: DpiSettings.scaling(0)

    VLFonts {
        id: fonts
    }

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

    Label {
        id: afterTextLabel
        text: root.afterText
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(16)
        font.weight: Font.Medium
        height: root.height
        verticalAlignment: Text.AlignVCenter
        x: root.width - width - DpiSettings.scaling(16)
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

    StateGroup {
        id: sizeGroup
        state: "l"
        states: [
            State {
                name: "l"
                PropertyChanges {
                    root.height: DpiSettings.scaling(56)
                    root.iconSize: DpiSettings.scaling(24)
                    root.margin: DpiSettings.scaling(24)
                    root.pixelSize: DpiSettings.fontScaling(18)
                    root.spacing: DpiSettings.scaling(12)
                }
            },
            State {
                name: "m"
                PropertyChanges {
                    root.height: DpiSettings.scaling(48)
                    root.iconSize: DpiSettings.scaling(20)
                    root.margin: DpiSettings.scaling(20)
                    root.pixelSize: DpiSettings.fontScaling(16)
                    root.spacing: DpiSettings.scaling(12)
                }
            },
            State {
                name: "s"
                PropertyChanges {
                    root.height: DpiSettings.scaling(40)
                    root.iconSize: DpiSettings.scaling(18)
                    root.margin: DpiSettings.scaling(16)
                    root.pixelSize: DpiSettings.fontScaling(14)
                    root.spacing: DpiSettings.scaling(8)
                }
            },
            State {
                name: "xs"
                PropertyChanges {
                    root.height: DpiSettings.scaling(32)
                    root.iconSize: DpiSettings.scaling(16)
                    root.margin: DpiSettings.scaling(12)
                    root.pixelSize: DpiSettings.fontScaling(12)
                    root.spacing: DpiSettings.scaling(8)
                }
            }
        ]
    }

    StateGroup {
        id: typeGroup
        state: "primary"
        states: [
            State {
                name: "primary"
                PropertyChanges {
                    root.enabledColor: Theme.colorBrand
                    root.pressedColor: Theme.colorBrandDark
                    root.disabledColor: Theme.colorBackgroundAdditive
                    root.enabledTextColor: Theme.colorIconButton
                    root.pressedTextColor: Theme.colorIconButton
                    root.disabledTextColor: Theme.colorIconButton
                }
            },
            State {
                name: "secondary"
                PropertyChanges {
                    root.enabledColor: Theme.colorGreen
                    root.pressedColor: Theme.colorGreenDark
                    root.disabledColor: Theme.colorBackgroundAdditive
                    root.enabledTextColor: Theme.colorTextButton
                    root.pressedTextColor: Theme.colorTextButton
                    root.disabledTextColor: Theme.colorTextDisable
                }
            },
            State {
                name: "ghost"
                PropertyChanges {
                    root.enabledColor: Theme.colorBackgroundSecondary
                    root.pressedColor: Theme.colorBrand
                    root.disabledColor: "#EBEDF4"
                    root.enabledTextColor: Theme.colorBrand
                    root.pressedTextColor: Theme.colorBrand
                    root.disabledTextColor: Theme.colorTextDisable
                }
            },
            State {
                name: "stroke"
                PropertyChanges {
                    root.enabledColor: "transparent"
                    root.pressedColor: Theme.colorBrand
                    root.disabledColor: "transparent"
                    root.enabledTextColor: Theme.colorBrand
                    root.pressedTextColor: Theme.colorTextButton
                    root.disabledTextColor: Theme.colorBackgroundAdditive
                    root.enabledBorderColor: Theme.colorBrand
                    root.disabledBorderColor: Theme.colorBackgroundAdditive
                    root.border.width: DpiSettings.scaling(1)
                }
            },
            State {
                name: "clear-white"
                PropertyChanges {
                    root.enabledColor: "transparent"
                    root.pressedColor: "transparent"
                    root.disabledColor: "transparent"
                    root.enabledTextColor: Theme.colorTextSecondary
                    root.pressedTextColor: Theme.colorTextSecondary
                    root.disabledTextColor: Theme.colorTextDisable
                }
            },
            State {
                name: "clear"
                PropertyChanges {
                    root.enabledColor: "transparent"
                    root.pressedColor: "transparent"
                    root.disabledColor: "transparent"
                    root.enabledTextColor: Theme.colorBrand
                    root.pressedTextColor: Theme.colorBrandDark
                    root.disabledTextColor: "#404040"
                }
            },
            State {
                name: "attention"
                PropertyChanges {
                    root.enabledColor: Theme.colorRed
                    root.pressedColor: Theme.colorRedDark
                    root.disabledColor: Theme.colorBackgroundAdditive
                    root.enabledTextColor: Theme.colorIconButton
                    root.pressedTextColor: Theme.colorIconButton
                    root.disabledTextColor: Theme.colorTextDisable
                    root.enabledBorderColor: "transparent"
                    root.disabledBorderColor: "transparent"
                }
            },
            State {
                name: "warning"
                PropertyChanges {
                    root.enabledColor: Theme.colorOrange
                    root.pressedColor: Theme.colorOrangeDark
                    root.disabledColor: Theme.colorBackgroundAdditive
                    root.enabledTextColor: Theme.colorTextButton
                    root.pressedTextColor: Theme.colorTextButton
                    root.disabledTextColor: Theme.colorTextDisable
                    root.enabledBorderColor: "transparent"
                    root.disabledBorderColor: "transparent"
                }
            },
            State {
                name: "attention-stroke"
                PropertyChanges {
                    root.enabledColor: "transparent"
                    root.pressedColor: Theme.colorRed
                    root.disabledColor: Theme.colorBackgroundAdditive
                    root.enabledTextColor: Theme.colorRed
                    root.pressedTextColor: Theme.colorTextButton
                    root.disabledTextColor: Theme.colorTextDisable
                    root.enabledBorderColor: Theme.colorRed
                    root.disabledBorderColor: Theme.colorBackgroundAdditive
                    root.border.width: DpiSettings.scaling(1)
                }
            },
            State {
                name: "system"
                PropertyChanges {
                    root.enabledColor: Theme.colorBackgroundAdditive
                    root.pressedColor: Theme.colorBackgroundAdditive
                    root.disabledColor: Theme.colorBackgroundAdditive
                    root.enabledTextColor: Theme.colorTextButton
                    root.pressedTextColor: Theme.colorTextButton
                    root.disabledTextColor: Theme.colorTextDisable
                }
            },
            State {
                name: "basic"
                PropertyChanges {
                    root.enabledColor: Theme.colorBackgroundBasic
                    root.pressedColor: Theme.colorBackgroundMain
                    root.disabledColor: Theme.colorBackgroundBasic
                    root.enabledTextColor: Theme.colorTextButton
                    root.pressedTextColor: Theme.colorTextButton
                    root.disabledTextColor: Theme.colorTextDisable
                }
            }
        ]
    }
}
