pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import vl4UiKit
import vl4App

// One guest's details over the guests page, with the buttons that attach the guest to the order,
// detach the order's guest or edit the guest. The rows are the snapshot the guest card made when
// it was asked; the buttons follow the order's guest by themselves.
Dialog {
    id: root

    property string clienInfoTitle: qsTr("Гость")
    property var clientInfoModel: []
    property string clientUuid: ""
    property string orderClientUuid: ""
    readonly property bool isSelected: clientUuid === orderClientUuid
    property var user: undefined

    signal addClicked(string uuid)
    signal editClicked(var user)
    signal removeClientClicked()

    function shows(value) {
        return value !== undefined && value !== null && String(value).trim().length > 0
    }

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

    padding: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    header: Item {}

    background: Rectangle {
        width: root.width
        height: root.height
        color: Theme.colorBackgroundMain
    }

    contentItem: Item {
        id: body

        Column {
            id: column
            x: DpiSettings.scaling(8)
            y: DpiSettings.scaling(8)
            width: body.width - DpiSettings.scaling(16)
            height: body.height

            HeaderWidget {
                imageSorce: "qrc:/icons/back-white.svg"
                titleText: root.clienInfoTitle
                onClicked: root.reject()
            }

            // The buttons keep off the header's bar.
            Item {
                width: 1
                height: DpiSettings.scaling(8)
            }

            // A button that does not fit beside the other goes to the next line.
            Flow {
                width: column.width
                spacing: DpiSettings.scaling(8)

                TextButton {
                    objectName: "clientinfo.edit_button"
                    size: "xs"
                    type: "primary"
                    beforeIcon: "qrc:/icons/pen-white.svg"
                    text: qsTr("Редактировать")
                    onClicked: root.editClicked(root.user)
                }

                TextButton {
                    objectName: "clientinfo.remove_button"
                    visible: root.isSelected
                    size: "xs"
                    type: "attention"
                    beforeIcon: "qrc:/icons/close-white.svg"
                    text: qsTr("Убрать из заказа")
                    onClicked: root.removeClientClicked()
                }
            }

            Repeater {
                id: infoRows
                objectName: "clientinfo.rows"
                model: root.clientInfoModel

                Column {
                    id: block
                    required property var modelData
                    readonly property real captionWidth: keyLabel.implicitWidth
                    readonly property real captionWord: UiUtils.widestWord(keyLabel.text, keyMetrics)
                                                        + keyLabel.leftPadding + keyLabel.rightPadding
                    // A value with a word too wide for the room beside its caption (an e-mail
                    // address) stands under the caption across the row.
                    readonly property bool valueUnder: UiUtils.widestWord(valueLabel.text, valueMetrics)
                                                       > block.width - root.captionWidth
                    objectName: "clientinfo.row"
                    width: column.width
                    spacing: DpiSettings.scaling(12)
                    visible: root.shows(modelData.value)

                    Item {
                        width: 1
                        height: DpiSettings.scaling(1)
                    }

                    Grid {
                        width: block.width
                        columns: block.valueUnder ? 1 : 2
                        rowSpacing: DpiSettings.scaling(4)
                        verticalItemAlignment: Grid.AlignVCenter

                        Label {
                            id: keyLabel
                            objectName: "clientinfo.key"
                            // Above its value the caption has the row to itself.
                            width: block.valueUnder ? block.width : root.captionWidth
                            text: block.modelData.key === undefined ? "" : String(block.modelData.key)
                            textFormat: Text.PlainText
                            // Kept to its column, on further lines where large text needs them.
                            wrapMode: Text.Wrap
                            rightPadding: DpiSettings.scaling(8)
                            color: Theme.colorTextSecondary
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }

                        Label {
                            id: valueLabel
                            objectName: "clientinfo.value"
                            width: block.valueUnder ? block.width : block.width - root.captionWidth
                            text: root.shows(block.modelData.value) ? String(block.modelData.value) : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.colorTextPrimary
                            font.pixelSize: DpiSettings.fontScaling(14)
                        }
                    }

                    // The light theme's stroke colour is the page's own: a grey rule stays visible.
                    VLDivider {
                        width: block.width
                        height: 1
                        color: Theme.isDark ? Theme.colorStrokeDark : Theme.colorStrokeLight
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

        TextButton {
            objectName: "clientinfo.select_button"
            x: DpiSettings.scaling(8)
            y: body.height - height - DpiSettings.scaling(8)
            width: body.width - DpiSettings.scaling(16)
            visible: !root.isSelected
            size: "m"
            type: "secondary"
            text: qsTr("Выбрать")
            onClicked: root.addClicked(root.user ? String(root.user["uuid"]) : "")
        }
    }
}
