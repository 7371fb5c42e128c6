import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// Modal dialog for one free text (a comment): a card with the title and a text area, and the
// two-button footer. It only reports the answer; its user opens, reads and closes it.
Dialog {
    id: root

    property Item backgroundItem: T.ApplicationWindow.contentItem ? T.ApplicationWindow.contentItem
                                                                : (T.Overlay.overlay ? T.Overlay.overlay.parent : null)
    // The most the text area takes, 1024 unless the user sets another (see VLTextArea).
    property alias maxLength: textArea.maxLength
    property string placeholderText: ""
    property alias text: textArea.text
    // See VLTextArea: a stored text goes in by loadText() and comes back untouched by textToSave.
    readonly property alias textToSave: textArea.textToSave

    function loadText(value) {
        textArea.loadText(value);
    }

    parent: T.Overlay.overlay
    modal: true
    dim: true
    width: parent ? parent.width - DpiSettings.scaling(24) : 0
    height: parent ? parent.height / 2 : 0
    x: DpiSettings.scaling(12)
    y: DpiSettings.scaling(12)

    background: Item {}
    header: Item {}

    T.Overlay.modal: Rectangle {
        color: "#AA000000"

        DialogBlur {
            source: root.backgroundItem
        }
    }

    contentItem: Column {
        Rectangle {
            id: card
            objectName: "card"
            width: root.availableWidth
            height: root.availableHeight - footer.height - DpiSettings.scaling(16)
            radius: DpiSettings.scaling(12)
            color: Theme.colorBackgroundPrimary

            Label {
                id: titleLabel
                objectName: "title"
                x: DpiSettings.scaling(24)
                y: DpiSettings.scaling(24)
                width: card.width - DpiSettings.scaling(48)
                wrapMode: Text.Wrap
                text: root.title
                color: Theme.colorTextPrimary
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }

            VLTextArea {
                id: textArea
                objectName: "textArea"
                x: DpiSettings.scaling(24)
                // Below the title, however many lines it takes.
                y: Math.max(DpiSettings.scaling(64), titleLabel.y + titleLabel.height + DpiSettings.scaling(16))
                width: card.width - DpiSettings.scaling(48)
                height: card.height - y - DpiSettings.scaling(20)
                areaHeight: height
                placeholderText: root.placeholderText
            }
        }

        DialogFooter {
            id: footer
            objectName: "footer"
            width: root.availableWidth
            barHeight: DpiSettings.scaling(72)
            acceptText: qsTr("Сохранить")
            color: Theme.colorBackgroundPrimary
            radius: DpiSettings.scaling(12)
            onAccepted: root.accepted()
            onRejected: {
                textArea.clearArea();
                root.rejected();
            }
        }
    }
}
