import QtQuick

// A pill-shaped status plate: text with optional icons before and after it. Made in large numbers
// inside list delegates, so the type and size tables are looked up in KitStyles and ride on two
// Bindings (no states), and the icon slots create nothing while no icon is given.
Rectangle {
    id: root

    property string afterIcon
    property string beforeIcon
    readonly property real contentWidth: 2 * margin + content.width
    property int iconSize: DpiSettings.scaling(24)
    property int margin: DpiSettings.scaling(24)
    property int pixelSize: DpiSettings.fontScaling(18)
    property string size: "l"
    readonly property var sizeStyle: {
        const row = KitStyles.badgeSizes[size]
        return Array.isArray(row) ? row : null
    }
    property int spacing: DpiSettings.scaling(12)
    property string text: "Badges"
    property color textColor: Theme.colorTextButton
    property string type: "secondary"
    readonly property var typeStyle: {
        const row = KitStyles.badgeTypes[type]
        return Array.isArray(row) ? row : null
    }
    property alias view: root.size

    // No border: the plate draws none, and a border named here would cost every badge a pen.
    color: Theme.colorBrand
    radius: height / 2
    width: contentWidth

    // A table key wins over the instance's own values; outside the table they count. The whole
    // sizes are rounded to the nearest pixel, as a value written through a Binding always was.
    Binding {
        when: root.typeStyle !== null
        root.color: root.typeStyle[0]
        root.textColor: root.typeStyle[1]
    }
    Binding {
        when: root.sizeStyle !== null
        root.height: root.sizeStyle[0]
        root.iconSize: Math.round(root.sizeStyle[1])
        root.margin: Math.round(root.sizeStyle[2])
        root.pixelSize: Math.round(root.sizeStyle[3])
        root.spacing: Math.round(root.sizeStyle[4])
    }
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

        // A plain Text in the kit's typeface, which is what a Label takes from the terminal's
        // window, and a Label costs a good deal more to create.
        Text {
            objectName: "vlbadge.text"
            anchors.verticalCenter: parent.verticalCenter
            color: root.textColor
            text: root.text
            textFormat: Text.PlainText
            font.family: KitFonts.onest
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
