import QtQuick
import QtQuick.Controls.Basic

// The terminal's scanners as a panel of device cards over a footer with "Добавить". The panel
// forwards the cards' requests, adding the row's name to a removal, and changes nothing itself.
Item {
    id: root

    required property var model
    readonly property int count: list.count

    signal actionClicked(string uuid, string type)
    signal editClicked(string uuid)
    signal removeClicked(string uuid, string name)
    signal addClicked()

    Rectangle {
        id: panel
        width: root.width
        height: root.height - DpiSettings.scaling(104)
        radius: DpiSettings.scaling(12)
        color: Theme.colorBackgroundBasic

        Label {
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(24)
            text: qsTr("Доступные устройства")
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.weight: Font.DemiBold
        }

        ListView {
            id: list
            objectName: "scannersview.list"
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(64)
            width: panel.width - 2 * x
            height: panel.height - y - DpiSettings.scaling(8)
            clip: true
            currentIndex: -1
            interactive: contentHeight > height
            model: root.model

            delegate: ScannerDelegate {
                id: card
                width: list.width
                onActionClicked: (uuid, type) => root.actionClicked(uuid, type)
                onEditClicked: uuid => root.editClicked(uuid)
                onRemoveClicked: uuid => root.removeClicked(uuid, card.name)
            }
        }
    }

    Footer {
        width: root.width
        y: root.height - height
        color: Theme.colorBackgroundBasic

        TextButton {
            objectName: "scannersview.add_button"
            x: parent.width - width - DpiSettings.scaling(24)
            anchors.verticalCenter: parent.verticalCenter
            size: "l"
            type: "secondary"
            text: qsTr("Добавить")
            onClicked: root.addClicked()
        }
    }
}
