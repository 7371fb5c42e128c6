import QtQuick

// One printer of this terminal: its kind in the header, the cash drawer button and its
// information rows in the body. The list adds the printer's uuid to what the card reports.
DeviceCardFrame {
    id: root

    required name
    required property string uuid
    required property string type
    required property var actions
    required property var info
    required property string jsonData

    readonly property string typeText: {
        switch (type) {
        case "kkt": return qsTr("ККТ")
        case "pos": return qsTr("ESC/POS")
        case "zpl": return qsTr("ZLP")
        case "system": return qsTr("Системный принтер")
        }
        return ""
    }

    signal actionClicked(string type)
    signal editClicked()
    signal removeClicked()

    iconSource: "qrc:/vl4uikit/icons/printer-gray.svg"
    infoRows: info ? info : []
    onEditRequested: editClicked()
    onRemoveRequested: removeClicked()

    badges: [
        VLBadge {
            objectName: "printer.type_badge"
            size: "m"
            type: "info"
            text: root.typeText
        }
    ]

    actionButtons: [
        TextButton {
            objectName: "printer.cashdrawer_button"
            size: "xs"
            type: "secondary"
            text: qsTr("Открыть денежный ящик")
            visible: !!(root.actions && root.actions.cashdrawer)
            onClicked: root.actionClicked("cashdrawer")
        }
    ]
}
