pragma Singleton
import QtQuick

// The size and type tables of the controls made by the hundred in lists (text and icon buttons,
// badges), held once for the kit: a control looks its row up by name instead of building the row
// itself, so a list of them reads the palette and the scales once rather than once per control.
// Lengths are already scaled (DpiSettings) and the colours follow the theme; a row is replaced
// whenever a scale or the theme changes, and the controls follow.
QtObject {
    // height, icon, padding, caption pixel size, spacing
    readonly property var textButtonSizes: ({
        "l": [DpiSettings.scaling(56), DpiSettings.scaling(24), DpiSettings.scaling(24), DpiSettings.fontScaling(18), DpiSettings.scaling(12)],
        "m": [DpiSettings.scaling(48), DpiSettings.scaling(20), DpiSettings.scaling(20), DpiSettings.fontScaling(16), DpiSettings.scaling(12)],
        "s": [DpiSettings.scaling(40), DpiSettings.scaling(18), DpiSettings.scaling(16), DpiSettings.fontScaling(14), DpiSettings.scaling(8)],
        "xs": [DpiSettings.scaling(32), DpiSettings.scaling(16), DpiSettings.scaling(12), DpiSettings.fontScaling(12), DpiSettings.scaling(8)]
    })

    // enabled, pressed and disabled fill; enabled, pressed and disabled caption; then, for the
    // types with a border of their own, its enabled and disabled colour and its width.
    readonly property var textButtonTypes: ({
        "primary": [Theme.colorBrand, Theme.colorBrandDark, Theme.colorBackgroundAdditive,
                    Theme.colorIconButton, Theme.colorIconButton, Theme.colorIconButton],
        "secondary": [Theme.colorGreen, Theme.colorGreenDark, Theme.colorBackgroundAdditive,
                      Theme.colorTextButton, Theme.colorTextButton, Theme.colorTextDisable],
        "ghost": [Theme.colorBackgroundSecondary, Theme.colorBrand, "#EBEDF4",
                  Theme.colorBrand, Theme.colorBrand, Theme.colorTextDisable],
        "stroke": ["transparent", Theme.colorBrand, "transparent",
                   Theme.colorBrand, Theme.colorTextButton, Theme.colorBackgroundAdditive,
                   Theme.colorBrand, Theme.colorBackgroundAdditive, 1],
        "clear-white": ["transparent", "transparent", "transparent",
                        Theme.colorTextSecondary, Theme.colorTextSecondary, Theme.colorTextDisable],
        "clear": ["transparent", "transparent", "transparent",
                  Theme.colorBrand, Theme.colorBrandDark, "#404040"],
        "attention": [Theme.colorRed, Theme.colorRedDark, Theme.colorBackgroundAdditive,
                      Theme.colorIconButton, Theme.colorIconButton, Theme.colorTextDisable,
                      "transparent", "transparent"],
        "warning": [Theme.colorOrange, Theme.colorOrangeDark, Theme.colorBackgroundAdditive,
                    Theme.colorTextButton, Theme.colorTextButton, Theme.colorTextDisable,
                    "transparent", "transparent"],
        "attention-stroke": ["transparent", Theme.colorRed, Theme.colorBackgroundAdditive,
                             Theme.colorRed, Theme.colorTextButton, Theme.colorTextDisable,
                             Theme.colorRed, Theme.colorBackgroundAdditive, 1],
        "system": [Theme.colorBackgroundAdditive, Theme.colorBackgroundAdditive, Theme.colorBackgroundAdditive,
                   Theme.colorTextButton, Theme.colorTextButton, Theme.colorTextDisable],
        "basic": [Theme.colorBackgroundBasic, Theme.colorBackgroundMain, Theme.colorBackgroundBasic,
                  Theme.colorTextButton, Theme.colorTextButton, Theme.colorTextDisable]
    })

    // The icon button's side and its icon's
    readonly property var imageButtonSizes: ({
        "xl": [DpiSettings.scaling(64), DpiSettings.scaling(24)],
        "l": [DpiSettings.scaling(56), DpiSettings.scaling(24)],
        "m": [DpiSettings.scaling(48), DpiSettings.scaling(32)],
        "s": [DpiSettings.scaling(40), DpiSettings.scaling(20)],
        "xs": [DpiSettings.scaling(32), DpiSettings.scaling(20)],
        "xxs": [DpiSettings.scaling(20), DpiSettings.scaling(20)],
        "xxxs": [DpiSettings.scaling(16), DpiSettings.scaling(16)]
    })

    // The icon button's fill where its view gives none (enabled, pressed, disabled), its icon's
    // tint and its badge's colour; then the badge's offset from the icon box's right edge and
    // above its top.
    readonly property var imageButtonDefaults: [Theme.colorBackgroundBasic, Theme.colorBackgroundMain,
        Theme.colorBackgroundBasic, Theme.colorBrand, Theme.colorRed, DpiSettings.scaling(7), DpiSettings.scaling(2)]

    // The icon button's enabled, pressed and disabled fill, then the icon's tint for the tinted
    // types.
    readonly property var imageButtonTypes: ({
        "primary": [Theme.colorBackgroundPrimary, Theme.colorBackgroundSecondary, Theme.colorBackgroundAdditive],
        "primary-blue": [Theme.colorBrand, Theme.colorBrandDark, Theme.colorBackgroundAdditive],
        "clear": ["transparent", "transparent", "transparent"],
        "stroke-blue": ["transparent", "transparent", "transparent", Theme.colorBrand],
        "system": [Theme.colorBackgroundMain, Theme.colorBackgroundMain, Theme.colorBackgroundBasic, Theme.colorBrand],
        "attention": [Theme.colorBackgroundBasic, Theme.colorAttention, Theme.colorBackgroundBasic]
    })

    // The icon button's drop shadow, one for every button that asks for it: it names nothing of
    // the button it is made for.
    readonly property Component buttonShadow: Component {
        VLEffect {
            shadowEnabled: true
            shadowBlur: 0.4
            shadowColor: "#90000000"
            shadowHorizontalOffset: 0
            shadowVerticalOffset: 0
        }
    }

    // An icon button's tints, made only on a button that is tinted (ImageButton): the icon drawn
    // in the type's colour while pressed, and the whole icon box drawn in the theme's icon colour
    // in the light theme. Each exists only while the theme's effects are on.
    readonly property Component imageButtonPressedTint: Component {
        Loader {
            required property Item icon
            required property Item tapArea

            objectName: "pressedTint"
            anchors.fill: icon
            active: tapArea.tinted && tapArea.containsPress && Theme.isEnabledEffects
            sourceComponent: VLEffect {
                source: icon
                colorization: 1.0
                colorizationColor: tapArea.tint
            }
        }
    }

    readonly property Component imageButtonThemeTint: Component {
        Loader {
            required property Item box
            required property Item tapArea

            objectName: "themeTint"
            anchors.fill: box
            active: tapArea.tinted && !Theme.isDark && Theme.isEnabledEffects
            sourceComponent: VLEffect {
                source: box
                colorization: 1.0
                colorizationColor: Theme.colorIconPrimary
            }
        }
    }

    // The badge's height, icon, padding, text pixel size and spacing
    readonly property var badgeSizes: ({
        "l": [DpiSettings.scaling(32), DpiSettings.scaling(16), DpiSettings.scaling(12), DpiSettings.fontScaling(14), DpiSettings.scaling(6)],
        "m": [DpiSettings.scaling(24), DpiSettings.scaling(12), DpiSettings.scaling(12), DpiSettings.fontScaling(12), DpiSettings.scaling(4)],
        "s": [DpiSettings.scaling(16), DpiSettings.scaling(12), DpiSettings.scaling(8), DpiSettings.fontScaling(10), DpiSettings.scaling(4)],
        "xs": [DpiSettings.scaling(12), DpiSettings.scaling(12), DpiSettings.scaling(8), DpiSettings.fontScaling(10), DpiSettings.scaling(4)]
    })

    // The badge's icon size, margin, text pixel size and spacing where neither its view nor the
    // size table gives them, and its text colour outside the type table
    readonly property var badgeDefaults: [DpiSettings.scaling(24), DpiSettings.scaling(24), DpiSettings.fontScaling(18),
        DpiSettings.scaling(12), Theme.colorTextButton]

    // A badge's icon slot, made only for an icon the badge names (VLBadge): the badge sizes it
    // and gives it its icon. The tint exists only while the theme's effects are on.
    readonly property Component badgeIcon: Component {
        Item {
            id: slot
            property string source

            Image {
                id: icon
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                source: slot.source
                sourceSize: Qt.size(slot.width, slot.height)
            }

            Loader {
                objectName: "vlbadge.icon_tint_loader"
                anchors.fill: parent
                active: Theme.isEnabledEffects
                sourceComponent: VLEffect {
                    objectName: "vlbadge.icon_tint"
                    source: icon
                    colorization: 1.0
                    colorizationColor: Theme.colorTextButton
                }
            }
        }
    }

    // The badge's fill and text colour
    readonly property var badgeTypes: ({
        "primary": [Theme.colorBrand, Theme.colorTextButton],
        "secondary": [Theme.colorGreen, Theme.colorTextButton],
        "attention": [Theme.colorRed, Theme.colorTextButton],
        "warning": [Theme.colorOrange, Theme.colorTextButton],
        "system": [Theme.colorBackgroundMain, Theme.colorTextPrimary],
        "selected": [Theme.colorSelected, Theme.colorTextButton],
        "info": [Theme.colorBackgroundAdditive, Theme.colorTextPrimary],
        "default": [Theme.colorBackgroundLight, Theme.colorTextButton]
    })
}
