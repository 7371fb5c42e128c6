import QtQuick
import QtQuick.Controls.Basic

// A printer of another terminal of the point, read only: the owning terminal and whether it is
// online in the header, and what the printer is and prints for in the body.
DeviceCardFrame {
    id: root

    required property int index
    required name
    required property string uuid
    required property string type
    required property string ownerTerminalName
    required property int terminalUserId
    required property bool isOnline
    required property var purposes

    function typeNameFormat(type) {
        switch (type) {
        case "pos": return qsTr("Чековый принтер")
        case "system": return qsTr("Системный принтер")
        case "zpl": return qsTr("Принтер этикеток")
        case "kkt": return qsTr("Принтер ККТ")
        }
        return type
    }

    iconSource: "qrc:/vl4uikit/icons/terminal-gray.svg"
    standardLeftGroup: false
    editable: false
    expansionGated: false
    colorTextHonoured: false
    bodyEndSpacer: false
    infoRows: [
        { "key": qsTr("Терминал"), "value": ownerTerminalName !== "" ? ownerTerminalName : qsTr("ID %1").arg(terminalUserId) },
        { "key": qsTr("Тип"), "value": typeNameFormat(type) },
        { "key": qsTr("Печатает"), "value": purposes ? Array.from(purposes).join(", ") : "",
          "visible": !!purposes && purposes.length > 0 }
    ]

    Row {
        id: leftGroup
        width: root.width - DpiSettings.scaling(150)
        height: root.shortHeight

        Item { width: DpiSettings.scaling(8); height: 1 }

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: DpiSettings.scaling(20)
            height: DpiSettings.scaling(20)
            sourceSize: Qt.size(width, height)
            source: root.iconSource
        }

        Item { width: DpiSettings.scaling(8); height: 1 }

        Label {
            objectName: "remoteprinter.name"
            y: leftGroup.height / 2 - height / 2
            text: root.name
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.bold: true
        }

        Item { width: DpiSettings.scaling(16); height: 1 }

        Label {
            objectName: "remoteprinter.kind"
            y: leftGroup.height / 2 - height / 2
            text: root.typeNameFormat(root.type)
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
            font.bold: true
        }

        Item {
            id: gap
            width: Math.max(0, leftGroup.width - x - terminalBadge.width - DpiSettings.scaling(24))
            height: 1
        }

        Item { width: DpiSettings.scaling(16); height: 1 }

        VLBadge {
            id: terminalBadge
            objectName: "remoteprinter.terminal_badge"
            anchors.verticalCenter: parent.verticalCenter
            size: "m"
            type: "info"
            text: root.ownerTerminalName !== "" ? qsTr("Терминал: %1").arg(root.ownerTerminalName) : qsTr("Другой терминал")
        }

        Item { width: DpiSettings.scaling(16); height: 1 }

        VLBadge {
            objectName: "remoteprinter.status_badge"
            anchors.verticalCenter: parent.verticalCenter
            size: "m"
            type: root.isOnline ? "secondary" : "attention"
            text: root.isOnline ? qsTr("В сети") : qsTr("Не в сети")
        }
    }
}
