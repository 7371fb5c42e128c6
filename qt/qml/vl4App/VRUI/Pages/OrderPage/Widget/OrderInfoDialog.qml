pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The details of one order over the whole page: its number, its information rows, and the
// status change and removal, which go out as signals for the page to run.
Dialog {
    id: root

    property bool hasActiveStatuses: false
    property var orderInfoModel: []
    property string orderInfoTitle: qsTr("Заказ #")
    property int orderNumber: 0
    property string orderUuid: ""
    property var statusModel
    property string statusName: ""
    readonly property alias statusDialog: statusDialog

    signal changeStatusClicked(string uuid, string status)
    signal removeOrderClicked(string uuid)

    function hasText(value) {
        return value !== undefined && value !== null && String(value).trim() !== ""
    }

    modal: true
    padding: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    background: Rectangle {
        color: Theme.colorBackgroundMain
    }

    contentItem: Item {
        Column {
            x: DpiSettings.scaling(8)
            y: DpiSettings.scaling(8)
            width: parent.width - DpiSettings.scaling(16)
            height: parent.height - y
            spacing: DpiSettings.scaling(8)

            HeaderWidget {
                width: parent.width
                imageSorce: "qrc:/icons/back-white.svg"
                titleText: root.orderInfoTitle + root.orderNumber
                onClicked: root.reject()
            }

            Flow {
                width: parent.width
                spacing: DpiSettings.scaling(8)

                TextButton {
                    objectName: "orderinfo.status_button"
                    text: qsTr("Статус заказа")
                    beforeIcon: "qrc:/icons/bell-white.svg"
                    size: "xs"
                    type: "primary"
                    visible: root.hasActiveStatuses
                    onClicked: {
                        statusDialog.currentStatus = root.statusName
                        statusDialog.shooseStatus = root.statusName
                        statusDialog.open()
                    }
                }

                TextButton {
                    objectName: "orderinfo.remove_button"
                    text: qsTr("Удалить")
                    beforeIcon: "qrc:/icons/remove-white.svg"
                    size: "xs"
                    type: "attention"
                    onClicked: root.removeOrderClicked(root.orderUuid)
                }
            }

            Repeater {
                objectName: "orderinfo.rows"
                model: root.orderInfoModel
                delegate: Column {
                    id: block
                    required property var modelData
                    width: parent.width
                    spacing: DpiSettings.scaling(12)
                    visible: root.hasText(block.modelData.value)

                    Item {
                        width: parent.width
                        height: DpiSettings.scaling(1)
                    }

                    Row {
                        width: parent.width

                        Label {
                            objectName: "orderinfo.key"
                            width: DpiSettings.scaling(150)
                            anchors.verticalCenter: parent.verticalCenter
                            text: block.modelData.key
                            textFormat: Text.PlainText
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            color: Theme.colorTextSecondary
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }

                        Label {
                            objectName: "orderinfo.value"
                            width: parent.width - DpiSettings.scaling(150)
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.hasText(block.modelData.value) ? String(block.modelData.value) : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            color: Theme.colorTextPrimary
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }
                    }

                    VLDivider {
                        width: parent.width
                        height: 1
                    }
                }
            }
        }

        ChooseStatusDialog {
            id: statusDialog
            objectName: "orderinfo.status_dialog"
            model: root.statusModel
            backgroundItem: root.contentItem.parent
            onChangeStatus: (name) => root.changeStatusClicked(root.orderUuid, name)
        }
    }
}
