import QtQuick
import QtQuick.Controls.Basic

// A fiscal register of another terminal of the point, read only: the owning terminal, the shift
// and whether it is online in the header, and the same facts as rows in the body.
DeviceCardFrame {
    id: root

    required property string deviceModel
    required property int index
    required property bool isOnline
    required property string legalEntityName
    required name
    required property string ownerTerminalName
    required property string serialNumber
    required property string shiftStateName
    required property int terminalUserId
    required property string uuid

    readonly property bool shiftShown: isOnline && shiftStateName !== ""

    function shiftStateNameFormat(shiftStateName) {
        switch (shiftStateName) {
        case "opened": return qsTr("Открыта")
        case "closed": return qsTr("Закрыта")
        case "expired": return qsTr("Смена истекла")
        }
        return shiftStateName
    }

    function shiftStateBadgeFormat(shiftStateName) {
        switch (shiftStateName) {
        case "opened": return "secondary"
        case "closed": return "attention"
        }
        return "warning"
    }

    iconSource: "qrc:/vl4uikit/icons/terminal-gray.svg"
    standardLeftGroup: false
    editable: false
    expansionGated: false
    colorTextHonoured: false
    bodyEndSpacer: false
    infoRows: [
        { "key": qsTr("Терминал"), "value": ownerTerminalName !== "" ? ownerTerminalName : qsTr("ID %1").arg(terminalUserId) },
        { "key": qsTr("Юрлицо"), "value": legalEntityName, "visible": legalEntityName !== "" },
        { "key": qsTr("Заводской номер ККТ"), "value": serialNumber, "visible": serialNumber !== "" },
        { "key": qsTr("Состояние смены"), "value": shiftStateNameFormat(shiftStateName), "visible": shiftShown }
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
            objectName: "remotekkt.name"
            y: leftGroup.height / 2 - height / 2
            text: root.name
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.bold: true
        }

        Item { width: DpiSettings.scaling(16); height: 1 }

        Label {
            objectName: "remotekkt.model"
            y: leftGroup.height / 2 - height / 2
            text: root.deviceModel
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
            font.bold: true
        }

        Item {
            width: Math.max(0, leftGroup.width - x - legalEntityBadge.width - terminalBadge.width - shiftBadge.width)
            height: 1
        }

        VLBadge {
            id: legalEntityBadge
            objectName: "remotekkt.legal_entity_badge"
            anchors.verticalCenter: parent.verticalCenter
            size: "m"
            type: "info"
            text: root.legalEntityName
            visible: root.legalEntityName !== ""
        }

        Item { width: DpiSettings.scaling(16); height: 1 }

        VLBadge {
            id: shiftBadge
            objectName: "remotekkt.shift_badge"
            anchors.verticalCenter: parent.verticalCenter
            size: "m"
            text: root.shiftStateNameFormat(root.shiftStateName)
            type: root.shiftStateBadgeFormat(root.shiftStateName)
            visible: root.shiftShown
        }

        Item { width: DpiSettings.scaling(16); height: 1; visible: root.shiftShown }

        VLBadge {
            id: terminalBadge
            objectName: "remotekkt.terminal_badge"
            anchors.verticalCenter: parent.verticalCenter
            size: "m"
            type: "info"
            text: root.ownerTerminalName !== "" ? qsTr("Терминал: %1").arg(root.ownerTerminalName) : qsTr("Другой терминал")
        }

        Item { width: DpiSettings.scaling(16); height: 1 }

        VLBadge {
            objectName: "remotekkt.online_badge"
            anchors.verticalCenter: parent.verticalCenter
            size: "m"
            type: root.isOnline ? "secondary" : "attention"
            text: root.isOnline ? qsTr("В сети") : qsTr("Не в сети")
        }
    }
}
