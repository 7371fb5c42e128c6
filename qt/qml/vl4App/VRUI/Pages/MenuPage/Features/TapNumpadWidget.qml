import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// How many litres of the chosen keg go into the order: typed on the keypad or built from the
// preset steps, checked against what is left in the keg when applied.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property alias cash: inputField.cash
    property string currency: ""
    property real maximumQuantity: Infinity

    readonly property var presets: [
        { "key": "+0.3", "value": 0.3 },
        { "key": "+0.5", "value": 0.5 },
        { "key": "+1", "value": 1 },
        { "key": "+1.5", "value": 1.5 }
    ]

    signal nextClicked(real quantityInput)

    function typedQuantity() {
        const text = inputField.cash.replace(",", ".")
        return text === "" ? 0 : Number(text)
    }

    // The general form with six significant digits: 17.7 stays 17.7, 50 stays 50.
    function litres(value) {
        return String(Number(value.toPrecision(6)))
    }

    function validate() {
        const quantity = typedQuantity()
        if (!isFinite(quantity) || quantity <= 0) {
            inputField.footerInputText = qsTr("Введите объем")
            inputField.footerInputColor = Theme.colorRed
            return false
        }
        if (quantity > maximumQuantity) {
            inputField.footerInputText = qsTr("В кеге осталось %1 л").arg(litres(maximumQuantity))
            inputField.footerInputColor = Theme.colorRed
            return false
        }
        return true
    }

    // The error line stays across the keypad's own closing and reopening, as the waiter comes back
    // to the same keg's volume; whoever starts the choice for another keg forgets it here.
    function clearError() {
        inputField.footerInputText = ""
    }

    function applyPreset(step) {
        inputField.footerInputText = ""
        inputField.cash = (typedQuantity() + step).toFixed(2).replace(".", ",")
    }

    function apply() {
        if (!validate())
            return
        nextClicked(typedQuantity())
        inputField.cash = ""
    }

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

    contentItem: Item {
        Flickable {
            objectName: "tap_numpad.content"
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
                height: column.height + DpiSettings.scaling(16)
                color: Theme.colorBackgroundBasic
                radius: DpiSettings.scaling(12)

                Column {
                    id: column
                    x: DpiSettings.scaling(8)
                    y: DpiSettings.scaling(8)
                    width: panel.width - DpiSettings.scaling(16)
                    spacing: DpiSettings.scaling(24)

                    NumpadInput {
                        id: inputField
                        objectName: "tap_numpad.input"
                        width: parent.width
                        color: Theme.colorBackgroundMain
                        title: qsTr("Добавить в чек, л")
                        currency: ""
                        numpad: keypad
                    }

                    Numpad {
                        id: keypad
                        objectName: "tap_numpad.numpad"
                        anchors.horizontalCenter: parent.horizontalCenter
                        onNumpadClicked: inputField.footerInputText = ""
                    }

                    NumpadPresett {
                        objectName: "tap_numpad.presets"
                        width: parent.width - DpiSettings.scaling(92)
                        anchors.horizontalCenter: parent.horizontalCenter
                        model: root.presets
                        onClicked: (num) => root.applyPreset(num)
                    }
                }
            }
        }

        DialogFooter {
            id: footerBar
            objectName: "tap_numpad.footer"
            width: parent.width
            barHeight: DpiSettings.scaling(90)
            color: Theme.colorBackgroundBasic
            acceptText: qsTr("Применить")
            acceptObjectName: "tap_numpad.accept_button"
            onAccepted: root.apply()
            onRejected: root.reject()
        }
    }
}
