import QtQuick
import QtQuick.Controls.Basic

// The queue of fiscal-register commands: one row per command, at most one expanded, and a retry
// of the commands that may be sent again. Retrying and refreshing are the host's.
Rectangle {
    id: root

    required property var model

    signal backClicked()
    signal repeatTaskClicked(string uuid)

    color: Theme.colorBackgroundBasic
    radius: DpiSettings.scaling(8)

    Row {
        id: headerRow
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(24)
        spacing: DpiSettings.scaling(8)

        ImageButton {
            objectName: "kkttaskmanager.back_button"
            anchors.verticalCenter: parent.verticalCenter
            size: "xs"
            enabledColor: Theme.colorBackgroundMain
            source: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-back-white.svg"
                                 : "qrc:/vl4uikit/icons/arrow-back-gray.svg"
            onClicked: root.backClicked()
        }

        Label {
            height: headerRow.height
            text: qsTr("Диспетчер команд")
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.weight: Font.DemiBold
            verticalAlignment: Text.AlignVCenter
        }
    }

    ListView {
        id: list
        objectName: "kkttaskmanager.list"
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(76)
        width: root.width - DpiSettings.scaling(40)
        height: root.height - y
        clip: true
        interactive: contentHeight > height
        currentIndex: -1
        model: root.model
        header: Item {
            width: list.width
            height: DpiSettings.scaling(60)

            Row {
                anchors.fill: parent

                Repeater {
                    model: [qsTr("Дата и время"), qsTr("Имя ККТ"), qsTr("Задача"), qsTr("Статус")]

                    Label {
                        required property string modelData
                        width: list.width / 5
                        height: parent.height
                        leftPadding: DpiSettings.scaling(4)
                        text: modelData
                        color: Theme.colorTextSecondary
                        font.pixelSize: DpiSettings.fontScaling(14)
                        font.bold: true
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }

            VLDivider {
                y: parent.height - 1
                width: parent.width
                height: 1
            }
        }
        delegate: KktTaskDelegate {
            width: list.width
            onClicked: list.currentIndex = list.currentIndex === index ? -1 : index
            onRepeatClicked: uuid => root.repeatTaskClicked(uuid)
        }
    }
}
