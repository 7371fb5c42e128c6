import QtQuick
import QtQuick.Controls.Basic

// A pill-shaped status plate: text with optional icons before and after it. Made in large numbers
// inside list delegates, so the type and size tables ride on plain Bindings (no states) and the
// icon slots create nothing while no icon is given.
Rectangle {
    id: root

    property string afterIcon: ""
    property string beforeIcon: ""
    readonly property real contentWidth: 2 * margin + content.width
    property int iconSize: DpiSettings.scaling(24)
    property int margin: DpiSettings.scaling(24)
    property int pixelSize: DpiSettings.fontScaling(18)
    property string size: "l"
    readonly property var sizeStyle: {
        switch (size) {
        case "l": return [DpiSettings.scaling(32), DpiSettings.scaling(16), DpiSettings.scaling(12), DpiSettings.fontScaling(14), DpiSettings.scaling(6)]
        case "m": return [DpiSettings.scaling(24), DpiSettings.scaling(12), DpiSettings.scaling(12), DpiSettings.fontScaling(12), DpiSettings.scaling(4)]
        case "s": return [DpiSettings.scaling(16), DpiSettings.scaling(12), DpiSettings.scaling(8), DpiSettings.fontScaling(10), DpiSettings.scaling(4)]
        case "xs": return [DpiSettings.scaling(12), DpiSettings.scaling(12), DpiSettings.scaling(8), DpiSettings.fontScaling(10), DpiSettings.scaling(4)]
        }
        return null
    }
    property int spacing: DpiSettings.scaling(12)
    property string text: "Badges"
    property color textColor: Theme.colorTextButton
    property string type: "secondary"
    readonly property var typeStyle: {
        switch (type) {
        case "primary": return [Theme.colorBrand, Theme.colorTextButton]
        case "secondary": return [Theme.colorGreen, Theme.colorTextButton]
        case "attention": return [Theme.colorRed, Theme.colorTextButton]
        case "warning": return [Theme.colorOrange, Theme.colorTextButton]
        case "system": return [Theme.colorBackgroundMain, Theme.colorTextPrimary]
        case "selected": return [Theme.colorSelected, Theme.colorTextButton]
        case "info": return [Theme.colorBackgroundAdditive, Theme.colorTextPrimary]
        case "default": return [Theme.colorBackgroundLight, Theme.colorTextButton]
        }
        return null
    }
    property alias view: root.size

    color: Theme.colorBrand
    border.color: Theme.colorBrand
    border.width: DpiSettings.scaling(0)
    radius: height / 2
    width: contentWidth

    Binding { target: root; property: "color"; value: root.typeStyle ? root.typeStyle[0] : undefined; when: root.typeStyle !== null }
    Binding { target: root; property: "textColor"; value: root.typeStyle ? root.typeStyle[1] : undefined; when: root.typeStyle !== null }
    Binding { target: root; property: "height"; value: root.sizeStyle ? root.sizeStyle[0] : undefined; when: root.sizeStyle !== null }
    Binding { target: root; property: "iconSize"; value: root.sizeStyle ? root.sizeStyle[1] : undefined; when: root.sizeStyle !== null }
    Binding { target: root; property: "margin"; value: root.sizeStyle ? root.sizeStyle[2] : undefined; when: root.sizeStyle !== null }
    Binding { target: root; property: "pixelSize"; value: root.sizeStyle ? root.sizeStyle[3] : undefined; when: root.sizeStyle !== null }
    Binding { target: root; property: "spacing"; value: root.sizeStyle ? root.sizeStyle[4] : undefined; when: root.sizeStyle !== null }

    Component {
        id: iconComponent
        Item {
            id: slot
            property string source
            width: root.iconSize
            height: root.iconSize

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

    Row {
        id: content
        objectName: "vlbadge.content"
        x: root.width / 2 - width / 2
        y: root.height / 2 - height / 2
        spacing: root.spacing

        Loader {
            objectName: "vlbadge.before_icon"
            anchors.verticalCenter: parent.verticalCenter
            active: root.beforeIcon !== ""
            visible: active
            sourceComponent: iconComponent
            onLoaded: item.source = Qt.binding(function () { return root.beforeIcon })
        }

        Label {
            objectName: "vlbadge.text"
            anchors.verticalCenter: parent.verticalCenter
            color: root.textColor
            text: root.text
            textFormat: Text.PlainText
            font.pixelSize: root.pixelSize
        }

        Loader {
            objectName: "vlbadge.after_icon"
            anchors.verticalCenter: parent.verticalCenter
            active: root.afterIcon !== ""
            visible: active
            sourceComponent: iconComponent
            onLoaded: item.source = Qt.binding(function () { return root.afterIcon })
        }
    }
}
