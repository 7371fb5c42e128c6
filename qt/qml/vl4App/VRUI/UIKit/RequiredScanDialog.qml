import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4App
import vl4UiKit

// Asks for the marking code on the package of a marked item. It reads no code itself: the waiter
// continues (where allowed) or closes it, and the answer goes back through the dialog's binding.
Dialog {
    id: root

    property string acceptText: qsTr("Продолжить без сканирования")
    property bool enabledSkipScan: false
    property string errorText: ""
    property string text: qsTr("Отсканируйте DataMatrix, размещенный на упаковке")

    // The error line as shown: every opening starts without one, while errorText itself keeps
    // whatever a host bound to it, so that an error written later still appears.
    property string shownErrorText: ""

    signal skipScanClicked()

    parent: Overlay.overlay
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2
    width: DpiSettings.scaling(324)
    height: card.height + (enabledSkipScan ? DpiSettings.scaling(72) : 0)
    modal: true
    dim: true
    padding: 0
    background: Item {}

    onErrorTextChanged: shownErrorText = errorText
    onAboutToShow: shownErrorText = ""

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: ApplicationWindow.contentItem
        }
    }

    contentItem: Item {
        Rectangle {
            id: card
            objectName: "requiredscan.card"
            width: root.width
            height: column.height + DpiSettings.scaling(48)
            radius: DpiSettings.scaling(12)
            color: Theme.colorBackgroundPrimary

            Column {
                id: column
                x: DpiSettings.scaling(24)
                y: DpiSettings.scaling(24)
                width: card.width - DpiSettings.scaling(48)
                spacing: DpiSettings.scaling(24)

                Label {
                    objectName: "requiredscan.text"
                    width: column.width
                    text: root.text
                    textFormat: Text.PlainText
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(16)
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                }

                AnimatedImage {
                    objectName: "requiredscan.picture"
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: DpiSettings.scaling(220)
                    fillMode: Image.PreserveAspectFit
                    source: Theme.isDark ? "qrc:/icons/scan-markcode.svg" : "qrc:/icons/scan-markcode-gray.svg"
                }

                Label {
                    objectName: "requiredscan.error"
                    width: column.width
                    visible: text !== ""
                    text: root.shownErrorText
                    textFormat: Text.PlainText
                    color: Theme.colorRed
                    font.pixelSize: DpiSettings.fontScaling(14)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }

        ImageButton {
            objectName: "requiredscan.close_button"
            x: root.width - width - DpiSettings.scaling(12)
            y: DpiSettings.scaling(12)
            size: "xxs"
            type: "clear"
            source: "qrc:/icons/exit-white.svg"
            onClicked: root.reject()
        }

        DialogFooter {
            objectName: "requiredscan.footer"
            width: root.width
            y: root.height - height
            visible: root.enabledSkipScan
            color: Theme.colorBackgroundPrimary
            acceptText: root.acceptText
            visibleReject: false
            onAccepted: root.skipScanClicked()
        }
    }
}
