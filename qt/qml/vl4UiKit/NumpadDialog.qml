pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// A modal dialog asking for a quantity on the keypad; an accepted non-zero
// entry is reported through closeClicked(count).
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property string currency: ""
    property alias input: amountField
    property string inputTitle: qsTr("Количество")
    property alias numpad: keypad
    property string textWarning: ""
    property bool visibleWarning: false

    signal closeClicked(double count)

    modal: true
    dim: true
    padding: 0
    margins: DpiSettings.scaling(8)
    parent: Overlay.overlay
    width: DpiSettings.scaling(356)
    height: content.implicitHeight
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2
    background: Item {}
    header: Item {}

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    // A fresh entry never starts under the warning of an earlier one.
    onOpened: {
        visibleWarning = false
        amountField.resetInput = true
    }
    onClosed: amountField.cash = ""

    contentItem: Column {
        id: content
        width: root.width
        spacing: 0

        Rectangle {
            id: panel
            width: parent.width
            height: innerColumn.height + DpiSettings.scaling(16)
            color: Theme.colorBackgroundBasic
            radius: DpiSettings.scaling(12)

            Column {
                id: innerColumn
                x: DpiSettings.scaling(8)
                y: DpiSettings.scaling(8)
                width: panel.width - DpiSettings.scaling(16)
                spacing: 0

                NumpadInput {
                    id: amountField
                    color: Theme.colorBackgroundMain
                    currency: root.currency
                    numpad: keypad
                    title: root.inputTitle
                    width: parent.width
                }

                Item {
                    width: 1
                    height: DpiSettings.scaling(24)
                }

                Label {
                    objectName: "numpaddialog.warning"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.visibleWarning ? root.textWarning : " "
                    color: Theme.colorRedNeutral
                    font.pixelSize: DpiSettings.fontScaling(16)
                    font.weight: Font.DemiBold
                }

                Numpad {
                    id: keypad
                    anchors.horizontalCenter: parent.horizontalCenter
                }

                Item {
                    width: 1
                    height: DpiSettings.scaling(32)
                }
            }
        }

        DialogFooter {
            color: Theme.colorBackgroundBasic
            barHeight: DpiSettings.scaling(90)
            width: parent.width
            onAccepted: {
                const cash = amountField.cash
                const count = parseFloat(cash.replace(",", "."))
                if (cash === "" || count === 0 || isNaN(count)) {
                    root.visibleWarning = true
                    return
                }
                root.closeClicked(count)
                root.close()
            }
            onRejected: root.close()
        }
    }
}
