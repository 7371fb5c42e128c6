import QtQuick
import QtQuick.Controls.Basic

// The terminal's printers and, under them, the printers of the point's other terminals, as one
// scrolling page of device cards over a footer with the print manager and "Добавить". The panel
// forwards the local cards' requests with the row's uuid (and name for a removal); the other
// terminals' cards only expand.
Item {
    id: root

    required property var model
    property var remoteModel: []
    property bool visibleTaskManagerButton: true

    signal actionClicked(string uuid, string action)
    signal editClicked(string uuid)
    signal removeClicked(string uuid, string name)
    signal taskManagerClicked()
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

        Flickable {
            id: area
            objectName: "printersview.area"
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(64)
            width: panel.width - DpiSettings.scaling(48)
            height: panel.height - DpiSettings.scaling(64) - DpiSettings.scaling(8)
            clip: true
            contentWidth: width
            contentHeight: column.height
            interactive: contentHeight > height

            Column {
                id: column
                width: area.width

                ListView {
                    objectName: "printerwidget.printersview"
                    width: column.width
                    height: contentHeight
                    interactive: false
                    currentIndex: -1
                    model: root.model

                    delegate: PrinterDelegate {
                        id: card
                        width: ListView.view.width
                        onActionClicked: type => root.actionClicked(card.uuid, type)
                        onEditClicked: root.editClicked(card.uuid)
                        onRemoveClicked: root.removeClicked(card.uuid, card.name)
                    }
                }

                ListView {
                    objectName: "printerwidget.remoteprintersview"
                    width: column.width
                    height: contentHeight
                    interactive: false
                    currentIndex: -1
                    model: root.remoteModel

                    delegate: RemotePrinterDelegate {
                        width: ListView.view.width
                    }
                }
            }
        }
    }

    Footer {
        width: root.width
        y: root.height - height
        color: Theme.colorBackgroundBasic

        Row {
            x: parent.width - width - DpiSettings.scaling(24)
            height: parent.height
            spacing: DpiSettings.scaling(24)

            TextButton {
                objectName: "printersview.task_manager_button"
                anchors.verticalCenter: parent.verticalCenter
                size: "l"
                type: "stroke"
                text: qsTr("Диспетчер печати")
                visible: root.visibleTaskManagerButton
                onClicked: root.taskManagerClicked()
            }

            TextButton {
                objectName: "printersview.add_button"
                anchors.verticalCenter: parent.verticalCenter
                size: "l"
                type: "secondary"
                text: qsTr("Добавить")
                onClicked: root.addClicked()
            }
        }
    }
}
