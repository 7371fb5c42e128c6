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

    // The captions stand in one column beside their values (see UiUtils.captionColumnWidth).
    readonly property real captionWidth: {
        let caption = 0
        let word = 0
        for (let i = 0; i < infoRows.count; ++i) {
            const row = infoRows.itemAt(i)
            if (row && row.visible) {
                caption = Math.max(caption, row.captionWidth)
                word = Math.max(word, row.captionWord)
            }
        }
        return UiUtils.captionColumnWidth(DpiSettings.scaling(150), width - DpiSettings.scaling(16), caption, word)
    }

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
                id: infoRows
                objectName: "orderinfo.rows"
                model: root.orderInfoModel
                delegate: Column {
                    id: block
                    required property var modelData
                    readonly property real captionWidth: keyLabel.implicitWidth
                    readonly property real captionWord: UiUtils.widestWord(keyLabel.text, keyMetrics)
                                                        + keyLabel.leftPadding + keyLabel.rightPadding
                    // A value with a word too wide for the room beside its caption stands under
                    // the caption across the row.
                    readonly property bool valueUnder: UiUtils.widestWord(valueLabel.text, valueMetrics)
                                                       > width - root.captionWidth
                    width: parent.width
                    spacing: DpiSettings.scaling(12)
                    visible: root.hasText(block.modelData.value)

                    Item {
                        width: parent.width
                        height: DpiSettings.scaling(1)
                    }

                    Grid {
                        width: parent.width
                        columns: block.valueUnder ? 1 : 2
                        rowSpacing: DpiSettings.scaling(4)
                        verticalItemAlignment: Grid.AlignVCenter

                        Label {
                            id: keyLabel
                            objectName: "orderinfo.key"
                            width: root.captionWidth
                            // Kept off the value that follows, even when the caption fills its column.
                            rightPadding: DpiSettings.scaling(8)
                            text: block.modelData.key
                            textFormat: Text.PlainText
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            color: Theme.colorTextSecondary
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }

                        Label {
                            id: valueLabel
                            objectName: "orderinfo.value"
                            width: block.valueUnder ? block.width : block.width - root.captionWidth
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

                    FontMetrics {
                        id: keyMetrics
                        font: keyLabel.font
                    }

                    FontMetrics {
                        id: valueMetrics
                        font: valueLabel.font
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
