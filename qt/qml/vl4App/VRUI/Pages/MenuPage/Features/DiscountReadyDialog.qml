pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// One of the point's ready discounts for an item or the whole order. The dialog only reports the
// chosen id; the estimate after the discount comes from the host, which passes every change of the
// selection on to the binding that prices it.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property string currency: ""
    property int discountId: 0
    property int discountSize: 0
    property string discountType: ""
    property var model: []
    required property int priceAfter
    required property int priceBefore
    property string subtitle: qsTr("Выберите скидку для позиции")

    signal applyDiscount(int discountId)

    function resetSelection() {
        discountId = 0
        discountSize = 0
        discountType = ""
    }

    // 1250 hundredths read 12.5 %.
    function amountText(calcType, percent, sum) {
        if (calcType === "percent")
            return qsTr("%1 %").arg(percent / 100)
        return qsTr("%1 %2").arg(UiUtils.formatMoney(sum)).arg(currency)
    }

    readonly property int shownRows: Math.max(1, Math.min(4, list.count))

    title: qsTr("Готовая скидка")
    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    width: Math.min(DpiSettings.scaling(356), (parent ? parent.width : 0) - DpiSettings.scaling(24))
    height: Math.min(heading.height + footerBar.height + summary.height + DpiSettings.scaling(32)
                     + shownRows * DpiSettings.scaling(72),
                     (parent ? parent.height : 0) - DpiSettings.scaling(24))
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2

    onAboutToShow: resetSelection()

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    background: Rectangle {
        color: Theme.colorBackgroundBasic
        radius: DpiSettings.scaling(12)
    }

    header: Item {
        id: heading
        height: headingColumn.height + DpiSettings.scaling(32)

        Column {
            id: headingColumn
            x: DpiSettings.scaling(16)
            y: DpiSettings.scaling(16)
            width: parent.width - DpiSettings.scaling(32)
            spacing: DpiSettings.scaling(6)

            Label {
                width: parent.width
                text: root.title
                wrapMode: Text.Wrap
                font.bold: true
                font.pixelSize: DpiSettings.fontScaling(18)
                color: Theme.colorTextPrimary
            }

            Label {
                width: parent.width
                text: root.subtitle
                wrapMode: Text.Wrap
                font.pixelSize: DpiSettings.fontScaling(12)
                color: Theme.colorTextSecondary
            }
        }
    }

    contentItem: Item {
        ListView {
            id: list
            objectName: "discount_ready_dialog.view"
            x: DpiSettings.scaling(16)
            width: parent.width - DpiSettings.scaling(32)
            height: Math.max(0, summary.y - DpiSettings.scaling(24))
            spacing: DpiSettings.scaling(8)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.model
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }

            delegate: Rectangle {
                id: row
                // The roles id, name, calcType, percent and sum; "id" cannot name a property.
                required property var model
                readonly property int discountId: model.id
                readonly property string calcType: model.calcType
                readonly property bool selected: root.discountId === row.discountId

                objectName: "discount_ready_dialog.row_" + row.discountId
                width: ListView.view.width
                height: DpiSettings.scaling(64)
                radius: DpiSettings.scaling(8)
                border.width: DpiSettings.scaling(1)
                border.color: selected ? Theme.colorBrand : Theme.colorStrokeDark
                color: selected ? Theme.colorSelected : Theme.colorBackgroundSecondary

                Rectangle {
                    id: mark
                    x: DpiSettings.scaling(12)
                    anchors.verticalCenter: parent.verticalCenter
                    width: DpiSettings.scaling(20)
                    height: width
                    radius: width / 2
                    border.width: DpiSettings.scaling(1)
                    border.color: row.selected ? Theme.colorBrand : Theme.colorTextDisable
                    color: row.selected ? Theme.colorBrand : "transparent"

                    Rectangle {
                        anchors.centerIn: parent
                        visible: row.selected
                        width: DpiSettings.scaling(8)
                        height: width
                        radius: width / 2
                        color: Theme.colorTextButton
                    }
                }

                Label {
                    x: mark.x + mark.width + DpiSettings.scaling(12)
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, amount.x - DpiSettings.scaling(8) - x)
                    text: row.model.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: DpiSettings.fontScaling(14)
                    color: Theme.colorTextPrimary
                }

                Label {
                    id: amount
                    objectName: "discount_ready_dialog.amount"
                    x: row.width - width - DpiSettings.scaling(12)
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.amountText(row.calcType, row.model.percent, row.model.sum)
                    font.bold: true
                    font.pixelSize: DpiSettings.fontScaling(16)
                    color: row.selected ? Theme.colorBrand : Theme.colorGreen
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        root.discountId = row.discountId
                        root.discountType = row.calcType
                        root.discountSize = row.calcType === "percent" ? row.model.percent : row.model.sum
                    }
                }
            }

            Label {
                objectName: "discount_ready_dialog.empty"
                anchors.centerIn: parent
                width: parent.width
                visible: list.count === 0
                text: qsTr("Нет доступных скидок")
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(14)
            }
        }

        Column {
            id: summary
            x: DpiSettings.scaling(16)
            y: parent.height - height - DpiSettings.scaling(12)
            width: parent.width - DpiSettings.scaling(32)
            spacing: DpiSettings.scaling(8)

            VLDivider {
                width: parent.width
            }

            Label {
                objectName: "discount_ready_dialog.price_before"
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Текущая цена: %1 %2").arg(UiUtils.formatMoney(root.priceBefore)).arg(root.currency)
                font.pixelSize: DpiSettings.fontScaling(12)
                color: Theme.colorTextSecondary
            }

            Label {
                objectName: "discount_ready_dialog.price_after"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.discountId > 0
                      ? qsTr("Со скидкой: ~ %1 %2").arg(UiUtils.formatMoney(root.priceAfter)).arg(root.currency)
                      : qsTr("Скидка не выбрана")
                font.bold: true
                font.pixelSize: DpiSettings.fontScaling(16)
                color: root.priceAfter < 0 ? Theme.colorRed : Theme.colorTextPrimary
            }
        }
    }

    footer: DialogFooter {
        id: footerBar
        objectName: "discount_ready_dialog.footer"
        barHeight: DpiSettings.scaling(72)
        color: Theme.colorBackgroundBasic
        acceptText: qsTr("Применить")
        acceptObjectName: "discount_ready_dialog.accept_button"
        enableAccept: root.discountId > 0 && root.priceAfter >= 0
        onAccepted: root.applyDiscount(root.discountId)
        onRejected: root.reject()
    }
}
