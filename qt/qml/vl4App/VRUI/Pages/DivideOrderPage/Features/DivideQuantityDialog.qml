import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// How many units of one position move to the new order. The dialog only collects a whole number
// and hands the typed text back; the page's controller checks it, applies it and closes the dialog.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.window ? ApplicationWindow.window.contentItem : null
    property string cash: ""
    property string errorText: ""
    property string footerText: ""
    property string itemName: ""
    property string measurement: ""

    readonly property alias input: inputField
    readonly property alias numpad: keypad

    signal submitted(string text)

    parent: Overlay.overlay
    modal: true
    dim: true
    padding: 0
    margins: DpiSettings.scaling(8)
    width: Math.min((parent ? parent.width : 0) - DpiSettings.scaling(16), DpiSettings.scaling(356))
    height: content.implicitHeight
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2

    // The pre-filled count is shown whole; the first digit typed replaces it.
    onAboutToShow: {
        inputField.cash = root.cash
        inputField.resetInput = true
    }
    onClosed: inputField.cash = ""

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    header: Item {}
    background: Item {}

    TextMetrics {
        id: titleMetrics
        font.pixelSize: DpiSettings.fontScaling(12)
        elide: Text.ElideRight
        elideWidth: inputField.width - DpiSettings.scaling(40)
        text: root.itemName
    }

    contentItem: Column {
        id: content
        width: root.width

        Rectangle {
            width: parent.width
            height: inner.height + DpiSettings.scaling(16)
            color: Theme.colorBackgroundBasic
            radius: DpiSettings.scaling(12)

            Column {
                id: inner
                x: DpiSettings.scaling(8)
                y: DpiSettings.scaling(8)
                width: parent.width - DpiSettings.scaling(16)

                NumpadInput {
                    id: inputField
                    objectName: "divideorderpage.quantity_input"
                    width: parent.width
                    color: Theme.colorBackgroundMain
                    currency: root.measurement
                    footerInputText: root.footerText
                    footerInputColor: Theme.colorTextSecondary
                    isBigCurrencyInput: true
                    numpad: keypad
                    title: titleMetrics.elidedText
                    reg: /^[1-9]{1}[0-9]{0,3}$/
                }

                Item {
                    width: parent.width
                    height: DpiSettings.scaling(24)

                    Label {
                        objectName: "divideorderpage.quantity_error"
                        anchors.centerIn: parent
                        text: root.errorText
                        textFormat: Text.PlainText
                        color: Theme.colorRedNeutral
                        font.pixelSize: DpiSettings.fontScaling(16)
                        font.weight: Font.DemiBold
                    }
                }

                Numpad {
                    id: keypad
                    objectName: "divideorderpage.quantity_numpad"
                    anchors.horizontalCenter: parent.horizontalCenter
                    enableComma: false
                }

                Item {
                    width: parent.width
                    height: DpiSettings.scaling(32)
                }
            }
        }

        DialogFooter {
            width: parent.width
            barHeight: DpiSettings.scaling(90)
            color: Theme.colorBackgroundBasic
            acceptText: qsTr("Применить")
            acceptObjectName: "divideorderpage.quantity_accept_button"
            onAccepted: root.submitted(inputField.cash)
            onRejected: root.reject()
        }
    }
}
