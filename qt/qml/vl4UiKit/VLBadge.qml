import QtQuick
import vl4UiKit

// A pill-shaped status plate: text with optional icons before and after it. Made by the thousand
// inside list delegates, so the plate holds only its text and the two icon loaders, and the rules
// of its looks (the type's fill and text colour, the size's height and lengths, the row of icons
// and text centred on the plate) live in its layout (BadgeLayout), set straight on the items
// rather than through Bindings and a binding per rule. A size or type in the table wins over the
// instance's own values; outside the table they count. The icon slots create nothing while no
// icon is given.
Rectangle {
    id: root

    property alias afterIcon: content.afterIcon
    property alias beforeIcon: content.beforeIcon
    property alias contentWidth: content.contentWidth
    property alias iconSize: content.iconSize
    property alias margin: content.margin
    property alias pixelSize: content.pixelSize
    property alias size: content.size
    property alias sizeStyle: content.sizeStyle
    property alias spacing: content.spacing
    property alias text: label.text
    property alias textColor: content.textColor
    property alias type: content.type
    property alias typeStyle: content.typeStyle
    property alias view: content.size

    // No border: the plate draws none, and a border named here would cost every badge a pen.
    color: Theme.colorBrand
    radius: height / 2
    width: contentWidth

    BadgeLayout {
        id: content
        objectName: "vlbadge.content"

        Loader {
            objectName: "vlbadge.before_icon"
            active: false
            visible: false
        }

        // A plain Text in the kit's typeface, which is what a Label takes from the terminal's
        // window, and a Label costs a good deal more to create. Its colour is the layout's.
        Text {
            id: label
            objectName: "vlbadge.text"
            text: "Badges"
            textFormat: Text.PlainText
            font.family: content.fontFamily
            font.pixelSize: content.pixelSize
        }

        Loader {
            objectName: "vlbadge.after_icon"
            active: false
            visible: false
        }
    }
}
