import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The keg on the chosen tap: what it is, how much is left, its marking code, and the volume the
// waiter is about to add with its price. The keg dialog fills and drives it.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property string currency: ""
    property bool isHoreca: false
    property string kegUuid: ""
    property string markcode: ""
    property string markcodeDescription: ""
    property string markcodeStatus: ""
    property string menuDescription: ""
    property string menuName: ""
    property int price: 0
    property real quantity: 0
    property real quantityInput: 0
    property int rottedAt: 0
    property string tapName: ""
    property real usedQuantity: 0

    readonly property real remainingQuantity: quantity - usedQuantity
    readonly property bool canAdd: quantityInput > 0 && quantityInput <= remainingQuantity
    // Half a kopeck rounds up.
    readonly property real total: Math.round(price * quantityInput)

    signal acceptClicked()
    signal quantityEditClicked()

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    margins: DpiSettings.scaling(8)
    width: Math.min(DpiSettings.scaling(356), (parent ? parent.width : 0) - DpiSettings.scaling(16))
    height: Math.min(panel.height + footerBar.height, (parent ? parent.height : 0) - DpiSettings.scaling(16))
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2
    header: Item {}
    background: Item {}

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    component InfoRow: Item {
        id: infoRow
        property string caption
        property string value
        property color valueColor: Theme.colorTextPrimary
        default property alias valueItems: valueSlot.data

        width: parent ? parent.width : 0
        height: DpiSettings.scaling(40)

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: infoRow.caption
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
        }

        Label {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: valueSlot.children.length === 0
            text: infoRow.value
            textFormat: Text.PlainText
            color: infoRow.valueColor
            font.pixelSize: DpiSettings.fontScaling(14)
            font.bold: true
        }

        Item {
            id: valueSlot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }

        VLDivider {
            width: parent.width
            anchors.bottom: parent.bottom
            color: Theme.colorStrokeDark
        }
    }

    contentItem: Item {
        Flickable {
            objectName: "tap_info.content"
            width: parent.width
            height: parent.height - footerBar.height
            contentWidth: width
            contentHeight: panel.height
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            Rectangle {
                id: panel
                width: parent.width
                height: column.height + DpiSettings.scaling(104)
                color: Theme.colorBackgroundBasic
                radius: DpiSettings.scaling(12)

                Column {
                    id: column
                    x: DpiSettings.scaling(24)
                    y: DpiSettings.scaling(24)
                    width: panel.width - DpiSettings.scaling(48)

                    Label {
                        objectName: "tap_info.menu_name"
                        width: parent.width
                        text: root.menuName
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.bold: true
                        font.pixelSize: DpiSettings.fontScaling(18)
                        color: Theme.colorTextPrimary
                    }

                    Label {
                        width: parent.width
                        text: root.menuDescription
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: DpiSettings.fontScaling(14)
                        color: Theme.colorTextSecondary
                    }

                    Item {
                        width: 1
                        height: DpiSettings.scaling(12)
                    }

                    InfoRow {
                        caption: qsTr("Кран")
                        value: root.tapName
                    }

                    InfoRow {
                        objectName: "tap_info.best_before"
                        caption: qsTr("Годен до")
                        // A keg without a known date is never refused as expired; it shows a dash.
                        value: root.rottedAt > 0 ? Qt.formatDate(new Date(root.rottedAt * 1000), "dd.MM.yyyy") : "—"
                        valueColor: Theme.colorTextSecondary
                    }

                    InfoRow {
                        objectName: "tap_info.volume"
                        caption: qsTr("Объем")
                        value: qsTr("%1 л").arg(String(Number(root.quantity.toPrecision(6))))
                    }

                    InfoRow {
                        caption: qsTr("Остаток")
                        KegLabel {
                            quantity: root.quantity
                            usedQuantity: root.usedQuantity
                        }
                    }

                    InfoRow {
                        caption: qsTr("Цена, л")
                        value: qsTr("%1 %2").arg(UiUtils.formatMoney(root.price)).arg(root.currency)
                    }

                    Column {
                        objectName: "tap_info.markcode_block"
                        width: parent.width
                        visible: root.markcode !== ""

                        Item {
                            width: 1
                            height: DpiSettings.scaling(12)
                        }

                        Label {
                            height: DpiSettings.scaling(32)
                            verticalAlignment: Text.AlignVCenter
                            text: qsTr("Код маркировки:")
                            color: Theme.colorTextPrimary
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }

                        Row {
                            height: DpiSettings.scaling(32)
                            spacing: DpiSettings.scaling(8)

                            MarkirovkaBadge {
                                objectName: "tap_info.check_badge"
                                anchors.verticalCenter: parent.verticalCenter
                                size: "s"
                                beforeText: root.isHoreca ? qsTr("Режим послабления: ") : qsTr("РР: ")
                                status: root.isHoreca ? "success" : root.markcodeStatus
                            }
                        }

                        Item {
                            width: 1
                            height: DpiSettings.scaling(8)
                        }

                        MarkirovkaLabel {
                            width: parent.width
                            markcode: root.markcode
                        }

                        Item {
                            width: 1
                            height: DpiSettings.scaling(16)
                        }

                        Flickable {
                            objectName: "tap_info.check_description"
                            width: parent.width
                            height: DpiSettings.scaling(40)
                            contentWidth: width
                            contentHeight: descriptionLabel.height
                            flickableDirection: Flickable.VerticalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true

                            Label {
                                id: descriptionLabel
                                width: parent.width
                                visible: !root.isHoreca
                                text: qsTr("РР: %1").arg(root.markcodeDescription)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: DpiSettings.fontScaling(14)
                                color: Theme.colorTextSecondary
                            }
                        }
                    }

                    Item {
                        width: 1
                        height: DpiSettings.scaling(12)
                    }

                    Label {
                        text: qsTr("Объем, л:")
                        font.pixelSize: DpiSettings.fontScaling(14)
                        color: Theme.colorTextSecondary
                    }

                    TextButton {
                        objectName: "select_keg.quantity_button"
                        width: parent.width
                        size: "s"
                        // The kit's "system" look, except its light text, which cannot be read on the
                        // light theme's pale fill; the type's own colours would override these.
                        type: ""
                        enabledColor: Theme.colorBackgroundAdditive
                        pressedColor: Theme.colorBackgroundAdditive
                        enabledTextColor: Theme.colorTextPrimary
                        pressedTextColor: Theme.colorTextPrimary
                        text: root.quantityInput > 0 ? String(root.quantityInput).replace(".", ",")
                                                     : qsTr("Введите объем")
                        onClicked: root.quantityEditClicked()
                    }
                }

                Item {
                    x: DpiSettings.scaling(24)
                    y: panel.height - DpiSettings.scaling(24) - height
                    width: column.width
                    height: DpiSettings.scaling(40)

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Итого")
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(14)
                    }

                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: DpiSettings.scaling(4)

                        Label {
                            objectName: "tap_info.total"
                            text: UiUtils.formatMoney(root.total)
                            color: Theme.colorTextPrimary
                            font.bold: true
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }

                        Label {
                            text: root.currency
                            textFormat: Text.PlainText
                            color: Theme.colorTextDisable
                            font.weight: Font.DemiBold
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }
                    }
                }
            }
        }

        DialogFooter {
            id: footerBar
            objectName: "tap_info.footer"
            width: parent.width
            barHeight: DpiSettings.scaling(90)
            color: Theme.colorBackgroundBasic
            acceptText: qsTr("Добавить")
            acceptObjectName: "tap_info.accept_button"
            enableAccept: root.canAdd
            onAccepted: root.acceptClicked()
            onRejected: root.reject()
        }
    }
}
