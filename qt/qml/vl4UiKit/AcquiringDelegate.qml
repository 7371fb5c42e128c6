import QtQuick

// One acquiring terminal of this terminal: its provider in the header and, when it can, the
// reconciliation button in the body.
DeviceCardFrame {
    id: root

    required name
    required property string uuid
    required property string type
    required property var actions
    required property var lastStatus
    required property var jsondata

    readonly property string providerText: {
        switch (type) {
        case "sber": return qsTr("Сбербанк")
        case "yalunch": return qsTr("Ланч карта Яндекс")
        case "smartsale": return qsTr("SmarSale")
        case "yapay": return qsTr("Yandex.Pay")
        }
        return ""
    }

    signal actionClicked(string uuid, string type)
    signal editClicked(string uuid)
    signal removeClicked(string uuid)

    iconSource: "qrc:/vl4uikit/icons/acquiring-gray.svg"
    onEditRequested: editClicked(uuid)
    onRemoveRequested: removeClicked(uuid)

    badges: [
        VLBadge {
            objectName: "acquiring.provider_badge"
            size: "m"
            type: "info"
            text: root.providerText
        }
    ]

    actionButtons: [
        TextButton {
            objectName: "acquiring.compare_button"
            size: "xs"
            type: "secondary"
            text: qsTr("Сверка")
            visible: !!(root.actions && root.actions.compare)
            onClicked: root.actionClicked(root.uuid, "compare")
        }
    ]
}
