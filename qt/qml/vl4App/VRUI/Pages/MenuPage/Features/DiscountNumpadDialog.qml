import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// A free discount (money or whole percent) or a free price, typed on the keypad and checked while
// it is typed. The resulting price comes from the host's binding, which recomputes it from every
// change of the text and the percent switch; the dialog shows it and checks against it.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property alias cash: inputField.cash
    property string currency: ""
    property int footerPrice: 0
    property string footerText: ""
    property bool isOnlyPriceInput: false
    property alias isPercent: inputField.isPercent
    required property int priceAfter
    required property int priceBefore
    property string type: ""

    readonly property alias input: inputField
    readonly property alias numpad: keypad

    // What is typed, in roubles (or percent), as the kit reads a keypad's money; not a number when the
    // amount is refused (beyond the largest a receipt may hold).
    readonly property real inputValue: {
        const hundredths = MoneyFormatter.typedKopecks(cash, false)
        return hundredths < 0 ? NaN : hundredths / 100
    }
    readonly property string inputError: {
        if (cash === "")
            return ""
        if (!isFinite(inputValue))
            return qsTr("Введите корректное значение")
        if (isPercent && inputValue > 100)
            return qsTr("Скидка не может превышать 100 %")
        if (isPercent && !Number.isInteger(inputValue))
            return qsTr("Введите целое число процентов")
        if (priceAfter < 0)
            return qsTr("Скидка больше цены позиции")
        if (type === "free_price" && priceAfter < footerPrice)
            return qsTr("Минимальная цена: %1 %2").arg(UiUtils.formatMoney(footerPrice)).arg(currency)
        return ""
    }
    readonly property bool inputValid: cash !== "" && inputError === ""

    function money(kopecks) {
        return qsTr("%1 %2").arg(UiUtils.formatMoney(kopecks)).arg(currency)
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    width: Math.min(DpiSettings.scaling(356), (parent ? parent.width : 0) - DpiSettings.scaling(24))
    height: Math.min(heading.height + body.height + DpiSettings.scaling(24) + footerBar.height,
                     (parent ? parent.height : 0) - DpiSettings.scaling(24))
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2

    // A free price arrives as the current price, in kopecks (digits only) or already in roubles
    // ("250,00"); it is shown in roubles and the first digit typed replaces it.
    function showStartingValue() {
        if (cash !== "" && type === "free_price") {
            inputField.isOldCash = true
            if (/^[0-9]+$/.test(cash))
                cash = (Number(cash) / 100).toFixed(2).replace(".", ",")
        }
    }

    // The open keypad starts over from the value and unit handed to it, as a closing and a new opening would
    // leave it: nothing typed before, nor the percent switch, stays.
    function restartWith(value, percent) {
        inputField.reset()
        cash = value
        isPercent = percent
        showStartingValue()
    }

    onOpened: showStartingValue()
    onClosed: {
        cash = ""
        inputField.reset()
    }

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

    header: Label {
        id: heading
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        padding: DpiSettings.scaling(16)
        font.bold: true
        font.pixelSize: DpiSettings.fontScaling(18)
        color: Theme.colorTextPrimary
    }

    component SummaryRow: Column {
        id: summaryRow
        property string caption
        property string value
        property color valueColor: Theme.colorTextPrimary
        property string valueObjectName

        width: parent ? parent.width : 0
        spacing: DpiSettings.scaling(8)

        VLDivider {
            width: parent.width
        }

        // The value beside its caption while both fit with a gap, else under it at the right.
        Item {
            readonly property bool beside: captionLabel.implicitWidth + DpiSettings.scaling(8) + valueLabel.implicitWidth <= width
            width: parent.width
            height: beside ? Math.max(DpiSettings.scaling(24), captionLabel.implicitHeight, valueLabel.implicitHeight)
                           : captionLabel.implicitHeight + valueLabel.implicitHeight

            Label {
                id: captionLabel
                y: parent.beside ? (parent.height - height) / 2 : 0
                text: summaryRow.caption
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(14)
            }

            Label {
                id: valueLabel
                objectName: summaryRow.valueObjectName
                anchors.right: parent.right
                y: parent.beside ? (parent.height - height) / 2 : captionLabel.implicitHeight
                text: summaryRow.value
                color: summaryRow.valueColor
                font.bold: true
                font.pixelSize: DpiSettings.fontScaling(14)
            }
        }
    }

    contentItem: Flickable {
        objectName: "discount_numpad.content"
        contentWidth: width
        contentHeight: body.height
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        Item {
            id: body
            width: parent.width
            height: column.height + DpiSettings.scaling(4)

            Column {
                id: column
                x: DpiSettings.scaling(16)
                y: DpiSettings.scaling(4)
                width: body.width - DpiSettings.scaling(32)
                spacing: DpiSettings.scaling(16)

                DiscountNumpadInput {
                    id: inputField
                    objectName: "discount_numpad.input"
                    width: parent.width
                    color: Theme.colorBackgroundMain
                    title: root.isOnlyPriceInput ? qsTr("Цена позиции") : qsTr("Размер скидки")
                    currency: root.currency
                    footerPrice: root.footerPrice
                    footerText: root.footerText
                    isOnlyPriceInput: root.isOnlyPriceInput
                    type: root.type
                    numpad: keypad
                }

                Label {
                    objectName: "discount_numpad.error_label"
                    width: parent.width
                    visible: root.inputError !== ""
                    text: root.inputError
                    wrapMode: Text.WordWrap
                    color: Theme.colorRed
                    font.pixelSize: DpiSettings.fontScaling(12)
                }

                Numpad {
                    id: keypad
                    objectName: "discount_numpad.numpad"
                    anchors.horizontalCenter: parent.horizontalCenter
                    keySize: DpiSettings.scaling(52)
                    columnSpacing: DpiSettings.scaling(20)
                    rowSpacing: DpiSettings.scaling(14)
                    enableComma: root.isOnlyPriceInput || !root.isPercent
                }

                Column {
                    width: parent.width
                    spacing: DpiSettings.scaling(8)

                    SummaryRow {
                        caption: qsTr("Текущая цена")
                        value: root.money(root.priceBefore)
                        valueObjectName: "discount_numpad.price_before_label"
                    }

                    SummaryRow {
                        visible: !root.isOnlyPriceInput
                        caption: root.isPercent ? qsTr("Скидка") : qsTr("Сумма скидки")
                        value: root.isPercent ? qsTr("%1 %").arg(root.cash === "" ? "0" : root.cash)
                                              : root.money(Math.max(0, MoneyFormatter.typedKopecks(root.cash)))
                        valueObjectName: "discount_numpad.discount_label"
                    }

                    SummaryRow {
                        caption: root.isOnlyPriceInput ? qsTr("Новая цена") : qsTr("Цена со скидкой")
                        value: root.money(root.priceAfter)
                        valueColor: Theme.colorGreen
                        valueObjectName: "discount_numpad.result_label"
                    }
                }
            }
        }
    }

    footer: DialogFooter {
        id: footerBar
        objectName: "discount_numpad.footer"
        color: Theme.colorBackgroundBasic
        acceptText: qsTr("Применить")
        acceptObjectName: "discount_numpad.accept_button"
        enableAccept: root.inputValid
        // The action closes the dialog once it has taken the value.
        onAccepted: if (root.inputValid) root.accepted()
        onRejected: root.reject()
    }
}
