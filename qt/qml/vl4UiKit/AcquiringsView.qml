import QtQuick
import QtQuick.Controls.Basic

// The terminal's acquiring terminals as a panel of device cards over a footer with "Добавить".
// The panel forwards the cards' requests with the row's uuid, and its name for a removal.
Item {
    id: root

    required property var model
    readonly property int count: list.count

    signal actionClicked(string uuid, string action)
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
            objectName: "acquiringsview.list"
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(64)
            width: panel.width - 2 * x
            height: panel.height - y - DpiSettings.scaling(8)
            clip: true
            currentIndex: -1
            interactive: contentHeight > height
            model: root.model

            delegate: AcquiringDelegate {
                id: card
                width: list.width
                onActionClicked: (uuid, type) => root.actionClicked(uuid, type)
                onEditClicked: root.editClicked(card.uuid)
                onRemoveClicked: root.removeClicked(card.uuid, card.name)
            }
        }
    }

    Footer {
        width: root.width
        y: root.height - height
        color: Theme.colorBackgroundBasic

        TextButton {
            objectName: "acquiringsview.add_button"
            x: parent.width - width - DpiSettings.scaling(24)
            anchors.verticalCenter: parent.verticalCenter
            size: "l"
            type: "secondary"
            text: qsTr("Добавить")
            onClicked: root.addClicked()
        }
    }
}
