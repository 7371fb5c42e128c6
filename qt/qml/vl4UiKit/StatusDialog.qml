pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// The kit's modal message box: status icon, title, body and the footer's
// buttons. The core reports the outcome of an action through the instance
// named "main.status_dialog" by calling show().
Dialog {
    id: root

    property string acceptText: qsTr("Продолжить")
    property string acceptType: "secondary"
    property var backgroundItem: ApplicationWindow.contentItem
    property string body: ""
    // A free slot for the creator; the dialog never reads it.
    property var callback
    property bool enableAccept: true
    property string iconSource: ""
    property bool isError: false
    property string text: ""
    property bool visibleAccept: true
    property bool visibleCancel: true
    property bool visibleFooter: true

    function show(title, body, isError = true) {
        root.text = title
        root.body = body
        root.isError = isError
        root.open()
    }

    parent: Overlay.overlay
    closePolicy: Popup.NoAutoClose
    modal: true
    dim: true
    padding: 0
    width: Math.min(DpiSettings.scaling(384), (parent ? parent.width : 0) - DpiSettings.scaling(16))
    height: content.implicitHeight
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2
    background: Item {}

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    contentItem: Column {
        id: content
        width: root.width
        spacing: 0

        Rectangle {
            id: card
            objectName: "statusdialog.card"
            width: parent.width
            height: textColumn.height + DpiSettings.scaling(48)
            color: Theme.colorBackgroundPrimary
            radius: DpiSettings.scaling(12)

            Column {
                id: textColumn
                x: DpiSettings.scaling(24)
                y: DpiSettings.scaling(24)
                width: card.width - DpiSettings.scaling(48)
                spacing: DpiSettings.scaling(10)

                Image {
                    objectName: "statusdialog.icon"
                    width: DpiSettings.scaling(32)
                    height: DpiSettings.scaling(32)
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: root.iconSource !== "" ? root.iconSource
                          : root.isError ? "qrc:/vl4uikit/icons/attention-red.svg"
                                         : "qrc:/vl4uikit/icons/attention-green.svg"
                }

                Item {
                    width: parent.width
                    height: DpiSettings.scaling(1)
                }

                // Titles and bodies carry messages and names from outside:
                // plain text, so markup neither restyles the card nor loads images.
                Label {
                    objectName: "statusdialog.title"
                    width: parent.width
                    text: root.text
                    textFormat: Text.PlainText
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(18)
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                Label {
                    objectName: "statusdialog.body"
                    width: parent.width
                    text: root.body
                    textFormat: Text.PlainText
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(14)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }

        DialogFooter {
            id: footer
            acceptText: root.acceptText
            acceptType: root.acceptType
            enableAccept: root.enableAccept
            fullWidthAccept: !root.visibleCancel
            visible: root.visibleFooter
            visibleAccept: root.visibleAccept
            visibleReject: root.visibleCancel
            onAccepted: root.accept()
            onRejected: root.reject()
        }
    }
}
