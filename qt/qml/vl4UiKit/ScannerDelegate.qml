import QtQuick

// One scanner of this terminal: its connection kind and last status in the header, the
// calibration button and its information rows in the body.
DeviceCardFrame {
    id: root

    required name
    required property string uuid
    required property string type
    required property var lastStatus
    required property var actions
    required property var info
    required property var jsonData

    readonly property string statusMessage: lastStatus && lastStatus.message ? String(lastStatus.message) : ""
    readonly property string typeText: {
        switch (type) {
        case "com": return qsTr("COM")
        case "keyboard": return qsTr("HID")
        case "bluetooth": return qsTr("Bluetooth")
        case "camera": return qsTr("Камера")
        }
        return "unknown"
    }

    signal actionClicked(string uuid, string type)
    signal editClicked(string uuid)
    signal removeClicked(string uuid)

    iconSource: "qrc:/vl4uikit/icons/scanner-gray.svg"
    infoRows: info ? info : []
    onEditRequested: editClicked(uuid)
    onRemoveRequested: removeClicked(uuid)

    badges: [
        VLBadge {
            objectName: "scanner.status_badge"
            size: "m"
            type: root.lastStatus && root.lastStatus.isError ? "attention" : "secondary"
            text: root.statusMessage
            visible: root.statusMessage !== ""
        },
        VLBadge {
            objectName: "scanner.type_badge"
            size: "m"
            type: "info"
            text: root.typeText
        }
    ]

    actionButtons: [
        TextButton {
            objectName: "scanner.calibrate_button"
            size: "xs"
            type: "secondary"
            text: qsTr("Калибровать")
            visible: !!(root.actions && root.actions.calibrate)
            onClicked: root.actionClicked(root.uuid, "calibrate")
        }
    ]
}
