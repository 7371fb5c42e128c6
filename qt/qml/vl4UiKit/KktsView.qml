import QtQuick
import QtQuick.Controls.Basic

// The terminal's fiscal registers and, under them, those of the point's other terminals, as one
// scrolling page of device cards over a footer with the command manager and "Добавить". The panel
// forwards the local cards' requests with the row's uuid (and name for a removal); the other
// terminals' cards only expand.
Item {
    id: root

    required property var model
    required property var remoteModel

    signal editClicked(string uuid)
    signal removeClicked(string uuid, string name)
    signal openShiftClicked(string uuid)
    signal closeShiftClicked(string uuid)
    signal ofdDiagnosticsClicked(string uuid)
    signal xReportClicked(string uuid)
    signal massOperationClicked(string uuid)
    signal syncTime(string uuid)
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
            objectName: "kktsview.area"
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
                    objectName: "kktwidget.kktview"
                    width: column.width
                    height: contentHeight
                    interactive: false
                    currentIndex: -1
                    model: root.model

                    delegate: KktDelegate {
                        id: card
                        width: ListView.view.width
                        onEditClicked: uuid => root.editClicked(uuid)
                        onRemoveClicked: uuid => root.removeClicked(uuid, card.name)
                        onOpenShiftClicked: root.openShiftClicked(card.uuid)
                        onCloseShiftClicked: root.closeShiftClicked(card.uuid)
                        onOfdDiagnosticsClicked: root.ofdDiagnosticsClicked(card.uuid)
                        onXReportClicked: root.xReportClicked(card.uuid)
                        onMassOperationClicked: root.massOperationClicked(card.uuid)
                        onSyncTime: root.syncTime(card.uuid)
                    }
                }

                ListView {
                    objectName: "kktwidget.remotekktview"
                    width: column.width
                    height: contentHeight
                    interactive: false
                    currentIndex: -1
                    model: root.remoteModel

                    delegate: RemoteKktDelegate {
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
                objectName: "kktsview.task_manager_button"
                anchors.verticalCenter: parent.verticalCenter
                size: "l"
                type: "stroke"
                text: qsTr("Диспетчер команд")
                onClicked: root.taskManagerClicked()
            }

            TextButton {
                objectName: "settingspage.button_add"
                anchors.verticalCenter: parent.verticalCenter
                size: "l"
                type: "secondary"
                text: qsTr("Добавить")
                onClicked: root.addClicked()
            }
        }
    }
}
