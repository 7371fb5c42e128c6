import QtQuick
import QtQuick.Controls.Basic

// One device found by the search: its kind with an icon, its address, and the connection's icon.
Rectangle {
    id: root

    required property string type
    required property string connectionType
    required property string ip
    required property int port
    required property string mac

    readonly property string deviceIcon: {
        switch (type) {
        case "Принтер": return "qrc:/vl4uikit/icons/printer-gray.svg"
        case "Ккт": return "qrc:/vl4uikit/icons/terminal-gray.svg"
        case "Эквайринг": return "qrc:/vl4uikit/icons/acquiring-gray.svg"
        case "Весы": return "qrc:/vl4uikit/icons/scale-gray.svg"
        default: return "qrc:/vl4uikit/icons/warning-gray.svg"
        }
    }
    readonly property string connectionIcon: connectionType === "ip"
                                             ? "qrc:/vl4uikit/icons/world-white.svg"
                                             : connectionType === "bluetooth"
                                               ? "qrc:/vl4uikit/icons/bluetooth-white.svg" : ""
    readonly property string addressText: connectionType === "ip"
                                          ? "IP: %1:%2".arg(ip).arg(port)
                                          : "%1 %2".arg(connectionType).arg(mac)

    width: parent ? parent.width : 0
    height: DpiSettings.scaling(64)
    color: Theme.colorBackgroundMain
    radius: DpiSettings.scaling(12)

    Row {
        x: DpiSettings.scaling(12)
        y: DpiSettings.scaling(12)
        height: DpiSettings.scaling(40)
        spacing: DpiSettings.scaling(8)

        Image {
            objectName: "devicesearch.device_icon"
            anchors.verticalCenter: parent.verticalCenter
            width: DpiSettings.scaling(32)
            height: DpiSettings.scaling(32)
            sourceSize.width: width
            sourceSize.height: height
            antialiasing: true
            mipmap: true
            source: root.deviceIcon
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter

            Label {
                objectName: "devicesearch.type"
                text: root.type
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
                font.weight: Font.DemiBold
            }

            Label {
                objectName: "devicesearch.address"
                text: root.addressText
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(12)
                font.weight: Font.DemiBold
            }
        }
    }

    Image {
        objectName: "devicesearch.connection_icon"
        anchors.right: parent.right
        anchors.rightMargin: DpiSettings.scaling(12)
        y: DpiSettings.scaling(22)
        width: DpiSettings.scaling(20)
        height: DpiSettings.scaling(20)
        sourceSize.width: width
        sourceSize.height: height
        source: root.connectionIcon
    }
}
