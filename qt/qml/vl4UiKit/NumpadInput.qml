import QtQuick
import QtQuick.Controls

// The amount field a keypad feeds: the typed number as text in `cash`, with
// "," as the decimal separator; a key is taken only while `reg` still matches.
Rectangle {
    id: root

    property string bottomText: ""
    property string cash: ""
    required property string currency
    property color footerInputColor: Theme.colorTextButton
    property string footerInputText: ""
    property string image: ""
    property bool isBigCurrencyInput: false
    required property Numpad numpad
    property var reg: /^[0-9]{0,5}[,.]{0,1}[0-9]{0,3}$/
    property bool resetInput: false
    required property string title

    signal imageClicked()

    function addNumber(number) {
        if (resetInput) {
            cash = ""
            resetInput = false
        }
        if (cash === "" && number === ",")
            addNumber("0")
        const candidate = cash + String(number)
        if (!reg.test(candidate))
            return
        cash = candidate
        if (cash === "0")
            cash = "0,"
    }

    function popNumber() {
        cash = cash.slice(0, -1)
    }

    color: Theme.colorBackgroundPrimary
    // Each line below the one above, however high large text makes it; the field grows with them.
    height: Math.max(DpiSettings.scaling(104),
                     (footerLabel.visible ? footerLabel.y + footerLabel.height : valueRow.y + valueRow.height) + DpiSettings.scaling(12))
    radius: DpiSettings.scaling(8)
    width: parent ? parent.width : 0

    Connections {
        target: root.numpad
        function onCommaClicked() { root.addNumber(",") }
        function onDeleteClicked() { root.popNumber() }
        function onNumpadClicked(num) { root.addNumber(num) }
    }

    Label {
        id: titleLabel
        x: DpiSettings.scaling(20)
        y: DpiSettings.scaling(16)
        text: root.title
        color: Theme.colorTextDisable
        font.pixelSize: DpiSettings.fontScaling(12)
    }

    Row {
        id: valueRow
        x: DpiSettings.scaling(20)
        y: Math.max(DpiSettings.scaling(36), titleLabel.y + titleLabel.height + DpiSettings.scaling(4))
        height: Math.max(DpiSettings.scaling(32), valueLabel.implicitHeight)
        spacing: DpiSettings.scaling(6)

        Label {
            id: valueLabel
            objectName: "numpadinput.value"
            height: parent.height
            text: root.cash
            color: Theme.colorBrand
            font.pixelSize: DpiSettings.fontScaling(24)
            font.weight: Font.DemiBold
            verticalAlignment: Text.AlignVCenter
        }

        Repeater {
            // Two identical unit labels, one per input size; the unit looks the same.
            model: [false, true]
            delegate: Label {
                required property bool modelData
                visible: root.isBigCurrencyInput === modelData
                height: parent.height
                text: root.currency
                color: Theme.colorBrand
                font.pixelSize: DpiSettings.fontScaling(24)
                font.weight: Font.DemiBold
                verticalAlignment: Text.AlignBottom
            }
        }
    }

    Label {
        id: footerLabel
        objectName: "numpadinput.footer"
        x: DpiSettings.scaling(20)
        y: Math.max(DpiSettings.scaling(72), valueRow.y + valueRow.height + DpiSettings.scaling(4))
        visible: root.footerInputText !== ""
        text: root.footerInputText
        color: root.footerInputColor
        font.pixelSize: DpiSettings.fontScaling(12)
    }

    Label {
        x: DpiSettings.scaling(20)
        y: DpiSettings.scaling(104)
        text: root.bottomText
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(12)
    }

    ImageButton {
        size: "l"
        type: "clear"
        source: root.image
        y: DpiSettings.scaling(22)
        x: root.width - width
        onClicked: root.imageClicked()
    }
}
