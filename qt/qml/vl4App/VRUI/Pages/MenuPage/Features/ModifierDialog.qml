// No bound component behaviour here: under it this Qt creates no section headings at all.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The modifiers of one item, for a new item or one already in the order. Every touch goes
// straight into the modifier model, which keeps the groups' rules; the dialog only answers accept
// or reject, and the waiting action reads the choices from the model.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property string currency: ""
    property var filterModelRecipe
    property bool isCreateItem: true

    function parseGroup(json) {
        try {
            return JSON.parse(json) || {}
        } catch (e) {
            return {}
        }
    }

    function groupTitle(json) {
        const group = parseGroup(json)
        if (group.typeName === "remove")
            return qsTr("Состав")
        if (group.groupName)
            return group.groupName
        return group.typeName === "change" ? qsTr("Замены") : qsTr("Добавки")
    }

    function groupLimit(json) {
        const group = parseGroup(json)
        return group.maxSteps > 0 ? qsTr("Максимальное количество: %1").arg(group.maxSteps) : ""
    }

    readonly property real overlayHeight: parent ? parent.height : 0

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    width: Math.min(DpiSettings.scaling(356), (parent ? parent.width : 0) - DpiSettings.scaling(24))
    height: Math.min(list.count > 6 ? DpiSettings.scaling(600)
                                    : heading.height + list.contentHeight + DpiSettings.scaling(16) + footerBar.height,
                     overlayHeight - DpiSettings.scaling(24))
    x: ((parent ? parent.width : 0) - width) / 2
    y: (overlayHeight - height) / 2

    // One heading per modifier group; the key carries the group's type, number and limit.
    Component {
        id: sectionHeading

        Item {
            id: sectionHeader
            required property string section
            readonly property string limit: root.groupLimit(section)

            width: list.width
            height: limit !== "" ? DpiSettings.scaling(48) : DpiSettings.scaling(28)

            Label {
                objectName: "modifier_dialog.group_title"
                y: DpiSettings.scaling(6)
                width: parent.width
                text: root.groupTitle(sectionHeader.section)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: DpiSettings.fontScaling(12)
                color: Theme.colorTextSecondary
            }

            Label {
                objectName: "modifier_dialog.group_limit"
                y: DpiSettings.scaling(22)
                visible: sectionHeader.limit !== ""
                text: sectionHeader.limit
                font.pixelSize: DpiSettings.fontScaling(12)
                color: Theme.colorTextSecondary
            }
        }
    }

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            objectName: "modifier_dialog.blur"
            source: root.backgroundItem
        }
    }

    background: Rectangle {
        color: Theme.colorBackgroundBasic
        radius: DpiSettings.scaling(12)
    }

    header: Item {
        id: heading
        height: DpiSettings.scaling(76)

        Label {
            x: DpiSettings.scaling(16)
            y: DpiSettings.scaling(16)
            width: heading.width - DpiSettings.scaling(64)
            text: qsTr("Модификаторы внутри позиции")
            wrapMode: Text.Wrap
            font.pixelSize: DpiSettings.fontScaling(12)
            color: Theme.colorTextSecondary
        }

        Label {
            objectName: "modifier_dialog.item_name"
            x: DpiSettings.scaling(16)
            y: DpiSettings.scaling(36)
            width: heading.width - DpiSettings.scaling(64)
            text: root.filterModelRecipe ? root.filterModelRecipe.itemName : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: DpiSettings.fontScaling(18)
            font.weight: Font.DemiBold
            color: Theme.colorTextPrimary
        }

        ImageButton {
            objectName: "modifier_dialog.close"
            x: heading.width - width - DpiSettings.scaling(8)
            y: DpiSettings.scaling(8)
            size: "xs"
            type: "clear"
            source: Theme.isDark ? "qrc:/icons/exit-white.svg" : "qrc:/icons/exit-gray.svg"
            onClicked: root.reject()
        }
    }

    contentItem: Item {
        id: contentArea

        ListView {
            id: list
            objectName: "modifier_dialog.view"
            x: DpiSettings.scaling(16)
            width: contentArea.width - DpiSettings.scaling(32)
            height: contentArea.height - DpiSettings.scaling(8)
            spacing: DpiSettings.scaling(8)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.filterModelRecipe ? root.filterModelRecipe : []
            // Rows waiting to be read again for this opening are not chosen from.
            enabled: !root.filterModelRecipe || root.filterModelRecipe.ready !== false

            ScrollBar.vertical: ScrollBar {
                objectName: "modifier_dialog.scroll_bar"
                parent: contentArea
                x: list.x + list.width + DpiSettings.scaling(4)
                y: list.y
                height: list.height
                policy: ScrollBar.AsNeeded
            }

            section.property: "groupName"
            section.criteria: ViewSection.FullString
            section.delegate: sectionHeading

            delegate: RecipeDelegate {
                id: choice
                width: ListView.view.width
                isCheckedState: choice.model.isChecked
                quantityState: choice.model.quantity
                onChangeCheck: (check) => { choice.model.isChecked = check }
                onChangeQty: (value) => { choice.model.quantity = value }
            }
        }
    }

    footer: Rectangle {
        id: footerBar
        color: Theme.colorBackgroundBasic
        radius: DpiSettings.scaling(12)
        height: summary.implicitHeight + DpiSettings.scaling(72)

        Label {
            id: summary
            objectName: "modifier_dialog.summary"
            x: DpiSettings.scaling(16)
            y: DpiSettings.scaling(14)
            width: footerBar.width - DpiSettings.scaling(32)
            text: root.filterModelRecipe ? root.filterModelRecipe.summaryText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: DpiSettings.fontScaling(12)
            color: Theme.colorTextSecondary
        }

        TextButton {
            objectName: "modifier_dialog.accept"
            x: DpiSettings.scaling(16)
            y: summary.y + summary.implicitHeight + DpiSettings.scaling(12)
            width: footerBar.width - DpiSettings.scaling(32)
            size: "s"
            type: "secondary"
            text: root.isCreateItem
                  ? qsTr("В заказ %1 %2").arg(UiUtils.formatMoney(root.filterModelRecipe
                                                                  ? root.filterModelRecipe.totalPrice || 0 : 0))
                                        .arg(root.currency)
                  : qsTr("Сохранить")
            onClicked: root.accept()
        }
    }
}
