import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit

// A modal choice from one drop-down list. Accepting hands on the chosen row's "idRole" and leaves
// the dialog open: whoever listens to acceptClicked closes it. Cancel rejects and closes. Until the
// waiter chooses a row or accepts, the list stands on the model's first row, whatever it is by then;
// what he chose or accepted stays chosen when the dialog opens again.
Dialog {
    id: root

    property string text: ""
    property var model
    property string textRole: "nameRole"
    property string acceptText: qsTr("Продолжить")
    property string acceptType: "secondary"
    property bool visibleCancel: true
    property var backgroundItem: ApplicationWindow.contentItem

    signal acceptClicked(var idRole)

    function show(title, body, isError = true) {
        root.text = title
    }

    parent: Overlay.overlay
    // Not modal while its list is open. Qt Quick 6.4 lets no mouse wheel through to a pop-up opened
    // over a modal one: the overlay offers each wheel to the open pop-ups from the top, and the modal
    // dialog under the list took it, so the list of tables stood still under the wheel and scrolled
    // only when dragged. Meanwhile the dimming beside the dialog holds what the modality holds
    // otherwise: the presses, the wheel and the hover of the page beneath.
    modal: !combo.popup.visible
    dim: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    width: Math.min(DpiSettings.scaling(384), (parent ? parent.width : 0) - DpiSettings.scaling(16))
    // At least its usual 200, and as high as its card and footer need with large text.
    height: Math.max(200, contentItem.implicitHeight)
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2
    background: Item {}

    // The same dimming, modal or not.
    Overlay.modal: dimming
    Overlay.modeless: dimming

    Component {
        id: dimming

        Rectangle {
            color: "#AA000000"
            DialogBlur {
                source: root.backgroundItem
            }
            // A press here closes the open list, as a press beside a list does, and goes no further.
            MouseArea {
                anchors.fill: parent
                enabled: !root.modal
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: (wheel) => { wheel.accepted = true }
            }
        }
    }

    contentItem: Column {
        width: root.width

        Rectangle {
            id: card
            width: parent.width
            height: inner.height + DpiSettings.scaling(48)
            color: Theme.colorBackgroundSecondary
            radius: DpiSettings.scaling(12)

            Column {
                id: inner
                x: DpiSettings.scaling(24)
                y: DpiSettings.scaling(24)
                width: card.width - DpiSettings.scaling(48)
                spacing: DpiSettings.scaling(10)

                Label {
                    objectName: "comboboxdialog.title"
                    width: parent.width
                    // Never lower than its text, which a large font over a small scale would push
                    // into the list below.
                    height: Math.max(DpiSettings.scaling(20), implicitHeight)
                    text: root.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(16)
                    font.weight: Font.Bold
                }

                VLComboBox {
                    id: combo
                    objectName: "comboboxdialog.combo"
                    // Across the card, as high as its choice needs.
                    width: parent.width
                    backgroundColor: Theme.colorBackgroundMain
                    model: root.model
                    textRole: root.textRole
                    valueRole: "idRole"
                }

                Item {
                    width: parent.width
                    height: DpiSettings.scaling(1)
                }
            }
        }

        DialogFooter {
            acceptText: root.acceptText
            acceptType: root.acceptType
            fullWidthAccept: !root.visibleCancel
            onAccepted: {
                combo.holdEntry()
                root.acceptClicked(combo.currentValue)
            }
            onRejected: root.reject()
        }
    }
}
