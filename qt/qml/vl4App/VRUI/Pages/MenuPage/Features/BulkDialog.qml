import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The quantity of an item sold by weight or measure. The action that adds the item waits for the
// answer: the dialog is left by a valid quantity (the action closes it), by cancel or by Escape.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property string currency: ""
    property string errorText: ""
    property alias weight: weightInput.cash

    signal addClicked(double count)

    // The first key typed replaces the preset quantity.
    function resetDialog() {
        errorText = ""
        weightInput.resetInput = true
    }

    function confirm() {
        const count = parseFloat(weight.replace(",", "."))
        if (!isFinite(count) || count === 0) {
            errorText = qsTr("Введите корректный вес")
            return
        }
        addClicked(count)
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    margins: DpiSettings.scaling(8)
    width: DpiSettings.scaling(356)
    height: content.height
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2
    header: Item {}
    background: Item {}

    onOpened: resetDialog()

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    contentItem: Item {
        Column {
            id: content
            width: parent.width

            Rectangle {
                id: card
                width: parent.width
                height: inner.height + DpiSettings.scaling(16)
                color: Theme.colorBackgroundBasic
                radius: DpiSettings.scaling(12)

                Column {
                    id: inner
                    x: DpiSettings.scaling(8)
                    y: DpiSettings.scaling(8)
                    width: card.width - DpiSettings.scaling(16)

                    NumpadInput {
                        id: weightInput
                        objectName: "bulk_dialog.input"
                        width: parent.width
                        color: Theme.colorBackgroundMain
                        title: qsTr("Количество")
                        currency: root.currency
                        numpad: keypad
                        // A refused quantity is said under the number, not by a button that
                        // seems dead.
                        footerInputText: root.errorText
                        footerInputColor: Theme.colorRed
                    }

                    Column {
                        anchors.horizontalCenter: parent.horizontalCenter

                        Item {
                            width: 1
                            height: DpiSettings.scaling(40)
                        }

                        Numpad {
                            id: keypad
                            objectName: "bulk_dialog.numpad"
                        }

                        Item {
                            width: 1
                            height: DpiSettings.scaling(17)
                        }
                    }

                    Item {
                        width: 1
                        height: DpiSettings.scaling(24)
                    }
                }
            }

            DialogFooter {
                objectName: "bulk_dialog.footer"
                width: parent.width
                barHeight: DpiSettings.scaling(90)
                color: Theme.colorBackgroundBasic
                acceptObjectName: "bulk_dialog.accept_button"
                onAccepted: root.confirm()
                onRejected: root.reject()
            }
        }
    }
}
