import QtQuick

// The kit's icon button: one centred icon on a rounded fill, taps reported on release inside,
// an optional counter badge and an optional drop shadow. Sizes and colours come in schemes.
Rectangle {
    id: root

    required property string source
    property alias size: sizeGroup.state
    property alias type: typeGroup.state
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
    color: enabled ? (tapArea.containsPress ? pressedColor : enabledColor) : disabledColor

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
                active: root.coloredImage && tapArea.containsPress && Theme.isEnabledEffects
                sourceComponent: VLEffect {
                    source: icon
                    colorization: 1.0
                    colorizationColor: root.colorImage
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
            active: !Theme.isDark && root.coloredImage && Theme.isEnabledEffects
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

    StateGroup {
        id: typeGroup
        states: [
            State {
                name: "primary"
                PropertyChanges {
                    target: root
                    enabledColor: Theme.colorBackgroundPrimary
                    pressedColor: Theme.colorBackgroundSecondary
                    disabledColor: Theme.colorBackgroundAdditive
                }
            },
            State {
                name: "primary-blue"
                PropertyChanges {
                    target: root
                    enabledColor: Theme.colorBrand
                    pressedColor: Theme.colorBrandDark
                    disabledColor: Theme.colorBackgroundAdditive
                }
            },
            State {
                name: "clear"
                PropertyChanges {
                    target: root
                    enabledColor: "transparent"
                    pressedColor: "transparent"
                    disabledColor: "transparent"
                }
            },
            State {
                name: "stroke-blue"
                PropertyChanges {
                    target: root
                    enabledColor: "transparent"
                    pressedColor: "transparent"
                    disabledColor: "transparent"
                    coloredImage: true
                    colorImage: Theme.colorBrand
                }
            },
            State {
                name: "system"
                PropertyChanges {
                    target: root
                    enabledColor: Theme.colorBackgroundMain
                    pressedColor: Theme.colorBackgroundMain
                    disabledColor: Theme.colorBackgroundBasic
                    coloredImage: true
                    colorImage: Theme.colorBrand
                }
            },
            State {
                name: "attention"
                PropertyChanges {
                    target: root
                    enabledColor: Theme.colorBackgroundBasic
                    pressedColor: Theme.colorAttention
                    disabledColor: Theme.colorBackgroundBasic
                }
            }
        ]
    }

    StateGroup {
        id: sizeGroup
        state: "m"
        states: [
            State {
                name: "xl"
                PropertyChanges {
                    target: root
                    width: DpiSettings.scaling(64)
                    height: DpiSettings.scaling(64)
                    imageWidth: DpiSettings.scaling(24)
                    imageHeight: DpiSettings.scaling(24)
                }
            },
            State {
                name: "l"
                PropertyChanges {
                    target: root
                    width: DpiSettings.scaling(56)
                    height: DpiSettings.scaling(56)
                    imageWidth: DpiSettings.scaling(24)
                    imageHeight: DpiSettings.scaling(24)
                }
            },
            State {
                name: "m"
                PropertyChanges {
                    target: root
                    width: DpiSettings.scaling(48)
                    height: DpiSettings.scaling(48)
                    imageWidth: DpiSettings.scaling(32)
                    imageHeight: DpiSettings.scaling(32)
                }
            },
            State {
                name: "s"
                PropertyChanges {
                    target: root
                    width: DpiSettings.scaling(40)
                    height: DpiSettings.scaling(40)
                    imageWidth: DpiSettings.scaling(20)
                    imageHeight: DpiSettings.scaling(20)
                }
            },
            State {
                name: "xs"
                PropertyChanges {
                    target: root
                    width: DpiSettings.scaling(32)
                    height: DpiSettings.scaling(32)
                    imageWidth: DpiSettings.scaling(20)
                    imageHeight: DpiSettings.scaling(20)
                }
            },
            State {
                name: "xxs"
                PropertyChanges {
                    target: root
                    width: DpiSettings.scaling(20)
                    height: DpiSettings.scaling(20)
                    imageWidth: DpiSettings.scaling(20)
                    imageHeight: DpiSettings.scaling(20)
                }
            },
            State {
                name: "xxxs"
                PropertyChanges {
                    target: root
                    width: DpiSettings.scaling(16)
                    height: DpiSettings.scaling(16)
                    imageWidth: DpiSettings.scaling(16)
                    imageHeight: DpiSettings.scaling(16)
                }
            },
            State {
                name: "custom"
            }
        ]
    }
}
