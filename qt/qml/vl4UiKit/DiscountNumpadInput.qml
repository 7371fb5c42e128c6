import QtQuick
import QtQuick.Controls.Basic

// The value field of the discount and free-price keypad. It has no keys of its own: it listens to
// the keypad handed over in `numpad` and keeps the typed text as it stands; parsing and limits are
// the owner's.
Rectangle {
    id: root

    property string cash: ""
    required property string currency
    property int footerPrice: 0
    property string footerText: ""
    property bool isOldCash: false
    property bool isOnlyPriceInput: false
    property bool isPercent: false
    required property Item numpad
    // At most six whole digits, so a price or discount typed here always fits the kopeck amount
    // it becomes.
    readonly property var reg: /^[0-9]{1,6}([,.][0-9]{0,2})?$/
    required property string title
    property string type: ""

    readonly property bool showFooter: type === "free_price" && footerText !== ""

    function addNumber(number) {
        if (isOldCash) {
            cash = ""
            isOldCash = false
        }
        const candidate = cash + String(number)
        if (!reg.test(candidate))
            return
        cash = candidate
        if (cash === "0")
            cash = "0,"
    }

    function popNumber() {
        if (isOldCash)
            isOldCash = false
        cash = cash.slice(0, -1)
    }

    function reset() {
        isPercent = false
        isOldCash = false
    }

    // The value's line stands under the title and the footer under the value, each as high as
    // its text at the font scale: with large text the field grows instead of laying one over
    // the other.
    readonly property real valueY: Math.max(DpiSettings.scaling(36), titleLabel.y + titleLabel.height + DpiSettings.scaling(4))
    readonly property real valueHeight: Math.max(DpiSettings.scaling(28), valueLabel.implicitHeight)

    color: Theme.colorBackgroundPrimary
    radius: DpiSettings.scaling(8)
    width: parent ? parent.width : 0
    height: showFooter ? Math.max(DpiSettings.scaling(96), footerRow.y + footerRow.height + DpiSettings.scaling(12))
                       : Math.max(DpiSettings.scaling(80), valueY + valueHeight + DpiSettings.scaling(16))

    Connections {
        target: root.numpad
        ignoreUnknownSignals: true
        function onNumpadClicked(num) { root.addNumber(num) }
        function onCommaClicked() { root.addNumber(",") }
        function onDeleteClicked() { root.popNumber() }
    }

    Label {
        id: titleLabel
        objectName: "discount_numpad.title"
        x: DpiSettings.scaling(20)
        y: DpiSettings.scaling(12)
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(12)
        textFormat: Text.PlainText
        text: root.title
    }

    Row {
        id: valueRow
        x: DpiSettings.scaling(20)
        y: root.valueY
        height: root.valueHeight
        spacing: DpiSettings.scaling(6)
        width: root.width - DpiSettings.scaling(40) - (unitSwitch.visible ? unitSwitch.width + DpiSettings.scaling(12) : 0)

        Label {
            id: valueLabel
            objectName: "discount_numpad.value"
            height: parent.height
            width: Math.max(0, valueRow.width - (unitLabel.visible ? unitLabel.width + valueRow.spacing : 0))
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: Theme.colorBrand
            font.pixelSize: DpiSettings.fontScaling(24)
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
            text: root.cash === "" ? "0" : root.cash
        }

        Label {
            id: unitLabel
            objectName: "discount_numpad.unit"
            height: parent.height
            verticalAlignment: Text.AlignBottom
            color: Theme.colorTextDisable
            font.pixelSize: DpiSettings.fontScaling(14)
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
            text: root.isPercent ? "%" : root.currency
            visible: root.isOnlyPriceInput
        }
    }

    Row {
        id: footerRow
        objectName: "discount_numpad.footer"
        x: DpiSettings.scaling(20)
        y: Math.max(DpiSettings.scaling(68), root.valueY + root.valueHeight + DpiSettings.scaling(4))
        height: DpiSettings.scaling(16)
        spacing: DpiSettings.scaling(5)
        visible: root.showFooter

        Label {
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.colorTextDisable
            font.pixelSize: DpiSettings.fontScaling(12)
            textFormat: Text.PlainText
            text: qsTr("%1:").arg(root.footerText)
        }

        Label {
            objectName: "discount_numpad.footer_price"
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.colorRed
            font.pixelSize: DpiSettings.fontScaling(12)
            textFormat: Text.PlainText
            text: qsTr("%1 %2").arg(UiUtils.formatMoney(root.footerPrice)).arg(root.currency)
        }
    }

    Row {
        id: unitSwitch
        objectName: "discount_numpad.unit_switch"
        height: root.valueHeight
        spacing: DpiSettings.scaling(12)
        y: root.valueY
        x: root.width - width - DpiSettings.scaling(16)
        visible: !root.isOnlyPriceInput

        VLRadioButton {
            objectName: "discount_numpad.money_mode"
            text: root.currency
            checked: !root.isPercent
            autoExclusive: false
            checkable: false
            mirror: true
            spacing: DpiSettings.scaling(4)
            font.pixelSize: DpiSettings.fontScaling(14)
            height: parent.height
            onClicked: root.isPercent = false
        }

        VLRadioButton {
            objectName: "discount_numpad.percent_mode"
            text: "%"
            checked: root.isPercent
            autoExclusive: false
            checkable: false
            mirror: true
            spacing: DpiSettings.scaling(4)
            font.pixelSize: DpiSettings.fontScaling(14)
            height: parent.height
            onClicked: root.isPercent = true
        }
    }
}
